/*
 * Builds small node graphs with the map writer and reads them back through the route node access
 * calls. The fixture opens a three-node graph and joins a block cache to a search record; single
 * tests then hang a node cache or an adjacency cache on that same record, so a lookup may be
 * answered from a cache or from the graph. Hit and miss counters and the graph's read counter tell
 * the two apart. Two further tests do without the fixture: one drives the adjacency cache past its
 * bounds, the other splits one link into sections.
 */
#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_RteNod.h"

#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Three nodes of one block: link 0 (ref 1000) from node 0 to 1, link 1 (ref 1001) from node 1
// to 2.
class NodeAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The adjacency lists have to be written into g before the test graph is built from it.
        // The same call fills mLayout, from which the tests take their node ids.
        mdbw::NodGraph_t g;
        g.blocks2 = {NodThreeNodeBlock()};
        mdbw::NodAdjLists(g, {{0, 0, 0, 1, 0, 1}, {0, 1, 0, 2, 1, 0}}, true, &mLayout);
        mGraph = std::make_unique<NodTestGraph_t>(g);
        ASSERT_EQ(mGraph->OpenStatus(), 0);
        mIds = mLayout.node_ids[0];
        // Only the block cache is joined here. The other two pointers stay null until a test sets
        // mSearch.nodes or mSearch.adjs, so those caches are out of play by default.
        mSearch = {&mCache, nullptr, nullptr};
        // The cache works on the fixture's own array, so the entry count below must not exceed the
        // length of mBlocks.
        mCache.blk_entries = mBlocks;
        mCache.n_blk_entries = 4;
    }

    mdbw::NodGraphLayout_t mLayout;
    std::unique_ptr<NodTestGraph_t> mGraph;
    std::vector<std::uint32_t> mIds;
    MDB_rte_node_block_type mBlocks[4]{};
    _MDB_rte_adj_link_cache_type mCache{};
    RTE_node_access_type mSearch{};
};

TEST_F(NodeAccessTest, OneAdjacencyByReferenceOrIndex)
{
    MDB_adj_node_info_type adj{};
    // The flag after the link number tells how to read it: with false, 1000 is a link reference.
    ASSERT_EQ(RTE_get_node_adjacency(&mSearch, mGraph->Wa(), mIds[0], mIds[1], 1000, false, &adj),
              0);
    EXPECT_EQ(adj.node_id, mIds[1]);
    EXPECT_EQ(adj.link_ref, 1000u);
    EXPECT_EQ(RTE_get_link_id_from_node(&mSearch, mGraph->Wa(), mIds[1], 1, 0, false), 1001u);
    // Node 1 has no adjacency 255; the answer is then all ones in place of a link reference.
    EXPECT_EQ(RTE_get_link_id_from_node(&mSearch, mGraph->Wa(), mIds[1], 255, 0, false),
              0xFFFFFFFFu);
    adj = {};
    // With true the 1 is a link index, and link 1 carries reference 1001. The null search record
    // shows that the lookup also works with no cache joined.
    ASSERT_EQ(RTE_get_node_adjacency(nullptr, mGraph->Wa(), mIds[1], mIds[2], 1, true, &adj), 0);
    EXPECT_EQ(adj.link_ref, 1001u);
    // Node 0 has no link to node 2.
    EXPECT_EQ(RTE_get_node_adjacency(&mSearch, mGraph->Wa(), mIds[0], mIds[2], 1001, false, &adj),
              3);
    // Hits and misses are added because it does not matter here which lookup found the block kept;
    // a sum of 0 would mean the block cache was never asked.
    EXPECT_GT(mCache.blk_hits + mCache.blk_misses, 0u);
}

TEST_F(NodeAccessTest, AlongALinkInEachDirection)
{
    MDB_adj_node_info_type adj{};
    // The number after the reference is the direction: 1 follows the link from its start to its
    // end, 0 goes against it. From node 1, link 1001 leads on to node 2 and link 1000 back to node
    // 0.
    ASSERT_EQ(RTE_get_node_adjacency_along_link(&mSearch, mGraph->Wa(), mIds[1], 1001, 1, &adj), 0);
    EXPECT_EQ(adj.node_id, mIds[2]);
    ASSERT_EQ(RTE_get_node_adjacency_along_link(&mSearch, mGraph->Wa(), mIds[1], 1000, 0, &adj), 0);
    EXPECT_EQ(adj.node_id, mIds[0]);
    // Link 1000 ends at node 1, so nothing lies ahead on it in its own direction, and the status
    // is 3, as for two nodes that share no link.
    EXPECT_EQ(RTE_get_node_adjacency_along_link(&mSearch, mGraph->Wa(), mIds[1], 1000, 1, &adj), 3);
}

