/*
 * Checks comparison, measuring, searching and weighing of strings under sort tables that are built
 * in memory and opened through the normal file path. A table gives each character one or more
 * elements, each with a weight for every level; a zero weight makes the element ignorable at that
 * level. Helpers build a small Latin table, open it with or without an attached image, and place
 * strings at the end of their heap blocks. Later tests vary flags, code pages and single bytes of
 * the file, so expected results follow from the weights set in the test itself.
 */
#include "UNT/MDB/core/mdb_Srt.h"

#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Bytes_t = std::vector<std::uint8_t>;
using mdbw::SrtEntry_t;

// A 1252 table of three levels (8, 4, 4 bits): letters, "é" accented, "æ" expanding to "ae",
// "-" weighing at level 2 only, and the contraction "ch" between "c" and "d".
mdbw::SrtTable_t CollTestLatin(bool h_ends_contractions = true, std::uint32_t flags = 2)
{
    mdbw::SrtTable_t t;
    t.sort_id = 1;
    // The low bits of the flags hold the highest level number: 2 gives levels 0 to 2, and the 4
    // used in the layout test gives five levels.
    t.flags = flags;
    const char* letters = "abcdefghijklmnopqrstuvwxyz";
    for (std::uint16_t i = 0; letters[i]; ++i)
    {
        // Steps of 2 leave a free weight between neighbours: "c" is 14 and "d" is 16, so the
        // contraction "ch" can take 15.
        const std::uint16_t primary = static_cast<std::uint16_t>(10 + 2 * i);
        t.chars[static_cast<std::uint8_t>(letters[i])] = {{{primary, 1, 1, 0, 0}}};
        // Upper case differs from lower case at level 2 only, with weight 2 against 1.
        t.chars[static_cast<std::uint8_t>(letters[i] - 32)] = {{{primary, 1, 2, 0, 0}}};
    }
    // Marks "h" as a character that can end a contraction. Without this flag "ch" is read as two
    // letters even though the contraction is listed.
    t.chars['h'].second = h_ends_contractions;
    // The level-0 weight is that of "e", so the accent first counts at level 1.
    t.chars[0xE9] = {{{18, 2, 1, 0, 0}}};                   // é
    t.chars[0xC9] = {{{18, 2, 2, 0, 0}}};                   // É
    // The level-0 weights are those of "a" and "e"; the 3 at level 1 is what tells the second
    // element from a plain "e".
    t.chars[0xE6] = {{{10, 1, 1, 0, 0}, {18, 3, 1, 0, 0}}}; // æ
    t.chars['-'] = {{{0, 0, 3, 0, 0}}};
    t.contractions = {{"ch", {{15, 1, 1, 0, 0}}}};
    return t;
}

std::unique_ptr<std::uint8_t[]> CollTestCopy(const Bytes_t& bytes)
{
    // The block is exactly as long as the file, so a read past the end leaves the allocation.
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return copy;
}

// A sort work area with the first table of a file chosen, over an in-memory file, or over an
// attached image of it.
class CollTestTable_t
{
public:
    explicit CollTestTable_t(const Bytes_t& file, bool image = false)
        : mFile(file), mCopy(CollTestCopy(file)), mSrt{}
    {
        mSrt.srt_file =
            mdbw::OpenMemoryFile(mCopy.get(), static_cast<std::uint32_t>(file.size()), 64);
        mdb_srt_info_type info{};
        std::uint32_t count = 0;
        // Room for one entry is enough, as only the first table of the file is opened, by the id
        // and version reported here.
        EXPECT_EQ(0, mdb_get_srt_file_info(mSrt.srt_file, &info, 1, &count));
        EXPECT_EQ(0, MDB_open_srt_work_area(&mSrt, info.sort_id, info.sort_version));
        if (image)
        {
            // The image is attached after the table has been opened through the file, so opening
            // takes the same path in both modes. It points into mCopy, which this object keeps
            // alive.
            mSrt.image = mCopy.get();
            mSrt.image_size = static_cast<std::uint32_t>(file.size());
        }
    }
    // The file reads from mCopy, so it is closed here, before the members are destroyed.
    ~CollTestTable_t() { mdb_fclose(&mSrt.srt_file); }
    // A copy would share the file handle and close it a second time, and its image pointer would
    // refer to the other object's memory.
    CollTestTable_t(const CollTestTable_t&) = delete;
    CollTestTable_t& operator=(const CollTestTable_t&) = delete;

    const MDB_srt_wa_tag_type* Srt() const { return &mSrt; }
    MDB_srt_wa_tag_type* Srt() { return &mSrt; }
    const Bytes_t& File() const { return mFile; }

private:
    Bytes_t mFile;
    std::unique_ptr<std::uint8_t[]> mCopy;
    // Declared last and so destroyed first, while the bytes its image may point to still exist.
    MDB_srt_wa_tag_type mSrt;
};

