/*
 * Checks the label decoder from encoded bytes to finished text. Labels are written in a chosen
 * encoding, placed in a tile and read back with mdb_get_lbl_offset, or with MDB_get_lbl_id_ex
 * where system text or the status it passes on matters. Further tests cover capacity limits, extra
 * data behind a label, the options applied to a decoded text, double-byte code pages, token
 * expansion and phonetic forms. Across these tests status 0 is success, 1 refused data, 2 a result
 * that does not fit and 3 an id without a label.
 */
#include "UNT/MDB/tile/mdb_Label.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mdb_LabelTile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// One label in an encoding: the label data and the huffman records it needs.
struct LabelTestOne_t
{
    mdbw::LabelArea_t area;
    mdbw::TileValues_t values;
    std::uint32_t id = 0;
};

// Encodes the texts and adds them to one label area in order, so each label starts where the one
// before it ends. The texts must not be empty as a list, since the first id is taken from the
// front. The Huffman code is built from all the texts together, which gives every character in
// them a code.
LabelTestOne_t LabelTestEncode(std::uint8_t encoding, const std::vector<std::string>& texts,
                               std::vector<std::uint32_t>* ids = nullptr)
{
    LabelTestOne_t one;
    std::vector<std::uint32_t> placed;
    const mdbw::HuffmanCode_t code(mdbw::LabelHuffmanSpec(texts));
    // Only encodings 11 and 12 need the code at reading time, so the other tiles get no Huffman
    // records.
    if (encoding == 11 || encoding == 12)
        one.values.huffman_records = code.Record();
    for (const std::string& text : texts)
    {
        mdbw::Bytes_t bytes;
        switch (encoding)
        {
        case 6:
            bytes = mdbw::SixBitLabel(text);
            break;
        case 7:
            bytes = mdbw::SevenBitLabel(text);
            break;
        case 9:
        case 10:
            bytes = mdbw::EightBitLabel(text);
            break;
        default:
            bytes = mdbw::HuffmanLabel(code, text);
        }
        placed.push_back(one.area.Add(bytes));
    }
    one.id = placed.front();
    if (ids)
        *ids = placed;
    return one;
}

// Reads one label into a buffer of exactly the given capacity. The buffer starts full of x and
// strnlen stops at the capacity, so a missing NUL shows up as trailing x characters instead of a
// read past the end.
std::string LabelTestRead(MDB_work_area_tag_type* wa, std::uint32_t id, std::uint32_t capacity = 64,
                          std::uint32_t options = 0, int* status = nullptr,
                          std::uint32_t* next = nullptr)
{
    std::vector<char> text(capacity, 'x');
    const int s = mdb_get_lbl_offset(wa, id, text.data(), capacity, options, next, nullptr);
    if (status)
        *status = s;
    return std::string(text.data(), strnlen(text.data(), capacity));
}

TEST(Label, EveryEncodingDecodesToTheMapCodePageAndToSystemText)
{
    const std::vector<std::string> texts = {"MAIN Street 12", "OAK AVE"};
    for (const std::uint8_t encoding : {6, 7, 9, 10, 11, 12})
    {
        std::vector<std::uint32_t> ids;
        LabelTestOne_t one = LabelTestEncode(encoding, texts, &ids);
        // Pages of 16 bytes: labels cross page ends.
        mdbt::OpenedTile_t tile(mdbt::LabelTile(one.area, encoding, 1252, {}, one.values), false,
                                "12345678", 16);
        ASSERT_EQ(tile.Open(), 0);
        // Reads the second label before the first, and with a capacity far above its length, so
        // decoding does not depend on having read what precedes it.
        EXPECT_EQ(LabelTestRead(tile.Wa(), ids[1], 3000), texts[1]) << int(encoding);
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            int status = -1;
            std::uint32_t next = 0;
            EXPECT_EQ(LabelTestRead(tile.Wa(), ids[i], 64, 0, &status, &next), texts[i])
                << int(encoding);
            EXPECT_EQ(status, 0);
            // The next offset is the end of the label: the next label's start.
            if (i == 0)
            {
                EXPECT_EQ(next, tile.Wa()->lbl.label_offset + ids[1]) << int(encoding);
            }
            char wide[256];
            std::uint32_t id = ids[i];
            ASSERT_EQ(MDB_get_lbl_id_ex(tile.Wa(), &id, MDB_LBL_KIND_LABEL, wide, sizeof wide, 0,
                                        nullptr),
                      0);
            EXPECT_EQ(mdbt::LabelWide(wide, sizeof wide),
                      std::wstring(texts[i].begin(), texts[i].end()))
                << int(encoding);
        }
    }
}

