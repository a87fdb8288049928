#include "UNT/MDB/route/mdb_RteLevel.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/route/mdb_RteSearchMem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A node 10^6 semicircles from the origin in the middle of a sector.
MDB_rte_node_info_type LvlNodeInSector(std::uint32_t sector)
{
    const double angle = (sector + 0.5) / 32.0 * 2.0 * M_PI;
    MDB_rte_node_info_type node{};
    node.lat = static_cast<std::int32_t>(std::lround(1e6 * std::cos(angle)));
    node.lon = static_cast<std::int32_t>(std::lround(1e6 * std::sin(angle)));
    return node;
}

class RteLevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const scposn_type origin{0, 0};
        ASSERT_EQ(rte_routing_level_controller_construct(&mCtrl, &origin, RTE_LVL_STYLE_STANDARD),
                  0);
    }

    // Closes a label of the given cost and level in a sector, whose node offers one adjacency
    // of the given level.
    void Close(std::uint32_t cost, std::uint32_t own, std::uint32_t sector, std::uint32_t adj)
    {
        RTE_olist_entry_tag entry{};
        entry.base.cost = cost;
        entry.flags = own;
        const MDB_rte_node_info_type node = LvlNodeInSector(sector);
        MDB_adj_node_info_type next{};
        next.adj_flags = adj << 11;
        rte_routing_level_controller_notify_of_closing_node(&mCtrl, &entry, &node, &next, 1);
    }

    // Spreads the side to the cost in the first n sectors.
    void Spread(std::uint32_t cost, std::uint32_t n)
    {
        for (std::uint32_t s = 0; s < n; ++s)
            Close(cost, 0, s, 0);
    }

    std::uint8_t LevelAt(std::uint32_t cost) const
    {
        RTE_olist_entry_tag entry{};
        entry.base.cost = cost;
        return rte_routing_level_controller_get_routing_level_for_node(&mCtrl, &entry);
    }

    rte_routing_level_controller_tag mCtrl{};
};
} // namespace

TEST_F(RteLevelTest, ANodesLevelCountsTheThresholdsItsCostReachedFromLevelZeroUp)
{
    EXPECT_EQ(LevelAt(0xFFFFFFFEu), 0);
    const std::uint32_t thresholds[4] = {100, 200, RTE_LVL_UNKNOWN, 50};
    std::copy(std::begin(thresholds), std::end(thresholds), mCtrl.level_cost);
    EXPECT_EQ(LevelAt(99), 0);
    EXPECT_EQ(LevelAt(100), 1);
    EXPECT_EQ(LevelAt(1000), 2);
    mCtrl.level_cost[2] = 300;
    EXPECT_EQ(LevelAt(1000), 4);
}

TEST_F(RteLevelTest, ClosedNodesFallIntoTheirDirectionSectors)
{
    struct Case_t
    {
        std::int32_t lat, lon;
        std::uint32_t sector;
    };
    const Case_t cases[] = {
        {1000, 0, 0}, {1000, 1000, 4}, {0, 1000, 8}, {-1000, 0, 16}, {0, -1000, 24}};
    for (const Case_t& c : cases)
    {
        const scposn_type origin{0, 0};
        ASSERT_EQ(rte_routing_level_controller_construct(&mCtrl, &origin, RTE_LVL_STYLE_STANDARD),
                  0);
        RTE_olist_entry_tag entry{};
        entry.base.cost = 7;
        MDB_rte_node_info_type node{};
        node.lat = c.lat;
        node.lon = c.lon;
        rte_routing_level_controller_notify_of_closing_node(&mCtrl, &entry, &node, nullptr, 0);
        EXPECT_EQ(mCtrl.sector_cost[c.sector], 7u) << c.lat << "," << c.lon;
    }
}