// A string at the very end of its own heap block, so that a read past its terminator shows.
class CollTestGuarded_t
{
public:
    explicit CollTestGuarded_t(const std::string& text)
        : mBytes(std::make_unique<char[]>(text.size() + 1))
    {
        std::memcpy(mBytes.get(), text.c_str(), text.size() + 1);
    }
    const char* c_str() const { return mBytes.get(); }

private:
    std::unique_ptr<char[]> mBytes;
};

// The default n sets no practical bound. Level 255 goes through the levels of the table and then
// falls back on the bytes.
int CollTestCompare(const MDB_srt_wa_tag_type* srt, const std::string& left,
                    const std::string& right, std::uint8_t level, std::uint32_t n = 0xFFFFFFFF)
{
    const CollTestGuarded_t l(left), r(right);
    return mdb_chr_strncmp_lvls(srt, l.c_str(), r.c_str(), n, level);
}

std::vector<std::uint16_t> CollTestWeights(const MDB_srt_wa_tag_type* srt, const char* text,
                                           std::uint8_t level, int* status = nullptr,
                                           std::vector<std::uint8_t>* chars = nullptr)
{
    MDB_chr_weights_str_type w{};
    EXPECT_EQ(0, MDB_chr_weights_init(&w, 1));
    const int s = MDB_chr_weights_fetch(srt, text, level, &w);
    // A caller that passes a status pointer judges the result itself, as the tests of broken
    // tables do; otherwise anything but success fails the test.
    if (status)
        *status = s;
    else
        EXPECT_EQ(0, s);
    // The weights are copied out first, because destroying the structure releases the buffer they
    // lie in.
    std::vector<std::uint16_t> out(w.weights, w.weights + w.count);
    if (chars)
        chars->assign(w.char_index, w.char_index + w.count);
    MDB_chr_weights_destroy(&w);
    return out;
}
} // namespace

TEST(Collation, LevelsIgnorablesExpansionsAndContractions)
{
    // The same expectations run on a table read through the file and on one with an image
    // attached, so the two ways of access must agree.
    for (const bool image : {false, true})
    {
        SCOPED_TRACE(image ? "image" : "file");
        const CollTestTable_t table(mdbw::SrtFile({CollTestLatin()}), image);
        struct Case_t
        {
            const char* left;
            const char* right;
            std::uint8_t level;
            int expected;
        };
        // Traces at level 0: "a-c" weighs 10, 14 against 10, 12 for "ab", so it is greater; "cz"
        // starts with 14 and is below the 15 of "ch". At level 2 "a-b" weighs 1, 3, 1 against 1,
        // 1, so the hyphen decides.
        const Case_t cases[] = {
            {"abc", "abd", 255, -1},
            {"abd", "abc", 0, 1},
            {"abc", "ABC", 0, 0},
            {"abc", "ABC", 1, 0},
            {"abc", "ABC", 255, -1},
            {"e", "\xE9", 0, 0},
            {"e", "\xE9", 255, -1},
            // An ignorable character counts only where it weighs.
            {"a-b", "ab", 0, 0},
            {"a-b", "ab", 1, 0},
            {"a-b", "ab", 2, 1},
            {"a-c", "ab", 0, 1},
            // The shorter string is smaller even when the longer one only adds an ignorable.
            {"ab", "ab-", 0, -1},
            {"ab-", "ab", 0, 1},
            // "ae" and "æ" differ at level 1 only.
            {"\xE6", "ae", 0, 0},
            {"\xE6", "ae", 1, 1},
            {"\xE6"
             "b",
             "aeb", 0, 0},
            // "ch" sorts as one letter between "c" and "d".
            {"ca", "ch", 0, -1},
            {"cz", "ch", 0, -1},
            {"ch", "d", 0, -1},
            // Equal at every level: the bytes decide.
            {"abc", "abc", 255, 0},
            {"", "", 255, 0},
            {"", "a", 0, -1},
        };
        for (const Case_t& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << int(c.level));
            EXPECT_EQ(c.expected, CollTestCompare(table.Srt(), c.left, c.right, c.level));
        }
        // Equal at all three levels but different bytes: the byte fallback only at 255.
        mdbw::SrtTable_t twins = CollTestLatin();
        // Both letters now share one entry, so no level can part them. At 255 the byte 0x51 of "Q"
        // sorts below the 0x71 of "q".
        twins.chars['Q'] = twins.chars['q'];
        const CollTestTable_t t2(mdbw::SrtFile({twins}), image);
        EXPECT_EQ(0, CollTestCompare(t2.Srt(), "Q", "q", 2));
        EXPECT_EQ(-1, CollTestCompare(t2.Srt(), "Q", "q", 255));
        // n bounds the weights compared; a null right string is empty.
        EXPECT_EQ(0, CollTestCompare(table.Srt(), "abc", "abd", 0, 2));
        EXPECT_EQ(1, mdb_chr_strncmp_lvls(table.Srt(), "a", nullptr, 0xFFFFFFFF, 255));
        EXPECT_EQ(0, mdb_chr_strncmp_lvls(table.Srt(), "", nullptr, 0xFFFFFFFF, 255));
    }
    // Without a table: strncmp, normalised.
    const MDB_srt_wa_tag_type none{};
    // The result is exactly -1, 0 or 1, while strncmp itself promises only a sign.
    EXPECT_EQ(-1, mdb_chr_strncmp_lvls(&none, "abc", "abz", 0xFFFFFFFF, 0));
    EXPECT_EQ(1, mdb_chr_strncmp_lvls(&none, "b", "a", 0xFFFFFFFF, 0));
    EXPECT_EQ(0, mdb_chr_strncmp_lvls(&none, "abc", "abz", 2, 0));
}

