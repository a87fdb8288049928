/*
 * Builds LBL text tables byte by byte in memory and reads them through the text entity and text
 * list calls. TextTestEntity and TextTestPlain make the entities, TextTestMap_t puts the table
 * behind a work area, and TextTestState prepares the state that a caller passes on from
 * MDB_get_1st_txt_entity to each MDB_get_nxt_txt_entity. That state remembers the place in the
 * list, so one state belongs to one walk and the first call has to come before the others. Coded
 * texts also need huffman records, which the work area finds in an RGN file.
 */
#include "UNT/MDB/tile/mdb_TextEntities.h"

#include "UNT/MDB/core/mdb_Status.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace
{
using TextBytes_t = mdbw::Bytes_t;

constexpr std::uint32_t gcTextTestTable = 16; // the text table's place in the LBL file

// The two vectors must be different ones, as inserting a vector's own range into itself is
// undefined.
void TextTestAppend(TextBytes_t& to, const TextBytes_t& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// One entity: size prefix, header word, decoded length, table id, text bytes.
TextBytes_t TextTestEntity(std::uint16_t header, const TextBytes_t& text, std::uint32_t decoded = 0,
                           int table_id = -1)
{
    // The header word is stored low byte first.
    TextBytes_t body{static_cast<std::uint8_t>(header), static_cast<std::uint8_t>(header >> 8)};
    // A nonzero value in bits 10 to 12 means that a decoded length follows, and bits 13 and 14
    // hold its width less one. So 0x0400 gives a 1-byte length, and 0x0400 | 0x6000 one of 4
    // bytes.
    if ((header >> 10 & 7) != 0)
    {
        const int width = (header >> 13 & 3) + 1;
        for (int i = 0; i < width; ++i)
            body.push_back(static_cast<std::uint8_t>(decoded >> (8 * i)));
    }
    // The default of -1 writes no table id byte, while 0 is a real id and does write one.
    if (table_id >= 0)
        body.push_back(static_cast<std::uint8_t>(table_id));
    TextTestAppend(body, text);
    // The size counts the header, length, table id and text, but not the prefix itself.
    TextBytes_t entity = mdbw::VarSize(static_cast<std::uint32_t>(body.size()));
    TextTestAppend(entity, body);
    return entity;
}

// With a header of 0 there is neither a decoded length nor a table id: "short" becomes a body of 7
// bytes, two of header and five of text.
TextBytes_t TextTestPlain(const std::string& text)
{
    return TextTestEntity(0, TextBytes_t(text.begin(), text.end()));
}

// A work area over an LBL file holding a text table, and an RGN file with huffman records.
class TextTestMap_t
{
public:
    TextTestMap_t(const TextBytes_t& table, std::uint16_t code_page = 1252,
                  const TextBytes_t& huffman_records = {})
        : mLbl(gcTextTestTable, 0), mRgn(huffman_records),
          mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        // The table follows 16 zero bytes, so a reader that left out the table's offset would find
        // filler. It is appended before data() is taken below, since growing the vector could move
        // its bytes.
        TextTestAppend(mLbl, table);
        // Has to come before the fields are filled in, as the work area's memory comes raw from
        // operator new.
        MDB_create_work_area(mWa);
        mWa->lbl.lbl_file =
            mdbw::OpenMemoryFile(mLbl.data(), static_cast<std::uint32_t>(mLbl.size()), 64);
        mWa->lbl.text_tbl.offset = gcTextTestTable;
        mWa->lbl.text_tbl.size = static_cast<std::uint32_t>(table.size());
        mWa->lbl.code_page = code_page;
        // Tests without huffman records get no RGN file at all. Otherwise the records fill the
        // whole file from offset 0.
        if (!mRgn.empty())
        {
            mWa->rgn.rgn_file =
                mdbw::OpenMemoryFile(mRgn.data(), static_cast<std::uint32_t>(mRgn.size()), 64);
            mWa->rgn.huff_recs_offset = 0;
            mWa->rgn.huff_recs_size = static_cast<std::uint32_t>(mRgn.size());
        }
    }
    ~TextTestMap_t()
    {
        // Closes the files and frees the huffman records the work area keeps; no TRE is open.
        static_cast<void>(MDB_close(mWa));
        // Comes after the files are closed and before the raw memory is given back. The vectors
        // with the file bytes are destroyed only after this body, so they outlive the close.
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    // A copy would share mWa, and both destructors would close and free it.
    TextTestMap_t(const TextTestMap_t&) = delete;
    TextTestMap_t& operator=(const TextTestMap_t&) = delete;

    MDB_work_area_tag_type* Wa() { return mWa; }

private:
    TextBytes_t mLbl;
    TextBytes_t mRgn;
    MDB_work_area_tag_type* mWa;
};

// All other fields start at zero. The capacity includes the terminating zero, and the buffer stays
// the caller's, so it has to live as long as the walk writes to it.
MDB_txt_unpck_ws_type TextTestState(char* buffer, std::uint16_t capacity, std::uint32_t index = 0)
{
    MDB_txt_unpck_ws_type state{};
    state.list_index = index;
    state.buffer = buffer;
    state.capacity = capacity;
    return state;
}
} // namespace

TEST(EngineTextEntities, PlainEntitiesArriveInPartsOfTheBufferAndEndWithThree)
{
    // Head byte 1: a 2-byte entity count.
    TextBytes_t table{1, 2, 0};
    TextTestAppend(table, TextTestPlain(std::string(300, 'x')));
    TextTestAppend(table, TextTestPlain("short"));
    TextTestMap_t map(table);

    char buffer[128];
    MDB_txt_unpck_ws_type state = TextTestState(buffer, sizeof buffer);
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_1st_txt_entity(map.Wa(), &state));
    EXPECT_EQ(2u, state.entity_count);
    // A buffer of 128 holds 127 characters and the terminator, so 300 characters arrive as 127 +
    // 127 + 46.
    const std::size_t parts[] = {127, 127, 46};
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (i > 0)
        {
            ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_nxt_txt_entity(map.Wa(), &state));
        }
        EXPECT_EQ(std::string(parts[i], 'x'), buffer) << i;
        // pending is 1 while the entity has more text to give, and the next call then continues
        // it. Once it is 0, the next call moves on to the following entity.
        EXPECT_EQ(i < 2 ? 1 : 0, state.pending) << i;
    }
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_nxt_txt_entity(map.Wa(), &state));
    EXPECT_STREQ("short", buffer);
    EXPECT_EQ(MDB_STATUS_NOTHING, MDB_get_nxt_txt_entity(map.Wa(), &state));

    // Without a buffer the entities are skipped.
    MDB_txt_unpck_ws_type skip = TextTestState(nullptr, 0);
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_1st_txt_entity(map.Wa(), &skip));
    // Setting the buffer only now shows that the first call passed over all 300 characters at
    // once: the next one delivers the second entity, not the rest of the first.
    skip.buffer = buffer;
    skip.capacity = sizeof buffer;
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_nxt_txt_entity(map.Wa(), &skip));
    EXPECT_STREQ("short", buffer);

    EXPECT_EQ(MDB_STATUS_FAILURE, MDB_get_nxt_txt_entity(nullptr, &state));
    EXPECT_EQ(MDB_STATUS_FAILURE, MDB_get_1st_txt_entity(map.Wa(), nullptr));
}

