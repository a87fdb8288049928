/*
 * Checks the lookup of Japanese address records: comparing keys with labels, finding the nearest
 * record, stepping, filtering and reading attached lists. An index is built in memory, with its
 * labels stored in a tile that plays member map 1, and is opened with or without a sort file. The
 * search state is initialised first, then given a level and a record range, and only then
 * searched. The search leaves its position in the state's current record, from which stepping and
 * label reading go on. Record and level numbers start at 1.
 */
#include "UNT/MDB/index/mdb_MdrJapan.h"

#include "UNT/MDB/tile/tests/mdb_LabelTile.h"

#include "mapwriter/mdbw_MdrJapan.h"
#include "mapwriter/mdbw_Srt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using mdbw::MdrJapanRecord_t;

// A UTF-8 sort table of ASCII letters and digits.
mdbw::Bytes_t JapanTestSort()
{
    mdbw::SrtTable_t t;
    t.code_page = 65001;
    t.flags = 2 | 3 << 10 | 0x4000;
    // Letters weigh 100 plus their code and digits 60 plus theirs, so '9' is 117 and 'A' is 165:
    // digits sort before letters, and the space at 50 before both. Lower case has no entry.
    for (std::uint16_t c = 'A'; c <= 'Z'; ++c)
        t.chars[static_cast<std::uint8_t>(c)] = {
            {{static_cast<std::uint16_t>(100 + c), 1, 1, 0, 0}}};
    for (std::uint16_t c = '0'; c <= '9'; ++c)
        t.chars[static_cast<std::uint8_t>(c)] = {
            {{static_cast<std::uint16_t>(60 + c), 1, 1, 0, 0}}};
    t.chars[' '] = {{{50, 1, 1, 0, 0}}};
    return mdbw::SrtFile({t});
}

// One level of labelled records in member map 1, with the index and its sort file open.
class JapanTestIndex_t
{
public:
    // Records named by their label text (empty: no label), after the plain named ones.
    JapanTestIndex_t(const std::vector<std::string>& names, std::uint32_t ordering,
                     std::vector<std::pair<std::string, MdrJapanRecord_t>> extra = {},
                     std::size_t levels = 1, std::vector<std::vector<std::uint32_t>> pois = {},
                     bool sort = true, std::uint32_t coord_width = 0, mdbw::Bytes_t sort_file = {})
    {
        mdbw::MdrJapanSpec_t spec;
        spec.ordering = ordering;
        spec.poi_lists = std::move(pois);
        mdbw::MdrJapanLevel_t level;
        level.coord_width = coord_width;
        // The insert position is the element's offset within the vector, so the loop variable has
        // to stay a reference. Names keep their order ahead of the extra records: {"A", "B"} with
        // two extras gives records 1 and 2 for the names and 3 and 4 for the extras.
        for (const std::string& name : names)
            extra.insert(extra.begin() + (&name - names.data()), {name, MdrJapanRecord_t{}});
        // Labels must all be in the area before the tile is made from it at the end. A record with
        // an empty name keeps the label value it came with.
        for (auto& [name, r] : extra)
        {
            if (!name.empty())
                r.label = mArea.Add(mdbw::EightBitLabel(name));
            level.records.push_back(r);
        }
        // Every level is a copy of the same records, so only the number of levels differs between
        // tests.
        spec.levels.assign(levels, level);
        mdbw::MdrWriter_t w;
        w.SetLangInfo(65001, 1, 1);
        w.PutTable(29, mdbw::Le32(0x1234567), 4);
        mdbw::MdrJapanTables(w, spec);
        std::map<std::string, mdbw::Bytes_t> files{{"FAMILY.MDR", w.Bytes()}};
        if (sort)
            files.emplace("SORT.SRT", sort_file.empty() ? JapanTestSort() : sort_file);
        mMdr = std::make_unique<mdbw::MdrOpened_t>(files);
        // A non-fatal check, because the fatal ASSERT forms cannot be used in a constructor.
        EXPECT_EQ(mMdr->Open("FAMILY", sort ? "SORT" : nullptr), 0);
        mMembers = std::make_unique<mdbw::MdrMembers_t>(
            std::map<std::uint32_t, mdbw::Tile_t>{{1, mdbt::LabelTile(mArea, 9)}});
    }

