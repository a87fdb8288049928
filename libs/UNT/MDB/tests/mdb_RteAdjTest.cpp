/*
 * Builds small road graphs, writes them through the map writer and checks that every node's
 * adjacency list reads back as the links that went in. AdjTestBlock and AdjTestGraph lay out the
 * nodes and links of a fixture, and AdjTestReadBack compacts it, opens the result and calls
 * AdjTestDecode per node. Link identity and direction are compared as sets of keys, then length
 * and bearing against the plain geometry of the node positions. The node ids come from the layout
 * that the compaction fills, so it has to run before any lookup.
 */
#include "UNT/MDB/mdb_RteAdj.h"

#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"

#include "mdb_NodTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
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
    // An empty optional becomes a null pointer in the request.
    std::optional<std::uint32_t> want_node;
    std::optional<std::uint8_t> want_dir;
};

struct AdjTestResult_t
{
    int status = 1;
    std::vector<MDB_adj_node_info_type> entries;
};

AdjTestResult_t AdjTestDecode(NodTestGraph_t& graph, std::size_t block, std::size_t node,
                              const AdjTestAsk_t& ask = {})
{
    MDB_rte_node_block_type blk{};
    blk.blk_id = graph.Layout().block_ids[block];
    blk.map_id = graph.Wa()->map_id;
    AdjTestResult_t r;
    // The block header is read first because the node lookup and the list request both take the
    // filled block record. A failure at either step returns its status with no entries.
    if ((r.status = mdb_get_node_block_header_frmt2(graph.Nod(), &blk)) != 0)
        return r;
    MDB_rte_node_info_type info{};
    info.node_id = graph.Layout().node_ids[block][node];
    if ((r.status = mdb_rte_get_node_info_frmt2(graph.Nod(), &blk, &info, 0)) != 0)
        return r;
    // The request keeps a raw pointer into this vector, so it gets its full capacity before the
    // request is built and is cut to the reported count only after the call.
    r.entries.resize(ask.max_entries);
    std::uint32_t end = 0;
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
        // A position of 0x300 becomes 0x30000 map units, about 1835 m.
        n.lat = lat << 8;
        n.lon = lon << 8;
        b.nodes.push_back(n);
    }
    std::vector<mdbw::NodLink2_t> links(n_links);
    for (std::uint8_t i = 0; i < n_links; ++i)
    {
        links[i].ref = 1000u + i;
        // Varies the low three bits and bits 4 and 5 from link to link: link 10 gets 2 | 1 << 4 =
        // 0x12.
        links[i].head = static_cast<std::uint8_t>(i % 8 | (i % 3) << 4);
    }
    mdbw::NodPutLinks2(b, links, false);
    mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
    return b;
}

mdbw::NodGraph_t AdjTestGraph(std::vector<mdbw::NodBlock2_t> blocks)
{
    mdbw::NodGraph_t g;
    g.blk_shift = 0;
    g.node_shift = 0;
    g.nod_flags = 0; // distance shift 8
    g.blocks2 = std::move(blocks);
    return g;
}