// Each call has room for two bytes. After "a" one byte is left, too few for the pair 0x93 0x8C, so
// the call stops short and the pair arrives whole in the next one, followed by "ba".
TEST(EngineTextEntities, CodedEntitiesDecodeAndNeverSplitADoubleByteCharacter)
{
    // Symbols: the two bytes of a code page 932 character, 'a' and 'b'.
    mdbw::HuffmanSpec_t spec;
    spec.codes = {{'a', 2}, {'b', 2}, {0x93, 2}, {0x8C, 2}};
    const mdbw::HuffmanCode_t code(spec);
    const std::vector<std::uint32_t> symbols{'a', 0x93, 0x8C, 'b', 'a'};
    const TextBytes_t coded = code.Encode(symbols);
    // Coding 1, a 1-byte decoded length, the table id byte (record 0).
    TextBytes_t table{0, 1};
    // The decoded length counts bytes, not characters: 5 for the four characters here.
    TextTestAppend(table, TextTestEntity(0x8000 | 0x0400, coded, 5, 0));
    // Code page 932 is what makes 0x93 a lead byte; in the default 1252 it would be a character of
    // its own.
    TextTestMap_t map(table, 932, code.Record());

    char buffer[3]; // two bytes a call
    MDB_txt_unpck_ws_type state = TextTestState(buffer, sizeof buffer);
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_1st_txt_entity(map.Wa(), &state));
    EXPECT_STREQ("a", buffer); // the lead byte waits for its trail byte
    EXPECT_EQ(1, state.pending);
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_nxt_txt_entity(map.Wa(), &state));
    EXPECT_STREQ("\x93\x8C", buffer);
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_nxt_txt_entity(map.Wa(), &state));
    EXPECT_STREQ("ba", buffer);
    EXPECT_EQ(0, state.pending);
    EXPECT_EQ(MDB_STATUS_NOTHING, MDB_get_nxt_txt_entity(map.Wa(), &state));

    // A buffer of one character byte cannot take the double-byte character.
    char tiny[2];
    MDB_txt_unpck_ws_type small = TextTestState(tiny, sizeof tiny);
    // The "a" fits beside the terminator. The next character needs two bytes and can never fit, so
    // the walk reports the limit instead of splitting it or returning an empty part.
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_1st_txt_entity(map.Wa(), &small));
    EXPECT_EQ(MDB_STATUS_LIMIT, MDB_get_nxt_txt_entity(map.Wa(), &small));
}