TEST(Collation, DecodedByteWeightsCompareAsTheTableReads)
{
    // Without contractions a single-byte table's comparisons take each byte's weights from
    // the work area's decoded copy; a work area without one reads the table each time.
    for (const std::uint32_t flags : {2u, 2u | 0x10u})
    {
        for (const bool broken : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "flags " << flags << (broken ? " broken" : ""));
            mdbw::SrtTable_t latin = CollTestLatin(true, flags);
            // The decoded copy exists only for a table without contractions, since there a byte's
            // weights do not depend on its neighbours.
            latin.contractions.clear();
            Bytes_t bytes = mdbw::SrtFile({latin});
            if (broken)
            {
                // The expansion index of "æ" beyond the table (the entry's flags, then its
                // level-0 field: no contraction offset).
                const std::uint32_t table = mdbw::SrtTableHeaderOffset(bytes, 0, 0);
                // Numbers in the file are little-endian, lowest byte first.
                auto u32 = [&](std::uint32_t at) {
                    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                           bytes[at + 3] << 24;
                };
                // The number at 12 is the offset of the character table and the one at 20 the size
                // of an entry. Entries start with character 1, hence the minus 1, and the last 1
                // steps over the flags byte.
                bytes[table + u32(table + 12) + (0xE6 - 1) * u32(table + 20) + 1] = 200;
            }
            const CollTestTable_t decoded(bytes);
            CollTestTable_t read(bytes);
            ASSERT_NE(decoded.Srt()->byte_weights, nullptr);
            // Dropping the decoded copy from one of two otherwise equal work areas forces it to
            // read the table each time.
            read.Srt()->byte_weights.reset();
            int status = 0;
            CollTestWeights(read.Srt(), "\xE6", 0, &status);
            // Makes sure the damage took effect; otherwise the broken runs would only repeat the
            // good ones.
            EXPECT_EQ(broken ? 1 : 0, status);
            const std::pair<const char*, const char*> pairs[] = {
                {"", "a"},
                {"abc", "ABC"},
                {"a-b", "ab"},
                {"ab-", "ab"},
                {"\xE6"
                 "b",
                 "aeb"},
                {"\xE9"
                 "e",
                 "e\xE9"},
                {"zz", "z"},
                {"Z", "z-"},
                {"\x01\xFF", "\xFF\x01"},
                {"b\xE6", "ba"},
                {"--", "-"},
                {"ab", "abc"},
            };
            // Each pair runs in both directions and with short bounds, where a bound of 1 can end
            // between the two elements of "æ".
            for (const auto& [left, right] : pairs)
                for (const std::uint8_t level : {0, 1, 2, 255})
                    for (const std::uint32_t n : {1u, 2u, 0xFFFFFFFFu})
                    {
                        SCOPED_TRACE(testing::Message() << left << " " << right << " level "
                                                        << int{level} << " n " << n);
                        // The two routes are compared with each other rather than with fixed
                        // results, so they must agree on a broken table too.
                        EXPECT_EQ(CollTestCompare(decoded.Srt(), left, right, level, n),
                                  CollTestCompare(read.Srt(), left, right, level, n));
                        EXPECT_EQ(CollTestCompare(decoded.Srt(), right, left, level, n),
                                  CollTestCompare(read.Srt(), right, left, level, n));
                    }
        }
    }
    // A table with contractions has no decoded copy.
    const CollTestTable_t contractions(mdbw::SrtFile({CollTestLatin()}));
    EXPECT_EQ(contractions.Srt()->byte_weights, nullptr);
}

TEST(Collation, ContractionNeedsItsSecondCharacterFlag)
{
    for (const bool flagged : {true, false})
    {
        SCOPED_TRACE(flagged);
        const CollTestTable_t table(mdbw::SrtFile({CollTestLatin(flagged)}));
        std::uint32_t elements = 0;
        // With the flag the characters are "x", "ch" and "b"; without it "c" and "h" count apart.
        EXPECT_EQ(flagged ? 3u : 4u, mdb_chr_strlen(table.Srt(), "xchb", &elements));
        EXPECT_EQ(flagged ? 3u : 4u, elements);
        // The first two characters take three bytes when the second is "ch".
        EXPECT_EQ(flagged ? 3u : 2u, mdb_chr_strbytes(table.Srt(), "xchb", 2));
        const char* text = "xch";
        // A step back from the end must land on the "c" of a contraction, not on its "h".
        EXPECT_EQ(text + (flagged ? 1 : 2), mdb_move_prev_char(table.Srt(), text + 3, text));
        // As a contraction "ch" weighs 15 against the 14 of "c". As two letters the "c"s tie, and
        // "h" at 24 is below "z" at 60.
        EXPECT_EQ(flagged ? 1 : -1, CollTestCompare(table.Srt(), "ch", "cz", 0));
    }
}

