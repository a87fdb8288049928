// The Japanese address units of the open map object: complete addresses under a partly given
// one, the unit readers and the name searches as ranges.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "mapwriter/mdbw_Japan.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Prefectures TOKYO (cities 1-2) and OSAKA (city 3); cities with housing areas 1-2, 3 and
// 4-5. cityFlags go to the city table's descriptor; without tables the map has none.
struct MapJapanFolder_t
{
    explicit MapJapanFolder_t(bool tables = true, std::uint32_t cityFlags = 0)
    {
        mdbw::LabelArea_t area;
        std::map<std::string, std::uint32_t> l;
        for (const char* text :
             {"TOKYO", "TOUKYOU", "OSAKA", "OOSAKA", "SHIBUYA", "MINATO", "KITA", "HA1", "HA2"})
            l[text] = area.Add(mdbw::EightBitLabel(text));
        mdbw::TileValues_t values;
        values.code_page = 1252;
        values.net = true;
        mdbw::Tile_t tile = mdbw::MakeTile(values);
        if (tables)
        {
            mdbw::Subfile_t& lbl = tile.Get("LBL");
            // Each record builder overwrites size with its own record length, so a table has to be
            // written before the next one is built.
            std::uint16_t size = 0;
            // The number in a parent record is its first child, and the children run up to the
            // next parent's first. TOKYO starts at city 1 and OSAKA at 3, so TOKYO holds cities 1
            // and 2.
            mdbw::Bytes_t r = mdbw::JapanParentRecords(
                {{l["TOKYO"], l["TOUKYOU"], false, 1, 0}, {l["OSAKA"], l["OOSAKA"], false, 3, 0}},
                0, 1, &size);
            mdbw::PutJapanTable(lbl, mdbw::JapanTable_t::Prefectures, r, size, 0);
            // The three cities share the reading HA1, so a search by it can tell them apart only
            // by the prefecture given. Their housing areas start at 1, 3 and 4 of 5, which gives
            // two, one and two.
            r = mdbw::JapanParentRecords({{l["SHIBUYA"], l["HA1"], false, 1, 0},
                                          {l["MINATO"], l["HA1"], false, 3, 0},
                                          {l["KITA"], l["HA1"], false, 4, 0}},
                                         0, 1, &size);
            mdbw::PutJapanTable(lbl, mdbw::JapanTable_t::Cities, r, size, cityFlags);
            std::vector<mdbw::JapanHousingArea_t> areas(5, {l["HA1"], l["HA2"], 0, 0});
            r = mdbw::JapanHousingAreaRecords(areas, 0, &size);
            mdbw::PutJapanTable(lbl, mdbw::JapanTable_t::HousingAreas, r, size, 0);
        }
        mdbw::PutLabelArea(tile.Get("LBL"), area, 9);
        mplt::WriteFiles(folder, tile.SeparateFiles("12345678"));
    }
    mpl::Map_t Open() const { return mpl::Map_t(1, mplt::Database(folder), L"12345678", L""); }
    tst::ScratchFolder_t folder;
};

