// The city table of the open map object and its city search by name as a range.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "mapwriter/mdbw_Csc.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_NrstTile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Points MAIN, MAINZ and OAK (subdivision 2, points 1-3), each the point of a city (0-2) right in
// the country; and the city MARS in the state OHIO, which is not a map point. The country's label
// carries its abbreviation USA. Without cities: no city table at all.
struct MapCitiesFolder_t
{
    explicit MapCitiesFolder_t(bool cities = true)
    {
        mdbw::LabelArea_t area;
        std::map<std::string, std::uint32_t> l;
        for (const char* text : {"MAIN", "MAINZ", "OAK", "MARS", "UNITED STATES\x1DUSA", "OHIO"})
            l[text] = area.Add(mdbw::EightBitLabel(text));
        mdbw::NrstCell_t c;
        c.lon = c.lat = 0x1080;
        c.points = {{0x2A, l["MAIN"], 0x1010, 0x1090},
                    {0x2A, l["MAINZ"], 0x1020, 0x1090},
                    {0x2A, l["OAK"], 0x1030, 0x1090}};
        mdbw::TileValues_t v = mdbw::NrstTileValues({c});
        v.net = true;
        mdbw::Tile_t tile = mdbw::MakeTile(v);
        if (cities)
        {
            mdbw::CscTables_t t;
            t.countries = {{l["UNITED STATES\x1DUSA"]}};
            t.regions = {{1, l["OHIO"]}};
            const auto pointCity = [](std::uint16_t point)
            {
                mdbw::CscCity_t city;
                city.by_point = true;
                city.point = point;
                city.subdivision = 2;
                city.region_ref = 0x4001;
                return city;
            };
            mdbw::CscCity_t mars;
            mars.label = l["MARS"];
            mars.region_ref = 1;
            t.cities = {pointCity(1), pointCity(2), pointCity(3), mars};
            t.city_extension = true;
            t.city_codes = true;
            mdbw::PutCscTables(tile.Get("LBL"), t);
        }
        mdbw::PutLabelArea(tile.Get("LBL"), area, 9);
        mplt::WriteFiles(folder, tile.SeparateFiles("12345678"));
    }
    mpl::Map_t Open() const { return mpl::Map_t(1, mplt::Database(folder), L"12345678", L""); }
    tst::ScratchFolder_t folder;
};

std::vector<unsigned> MapCitiesFound(const mpl::Map_t& map, const wchar_t* text,
                                     mpl::SearchType_t mode = mpl::gcSearchPrefix)
{
    const mpl::MdbCityCriteria_t criteria(text, win::gcEncodingWindowsLatin1, map.Encoding(), mode);
    const mpl::FoundMdbCities_t found = map.FindCities(criteria);
    std::vector<unsigned> names;
    for (auto it = found.begin(); it != found.end(); ++it)
        names.push_back(it->City());
    return names;
}

std::uint8_t MapCitiesCancel(std::uint8_t, std::uint8_t, void*)
{
    return 0;
}

TEST(MapCities, PrefixSearchOverPointCities)
{
    MapCitiesFolder_t f;
    const mpl::Map_t map = f.Open();
    EXPECT_TRUE(map.HasCityTable());
    EXPECT_EQ(map.CityCount(), 4u);
    using Names_t = std::vector<unsigned>;
    EXPECT_EQ(MapCitiesFound(map, L"ma"), (Names_t{0, 1}));
    // A second search on the same object starts afresh, and so does a third.
    EXPECT_EQ(MapCitiesFound(map, L"oa"), (Names_t{2}));
    EXPECT_EQ(MapCitiesFound(map, L"main"), (Names_t{0, 1}));
    // MARS is no map point; the engine's nearest entries do not begin with the text.
    EXPECT_TRUE(MapCitiesFound(map, L"mar").empty());
    EXPECT_TRUE(MapCitiesFound(map, L"max").empty());
    // A progress callback that cancels ends the search empty.
    map.SetSearchProgressCallback(MapCitiesCancel, nullptr);
    EXPECT_TRUE(MapCitiesFound(map, L"ma").empty());
}

TEST(MapCities, CityInfoAndMapsWithoutCities)
{
    MapCitiesFolder_t f;
    const mpl::Map_t map = f.Open();
    MDB_ucity_type city{};
    city.label = 77;
    map.GetCityInfo(0xFFFFFFFF, city);
    EXPECT_EQ(city.city, 0xFFFFFFFFu);
    EXPECT_EQ(city.label, 77u);
    map.GetCityInfo(1, city);
    EXPECT_EQ(city.city, 1u);
    EXPECT_NE(city.point, 0u);

    EXPECT_EQ(map.StateCount(), 1u);
    EXPECT_EQ(map.CountryCount(), 1u);
    // Option 128 asks for the abbreviation, and falls back to the title-cased name.
    EXPECT_EQ(map.StateName(map.GetStateLabelId(1), 0), L"OHIO");
    EXPECT_EQ(map.StateName(map.GetStateLabelId(1), 128), L"Ohio");
    EXPECT_EQ(map.CountryName(map.GetCountryLabelId(1), 0), L"UNITED STATES");
    EXPECT_EQ(map.CountryName(map.GetCountryLabelId(1), 128), L"USA");
    EXPECT_THROW(map.GetStateLabelId(7), mpl::MdbException_t);
    EXPECT_FALSE(map.PostalCodeIsBeforeCity());
    EXPECT_EQ(map.MakeAddress(12, 0, L"MAIN ST"), L"12 MAIN ST");
    EXPECT_EQ(map.MakeAddress(12, 0, L""), L"12 ");

    // Nothing given: every text keeps its value; a city names its state and country, and a
    // city right in its country leaves the state as it was.
    MDB_nrst_adrs_side_type side{};
    side.city = side.postcode = -1;
    std::wstring cityText = L"c", state = L"s", postalCode = L"p", country = L"x";
    map.LocationInfo(side, cityText, state, postalCode, country);
    EXPECT_EQ(cityText + state + postalCode + country, L"cspx");
    side.city = 1;
    map.LocationInfo(side, cityText, state, postalCode, country);
    EXPECT_EQ(cityText + state + postalCode + country, L"MainspUSA");
    side.city = 4;
    map.LocationInfo(side, cityText, state, postalCode, country);
    EXPECT_EQ(cityText + state + postalCode + country, L"MarsOhiopUSA");

    // Extended point info: only point class 0 has texts to show; the street is title-cased.
    MDB_upinfo_tag_type info{};
    info.city = 4;
    info.postcode = 0xFFFFFFFF;
    mpl::PutSystemText(L"12 MAIN ST", info.address, sizeof info.address);
    mpl::PutSystemText(L"5551234", info.number, sizeof info.number);
    info.point_class = 2;
    std::wstring street = L"t", phone = L"f";
    cityText = L"c";
    state = L"s";
    country = L"x";
    map.LocationInfo(info, street, cityText, state, postalCode, country, phone);
    EXPECT_EQ(street + cityText + state + postalCode + country + phone, L"tcspxf");
    info.point_class = 0;
    map.LocationInfo(info, street, cityText, state, postalCode, country, phone);
    EXPECT_EQ(street, L"12 Main St");
    EXPECT_EQ(phone, L"5551234");
    EXPECT_EQ(cityText + state + postalCode + country, L"MarsOhiopUSA");

    MapCitiesFolder_t none(false);
    const mpl::Map_t bare = none.Open();
    EXPECT_FALSE(bare.HasCityTable());
    EXPECT_EQ(bare.CityCount(), 0u);
}
} // namespace