TEST(Collation, LengthsAndStepsOfPlainTablesCountBytes)
{
    mdbw::SrtTable_t plain = CollTestLatin();
    plain.contractions.clear();
    // Without "æ" and the contraction, each byte is one character with one element, so the three
    // counts agree.
    plain.chars.erase(0xE6);
    const CollTestTable_t table(mdbw::SrtFile({plain}));
    std::uint32_t elements = 0;
    EXPECT_EQ(std::strlen("a-b\xE9Zx"), mdb_chr_strlen(table.Srt(), "a-b\xE9Zx", &elements));
    EXPECT_EQ(6u, elements);
    const char* text = "abc";
    // Asking for ten characters stops at the terminator after three.
    EXPECT_EQ(text + 3, mdb_skip_chars(table.Srt(), text, 10));
    EXPECT_EQ(text + 1, mdb_move_prev_char(table.Srt(), text + 2, text));

    // With an expansion the element count grows, the characters do not.
    const CollTestTable_t latin(mdbw::SrtFile({CollTestLatin()}));
    // "æ" is one character with two elements and "ch" one character with one element: two
    // characters, three elements.
    EXPECT_EQ(2u, mdb_chr_strlen(latin.Srt(),
                                 "\xE6"
                                 "ch",
                                 &elements));
    EXPECT_EQ(3u, elements);
    EXPECT_EQ(3u, MDB_chr_coll_elem_cnt(latin.Srt(), "\xE6"
                                                     "ch"));
}

TEST(Collation, BackwardLevelComparesFromTheEnd)
{
    // Level 1 backward (flag bit 4): accents count from the last character.
    const CollTestTable_t table(mdbw::SrtFile({CollTestLatin(true, 2 | 0x10)}));
    const CollTestTable_t forward(mdbw::SrtFile({CollTestLatin()}));
    // Level-1 weights are 2, 1 against 1, 2. Read forward, 2 beats 1 at the start; read backward,
    // the last weights decide, 1 against 2, and the result turns round.
    EXPECT_EQ(1, CollTestCompare(forward.Srt(),
                                 "\xE9"
                                 "e",
                                 "e\xE9", 1));
    EXPECT_EQ(-1, CollTestCompare(table.Srt(),
                                  "\xE9"
                                  "e",
                                  "e\xE9", 1));
    // Level 0 ties at 18, 18 on both sides, so the backward level 1 decides here too.
    EXPECT_EQ(-1, CollTestCompare(table.Srt(),
                                  "\xE9"
                                  "e",
                                  "e\xE9", 255));
    // The walk back over contractions and ignorables.
    EXPECT_EQ(0, CollTestCompare(table.Srt(), "a-ch", "ach", 1));
    // At level 2 the hyphen weighs: 1, 1 against 1, 3, 1, which differs at the second weight. At
    // level 1 it weighs nothing and the strings are equal.
    EXPECT_EQ(-1, CollTestCompare(table.Srt(), "ach", "a-ch", 2));
    EXPECT_EQ(1, CollTestCompare(table.Srt(),
                                 "\xE9"
                                 "ch",
                                 "ech", 1));
    // Strings of different lengths; n counts characters from the start.
    EXPECT_EQ(1, CollTestCompare(table.Srt(), "aa", "a", 1));
    EXPECT_EQ(-1, CollTestCompare(table.Srt(), "", "a", 1));
    // With n of 1 only the first characters count, "é" against "e", so the result is the opposite
    // of the unbounded one although the level is backward.
    EXPECT_EQ(1, CollTestCompare(table.Srt(),
                                 "\xE9"
                                 "e",
                                 "e\xE9", 1, 1));
}