TEST(EngineTextEntities, DamagedListsFailInsteadOfReadingBeyondTheTable)
{
    struct Case_t
    {
        const char* name;
        TextBytes_t table;
    };
    TextBytes_t tooLong{0, 1};
    TextTestAppend(tooLong, mdbw::VarSize(5000)); // more bytes than the table holds
    tooLong.push_back(0);
    tooLong.push_back(0);
    TextBytes_t missing{0, 3}; // three entities, one present
    TextTestAppend(missing, TextTestPlain("one"));
    TextBytes_t hugeDecoded{0, 1};
    // Four length bytes claim 0x7FFFFFFF decoded bytes, while the text is a single byte.
    TextTestAppend(hugeDecoded, TextTestEntity(0x0400 | 0x6000, {0xFF}, 0x7FFFFFFF));
    const Case_t cases[] = {{"entity beyond the table", tooLong},
                            {"fewer entities than counted", missing},
                            {"decoded length beyond any code", hugeDecoded}};
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextTestMap_t map(c.table);
        char buffer[64];
        MDB_txt_unpck_ws_type state = TextTestState(buffer, sizeof buffer);
        int status = MDB_get_1st_txt_entity(map.Wa(), &state);
        // The damage may show in the first call or a later one, so entities read before it are
        // accepted. Ending with MDB_STATUS_NOTHING would fail the test, as the damage would have
        // passed for a normal end.
        while (status == MDB_STATUS_SUCCESS)
            status = MDB_get_nxt_txt_entity(map.Wa(), &state);
        EXPECT_EQ(MDB_STATUS_FAILURE, status);
    }
}

TEST(EngineTextEntities, TextListsPickTheLanguageOrTheFirstEntry)
{
    // A record at table offset 0: count 2, flags 1 (coded lengths), two entries.
    TextBytes_t record{2,
                       1,
                       0,
                       /*language*/ 3,
                       0x11,
                       0x00,
                       /*index*/ 5,
                       0,
                       0,
                       0,
                       /*coded*/ 0,
                       0,
                       /*language*/ 7,
                       0x22,
                       0x00,
                       /*index*/ 9,
                       0,
                       0,
                       0,
                       /*coded*/ 4,
                       0};
    // The record has 3 bytes of head and two entries of 9 bytes: language 1, value 2, index 4 and
    // coded length 2, which makes 21.
    TextBytes_t table = mdbw::VarSize(static_cast<std::uint32_t>(record.size()));
    TextTestAppend(table, record);
    // Counted from the start of the text table, as MDB_get_txtlist_text takes it.
    // MDB_get_txtlist_sz is instead given the record's place in the LBL file, 16 for this one.
    const std::size_t textAt = table.size();
    TextTestAppend(table, {'H', 'e', 'l', 'l', 'o', 0});
    TextTestMap_t map(table);

    std::uint16_t value = 0;
    std::uint16_t coded = 0;
    std::uint32_t index = 0;
    ASSERT_EQ(MDB_STATUS_SUCCESS,
              MDB_get_txtlist_sz(map.Wa(), gcTextTestTable, 7, &value, &coded, &index));
    EXPECT_EQ(0x22, value);
    EXPECT_EQ(4, coded);
    EXPECT_EQ(9u, index);
    // Language 99 is not in the list, so the first entry answers, with 0x11 and 5.
    ASSERT_EQ(MDB_STATUS_SUCCESS,
              MDB_get_txtlist_sz(map.Wa(), gcTextTestTable, 99, &value, &coded, &index));
    EXPECT_EQ(0x11, value);
    EXPECT_EQ(5u, index);

    char text[16];
    // A coded length of 0 marks plain text, which runs to its zero byte.
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_txtlist_text(map.Wa(), static_cast<std::uint32_t>(textAt),
                                                       text, sizeof text, 0));
    EXPECT_STREQ("Hello", text);
    // A capacity of 4 leaves room for three characters and the terminator. Cutting the text short
    // still counts as success.
    ASSERT_EQ(MDB_STATUS_SUCCESS,
              MDB_get_txtlist_text(map.Wa(), static_cast<std::uint32_t>(textAt), text, 4, 0));
    EXPECT_STREQ("Hel", text);
}

