/*
 * Builds a small tile of Japanese address tables in memory, opens it, and checks how prefecture,
 * city and housing-area records are read and searched by name. A plain model of the tables is
 * filled first, a test may alter it, and only then is it written into the tile's LBL subfile and
 * opened. The tests then work through the opened tile's work area, so a tile must be made before a
 * call that uses it. The search tests also keep a state structure that carries the current record,
 * and the name buffer, from one step to the next. Expected statuses are 0 for success, 1 for bad
 * arguments or tables, 3 for nothing found and 4 for a stopped search.
 */
#include "UNT/MDB/tile/mdb_Japan.h"
#include "UNT/MDB/search/mdb_JapanFind.h"
#include "UNT/MDB/search/mdb_NrstLines.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_Japan.h"
#include "mapwriter/mdbw_Label.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// All ones serves both as the label value expected when there is no label and as a record number
// that cannot exist.
constexpr std::uint32_t gcJpnTestNone = 0xFFFFFFFF;

// Four prefectures (Tokyo, Osaka, Tochigi, Kyoto; second labels their readings), seven cities
// and eight housing areas. Tokyo's cities are stored Shibuya, Adachi, Minato (their readings
// A1, A2, A3 in record order) and its sort-key section lists them by name. Osaka's second
// city is an alias of its first. Flags and records may be changed before the tile is made.
struct JapanTestMap_t
{
    // Maps each text to the value its label got when added to the area, so that records and
    // expectations name labels by text.
    std::map<std::string, std::uint32_t> labels;
    std::vector<mdbw::JapanParent_t> prefectures, cities;
    std::vector<mdbw::JapanHousingArea_t> areas;
    std::uint32_t prefecture_flags = 1 << 3, city_flags = 1 << 3, area_flags = 0;
    mdbw::Bytes_t city_skeys, area_skeys;
    // Flags of the city table's descriptor beyond those its records were written with.
    std::uint32_t city_extra_flags = 0;
    std::uint32_t n = 1;
    mdbw::LabelArea_t area;
};

JapanTestMap_t JapanTestMap()
{
    JapanTestMap_t m;
    mdbw::LabelArea_t& area = m.area;
    // Every label has to be added before the records are built, because the look-up below throws
    // for a text that is not in the map.
    for (const char* text :
         {"TOKYO",   "TOUKYOU", "OSAKA",      "OOSAKA",  "TOCHIGI", "KYOTO", "KYOUTO",
          "SHIBUYA", "A1",      "ADACHI",     "A2",      "MINATO",  "A3",    "KITA",
          "B1",      "KITA2",   "UTSUNOMIYA", "FUSHIMI", "HA1",     "HA2",   "HA3"})
        m.labels[text] = area.Add(mdbw::EightBitLabel(text));
    const auto l = [&](const char* text) { return m.labels.at(text); };
    // The fourth value is the number of the first city, counted from 1, and the fifth is the
    // offset of the sort-key section. No end is stored: Tokyo's cities end at 3 because Osaka's
    // begin at 4.
    m.prefectures = {{l("TOKYO"), l("TOUKYOU"), false, 1, 0},
                     {l("OSAKA"), l("OOSAKA"), false, 4, 1},
                     {l("TOCHIGI"), l("TOCHIGI"), false, 6, 2},
                     {l("KYOTO"), l("KYOUTO"), false, 7, 3}};
    // The same layout, with housing areas as children. In the alias record, KITA2, the child value
    // 4 is the number of the city it stands for, not of a housing area, and its sort-key offset is
    // not a section of its own.
    m.cities = {{l("SHIBUYA"), l("A1"), false, 1, 0}, {l("ADACHI"), l("A2"), false, 3, 1},
                {l("MINATO"), l("A3"), false, 4, 2},  {l("KITA"), l("B1"), false, 5, 3},
                {l("KITA2"), l("B1"), true, 4, 0},    {l("UTSUNOMIYA"), l("B1"), false, 7, 4},
                {l("FUSHIMI"), l("B1"), false, 8, 5}};
    // Area number i + 1 gets latitude 0x123400 + i * 0x100, so a wrong record shows in its
    // coordinates. Odd numbers are HA1 and even ones HA2; the second label is HA3 throughout.
    for (std::uint32_t i = 0; i < 8; ++i)
        m.areas.push_back({l(i % 2 == 0 ? "HA1" : "HA2"), l("HA3"),
                           static_cast<std::int32_t>(0x123400 + i * 0x100), -0x5600});
    // Section of each parent: Tokyo 2-bit values 1, 2, 0; the others 1-bit values in order.
    mdbw::Bytes_t s = mdbw::JapanSkeySection({1, 2, 0}, 2);
    // Osaka, Tochigi and Kyoto follow Tokyo's section. Each section takes one byte, which is why
    // the prefecture records hold the offsets 0, 1, 2 and 3.
    for (const auto& values : std::vector<std::vector<std::uint32_t>>{{0, 1}, {0}, {0}})
        for (std::uint8_t b : mdbw::JapanSkeySection(values, 1))
            s.push_back(b);
    m.city_skeys = s;
    s = mdbw::JapanSkeySection({1, 0}, 1);
    // One entry for each city after Shibuya. The empty one stands at the alias and takes up no
    // offset: Kita's section is at 3 and Utsunomiya's at 4.
    for (const auto& values :
         std::vector<std::vector<std::uint32_t>>{{0}, {0}, {0, 1}, {}, {0}, {0}})
        for (std::uint8_t b : mdbw::JapanSkeySection(values, 1))
            s.push_back(b);
    m.area_skeys = s;
    return m;
}