    MDB_mdr_work_area_type* Wa() { return mMdr->Wa(); }

private:
    mdbw::LabelArea_t mArea;
    std::unique_ptr<mdbw::MdrOpened_t> mMdr;
    // Declared last and so destroyed first, while the opened index still exists.
    std::unique_ptr<mdbw::MdrMembers_t> mMembers;
};

struct JapanTestState_t
{
    MDB_mdr_japan_addr_sws_type s{};
    // Owns the text that the raw key pointer in the state refers to, so it must outlive the search
    // and must not change while that pointer is in use.
    std::string key;

    int Init(MDB_mdr_work_area_type* wa, std::int32_t last)
    {
        // The library call comes first so that the level and range set below are not overwritten
        // by it. They are set even if it fails, and the caller must check the status.
        const int status = MDB_mdr_init_japan_addr_sws(wa, &s);
        s.level = 1;
        s.range_first = 1;
        s.range_last = last;
        return status;
    }

    std::string Nearest(const std::string& typed, int* status = nullptr)
    {
        // Copied before the pointer is taken, since a typed temporary is gone once this call
        // returns.
        key = typed;
        s.key = key.c_str();
        const int st = MDB_mdr_find_nrst_japan_addr(&s);
        if (status)
            *status = st;
        return st == 0 ? Current() : "<" + std::to_string(st) + ">";
    }

    std::string Current()
    {
        char text[151];
        return get_japan_addr_lbl(&s, s.current, text, sizeof text) == 0 ? text : "<none>";
    }
};
} // namespace

TEST(MdrJapan, NaturalOrderComparesDigitRunsByValue)
{
    // No records are needed, as the comparisons use only the sort table, and hence the range ends
    // at 0.
    JapanTestIndex_t index({}, 1);
    JapanTestState_t st;
    ASSERT_EQ(st.Init(index.Wa(), 0), 0);
    struct Case_t
    {
        const char* key;
        const char* label;
        // 0 for a match, 1 when the key sorts before the label, 2 when it sorts after.
        int natural;
    };
    const Case_t cases[] = {
        {"2", "10", 1},
        {"10", "2", 2},
        {"02", "2", 0},
        {"2", "002", 0},
        {"A2", "A10", 1},
        {"A10B", "A10C", 1},
        {"1", "A", 1}, // a digit before a letter
        {"A", "1", 2},
        {"CHO", "CHOME 3", 0}, // the label begins with the key
        {"CHOME 3", "CHO", 2},
        {"\xEF\xBC\x92", "\xEF\xBC\x91\xEF\xBC\x90", 1}, // full width 2 before 10
        {"\xEF\xBC\x90\xEF\xBC\x92", "2", 0},            // full width 02 as 2
        {"B", "A", 2},
        {"\xE4\xB8\x80", "\xE3\x90\x80", 1}, // implicit weights: Han before extension A
    };
    // The prefix rule works one way only: key "CHO" matches "CHOME 3", but key "CHOME 3" comes
    // after "CHO". The full width digits compare by value although the sort table has entries only
    // for ASCII.
    for (const Case_t& c : cases)
        EXPECT_EQ(japan_addr_compare_natural(&st.s, c.key, c.label), c.natural)
            << c.key << " / " << c.label;
    // Character by character, '1' weighs 109 and '2' weighs 110, so the length of the number plays
    // no part.
    EXPECT_EQ(japan_addr_compare(&st.s, "10", "2"), 1); // plain: 10 before 2
    // The plain ordering puts a key before a label it begins, where the natural ordering calls the
    // two a match.
    EXPECT_EQ(japan_addr_compare(&st.s, "CHO", "CHOME"), 1);
}

