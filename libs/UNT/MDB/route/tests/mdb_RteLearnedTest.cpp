#include "UNT/MDB/route/mdb_RteLearned.h"
#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"

#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
// The share lists the fake segment-id lookup gives, and how often it was asked.
struct LearnedFake_t
{
    std::vector<RTE_pref_ssid_share_type> ids;
    int status = MDB_STATUS_SUCCESS;
    int calls = 0;
};

LearnedFake_t& LearnedFake()
{
    static LearnedFake_t fake;
    return fake;
}

int LearnedFakeBuild(RTE_pref_state_type*, MDB_rte_nod_wa_type*, const MDB_rte_node_info_type*,
                     const MDB_adj_node_info_type*, RTE_pref_share_list_type* list)
{
    LearnedFake_t& f = LearnedFake();
    ++f.calls;
    list->count = static_cast<std::uint8_t>(f.ids.size());
    std::copy(f.ids.begin(), f.ids.end(), list->ssids);
    return f.status;
}

// The store's read: the filter it was given and the records it answers with.
struct LearnedStore_t
{
    MDB_preferred_link_filter_type filter{};
    scposn_type ref{};
    std::vector<MDB_preferred_ssid_link_type> records;
    int status = MDB_STATUS_SUCCESS;
};

LearnedStore_t& LearnedStore()
{
    static LearnedStore_t store;
    return store;
}

int LearnedStoreFind(SQL_dbhndl_struct**, const MDB_preferred_link_filter_type* filter,
                     MDB_preferred_link_cache_type* cache, MDB_pref_link_wa_type*)
{
    LearnedStore_t& s = LearnedStore();
    s.filter = *filter;
    s.ref = *filter->ref_posn;
    auto* out = static_cast<MDB_preferred_ssid_link_type*>(cache->entries);
    std::copy(s.records.begin(), s.records.end(), out);
    cache->count = static_cast<std::uint32_t>(s.records.size());
    cache->covered_box = filter->box;
    return s.status;
}

class RteLearnedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LearnedFake() = {};
        mLinks.ssid_form = 1;
        mLinks.stats = {3, 1, 50};
        // Learned segments, sorted as the cache keeps them: (1, 10) driven 10 times by one
        // route, (2, 20) never.
        mRecords = {{1, 10, 1, 10}, {2, 20, 1, 0}};
        mCache.entries = mRecords.data();
        mCache.count = static_cast<std::uint32_t>(mRecords.size());
        mCache.capacity = mCache.count;
        mState.links = &mLinks;
        mState.lists = mLists.data();
        mState.build_ssids = LearnedFakeBuild;
    }

    int Apply(std::uint32_t slot, std::uint32_t* cost, std::uint8_t* applied)
    {
        return rte_apply_preferred_link_cost(&mState, nullptr, &mCache, nullptr, nullptr, slot,
                                             cost, applied);
    }

    MDB_pref_link_wa_type mLinks{};
    std::vector<MDB_preferred_ssid_link_type> mRecords;
    MDB_preferred_link_cache_type mCache{};
    std::vector<RTE_pref_share_list_type> mLists = std::vector<RTE_pref_share_list_type>(30);
    RTE_pref_state_type mState{};
};
} // namespace

TEST_F(RteLearnedTest, ASharesDiscountFollowsTheRouteSelectorOrHowOftenItWasDriven)
{
    struct Case_t
    {
        bool selector;
        std::uint32_t c, routes, travel;
        std::int32_t max_routes, max_travel;
        std::uint32_t kept;
    };
    const Case_t cases[] = {
        {true, 100, 1, 10, 1, 10, 25},
        {true, 10, 1, 10, 1, 10, 2},
        // r = 10: v = 50 (t = 13), 30 (t = 20), 15 (t = 15).
        {false, 100, 1, 10, 1, 50, 85},
        {false, 100, 1, 10, 1, 30, 90},
        {false, 100, 1, 10, 1, 15, 87},
        // r = 10 from T = 5 and two routes.
        {false, 100, 2, 5, 1, 30, 90},
        // r at or below 0, or a window below it, takes nothing.
        {false, 100, 0, 3, 1, 30, 100},
        {false, 100, 1, 10, 0, 2, 100},
        // A share so large that 32 bits would wrap loses its 2/15 all the same.
        {false, 0xF0000000u, 1, 10, 1, 15, 0xD0000000u},
    };
    const std::uint32_t route = 4;
    for (const Case_t& c : cases)
    {
        mLinks.filter.route_id = c.selector ? &route : nullptr;
        mLinks.stats.max_routes = c.max_routes;
        mLinks.stats.max_travel = c.max_travel;
        EXPECT_EQ(rte_pref_discounted_share(&mLinks, c.c, c.routes, c.travel), c.kept)
            << c.c << " " << c.routes << " " << c.travel << " v " << c.max_travel;
    }
}