TEST(Label, IdsZeroInvalidAndBeyondTheLabelData)
{
    LabelTestOne_t one = LabelTestEncode(9, {"A"});
    mdbt::OpenedTile_t tile(mdbt::LabelTile(one.area, 9), false);
    ASSERT_EQ(tile.Open(), 0);
    // The read count is taken after opening, so it shows that id 0 is answered with an empty text
    // and success without touching the file.
    const std::uint64_t reads = tile.Host().Reads();
    int status = -1;
    EXPECT_EQ(LabelTestRead(tile.Wa(), 0, 8, 0, &status), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tile.Host().Reads(), reads);
    EXPECT_EQ(LabelTestRead(tile.Wa(), 0xFFFFFFFF, 8, 0, &status), "");
    EXPECT_EQ(status, 3);
    // The size of the label data is the first offset outside it, so it must fail just like the
    // none value.
    EXPECT_EQ(LabelTestRead(tile.Wa(), tile.Wa()->lbl.label_size, 8, 0, &status), "");
    EXPECT_EQ(status, 3);
}

TEST(Label, LabelsInRgnCountFromTheRgnSubfilesStart)
{
    mdbw::LabelArea_t area;
    area.Add(mdbw::EightBitLabel("A"));
    mdbw::TileValues_t values;
    values.rgn_data = mdbw::EightBitLabel("RIVER");
    const mdbw::Tile_t t = mdbt::LabelTile(area, 9, 1252, {}, values);
    for (const bool omp : {false, true})
    {
        mdbt::OpenedTile_t tile(t, omp);
        ASSERT_EQ(tile.Open(), 0);
        MDB_work_area_tag_type* wa = tile.Wa();
        // The top bit marks a label in RGN, and the rest is its distance from rgn_base. Computing
        // it from the opened tile lets the same check hold for both ways of storing the tile.
        const std::uint32_t id = 0x80000000u | (wa->rgn.rgn_data_offset - wa->rgn.rgn_base);
        EXPECT_EQ(LabelTestRead(wa, id), "RIVER") << omp;
        // MDB_get_lbl_id_ex hands out the status of a failing decode with an empty text.
        char text[16] = "x";
        std::uint32_t invalid = 0xFFFFFFFF;
        EXPECT_EQ(MDB_get_lbl_id_ex(wa, &invalid, MDB_LBL_KIND_LABEL, text, sizeof text, 0x800000,
                                    nullptr),
                  3);
        EXPECT_STREQ(text, "");
    }
}

TEST(Label, SixBitHandVectorsAndTheEndInTrailingBits)
{
    mdbw::LabelArea_t area;
    // Code 27 turns the letter after it to lower case: 8 is H, then 27 and 5 give e, and so on up
    // to o. Code 63 ends the label.
    const std::uint32_t hello = area.Add(mdbw::SixBitPack({8, 27, 5, 27, 12, 27, 12, 27, 15, 63}));
    // One code and the two bits 11: the label ends in its only byte, the last of the file.
    const std::uint32_t last = area.Add(mdbw::SixBitPack({8}));
    // Code 8 is 001000, and with the two bits 11 behind it the byte is 00100011, or 0x23. Those
    // two bits are too few for another code, so the label has to end there, with the next offset
    // one byte on.
    ASSERT_EQ(mdbw::SixBitPack({8}), mdbw::Bytes_t{0x23});
    mdbt::OpenedTile_t tile(mdbt::LabelTile(area, 6), false);
    ASSERT_EQ(tile.Open(), 0);
    EXPECT_EQ(LabelTestRead(tile.Wa(), hello), "Hello");
    int status = -1;
    std::uint32_t next = 0;
    EXPECT_EQ(LabelTestRead(tile.Wa(), last, 64, 0, &status, &next), "H");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(next, tile.Wa()->lbl.label_offset + last + 1);

    char c = 'x';
    // Codes have six bits, so 64 is the first value out of range.
    EXPECT_EQ(mdb_lbl_get_6bit_prim(64, &c), 1);
    const std::pair<std::uint32_t, char> prims[] = {{0, ' '},  {1, 'A'},  {26, 'Z'},  {29, 0x1D},
                                                    {32, '0'}, {41, '9'}, {42, 0x01}, {47, 0x06}};
    for (const auto& [code, expected] : prims)
    {
        ASSERT_EQ(mdb_lbl_get_6bit_prim(code, &c), 0);
        EXPECT_EQ(c, expected) << code;
    }
}