TEST(MdrJapan, NaturalOrderWeighsDoubleByteCharactersThroughTheirSubTables)
{
    // Code page 932: trail bytes of lead 0x88 weigh in sub-table 0, in reverse of their codes;
    // lead 0x89 names no sub-table and weighs its code. "\x88\x41" followed by "1" contracts
    // in the sub-table, which a character compared alone never meets.
    mdbw::SrtTable_t main;
    main.code_page = 932;
    main.flags = 2 | 2 << 10;
    main.chars[0x88] = {{{0, 0, 0, 0, 0}}, false, 0};
    for (std::uint16_t c = '0'; c <= '9'; ++c)
        main.chars[static_cast<std::uint8_t>(c)] = {
            {{static_cast<std::uint16_t>(60 + c), 1, 1, 0, 0}}, true};
    mdbw::SrtTable_t sub;
    sub.code_page = 932;
    sub.flags = 0x102;
    sub.owner = 1;
    // Trail byte 0x41 weighs 0x9000 and 0x42 weighs 0x8000, so comparing raw codes would give the
    // opposite order.
    sub.chars[0x41] = {{{0x9000, 1, 1, 0, 0}}};
    sub.chars[0x42] = {{{0x8000, 1, 1, 0, 0}}};
    // The contraction weighs only 0x100. If it were applied, "\x88\x41" with "1" would sort before
    // "\x88\x42" with "1", and that case below would give 1, not 2. The literal is split because a
    // hex escape would otherwise take in the following "1".
    sub.contractions = {{"\x88\x41"
                         "1",
                         {{0x100, 1, 1, 0, 0}}}};
    JapanTestIndex_t index({}, 1, {}, 1, {}, true, 0, mdbw::SrtFile({main}, {sub}));
    JapanTestState_t st;
    ASSERT_EQ(st.Init(index.Wa(), 0), 0);
    // The index is declared as code page 65001, so 932 can only have come from the sort file.
    ASSERT_EQ(st.s.sort_code_page, 932);
    struct Case_t
    {
        const char* key;
        const char* label;
        int natural;
    };
    // Lead 0x89 weighs its full code 0x8940, which lies between the two sub-table weights 0x8000
    // and 0x9000. That is why the two characters of lead 0x88 fall on either side of it.
    const Case_t cases[] = {
        {"\x88\x41", "\x88\x42", 2},
        {"\x88\x42", "\x88\x41", 1},
        {"\x88\x42", "\x89\x40", 1}, // 0x8000 before the code 0x8940
        {"\x88\x41", "\x89\x40", 2},
        {"\x88\x41"
         "1",
         "\x88\x42"
         "1",
         2},
        {"\x88\x42"
         "2",
         "\x88\x42"
         "10",
         1},
        {"\x88\x42", "\x88\x42\x89\x40", 0},
    };
    // PrintToString keeps the raw double-byte text readable in a failure message.
    for (const Case_t& c : cases)
        EXPECT_EQ(japan_addr_compare_natural(&st.s, c.key, c.label), c.natural)
            << testing::PrintToString(c.key) << " / " << testing::PrintToString(c.label);
    // The plain ordering weighs through the same sub-table.
    EXPECT_EQ(japan_addr_compare(&st.s, "\x88\x41", "\x88\x42"), 2);
    EXPECT_EQ(japan_addr_compare(&st.s, "\x88\x42", "\x89\x40"), 1);
}

TEST(MdrJapan, FindsAndStepsInBothOrderings)
{
    // Natural order of the labels.
    JapanTestIndex_t natural({"1", "2", "10", "CHOME", "CHUO"}, 1);
    JapanTestState_t st;
    ASSERT_EQ(st.Init(natural.Wa(), 5), 0);
    EXPECT_EQ(st.s.level_count, 1u);
    EXPECT_EQ(st.Nearest("2"), "2");
    EXPECT_EQ(st.Nearest("02"), "2");
    // No label equals 3, so the search gives the first one not below it by value, which is 10.
    EXPECT_EQ(st.Nearest("3"), "10");
    EXPECT_EQ(st.Nearest("CH"), "CHOME");
    EXPECT_EQ(st.Nearest("Z"), "CHUO"); // clamped to the range
    // Stepping goes on from where the clamped search stopped, record 5: back to 4, forward to 5,
    // and then status 3 at the end of the range.
    ASSERT_EQ(MDB_mdr_find_prev_japan_addr(&st.s), 0);
    EXPECT_EQ(st.Current(), "CHOME");
    ASSERT_EQ(MDB_mdr_find_nxt_japan_addr(&st.s), 0);
    EXPECT_EQ(MDB_mdr_find_nxt_japan_addr(&st.s), 3);
    // Plain order of the labels.
    JapanTestIndex_t plain({"1", "10", "2", "CHOME"}, 0);
    JapanTestState_t p;
    ASSERT_EQ(p.Init(plain.Wa(), 4), 0);
    // In plain order "10" stands before "2", and the records must be stored that way for the
    // search to find both.
    EXPECT_EQ(p.Nearest("2"), "2");
    EXPECT_EQ(p.Nearest("10"), "10");
    EXPECT_EQ(p.Nearest("CHO"), "CHOME"); // the insertion point
}