TEST(Collation, DoubleByteCodePages)
{
    // Mode 1: double-byte characters weigh their own code.
    mdbw::SrtTable_t sjis;
    sjis.code_page = 932;
    // Bits 10 and 11 of the flags select the mode, here 1; the tests below use 2 and 3.
    sjis.flags = 2 | 1 << 10;
    sjis.chars[0xA0] = {{{5, 1, 1, 0, 0}}};
    sjis.chars['a'] = {{{9, 1, 1, 0, 0}}};
    const CollTestTable_t t932(mdbw::SrtFile({sjis}));
    // 0xA0 is a single byte, while 0xE0 leads a pair with 0x40. The next two lines try bytes at
    // the edges of the lead ranges and just outside them.
    EXPECT_EQ(2u, mdb_chr_strlen(t932.Srt(), "\xA0\xE0\x40", nullptr));
    EXPECT_EQ(3u, mdb_chr_strlen(t932.Srt(), "\x81\x40\x9F\x40\xFC\x40", nullptr));
    EXPECT_EQ(4u, mdb_chr_strlen(t932.Srt(), "\x80\xA0\xFD\xFE", nullptr));
    // A lead byte before the terminator stands alone.
    EXPECT_EQ(2u, mdb_chr_strlen(t932.Srt(), "a\xE0", nullptr));
    // The weight is the lead byte times 256 plus the trail byte, and even level 2 returns it.
    EXPECT_EQ(std::vector<std::uint16_t>({0xE040}), CollTestWeights(t932.Srt(), "\xE0\x40", 2));
    EXPECT_EQ(-1, CollTestCompare(t932.Srt(), "\x88\x9F", "\x89\x40", 0));

    mdbw::SrtTable_t korean = sjis;
    korean.code_page = 949;
    const CollTestTable_t t949(mdbw::SrtFile({korean}));
    // In 949 the byte 0xFF stands alone and 0xFE is a lead byte, so three bytes make two
    // characters.
    EXPECT_EQ(2u, mdb_chr_strlen(t949.Srt(), "\xFF\xFE\x41", nullptr));

    // Mode 2: lead 0x88 orders its trail bytes by sub-table 0, in reverse of their codes;
    // lead 0x89 has no sub-table and weighs its code. In the sub-table "\x88\x41" followed
    // by "a" contracts.
    mdbw::SrtTable_t main = sjis;
    main.flags = 2 | 2 << 10;
    main.chars[0x88] = {{{0, 0, 0, 0, 0}}, false, 0};
    // "a" ends the sub-table's contraction, so its entry in the main table needs the flag as well.
    main.chars['a'].second = true;
    mdbw::SrtTable_t sub;
    sub.code_page = 932;
    // 0x100 widens the level-0 field to 16 bits, which the weights 300 and 400 need.
    sub.flags = 0x102;
    sub.owner = 1;
    sub.chars[0x41] = {{{300, 1, 1, 0, 0}}};
    sub.chars[0x42] = {{{200, 1, 1, 0, 0}}};
    sub.contractions = {{"\x88\x41"
                         "a",
                         {{100, 1, 1, 0, 0}, {400, 1, 1, 0, 0}}}};
    const CollTestTable_t mode2(mdbw::SrtFile({main}, {sub}));
    // By code 0x8841 comes first, but the sub-table weighs it 300 against 200.
    EXPECT_EQ(1, CollTestCompare(mode2.Srt(), "\x88\x41", "\x88\x42", 0));
    EXPECT_EQ(std::vector<std::uint16_t>({300}), CollTestWeights(mode2.Srt(), "\x88\x41", 0));
    EXPECT_EQ(std::vector<std::uint16_t>({0x8941}), CollTestWeights(mode2.Srt(), "\x89\x41", 0));
    std::uint32_t elements = 0;
    // The contraction is one character with two elements and "b" adds one of each: two characters,
    // three elements.
    EXPECT_EQ(2u, mdb_chr_strlen(mode2.Srt(),
                                 "\x88\x41"
                                 "ab",
                                 &elements));
    EXPECT_EQ(3u, elements);
    EXPECT_EQ(std::vector<std::uint16_t>({100, 400}), CollTestWeights(mode2.Srt(),
                                                                      "\x88\x41"
                                                                      "a",
                                                                      0));
}

