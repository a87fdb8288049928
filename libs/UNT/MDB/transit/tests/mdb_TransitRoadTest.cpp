/*
 * Builds a small routing graph and matching transit data in memory and checks how road nodes,
 * entrances and stops lead to one another. The fixture writes the graph first, because the access
 * records name road nodes by the ids its layout hands out. The step readers are then tried on
 * their own in both directions, and after that behind the general adjacency reader, the
 * nearest-stop query and the routing graph's own entrance queries. Expected distances along link
 * 1000 come from the graph itself through LinkAB.
 */
#include "UNT/MDB/transit/mdb_TransitRoad.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/transit/mdb_TransitPoi.h"

#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "mapwriter/mdbw_Mmr.h"
#include "mapwriter/mdbw_NodAccess.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Road nodes A, B, C northwards on links 1000 (A-B) and 1001 (B-C). Access record 0 (entrance
// 1) belongs to A, heads north and joins through its link; record 1 (entrance 2) belongs to B
// and heads north. B lists both entrances, A none. The transit data gives entrance 1 stop 1
// and entrance 2 stop 2, stop 2 next to C.
class TransitRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mdbw::NodGraph_t g;
        mdbw::NodBlock2_t b = NodThreeNodeBlock();
        b.nodes[1].flags = 0x80;
        // The list holds record indices counted from 0, while entrances are numbered from 1: {1,
        // 0} is entrance 2, then entrance 1, and the tests expect them in that order.
        b.nodes[1].after = mdbw::NodEntranceList({1, 0}, 1);
        g.blocks2 = {b};
        mdbw::NodGraphLayout_t layout;
        mdbw::NodAdjLists(g, {{0, 0, 0, 1, 0, 0}, {0, 1, 0, 2, 1, 0}}, true, &layout);
        // The ids must be taken before the access table is made, since its records refer to A and
        // B by id.
        mIds = layout.node_ids[0];
        g.ext_tbl_flags = 0x01;
        // Of the two distances in a record the second runs along the link and the first leads off
        // it: 5 and 20 for entrance 1 come back at A as walk_a 20 and walk_b 5.
        g.ext_tbl = mdbw::NodAccessTable(
            {{0x09, mIds[0], 0, 5, 20, 0}, {0x02, mIds[1], 0, 7, 3, 0}}, 0x01, &g.ext_tbl_rec_size);
        mGraph = std::make_unique<NodTestGraph_t>(g);
        ASSERT_EQ(mGraph->OpenStatus(), 0);

        mdbw::MmrBuilder_t m;
        m.AddStop({0x2000 << 8, 0x100 << 8, 0, 0x10, 0});
        m.AddStop({0x80 << 8, 0x10 << 8, 0, 0x20, 0});
        m.AddAccess({0, 1, 30, 0x11, 0, 0});
        m.AddAccess({0, 2, 40, 0x21, 0, 0});
        m.AddMap({7, 0, 2u * m.StopRecSize(), 0, 2u * m.AccessRecSize()});
        mMmr = m.Build();
        // mMmr is a member, so the bytes behind the file last until TearDown has closed it.
        mTransit.file =
            mdbw::OpenMemoryFile(mMmr.data(), static_cast<std::uint32_t>(mMmr.size()), 32);
        ASSERT_EQ(MDB_open_multimodal_wa(&mTransit), 0);
    }
    void TearDown() override { EXPECT_EQ(MDB_close_multimodal_wa(&mTransit), 0); }

    MDB_rte_node_info_type Road(std::uint32_t i)
    {
        MDB_rte_node_info_type node{};
        node.node_id = mIds[i];
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // do not compile in a function that returns one.
        EXPECT_EQ(MDB_get_node_info(mGraph->Wa(), &mBlock, &node), 0);
        return node;
    }
    // The length of link 1000 as the routing graph gives it.
    std::uint32_t LinkAB()
    {
        // B is A's sole neighbour, so one adjacency comes back and it is link 1000.
        MDB_adj_node_info_type adjs[4];
        std::uint32_t n = 0;
        EXPECT_EQ(MDB_get_node_adj_list(mGraph->Wa(), mIds[0], adjs, 4, &n, nullptr, nullptr, 0),
                  0);
        EXPECT_EQ(n, 1u);
        return adjs[0].dist;
    }

    std::unique_ptr<NodTestGraph_t> mGraph;
    std::vector<std::uint32_t> mIds;
    MDB_rte_node_block_type mBlock{};
    mdbw::Bytes_t mMmr;
    _MDB_multi_nod_wa_type mTransit{};
};

struct RoadStepWant_t
{
    std::uint8_t kind;
    std::uint32_t node, line, walk_a, walk_b;
    std::uint8_t side, direction;
};