TEST(Label, CutAtCapacityAndHuffmanLabelsThatDoNotFit)
{
    struct Case_t
    {
        std::uint8_t encoding;
        int status_over; // the status of a label longer than the capacity
    };
    // Capacity 5 holds four characters and the NUL. ABCDEFGH is cut to ABCD with status 0 in
    // encodings 6, 7 and 9, whereas the Huffman encoding reports 2 and leaves the text empty.
    for (const Case_t c : {Case_t{6, 0}, Case_t{7, 0}, Case_t{9, 0}, Case_t{11, 2}})
    {
        std::vector<std::uint32_t> ids;
        LabelTestOne_t one = LabelTestEncode(c.encoding, {"ABCD", "ABCDEFGH"}, &ids);
        mdbt::OpenedTile_t tile(mdbt::LabelTile(one.area, c.encoding, 1252, {}, one.values), false);
        ASSERT_EQ(tile.Open(), 0);
        int status = -1;
        // Exactly the capacity with its NUL.
        EXPECT_EQ(LabelTestRead(tile.Wa(), ids[0], 5, 0, &status), "ABCD") << int(c.encoding);
        EXPECT_EQ(status, 0);
        const std::string over = LabelTestRead(tile.Wa(), ids[1], 5, 0, &status);
        EXPECT_EQ(status, c.status_over) << int(c.encoding);
        EXPECT_EQ(over, c.status_over == 0 ? "ABCD" : "") << int(c.encoding);
    }
}

