// One installed family of two writer-made maps answers the name searches of its directory:
// every result names itself for display and its map record opens that map through the family's
// map index. (House addresses, crossings and survey areas over a family: the address, crossing
// and survey area tests.)
#include "MPL/directory/mpl_MapDirectory.h"

#include "MPL/directory/tests/mpl_TestFamily.h"
#include "MPL/factory/mpl_MdrMapCache.h"

#include "mapwriter/mdbw_MdrSpell.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr std::uint16_t gcDirectoryFamily = 0xC9;

class DirectoryFamilyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mdbw::MdrSpellSpec_t spec;
        spec.maps = 2;
        // The second value is the map record. Spreading the names over both maps lets the test
        // tell a right map from one that is merely the first.
        spec.cities = {{"BERLIN", 1}, {"BONN", 2}, {"BREMEN", 2}};
        spec.streets = {{"ELM ST", 1}, {"ELM ST", 2}, {"OAK AVE", 2}};
        spec.feats.features = {{"CAFE BLUE", 1, 2}, {"CAFE ROSE", 2, 5}, {"CAMP", 1, 2}};
        spec.finders = {"AB1"};
        // Two countries, one whose abbreviation is its name; states from a spell table.
        spec.countries = {{1, 1, 0, "PERU\x1dPERU"},
                          {2, 1, 0,
                           "CHILE\x1d"
                           "CL"}};
        // TX can follow the separator directly because T is not a hex digit. The abbreviation CL
        // above needs its own literal, since C would be read as part of the escape.
        spec.state_spells = {{"OHIO"}, {"TEXAS\x1dTX"}};
        // Both tile calls write to these two variables; the tests here do not need the values.
        std::uint32_t link = 0;
        std::uint32_t street = 0;
        mplt::InstallTestFamily(folder, gcDirectoryFamily,
                                {{1, mplt::AddressTestTile(1, &link, &street)},
                                 {2, mplt::AddressTestTile(2, &link, &street)}},
                                {1, 2}, mdbw::MdrSpellIndex(spec), directory);
        ASSERT_TRUE(directory.IsOpen());
    }
    // Empties the map cache while the scratch folder with the family's files still exists, as
    // members are destroyed after TearDown.
    void TearDown() override { mpl::MdrMapCacheShutdown(); }

    // The id of the map that a directory map record opens.
    std::uint32_t Opened(std::uint32_t mapRecord) const
    {
        // Goes the whole way from a record number in the index to a map id and then to an open
        // map. A failed open gives 0, which matches neither map 1 nor map 2 and so shows up in the
        // comparison.
        const mpl::Map_t map =
            mpl::OpenMdrMap(gcDirectoryFamily, directory.ConvertMapRNumToId(mapRecord));
        return map.IsOpen() ? map.Id() : 0;
    }

    tst::ScratchFolder_t folder;
    mpl::MapDirectory_t directory;
};