void ExpectRoadStep(const _RTE_multimodal_adj_type& adj, const RoadStepWant_t& want)
{
    EXPECT_EQ(adj.kind, want.kind);
    EXPECT_EQ(adj.node_id, want.node);
    EXPECT_EQ(adj.line_id, want.line);
    EXPECT_EQ(adj.map_id, 7u);
    EXPECT_EQ(adj.walk_a, want.walk_a);
    EXPECT_EQ(adj.walk_b, want.walk_b);
    EXPECT_EQ(adj.travel, want.walk_a + want.walk_b);
    EXPECT_EQ(adj.side, want.side);
    // The side sits in the low bits and the direction from bit 8 up: side 1 with direction 2 gives
    // 0x201.
    EXPECT_EQ(adj.flags, want.side | want.direction << 8);
    EXPECT_EQ(adj.mode, gcRteMultimodalWalkMode);
}

// The argument after the work area starts the iteration when it is 1 and goes on from iter when it
// is 0; status 3 means that no entrance is left.
TEST_F(TransitRoadTest, EntrancesOfARoadNodeOwnAndNeighbours)
{
    const MDB_rte_node_info_type b = Road(1);
    RTE_multimodal_entrance_iter_type iter{};
    _RTE_multimodal_adj_type adj{};
    // Entrance 2 on B's own link north (side is the record's inverted), entrance 1 reached over
    // the link to A (the rest of the street beyond the record's position).
    ASSERT_EQ(
        get_next_adjacency_entrance(mGraph->Wa(), 1, &mBlock, &b, nullptr, nullptr, &iter, &adj),
        0);
    ExpectRoadStep(adj, {RTE_MULTIMODAL_ENTRANCE, 2, 1001, 3, 7, 0, 0});
    ASSERT_EQ(
        get_next_adjacency_entrance(mGraph->Wa(), 0, &mBlock, &b, nullptr, nullptr, &iter, &adj),
        0);
    ExpectRoadStep(adj, {RTE_MULTIMODAL_ENTRANCE, 1, 1000, LinkAB() - 20, 5, 0, 2});
    EXPECT_EQ(
        get_next_adjacency_entrance(mGraph->Wa(), 0, &mBlock, &b, nullptr, nullptr, &iter, &adj),
        3);

    // A's empty list decides, although entrance 1's record names A as its node: the first call
    // already ends with 3.
    const MDB_rte_node_info_type a = Road(0);
    EXPECT_EQ(
        get_next_adjacency_entrance(mGraph->Wa(), 1, &mBlock, &a, nullptr, nullptr, &iter, &adj),
        3);
    EXPECT_EQ(rte_is_access_available(mGraph->Wa(), &mBlock, &a, nullptr), 0);
    const MDB_rte_node_info_type b2 = Road(1);
    EXPECT_EQ(rte_is_access_available(mGraph->Wa(), &mBlock, &b2, nullptr), 1);
}

TEST_F(TransitRoadTest, AccessPointsJoinTheirRoadNodes)
{
    // Entrance 1's record joins through its link: A, then B at the link's other end.
    _RTE_multimodal_adj_type steps[2];
    std::uint32_t n = 0;
    ASSERT_EQ(rte_get_nod_access_steps(mGraph->Wa(), 1, steps, &n), 0);
    ASSERT_EQ(n, 2u);
    ExpectRoadStep(steps[0], {RTE_MULTIMODAL_ROAD, mIds[0], 1000, 20, 5, 0, 2});
    // Seen from B the same entrance lies on the other side, and the two walk_a values add up to
    // the whole link.
    ExpectRoadStep(steps[1], {RTE_MULTIMODAL_ROAD, mIds[1], 1000, LinkAB() - 20, 5, 1, 2});
    ASSERT_EQ(rte_get_nod_access_steps(mGraph->Wa(), 2, steps, &n), 0);
    ASSERT_EQ(n, 1u);
    ExpectRoadStep(steps[0], {RTE_MULTIMODAL_ROAD, mIds[1], 1001, 3, 7, 1, 0});
    // Access points are numbered from 1, so 0 is refused like 3, which is past the two records.
    EXPECT_EQ(rte_get_nod_access_steps(mGraph->Wa(), 0, steps, &n), 1);
    EXPECT_EQ(rte_get_nod_access_steps(mGraph->Wa(), 3, steps, &n), 1) << "beyond the table";
}