TEST(Collation, Utf8TablesWithExtendedPagesAndHanWeights)
{
    mdbw::SrtTable_t t;
    t.code_page = 65001;
    t.flags = 2 | 3 << 10 | 0x4000;
    t.chars['a'] = {{{1000, 1, 1, 0, 0}}};
    t.chars['b'] = {{{1001, 1, 1, 0, 0}}};
    t.ext[0x101] = {{{1000, 2, 1, 0, 0}}};                      // ā
    t.ext[0x1E9E] = {{{1002, 1, 2, 0, 0}, {1002, 1, 2, 0, 0}}}; // ẞ
    const CollTestTable_t table(mdbw::SrtFile({t}));
    EXPECT_EQ(0, CollTestCompare(table.Srt(), "a", "\xC4\x81", 0));
    EXPECT_EQ(-1, CollTestCompare(table.Srt(), "a", "\xC4\x81", 1));
    // "ẞ" starts with 1002, above the 1001 of "b".
    EXPECT_EQ(1, CollTestCompare(table.Srt(), "\xE1\xBA\x9E", "b", 0));

    const char* han = "\xE4\xB8\x80"; // U+4E00
    // Han characters need no table entry: their two weights are computed from the code point. The
    // first is a base plus the code point shifted right by 15, the second its low 15 bits with
    // 0x8000 set: 0x4E00 gives 0xFB40 and 0xCE00. U+3400 and U+20000 use the base 0xFB80, and
    // 0x20000 >> 15 is 4, hence 0xFB84.
    EXPECT_EQ(std::vector<std::uint16_t>({0xFB40, 0xCE00}), CollTestWeights(table.Srt(), han, 0));
    // At levels 1 and 2 both elements carry a fixed weight, so Han characters differ from each
    // other only at level 0.
    EXPECT_EQ(std::vector<std::uint16_t>({0x20, 0x20}), CollTestWeights(table.Srt(), han, 1));
    EXPECT_EQ(std::vector<std::uint16_t>({2, 2}), CollTestWeights(table.Srt(), han, 2));
    EXPECT_EQ(std::vector<std::uint16_t>({0xFB80, 0xB400}),
              CollTestWeights(table.Srt(), "\xE3\x90\x80", 0)); // U+3400
    EXPECT_EQ(std::vector<std::uint16_t>({0xFB84, 0x8000}),
              CollTestWeights(table.Srt(), "\xF0\xA0\x80\x80", 0)); // U+20000

    std::uint32_t elements = 0;
    // ā, U+4E00, ẞ, then U+2000 outside the pages (one element), a cut sequence and a stray
    // continuation byte (one byte each).
    EXPECT_EQ(6u,
              mdb_chr_strlen(table.Srt(), "\xC4\x81\xE4\xB8\x80\xE1\xBA\x9E\xE2\x80\x80\xE4\x80",
                             &elements));
    // The elements in order are 1 + 2 + 2 + 1 + 1 + 1, which makes 8 for six characters.
    EXPECT_EQ(8u, elements);
    const CollTestGuarded_t cut("a\xE4\xB8");
    // The sequence promises three bytes but the terminator comes after two, so each byte counts
    // alone and the read must stop at the end of the block.
    EXPECT_EQ(3u, mdb_chr_strlen(table.Srt(), cut.c_str(), nullptr));
    // A character outside the pages cannot be weighed.
    int status = 0;
    CollTestWeights(table.Srt(), "a\xE2\x80\x80", 0, &status);
    EXPECT_EQ(1, status);
    std::uint32_t cp = 0, length = 0;
    EXPECT_EQ(0, mdb_chr_get_unicode_val(table.Srt(), "\xF0\x9F\x98\x80", &cp, &length));
    EXPECT_EQ(0x1F600u, cp);
    EXPECT_EQ(4u, length);
    // 0xC4 needs a continuation byte and "a" is none, so the call fails and sets the code point to
    // 0.
    EXPECT_EQ(1, mdb_chr_get_unicode_val(table.Srt(),
                                         "\xC4"
                                         "a",
                                         &cp, &length));
    EXPECT_EQ(0u, cp);
}

TEST(Collation, SubstringSearch)
{
    const CollTestTable_t table(mdbw::SrtFile({CollTestLatin()}));
    struct Case_t
    {
        const char* text;
        const char* pattern;
        int at; // byte offset, -1 none
        std::uint32_t position, length;
    };
    // The search ignores case and accents, as "abc" finds "ABC" and "égl" finds "Eglise". In
    // "ache" the "ch" is one element, so the match of "che" has length 2.
    const Case_t cases[] = {
        {"xxABC", "abc", 2, 2, 3}, // A match may begin at an ignorable character; the length counts
                                   // elements.
        {"a-bc", "bc", 1, 1, 2},
        {"ache", "che", 1, 1, 2},
        {"b\xE6", "ae", 1, 1, 1},
        {"Eglise", "\xE9gl", 0, 0, 3},
        {"abc", "abcd", -1, 0, 0},
        {"abc", "x", -1, 0, 0},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.pattern);
        const CollTestGuarded_t text(c.text);
        // The start values are never expected back, so they show that position and length are also
        // written, as 0, when nothing is found.
        std::uint32_t position = 99, length = 99;
        const char* found =
            mdb_chr_strstr(table.Srt(), text.c_str(), c.pattern, &position, &length);
        EXPECT_EQ(c.at < 0 ? nullptr : text.c_str() + c.at, found);
        EXPECT_EQ(c.position, position);
        EXPECT_EQ(c.length, length);
    }
    const MDB_srt_wa_tag_type none{};
    std::uint32_t position = 0, length = 0;
    const char* text = "xxABC";
    // Without a table the search compares bytes, so case matters.
    EXPECT_EQ(nullptr, mdb_chr_strstr(&none, text, "abc", &position, &length));
    EXPECT_EQ(text + 2, mdb_chr_strstr(&none, text, "AB", &position, &length));
    EXPECT_EQ(2u, position);
    EXPECT_EQ(2u, length);
}

