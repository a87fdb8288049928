#include "UNT/MDB/search/mdb_AddressFilter.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Csc.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_Csc.h"
#include "mapwriter/mdbw_Label.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::uint32_t gcAdrFilterTestNone = 0xFFFFFFFF;

// Two countries, a region of country 1; city 1 and 3 in the region, city 2 straight in
// country 2.
mdbw::Tile_t AdrFilterTile()
{
    mdbw::LabelArea_t area;
    const std::uint32_t label = area.Add(mdbw::EightBitLabel("PLACE"));
    mdbw::CscTables_t t;
    t.countries = {{label}, {label}};
    t.regions = {{1, label}};
    mdbw::CscCity_t in_region;
    in_region.label = label;
    in_region.region_ref = 1;
    mdbw::CscCity_t in_country = in_region;
    in_country.region_ref = 0x4000 | 2;
    t.cities = {in_region, in_country, in_region};
    return mdbt::LabelTile(area, 9, 1252,
                           [&](mdbw::Tile_t& tile) { mdbw::PutCscTables(tile.Get("LBL"), t); });
}

class AddressFilterTest : public ::testing::Test
{
protected:
    AddressFilterTest() : mTile(AdrFilterTile(), false) {}
    void SetUp() override
    {
        ASSERT_EQ(mTile.Open(), 0);
        // Two ranges: cities 1 then 2, postcodes 5 then 6, and city 3 in an extra list.
        mdbw::AdrHeader1Spec_t spec;
        spec.range_count = 2;
        spec.cities = {
            0, 0, mdbw::Concat({mdbw::AdrListItem(1, 0, 1, 1), mdbw::AdrListItem(1, 0, 1, 2)})};
        spec.postcodes = {
            0, 0, mdbw::Concat({mdbw::AdrListItem(1, 0, 1, 5), mdbw::AdrListItem(1, 0, 1, 6)})};
        spec.flags_byte = true;
        spec.extras = {{static_cast<std::uint8_t>(2 << 3), {}}};
        mData = mdbw::AdrHeader1(spec);
        MDB_work_area_tag_type* wa = mTile.Wa();
        mdb_fclose(&wa->net.net_file);
        wa->net.net_file =
            mdbw::OpenMemoryFile(mData.data(), static_cast<std::uint32_t>(mData.size()), 16);
        wa->net.road_offset = 0;
        wa->net.road_size = static_cast<std::uint32_t>(mData.size());
        wa->net.value67_size = 0;
        wa->lbl.postcode_tbl.count = 10;
        mLink.adr_flag = 1;
        mLink.adr_flags_byte = 1;
        mLink.adr_byte = 0xF0;
        mLink.labels[0].label = 5;
    }
    int Qualifies(MDB_csc_type entry, std::uint32_t postcode = gcAdrFilterTestNone)
    {
        std::uint8_t flag = 9;
        EXPECT_EQ(mdb_lnk_has_csc_pcode(mTile.Wa(), &mLink, &entry, postcode, &flag, nullptr), 0);
        return flag;
    }

    mdbt::OpenedTile_t mTile;
    mdbw::Bytes_t mData;
    MDB_ulnk_hdr_type mLink{};
};
} // namespace

TEST_F(AddressFilterTest, CitiesPassEntriesOfTheirKind)
{
    struct Case_t
    {
        std::uint32_t city;
        MDB_csc_type entry;
        int passes;
    };
    const Case_t cases[] = {
        {1, {1, MDB_CSC_CITY}, 1},
        {1, {2, MDB_CSC_CITY}, 0},
        {1, {1, MDB_CSC_REGION}, 1},
        {2, {1, MDB_CSC_REGION}, 0},
        {2, {2, MDB_CSC_COUNTRY}, 1},
        {3, {1, MDB_CSC_COUNTRY}, 1},
        {0, {0, MDB_CSC_CITY}, 0},
        {0, {1, MDB_CSC_COUNTRY}, 0},
        {gcAdrFilterTestNone, {gcAdrFilterTestNone, MDB_CSC_CITY}, 0},
        {1, {1, 4}, 0},
    };
    for (const Case_t& c : cases)
    {
        std::uint8_t passes = 9;
        EXPECT_EQ(mdb_city_has_csc(mTile.Wa(), c.city, &c.entry, &passes), 0);
        EXPECT_EQ(passes, c.passes) << c.city << " " << c.entry.id << "/" << int(c.entry.kind);
    }
    std::uint8_t passes = 9;
    const MDB_csc_type region{1, MDB_CSC_REGION};
    EXPECT_NE(mdb_city_has_csc(mTile.Wa(), 7, &region, &passes), 0);
    EXPECT_EQ(passes, 0);
}

