#include "UNT/MDB/route/mdb_RteEdge.h"

#include "UNT/MDB/graph/mdb_RteUtil.h"

#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"

#include <gtest/gtest.h>

namespace
{
// Three road nodes in one block and border tables: the first table lists two nodes on the
// same longitude, the second (level 2 and up) a node only it knows.
mdbw::NodGraph_t EdgeTestGraph(bool format2)
{
    mdbw::NodGraph_t g = mdbw::NodGraphBlocks(
        {{0x1000000, 0x2000000}, {0x1000400, 0x2000200}, {-0x1000000, 0x2000400}}, 4, 0);
    g.blk_shift = 3;
    g.format2 = format2;
    // Longitudes with bits 4-7 set: only format 2 keeps them.
    g.edges = {{0x1000000, 0x2000070, 11}, {-0x1000000, 0x2000070, 12}, {0x1000100, 0x1000000, 13}};
    g.edges_hi = {{0x1000200, 0x3000000, 21}};
    g.edge_hi_lvl = 2;
    return g;
}

TEST(RteEdgeTest, BorderNodeLookUp)
{
    NodTestGraph_t graph(EdgeTestGraph(true));
    ASSERT_EQ(graph.OpenStatus(), 0);
    struct Case
    {
        scposn_type p;
        std::uint8_t level;
        int status;
        std::uint32_t id;
    };
    const Case cases[] = {
        {{0x1000000, 0x2000070}, 0, 0, 11},
        {{-0x1000000, 0x2000070}, 1, 0, 12}, // negative latitude
        {{0x1000100, 0x1000000}, 0, 0, 13},
        {{0x1000001, 0x2000070}, 0, 3, 0},  // the longitude matches, the latitude not
        {{0x1000000, 0x2000000}, 0, 3, 0},  // the extra bits count
        {{0x1000200, 0x3000000}, 1, 3, 0},  // second table only, below its level
        {{0x1000200, 0x3000000}, 2, 0, 21}, // at its level
        {{0x1000000, 0x2000070}, 3, 3, 0},  // the first table is not searched at high levels
    };
    for (const Case& c : cases)
    {
        std::uint32_t id = 0;
        EXPECT_EQ(RTE_find_edge_node(graph.Wa(), &c.p, &id, c.level), c.status)
            << c.p.lat << "," << c.p.lon << " level " << int{c.level};
        if (c.status == 0)
        {
            EXPECT_EQ(id, c.id);
        }
    }
}

TEST(RteEdgeTest, TablesWithoutExtraPrecisionOrSize)
{
    // Format 1 records have no extra bits: the low 8 bits of each coordinate read as 0.
    NodTestGraph_t fmt1(EdgeTestGraph(false));
    std::uint32_t id = 0;
    const scposn_type p{0x1000000, 0x2000000};
    EXPECT_EQ(RTE_find_edge_node(fmt1.Wa(), &p, &id, 0), 0);
    EXPECT_EQ(id, 11u);

    mdbw::NodGraph_t g = EdgeTestGraph(true);
    g.edge_rec_size = 0;
    g.edges_hi.clear();
    g.edges.clear();
    NodTestGraph_t none(g);
    EXPECT_EQ(RTE_find_edge_node(none.Wa(), &p, &id, 0), 3);
    none.Nod()->section3_offset = 0x100;
    none.Nod()->section3_size = 18;
    none.Nod()->section3_rec_size = 0;
    EXPECT_EQ(RTE_find_edge_node(none.Wa(), &p, &id, 0), 1);
}

TEST(RteEdgeTest, GoalAdjacencyCarriesTheSubLimitTowardsItsNode)
{
    MDB_rte_goal_type goal{};
    goal.node1 = 5;
    goal.node2 = 6;
    goal.link_id = 99;
    // Towards node1: class 2, sub-limit 3 in km/h; towards node2: class 4, sub-limit 2 in mph.
    goal.flags = 2u << 12 | 3u << 15 | 4u << 19 | (2u | 8u) << 22;
    MDB_adj_node_info_type adjs[2];
    rte_goal_adj(&goal, 1, 5, 1, 40, &adjs[0]);
    rte_goal_adj(&goal, 2, 6, 3, 70, &adjs[1]);
    EXPECT_EQ(adjs[0].adj_flags, 1u << 11 | 1u << 28 | 2u << 14);
    EXPECT_EQ(adjs[1].adj_flags, 3u << 11 | 3u << 28 | 4u << 14 | 4u);
    EXPECT_EQ(adjs[0].link_attr, 3);
    EXPECT_EQ(adjs[1].link_attr, 2 | 8);
    EXPECT_EQ(adjs[1].link_ndx, 255);
    EXPECT_EQ(adjs[1].link_ref, 0xFFFFFFFFu);
    // The crossing link's speed is its own limit, not the class's base.
    rte_assign_adj_speeds_from_speed_cat_lmt(adjs, 2, nullptr);
    EXPECT_EQ(adjs[0].adj_word, (30u + 15) * 2850 >> 10);
    EXPECT_EQ(adjs[1].adj_word, (40u + 10) * 4580 >> 10);
}

TEST(RteEdgeTest, GoalToAdjacenciesKeepNodesAtTheMinimumLevel)
{
    // Three nodes 0x40 << 8 apart northwards: link 0 (node 0 to 1) at level 2, link 1 (node 1 to
    // 2) at level 0.
    mdbw::NodGraph_t g;
    g.blocks2 = {NodThreeNodeBlock()};
    mdbw::NodGraphLayout_t layout;
    mdbw::NodAdjLists(g, {{0, 0, 0, 1, 0, 2}, {0, 1, 0, 2, 1, 0}}, true, &layout);
    NodTestGraph_t graph(g);
    ASSERT_EQ(graph.OpenStatus(), 0);
    const auto& ids = layout.node_ids[0];

    MDB_rte_goal_type goal{};
    goal.posn = {0x2000, 0}; // half way between nodes 0 and 1 (0x4000 apart)
    goal.node1 = ids[0];
    goal.node2 = ids[2];
    goal.link_id = 0xFFFFFFFFu;
    RTE_position_factor_type f;
    rte_init_position_factor(&f, 0);
    MDB_adj_node_info_type adjs[2];
    std::uint32_t count = 0;
    ASSERT_EQ(convert_goal_to_adj(graph.Wa(), f.cos_lat, &goal, 0, adjs, 2, &count), 0);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(adjs[0].node_id, ids[0]);
    EXPECT_EQ(adjs[0].dist, 76u); // 0x2000 semicircles
    EXPECT_EQ(adjs[0].adj_flags >> 11 & 7, 2u);
    EXPECT_EQ(adjs[1].node_id, ids[2]);
    EXPECT_EQ(adjs[1].dist, 229u);
    EXPECT_EQ(adjs[1].adj_flags >> 11 & 7, 0u);
    // At minimum level 1 only node 0 remains.
    count = 0;
    ASSERT_EQ(convert_goal_to_adj(graph.Wa(), f.cos_lat, &goal, 1, adjs, 2, &count), 0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(adjs[0].node_id, ids[0]);
    // No room.
    count = 0;
    EXPECT_EQ(convert_goal_to_adj(graph.Wa(), f.cos_lat, &goal, 0, adjs, 0, &count), 2);
}
} // namespace