// Every list of the graph read back: each link once forward at its from node and once
// backward at its to node, with equal lengths close to the straight distance, and bearings
// that point the way the link goes.
void AdjTestReadBack(mdbw::NodGraph_t g, const std::vector<mdbw::NodAdjLink_t>& links)
{
    mdbw::NodGraphLayout_t layout;
    mdbw::NodAdjCompact(g, links, &layout);
    NodTestGraph_t graph(g);
    // A failed assertion leaves only this function, so the calling test still goes on to its next
    // fixture.
    ASSERT_EQ(0, graph.OpenStatus());
    using Key_t = std::tuple<std::uint32_t, std::uint32_t, std::uint8_t, std::uint32_t>;
    // Keys are the list's own node, the neighbour, the link index and 1 for forward or 0 for
    // backward. Multisets make an entry that is listed twice a mismatch.
    std::multiset<Key_t> want, got;
    // Keyed by link index alone, although blocks number their links separately. Fixtures that use
    // an index in two blocks need equal lengths there, as the later list overwrites the earlier;
    // in the two-block fixture both links 0 are 0x10000 units long.
    std::map<std::uint8_t, std::uint32_t> forward_dist;
    for (const mdbw::NodAdjLink_t& l : links)
    {
        const std::uint32_t a = layout.node_ids[l.from_block][l.from];
        const std::uint32_t b = layout.node_ids[l.to_block][l.to];
        want.insert({a, b, l.link, 1});
        // A link into another block is expected in its from node's list only. The two-block
        // fixture thus wants five keys: two for each inner link and one for the crossing link.
        if (l.from_block == l.to_block)
            want.insert({b, a, l.link, 0});
    }
    std::vector<std::vector<MDB_adj_node_info_type>> lists(g.blocks2.size());
    for (std::size_t blk = 0; blk < g.blocks2.size(); ++blk)
        for (std::size_t n = 0; n < g.blocks2[blk].nodes.size(); ++n)
        {
            const AdjTestResult_t r = AdjTestDecode(graph, blk, n);
            ASSERT_EQ(0, r.status) << "block " << blk << " node " << n;
            const std::uint32_t me = layout.node_ids[blk][n];
            for (const MDB_adj_node_info_type& e : r.entries)
            {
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
        const double straight = std::hypot(double(b.lat) - a.lat, double(b.lon) - a.lon);
        // One step of the stored distance is 256 units, hence the fixed part of the tolerance. For
        // the single link, straight is about 207243 units and the tolerance about 463. Longitude
        // is not scaled by latitude, which holds only for fixtures near the equator.
        EXPECT_NEAR(straight, forward_dist[l.link], 256 + straight / 1000) << int(l.link);
        // A forward bearing within two steps of the compass direction.
        const AdjTestResult_t r = AdjTestDecode(graph, l.from_block, l.from);
        for (const MDB_adj_node_info_type& e : r.entries)
            if (e.link_ndx == l.link && (e.adj_flags >> 2 & 1))
            {
                // Longitude goes first into atan2, so 0 is north and angles grow clockwise.
                const double turns =
                    std::atan2(double(b.lon) - a.lon, double(b.lat) - a.lat) / (2 * M_PI);
                // The mask wraps negative angles: due west is -0.25 turns, -64, which becomes 192.
                const int expect = static_cast<int>(std::lround(turns * 256)) & 0xFF;
                // Compares around the circle: bearing 255 against 1 gives 254, two steps apart,
                // and passes.
                const int diff = (e.bearing - expect + 256) % 256;
                EXPECT_TRUE(diff <= 2 || diff >= 254)
                    << int(l.link) << ": " << int(e.bearing) << " for " << expect;
                EXPECT_NEAR(straight / kAdjTestUnitsPerMetre, e.dist, 1 + straight / 1e5);
            }
    }
    // Backward records carry their forward record's length.
    for (std::size_t blk = 0; blk < g.blocks2.size(); ++blk)
        for (std::size_t n = 0; n < g.blocks2[blk].nodes.size(); ++n)
            for (const MDB_adj_node_info_type& e : AdjTestDecode(graph, blk, n).entries)
                if (!(e.adj_flags >> 2 & 1))
                {
                    // Needs the finished map, since a backward entry can be met before its forward
                    // one. A link without a forward entry reads as 0 here.
                    EXPECT_EQ(forward_dist[e.link_ndx], e.raw_dist);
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
        AdjTestReadBack(
            AdjTestGraph({AdjTestBlock({{0, 0}, {0, 0x400}, {0, -0x400}, {-0x400, 0}}, 3)}),
            {{0, 0, 0, 1, 0}, {0, 0, 0, 2, 1}, {0, 0, 0, 3, 2}});
    }
    {
        SCOPED_TRACE("one-way loop");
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
                // The index is the vector's size before the push. The downward link takes the size
                // afresh because the rightward one may just have been added: node 0 gets links 0
                // and 1, node 2 only a downward one. The total is 12, matching the block's link
                // count.
                const auto l = static_cast<std::uint8_t>(links.size());
                if (c < 2)
                    links.push_back({0, r * 3 + c, 0, r * 3 + c + 1, l});
                if (r < 2)
                    links.push_back(
                        {0, r * 3 + c, 0, r * 3 + c + 3, static_cast<std::uint8_t>(links.size())});
            }
        AdjTestReadBack(AdjTestGraph({AdjTestBlock(pos, 12)}), links);
    }
    {
        SCOPED_TRACE("a node with 30 adjacencies");
        std::vector<std::pair<int, int>> pos{{0, 0}};
        std::vector<mdbw::NodAdjLink_t> links;
        for (std::uint32_t i = 0; i < 30; ++i)
        {
            // Spokes are 12 degrees, about 8.5 bearing steps, apart, so the two-step tolerance
            // still tells neighbours apart.
            const double a = 2 * M_PI * i / 30;
            pos.emplace_back(static_cast<int>(0x800 * std::cos(a)),
                             static_cast<int>(0x800 * std::sin(a)));
            links.push_back({0, 0, 0, i + 1, static_cast<std::uint8_t>(i)});
        }
        AdjTestReadBack(AdjTestGraph({AdjTestBlock(pos, 30)}), links);
    }
    {
        SCOPED_TRACE("external nodes in another block");
        AdjTestReadBack(AdjTestGraph({AdjTestBlock({{0, 0}, {0x100, 0}}, 2),
                                      AdjTestBlock({{0x1000, 0x1000}, {0x1100, 0x1000}}, 1)}),
                        {{0, 0, 0, 1, 0}, {0, 1, 1, 0, 1}, {1, 0, 1, 1, 0}});
    }
}
} // namespace