TEST_F(AddressFilterTest, LinksQualifyByTheirRangesAndExtraCities)
{
    EXPECT_EQ(Qualifies({2, MDB_CSC_CITY}), 1);
    EXPECT_EQ(Qualifies({3, MDB_CSC_CITY}), 1);
    EXPECT_EQ(Qualifies({4, MDB_CSC_CITY}), 0);
    EXPECT_EQ(Qualifies({2, MDB_CSC_COUNTRY}), 1);
    EXPECT_EQ(Qualifies({1, MDB_CSC_REGION}), 1);
    // City and postcode must hold on the same range.
    EXPECT_EQ(Qualifies({1, MDB_CSC_CITY}, 5), 1);
    EXPECT_EQ(Qualifies({1, MDB_CSC_CITY}, 6), 0);
    EXPECT_EQ(Qualifies({2, MDB_CSC_CITY}, 6), 1);
    // Any place: only the postcode counts.
    EXPECT_EQ(Qualifies({gcAdrFilterTestNone, MDB_CSC_CITY}, 6), 1);
    EXPECT_EQ(Qualifies({gcAdrFilterTestNone, MDB_CSC_CITY}, 7), 0);
}

TEST_F(AddressFilterTest, ExtraCitiesStayWithTheirRanges)
{
    // City 3 on range 1 in both the city list and an extra list, on no range 2; postcode 6 only
    // on range 2: no range has both.
    mdbw::AdrHeader1Spec_t spec;
    spec.range_count = 2;
    spec.cities = {0, 0,
                   mdbw::Concat({mdbw::AdrListItem(1, 0, 1, 3), mdbw::AdrListItem(1, 0, 1, 2)})};
    spec.postcodes = {0, 0,
                      mdbw::Concat({mdbw::AdrListItem(1, 0, 1, 5), mdbw::AdrListItem(1, 0, 1, 6)})};
    spec.flags_byte = true;
    spec.extras = {{static_cast<std::uint8_t>(4 | 1 << 4),
                    mdbw::Concat({mdbw::AdrListItem(1, 0, 1, 3), mdbw::AdrListItem(1, 4, 1)})}};
    mData = mdbw::AdrHeader1(spec);
    MDB_work_area_tag_type* wa = mTile.Wa();
    mdb_fclose(&wa->net.net_file);
    wa->net.net_file =
        mdbw::OpenMemoryFile(mData.data(), static_cast<std::uint32_t>(mData.size()), 16);
    wa->net.road_size = static_cast<std::uint32_t>(mData.size());
    EXPECT_EQ(Qualifies({3, MDB_CSC_CITY}, 6), 0);
    EXPECT_EQ(Qualifies({3, MDB_CSC_CITY}, 5), 1);
}

TEST_F(AddressFilterTest, AFilterPassesWhenOneEntryDoes)
{
    const MDB_csc_type entries[] = {{9, MDB_CSC_CITY}, {2, MDB_CSC_COUNTRY}};
    std::uint8_t passes = 9;
    EXPECT_EQ(
        mdb_is_csc_match(mTile.Wa(), entries, 2, gcAdrFilterTestNone, &mLink, nullptr, &passes), 0);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(
        mdb_is_csc_match(mTile.Wa(), entries, 1, gcAdrFilterTestNone, &mLink, nullptr, &passes), 0);
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(mdb_is_csc_match(mTile.Wa(), nullptr, 0, 6, &mLink, nullptr, &passes), 0);
    EXPECT_EQ(passes, 1);
    // Nothing wanted: the link passes without its data being read.
    MDB_ulnk_hdr_type unreadable{};
    unreadable.adr_flag = 1;
    unreadable.adr_offset = 0x7FFFFFF0;
    EXPECT_EQ(mdb_is_csc_match(mTile.Wa(), nullptr, 0, gcAdrFilterTestNone, &unreadable, nullptr,
                               &passes),
              0);
    EXPECT_EQ(passes, 1);
    EXPECT_NE(mdb_is_csc_match(mTile.Wa(), entries, 2, 6, &unreadable, nullptr, &passes), 0);
}