TEST_F(NodeAccessTest, EngineTableReachesTheAdjacencyList)
{
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type node{};
    // This entry of the table is given the node in offset, whereas the RTE_get_node_info tests set
    // node_id.
    node.offset = mIds[1];
    ASSERT_EQ(mdb_seams().get_node_info(mGraph->Wa(), &block, &node), 0);
    MDB_adj_node_info_type adjs[4];
    std::uint32_t count = 0;
    ASSERT_EQ(mdb_seams().rte_get_node_adj_list(mGraph->Wa(), &node, &block, adjs, 4, &count), 0);
    ASSERT_EQ(count, 2u);
    // Comparing sums accepts the two neighbours in either order.
    EXPECT_EQ(adjs[0].node_id + adjs[1].node_id, mIds[0] + mIds[2]);
}
TEST_F(NodeAccessTest, NodesComeFromTheNodeCacheOfTheirMap)
{
    MDB_rte_node_info_type entries[2]{};
    // Room for two nodes in a graph of three, so that the third one read must replace another.
    RTE_node_cache_type nodes{entries, 0, 0, 2};
    mSearch.nodes = &nodes;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type first{}, again{};
    first.node_id = again.node_id = mIds[1];
    ASSERT_EQ(RTE_get_node_info(mGraph->Wa(), &block, &first, &mSearch), 0);
    ASSERT_EQ(RTE_get_node_info(mGraph->Wa(), &block, &again, &mSearch), 0);
    EXPECT_EQ(nodes.node_misses, 1u);
    EXPECT_EQ(nodes.node_hits, 1u);
    EXPECT_EQ(again.lat, first.lat);
    EXPECT_EQ(again.offset, first.offset);
    EXPECT_EQ(again.map_id, mGraph->Wa()->map_id);
    EXPECT_EQ(block.blk_id, first.blk_id);
    MDB_rte_node_block_type direct{};
    ASSERT_EQ(RTE_get_cached_node_blk_by_node(mIds[1], 0, mGraph->Wa(), &direct, &mSearch), 0);
    EXPECT_EQ(direct.blk_id, first.blk_id);
    // An id that belongs to no node of the graph gives status 1.
    EXPECT_EQ(RTE_get_cached_node_blk_by_node(0xFFFFFF, 0, mGraph->Wa(), &direct, &mSearch), 1);
    // Two more nodes push node 1 out; the same id in another map is another node.
    for (const std::uint32_t id : {mIds[0], mIds[2]})
    {
        MDB_rte_node_info_type n{};
        n.node_id = id;
        ASSERT_EQ(RTE_get_node_info(mGraph->Wa(), &block, &n, &mSearch), 0);
    }
    // Node 1 took slot 0 and node 0 slot 1; node 2 then came round to slot 0 again.
    EXPECT_EQ(entries[0].node_id, mIds[2]);
    EXPECT_EQ(entries[1].node_id, mIds[0]);
    mGraph->Wa()->map_id = 8;
    MDB_rte_node_info_type other{};
    other.node_id = mIds[2];
    ASSERT_EQ(RTE_get_node_info(mGraph->Wa(), &block, &other, &mSearch), 0);
    // The misses are node 1, node 0 and node 2 in the first map, then node 2 once more in map 8,
    // although an entry with its id was still held.
    EXPECT_EQ(nodes.node_misses, 4u);
    EXPECT_EQ(other.map_id, 8u);
}
// The log form of a list, to compare lists field by field.
std::vector<std::uint8_t> NodeAccessLog(const MDB_adj_node_info_type* adjs, std::uint32_t count)
{
    // Entry i starts at i * gcMdbAdjLogSize. Comparing these bytes leaves out any padding in the
    // structs, which could differ between equal adjacencies.
    std::vector<std::uint8_t> out(std::size_t{count} * gcMdbAdjLogSize);
    for (std::uint32_t i = 0; i < count; ++i)
        mdb_rte_log_adj(&adjs[i], out.data() + std::size_t{i} * gcMdbAdjLogSize);
    return out;
}