std::unique_ptr<mdbt::OpenedTile_t> JapanOpen(const JapanTestMap_t& m, mdbw::Tile_t& tile)
{
    tile = mdbt::LabelTile(
        m.area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::Subfile_t& lbl = t.Get("LBL");
            // Each record writer sets this for its own table, so a table has to be put before the
            // next set of records is made.
            std::uint16_t size = 0;
            mdbw::Bytes_t r =
                mdbw::JapanParentRecords(m.prefectures, m.prefecture_flags, m.n, &size);
            mdbw::PutJapanTable(lbl, mdbw::JapanTable_t::Prefectures, r, size, m.prefecture_flags);
            r = mdbw::JapanParentRecords(m.cities, m.city_flags, m.n, &size);
            // The extra flags reach only the descriptor and not the records, which lets a test
            // describe fields that the records have no room for.
            mdbw::PutJapanTable(lbl, mdbw::JapanTable_t::Cities, r, size,
                                m.city_flags | m.city_extra_flags);
            r = mdbw::JapanHousingAreaRecords(m.areas, m.area_flags, &size);
            mdbw::PutJapanTable(lbl, mdbw::JapanTable_t::HousingAreas, r, size, m.area_flags);
            mdbw::PutJapanSkeyArea(lbl, true, m.city_skeys);
            mdbw::PutJapanSkeyArea(lbl, false, m.area_skeys);
        });
    auto opened = std::make_unique<mdbt::OpenedTile_t>(tile, false);
    // An EXPECT is used because the fatal ASSERT form cannot stand in a function that returns a
    // value. The object is therefore returned even when opening fails.
    EXPECT_EQ(opened->Open(), 0);
    return opened;
}

// A search state over the name buffer (151 bytes) with the typed count.
template <typename Sws_t> Sws_t JapanSws(char* name, std::uint8_t typed)
{
    // Value initialisation clears the remaining fields, so a search starts without wrapping until
    // a test sets the match flags.
    Sws_t sws{};
    sws.name = name;
    sws.typed = typed;
    sws.name_size = 151;
    return sws;
}

class Japan : public ::testing::Test
{
protected:
    // Each call starts again from the unchanged map, so changes from an earlier call in the same
    // test do not add up. The previous opened tile is replaced, so Wa() has to be asked for again
    // afterwards.
    void Make(const std::function<void(JapanTestMap_t&)>& change = {})
    {
        mMap = JapanTestMap();
        if (change)
            change(mMap);
        mOpened = JapanOpen(mMap, mTile);
    }
    MDB_work_area_tag_type* Wa() { return mOpened->Wa(); }
    std::uint32_t Label(const char* text) { return mMap.labels.at(text); }

