// House addresses and crossings over a family's directory, run through the engine's searches over
// the map set down to the one-map searches (answered here): houses of a street, and houses through
// a European postal-code finder (the streets of the road nearest to the finder, searched in the
// finder's state), each placed on its street in its own map.
#include "MPL/directory/mpl_MapDirectory.h"

#include "MPL/directory/tests/mpl_TestFamily.h"
#include "MPL/factory/mpl_MdrMapCache.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/index/mdb_MdrMatch.h"
#include "UNT/MDB/search/mdb_AdrMatch.h"
#include "UNT/MDB/search/mdb_Intrsctn.h"

#include "mapwriter/mdbw_MdrPcodeFndr.h"
#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace
{
// Each test installs a family of its own: the product directory and map index are the process's.
std::uint16_t EuroAddressNextFamily()
{
    static std::uint16_t family = 0xE8;
    return family++;
}
constexpr std::int32_t gcEuroAddressAt = mplt::gcAddressTestAt;

// The one-map address search answers what the test gives for each street label.
std::map<std::uint32_t, std::vector<MDB_ainfo_type>>& EuroAddressAnswers()
{
    static std::map<std::uint32_t, std::vector<MDB_ainfo_type>> answers;
    return answers;
}

int EuroAddressFakeSearch(MDB_work_area_tag_type*, const MDB_dsrd_adr_type* desired,
                          MDB_uline_type*, std::uint16_t, MDB_ainfo_type* out, std::uint32_t n,
                          std::uint8_t, std::uint32_t*, std::uint32_t)
{
    for (std::uint32_t k = 0; k < n; ++k)
        mdb_clear_ainfo_slot(&out[k]);
    const auto& given = EuroAddressAnswers()[static_cast<std::uint32_t>(desired->street_label)];
    for (std::uint32_t k = 0; k < n && k < given.size(); ++k)
        out[k] = given[k];
    return 0;
}

// The crossings the one-map crossing search answers, whatever it is asked.
std::vector<MDB_iinfo_type>& DirectoryCrossingAnswers()
{
    static std::vector<MDB_iinfo_type> answers;
    return answers;
}

int DirectoryCrossingFakeSearch(MDB_work_area_tag_type*, const MDB_dsrd_int_type*, MDB_uline_type*,
                                MDB_uline_type*, std::uint16_t, MDB_iinfo_type* out,
                                std::uint32_t length, std::uint8_t*, std::uint32_t)
{
    for (std::uint32_t k = 0; k < length; ++k)
        std::memset(&out[k], 0xFF, sizeof out[k]);
    const std::vector<MDB_iinfo_type>& given = DirectoryCrossingAnswers();
    for (std::uint32_t k = 0; k < length && k < given.size(); ++k)
        out[k] = given[k];
    return 0;
}

// A family of the one map above over the given index, with the one-map searches answered by
// the test.
class DirectoryAddressTest : public ::testing::Test
{
protected:
    void Install(const mdbw::Bytes_t& mdr)
    {
        mplt::InstallTestFamily(folder, EuroAddressNextFamily(), {{1, tile}}, {1}, mdr, directory);
        ASSERT_TRUE(directory.IsOpen());
        saved = mdb_seams();
        mdb_seams().adr_srch = EuroAddressFakeSearch;
        mdb_seams().intrsctn_srch = DirectoryCrossingFakeSearch;
    }
    void TearDown() override
    {
        mdb_seams() = saved;
        EuroAddressAnswers().clear();
        DirectoryCrossingAnswers().clear();
        mpl::MdrMapCacheShutdown();
    }

    MDB_ainfo_type House(std::int32_t number, std::uint8_t side) const
    {
        MDB_ainfo_type a;
        mdb_clear_ainfo_slot(&a);
        a.number = number;
        a.key = static_cast<std::uint32_t>(number);
        a.street_label = static_cast<std::int32_t>(street);
        a.link = static_cast<std::int32_t>(link);
        a.point_or_dist = 0;
        a.range_index = 0;
        a.alternate = 0;
        a.format = 0;
        a.side = side;
        a.lat = gcEuroAddressAt * 256;
        a.lon = gcEuroAddressAt * 256;
        return a;
    }

    tst::ScratchFolder_t folder;
    mpl::MapDirectory_t directory;
    MDB_seams_type saved{};
    std::uint32_t link = 0;
    std::uint32_t street = 0;
    const mdbw::Tile_t tile = mplt::AddressTestTile(1, &link, &street);
};

class EuroAddressSearchTest : public DirectoryAddressTest
{
protected:
    void SetUp() override
    {
        mdbw::MdrPcodeFndrSpec_t spec;
        spec.streets = {{1, street, "ELM ST"}};
        spec.pcodes = {{1, 1, "AB1"}};
        spec.finders = {{1, 0, 0}};
        spec.state_maps = {{1, 4}};
        Install(mdbw::MdrPcodeFndrIndex(spec));
    }
};

// The index's streets (records 1 and 2) lie in the map under label 0x20, which the one-map
// searches are asked for.
class StreetAddressSearchTest : public DirectoryAddressTest
{
public:
    static constexpr std::uint32_t gcIndexLabel = 0x20;

protected:
    void SetUp() override
    {
        mdbw::MdrSpellSpec_t spec;
        spec.streets = {{"ELM ST", 1}, {"OAK AVE", 1}};
        Install(mdbw::MdrSpellIndex(spec));
    }
};

// The houses of the road's street come back in key order from the finder's map, each moved
// off the centre line to its side; the criteria's map set plays no part.
TEST_F(EuroAddressSearchTest, HousesOfTheNearestRoadAreFoundAndPlaced)
{
    EuroAddressAnswers()[street] = {House(12, 0), House(14, 1)};
    const mpl::EuroAddressCriteria_t criteria(L"12", 1, directory.Encoding(), {7});
    std::vector<std::int32_t> numbers;
    std::vector<std::int32_t> lats;
    std::vector<std::int32_t> lons;
    for (const MDB_mdr_ainfo_type& found : directory.FindEuroAddresses(criteria))
    {
        EXPECT_EQ(1u, found.map_rnum);
        numbers.push_back(found.ainfo.number);
        lats.push_back(found.ainfo.lat);
        lons.push_back(found.ainfo.lon);
    }
    ASSERT_EQ((std::vector<std::int32_t>{12, 14}), numbers);
    // Both were at the finder; the two sides now lie 512 semicircles either way of the road.
    EXPECT_NEAR(1024.0, std::hypot(lats[0] - lats[1], lons[0] - lons[1]), 2.0);
}

// A finder the index does not hold, a road without houses of the number, and a house on a link
// the map lacks (its placing fails) all give an empty list.
TEST_F(EuroAddressSearchTest, NothingToPlaceIsAnEmptyList)
{
    const mpl::EuroAddressCriteria_t unknown(L"12", 9, directory.Encoding(), {});
    EXPECT_TRUE(directory.FindEuroAddresses(unknown).empty());
    const mpl::EuroAddressCriteria_t criteria(L"12", 1, directory.Encoding(), {});
    EXPECT_TRUE(directory.FindEuroAddresses(criteria).empty());

    MDB_ainfo_type lost = House(12, 0);
    lost.link = static_cast<std::int32_t>(link + 1000);
    EuroAddressAnswers()[street] = {House(10, 0), lost};
    EXPECT_TRUE(directory.FindEuroAddresses(criteria).empty());
}

// A street's houses in the map that holds it come back placed off the street; a street the
// index lacks and a number without houses give nothing.
TEST_F(StreetAddressSearchTest, HousesOfAStreetAreFoundAndPlaced)
{
    const mpl::AddressCriteria_t elm(L"12", 1, 0xFFFFFFFF, 0xFFFFFFFF, directory.Encoding(), {});
    EXPECT_TRUE(directory.FindAddresses(elm).empty());

    EuroAddressAnswers()[gcIndexLabel] = {House(12, 1)};
    std::vector<MDB_mdr_ainfo_type> found;
    for (const MDB_mdr_ainfo_type& house : directory.FindAddresses(elm))
        found.push_back(house);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(1u, found[0].map_rnum);
    EXPECT_EQ(12, found[0].ainfo.number);
    EXPECT_NEAR(512.0,
                std::hypot(found[0].ainfo.lat - gcEuroAddressAt * 256,
                           found[0].ainfo.lon - gcEuroAddressAt * 256),
                1.0);

    const mpl::AddressCriteria_t unknown(L"12", 9, 0xFFFFFFFF, 0xFFFFFFFF, directory.Encoding(),
                                         {});
    EXPECT_TRUE(directory.FindAddresses(unknown).empty());
}

// An index of one map whose street also lies in a map the index does not count: the street's
// matches overflow their room (one per map of the index) and the match that fits is searched.
class OverflowingMatchesTest : public DirectoryAddressTest
{
protected:
    void SetUp() override
    {
        mdbw::MdrSpellSpec_t spec;
        spec.maps = 1;
        spec.streets = {{"ELM ST", 1}, {"ELM ST", 2}};
        Install(mdbw::MdrSpellIndex(spec));
    }
};

TEST_F(OverflowingMatchesTest, AFullMatchListIsSearchedWhole)
{
    std::vector<MDB_mdr_strt_mtch_type> matches(directory.MapCount());
    std::uint32_t count = 0;
    const MDB_mdr_area_sel_type any{0xFFFFFFFF, 0};
    ASSERT_EQ(2, MDB_mdr_get_street_mtch_list(&directory.WorkArea(), 1, matches.data(), &count, 1,
                                              nullptr, 0, false, &any, true, nullptr));

    EuroAddressAnswers()[StreetAddressSearchTest::gcIndexLabel] = {House(12, 1)};
    const mpl::AddressCriteria_t elm(L"12", 1, 0xFFFFFFFF, 0xFFFFFFFF, directory.Encoding(), {});
    std::vector<std::uint32_t> maps;
    for (const MDB_mdr_ainfo_type& house : directory.FindAddresses(elm))
        maps.push_back(house.map_rnum);
    EXPECT_EQ(std::vector<std::uint32_t>{1}, maps);
}

// Two streets of one map cross where the map's search says; the crossing names its map.
TEST_F(StreetAddressSearchTest, CrossingsOfTwoStreetsAreFound)
{
    const mpl::IntersectionCriteria_t crossing(1, 2, 0xFFFFFFFF, 0xFFFFFFFF, {});
    EXPECT_TRUE(directory.FindIntersections(crossing).empty());

    MDB_iinfo_type at;
    std::memset(&at, 0, sizeof at);
    at.street1.label = gcIndexLabel;
    at.street2.label = gcIndexLabel;
    at.posn = {0x1234, 0x5678};
    DirectoryCrossingAnswers() = {at};
    std::vector<MDB_mdr_iinfo_type> found;
    for (const MDB_mdr_iinfo_type& c : directory.FindIntersections(crossing))
        found.push_back(c);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(1u, found[0].map_rnum);
    EXPECT_EQ(0x1234, found[0].iinfo.posn.lat);
}
} // namespace