TEST_F(NodeAccessTest, AWholeListIsDecodedOnceAndServedAgainWithoutFileReads)
{
    RTE_adj_cache_type kept;
    // One cache object keeps both node records and adjacency lists, with separate counters:
    // node_hits for the former, hits for the latter.
    mSearch.adjs = &kept;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type node{};
    node.node_id = mIds[1];
    ASSERT_EQ(RTE_get_node_info(mGraph->Wa(), &block, &node, &mSearch), 0);
    // The node and its block a second time: from the kept record, as read.
    const std::uint64_t node_reads = mGraph->Reads();
    MDB_rte_node_block_type block2{};
    MDB_rte_node_info_type node2{};
    node2.node_id = mIds[1];
    ASSERT_EQ(RTE_get_node_info(mGraph->Wa(), &block2, &node2, &mSearch), 0);
    EXPECT_EQ(mGraph->Reads(), node_reads);
    EXPECT_EQ(kept.node_hits, 1u);
    EXPECT_EQ(node2.lat, node.lat);
    EXPECT_EQ(node2.map_id, node.map_id);
    EXPECT_EQ(block2.blk_id, block.blk_id);
    EXPECT_EQ(block2.n_links, block.n_links);
    MDB_adj_node_info_type first[4], again[4];
    std::uint32_t count = 0, end = 0, count2 = 0, end2 = 0;
    ASSERT_EQ(RTE_get_node_adj_list(mGraph->Wa(), &mSearch, &node, &block, 0, first, 4, &count,
                                    &end, nullptr, nullptr, 0),
              0);
    ASSERT_EQ(count, 2u);
    // Taken after the first list call, so the reads that decoded the list are not held against the
    // second call.
    const std::uint64_t reads = mGraph->Reads();
    ASSERT_EQ(RTE_get_node_adj_list(mGraph->Wa(), &mSearch, &node, &block, 0, again, 4, &count2,
                                    &end2, nullptr, nullptr, 0),
              0);
    EXPECT_EQ(mGraph->Reads(), reads);
    EXPECT_EQ(kept.hits, 1u);
    EXPECT_EQ(count2, count);
    EXPECT_EQ(end2, end);
    EXPECT_EQ(NodeAccessLog(again, count2), NodeAccessLog(first, count));
    // Less room than the list holds, a wanted link, another level or another map: read again,
    // as the reader answers them.
    EXPECT_EQ(RTE_get_node_adj_list(mGraph->Wa(), &mSearch, &node, &block, 0, again, 1, &count2,
                                    nullptr, nullptr, nullptr, 0),
              2);
    const std::uint32_t link = 1001;
    ASSERT_EQ(RTE_get_node_adj_list(mGraph->Wa(), &mSearch, &node, &block, 0, again, 4, &count2,
                                    nullptr, nullptr, &link, 0),
              0);
    // The wanted link narrows the list from two adjacencies to the one over 1001, so the kept full
    // list would be a wrong answer.
    EXPECT_EQ(count2, 1u);
    ASSERT_EQ(RTE_get_node_adj_list(mGraph->Wa(), &mSearch, &node, &block, 1, again, 4, &count2,
                                    nullptr, nullptr, nullptr, 0),
              0);
    mGraph->Wa()->map_id = 8;
    ASSERT_EQ(RTE_get_node_adj_list(mGraph->Wa(), &mSearch, &node, &block, 0, again, 4, &count2,
                                    nullptr, nullptr, nullptr, 0),
              0);
    // Still the single hit from before: none of the four calls since then was served from the kept
    // list.
    EXPECT_EQ(kept.hits, 1u);
    EXPECT_GT(mGraph->Reads(), reads);
    // A node record other than the one the list was kept for is not served from it.
    mGraph->Wa()->map_id = 7;
    MDB_rte_node_info_type moved = node;
    moved.lat += 0x100;
    EXPECT_EQ(rte_adj_cache_find(&kept, 7, &moved, 0, 0), nullptr);
    // The unchanged record is still found for map 7, so the calls made for map 8 did not displace
    // it.
    EXPECT_NE(rte_adj_cache_find(&kept, 7, &node, 0, 0), nullptr);
}