TEST_F(RteLearnedTest, OnlyLearnedSegmentsDrivenAtLeastOnceLowerTheCost)
{
    // Three equal thirds: (1, 10) learned with T = 10, (2, 20) learned with T = 0, (3, 30) not
    // learned. Window: v = 50, so the first third (33) loses 5.
    LearnedFake().ids = {{1, 10, 0x5555}, {2, 20, 0x5555}, {3, 30, 0x5555}};
    std::uint32_t cost = 99;
    std::uint8_t applied = 9;
    EXPECT_EQ(Apply(4, &cost, &applied), MDB_STATUS_NOTHING);
    EXPECT_EQ(cost, 28u + 33 + 33);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(mState.pref_done, 1u << 4);
    // The list is built once per expansion.
    cost = 99;
    EXPECT_EQ(Apply(4, &cost, &applied), MDB_STATUS_NOTHING);
    EXPECT_EQ(LearnedFake().calls, 1);

    // With a route selector a found segment keeps a quarter, and the flag says so.
    const std::uint32_t route = 1;
    mLinks.filter.route_id = &route;
    cost = 99;
    EXPECT_EQ(Apply(4, &cost, &applied), MDB_STATUS_NOTHING);
    EXPECT_EQ(cost, 8u + 33 + 33);
    EXPECT_EQ(applied, 1);
}

TEST_F(RteLearnedTest, AFailedListBuildLeavesTheCostAndIsTriedAgain)
{
    LearnedFake().ids = {{1, 10, 0xFFFF}};
    LearnedFake().status = MDB_STATUS_FAILURE;
    std::uint32_t cost = 100;
    std::uint8_t applied = 0;
    EXPECT_EQ(Apply(0, &cost, &applied), MDB_STATUS_FAILURE);
    EXPECT_EQ(cost, 100u);
    EXPECT_EQ(mState.pref_done, 0u);
    LearnedFake().status = MDB_STATUS_SUCCESS;
    EXPECT_EQ(Apply(0, &cost, &applied), MDB_STATUS_SUCCESS);
    EXPECT_EQ(cost, 85u);
    EXPECT_EQ(LearnedFake().calls, 2);
    // Nothing to list: the cost stays, the slot counts as built.
    LearnedFake().ids.clear();
    LearnedFake().status = MDB_STATUS_NOTHING;
    cost = 100;
    EXPECT_EQ(Apply(1, &cost, &applied), MDB_STATUS_NOTHING);
    EXPECT_EQ(cost, 100u);
    EXPECT_EQ(mState.pref_done, 3u);
}

TEST_F(RteLearnedTest, ACutListLeavesTheRestOfTheAdjacencyAtItsFullCost)
{
    // The list holds the first half of the link only (the lookup says it is full).
    LearnedFake().ids = {{1, 10, 0x7FFF}};
    LearnedFake().status = MDB_STATUS_LIMIT;
    std::uint32_t cost = 200;
    std::uint8_t applied = 0;
    EXPECT_EQ(Apply(2, &cost, &applied), MDB_STATUS_SUCCESS);
    // 99 listed (0x7FFF x 200 / 0xFFFF) loses 15; the other 101 stay.
    EXPECT_EQ(cost, 84u + 101);
    EXPECT_EQ(mState.pref_done, 1u << 2);
}

