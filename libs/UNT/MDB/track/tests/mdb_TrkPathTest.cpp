/*
 * Tests the store that keeps paths as linked nodes in one byte area, where several heads can share
 * their older nodes. Appending takes a node, deleting a path hands its unshared nodes to a
 * balanced tree of free nodes, and compaction closes the gaps they leave. A finished path is then
 * written out as route nodes over that same area. Tests that need the area build a fresh
 * PathStore, whose fp and fb cursors go by address into the calls that take or give back space.
 */
#include "UNT/MDB/track/mdb_TrkPath.h"

#include "UNT/MDB/route/mdb_RteCalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace
{

// A work area, a route header and a node area in one byte buffer.
struct PathStore
{
    // The buffer is counted in 64-bit words so that the structures laid over it are aligned; the
    // added word covers the remainder of the division. The vector zeroes the memory, so the
    // counters and the free tree start empty.
    explicit PathStore(std::uint32_t area_nodes = 64)
        : mem((sizeof(trk_wa_t) + gcMdbRteHdrSize + area_nodes * gcMdbRteNodeSize) / 8 + 1)
    {
        auto* base = reinterpret_cast<std::uint8_t*>(mem.data());
        wa = reinterpret_cast<trk_wa_t*>(base);
        MDB_init_rte_srch_wa(&req);
        wa->search_wa = &req;
        wa->route = reinterpret_cast<MDB_rte_type*>(base + sizeof(trk_wa_t));
        wa->route_end = base + sizeof(trk_wa_t) + gcMdbRteHdrSize;
        wa->route->nodes = reinterpret_cast<MDB_rte_node_id_type*>(wa->route_end);
        wa->free_bytes = area_nodes * gcMdbRteNodeSize;
        // fp and fb are working copies. The work area's own route_end stays at the start of the
        // node area while nodes are appended, and the compaction test measures from it.
        fp = wa->route_end;
        fb = wa->free_bytes;
    }
    _trk_path_node_id* Add(trk_path_head_t& head, std::uint32_t tag)
    {
        _trk_path_node_id f{};
        f.map_id = tag;
        f.length = tag;
        f.posn = {static_cast<std::int32_t>(tag) * 0x1000, 0};
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(trk_path_append(wa, &fp, &fb, &head, f), 0);
        return head.newest;
    }
    // The map ids of a head's chain, newest first.
    std::vector<std::uint32_t> Chain(const trk_path_head_t& head)
    {
        std::vector<std::uint32_t> out;
        // The limit of 1000 ends the walk if a broken link makes the chain circular.
        for (const _trk_path_node_id* n = head.newest; n != nullptr && out.size() < 1000;
             n = trk_node_at(wa, n->older))
            out.push_back(n->map_id);
        return out;
    }
    std::vector<std::uint64_t> mem;
    trk_wa_t* wa;
    MDB_rte_srch_wa_type req{};
    std::uint8_t* fp;
    std::uint32_t fb;
};

// The height of a subtree, checking order, balances and the bound; -1 when something fails.
int PathTreeHeight(const _trk_path_free_node* n, const void* low, const void* high)
{
    if (n == nullptr)
        return 0;
    // Nodes are ordered by their own address, so each subtree must lie strictly between the
    // ancestors that bound it.
    if ((low != nullptr && n <= low) || (high != nullptr && n >= high))
        return -1;
    const int l = PathTreeHeight(n->lower, low, n), h = PathTreeHeight(n->higher, n, high);
    // The stored balance is the higher side's height minus the lower side's: a node with only one
    // leaf, on the higher side, has 1 - 0 = 1. A failure below is passed up as -1.
    if (l < 0 || h < 0 || h - l != n->bal)
        return -1;
    return std::max(l, h) + 1;
}

TEST(TrkPathTest, TreeStaysBalancedOverRandomOperations)
{
    // The addresses are the keys, so this vector must not be resized while the tree is in use.
    std::vector<_trk_path_free_node> nodes(600);
    trk_free_avl_avl tree{nullptr};
    std::set<std::size_t> in;
    std::mt19937 rng(188);
    for (int op = 0; op < 10000; ++op)
    {
        // A drawn node changes sides: it is removed if present and inserted if absent, so no node
        // is inserted twice.
        const std::size_t i = rng() % nodes.size();
        if (in.count(i) != 0)
        {
            ASSERT_EQ(trk_free_avl_remove(&tree, &nodes[i]), &nodes[i]);
            in.erase(i);
        }
        else
        {
            ASSERT_EQ(trk_free_avl_insert(&tree, &nodes[i]), 0);
            in.insert(i);
        }
        if (op % 97 == 0 || op == 9999)
        {
            const int h = PathTreeHeight(tree.root, nullptr, nullptr);
            ASSERT_GE(h, 0) << op;
            // An AVL tree of n nodes is at most 1.44 log2(n + 2) high.
            EXPECT_LE(h, 1.45 * std::log2(in.size() + 2.0)) << op;
        }
    }
    // A node not in the tree is not found.
    const std::size_t out = *in.begin() == 0 ? 1 : 0;
    // If index 0 is in the tree the candidate is 1, which may be in it too, and then there is
    // nothing to check.
    if (in.count(out) == 0)
    {
        EXPECT_EQ(trk_free_avl_remove(&tree, &nodes[out]), nullptr);
    }
}

TEST(TrkPathTest, DamagedTreeStopsAtTheStackDepth)
{
    PathStore s;
    std::vector<_trk_path_free_node> nodes(3);
    trk_free_avl_avl tree{&nodes[1]};
    // The root is its own child on both sides, so a descent never meets a null link. nodes[0] lies
    // below it and nodes[2] above it, which tries both directions.
    nodes[1] = {&nodes[1], &nodes[1], 0, 0};
    EXPECT_EQ(trk_free_avl_insert(&tree, &nodes[0]), 1);
    EXPECT_EQ(trk_free_avl_remove(&tree, &nodes[2]), nullptr);
    s.wa->free_tree = tree;
    s.wa->free_cnt = 1;
    EXPECT_EQ(defrag_paths(s.wa, &s.fp, &s.fb, nullptr, 0, nullptr, 0), 1);
}

TEST(TrkPathTest, SharedPrefixIsReleasedOnce)
{
    PathStore s;
    trk_path_head_t a{}, b{};
    s.Add(a, 1);
    _trk_path_node_id* shared = s.Add(a, 2);
    s.Add(a, 3);
    s.Add(a, 4);
    // Setting a head by hand leaves refs alone; the count is of newer nodes linking to this one,
    // here 3 and 5, and not of heads.
    b.newest = shared;
    s.Add(b, 5);
    EXPECT_EQ(shared->refs, 2);
    // Nodes 4 and 3 are released. Node 2 only drops from two references to one, which ends the
    // release there and keeps 2 and 1 for the other path.
    ASSERT_EQ(delete_path(s.wa, &a), 0);
    EXPECT_EQ(a.newest, nullptr);
    EXPECT_EQ(s.wa->free_cnt, 2u);
    EXPECT_EQ(shared->refs, 1);
    EXPECT_EQ(s.Chain(b), (std::vector<std::uint32_t>{5, 2, 1}));
    // Released nodes come back before fresh space.
    std::uint8_t* const fp = s.fp;
    s.Add(b, 6);
    EXPECT_EQ(s.fp, fp);
    EXPECT_EQ(s.wa->free_cnt, 1u);
}

TEST(TrkPathTest, CompactionKeepsChainsAndMovesOnlyAboveFreeNodes)
{
    // Free nodes only at the top: the pointers below stay as they are.
    {
        PathStore s;
        trk_path_head_t a{}, b{}, c{};
        s.Add(a, 1);
        _trk_path_node_id* two = s.Add(a, 2);
        // Both heads branch off node 2, so the area holds 1 to 5 in order and deleting c frees
        // just the top two.
        b.newest = c.newest = two;
        _trk_path_node_id* three = s.Add(b, 3);
        s.Add(c, 4);
        s.Add(c, 5);
        ASSERT_EQ(delete_path(s.wa, &c), 0);
        EXPECT_EQ(two->refs, 1);
        std::uint8_t* const fp = s.fp;
        ASSERT_EQ(defrag_paths(s.wa, &s.fp, &s.fb, &b, 1, &c, 0), 0);
        EXPECT_EQ(b.newest, three);
        EXPECT_EQ(trk_node_at(s.wa, three->older), two);
        EXPECT_EQ(s.fp, fp - 2 * gcMdbRteNodeSize);
        EXPECT_EQ(s.Chain(b), (std::vector<std::uint32_t>{3, 2, 1}));
        EXPECT_EQ(s.wa->free_cnt, 0u);
        EXPECT_EQ(s.wa->fresh_cnt, 3u);
    }
    // Free nodes between live ones: every chain still reads the same, the area is dense.
    {
        PathStore s;
        trk_path_head_t heads[2][gcTrkHeads]{};
        for (std::uint32_t i = 1; i <= 20; ++i)
            s.Add(heads[0][i % 3], i);
        // Head 1 owned 1, 4, ... 19, so seven gaps are spread among the 13 nodes of the other two
        // heads.
        ASSERT_EQ(delete_path(s.wa, &heads[0][1]), 0);
        std::vector<std::uint32_t> zero = s.Chain(heads[0][0]), two = s.Chain(heads[0][2]);
        // A head in the second array shares a chain with one in the first; both must end up at the
        // same moved node.
        heads[1][4].newest = heads[0][2].newest;
        // Each mask selects heads by bit: 0 and 2 of the first array, 4 of the second.
        ASSERT_EQ(defrag_paths(s.wa, &s.fp, &s.fb, heads[0], 0b101, heads[1], 0b10000), 0);
        EXPECT_EQ(s.Chain(heads[0][0]), zero);
        EXPECT_EQ(s.Chain(heads[0][2]), two);
        EXPECT_EQ(heads[1][4].newest, heads[0][2].newest);
        EXPECT_EQ(s.fp, s.wa->route_end + (zero.size() + two.size()) * gcMdbRteNodeSize);
    }
}

// A position at distance r from `from` in the given direction byte (found with the engine's
// own direction of the offset).
scposn_type PathAt(const scposn_type& from, std::uint8_t direction)
{
    constexpr double r = 40000.0;
    // Walks the circle clockwise from north in steps much finer than a direction byte and returns
    // the first offset that the engine itself puts in the wanted direction.
    for (int k = 0; k < 65536; ++k)
    {
        const double a = k * 2 * M_PI / 65536;
        const auto dlon = static_cast<std::int32_t>(r * std::sin(a));
        const auto dlat = static_cast<std::int32_t>(r * std::cos(a));
        if (mdb_cmpt_angle(dlon, dlat, 0x7FFFFFFF) == direction)
            return {from.lat + dlat, from.lon + dlon};
    }
    ADD_FAILURE() << int{direction};
    return from;
}

TEST(TrkPathTest, JointIsAUTurnFrom112To144)
{
    const scposn_type start{0x200000, 0x300000};
    // The rows sit on both sides of each limit: 112 and 144 are the outermost turns that still
    // give kind 4.
    for (const auto& [reversal, kind] :
         std::vector<std::pair<int, int>>{{111, 0}, {112, 4}, {144, 4}, {145, 0}})
    {
        PathStore s;
        s.req.start_goal.posn = start;
        s.req.start_goal.map_id = 9;
        s.req.start_goal.link_id = 0x123456;
        trk_path_head_t h{};
        // The path came in with direction `reversal` and leaves north (0).
        _trk_path_node_id before{};
        before.length = 5;
        // The previous point lies opposite to the direction of travel, hence the 128. The cast
        // wraps: for 144, 272 becomes 16, and coming from direction 16 means travelling towards
        // 144.
        before.posn = PathAt(start, static_cast<std::uint8_t>(128 + reversal));
        ASSERT_EQ(trk_path_append(s.wa, &s.fp, &s.fb, &h, before), 0);
        h.end_goal.posn = PathAt(start, 0);
        MDB_rte_type leg{};
        leg.first_length = 7;
        ASSERT_EQ(create_new_path(s.wa, &s.fp, &s.fb, &h, &leg, 0x7FFFFFFF, nullptr), 0);
        ASSERT_NE(h.newest->older, 0u);
        EXPECT_EQ(h.newest->maneuver, kind) << reversal;
        EXPECT_EQ(h.newest->length, 7u);
        EXPECT_EQ(h.newest->elev, gcTrkNoElevation);
        EXPECT_EQ(h.newest->map_id, 9u);
        // The 24-bit link id is stored in two parts, 0x3456 low and 0x12 high.
        EXPECT_EQ(h.newest->link_id_lo | h.newest->link_id_hi << 16, 0x123456);
    }
}

TEST(TrkPathTest, EmptyLegWithAMarkVisitsIt)
{
    for (const bool has_path : {false, true})
    {
        PathStore s;
        s.req.start_goal.posn = {0x1000, 0x1000};
        trk_path_head_t h{};
        // This node lies west of the start, so the path arrives heading east and leaves
        // north-east. That turn is far below 112, so the joint gets kind 0 instead of a start.
        if (has_path)
            s.Add(h, 1);
        h.end_goal.posn = {0x2000, 0x2000};
        const scposn_type track[2] = {{0x2100, 0x2000}, {0x3000, 0x3000}};
        MDB_rte_type leg{};
        ASSERT_EQ(create_new_path(s.wa, &s.fp, &s.fb, &h, &leg, 0x7FFFFFFF, &track[1]), 0);
        std::vector<std::pair<int, scposn_type>> got;
        const _trk_path_node_id* n = h.newest;
        for (int i = 0; i < 4; ++i, n = trk_node_at(s.wa, n->older))
            got.insert(got.begin(), {n->maneuver, n->posn});
        const std::vector<std::pair<int, scposn_type>> want{
            {has_path ? 0 : gcTrkTurnStart, {0x1000, 0x1000}},
            {gcTrkTurnArrival, {0x2000, 0x2000}},
            {gcTrkTurnArrival, track[1]},
            {gcTrkTurnStart, {0x2000, 0x2000}}};
        EXPECT_EQ(got, want) << has_path;
    }
}

TEST(TrkPathTest, LegNodesMergeAndThePathIsWrittenInOrder)
{
    PathStore s;
    s.req.start_goal.posn = {0x1000, 0x1000};
    s.req.start_goal.link_id = 1;
    trk_path_head_t h{}, other{};
    std::vector<MDB_rte_node_id_type> nodes(3);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        // Links 2, 2 and 3: the first two nodes can merge, with length 10 + 11 = 21, and the third
        // stays separate.
        mdb_rte_node_set_link_id(&nodes[i], i < 2 ? 2 : 3);
        nodes[i].length = 10 + i;
        nodes[i].time = 1;
        nodes[i].posn = {0x1000 + static_cast<std::int32_t>(i + 1) * 0x100, 0x1000};
        nodes[i].hist_delta = 77;
    }
    nodes[2].spare_a = 23;
    MDB_rte_type leg{};
    leg.node_count = 3;
    leg.nodes = nodes.data();
    leg.first_length = 4;
    // Nodes of another path lie before and after those of h, so the route comes out right only if
    // the links are followed, not the order in memory.
    s.Add(other, 99);
    ASSERT_EQ(create_new_path(s.wa, &s.fp, &s.fb, &h, &leg, 0x7FFFFFFF, nullptr), 0);
    s.Add(other, 98);
    // Start, the second leg node merged into the first, the arrival.
    ASSERT_EQ(s.Chain(h).size(), 3u);
    // The route is written from the start of the area that holds the path nodes, so the chain has
    // to be read before this call.
    update_converted_rte(s.wa, s.fp, &h);
    const MDB_rte_type* route = s.wa->route;
    ASSERT_EQ(route->node_count, 3u);
    EXPECT_EQ(route->nodes[0].spare_a, gcTrkTurnStart);
    EXPECT_EQ(route->nodes[0].length, 4u);
    EXPECT_EQ(route->nodes[1].length, 21u);
    EXPECT_EQ(route->nodes[1].hist_delta, 0u);
    EXPECT_EQ(route->nodes[1].posn, nodes[0].posn);
    EXPECT_EQ(route->nodes[2].spare_a, 23);
    EXPECT_EQ(route->nodes[2].hist_delta, 77u);
    EXPECT_EQ(route->length, 4u + 21 + 12);
    EXPECT_EQ(route->time, 3u);
    EXPECT_EQ(s.wa->route_end, reinterpret_cast<std::uint8_t*>(route->nodes + 3));
}

TEST(TrkPathTest, NoSpaceGivesTwo)
{
    PathStore s(1);
    trk_path_head_t h{};
    s.Add(h, 1);
    _trk_path_node_id* n = nullptr;
    EXPECT_EQ(alloc_path_node(s.wa, &s.fp, &s.fb, &n), 2);
    // The refused request is counted too: one node handed out and one that did not fit.
    EXPECT_EQ(s.wa->fresh_cnt, 2u);
}

} // namespace