TEST(MdrJapan, UnlabelledRecordsHiddenRecordsAndHousingAreas)
{
    MdrJapanRecord_t hidden;
    hidden.flags = gcMdrJapanHidden;
    // Records 1 and 2 are A and B, 3 has no label, and 4 is hidden.
    JapanTestIndex_t index({"A", "B"}, 0, {{"", {}}, {"", hidden}});
    JapanTestState_t st;
    ASSERT_EQ(st.Init(index.Wa(), 4), 0);
    MDB_mdr_japan_addr_type r;
    // An unset label, second label or list reads as -1, and an unset latitude as 0xBFFFFFFF, cast
    // because the field is signed.
    ASSERT_EQ(MDB_mdr_get_japan_addr_rec(&st.s, 3, 1, &r), 0);
    EXPECT_EQ(r.label, -1);
    EXPECT_EQ(r.second_label, -1);
    EXPECT_EQ(r.lat, static_cast<std::int32_t>(0xBFFFFFFF));
    EXPECT_EQ(r.poi_list, -1);
    char text[151];
    EXPECT_EQ(get_japan_addr_lbl(&st.s, 3, text, sizeof text), 3);
    // Record 5 is past the four stored, record 0 is below the first, and level 2 does not exist.
    // All three give the same status 3.
    EXPECT_EQ(MDB_mdr_get_japan_addr_rec(&st.s, 5, 1, &r), 3);
    EXPECT_EQ(MDB_mdr_get_japan_addr_rec(&st.s, 0, 1, &r), 3);
    EXPECT_EQ(MDB_mdr_get_japan_addr_rec(&st.s, 1, 2, &r), 3);
    // Stepping passes over the hidden record to the end of the range.
    st.s.current = 2;
    ASSERT_EQ(MDB_mdr_find_nxt_japan_addr(&st.s), 0);
    EXPECT_EQ(st.s.current, 3u);
    EXPECT_EQ(MDB_mdr_find_nxt_japan_addr(&st.s), 3);
    // A failed step leaves the current record where it was.
    EXPECT_EQ(st.s.current, 3u);
}