TEST_F(RteLearnedTest, AReloadFiltersForTheTimeTheSearchReachesThePosition)
{
    // Departure 23:50 on Friday 18 December 2026; the position lies 1200 m north of the start
    // and the estimate factor makes a metre a second: 20 minutes, so Saturday 00:10.
    LearnedStore() = {};
    LearnedStore().records = {{7, 1, 1, 1}, {2, 9, 1, 1}, {2, 3, 1, 1}};
    MDB_rte_cfg_type cfg{};
    const date_type date{12, 18, 2026};
    const time_type time{23, 50, 0};
    cfg.date = &date;
    cfg.time = &time;
    mState.cfg = &cfg;
    mState.start_posn = {0, 0};
    mState.cos_lat = 0x7FFFFFFF;
    mState.est_time_factor = 1024;
    mState.find_ssid = LearnedStoreFind;
    mState.separate_tables = 1;
    std::vector<MDB_preferred_ssid_link_type> table(8);
    MDB_preferred_link_cache_type cache{};
    cache.entries = table.data();
    cache.capacity = 8;
    const scposn_type at{128603, 0};
    ASSERT_EQ(rte_update_preferred_link_cache(&mState, &at, &cache, 1), MDB_STATUS_SUCCESS);
    const MDB_preferred_link_filter_type& f = LearnedStore().filter;
    EXPECT_EQ(f.day_of_week, 7);
    EXPECT_EQ(f.start_tod, 10 * 60);
    EXPECT_EQ(LearnedStore().ref, at);
    // A small window: the box reaches 2,140,000 semicircles each way.
    EXPECT_EQ(cache.srch_box.north, 128603 + 2140000);
    EXPECT_EQ(cache.srch_box.south, 128603 - 2140000);
    EXPECT_EQ(f.box, cache.srch_box);
    // Sorted by (low id, high id); the reverse direction's record has the box and count.
    EXPECT_EQ(table[0].low_ssid, 2u);
    EXPECT_EQ(table[0].high_ssid_dir, 3u);
    EXPECT_EQ(table[2].low_ssid, 7u);
    EXPECT_EQ(mLinks.caches[1].count, 3u);
    EXPECT_EQ(mLinks.caches[1].covered_box, cache.srch_box);
    EXPECT_EQ(mLinks.caches[0].count, 0u);

    // Seconds past the minute count as the next minute.
    const time_type late{23, 50, 1};
    cfg.time = &late;
    ASSERT_EQ(rte_update_preferred_link_cache(&mState, &at, &cache, 1), MDB_STATUS_SUCCESS);
    EXPECT_EQ(LearnedStore().filter.start_tod, 11 * 60);

    // A store failure comes back; without a reference time nothing is read.
    LearnedStore().status = MDB_STATUS_FAILURE;
    EXPECT_EQ(rte_update_preferred_link_cache(&mState, &at, &cache, 1), MDB_STATUS_FAILURE);
    LearnedStore() = {};
    cfg.time = nullptr;
    const scposn_type other{-5000000, 0};
    EXPECT_EQ(rte_update_preferred_link_cache(&mState, &other, &cache, 1), MDB_STATUS_FAILURE);
    EXPECT_EQ(cache.srch_box.north, -5000000 + 2140000);
    EXPECT_EQ(LearnedStore().ref, scposn_type{});
}

TEST_F(RteLearnedTest, ALinkOfSixtySectionsIsDiscountedOverItsFirstFifty)
{
    // Link 1000 runs straight north through 61 nodes in equal steps; every section is learned
    // (T = 10, R = 1, window v = 50: 15 of every 100 off).
    mdbw::NodGraph_t g;
    mdbw::NodBlock2_t b;
    b.flags = 8u << 2;
    for (int i = 0; i <= 60; ++i)
    {
        mdbw::NodNode2_t n;
        n.lat = (i * 0x40) << 8;
        b.nodes.push_back(n);
    }
    std::vector<mdbw::NodLink2_t> links(1);
    links[0].ref = 1000;
    mdbw::NodPutLinks2(b, links, false);
    mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
    g.blocks2 = {b};
    std::vector<mdbw::NodAdjLink_t> chain;
    for (std::uint32_t i = 0; i < 60; ++i)
        chain.push_back({0, i, 0, i + 1, 0, 0});
    mdbw::NodGraphLayout_t layout;
    mdbw::NodAdjLists(g, chain, true, &layout);
    NodTestGraph_t graph(g);
    ASSERT_EQ(graph.OpenStatus(), 0);
    const auto& ids = layout.node_ids[0];

    std::vector<MDB_preferred_node_link_type> learned;
    for (std::uint32_t i = 0; i < 60; ++i)
        learned.push_back({graph.Wa()->map_id, ids[i + 1], ids[i], 1000, 1, 10});
    std::sort(learned.begin(), learned.end(),
              [](const auto& a, const auto& b)
              { return mdb_compare_preferred_node_links(&a, &b) < 0; });
    MDB_preferred_link_cache_type cache{};
    cache.entries = learned.data();
    cache.count = 60;
    mLinks.ssid_form = 0;
    mState.access = nullptr;

    MDB_rte_node_info_type node{};
    node.node_id = ids[0];
    MDB_adj_node_info_type adj{};
    adj.node_id = ids[60];
    adj.link_ref = 1000;
    adj.adj_flags = 4;
    adj.dist = 6000;
    std::uint32_t cost = 6000;
    std::uint8_t applied = 0;
    ASSERT_EQ(
        rte_apply_preferred_link_cost(&mState, graph.Wa(), &cache, &node, &adj, 0, &cost, &applied),
        MDB_STATUS_SUCCESS);
    EXPECT_EQ(mLists[0].count, RTE_PREF_LIST_MAX);
    EXPECT_EQ(mLists[0].cut, 1);
    // Fifty sections of about 1/60 each lose 15 %; the last tenth keeps its cost.
    const std::uint32_t share = mLists[0].sec_store[0].percent * 6000u / 100;
    EXPECT_GT(cost, 6000u - 50 * share * 15 / 100 - 50);
    EXPECT_LT(cost, 6000u - 50 * share * 15 / 100 + 50);
    EXPECT_GT(cost, 5000u);
}