    JapanTestMap_t mMap;
    // Declared before the opened tile so that it is destroyed after it.
    mdbw::Tile_t mTile;
    std::unique_ptr<mdbt::OpenedTile_t> mOpened;
};

TEST_F(Japan, PrefectureRecordsAndTheirCityRanges)
{
    Make();
    struct Case_t
    {
        std::uint32_t number;
        int status;
        std::uint32_t first = 0, last = 0, skey = 0, length = 0;
    };
    // The last prefecture's cities run to the last city record, its section to the area's end.
    for (const Case_t& c :
         {Case_t{1, 0, 1, 3, 0, 1}, Case_t{2, 0, 4, 5, 1, 1}, Case_t{4, 0, 7, 7, 3, 1},
          Case_t{5, 3}, Case_t{0, 3}, Case_t{gcJpnTestNone, 3}})
    {
        MDB_unpacked_prefecture_type p{};
        EXPECT_EQ(MDB_get_prefecture_rec(Wa(), c.number, &p), c.status) << c.number;
        if (c.status != 0)
            continue;
        EXPECT_EQ(p.first_city, c.first) << c.number;
        EXPECT_EQ(p.last_city, c.last) << c.number;
        EXPECT_EQ(p.skey_offset, c.skey) << c.number;
        EXPECT_EQ(p.skey_length, c.length) << c.number;
    }
    MDB_unpacked_prefecture_type p{};
    ASSERT_EQ(MDB_get_prefecture_rec(Wa(), 2, &p), 0);
    EXPECT_EQ(p.label1, Label("OSAKA"));
    EXPECT_EQ(p.label2, Label("OOSAKA"));
    // A null result gives 1 even though the number is valid, unlike a number outside the table,
    // which gives 3.
    EXPECT_EQ(MDB_get_prefecture_rec(Wa(), 1, nullptr), 1);
}

// City 5 is an alias of city 4, so both must give areas 5 to 6. Kita's end cannot come from the
// record right after it, since the alias's child value is a city number. It comes from Utsunomiya,
// whose first area is 7, and 7 - 1 = 6.
TEST_F(Japan, AliasCitySharesTheHousingAreasOfItsCity)
{
    Make();
    MDB_unpacked_prefecture_city_type kita{}, alias{}, last{};
    ASSERT_EQ(MDB_get_prefecture_city_rec(Wa(), 4, &kita), 0);
    ASSERT_EQ(MDB_get_prefecture_city_rec(Wa(), 5, &alias), 0);
    EXPECT_EQ(alias.first_housing_area, 5u);
    EXPECT_EQ(alias.last_housing_area, 6u);
    EXPECT_EQ(kita.first_housing_area, 5u);
    EXPECT_EQ(kita.last_housing_area, 6u);
    EXPECT_EQ(alias.label1, Label("KITA2"));
    ASSERT_EQ(MDB_get_prefecture_city_rec(Wa(), 7, &last), 0);
    EXPECT_EQ(last.first_housing_area, 8u);
    EXPECT_EQ(last.last_housing_area, 8u);
    EXPECT_EQ(MDB_get_prefecture_city_rec(Wa(), 8, &last), 3);
}

TEST_F(Japan, HousingAreaCoordinatesAndTheirAbsence)
{
    Make();
    MDB_unpacked_housing_area_type a{};
    ASSERT_EQ(MDB_get_housing_area_rec(Wa(), 3, &a), 0);
    EXPECT_EQ(a.label1, static_cast<std::int32_t>(Label("HA1")));
    EXPECT_EQ(a.label2, static_cast<std::int32_t>(Label("HA3")));
    // Area 3 was made with i = 2, and 0x123400 + 0x200 = 0x123600.
    EXPECT_EQ(a.lat, 0x123600);
    EXPECT_EQ(a.lon, -0x5600);
    EXPECT_EQ(MDB_get_housing_area_rec(Wa(), 9, &a), 3);

    // With these three flags set together the first label is still read, while the second label
    // becomes -1 and both coordinates become INT32_MIN.
    Make([](JapanTestMap_t& m) { m.area_flags = 0x4 | 0x8 | 0x2; });
    ASSERT_EQ(MDB_get_housing_area_rec(Wa(), 3, &a), 0);
    EXPECT_EQ(a.label1, static_cast<std::int32_t>(Label("HA1")));
    EXPECT_EQ(a.label2, -1);
    EXPECT_EQ(a.lat, INT32_MIN);
    EXPECT_EQ(a.lon, INT32_MIN);
}

