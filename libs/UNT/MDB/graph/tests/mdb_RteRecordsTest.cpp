/*
 * Checks the size of a route block, the byte layout of the logged records, the test for leaving an
 * end point and the partial reset of the statistics. The tests fill records in memory, call the
 * function and compare the result, for logged records as bytes or words at literal offsets, so a
 * moved field shows up here. They share no state apart from the helper that reads a logged word.
 */
#include "UNT/MDB/graph/mdb_RteRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace
{
// Reads a little-endian word. The top byte is widened to unsigned before its shift, because a byte
// of 0x80 or more would otherwise be shifted into the sign bit of an int.
std::uint32_t RecTestU32(const std::uint8_t* b, std::uint32_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}

TEST(RteRecords, RouteSizeCountsHeaderArraysAndTheGapBeforeManeuvers)
{
    // One stretch: header, 2 map changes, 3 nodes, a 12-byte gap, 2 maneuvers.
    std::vector<std::uint8_t> block(gcMdbRteHdrSize + 2 * 20 + 3 * 48 + 12 + 2 * 68 + 8);
    auto* route = reinterpret_cast<MDB_rte_type*>(block.data());
    *route = {};
    // With null arrays and zero counts the size is the header alone.
    EXPECT_EQ(gcMdbRteHdrSize, MDB_rte_size(route));
    route->map_change_count = 2;
    route->map_changes = reinterpret_cast<MDB_rte_map_change_type*>(block.data() + gcMdbRteHdrSize);
    route->node_count = 3;
    route->nodes = reinterpret_cast<MDB_rte_node_id_type*>(block.data() + gcMdbRteHdrSize + 40);
    // The 12 gap bytes are not counted yet, since there are no maneuvers behind them: 2 * 20 + 3 *
    // 48 = 184 bytes follow the header.
    EXPECT_EQ(gcMdbRteHdrSize + 40 + 144, MDB_rte_size(route));
    route->mnv_count = 2;
    route->mnvs =
        reinterpret_cast<MDB_rte_mnv_type*>(block.data() + gcMdbRteHdrSize + 40 + 144 + 12);
    EXPECT_EQ(gcMdbRteHdrSize + 40 + 144 + 12 + 136, MDB_rte_size(route));

    std::uint8_t log[gcMdbRteHdrLogSize];
    route->length = 0x01020304;
    route->flags = 5;
    // Pointers are logged as 0 or 1, not as addresses. Clearing this one while its count stays 2
    // shows that the mark follows the pointer and not the count.
    route->map_changes = nullptr;
    mdb_rte_log_hdr(route, log);
    EXPECT_EQ(3u, RecTestU32(log, 0));
    EXPECT_EQ(0x01020304u, RecTestU32(log, 8));
    EXPECT_EQ(0u, RecTestU32(log, 36));
    EXPECT_EQ(1u, RecTestU32(log, 40));
    EXPECT_EQ(5, log[44]);
    EXPECT_EQ(2u, RecTestU32(log, 48));
    EXPECT_EQ(1u, RecTestU32(log, 52));
}

TEST(RteRecords, EndPointWithoutNodesCannotBeLeft)
{
    MDB_rte_goal_type goal{};
    // All ones means no node, while 0 is a valid node id. One valid end is enough, whichever side
    // it is on.
    for (const auto& [n1, n2, leavable] :
         {std::tuple{0xFFFFFFFFu, 0xFFFFFFFFu, false}, std::tuple{0xFFFFFFFFu, 7u, true},
          std::tuple{0u, 0xFFFFFFFFu, true}})
    {
        goal.node1 = n1;
        goal.node2 = n2;
        EXPECT_EQ(leavable, mdb_rte_goal_leavable(&goal));
    }
}

TEST(RteRecords, LogFormsPutFieldsAtTheirOffsets)
{
    MDB_rte_goal_type goal{};
    goal.posn = {-5, 6};
    goal.node2 = 0xFFFFFFFFu;
    goal.brg2 = 0x80;
    goal.road_type = 0x2C;
    goal.link_id = 0x00ABCDEF;
    goal.ref_posn = {7, 8};
    goal.map_id = 99;
    goal.dist = 1070;
    std::uint8_t g[gcMdbRteGoalSize];
    mdb_rte_log_goal(&goal, g);
    EXPECT_EQ(0xFFFFFFFBu, RecTestU32(g, 0));
    EXPECT_EQ(0xFFFFFFFFu, RecTestU32(g, 12));
    EXPECT_EQ(0x80, g[29]);
    EXPECT_EQ(0x2C, g[36]);
    EXPECT_EQ(0x00ABCDEFu, RecTestU32(g, 44));
    EXPECT_EQ(8u, RecTestU32(g, 60));
    EXPECT_EQ(99u, RecTestU32(g, 68));
    EXPECT_EQ(1070u, RecTestU32(g, 76));

    MDB_rte_node_id_type node{};
    // Filling all 24 bits of the link id before the offset is set shows that neither setter spills
    // into the other's value.
    mdb_rte_node_set_link_id(&node, 0xFFFFFF);
    mdb_rte_node_set_ofs(&node, 0x123456);
    node.elev = 0x8000;
    node.hist_delta = 17;
    node.posn = {1, -1};
    EXPECT_EQ(0xFFFFFFu, mdb_rte_node_link_id(&node));
    EXPECT_EQ(0x123456u, mdb_rte_node_ofs(&node));
    std::uint8_t n[gcMdbRteNodeSize];
    mdb_rte_node_set_link_id(&node, 0x010203);
    mdb_rte_log_node(&node, n);
    EXPECT_EQ(0x00010203u, RecTestU32(n, 4));
    EXPECT_EQ(0x00123456u, RecTestU32(n, 8));
    EXPECT_EQ(0x00, n[32]);
    EXPECT_EQ(0x80, n[33]);
    EXPECT_EQ(17u, RecTestU32(n, 36));
    EXPECT_EQ(0xFFFFFFFFu, RecTestU32(n, 44));
}

TEST(RteRecords, StatisticsResetKeepsTheNamedCounters)
{
    MDB_rte_stats_type stats;
    // The 0xAB pattern tells kept bytes from cleared ones; a zeroed record could not show the
    // difference.
    std::memset(&stats, 0xAB, sizeof stats);
    mdb_reset_route_stats_for_new_calculation_attempt(&stats);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&stats);
    for (std::uint32_t i = 0; i < gcMdbRteStatsSize; ++i)
    {
        // Bytes 8 to 11, 40 to 63, 68 to 123 and the last 8 must survive the reset. A new
        // statistics field changes these ranges.
        const bool kept = (i >= 8 && i < 12) || (i >= 40 && i < 64) || (i >= 68 && i < 124) ||
                          i >= gcMdbRteStatsSize - 8;
        EXPECT_EQ(kept ? 0xAB : 0, b[i]) << "byte " << i;
    }
}
} // namespace