TEST(Collation, BaseCharactersAndStrings)
{
    const CollTestTable_t table(mdbw::SrtFile({CollTestLatin()}));
    // The base character is the upper-case letter with the same level-0 weight: 18 belongs to "é",
    // "e" and "E" alike.
    EXPECT_EQ('E', MDB_chr_get_base_char(table.Srt(), 0xE9));
    EXPECT_EQ('E', MDB_chr_get_base_char(table.Srt(), 'e'));
    EXPECT_EQ('Z', MDB_chr_get_base_char(table.Srt(), 'Z'));   // below 0x5B in 1252
    EXPECT_EQ(0xE6, MDB_chr_get_base_char(table.Srt(), 0xE6)); // several elements
    // The table gives this character no weights, so it comes back as it is.
    EXPECT_EQ(0x10, MDB_chr_get_base_char(table.Srt(), 0x10));

    char out[8];
    // The string form expands "æ" to "AE", while the single-character call above has to return "æ"
    // unchanged.
    EXPECT_STREQ("EAE-B", MDB_chr_get_base_str(table.Srt(), "\xE9\xE6-b", out, sizeof out));
    // Size 3 leaves two characters beside the terminator, and the cut may fall inside an
    // expansion.
    EXPECT_STREQ("EA", MDB_chr_get_base_str(table.Srt(), "\xE9\xE6-b", out, 3));

    mdbw::SrtTable_t utf8 = CollTestLatin();
    utf8.flags = 2 | 3 << 10;
    const CollTestTable_t mode3(mdbw::SrtFile({utf8}));
    EXPECT_EQ(0xE9, MDB_chr_get_base_char(mode3.Srt(), 0xE9));
    // In mode 3 the text is copied without reduction to base letters, but the cut keeps multi-byte
    // characters whole: two bytes of "ā" and the terminator fill size 3.
    EXPECT_STREQ("\xC4\x81", MDB_chr_get_base_str(mode3.Srt(),
                                                  "\xC4\x81"
                                                  "bc",
                                                  out, 2 + 1));
    // One byte is left after "a", too little for "ā", so the character is dropped rather than
    // split.
    EXPECT_STREQ("a", MDB_chr_get_base_str(mode3.Srt(), "a\xC4\x81", out, 2));
}

TEST(Collation, WeightStrings)
{
    const CollTestTable_t table(mdbw::SrtFile({CollTestLatin(true, 2 | 0x10)}));
    std::vector<std::uint8_t> chars;
    // "æ" gives 10 and 18, the hyphen weighs 0 at this level and is left out, and "b" gives 12.
    // The hyphen still takes a character index, so "b" has index 2.
    EXPECT_EQ(std::vector<std::uint16_t>({10, 18, 12}),
              CollTestWeights(table.Srt(), "\xE6-b", 0, nullptr, &chars));
    EXPECT_EQ(std::vector<std::uint8_t>({0, 0, 2}), chars);
    // Level 1 is backward: each group reversed.
    EXPECT_EQ(std::vector<std::uint16_t>({3, 1, 1}), CollTestWeights(table.Srt(), "\xE6-b", 1));
    EXPECT_EQ(std::vector<std::uint16_t>({1, 1, 3, 1}), CollTestWeights(table.Srt(), "\xE6-b", 2));

    MDB_chr_weights_str_type w{};
    ASSERT_EQ(0, MDB_chr_weights_init(&w, 0));
    ASSERT_EQ(0, MDB_chr_weights_fetch(table.Srt(), "chab", 1, &w));
    EXPECT_EQ(1, w.reversed);
    EXPECT_EQ(3u, w.count);
    // The index counts characters: "b" is the third because "ch" is one, although its byte offset
    // is 3.
    EXPECT_EQ(2, w.char_index[2]);
    MDB_chr_weights_destroy(&w);
    EXPECT_EQ(nullptr, w.buffer);
    EXPECT_EQ(1, MDB_chr_weights_init(nullptr, 4));
    // A request this large fails with 2 and leaves the buffer null, so nothing has to be destroyed
    // afterwards.
    EXPECT_EQ(2, MDB_chr_weights_init(&w, 0x60000000));
    EXPECT_EQ(nullptr, w.buffer);
}

TEST(Collation, CodePageComparisonAndCharacterMoves)
{
    const CollTestTable_t table(mdbw::SrtFile({CollTestLatin()}));
    EXPECT_EQ(0, mdb_chr_strncmp_cp(table.Srt(), "abc", 1252, "ABC", 1252, 0xFFFFFFFF));
    // Accents count here while case does not, as the line above shows.
    EXPECT_EQ(-1, mdb_chr_strncmp_cp(table.Srt(), "e", 1252, "\xE9", 1252, 0xFFFFFFFF));
    // Different code pages make even identical bytes unequal.
    EXPECT_EQ(-1, mdb_chr_strncmp_cp(table.Srt(), "abc", 1252, "abc", 1250, 0xFFFFFFFF));

    char text[] = "xchab";
    mdb_move_chrs(table.Srt(), text, 0, 1, 2, 1252); // "ch", "a" and the byte after them
    EXPECT_STREQ("chabb", text);
    char bytes[] = "xchab";
    // 1250 is not the table's code page, so "c" and "h" count as two characters: bytes 1 and 2
    // move to 0 and 1 and the rest stays put.
    mdb_move_chrs(table.Srt(), bytes, 0, 1, 2, 1250);
    EXPECT_STREQ("chhab", bytes);
    mdb_move_chrs(nullptr, bytes, 2, 1, 2, 1252); // target after source: nothing moves
    EXPECT_STREQ("chhab", bytes);
}

