#include "UNT/MDB/sql/mdb_PreferredLinks.h"

#include "TST/tst_ScratchFolder.h"
#include "mdb_LearnedRoutesTestDb.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// One segment row of route `route` with its R*Tree row (a point box at its position).
std::string PrefTestSeg(int id, int route, const std::string& tod, std::int64_t low,
                        std::int64_t high, int lat, int lon, int count = 1)
{
    const std::string i = std::to_string(id);
    return "INSERT INTO route_segment VALUES (" + i + ", " + std::to_string(route) + ", " + tod +
           ", 100, " + std::to_string(count) + ", " + std::to_string(lat) + ", " +
           std::to_string(lon) + ", " + std::to_string(low) + ", " + std::to_string(high) +
           ");INSERT INTO route_segment_rtree VALUES (" + i + ", " + std::to_string(lat) + ", " +
           std::to_string(lat) + ", " + std::to_string(lon) + ", " + std::to_string(lon) + ");";
}

// Ten links of route 1 (Friday, 08:00): link i has key (100 - i, 0) and lies i x 1000 north of
// the reference position; link 0 was also driven on route 2.
std::string PrefTestTenLinks()
{
    std::string s = "INSERT INTO route VALUES (1, 28800, 30000, 0, 0, 0, 0, 6, 0, 1);"
                    "INSERT INTO route VALUES (2, 28800, 30000, 0, 0, 0, 0, 6, 0, 1);";
    for (int i = 0; i < 10; ++i)
        s += PrefTestSeg(i + 1, 1, "28800", 100 - i, 0, i * 1000, 0);
    s += PrefTestSeg(11, 2, "28800", 100, 0, 0, 0, 2);
    return s;
}

class PreferredLinks : public ::testing::Test
{
protected:
    PreferredLinks()
    {
        mScope.Registry().RegisterFileCollection(boost::make_shared<mdb::SqlFileCollection_t>(6));
        mFilter.box = {100000, 100000, -100000, -100000};
        mFilter.ref_posn = &mRef;
        mFilter.min_travel_count = 1;
        mFilter.start_tod = mFilter.end_tod = 28800;
        mFilter.day_of_week = 6;
    }
    ~PreferredLinks() override
    {
        if (mOpen)
            (void)MDB_close_preferred_link_wa(&mWa);
    }
    void Open(bool ssidForm, const std::string& rows)
    {
        const std::string path = mFolder.Path("learned.db");
        mdbt::SqlTestExec(path, mdbt::LearnedTestSchema(!ssidForm) + rows);
        mScope.Add(path);
        ASSERT_EQ(MDB_init_preferred_link_wa(&mWa, nullptr, 0, ssidForm ? 1 : 0), 0);
        mOpen = true;
    }
    MDB_preferred_link_cache_type Cache(std::uint32_t capacity)
    {
        mEntries.assign(capacity, {0xEE, 0xEE, 0xEE, 0xEE});
        MDB_preferred_link_cache_type c{};
        c.capacity = capacity;
        c.entries = mEntries.data();
        return c;
    }
    std::vector<std::uint32_t> Lows(const MDB_preferred_link_cache_type& c)
    {
        std::vector<std::uint32_t> lows;
        for (std::uint32_t i = 0; i < c.count; ++i)
            lows.push_back(mEntries[i].low_ssid);
        return lows;
    }

    tst::ScratchFolder_t mFolder;
    mdbt::SqlTestRegistryScope_t mScope;
    MDB_pref_link_wa_type mWa{};
    bool mOpen = false;
    scposn_type mRef{0, 0};
    MDB_preferred_link_filter_type mFilter{};
    std::vector<MDB_preferred_ssid_link_type> mEntries;
};

bool PrefTestSameBox(const MDB_bbox_type& a, const MDB_bbox_type& b)
{
    return a.north == b.north && a.east == b.east && a.south == b.south && a.west == b.west;
}
} // namespace

TEST_F(PreferredLinks, FullCacheKeepsTheNearestAndCoversThem)
{
    Open(true, PrefTestTenLinks());
    MDB_preferred_link_stats_type stats{};
    ASSERT_EQ(MDB_count_preferred_links(&mWa.db, &mFilter, &stats, &mWa), 0);
    EXPECT_EQ(stats.link_count, 10u);
    EXPECT_EQ(stats.max_routes, 2);
    EXPECT_EQ(stats.max_travel, 3);

    MDB_preferred_link_cache_type c = Cache(4);
    ASSERT_EQ(MDB_find_preferred_ssid_links(&mWa.db, &mFilter, &c, &mWa), 0);
    EXPECT_EQ(Lows(c), (std::vector<std::uint32_t>{100, 99, 98, 97}));
    EXPECT_EQ(mEntries[0].routes, 2u);
    EXPECT_EQ(mEntries[0].travel, 3u);
    EXPECT_TRUE(PrefTestSameBox(c.covered_box, {3000, 0, 0, 0}));

    // Room for all: the query's order and the filter's box. The statements were reset, so a
    // second fill works.
    c = Cache(10);
    ASSERT_EQ(MDB_find_preferred_ssid_links(&mWa.db, &mFilter, &c, &mWa), 0);
    EXPECT_EQ(Lows(c), (std::vector<std::uint32_t>{91, 92, 93, 94, 95, 96, 97, 98, 99, 100}));
    EXPECT_TRUE(PrefTestSameBox(c.covered_box, mFilter.box));
}