TEST(Label, ExtraDataMarkersOfEightBitLabels)
{
    mdbw::LabelArea_t area;
    const std::uint32_t two =
        area.Add(mdbw::EightBitLabel("Quay", {{0x80, {0xAA, 0xBB}}, {0x05, {1, 2, 3, 4, 5}}}));
    const std::uint32_t after = area.Add(mdbw::EightBitLabel("Next"));
    const std::uint32_t three =
        area.Add(mdbw::EightBitLabel("X", {{0x40, {1}}, {0x40, {2}}, {0x40, {3}}}));
    mdbt::OpenedTile_t tile(mdbt::LabelTile(area, 9), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    char text[32];
    std::uint32_t next = 0;
    MDB_lbl_extra_data_list_type extra{};
    ASSERT_EQ(mdb_get_lbl_offset(wa, two, text, sizeof text, 0, &next, &extra), 0);
    EXPECT_STREQ(text, "Quay");
    ASSERT_EQ(extra.count, 2);
    // Where the first block of extra data starts: 4 bytes of text, the two markers of 2 and 3
    // bytes, and the NUL. The blocks follow in marker order, so the second begins 2 bytes later,
    // after the first one's AA BB.
    const std::uint32_t data = wa->lbl.label_offset + two + 4 + 2 + 3 + 1;
    EXPECT_EQ(extra.entries[0].kind, 0x80);
    EXPECT_EQ(extra.entries[0].length, 2);
    EXPECT_EQ(extra.entries[0].offset, data);
    EXPECT_EQ(extra.entries[0].file, wa->lbl.lbl_file);
    EXPECT_EQ(extra.entries[1].kind, 0x05);
    EXPECT_EQ(extra.entries[1].length, 5);
    EXPECT_EQ(extra.entries[1].offset, data + 2);
    // The next offset has to skip both data blocks as well, or a reader going from label to label
    // would land in the extra data.
    EXPECT_EQ(next, wa->lbl.label_offset + after);
    // The list takes two entries. A third marker makes the whole label fail with 2 and an empty
    // text, not just the surplus entry.
    EXPECT_EQ(mdb_get_lbl_offset(wa, three, text, sizeof text, 0, &next, &extra), 2);
    EXPECT_STREQ(text, "");
}

TEST(Label, OptionsOnTwoPartsShieldsAndMarkers)
{
    mdbt::LabelHostHooks_t hooks(
        [](MDB_host_hooks_type& h)
        {
            h.get_icon_txt = [](std::uint8_t code, bool) -> const char* {
                return code == 1 ? "I-" : code == 3 ? "HWY " : "";
            };
        });
    struct Case_t
    {
        const char* text;
        std::uint32_t options;
        const char* expected;
    };
    // 0x1D separates two parts: the first is the default, 0x10 and 0x80 pick the second, and 0x80
    // gives nothing if there is none. 0x1B and 0x1C enclose the middle part, which 0x2 extracts,
    // while 0x40000 keeps what follows it. A leading code 1 or 3 becomes the hook's prefix with
    // 0x4 and disappears if 0x2 is added. With 0x20000 a 0x1B follows the prefix and takes the
    // place of its trailing space, as in HWY.
    const Case_t cases[] = {
        {"Main\x1DHaupt", 0, "Main"},
        {"Main\x1DHaupt", 0x10, "Haupt"},
        {"Main\x1DHaupt", 0x80, "Haupt"},
        {"Main", 0x80, ""},
        {"Main\x1DHaupt", 0x1, "Main\x1DHaupt"},
        {"\x01"
         "95",
         0x4, "I-95"},
        {"\x01"
         "95",
         0x4 | 0x20000,
         "I-\x1B"
         "95"},
        {"\x03", 0x4 | 0x20000, "HWY\x1B"},
        {"\x01"
         "95",
         0x4 | 0x2, "95"},
        {"Big \x1BRiver\x1C Rd", 0, "Big River Rd"},
        {"Big \x1BRiver\x1C Rd", 0x2, "River"},
        {"Big \x1BRiver\x1C Rd", 0x40000, " Rd"},
        {"Peak\x1F"
         "1200",
         0, "Peak 1200"},
        {"Peak\x1F"
         "1200",
         0x40000, " 1200"},
        {"Plain", 0x40000, ""},
    };
    for (const Case_t& c : cases)
    {
        // The options work in place, so the buffer must hold the input and the result. The longest
        // input has 14 characters.
        char text[16] = {};
        std::strcpy(text, c.text);
        EXPECT_EQ(mdb_lbl_apply_options(nullptr, text, sizeof text, c.options), 0);
        EXPECT_STREQ(text, c.expected) << c.text << " " << std::hex << c.options;
    }
    // A shield text cut at the capacity.
    char small[4] = "\x03"
                    "1";
    // The full result would be "HWY 1". Four bytes leave three characters and the NUL.
    mdb_lbl_apply_options(nullptr, small, sizeof small, 0x4);
    EXPECT_STREQ(small, "HWY");
}

TEST(Label, DoubleByteLabelsRoundTripIn932And949)
{
    struct Case_t
    {
        std::uint16_t code_page;
        std::string bytes; // the text in the code page
        std::wstring wide;
    };
    // Tokyo and a kanji whose trail byte is a backslash; Seoul.
    const Case_t cases[] = {
        {932, "\x93\x8C\x8B\x9E\x95\x5C", L"\u6771\u4EAC\u8868"},
        {949, "\xBC\xAD\xBF\xEF", L"\uC11C\uC6B8"},
    };
    for (const Case_t& c : cases)
        for (const std::uint8_t encoding : {10, 12})
        {
            LabelTestOne_t one = LabelTestEncode(encoding, {c.bytes});
            mdbt::OpenedTile_t tile(
                mdbt::LabelTile(one.area, encoding, c.code_page, {}, one.values), false);
            ASSERT_EQ(tile.Open(), 0);
            EXPECT_EQ(LabelTestRead(tile.Wa(), one.id, 32, 0x800000), c.bytes);
            char wide[64];
            std::uint32_t id = one.id;
            ASSERT_EQ(MDB_get_lbl_id_ex(tile.Wa(), &id, MDB_LBL_KIND_LABEL, wide, sizeof wide, 0,
                                        nullptr),
                      0);
            EXPECT_EQ(mdbt::LabelWide(wide, sizeof wide), c.wide)
                << c.code_page << " " << int(encoding);
            // A double-byte character is never split at the capacity (huffman labels that do
            // not fit fail instead).
            if (encoding == 10)
            {
                // Capacity 4 leaves three bytes for text. The first character takes two, and the
                // third byte would be half of the next one, so only two bytes are returned.
                EXPECT_EQ(LabelTestRead(tile.Wa(), one.id, 4), c.bytes.substr(0, 2));
            }
        }
}

TEST(Label, HuffmanDoubleByteCheckRejectsALeadByteWithoutItsTrail)
{
    std::vector<std::uint32_t> ids;
    // In code page 932, 0x93 opens a two-byte character. The first text ends right after it, and
    // the second continues with 0x0A, which is no trail byte; both must fail with 1 and an empty
    // text.
    LabelTestOne_t one = LabelTestEncode(12, {"A\x93", "A\x93\x0A", "\x93\x8C"}, &ids);
    mdbt::OpenedTile_t tile(mdbt::LabelTile(one.area, 12, 932, {}, one.values), false);
    ASSERT_EQ(tile.Open(), 0);
    for (std::size_t i = 0; i < 2; ++i)
    {
        int status = -1;
        EXPECT_EQ(LabelTestRead(tile.Wa(), ids[i], 16, 0, &status), "");
        EXPECT_EQ(status, 1) << i;
    }
    // A trail byte in the lead-byte range is a valid character (the first of Tokyo).
    EXPECT_EQ(LabelTestRead(tile.Wa(), ids[2], 16), "\x93\x8C");
}

// A huffman label area with a token table: every byte 'a' to 'd' stands for a 4-byte label.
struct LabelTestTokens_t
{
    mdbw::LabelArea_t area;
    mdbw::TileValues_t values;
    // Ids of the four words that the token bytes a to d stand for.
    std::uint32_t words[4] = {};
    std::uint32_t text = 0, spaced = 0;
};

LabelTestTokens_t LabelTestTokenTile()
{
    LabelTestTokens_t t;
    // The four words are in capitals and contain none of the token bytes themselves. The last text
    // is never stored as a label; it only takes part in building the code.
    const std::vector<std::string> texts = {"NORD", "WEST",  "KAMP",    "WEG ",
                                            "abcd", "X a Y", "abcdabcd"};
    const mdbw::HuffmanCode_t code(mdbw::LabelHuffmanSpec(texts));
    t.values.huffman_records = code.Record();
    for (unsigned i = 0; i < 4; ++i)
        t.words[i] = t.area.Add(mdbw::HuffmanLabel(code, texts[i]));
    t.text = t.area.Add(mdbw::HuffmanLabel(code, "abcd"));
    t.spaced = t.area.Add(mdbw::HuffmanLabel(code, "X a Y"));
    return t;
}

// Writes the token table into a tile made from the same labels. spacing is combined into each
// word's id as a flag, and rec_size is the width of a table entry.
mdbw::Tile_t LabelTestTokenMap(const LabelTestTokens_t& t, std::uint32_t spacing,
                               std::uint16_t rec_size)
{
    return mdbt::LabelTile(
        t.area, 11, 1252,
        [&](mdbw::Tile_t& tile)
        {
            // One entry for each byte value. An entry of 0 means no token, so the byte stands for
            // itself, as X and Y do in "X a Y".
            std::vector<std::uint32_t> tokens(256, 0);
            for (unsigned i = 0; i < 4; ++i)
                tokens['a' + i] = t.words[i] | spacing;
            mdbw::PutTokenTable(tile.Get("LBL"), tokens, rec_size);
        },
        t.values);
}

TEST(Label, TokensExpandWithinTheCapacity)
{
    const LabelTestTokens_t t = LabelTestTokenTile();
    mdbt::OpenedTile_t plain(LabelTestTokenMap(t, 0, 3), false);
    ASSERT_EQ(plain.Open(), 0);
    int status = -1;
    EXPECT_EQ(LabelTestRead(plain.Wa(), t.text, 64, 0, &status), "NORDWESTKAMPWEG ");
    EXPECT_EQ(status, 0);
    // Every byte expands to 4: a capacity that holds the coded text but not its expansion
    // fails, and nothing is written past it.
    std::vector<char> text(9 + 8, 'z');
    EXPECT_EQ(mdb_get_lbl_offset(plain.Wa(), t.text, text.data(), 9, 0, nullptr, nullptr), 2);
    EXPECT_EQ(std::string(text.begin() + 9, text.end()), std::string(8, 'z'));
    EXPECT_EQ(text[0], '\0');

    // With the flag 0x800000 in the entries the words are set apart by spaces. A space already
    // there is not doubled: WEG ends in one of its own, and "X a Y" has them around the token.
    mdbt::OpenedTile_t spaced(LabelTestTokenMap(t, 0x800000, 4), false);
    ASSERT_EQ(spaced.Open(), 0);
    EXPECT_EQ(LabelTestRead(spaced.Wa(), t.text), "NORD WEST KAMP WEG ");
    EXPECT_EQ(LabelTestRead(spaced.Wa(), t.spaced), "X NORD Y");

    // Entries of 3 and 4 bytes are read above; a width of 5 makes the label fail with 1.
    mdbt::OpenedTile_t bad(LabelTestTokenMap(t, 0, 5), false);
    ASSERT_EQ(bad.Open(), 0);
    EXPECT_EQ(LabelTestRead(bad.Wa(), t.text, 64, 0, &status), "");
    EXPECT_EQ(status, 1);
}

TEST(Label, PhoneticFormsAndTheirEmptyResult)
{
    mdbw::LabelArea_t area;
    const std::uint32_t with_field =
        area.Add(mdbw::Concat({mdbw::EightBitLabel("Aachen"), mdbw::PhoneticField({1, 2, 3, 0})}));
    const std::uint32_t syllable = area.Add(mdbw::EightBitLabel("xn"));
    const std::uint32_t empty_field =
        area.Add(mdbw::Concat({mdbw::EightBitLabel("Bonn"), mdbw::PhoneticField({})}));
    // Entries: 'a', 'k', then the label "xn" with a space before it. Alphabet 0x21 in flags
    // bits 8-15: its first character is 1 + 0x10 = 0x11.
    const std::vector<std::uint32_t> entries = {'a', 'k', 0xC00000 | syllable};
    mdbt::OpenedTile_t tile(
        mdbt::LabelTile(area, 9, 1252,
                        [&](mdbw::Tile_t& t)
                        { mdbw::PutPhoneticTable(t.Get("LBL"), entries, 0x2101); }),
        false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    char narrow[16];
    // 0x200000 asks for the phonetic form. Together with 0x800000 the result is one byte per
    // character; without it, as further down, the same text comes as wide characters.
    ASSERT_EQ(mdb_get_lbl_offset(wa, with_field, narrow, sizeof narrow, 0xA00000, nullptr, nullptr),
              0);
    EXPECT_STREQ(narrow, "\x11"
                         "ak xn");
    char wide[64];
    ASSERT_EQ(mdb_get_lbl_offset(wa, with_field, wide, sizeof wide, 0x200000, nullptr, nullptr), 0);
    EXPECT_EQ(mdbt::LabelWide(wide, sizeof wide), L"\x11"
                                                  L"ak xn");
    // An empty field clears one whole pair of wide characters of a UTF-32 buffer.
    std::memset(wide, 0x7F, sizeof wide);
    // The buffer was filled with 0x7F beforehand, so the 8 zero bytes checked below can only come
    // from this call.
    ASSERT_EQ(mdb_get_lbl_offset(wa, empty_field, wide, sizeof wide, 0x200000, nullptr, nullptr),
              0);
    EXPECT_EQ(std::vector<char>(wide, wide + 8), std::vector<char>(8, 0));
    // MDB_get_lbl_id_ex offers no phonetic form: an empty system text.
    std::memset(wide, 0x7F, sizeof wide);
    std::uint32_t id = with_field;
    ASSERT_EQ(MDB_get_lbl_id_ex(wa, &id, MDB_LBL_KIND_LABEL, wide, sizeof wide, 0x200000, nullptr),
              0);
    EXPECT_EQ(mdbt::LabelWide(wide, sizeof wide), L"");
}

TEST(Label, HuffmanPhoneticFormsWithAFlagByte)
{
    // The field's code bytes are Huffman coded like the text, so the control characters 1 to 3
    // have to be among the texts the code is built from.
    const mdbw::HuffmanCode_t code(mdbw::LabelHuffmanSpec({"Aachen", "\x01\x02\x03", "xn"}));
    mdbw::TileValues_t values;
    values.huffman_records = code.Record();
    mdbw::LabelArea_t area;
    // A flag byte (bits 2-3 of the table flags: 2 bytes skipped) gives the alphabet 0x10 >> 1.
    const std::uint32_t coded =
        area.Add(mdbw::Concat({mdbw::HuffmanLabel(code, "Aachen"),
                               mdbw::PhoneticField(mdbw::Concat(
                                   {{0x10, 0xEE}, mdbw::HuffmanLabel(code, "\x01\x02\x03")}))}));
    // With bit 0 of the flag byte a huffman form has no bytes: 1.
    const std::uint32_t refused = area.Add(mdbw::Concat(
        {mdbw::HuffmanLabel(code, "Aachen"), mdbw::PhoneticField({0x11, 0xEE, 0x00})}));
    const std::uint32_t syllable = area.Add(mdbw::HuffmanLabel(code, "xn"));
    const std::vector<std::uint32_t> entries = {'a', 'k', 0xC00000 | syllable};
    mdbt::OpenedTile_t tile(
        mdbt::LabelTile(
            area, 11, 1252,
            [&](mdbw::Tile_t& t) { mdbw::PutPhoneticTable(t.Get("LBL"), entries, 0x0B); }, values),
        false);
    ASSERT_EQ(tile.Open(), 0);
    char narrow[16];
    ASSERT_EQ(
        mdb_get_lbl_offset(tile.Wa(), coded, narrow, sizeof narrow, 0xA00000, nullptr, nullptr), 0);
    // 0x10 >> 1 is 8, the first character here. The literal is split because the a after it is a
    // hex digit and would be drawn into the escape.
    EXPECT_STREQ(narrow, "\x08"
                         "ak xn");
    EXPECT_EQ(
        mdb_get_lbl_offset(tile.Wa(), refused, narrow, sizeof narrow, 0xA00000, nullptr, nullptr),
        1);
}

// The tile is written without a phonetic table. Asking for the phonetic form still succeeds, but
// the text is empty and the label's ordinary text is not used instead.
TEST(Label, PhoneticTableWithoutFormsClearsTheText)
{
    mdbw::LabelArea_t area;
    const std::uint32_t id = area.Add(mdbw::EightBitLabel("Ulm"));
    mdbt::OpenedTile_t tile(mdbt::LabelTile(area, 9), false);
    ASSERT_EQ(tile.Open(), 0);
    char wide[16];
    std::memset(wide, 0x7F, sizeof wide);
    ASSERT_EQ(mdb_get_lbl_offset(tile.Wa(), id, wide, sizeof wide, 0x200000, nullptr, nullptr), 0);
    EXPECT_EQ(std::vector<char>(wide, wide + 8), std::vector<char>(8, 0));
    // Only the first 8 bytes are cleared; the rest of the caller's buffer keeps its content.
    EXPECT_EQ(wide[8], 0x7F);
}
} // namespace