TEST_F(TransitRoadTest, TheAdjacencyReaderOverRoadNodesAndAccessPoints)
{
    MDB_rte_node_info_type b = Road(1);
    RTE_multimodal_adj_source source{&mTransit, 1 << 30};
    source.nod = mGraph->Wa();
    source.block = &mBlock;
    source.road = &b;
    RTE_multimodal_transfer_ctx ctx{};
    ctx.line = gcMdbMultiNone;
    for (RTE_multimodal_speed_type& s : ctx.speeds)
        s = {140, 100};
    RTE_multimodal_adj_query query{};
    query.mode_mask = 0xFFFF;
    query.want_entrances = 1;
    const std::uint32_t street = 1001;
    query.want_line = &street;
    _RTE_multimodal_adj_type adjs[4];
    std::uint32_t n = 0;
    const RTE_multimodal_node_type road{mIds[1], 7, RTE_MULTIMODAL_ROAD};
    ASSERT_EQ(RTE_get_multimodal_adjs(&source, &road, &query, &ctx, adjs, 4, &n), 0);
    ASSERT_EQ(n, 1u) << "only the entrance on the street asked for";
    EXPECT_EQ(adjs[0].node_id, 2u);
    // The 3 m along the street and 7 m off it become seconds here: 2001 / 280 is 7 in whole
    // numbers.
    EXPECT_EQ(adjs[0].travel, (2 * 100 * 10 + 1) / (2 * 140u)) << "10 m at 1.4 m/s";

    // The road family needs no transit data; the access family reads the routing graph.
    source.transit = nullptr;
    const RTE_multimodal_node_type access{1, 7, RTE_MULTIMODAL_ACCESS};
    ASSERT_EQ(RTE_get_multimodal_adjs(&source, &access, nullptr, nullptr, adjs, 4, &n), 0);
    EXPECT_EQ(n, 2u);
    const RTE_multimodal_node_type entrance{1, 7, RTE_MULTIMODAL_ENTRANCE};
    // An entrance is expanded from the transit data, so with none given the answer is 3.
    EXPECT_EQ(RTE_get_multimodal_adjs(&source, &entrance, nullptr, nullptr, adjs, 4, &n), 3);
}

TEST_F(TransitRoadTest, NearestStopAmongTheEntrances)
{
    MDB_rte_node_info_type b = Road(1);
    RTE_multimodal_adj_source source{&mTransit, 1 << 30};
    source.nod = mGraph->Wa();
    source.block = &mBlock;
    source.road = &b;
    // Stop 2 has the same latitude and differs by 0x10 << 8 in longitude, while stop 1 is at
    // latitude 0x2000 << 8, far to the north.
    const scposn_type near_c{0x80 << 8, 0};
    _RTE_multimodal_adj_type adj{};
    std::uint32_t distance = 0;
    ASSERT_EQ(RTE_get_nearest_stop(&source, &near_c, &adj, &distance), 0);
    EXPECT_EQ(adj.kind, RTE_MULTIMODAL_STOP);
    EXPECT_EQ(adj.node_id, 2u);
    EXPECT_EQ(adj.walk_b, 40u) << "the entrance's walk to its stop";
    EXPECT_EQ(adj.line_id, gcMdbMultiNone);
    const scposn_type stop{adj.lat, adj.lon};
    RTE_position_factor_type factor{};
    rte_init_position_factor(&factor, near_c.lat);
    EXPECT_EQ(distance, rte_octagonal_distance(factor.cos_lat, &near_c, &stop));
    MDB_rte_node_info_type a = Road(0);
    // The search goes through the road node's entrances: A lists none, so a stop elsewhere in the
    // data is not found.
    source.road = &a;
    EXPECT_EQ(RTE_get_nearest_stop(&source, &near_c, &adj, &distance), 3);
}

TEST_F(TransitRoadTest, TheRoutingGraphAsksForANodesEntrances)
{
    // The node access reader of the routing graph and the map-point query see the same two.
    _MDB_rte_node_access_type acc[2] = {};
    std::uint32_t count = 0;
    ASSERT_EQ(MDB_get_node_access_adjs(mGraph->Wa(), mIds[1], acc, 2, &count), 0);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(acc[0].node_id, 2u);
    EXPECT_EQ(acc[0].link_ref, 1001u);
    EXPECT_EQ(acc[0].value1 + acc[0].value2, 10u);
    EXPECT_EQ(acc[1].kind, 2) << "the second's direction";
    // Room for one of the two entrances gives status 2, not a shortened list reported as a
    // success.
    EXPECT_EQ(MDB_get_node_access_adjs(mGraph->Wa(), mIds[1], acc, 1, &count), 2);
    // A node without entrances is a success with count 0 here, but status 3 from
    // MDB_get_multi_node_entrances below.
    ASSERT_EQ(MDB_get_node_access_adjs(mGraph->Wa(), mIds[0], acc, 2, &count), 0);
    EXPECT_EQ(count, 0u);

    MDB_adj_node_info_type adjs[gcMdbMaxAccessAdjs];
    ASSERT_EQ(MDB_get_multi_node_entrances(mGraph->Wa(), mIds[1], adjs, 0, &count), 0);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(adjs[1].node_id, 1u);
    EXPECT_EQ(adjs[1].link_ref, 1000u);
    EXPECT_EQ(adjs[1].dist, LinkAB() - 20 + 5);
    EXPECT_EQ(adjs[1].adj_flags, 0u);
    EXPECT_EQ(adjs[1].link_ndx, 0xFF);
    EXPECT_EQ(MDB_get_multi_node_entrances(mGraph->Wa(), mIds[0], adjs, 0, &count), 3);
    EXPECT_EQ(count, 0u);
}
} // namespace