TEST_F(DirectoryFamilyTest, EveryResultNamesItselfAndOpensItsMap)
{
    const win::StringEncoding_t locale = directory.Locale();
    const win::StringEncoding_t encoding = directory.Encoding();
    std::vector<std::wstring> names;
    std::vector<std::uint32_t> maps;
    const auto clear = [&]
    {
        names.clear();
        maps.clear();
    };

    const mpl::CityCriteria_t cities(L"b", {}, locale, encoding, {}, 0, false);
    for (const mpl::FoundCity_t& city : directory.FindCities(cities))
    {
        MDB_mdr_ucity_type entry{};
        // A found city gives only its city number here, so its entry is fetched to learn the map;
        // streets and features carry their entry with them.
        directory.GetCityInfo(city.City(), entry);
        names.push_back(city.DisplayName(directory));
        maps.push_back(Opened(entry.map_rnum));
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Berlin", L"Bonn", L"Bremen"}), names);
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 2}), maps);

    // A name that two maps share is listed once.
    clear();
    const mpl::StreetCriteria_t streets(L"elm", locale, encoding, {}, 0);
    for (const mpl::FoundStreet_t& street : directory.FindStreets(streets))
    {
        names.push_back(street.DisplayName(directory));
        maps.push_back(Opened(street.Entry().map_rnum));
    }
    // "elm" is where the list starts, not a filter: Oak Ave follows because the walk runs on to
    // the end of the index. Elm St is reported with its first map, 1.
    EXPECT_EQ((std::vector<std::wstring>{L"Elm St", L"Oak Ave"}), names);
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2}), maps);

    // Features of each of the two categories.
    for (const std::uint8_t category : {2, 5})
    {
        clear();
        mpl::MdrFilter_t filter;
        // The filter admits one category with all its subtypes. All three names start with "ca",
        // so only the filter keeps CAFE ROSE of category 5 out of the first list and the other two
        // out of the second.
        filter.insert(mpl::MdrFilterElement_t(category, mpl::MdrFilterElement_t::gcAllSubtypes));
        const mpl::FeatureCriteria_t features(L"ca", locale, encoding, filter, {}, {}, 0);
        for (const mpl::FoundFeature_t& feature : directory.FindFeatures(features))
        {
            EXPECT_EQ(category, feature.Type());
            names.push_back(feature.DisplayName(directory));
            maps.push_back(Opened(feature.Entry().map_rnum));
        }
        if (category == 2)
        {
            EXPECT_EQ((std::vector<std::wstring>{L"Cafe Blue", L"Camp"}), names);
            EXPECT_EQ((std::vector<std::uint32_t>{1, 1}), maps);
        }
        else
        {
            EXPECT_EQ((std::vector<std::wstring>{L"Cafe Rose"}), names);
            EXPECT_EQ((std::vector<std::uint32_t>{2}), maps);
        }
    }

    // A European postal code resolves to its place in its own map.
    const mpl::EuroPostalCodeCriteria_t finders(L"ab", locale, encoding, {}, 0);
    // The list is kept in a variable because its first item is used twice, for the name and for
    // the finder number that leads to the position.
    const mpl::FoundEuroPostalCodes_t codes = directory.FindEuroPostalCodes(finders);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(L"AB1", codes.begin()->DisplayName(directory));
    mpl::EuroPostalCodePosition_t position;
    ASSERT_TRUE(directory.FindEuroPostalCodePosition(codes.begin()->Finder(), position));
    EXPECT_EQ(1u, position.map.Id());
    // The product id has the family above sixteen bits and the map number below: 0xC9 and 1 give
    // 0xC90001.
    EXPECT_EQ(std::uint32_t{gcDirectoryFamily} << 16 | 1, position.productId);
    // The shift by 8 turns the tile's 24-bit map units into the 32-bit units of a position.
    EXPECT_EQ(mplt::gcAddressTestAt << 8, position.position.Lat().Value());

    std::vector<std::wstring> countries;
    for (const mpl::FoundCountry_t& country :
         directory.FindCountries(mpl::CountryCriteria_t(L"", locale, mpl::gcAreaBothNames, 0)))
        countries.push_back(country.DisplayName(directory));
    // Asking for both names lists each country twice, once under each form. Peru's forms are the
    // same word, so neither shows brackets, and the entries differ only in case: title case for
    // the name, capitals for the abbreviation.
    EXPECT_EQ((std::vector<std::wstring>{L"Chile (CL)", L"CL (Chile)", L"Peru", L"PERU"}),
              countries);
    std::vector<std::wstring> states;
    for (const mpl::FoundState_t& state :
         directory.FindStates(mpl::StateCriteria_t(L"", locale, mpl::gcAreaFullNames, 0)))
        states.push_back(state.DisplayName(directory));
    // Asking for full names alone gives one entry per state; Texas still shows its abbreviation in
    // brackets, and Ohio has none to show.
    EXPECT_EQ((std::vector<std::wstring>{L"Ohio", L"Texas (TX)"}), states);
}
} // namespace