TEST(MdrJapan, HousingAreaFilter)
{
    MdrJapanRecord_t area;
    area.flags = gcMdrJapanHousingArea;
    area.type_a = 7;
    area.reference = 3;
    // Searching "A" lands on record 1, the housing area. The filter then keeps it, follows its
    // reference to record 3, or moves on to record 2.
    JapanTestIndex_t built({}, 0, {{"A AREA", area}, {"B", {}}, {"C", {}}});
    struct Case_t
    {
        std::uint8_t no_filter;
        std::uint8_t allow;
        // An empty list accepts housing areas of any type, provided they are allowed at all.
        std::vector<std::uint8_t> types;
        std::uint32_t current;
    };
    const Case_t cases[] = {
        {0, 0, {}, 2},  // housing areas not allowed: the next valid record
        {0, 1, {}, 3},  // allowed: the record it refers to
        {0, 1, {7}, 3}, // its type listed
        {0, 1, {8}, 2}, // its type not listed
        {1, 0, {}, 1},  // no filter
    };
    for (const Case_t& c : cases)
    {
        JapanTestState_t st;
        ASSERT_EQ(st.Init(built.Wa(), 3), 0);
        st.s.no_type_filter = c.no_filter;
        st.s.allow_housing_areas = c.allow;
        // Points into the case table, which outlives the search state.
        st.s.types = c.types.data();
        st.s.type_count = static_cast<std::uint8_t>(c.types.size());
        int status = 0;
        // The returned text is not needed; the current record tells which way the filter went.
        st.Nearest("A", &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(st.s.current, c.current) << int(c.allow) << " " << c.types.size();
    }
}

TEST(MdrJapan, PoiListsHoldTheStoredCountPlusOne)
{
    MdrJapanRecord_t one;
    one.poi = 0;
    MdrJapanRecord_t three;
    three.poi = 1;
    // The first number of each list is its count less one: 0 for the single entry, 2 for the three
    // entries.
    JapanTestIndex_t index({}, 0, {{"", one}, {"", three}}, 1, {{0, 0x12345}, {2, 1, 0xFFFFF, 3}});
    JapanTestState_t st;
    ASSERT_EQ(st.Init(index.Wa(), 2), 0);
    MDB_mdr_japan_addr_type r;
    ASSERT_EQ(MDB_mdr_get_japan_addr_rec(&st.s, 1, 1, &r), 0);
    // The field is signed so that -1 can mean no list, while the list functions take it unsigned.
    const auto list = static_cast<std::uint32_t>(r.poi_list);
    std::uint32_t count = 0;
    ASSERT_EQ(MDB_mdr_get_japan_addr_to_poi_count(&st.s, list, &count), 0);
    EXPECT_EQ(count, 1u);
    std::uint32_t id = 0;
    ASSERT_EQ(MDB_mdr_get_japan_addr_to_poi_id(&st.s, list, 1, &id), 0);
    EXPECT_EQ(id, 0x120345u); // bits 12 up move to 16 up
    // Entries count from 1, so the second of a one-entry list is out of range.
    EXPECT_EQ(MDB_mdr_get_japan_addr_to_poi_id(&st.s, list, 2, &id), 3);
    ASSERT_EQ(MDB_mdr_get_japan_addr_rec(&st.s, 2, 1, &r), 0);
    const auto list3 = static_cast<std::uint32_t>(r.poi_list);
    ASSERT_EQ(MDB_mdr_get_japan_addr_to_poi_count(&st.s, list3, &count), 0);
    EXPECT_EQ(count, 3u);
    ASSERT_EQ(MDB_mdr_get_japan_addr_to_poi_id(&st.s, list3, 2, &id), 0);
    // 0xFFFFF splits into 0xFF above and 0xFFF in the low 12 bits, which gives 0xFF0000 | 0xFFF.
    EXPECT_EQ(id, 0xFF0FFFu);
    ASSERT_EQ(MDB_mdr_get_japan_addr_to_poi_id(&st.s, list3, 3, &id), 0);
    EXPECT_EQ(id, 3u);
    // This is -1 taken as unsigned, the value of a record without a list. It gives status 1,
    // unlike the 3 for an entry past the end of a real list.
    EXPECT_EQ(MDB_mdr_get_japan_addr_to_poi_count(&st.s, 0xFFFFFFFF, &count), 1);
    EXPECT_EQ(MDB_mdr_get_japan_addr_to_poi_id(&st.s, 0xFFFFFFFF, 1, &id), 1);
}

TEST(MdrJapan, RefusesMoreThanTwelveLevelsAndNaturalOrderWithoutASortTable)
{
    JapanTestIndex_t twelve({"A"}, 0, {}, 12);
    JapanTestState_t st;
    EXPECT_EQ(st.Init(twelve.Wa(), 1), 0);
    EXPECT_EQ(st.s.level_count, 12u);
    JapanTestIndex_t thirteen({"A"}, 0, {}, 13);
    JapanTestState_t over;
    // Thirteen levels fail as a whole, and the level count stays 0 rather than being cut to
    // twelve.
    EXPECT_EQ(MDB_mdr_init_japan_addr_sws(thirteen.Wa(), &over.s), 1);
    EXPECT_EQ(over.s.level_count, 0u);
    // Natural order needs the sort table.
    JapanTestIndex_t natural({"A"}, 1, {}, 1, {}, false);
    JapanTestState_t nat;
    // Initialising succeeds without a sort table. The error appears only when the search has to
    // compare, so callers must check both.
    ASSERT_EQ(nat.Init(natural.Wa(), 1), 0);
    int status = 0;
    nat.Nearest("A", &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(MDB_prefecture_addr_get_next_level(0x05), 5u);
    EXPECT_EQ(MDB_prefecture_addr_get_next_level(0x85), 8u);
}

TEST(MdrJapan, PlacesARecordByItsMapsCoordinateBits)
{
    MdrJapanRecord_t placed;
    placed.lat = 0x12345;
    placed.lon = 0xABCDE;
    JapanTestIndex_t index({}, 0, {{"A", placed}}, 1, {}, true, 20);
    JapanTestState_t st;
    ASSERT_EQ(st.Init(index.Wa(), 1), 0);
    MDB_mdr_japan_addr_type r;
    ASSERT_EQ(MDB_mdr_get_japan_addr_rec(&st.s, 1, 1, &r), 0);
    // The member map's most detailed level has 24 bits: 8 bits up.
    EXPECT_EQ(r.lat, 0x1234500);
    // 0xABCDE has the top bit of its 20-bit field set, yet the result is positive, so the stored
    // value is not sign-extended.
    EXPECT_EQ(r.lon, 0xABCDE00);
    EXPECT_EQ(st.Nearest("A"), "A");
    // No member map may remain attached to the index after the search has read its labels.
    EXPECT_EQ(index.Wa()->map_wa, nullptr);
}