// The covered box of a full cache spans the kept links' stored positions as the link position
// statement gives them (a link's first row), not the position its list row happened to carry.
TEST_F(PreferredLinks, AFullCacheCoversTheStoredPositionsOfItsLinks)
{
    Open(true, "INSERT INTO route VALUES (1, 28800, 30000, 0, 0, 0, 0, 6, 0, 1);" +
                   PrefTestSeg(1, 1, "28800", 50, 0, 0, -4000) +
                   PrefTestSeg(2, 1, "28800", 50, 0, 1000, 0) +
                   PrefTestSeg(3, 1, "28800", 49, 0, 2000, 0) +
                   PrefTestSeg(4, 1, "28800", 48, 0, 9000, 0));
    MDB_preferred_link_cache_type c = Cache(2);
    ASSERT_EQ(MDB_find_preferred_ssid_links(&mWa.db, &mFilter, &c, &mWa), 0);
    EXPECT_EQ(Lows(c), (std::vector<std::uint32_t>{50, 49}));
    EXPECT_TRUE(PrefTestSameBox(c.covered_box, {2000, 0, 0, -4000}))
        << c.covered_box.north << " " << c.covered_box.east << " " << c.covered_box.south << " "
        << c.covered_box.west;
    // The position statement was reset: a second fill gives the same.
    c = Cache(2);
    ASSERT_EQ(MDB_find_preferred_ssid_links(&mWa.db, &mFilter, &c, &mWa), 0);
    EXPECT_TRUE(PrefTestSameBox(c.covered_box, {2000, 0, 0, -4000}));
}

TEST_F(PreferredLinks, FilterExcludesOtherTimesDaysCountsAndNullTimes)
{
    Open(true, PrefTestTenLinks() + PrefTestSeg(12, 1, "NULL", 500, 0, 0, 0) +
                   PrefTestSeg(13, 1, "40000", 501, 0, 0, 0));
    struct Row_t
    {
        std::int32_t tod;
        std::uint8_t day;
        std::uint32_t min_count;
        std::uint32_t links;
    };
    // 08:00 + 1800 s reaches neither 40000 nor the NULL row; min count 2 keeps link 100 only.
    const std::vector<Row_t> rows = {
        {28800, 6, 1, 10}, {28800, 5, 1, 0}, {28800, 6, 2, 1}, {40000, 6, 1, 1}};
    for (const Row_t& row : rows)
    {
        mFilter.start_tod = mFilter.end_tod = row.tod;
        mFilter.day_of_week = row.day;
        mFilter.min_travel_count = row.min_count;
        MDB_preferred_link_stats_type stats{};
        ASSERT_EQ(MDB_count_preferred_links(&mWa.db, &mFilter, &stats, &mWa), 0);
        EXPECT_EQ(stats.link_count, row.links) << row.tod << " " << int(row.day);
    }
}

TEST_F(PreferredLinks, WrongFormAndBadArgumentsAreRefused)
{
    Open(true, PrefTestTenLinks());
    std::vector<MDB_preferred_node_link_type> nodes(4, {9, 9, 9, 9, 9, 9});
    MDB_preferred_link_cache_type c{};
    c.capacity = 4;
    c.count = 7;
    c.entries = nodes.data();
    EXPECT_EQ(MDB_find_preferred_node_links(&mWa.db, &mFilter, &c, &mWa), 1);
    EXPECT_EQ(c.count, 7u);
    EXPECT_EQ(nodes[0].map_id, 9u);
    EXPECT_EQ(MDB_find_preferred_ssid_links(&mWa.db, &mFilter, nullptr, &mWa), 2);
    SQL_dbhndl_struct* none = nullptr;
    EXPECT_EQ(MDB_find_preferred_ssid_links(&none, &mFilter, &c, &mWa), 1);

    MDB_preferred_node_link_type key{0xFFFFFFFF, 1, 2, 3, 0, 0};
    c.count = 0;
    EXPECT_EQ(MDB_get_preferred_node_link(&c, &key), 1);
    MDB_preferred_ssid_link_type zero{0, 0x80000000, 0, 0};
    EXPECT_EQ(MDB_get_preferred_ssid_link(&c, &zero), 1);
}