TEST_F(Japan, PrefecturesWithoutLabelsGiveNoCityRanges)
{
    Make([](JapanTestMap_t& m) { m.prefecture_flags |= 0x3; });
    MDB_unpacked_prefecture_type p{};
    EXPECT_EQ(MDB_get_prefecture_rec(Wa(), 2, &p), 3);
    EXPECT_EQ(p.label1, gcJpnTestNone);
    EXPECT_EQ(p.label2, gcJpnTestNone);
    mdb_jpn_range_type range{};
    // The range look-up has to fail in the same way as the record read, with 3 for nothing found
    // and not 1 for a bad table.
    EXPECT_EQ(get_prefecture_city_range(Wa(), 2, &range), 3);
}

// Counts, child fields and sort-key sections that point past their tables are refused.
TEST_F(Japan, RangesPastTheirTablesAreRefused)
{
    // Each change breaks the range of prefecture 2. Some do it through prefecture 3, whose record
    // marks where Osaka's cities and sort-key section end: a child of 1 there would end Osaka's
    // cities at 0, before their first, 4.
    const std::vector<std::function<void(JapanTestMap_t&)>> corrupt = {
        [](JapanTestMap_t& m) { m.prefectures[1].child = 9; },  // first city past the table
        [](JapanTestMap_t& m) { m.prefectures[2].child = 1; },  // ends before it begins
        [](JapanTestMap_t& m) { m.prefectures[2].child = 0; },  // a child value below 2
        [](JapanTestMap_t& m) { m.prefectures[2].skey = 200; }, // section past the area
        [](JapanTestMap_t& m) {
            m.prefectures[1] = {1, 1, true, 7, 0};
        }, // alias past the table
    };
    for (std::size_t i = 0; i < corrupt.size(); ++i)
    {
        Make(corrupt[i]);
        mdb_jpn_range_type range{};
        EXPECT_EQ(get_prefecture_city_range(Wa(), 2, &range), 1) << i;
    }
    // A record size too small for the fields the flags name.
    Make([](JapanTestMap_t& m) { m.city_extra_flags = 7 << 3; });
    mdb_jpn_range_type range{};
    EXPECT_EQ(get_housing_area_range(Wa(), 1, &range), 1);
}

// The look-ups give first + value - 1; the spell-find visits first + value for the same entry.
TEST_F(Japan, SortKeyLookUpsAreOneBelowTheSpellFindsRecords)
{
    Make();
    std::uint32_t city = 0;
    // Tokyo's section holds 1, 2, 0 and its first city is 1, so the results are 1, 2 and 0. The
    // last one is not a valid record number.
    for (const auto& [j, expected] :
         std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}, {1, 2}, {2, 0}})
    {
        ASSERT_EQ(MDB_get_pref_city_id_by_skey(Wa(), 1, j, &city), 0) << j;
        EXPECT_EQ(city, expected) << j;
    }
    // Tokyo has three cities, at positions 0 to 2, so position 3 is the first one past the end.
    EXPECT_EQ(MDB_get_pref_city_id_by_skey(Wa(), 1, 3, &city), 3);
    std::uint32_t area = 0;
    ASSERT_EQ(MDB_get_housing_area_id_by_skey(Wa(), 1, 0, &area), 0);
    EXPECT_EQ(area, 1u);

    char name[151] = {};
    auto sws = JapanSws<MDB_prefecture_city_sws_type>(name, 0);
    sws.prefecture = 1;
    ASSERT_EQ(MDB_splfnd_nrst_prefecture_city(Wa(), "", &sws, 1), 0);
    EXPECT_EQ(sws.current, 2u); // position 0 holds value 1
    EXPECT_STREQ(name, "ADACHI");
}