TEST(EngineTextEntities, CodedTextListTextsDecodeWithTableZeroWithinTheCapacity)
{
    mdbw::HuffmanSpec_t spec;
    // Zero is a symbol too, since the coded text carries its own end: the decoded "Hi!Hi" stops at
    // it.
    spec.codes = {{'H', 2}, {'i', 2}, {'!', 2}, {0, 2}};
    const mdbw::HuffmanCode_t code(spec);
    const TextBytes_t coded = code.Encode({'H', 'i', '!', 'H', 'i', 0});
    // Two filler bytes put the coded text at offset 2. It is the last thing in the table, so a
    // length one byte greater already reaches past the end.
    TextBytes_t table{0xEE, 0xEE};
    TextTestAppend(table, coded);
    TextTestMap_t map(table, 1252, code.Record());

    char text[16];
    const auto length = static_cast<std::uint16_t>(coded.size());
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_txtlist_text(map.Wa(), 2, text, sizeof text, length));
    EXPECT_STREQ("Hi!Hi", text);
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_get_txtlist_text(map.Wa(), 2, text, 4, length));
    EXPECT_STREQ("Hi!", text);
    // Coded bytes beyond the text table.
    EXPECT_EQ(MDB_STATUS_FAILURE, MDB_get_txtlist_text(map.Wa(), 2, text, sizeof text,
                                                       static_cast<std::uint16_t>(length + 1)));
}

TEST(EngineTextEntities, DamagedTextListRecordsLeaveTheOutputsAlone)
{
    // The length prefix is written as given and not taken from the body, so that the two can
    // disagree.
    const auto record = [](std::uint32_t length, const TextBytes_t& body)
    {
        TextBytes_t bytes = mdbw::VarSize(length);
        TextTestAppend(bytes, body);
        return bytes;
    };
    const TextBytes_t records[] = {
        record(0, {}),               // empty
        record(3, {8, 0, 0}),        // a count above 7
        record(5, {2, 0, 0, 1, 2}),  // entries beyond the record
        record(20, {1, 0, 0, 1, 2}), // a record beyond the file
    };
    for (const TextBytes_t& record : records)
    {
        TextTestMap_t map(record);
        // 77 appears in none of the records, so finding it afterwards shows that the failed call
        // wrote nothing.
        std::uint16_t value = 77;
        std::uint16_t coded = 77;
        std::uint32_t index = 77;
        EXPECT_EQ(MDB_STATUS_FAILURE,
                  MDB_get_txtlist_sz(map.Wa(), gcTextTestTable, 0, &value, &coded, &index));
        EXPECT_EQ(77, value);
        EXPECT_EQ(77u, index);
    }
    // A count of 0 in a complete record is valid: the call succeeds and sets all three outputs to
    // 0, where a damaged record leaves them as they were.
    const TextBytes_t none = record(3, {0, 0, 0});
    TextTestMap_t map(none);
    std::uint16_t value = 77;
    std::uint16_t coded = 77;
    std::uint32_t index = 77;
    ASSERT_EQ(MDB_STATUS_SUCCESS,
              MDB_get_txtlist_sz(map.Wa(), gcTextTestTable, 0, &value, &coded, &index));
    EXPECT_EQ(0, value);
    EXPECT_EQ(0, coded);
    EXPECT_EQ(0u, index);
}
