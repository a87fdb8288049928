/*
 * Checks the format-2 adjacency list reader on graphs written in memory. AdjTestReadBack describes
 * whole graphs as links, has them coded both compactly and sequentially and compares what is read
 * with those links; AdjTestLists instead takes records spelled out field by field, for the finer
 * cases. Both end in AdjTestDecode, which reads the block header, then the node, then the list.
 * Lists refer to nodes in the same block by differences of node ids, and the ids depend on the
 * lengths of the lists, so the layout has to be final before a graph is opened and ids are
 * compared.
 */
#include "UNT/MDB/graph/mdb_RteAdj.h"

#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"

#include "mdb_NodTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace
{
// Map units per metre at the equator.
constexpr double kAdjTestUnitsPerMetre = 4294967296.0 / 40076594.0;

// What a caller asks of one node's list.
struct AdjTestAsk_t
{
    std::uint8_t max_entries = 64;
    std::uint8_t min_level = 0;
    // An empty optional becomes a null pointer in the request, which means no filter. A plain
    // value would not do for want_dir, where 0 means backward.
    std::optional<std::uint32_t> want_node;
    std::optional<std::uint8_t> want_dir;
};

// The status starts as a failure so that an unset result cannot pass for success. On status 2 the
// entries hold what fitted.
struct AdjTestResult_t
{
    int status = 1;
    std::vector<MDB_adj_node_info_type> entries;
};

// Reads one list in the order the reader needs: the block header fills blk, the node lookup uses
// blk and fills info, and the list request points at both. A failure in either of the first two
// steps returns its status with no entries.
AdjTestResult_t AdjTestDecode(NodTestGraph_t& graph, std::size_t block, std::size_t node,
                              const AdjTestAsk_t& ask = {})
{
    MDB_rte_node_block_type blk{};
    blk.blk_id = graph.Layout().block_ids[block];
    blk.map_id = graph.Wa()->map_id;
    AdjTestResult_t r;
    if ((r.status = mdb_get_node_block_header_frmt2(graph.Nod(), &blk)) != 0)
        return r;
    MDB_rte_node_info_type info{};
    info.node_id = graph.Layout().node_ids[block][node];
    if ((r.status = mdb_rte_get_node_info_frmt2(graph.Nod(), &blk, &info, 0)) != 0)
        return r;
    // Sized before its address goes into req, and left alone until the call is over, because a
    // resize could move the buffer. Afterwards it is cut down to the number of entries stored.
    r.entries.resize(ask.max_entries);
    std::uint32_t end = 0;
    // Filled by position, so the values have to stay in the order of the type's members.
    MDB_rte_adj_wa_type req{graph.Nod(),   &info,           &blk,    0,       r.entries.data(),
                            ask.min_level, ask.max_entries, &end,    nullptr, nullptr,
                            nullptr,       nullptr,         nullptr, 0};
    req.want_node = ask.want_node ? &*ask.want_node : nullptr;
    req.want_dir = ask.want_dir ? &*ask.want_dir : nullptr;
    r.status = MDB_rte_get_node_adj_list_frmt2(graph.Wa(), &req, nullptr, nullptr);
    r.entries.resize(req.count_out);
    return r;
}

// A block of nodes at the given positions (in units of 2^8) with n_links two-way links.
mdbw::NodBlock2_t AdjTestBlock(const std::vector<std::pair<int, int>>& positions,
                               std::uint8_t n_links)
{
    mdbw::NodBlock2_t b;
    b.flags = 8u << 2; // 16-bit absolute references
    for (const auto& [lat, lon] : positions)
    {
        mdbw::NodNode2_t n;
        // A position of 0x100 becomes 0x10000 map units. Lengths expected further down are in
        // these units.
        n.lat = lat << 8;
        n.lon = lon << 8;
        b.nodes.push_back(n);
    }
    std::vector<mdbw::NodLink2_t> links(n_links);
    for (std::uint8_t i = 0; i < n_links; ++i)
    {
        // Reference and index differ by a fixed 1000, which lets the read-back check that an
        // entry's link_ref and link_ndx belong together.
        links[i].ref = 1000u + i;
        // Varies the speed class in bits 0 to 2 and the road class from bit 4, and leaves bit 3,
        // the one-way bit, clear. Link 5 gets 5 | 2 << 4 = 0x25.
        links[i].head = static_cast<std::uint8_t>(i % 8 | (i % 3) << 4);
    }
    mdbw::NodPutLinks2(b, links, false);
    mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
    return b;
}

// With a distance shift of 8, one stored distance unit is 256 map units, the same scale as the
// positions given to AdjTestBlock.
mdbw::NodGraph_t AdjTestGraph(std::vector<mdbw::NodBlock2_t> blocks)
{
    mdbw::NodGraph_t g;
    g.blk_shift = 0;
    g.node_shift = 0;
    g.nod_flags = 0; // distance shift 8
    g.blocks2 = std::move(blocks);
    return g;
}

// The lists of a graph in one coding read back: each link once forward at its from node and
// once backward at its to node, with equal lengths close to the straight distance, and bearings
// that point the way the link goes; sequential lists give back exactly what they store.
void AdjTestReadBackCoded(mdbw::NodGraph_t g, const std::vector<mdbw::NodAdjLink_t>& links,
                          bool sequential)
{
    // g is a copy of the caller's graph. NodAdjLists writes the lists into it, so it has to run
    // before the graph is opened, and the other coding can start again from the untouched source.
    mdbw::NodGraphLayout_t layout;
    mdbw::NodAdjLists(g, links, sequential, &layout);
    NodTestGraph_t graph(g);
    ASSERT_EQ(0, graph.OpenStatus());
    using Key_t = std::tuple<std::uint32_t, std::uint32_t, std::uint8_t, std::uint32_t>;
    // Keys are node, target node, link index and direction. A multiset also catches a record that
    // is read twice.
    std::multiset<Key_t> want, got;
    // Keyed by link index alone, without the block. Links with the same index in different blocks
    // therefore need equal lengths, as in the fixture with two blocks, where both links 0 are
    // 0x100 positions long.
    std::map<std::uint8_t, std::uint32_t> forward_dist;
    for (const mdbw::NodAdjLink_t& l : links)
    {
        const std::uint32_t a = layout.node_ids[l.from_block][l.from];
        const std::uint32_t b = layout.node_ids[l.to_block][l.to];
        want.insert({a, b, l.link, 1});
        // A link into another block is expected only at its from node; the far block has no
        // backward record for it.
        if (l.from_block == l.to_block)
            want.insert({b, a, l.link, 0});
    }
    for (std::size_t blk = 0; blk < g.blocks2.size(); ++blk)
        for (std::size_t n = 0; n < g.blocks2[blk].nodes.size(); ++n)
        {
            const AdjTestResult_t r = AdjTestDecode(graph, blk, n);
            ASSERT_EQ(0, r.status) << "block " << blk << " node " << n;
            const std::uint32_t me = layout.node_ids[blk][n];
            for (const MDB_adj_node_info_type& e : r.entries)
            {
                // Bit 2 of adj_flags is the direction: 1 forward, 0 backward.
                const std::uint32_t dir = e.adj_flags >> 2 & 1;
                got.insert({me, e.node_id, e.link_ndx, dir});
                EXPECT_EQ(1000u + e.link_ndx, e.link_ref);
                if (dir == 1)
                    forward_dist[e.link_ndx] = e.raw_dist;
            }
        }
    EXPECT_EQ(want, got);
    for (const mdbw::NodAdjLink_t& l : links)
    {
        const auto& a = g.blocks2[l.from_block].nodes[l.from];
        const auto& b = g.blocks2[l.to_block].nodes[l.to];
        // Taken in double, so neither the differences nor their squares can overflow.
        const double straight = std::hypot(double(b.lat) - a.lat, double(b.lon) - a.lon);
        // The margin is one stored distance unit, 256, plus a thousandth of the length. For the
        // single link of 0x300 by 0x100 positions the length is about 207243 and the margin about
        // 463.
        EXPECT_NEAR(straight, forward_dist[l.link], 256 + straight / 1000) << int(l.link);
        if (sequential)
        {
            EXPECT_EQ(mdbw::NodAdjSeqDist(a, b) << 8, forward_dist[l.link]) << int(l.link);
        }
        // A forward bearing within two steps of the compass direction (exact when stored).
        const std::uint8_t expect = mdbw::NodAdjSeqBearing(a, b);
        for (const MDB_adj_node_info_type& e : AdjTestDecode(graph, l.from_block, l.from).entries)
            if (e.link_ndx == l.link && (e.adj_flags >> 2 & 1))
            {
                // Bearings wrap at 256, so the difference is taken modulo 256 and small negative
                // ones appear near the top: 255 read for an expected 1 gives 254, which is two
                // steps off and accepted.
                const int diff = (e.bearing - expect + 256) % 256;
                EXPECT_TRUE(sequential ? diff == 0 : diff <= 2 || diff >= 254)
                    << int(l.link) << ": " << int(e.bearing) << " for " << int(expect);
                EXPECT_NEAR(straight / kAdjTestUnitsPerMetre, e.dist, 1 + straight / 1e5);
                // These links follow the straight line, so no entry carries a stored straightness.
                EXPECT_EQ(0xFF, e.straightness);
            }
    }
    // Backward records carry their forward record's length.
    for (std::size_t blk = 0; blk < g.blocks2.size(); ++blk)
        for (std::size_t n = 0; n < g.blocks2[blk].nodes.size(); ++n)
            for (const MDB_adj_node_info_type& e : AdjTestDecode(graph, blk, n).entries)
                if (!(e.adj_flags >> 2 & 1))
                {
                    // This needs the complete map from the first pass, since a backward record can
                    // come in a node before the one with its forward record.
                    EXPECT_EQ(forward_dist[e.link_ndx], e.raw_dist);
                }
}

// Runs the same graph through both codings. The trace names the one that failed.
void AdjTestReadBack(const mdbw::NodGraph_t& source, const std::vector<mdbw::NodAdjLink_t>& links)
{
    for (const bool sequential : {false, true})
    {
        SCOPED_TRACE(sequential ? "sequential" : "compact");
        AdjTestReadBackCoded(source, links, sequential);
    }
}

TEST(RteAdj, FixtureGraphsReadBackAsWritten)
{
    {
        SCOPED_TRACE("single link");
        AdjTestReadBack(AdjTestGraph({AdjTestBlock({{0, 0}, {0x300, 0x100}}, 1)}),
                        {{0, 0, 0, 1, 0}});
    }
    {
        SCOPED_TRACE("T junction");
        // Links to the east, west and south of node 0, so the list at the junction holds three
        // forward records and each arm holds one backward record.
        AdjTestReadBack(
            AdjTestGraph({AdjTestBlock({{0, 0}, {0, 0x400}, {0, -0x400}, {-0x400, 0}}, 3)}),
            {{0, 0, 0, 1, 0}, {0, 0, 0, 2, 1}, {0, 0, 0, 3, 2}});
    }
    {
        SCOPED_TRACE("one-way loop");
        // Closes on node 0, so every node has one forward and one backward record on different
        // links.
        AdjTestReadBack(AdjTestGraph({AdjTestBlock({{0, 0}, {0x200, 0x200}, {0, 0x400}}, 3)}),
                        {{0, 0, 0, 1, 0}, {0, 1, 0, 2, 1}, {0, 2, 0, 0, 2}});
    }
    {
        SCOPED_TRACE("3x3 grid");
        std::vector<std::pair<int, int>> pos;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                pos.emplace_back(r * 0x500, c * 0x500);
        std::vector<mdbw::NodAdjLink_t> links;
        for (std::uint32_t r = 0; r < 3; ++r)
            for (std::uint32_t c = 0; c < 3; ++c)
            {
                // Read before either push, so it is right for the link to the east only. The link
                // to the next row takes links.size() again, because the first push may have moved
                // it on.
                const auto l = static_cast<std::uint8_t>(links.size());
                if (c < 2)
                    links.push_back({0, r * 3 + c, 0, r * 3 + c + 1, l});
                if (r < 2)
                    links.push_back(
                        {0, r * 3 + c, 0, r * 3 + c + 3, static_cast<std::uint8_t>(links.size())});
            }
        // Two links in each of three rows and three between each pair of rows make 12, the number
        // of links the block has to hold.
        AdjTestReadBack(AdjTestGraph({AdjTestBlock(pos, 12)}), links);
    }
    {
        SCOPED_TRACE("a node with 30 adjacencies");
        // Node 0 is the hub and link i goes to node i + 1, one every 12 degrees. Thirty forward
        // records still fit; ThirtyOneForwardPairsAreTooMany covers one more.
        std::vector<std::pair<int, int>> pos{{0, 0}};
        std::vector<mdbw::NodAdjLink_t> links;
        for (std::uint32_t i = 0; i < 30; ++i)
        {
            const double a = 2 * M_PI * i / 30;
            pos.emplace_back(static_cast<int>(0x800 * std::cos(a)),
                             static_cast<int>(0x800 * std::sin(a)));
            links.push_back({0, 0, 0, i + 1, static_cast<std::uint8_t>(i)});
        }
        AdjTestReadBack(AdjTestGraph({AdjTestBlock(pos, 30)}), links);
    }
    {
        SCOPED_TRACE("external nodes in another block");
        // Link 1 leaves block 0 for node 0 of block 1. Link indices start again in each block, so
        // the third link is link 0 of block 1.
        AdjTestReadBack(AdjTestGraph({AdjTestBlock({{0, 0}, {0x100, 0}}, 2),
                                      AdjTestBlock({{0x1000, 0x1000}, {0x1100, 0x1000}}, 1)}),
                        {{0, 0, 0, 1, 0}, {0, 1, 1, 0, 1}, {1, 0, 1, 1, 0}});
    }
}

// One block whose nodes carry the lists `lists(ids)` gives (node ids depend on the lists'
// lengths, so they are written until the layout settles).
NodTestGraph_t* AdjTestLists(
    std::unique_ptr<NodTestGraph_t>& keep, const std::vector<std::pair<int, int>>& positions,
    const std::function<std::vector<mdbw::NodAdjList_t>(const std::vector<std::uint32_t>&)>& lists,
    const std::function<void(mdbw::NodBlock2_t&)>& shape = {})
{
    // The block has two links of type 3 unless shape changes them. The shape callback runs before
    // the first layout, because the layout is measured from the block it leaves behind.
    mdbw::NodGraph_t g = AdjTestGraph({AdjTestBlock(positions, 2)});
    if (shape)
        shape(g.blocks2[0]);
    mdbw::NodGraphLayout_t layout;
    // A first layout without lists supplies the ids for round one. Each round then codes the lists
    // with the latest ids and lays the graph out again.
    mdbw::NodGraphSection(g, &layout, nullptr);
    for (int round = 0; round < 8; ++round)
    {
        const std::vector<mdbw::NodAdjList_t> l = lists(layout.node_ids[0]);
        // There may be fewer lists than nodes; the remaining nodes keep none.
        for (std::size_t n = 0; n < l.size(); ++n)
        {
            // The bytes and the flags come from the same call and have to be stored together,
            // since the flags tell the reader how the bytes are coded.
            std::uint8_t flags = 0;
            g.blocks2[0].nodes[n].tail = mdbw::NodAdjBytes(l[n], &flags);
            g.blocks2[0].nodes[n].flags = flags;
        }
        mdbw::NodGraphLayout_t next;
        mdbw::NodGraphSection(g, &next, nullptr);
        // Equal ids mean that the differences in the lists just written are right for the final
        // layout, so no further round is needed.
        const bool settled = next.node_ids == layout.node_ids;
        layout = next;
        if (settled)
            break;
    }
    // The caller's unique_ptr owns the graph. The returned pointer is good only while that owner
    // lives and is not given another graph.
    keep = std::make_unique<NodTestGraph_t>(g);
    return keep.get();
}

// Direction 1 is forward and 0 backward; records with 2 are used here without a target node. An
// empty bearing means none is given and the reader has to work it out. Other fields keep their
// defaults until the caller sets them.
mdbw::NodAdj_t AdjTestRec(std::uint8_t dir, std::optional<std::uint8_t> bearing = {},
                          bool read_link = false)
{
    mdbw::NodAdj_t r;
    r.dir = dir;
    r.bearing = bearing;
    r.read_link = read_link;
    return r;
}

// Widened to int, which a failed comparison prints as numbers instead of characters.
std::vector<int> AdjTestBearings(const AdjTestResult_t& r)
{
    std::vector<int> out;
    for (const MDB_adj_node_info_type& e : r.entries)
        out.push_back(e.bearing);
    return out;
}

TEST(RteAdj, DistanceHeadsFromAByteTable)
{
    // Sequential: a forward record with link 0, bearing 0x10, the shape bit, distance head 0000
    // with 4 more bits (1010: 80), node +1; then a last forward record with link 0, bearing
    // 0x20, distance head 1111 with 20 more bits (0x12345), node +2.
    const mdbw::Bytes_t list = {0x40, 0x00, 0x10, 0x41, 0x11, 0x00, 0x07,
                                0x00, 0xf1, 0x45, 0x23, 0x01, 0x01};
    // The bytes are set by hand here, past NodAdjBytes, so the node flags that go with this coding
    // have to be set by hand as well.
    mdbw::NodGraph_t g = AdjTestGraph({AdjTestBlock({{0, 0}, {0, 1}, {0, 2}}, 2)});
    g.blocks2[0].nodes[0].tail = list;
    g.blocks2[0].nodes[0].flags = 0x20;
    NodTestGraph_t seq(g);
    const AdjTestResult_t r = AdjTestDecode(seq, 0, 0);
    ASSERT_EQ(0, r.status);
    ASSERT_EQ(2u, r.entries.size());
    // The four extra bits 1010 are 10 and count in eights, since the head's own bits are 0: 10 * 8
    // = 80, then shifted by the graph's 8.
    EXPECT_EQ(80u << 8, r.entries[0].raw_dist);
    EXPECT_EQ(0x12345u << 8, r.entries[1].raw_dist);
    EXPECT_EQ(1, r.entries[0].adj_flags2 & 1);
    EXPECT_EQ(0x10, r.entries[0].bearing);
    EXPECT_EQ(0x20, r.entries[1].bearing);
    EXPECT_EQ(seq.Layout().node_ids[0][0] + 2, r.entries[1].node_id);
    // 0x12345 << 8 is 19088640 map units; at about 107.169 units to the metre that is 178117 m.
    EXPECT_EQ(std::lround((0x12345u << 8) / kAdjTestUnitsPerMetre), r.entries[1].dist);
}

TEST(RteAdj, FourBitBearingsAndFourBitFlags)
{
    std::unique_ptr<NodTestGraph_t> keep;
    // Sequential with half bearings: every bearing in 4 bits, times 16.
    NodTestGraph_t* seq = AdjTestLists(keep, {{0, 0}, {0, 0x100}, {0, 0x200}},
                                       [](const std::vector<std::uint32_t>& ids)
                                       {
                                           mdbw::NodAdjList_t l;
                                           // Half bearings keep only the upper four bits, so the
                                           // bearings below are multiples of 16: 0x50 is stored as
                                           // 5.
                                           l.sequential = l.half_bearings = true;
                                           mdbw::NodAdj_t a = AdjTestRec(1, 0x50, true);
                                           a.dist = 3;
                                           a.node_diff = static_cast<std::int32_t>(ids[1] - ids[0]);
                                           mdbw::NodAdj_t b = AdjTestRec(0, 0xA0);
                                           b.dist = 4;
                                           b.node_diff = static_cast<std::int32_t>(ids[2] - ids[0]);
                                           l.records = {a, b, AdjTestRec(2, 0x30)};
                                           return std::vector<mdbw::NodAdjList_t>{l};
                                       });
    AdjTestResult_t r = AdjTestDecode(*seq, 0, 0);
    ASSERT_EQ(0, r.status);
    EXPECT_EQ((std::vector<int>{0x50, 0xA0, 0x30}), AdjTestBearings(r));

    // Compact: after a full flags byte with bit 3, 4-bit flags keep the level.
    std::unique_ptr<NodTestGraph_t> keep2;
    NodTestGraph_t* compact =
        AdjTestLists(keep2, {{0, 0}, {0x100, 0}, {0, 0x100}},
                     [](const std::vector<std::uint32_t>& ids)
                     {
                         mdbw::NodAdjList_t l;
                         mdbw::NodAdj_t a = AdjTestRec(1, {}, true);
                         // Set on the first record only. The second gives no level of its own and
                         // must still read back with 3, from bits 11 to 13 of adj_flags.
                         a.level = 3;
                         a.flag3 = true;
                         a.node_diff = static_cast<std::int32_t>(ids[1] - ids[0]);
                         mdbw::NodAdj_t b = AdjTestRec(1, {}, true);
                         b.link = 1;
                         b.node_diff = static_cast<std::int32_t>(ids[2] - ids[0]);
                         l.records = {a, b};
                         return std::vector<mdbw::NodAdjList_t>{l};
                     });
    r = AdjTestDecode(*compact, 0, 0);
    ASSERT_EQ(0, r.status);
    ASSERT_EQ(2u, r.entries.size());
    EXPECT_EQ(3u, r.entries[0].adj_flags >> 11 & 7);
    EXPECT_EQ(3u, r.entries[1].adj_flags >> 11 & 7);
    // North, then east; lengths rounded to 2^8 and no straight-line data.
    EXPECT_EQ((std::vector<int>{0, 64}), AdjTestBearings(r));
    for (const MDB_adj_node_info_type& e : r.entries)
    {
        // The 0x100 positions between the nodes times 2^8. East reads as 64 because a full turn is
        // 256 steps.
        EXPECT_EQ(0x10000u, e.raw_dist);
        EXPECT_EQ(0xFF, e.straightness);
        EXPECT_EQ(0u, e.adj_flags >> 31);
        EXPECT_EQ(e.bearing, e.straight_bearing);
    }
}

TEST(RteAdj, StoredDistancesAndStraightness)
{
    // A record with the stored values, and what they should turn into. The bearing or the distance
    // alone is enough to set bit 31.
    struct Case_t
    {
        std::uint8_t bearing;
        std::uint32_t stored;
        std::uint32_t bit31;
        std::uint8_t straightness;
    };
    // The other node lies 0x100 units north: straight length 0x10000 after rounding.
    for (const Case_t& c : {Case_t{0, 0, 0, 0xFF}, Case_t{0x10, 0, 1, 0xFF},
                            Case_t{0, 0x100, 1, 128}, Case_t{0, 0x300, 1, 64}})
    {
        std::unique_ptr<NodTestGraph_t> keep;
        NodTestGraph_t* graph = AdjTestLists(keep, {{0, 0}, {0x100, 0}},
                                             [&c](const std::vector<std::uint32_t>& ids)
                                             {
                                                 mdbw::NodAdjList_t l;
                                                 mdbw::NodAdj_t a = AdjTestRec(1, c.bearing, true);
                                                 a.dist = c.stored;
                                                 a.node_diff =
                                                     static_cast<std::int32_t>(ids[1] - ids[0]);
                                                 l.records = {a};
                                                 return std::vector<mdbw::NodAdjList_t>{l};
                                             });
        const AdjTestResult_t r = AdjTestDecode(*graph, 0, 0);
        ASSERT_EQ(0, r.status);
        ASSERT_EQ(1u, r.entries.size());
        const MDB_adj_node_info_type& e = r.entries[0];
        // In the compact coding the stored distance is what the road adds to the straight line,
        // not its whole length: 0x300 gives 0x10000 + 0x30000 = 0x40000.
        EXPECT_EQ(0x10000u + (c.stored << 8), e.raw_dist) << c.stored;
        EXPECT_EQ(c.bit31, e.adj_flags >> 31) << int(c.bearing) << " " << c.stored;
        // Straightness is straight length over road length in 256ths: 0x10000 / 0x20000 gives 128
        // and 0x10000 / 0x40000 gives 64. Equal lengths would give 256 and are held at 0xFF.
        EXPECT_EQ(c.straightness, e.straightness) << int(c.bearing) << " " << c.stored;
        EXPECT_EQ(c.bearing, e.bearing);
        // With bit 31 set, the straight bearing is the computed direction to the other node, north
        // or 0, even when the record stores 0x10 as its own bearing.
        EXPECT_EQ(c.bit31 ? 0 : c.bearing, e.straight_bearing);
    }
}

TEST(RteAdj, BackwardRecordsAndTheirBearings)
{
    // Link 0 runs from node 2 through node 0 to node 1. Node 0 lists its forward record
    // (north) and the backward one without a bearing, which takes north + 128.
    const auto lists = [](bool back_at_1)
    {
        return [back_at_1](const std::vector<std::uint32_t>& ids)
        {
            // The ids are unsigned. The cast turns a wrapped difference into the negative step
            // needed for a node that lies earlier.
            const auto diff = [&ids](std::size_t a, std::size_t b)
            { return static_cast<std::int32_t>(ids[b] - ids[a]); };
            mdbw::NodAdjList_t n0, n1, n2;
            mdbw::NodAdj_t f = AdjTestRec(1, {}, true);
            f.node_diff = diff(0, 1);
            // Has neither a bearing nor a link of its own: it stays on the link of the record
            // before it, and its bearing and length have to come from the list at node 2.
            mdbw::NodAdj_t b = AdjTestRec(0);
            b.node_diff = diff(0, 2);
            n0.records = {f, b};
            mdbw::NodAdj_t f2 = AdjTestRec(1, {}, true);
            // The record that the backward one depends on. Aimed at node 1 instead of node 0, it
            // no longer leads back, and node 0's list cannot be completed.
            f2.node_diff = diff(2, back_at_1 ? 1 : 0);
            n2.records = {f2};
            n1.records = {AdjTestRec(2, 7)};
            return std::vector<mdbw::NodAdjList_t>{n0, n1, n2};
        };
    };
    std::unique_ptr<NodTestGraph_t> keep;
    NodTestGraph_t* graph = AdjTestLists(keep, {{0, 0}, {0x100, 0}, {-0x100, 0}}, lists(false));
    AdjTestResult_t r = AdjTestDecode(*graph, 0, 0);
    ASSERT_EQ(0, r.status);
    ASSERT_EQ(2u, r.entries.size());
    EXPECT_EQ(0, r.entries[0].bearing);
    // Node 2's forward record points north, 0, and the way back is half a turn on: 0 + 128.
    EXPECT_EQ(128, r.entries[1].bearing);
    EXPECT_EQ(graph->Layout().node_ids[0][2], r.entries[1].node_id);
    EXPECT_EQ(0x10000u, r.entries[1].raw_dist);
    EXPECT_EQ(0u, r.entries[1].adj_flags >> 2 & 1);
    // Both records are principal: one forward, one backward.
    EXPECT_EQ(0u, r.entries[1].adj_flags >> 5 & 1);
    EXPECT_EQ(1, r.entries[1].principal_ndx);

    // The other node has no forward record back: nothing to take the data from.
    std::unique_ptr<NodTestGraph_t> keep2;
    graph = AdjTestLists(keep2, {{0, 0}, {0x100, 0}, {-0x100, 0}}, lists(true));
    // One record that cannot be completed fails the whole read, although the forward record ahead
    // of it is sound.
    EXPECT_EQ(1, AdjTestDecode(*graph, 0, 0).status);
}

TEST(RteAdj, PendingBearingsTakeMidpoints)
{
    struct Case_t
    {
        // A pending bearing becomes the midpoint, going clockwise, between the bearing before it,
        // already resolved, and the next known one. In the first case 0 and 64 give 32, then 32
        // and 64 give 48. Going from 200 to 10 is 66 steps through 0, so 200 + 33 = 233; from 100
        // to 20 it is 176 steps, so 188. After the last record the search goes on at the first: 20
        // and 100 give 60.
        std::vector<std::optional<std::uint8_t>> bearings; // none: pending
        std::vector<int> want;
        int status;
    };
    const std::optional<std::uint8_t> pending;
    for (const Case_t& c : {Case_t{{0, pending, pending, 64}, {0, 32, 48, 64}, 0},
                            Case_t{{200, pending, 10}, {200, 233, 10}, 0},
                            Case_t{{100, 20, pending}, {100, 20, 60}, 0},
                            Case_t{{100, pending, 20, 30}, {100, 188, 20, 30}, 0}})
    {
        std::unique_ptr<NodTestGraph_t> keep;
        NodTestGraph_t* graph = AdjTestLists(keep, {{0, 0}},
                                             [&c](const std::vector<std::uint32_t>&)
                                             {
                                                 mdbw::NodAdjList_t l;
                                                 for (const auto& b : c.bearings)
                                                     l.records.push_back(AdjTestRec(2, b));
                                                 return std::vector<mdbw::NodAdjList_t>{l};
                                             });
        const AdjTestResult_t r = AdjTestDecode(*graph, 0, 0);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(c.want, AdjTestBearings(r));
        for (const MDB_adj_node_info_type& e : r.entries)
            EXPECT_EQ(0, e.adj_flags2 & 0xC);
    }
}

TEST(RteAdj, FiltersAndTheCallersRoom)
{
    std::unique_ptr<NodTestGraph_t> keep;
    NodTestGraph_t* graph =
        AdjTestLists(keep, {{0, 0}, {0x100, 0}, {0, 0x100}},
                     [](const std::vector<std::uint32_t>& ids)
                     {
                         mdbw::NodAdjList_t l;
                         for (std::uint8_t i = 0; i < 2; ++i)
                         {
                             mdbw::NodAdj_t f = AdjTestRec(1, {}, true);
                             f.link = i;
                             f.node_diff = static_cast<std::int32_t>(ids[1u + i] - ids[0]);
                             l.records.push_back(f);
                         }
                         return std::vector<mdbw::NodAdjList_t>{l};
                     });
    AdjTestAsk_t ask;
    // Two records match but there is room for one: status 2 tells that the list was cut short, and
    // the first entry stays.
    ask.max_entries = 1;
    AdjTestResult_t r = AdjTestDecode(*graph, 0, 0, ask);
    EXPECT_EQ(2, r.status);
    ASSERT_EQ(1u, r.entries.size());
    EXPECT_EQ(0, r.entries[0].link_ndx);

    ask.max_entries = 8;
    ask.want_node = graph->Layout().node_ids[0][2];
    r = AdjTestDecode(*graph, 0, 0, ask);
    ASSERT_EQ(0, r.status);
    ASSERT_EQ(1u, r.entries.size());
    EXPECT_EQ(1, r.entries[0].link_ndx);
    // Dropped before the next case, so that an empty result is due to the direction alone.
    ask.want_node.reset();
    ask.want_dir = 0;
    r = AdjTestDecode(*graph, 0, 0, ask);
    EXPECT_EQ(0, r.status);
    // No match is not a failure: both records are forward, so asking for backward ones gives
    // status 0 and no entries.
    EXPECT_TRUE(r.entries.empty());
}

TEST(RteAdj, ReferencesOutsideTheBlockFail)
{
    // Tries both ways of naming a target: an index into the block's table of external nodes, which
    // is empty here, and an id difference that leads beyond the written data. Either must end in
    // status 1.
    for (const bool external : {false, true})
    {
        std::unique_ptr<NodTestGraph_t> keep;
        NodTestGraph_t* graph = AdjTestLists(keep, {{0, 0}},
                                             [external](const std::vector<std::uint32_t>&)
                                             {
                                                 mdbw::NodAdjList_t l;
                                                 l.external_refs = external;
                                                 mdbw::NodAdj_t f = AdjTestRec(1, {}, true);
                                                 if (external)
                                                     f.ext = 3; // the block has none
                                                 else
                                                     f.node_diff = 5000; // past the section
                                                 l.records = {f};
                                                 return std::vector<mdbw::NodAdjList_t>{l};
                                             });
        EXPECT_EQ(1, AdjTestDecode(*graph, 0, 0).status) << external;
    }
}

TEST(RteAdj, LinkClassesAndTheLogForm)
{
    // Types 1, 7, 8 and 12 are their own class, and several types can share one: 8 and 9, 26 and
    // 27, 45 and 46. Types 0 and 13 give class 0.
    const std::pair<int, int> classes[] = {{1, 1},   {7, 7},   {8, 8},   {9, 8},   {10, 9},
                                           {11, 1},  {12, 12}, {22, 14}, {26, 13}, {27, 13},
                                           {45, 10}, {46, 10}, {47, 11}, {0, 0},   {13, 0}};
    for (const auto& [type, cls] : classes)
        EXPECT_EQ(cls, mdb_rte_link_class(static_cast<std::uint8_t>(type))) << type;

    MDB_adj_node_info_type a{};
    a.node_id = 0x01020304;
    a.adj_flags = 0x80000004;
    a.link_ndx = 5;
    a.straightness = 0x40;
    a.link_attr2 = 0x0304;
    a.link_type = 9;
    a.adj_bits = 1;
    std::uint8_t out[gcMdbAdjLogSize];
    mdb_rte_log_adj(&a, out);
    // Values are logged low byte first: 0x04 is the low byte of node_id, 0x80 at 19 the top byte
    // of adj_flags, and 0x03 at 37 the upper byte of link_attr2.
    EXPECT_EQ(0x04, out[0]);
    EXPECT_EQ(0x80, out[19]);
    EXPECT_EQ(5, out[28]);
    EXPECT_EQ(0x40, out[31]);
    EXPECT_EQ(0x03, out[37]);
    EXPECT_EQ(9, out[38]);
    EXPECT_EQ(0, out[39]);
    EXPECT_EQ(1, out[44]);
    EXPECT_EQ(0, out[47]);
}

TEST(RteAdj, ThirtyOneForwardPairsAreTooMany)
{
    std::vector<std::pair<int, int>> pos{{0, 0}};
    std::vector<mdbw::NodAdjLink_t> links;
    for (std::uint32_t i = 0; i < 31; ++i)
    {
        // Steps of 0.2 radians end at 6.0, short of a full turn, so the 31 targets stay apart.
        pos.emplace_back(static_cast<int>(0x800 * std::cos(i / 5.0)),
                         static_cast<int>(0x800 * std::sin(i / 5.0)));
        links.push_back({0, 0, 0, i + 1, static_cast<std::uint8_t>(i)});
    }
    mdbw::NodGraph_t g = AdjTestGraph({AdjTestBlock(pos, 31)});
    mdbw::NodAdjLists(g, links, false, nullptr);
    NodTestGraph_t graph(g);
    const AdjTestResult_t r = AdjTestDecode(graph, 0, 0);
    // The request has room for 64 entries, so this 2 comes from the reader's own limit of 30
    // forward records. The first 30 are still delivered.
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(30u, r.entries.size());
}

TEST(RteAdj, SequentialStraightLineInfo)
{
    std::unique_ptr<NodTestGraph_t> keep;
    NodTestGraph_t* graph =
        AdjTestLists(keep, {{0, 0}, {0, 0x100}, {0, 0x200}},
                     [](const std::vector<std::uint32_t>& ids)
                     {
                         mdbw::NodAdjList_t l;
                         l.sequential = true;
                         mdbw::NodAdj_t a = AdjTestRec(1, 0x40, true);
                         a.node_diff = static_cast<std::int32_t>(ids[1] - ids[0]);
                         a.flag3 = true;
                         a.straight_t = 0x10; // straightness t x 8, a bearing byte
                         a.straight_b = 0x33;
                         // Copied from a, so it keeps bearing 0x40 and flag3. Only the link, the
                         // target and the straightness byte change.
                         mdbw::NodAdj_t b = a;
                         b.link = 1;
                         b.node_diff = static_cast<std::int32_t>(ids[2] - ids[0]);
                         b.straight_t = 0x85; // both from t
                         mdbw::NodAdj_t c = b;
                         // With flag3 off, the copied straightness values have no effect: the
                         // entry reads 0xFF and repeats its own bearing 0x40.
                         c.flag3 = false;
                         l.records = {a, b, c};
                         return std::vector<mdbw::NodAdjList_t>{l};
                     });
    const AdjTestResult_t r = AdjTestDecode(*graph, 0, 0);
    ASSERT_EQ(0, r.status);
    ASSERT_EQ(3u, r.entries.size());
    EXPECT_EQ(0x80, r.entries[0].straightness);
    EXPECT_EQ(0x33, r.entries[0].straight_bearing);
    // 0x85 gives both values: its high three bits, 4, make 0x80 + 4 * 16 = 0xC0, and its low five
    // bits, 5, make the bearing 5 * 8 = 0x28.
    EXPECT_EQ(0xC0, r.entries[1].straightness);
    EXPECT_EQ(0x28, r.entries[1].straight_bearing);
    EXPECT_EQ(0xFF, r.entries[2].straightness);
    EXPECT_EQ(0x40, r.entries[2].straight_bearing);
    EXPECT_EQ(
        (std::vector<std::uint32_t>{1, 1, 0}),
        (std::vector<std::uint32_t>{r.entries[0].adj_flags >> 31, r.entries[1].adj_flags >> 31,
                                    r.entries[2].adj_flags >> 31}));
}

TEST(RteAdj, RecordFieldsComposedFromTheLink)
{
    // Passed to AdjTestLists as shape. It replaces the block's usual links with a single one, and
    // the masks and ext switches set here go with the optional link fields filled in below.
    const auto block = [](mdbw::NodBlock2_t& b)
    {
        b.flags = 8u << 2 | 3u << 13; // 4-bit speed categories
        b.link_words = {0xFDCF};
        b.link_flag_mask = 0xFF;
        b.ext_a = true;
        b.ext_a_bits = 0x10;
        b.link_flag_mask2 = 0x3F;
        b.ext_b = true;
        b.two_bit_field = true;
        b.link_flag_mask3 = 0x7;
        mdbw::NodLink2_t l;
        l.ref = 77;
        l.head = 0xBD; // speed class 5, one-way, road class 3, bit 7
        // Counts from 1, so this picks the only entry of link_words.
        l.link_word_ndx = 1;
        l.speed_cat = 13;
        l.flags1 = 0xB5; // link flags 12, 14, 21, 22, 25
        l.flags2 = 0x2B; // link flags 24, 26, 27, 30
        l.two_bit = 2;
        l.flags3 = 0x5; // link flags 2 bits 3 and 4
        mdbw::NodPutLinks2(b, {l}, false);
        mdbw::NodPutLinkTypes(b, {{10, 0}}, 2);
    };
    std::unique_ptr<NodTestGraph_t> keep;
    NodTestGraph_t* graph = AdjTestLists(
        keep, {{0, 0}, {0x100, 0}},
        [](const std::vector<std::uint32_t>& ids)
        {
            mdbw::NodAdjList_t l;
            mdbw::NodAdj_t f = AdjTestRec(1, {}, true);
            f.level = 2;
            f.node_diff = static_cast<std::int32_t>(ids[1] - ids[0]);
            l.records = {f};
            // The empty second list belongs to node 1.
            return std::vector<mdbw::NodAdjList_t>{l, {}};
        },
        block);
    const AdjTestResult_t r = AdjTestDecode(*graph, 0, 0);
    ASSERT_EQ(0, r.status);
    ASSERT_EQ(1u, r.entries.size());
    const MDB_adj_node_info_type& e = r.entries[0];
    EXPECT_EQ(77u, e.link_ref);
    EXPECT_EQ(10, e.link_type);
    // Level 2 sits from bit 11, and the low nine bits of the link word 0xFDCF, 0x1CF, from bit 17.
    // Bits 0 and 2 together mean forward on a one-way link.
    EXPECT_EQ(1u | 1u << 2 | 2u << 3 | 1u << 6 | 2u << 11 | 5u << 14 | 0x1CFu << 17 | 1u << 27 |
                  3u << 28,
              e.adj_flags);
    EXPECT_EQ(0x275D, e.link_attr);
    EXPECT_EQ(7, e.link_flags4);
    EXPECT_EQ(0x1A7F, e.link_attr2);
    EXPECT_EQ(1, e.adj_bits);
    EXPECT_EQ(0, e.adj_word);
    // This record is itself a principal one, so its principal node is its own target.
    EXPECT_EQ(graph->Layout().node_ids[0][1], e.principal_node);
}
} // namespace