TEST_F(Japan, PrefectureSearchMatchesTheReadingAndSteps)
{
    Make();
    char name[151] = {};
    auto sws = JapanSws<MDB_prefecture_sws_type>(name, 3);
    EXPECT_EQ(MDB_splfnd_nrst_prefecture(Wa(), "XYZ", &sws, 0), 3);
    EXPECT_EQ(sws.label, gcJpnTestNone);
    ASSERT_EQ(MDB_splfnd_nrst_prefecture(Wa(), "OOS", &sws, 0), 0);
    EXPECT_EQ(sws.current, 2u);
    EXPECT_STREQ(name, "OSAKA");
    // The last argument chooses the label: with 0 the reading OOSAKA is compared, which does not
    // begin with OSA, and with 1 the name OSAKA is, which does.
    EXPECT_EQ(MDB_splfnd_nrst_prefecture(Wa(), "OSA", &sws, 0), 3); // compared by its reading
    ASSERT_EQ(MDB_splfnd_nrst_prefecture(Wa(), "OSA", &sws, 1), 0);
    EXPECT_EQ(sws.current, 2u);

    // "TO": Tokyo, then Tochigi past Osaka; then the end, or Tokyo again with wrapping.
    sws.typed = 2;
    ASSERT_EQ(MDB_splfnd_nrst_prefecture(Wa(), "TO", &sws, 0), 0);
    EXPECT_EQ(sws.current, 1u);
    ASSERT_EQ(MDB_splfnd_nxt_prefecture(Wa(), &sws), 0);
    EXPECT_EQ(sws.current, 3u);
    EXPECT_STREQ(name, "TOCHIGI");
    EXPECT_EQ(MDB_splfnd_nxt_prefecture(Wa(), &sws), 3);
    EXPECT_STREQ(name, "");
    // Puts the search back on Tochigi, so that the wrapping step starts there whatever the failed
    // step left behind.
    sws.current = 3;
    sws.match_flags = gcMdbJpnWrap;
    ASSERT_EQ(MDB_splfnd_nxt_prefecture(Wa(), &sws), 0);
    EXPECT_EQ(sws.current, 1u);
    // Wrapping works backward too: from Tokyo the step passes the end of the table, skips Kyoto
    // and stops at Tochigi, the last match for "TO".
    ASSERT_EQ(MDB_splfnd_prev_prefecture(Wa(), &sws), 0);
    EXPECT_EQ(sws.current, 3u);

    // Nothing typed: record by record.
    sws.typed = 0;
    sws.match_flags = 0;
    ASSERT_EQ(MDB_splfnd_nxt_prefecture(Wa(), &sws), 0);
    EXPECT_EQ(sws.current, 4u);
    EXPECT_STREQ(name, "KYOTO");
    EXPECT_EQ(MDB_splfnd_nxt_prefecture(Wa(), &sws), 3);
}

TEST_F(Japan, CitySearchPositionsAtTheNearestNameInSortKeyOrder)
{
    Make();
    char name[151] = {};
    auto sws = JapanSws<MDB_prefecture_city_sws_type>(name, 0);
    sws.prefecture = 1;
    // The position counts from 0 within the sort-key section, and the record is first + value. For
    // "MI" position 1 holds value 2, giving city 1 + 2 = 3. A name between two entries goes to the
    // later one, and a name after them all to the last.
    struct Case_t
    {
        const char* text;
        std::uint32_t current, position;
        const char* name;
    };
    // By name: Adachi (2), Minato (3), Shibuya (1); a missing name gives the nearest.
    for (const Case_t& c : {Case_t{"MI", 3, 1, "MINATO"}, Case_t{"N", 1, 2, "SHIBUYA"},
                            Case_t{"ZZ", 1, 2, "SHIBUYA"}, Case_t{"A", 2, 0, "ADACHI"}})
    {
        sws.typed = static_cast<std::uint8_t>(std::strlen(c.text));
        ASSERT_EQ(MDB_splfnd_nrst_prefecture_city(Wa(), c.text, &sws, 1), 0) << c.text;
        EXPECT_EQ(sws.current, c.current) << c.text;
        EXPECT_EQ(sws.position, c.position) << c.text;
        EXPECT_STREQ(name, c.name) << c.text;
    }
    // Without the sort-key flag the readings (in record order) are compared.
    sws.typed = 2;
    ASSERT_EQ(MDB_splfnd_nrst_prefecture_city(Wa(), "A3", &sws, 0), 0);
    EXPECT_EQ(sws.current, 3u);
    EXPECT_STREQ(name, "MINATO");
    // The state keeps the label that was compared, here the reading, while the buffer receives the
    // city's name.
    EXPECT_EQ(sws.label, Label("A3"));
}