TEST_F(RteLevelTest, TheThresholdScalesTheConnectionsByTheAreaExplored)
{
    // Fully explored: 110 connections (the capacity) at costs 1-110 reach the threshold at the
    // largest; 109 of them would not.
    Spread(1000, 32);
    for (std::uint32_t c = 1; c <= 109; ++c)
        Close(c, 0, 0, 1);
    EXPECT_EQ(mCtrl.level_cost[0], RTE_LVL_UNKNOWN);
    Close(110, 0, 0, 1);
    EXPECT_EQ(mCtrl.conn_cnt[0], 110u);
    EXPECT_EQ(routing_level_controller_get_connection_cost(&mCtrl, 0, 0), 110u);
    EXPECT_EQ(mCtrl.level_cost[0], 110u);
    EXPECT_EQ(LevelAt(110), 1);

    // Half explored: level 1 keeps the smallest 35 of 60 connections (10-350), each counted
    // twice; the threshold steps down while twice the remaining count stays at 35 or more
    // (down to 18 remaining, the cost 180).
    SetUp();
    Spread(1000, 16);
    for (std::uint32_t c = 1; c <= 60; ++c)
        Close(10 * c, 1, 0, 2);
    EXPECT_EQ(mCtrl.conn_cnt[1], 35u);
    EXPECT_EQ(routing_level_controller_get_connection_cost(&mCtrl, 1, 0), 350u);
    EXPECT_EQ(mCtrl.level_cost[1], 180u);
}

TEST_F(RteLevelTest, AFullSegmentKeepsItsSmallestCosts)
{
    Spread(1000, 32);
    for (std::uint32_t c = 1; c <= 110; ++c)
        Close(c, 0, 0, 1);
    ASSERT_EQ(mCtrl.level_cost[0], 110u);
    // Above every kept cost, in a sector already spread further: nothing changes.
    Close(500, 0, 3, 1);
    EXPECT_EQ(mCtrl.conn_cnt[0], 110u);
    EXPECT_EQ(routing_level_controller_get_connection_cost(&mCtrl, 0, 0), 110u);
    EXPECT_EQ(mCtrl.level_cost[0], 110u);
    // Below the largest: the largest goes, the new cost takes its place in the order.
    Close(50, 0, 3, 1);
    EXPECT_EQ(mCtrl.conn_cnt[0], 110u);
    EXPECT_EQ(routing_level_controller_get_connection_cost(&mCtrl, 0, 0), 109u);
    EXPECT_EQ(routing_level_controller_get_connection_cost(&mCtrl, 0, 109 - 50), 50u);
    EXPECT_EQ(routing_level_controller_get_connection_cost(&mCtrl, 0, 109 - 49), 50u);
    EXPECT_EQ(mCtrl.level_cost[0], 109u);
}

TEST_F(RteLevelTest, AdjacenciesAboveLevelFourCountAsLevelFour)
{
    Close(10, 3, 0, 7);
    EXPECT_EQ(mCtrl.conn_cnt[3], 1u);
    // Own level 4 already: nothing is a connection upward.
    Close(10, 4, 0, 7);
    // Level fields above the node's own, in both places of the flags.
    RTE_olist_entry_tag entry{};
    entry.base.cost = 20;
    entry.flags = 1;
    const MDB_rte_node_info_type node = LvlNodeInSector(0);
    MDB_adj_node_info_type adj{};
    adj.adj_flags = 2u << 28;
    rte_routing_level_controller_notify_of_closing_node(&mCtrl, &entry, &node, &adj, 1);
    EXPECT_EQ(mCtrl.conn_cnt[1], 1u);
    EXPECT_EQ(mCtrl.conn_cnt[3], 1u);
    EXPECT_EQ(mCtrl.conn_cnt[0] + mCtrl.conn_cnt[2], 0u);
}

TEST_F(RteLevelTest, StylesChooseTablesThatAddUp)
{
    const scposn_type origin{5, 6};
    ASSERT_EQ(rte_routing_level_controller_construct(&mCtrl, &origin, RTE_LVL_STYLE_AVOID_HIGHWAY),
              0);
    EXPECT_EQ(mCtrl.cap_tbl[1], 100u);
    EXPECT_EQ(mCtrl.ofs_tbl[3], 290u);
    EXPECT_EQ(mCtrl.origin, origin);
    EXPECT_DEATH(rte_routing_level_controller_construct(
                     &mCtrl, &origin, static_cast<rte_routing_level_switching_style_tag>(2)),
                 "");
}