TEST(MapJapan, AddressesUnderAPartlyGivenOne)
{
    MapJapanFolder_t f;
    const mpl::Map_t map = f.Open();
    EXPECT_TRUE(map.HasJpnAddressTable());
    EXPECT_FALSE(map.HasJpnAddressAlternateSearch());
    using Found_t = std::vector<mpl::FoundMdbJpnAddress_t>;
    struct Case_t
    {
        mpl::MdbJpnAddressCriteria_t criteria;
        Found_t found;
    };
    // A fully given address comes back as it is, even though housing area 7 is not in city 2.
    // Units count from the top: below a unit that is 0 the others are ignored, so {1, 0, 9} lists
    // the whole of prefecture 1 and {0, 3, 0} the whole map.
    const Case_t cases[] = {
        {{1, 2, 7}, {{1, 2, 7}}},
        {{2, 3, 0}, {{2, 3, 4}, {2, 3, 5}}},
        {{1, 0, 9}, {{1, 1, 1}, {1, 1, 2}, {1, 2, 3}}},
        {{0, 3, 0}, {{1, 1, 1}, {1, 1, 2}, {1, 2, 3}, {2, 3, 4}, {2, 3, 5}}},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(map.FindJpnAddresses(c.criteria), c.found) << c.criteria.prefecture;
    MDB_unpacked_prefecture_city_type city{};
    // Records are numbered from 1, so 0 throws, as does prefecture 3 where there are two. A map
    // without tables answers with an empty list instead.
    EXPECT_THROW(map.GetJpnCityInfo(0, city), mpl::MdbException_t);
    EXPECT_THROW(map.FindJpnAddresses({3, 0, 0}), mpl::MdbException_t);

    MapJapanFolder_t none(false);
    const mpl::Map_t bare = none.Open();
    EXPECT_FALSE(bare.HasJpnAddressTable());
    EXPECT_TRUE(bare.FindJpnAddresses({}).empty());
}

TEST(MapJapan, NameSearchLabels)
{
    for (const std::uint32_t flags : {0u, 0x8u})
    {
        MapJapanFolder_t f(true, flags);
        const mpl::Map_t map = f.Open();
        // Flag 0x8 of the city table switches the map to the alternate search, and the search text
        // below follows it: oosaka begins only the reading OOSAKA, osaka only the written name
        // OSAKA, so a search of the wrong label finds nothing.
        EXPECT_EQ(map.HasJpnAddressAlternateSearch(), flags != 0);
        // Names are compared by their readings unless the search is the alternate one.
        const mpl::MdbJpnPrefectureCriteria_t criteria(flags == 0 ? L"oosaka" : L"osaka",
                                                       win::gcEncodingWindowsLatin1, map.Encoding(),
                                                       mpl::gcSearchPrefix);
        const mpl::FoundMdbJpnPrefectures_t found = map.FindJpnPrefectures(criteria);
        // The test stops here when nothing is found, since the first element is read next.
        ASSERT_FALSE(found.empty()) << flags;
        const auto first = found.begin();
        EXPECT_EQ(first->Record(), 2u);
        MDB_unpacked_prefecture_type record{};
        map.GetJpnPrefectureInfo(2, record);
        // The reading names the unit, except in the alternate search: the matched label.
        EXPECT_EQ(first->NameLabel(), flags == 0 ? record.label2 : first->DisplayLabel());
    }
    // The cities of a prefecture and the housing areas of a city, by their readings.
    MapJapanFolder_t f;
    const mpl::Map_t map = f.Open();
    std::vector<unsigned> units;
    // City 3 also reads HA1 but lies in prefecture 2, so giving prefecture 1 leaves 1 and 2.
    const mpl::FoundMdbJpnCities_t cities = map.FindJpnCities(mpl::MdbJpnCityCriteria_t(
        L"ha1", win::gcEncodingWindowsLatin1, map.Encoding(), 1, mpl::gcSearchPrefix));
    for (auto it = cities.begin(); it != cities.end(); ++it)
        units.push_back(it->Record());
    EXPECT_EQ(units, (std::vector<unsigned>{1, 2}));
    units.clear();
    // The five housing areas share the reading HA2, and city 3 owns the last two. The record
    // numbers count through the whole table, so they are 4 and 5, not 1 and 2 within the city.
    const mpl::FoundMdbJpnHousingAreas_t areas =
        map.FindJpnHousingAreas(mpl::MdbJpnHousingAreaCriteria_t(
            L"ha2", win::gcEncodingWindowsLatin1, map.Encoding(), 3, mpl::gcSearchPrefix));
    for (auto it = areas.begin(); it != areas.end(); ++it)
        units.push_back(it->Record());
    EXPECT_EQ(units, (std::vector<unsigned>{4, 5}));
}
} // namespace