TEST_F(Japan, SteppingPastTheLastChildEndsOrWraps)
{
    Make();
    char name[151] = {};
    auto sws = JapanSws<MDB_prefecture_city_sws_type>(name, 2);
    sws.prefecture = 1;
    ASSERT_EQ(MDB_splfnd_nrst_prefecture_city(Wa(), "MI", &sws, 1), 0);
    // Shibuya does not begin with "MI": unlike the prefecture step, the city step goes to the next
    // entry in order and does not look for the typed text.
    ASSERT_EQ(MDB_splfnd_nxt_prefecture_city(Wa(), &sws), 0);
    EXPECT_STREQ(name, "SHIBUYA");
    EXPECT_EQ(MDB_splfnd_nxt_prefecture_city(Wa(), &sws), 3);
    sws.match_flags = gcMdbJpnWrap;
    // The failed step kept its place at Shibuya, so turning wrapping on is enough to reach the
    // first entry.
    ASSERT_EQ(MDB_splfnd_nxt_prefecture_city(Wa(), &sws), 0);
    EXPECT_STREQ(name, "ADACHI");
    ASSERT_EQ(MDB_splfnd_prev_prefecture_city(Wa(), &sws), 0);
    EXPECT_STREQ(name, "SHIBUYA");
    // City 7 belongs to Kyoto, outside Tokyo's range 1 to 3, so the step is refused with 1 and not
    // reported as the end.
    sws.current = 7;
    EXPECT_EQ(MDB_splfnd_nxt_prefecture_city(Wa(), &sws), 1);

    // Housing areas of Kita in record order.
    auto ha = JapanSws<MDB_housing_area_sws_type>(name, 0);
    ha.city = 4;
    ASSERT_EQ(MDB_splfnd_nrst_housing_area(Wa(), "", &ha, 0), 0);
    EXPECT_EQ(ha.current, 5u);
    ASSERT_EQ(MDB_splfnd_nxt_housing_area(Wa(), &ha), 0);
    EXPECT_EQ(ha.current, 6u);
    EXPECT_STREQ(name, "HA2");
    EXPECT_EQ(MDB_splfnd_nxt_housing_area(Wa(), &ha), 3);
    ha.match_flags = gcMdbJpnWrap;
    ASSERT_EQ(MDB_splfnd_nxt_housing_area(Wa(), &ha), 0);
    EXPECT_EQ(ha.current, 5u);
}

TEST_F(Japan, CityTableWithoutLabelsFindsNothing)
{
    Make([](JapanTestMap_t& m) { m.city_flags |= 0x3; });
    // Starts with text in it, to show that a failed search clears the buffer.
    char name[151] = "old";
    auto sws = JapanSws<MDB_prefecture_city_sws_type>(name, 1);
    sws.prefecture = 1;
    EXPECT_EQ(MDB_splfnd_nrst_prefecture_city(Wa(), "A", &sws, 0), 3);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(sws.label, gcJpnTestNone);
    // Sets a valid range and a place inside it by hand, so that the 3 below comes from the absent
    // labels; a place outside the range would give 1.
    sws.first = 1;
    sws.last = 3;
    sws.current = 1;
    EXPECT_EQ(MDB_splfnd_nxt_prefecture_city(Wa(), &sws), 3);
}

TEST_F(Japan, ProgressCallbackStopsTheCitySearch)
{
    Make();
    // The callback is set on the work area, so this has to follow Make. Returning 0 from it stops
    // the search, which then reports 4.
    ASSERT_EQ(
        MDB_set_srch_prg_cb(
            Wa(), [](std::uint8_t, std::uint8_t, void*) -> std::uint8_t { return 0; }, nullptr),
        0);
    char name[151] = {};
    auto sws = JapanSws<MDB_prefecture_city_sws_type>(name, 1);
    sws.prefecture = 1;
    EXPECT_EQ(MDB_splfnd_nrst_prefecture_city(Wa(), "A", &sws, 1), 4);
}
} // namespace