TEST(Collation, BrokenTablesFailWithoutReadingOutside)
{
    const Bytes_t good = mdbw::SrtFile({CollTestLatin()});
    const std::uint32_t table = mdbw::SrtTableHeaderOffset(good, 0, 0);
    auto u32 = [&](std::uint32_t at)
    { return good[at] | good[at + 1] << 8 | good[at + 2] << 16 | good[at + 3] << 24; };
    const std::uint32_t entry_size = u32(table + 20);
    // The entry of "æ": its level-0 field is the index of its expansion run (after the
    // flags and one byte of contraction offset).
    const std::uint32_t ae = table + u32(table + 12) + (0xE6 - 1) * entry_size + 2;
    // The number at 48 is the size of the contraction table; lowering it by one makes the only
    // contraction reach past the end.
    const std::uint32_t csize = u32(table + 48);
    struct Case_t
    {
        const char* name;
        std::function<void(Bytes_t&)> mutate;
        const char* text;
    };
    // Each case spoils one field that leads to the text's weights. Byte 14 is the third byte of
    // the little-endian offset at 12, so 0x10 there moves the character table at least 0x100000
    // bytes on.
    const Case_t cases[] = {
        {"expansion index beyond the table", [&](Bytes_t& b) { b[ae] = 200; }, "\xE6"},
        {"expansion index 0", [&](Bytes_t& b) { b[ae] = 0; }, "\xE6"},
        {"contraction past its table",
         [&](Bytes_t& b) { b[table + 48] = static_cast<std::uint8_t>(csize - 1); }, "ch"},
        {"character table past the file", [&](Bytes_t& b) { b[table + 14] = 0x10; }, "a"},
        // Without contractions: a contraction table past the end of the file refuses the table.
        {"file cut in the character table",
         [&](Bytes_t& b)
         {
             // The contraction size is cleared first, because otherwise the cut file would be
             // refused for its contraction table and not reach the case meant here.
             std::fill(b.begin() + table + 48, b.begin() + table + 52, 0);
             b.resize(table + 200);
         },
         "z"},
    };
    for (const Case_t& c : cases)
    {
        for (const bool image : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.name << (image ? " image" : " file"));
            // Each run damages its own copy, so the cases do not add up.
            Bytes_t bytes = good;
            c.mutate(bytes);
            const CollTestTable_t broken(bytes, image);
            int status = 0;
            CollTestWeights(broken.Srt(), c.text, 0, &status);
            EXPECT_EQ(1, status);
            // Measuring and comparing go on without reading outside.
            EXPECT_GE(mdb_chr_strlen(broken.Srt(), c.text, nullptr), 1u);
            // A string stays equal to itself even though its weights cannot be fetched.
            EXPECT_EQ(0, CollTestCompare(broken.Srt(), c.text, c.text, 255));
            std::uint32_t position = 0;
            // The result is not checked, since the call only has to return without reading
            // outside. The length pointer may be null.
            mdb_chr_strstr(broken.Srt(), c.text, c.text, &position, nullptr);
        }
    }
    // A step needs only the entry's element count, not its expansion run.
    Bytes_t bytes = good;
    bytes[ae] = 200;
    const CollTestTable_t broken(bytes);
    EXPECT_EQ(2u, MDB_chr_coll_elem_cnt(broken.Srt(), "\xE6"));
}

TEST(Collation, LevelFieldsOfEveryWidthLayout)
{
    struct Case_t
    {
        std::uint32_t flags;
        mdbw::SrtWeights_t weights;
    };
    // The values nearly fill their fields, so a wrong width or shift shows. With plain 4, level 0
    // has 8 bits and the others 4; 0x100 widens level 0 to 16, 0x200 widens the others to 8, and
    // adding 0x4000 to both makes room for 16-bit values such as 0xFACE.
    const Case_t cases[] = {
        {4, {0xA5, 0xF, 0x9, 0xE, 0x7}},
        {4 | 0x100, {0xBEEF, 0xF, 0x9, 0xE, 0x7}},
        {4 | 0x200, {0xA5, 0xFE, 0x81, 0x7F, 0xC3}},
        {4 | 0x300, {0xBEEF, 0xFE, 0x81, 0x7F, 0xC3}},
        {4 | 0x4300, {0xBEEF, 0x3A5, 0x2B, 0xFACE, 0x8001}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.flags);
        mdbw::SrtTable_t t;
        t.flags = c.flags;
        t.chars['x'] = {{c.weights}};
        const CollTestTable_t table(mdbw::SrtFile({t}));
        // Each level is fetched by itself and must return its own field without bits of a
        // neighbour.
        for (std::uint8_t level = 0; level < 5; ++level)
            EXPECT_EQ(std::vector<std::uint16_t>({c.weights[level]}),
                      CollTestWeights(table.Srt(), "x", level));
    }
}