TEST(RteAdjCache, StaysWithinItsBoundsAndKeepsTheNewestList)
{
    RTE_adj_cache_type kept;
    std::vector<MDB_adj_node_info_type> list(4);
    MDB_rte_node_info_type node{};
    // Each list has four adjacencies, so gcRteAdjCacheAdjs / 4 lists fill the adjacency store.
    // Adding both limits and ten more passes either bound, whichever is reached first.
    const std::uint32_t n = gcRteAdjCacheLists + gcRteAdjCacheAdjs / 4 + 10;
    for (std::uint32_t id = 1; id <= n; ++id)
    {
        node.node_id = id;
        list[0].node_id = id;
        // The id goes in as the list end and as the first adjacency's node, so the entry found
        // afterwards can be recognised as the newest one.
        rte_adj_cache_store(&kept, 3, &node, 0, 0, list.data(), 4, id);
        ASSERT_LE(kept.lists.size(), gcRteAdjCacheLists);
        ASSERT_LE(kept.adjs.size(), gcRteAdjCacheAdjs);
        ASSERT_LE(kept.slots.size(), 4 * gcRteAdjCacheLists);
        const RTE_adj_cache_list_type* hit = rte_adj_cache_find(&kept, 3, &node, 0, 0);
        ASSERT_NE(hit, nullptr);
        ASSERT_EQ(hit->list_end, id);
        // first is an index into kept.adjs, the place where this list begins.
        ASSERT_EQ(kept.adjs[hit->first].node_id, id);
    }
    // More was stored than the bounds allow to be held, so something must have been dropped on the
    // way.
    EXPECT_GT(kept.flushes, 0u);
    // Node records alike.
    const MDB_rte_node_block_type block{};
    // Storing a node takes no map argument, so the record itself must carry the map id that the
    // lookup below asks for.
    node.map_id = 3;
    for (std::uint32_t id = 1; id <= gcRteAdjCacheLists + 10; ++id)
    {
        node.node_id = id;
        rte_adj_cache_store_node(&kept, &node, &block);
        ASSERT_LE(kept.nodes.size(), gcRteAdjCacheLists);
        ASSERT_LE(kept.slots.size(), 4 * gcRteAdjCacheLists);
        const RTE_adj_cache_node_type* hit = rte_adj_cache_find_node(&kept, 3, id);
        ASSERT_NE(hit, nullptr);
        ASSERT_EQ(hit->node.node_id, id);
    }
    EXPECT_EQ(rte_adj_cache_find_node(&kept, 4, gcRteAdjCacheLists), nullptr);
    // Map 0 is never kept.
    rte_adj_cache_store(&kept, 0, &node, 0, 0, list.data(), 4, 0);
    EXPECT_EQ(rte_adj_cache_find(&kept, 0, &node, 0, 0), nullptr);
}

TEST(RteNodeAccessSegs, SectionsOfALinkAcrossSeveralNodes)
{
    // Link 0 (ref 1000) runs from node 0 through node 1 to node 2, node 2 twice as far from
    // node 1 as node 1 from node 0.
    mdbw::NodGraph_t g;
    mdbw::NodBlock2_t b;
    b.flags = 8u << 2;
    // The gaps are 0x40 and 0x80, that is 64 and 128 of 192 parts before the shift: one third and
    // two thirds of the link.
    for (const int lat : {0, 0x40, 0xC0})
    {
        mdbw::NodNode2_t n;
        n.lat = lat << 8;
        b.nodes.push_back(n);
    }
    std::vector<mdbw::NodLink2_t> links(1);
    links[0].ref = 1000;
    mdbw::NodPutLinks2(b, links, false);
    mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
    g.blocks2 = {b};
    mdbw::NodGraphLayout_t layout;
    mdbw::NodAdjLists(g, {{0, 0, 0, 1, 0, 0}, {0, 1, 0, 2, 0, 0}}, true, &layout);
    NodTestGraph_t graph(g);
    ASSERT_EQ(graph.OpenStatus(), 0);
    const auto& ids = layout.node_ids[0];
    MDB_rte_node_info_type node{};
    node.node_id = ids[0];
    MDB_adj_node_info_type adj{};
    adj.node_id = ids[2];
    adj.link_ref = 1000;
    adj.adj_flags = 4; // forward
    MDB_adj_node_info_type first{};
    ASSERT_EQ(RTE_get_node_adjacency_along_link(nullptr, graph.Wa(), ids[0], 1000, 1, &first), 0);
    MDB_adj_node_info_type second{};
    ASSERT_EQ(RTE_get_node_adjacency_along_link(nullptr, graph.Wa(), ids[1], 1000, 1, &second), 0);
    // adj spans the whole way from node 0 to node 2, so its distance is the sum of the two hops,
    // each read from the graph first.
    adj.dist = first.dist + second.dist;
    RTE_seg_type segs[2];
    RTE_seg_list_type list{0, 0, segs, 0, 2};
    ASSERT_EQ(rte_get_segs_for_adjacency(nullptr, graph.Wa(), &node, &adj, &list), 0);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.link_ref, 1000u);
    EXPECT_EQ(segs[0].node, ids[0]);
    EXPECT_EQ(segs[0].next, ids[1]);
    EXPECT_EQ(segs[1].next, ids[2]);
    // 64 / 192 is 33.3 percent and 128 / 192 is 66.7; the tolerance of 1 allows for either
    // rounding.
    EXPECT_NEAR(segs[0].percent, 33, 1);
    EXPECT_NEAR(segs[1].percent, 66, 1);
    // No room for the second section.
    list.capacity = 1;
    EXPECT_EQ(rte_get_segs_for_adjacency(nullptr, graph.Wa(), &node, &adj, &list), 2);
}
} // namespace