TEST_F(PreferredLinks, DirectionBitKeysAreFoundAfterTheUnsignedSort)
{
    // Keys (5, 0x80000001) and (5, 1): SQL orders the negative stored word first.
    Open(true, "INSERT INTO route VALUES (1, 28800, 30000, 0, 0, 0, 0, 6, 0, 1);" +
                   PrefTestSeg(1, 1, "28800", 5, 1, 0, 0) +
                   PrefTestSeg(2, 1, "28800", 5, -0x7FFFFFFF, 0, 0, 4) +
                   PrefTestSeg(3, 1, "28800", 4, 7, 0, 0));
    MDB_preferred_link_cache_type c = Cache(3);
    const MDB_bbox_type box{10, 10, -10, -10};
    ASSERT_EQ(MDB_find_preferred_ssid_links_wo_filter(&mWa.db, &box, &c), 0);
    ASSERT_EQ(c.count, 3u);
    EXPECT_EQ(mEntries[1].high_ssid_dir, 0x80000001u);
    MDB_preferred_ssid_link_type key{5, 0x80000001, 0, 0};
    std::qsort(mEntries.data(), c.count, sizeof mEntries[0], mdb_compare_preferred_ssid_links);
    EXPECT_EQ(mEntries[2].high_ssid_dir, 0x80000001u);
    ASSERT_EQ(MDB_get_preferred_ssid_link(&c, &key), 0);
    EXPECT_EQ(key.travel, 4u);
    EXPECT_EQ(key.routes, 1u);
    key = {5, 2, 0, 0};
    EXPECT_EQ(MDB_get_preferred_ssid_link(&c, &key), 3);

    // The box-only fill stores no more than its capacity.
    MDB_preferred_link_cache_type small = Cache(2);
    ASSERT_EQ(MDB_find_preferred_ssid_links_wo_filter(&mWa.db, &box, &small), 0);
    EXPECT_EQ(small.count, 2u);
    EXPECT_TRUE(PrefTestSameBox(small.covered_box, box));
}

TEST_F(PreferredLinks, PerRouteCountTellsKeysApartThatJoinToOneText)
{
    // (1, 23) and (12, 3) both join to "123".
    Open(true, "INSERT INTO route VALUES (1, 28800, 30000, 0, 0, 0, 0, 6, 0, 1);" +
                   PrefTestSeg(1, 1, "28800", 1, 23, 0, 0) +
                   PrefTestSeg(2, 1, "28800", 12, 3, 0, 0));
    const std::uint32_t route = 1;
    mFilter.route_id = &route;
    MDB_preferred_link_stats_type stats{};
    ASSERT_EQ(MDB_count_preferred_links(&mWa.db, &mFilter, &stats, &mWa), 0);
    EXPECT_EQ(stats.link_count, 2u);
    EXPECT_EQ(stats.max_routes, 1);
    MDB_preferred_link_cache_type c = Cache(2);
    ASSERT_EQ(MDB_find_preferred_ssid_links(&mWa.db, &mFilter, &c, &mWa), 0);
    EXPECT_EQ(c.count, 2u);
    std::uint32_t count = 0;
    const MDB_bbox_type box{10, 10, -10, -10};
    ASSERT_EQ(MDB_count_preferred_ssid_links_wo_filter(&mWa.db, &box, &count), 0);
    EXPECT_EQ(count, 2u);
}

TEST_F(PreferredLinks, NodeLinkFormFillsAndLooksUp)
{
    Open(false, "INSERT INTO route VALUES (1, 28800, 30000, 0, 0, 0, 0, 6, 0, 1);"
                "INSERT INTO route_segment VALUES (1, 1, 28800, 100, 3, 0, 0, 7, 8, 9, 10);"
                "INSERT INTO route_segment_rtree VALUES (1, 0, 0, 0, 0);");
    std::vector<MDB_preferred_node_link_type> nodes(2);
    MDB_preferred_link_cache_type c{};
    c.capacity = 2;
    c.entries = nodes.data();
    ASSERT_EQ(MDB_find_preferred_node_links(&mWa.db, &mFilter, &c, &mWa), 0);
    ASSERT_EQ(c.count, 1u);
    MDB_preferred_node_link_type key{7, 8, 9, 10, 0, 0};
    ASSERT_EQ(MDB_get_preferred_node_link(&c, &key), 0);
    EXPECT_EQ(key.travel, 3u);
    EXPECT_EQ(key.routes, 1u);
}
