#pragma once
// Road graphs for the tests and the benchmark of the route search: a format-2 routing graph of
// one or more blocks written by the test NOD writer from node positions and links (optionally a
// forbidden turn at the graph's last node), a generated W x H grid of such blocks with jittered
// positions, random road and speed classes and one-way links, and the references the search is
// measured against: the graph as CSR arrays read back through the engine's adjacency reader,
// an edge-based Dijkstra without U-turns (with forbidden turns) and a plain bidirectional
// Dijkstra on a binary heap.

#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteCost.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_NodRestr.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <queue>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

// Semicircles of a distance in metres, rounded to the 256 units a test block keeps.
inline std::int32_t SearchTestMetres(double metres)
{
    return static_cast<std::int32_t>(metres * 4294967296.0 / 40076594.0) / 256 * 256;
}

struct SearchTestLink_t
{
    std::uint32_t from = 0, to = 0;
    // Bits 0-2 speed class, 3 one-way (from towards to), 4-6 road class.
    std::uint8_t head = 0x23;
};

// A turn from node `from` over `via` to `to` that no vehicle may take (`via` must be the
// graph's last node, so that its restriction list follows its adjacency list without moving
// the other nodes; all three in block 0).
struct SearchTestBan_t
{
    std::uint32_t from, via, to;
};

// The graph as written: node positions, each node's block and the links. A link between two
// blocks is written as a two-way link of each block (one-way links stay within a block).
struct SearchTestGraph_t
{
    std::vector<std::pair<std::int32_t, std::int32_t>> posn;
    std::vector<std::uint32_t> block;
    std::vector<SearchTestLink_t> links;
    std::vector<SearchTestBan_t> bans;
    // Nodes on the tile's border (listed in the edge table, where the next tile goes on).
    std::vector<std::uint32_t> border;
    std::uint32_t nod_flags = 0;
    std::uint32_t map_id = 7;
    // Filled by SearchTestWrite: the NOD graph, its layout and each node's id in the map.
    mdbw::NodGraph_t nod;
    mdbw::NodGraphLayout_t layout;
    std::vector<std::uint32_t> node_id;
};

namespace search_test_detail
{
// Each node's place in its block, and the link records of every block.
struct Plan_t
{
    std::vector<std::uint32_t> local;
    std::vector<std::vector<mdbw::NodLink2_t>> records;
    std::vector<mdbw::NodAdjLink_t> adj;
    // The link index (in the via node's block) of each link.
    std::vector<std::uint8_t> index_at_from;
};

inline Plan_t Plan(const SearchTestGraph_t& g, std::uint32_t blocks)
{
    Plan_t p;
    p.local.resize(g.posn.size());
    std::vector<std::uint32_t> count(blocks, 0);
    for (std::size_t i = 0; i < g.posn.size(); ++i)
        p.local[i] = count[g.block[i]]++;
    p.records.resize(blocks);
    std::uint32_t ref = 1000;
    for (const SearchTestLink_t& l : g.links)
    {
        const std::uint32_t fb = g.block[l.from], tb = g.block[l.to];
        mdbw::NodLink2_t r;
        r.ref = ref++;
        r.head = fb == tb ? l.head : static_cast<std::uint8_t>(l.head & ~0x08u);
        const auto fi = static_cast<std::uint8_t>(p.records[fb].size());
        p.records[fb].push_back(r);
        p.index_at_from.push_back(fi);
        p.adj.push_back({fb, p.local[l.from], tb, p.local[l.to], fi, 0});
        if (fb != tb)
        {
            r.ref = ref++;
            const auto ti = static_cast<std::uint8_t>(p.records[tb].size());
            p.records[tb].push_back(r);
            p.adj.push_back({tb, p.local[l.to], fb, p.local[l.from], ti, 0});
        }
    }
    return p;
}

// The link index of the link between two nodes of block 0.
inline std::uint8_t LinkIndex(const SearchTestGraph_t& g, const Plan_t& p, std::uint32_t a,
                              std::uint32_t b)
{
    for (std::size_t i = 0; i < g.links.size(); ++i)
        if ((g.links[i].from == a && g.links[i].to == b) ||
            (g.links[i].from == b && g.links[i].to == a))
            return p.index_at_from[i];
    return 0;
}

inline mdbw::NodGraph_t Build(const SearchTestGraph_t& g, const Plan_t& p, std::uint32_t blocks,
                              const std::vector<std::uint16_t>& refs,
                              mdbw::NodGraphLayout_t* layout)
{
    mdbw::NodGraph_t out;
    out.nod_flags = g.nod_flags;
    out.blocks2.resize(blocks);
    for (std::size_t i = 0; i < g.posn.size(); ++i)
    {
        mdbw::NodBlock2_t& b = out.blocks2[g.block[i]];
        if (b.nodes.empty())
        {
            b.flags = 8u << 2;
            b.lat = g.posn[i].first;
            b.lon = g.posn[i].second;
        }
        mdbw::NodNode2_t n;
        n.lat = g.posn[i].first;
        n.lon = g.posn[i].second;
        n.extra = std::find(g.border.begin(), g.border.end(), i) != g.border.end();
        b.nodes.push_back(n);
    }
    mdbw::Bytes_t area;
    std::vector<std::uint32_t> offsets;
    for (const SearchTestBan_t& ban : g.bans)
    {
        mdbw::Restr_t r;
        r.kind = 6;
        r.nodes = {refs[ban.from], refs[ban.via], refs[ban.to]};
        r.links = {LinkIndex(g, p, ban.from, ban.via), LinkIndex(g, p, ban.via, ban.to)};
        offsets.push_back(static_cast<std::uint32_t>(area.size()));
        const mdbw::Bytes_t bytes = mdbw::LinkRestr(r);
        area.insert(area.end(), bytes.begin(), bytes.end());
    }
    for (std::uint32_t b = 0; b < blocks; ++b)
    {
        mdbw::NodPutLinks2(out.blocks2[b], p.records[b], false);
        mdbw::NodPutLinkTypes(out.blocks2[b], {{3, 0}}, 2);
    }
    if (!area.empty())
    {
        out.blocks2[0].restr_width = area.size() < 0x100 ? 1 : 2;
        out.blocks2[0].restr = area;
    }
    mdbw::NodAdjLists(out, p.adj, true, layout);
    for (const std::uint32_t i : g.border)
        out.edges.push_back(
            {g.posn[i].first, g.posn[i].second, layout->node_ids[g.block[i]][p.local[i]]});
    if (!area.empty())
    {
        mdbw::NodNode2_t& v = out.blocks2[0].nodes[p.local[g.bans[0].via]];
        v.flags |= 0x10;
        const mdbw::Bytes_t list =
            mdbw::RestrOffsets(offsets, static_cast<std::uint32_t>(area.size()));
        v.tail.insert(v.tail.end(), list.begin(), list.end());
        mdbw::NodGraphSection(out, layout, nullptr);
    }
    return out;
}
} // namespace search_test_detail

// Writes the graph's NOD (the restriction records' node references follow the layout).
inline void SearchTestWrite(SearchTestGraph_t& g)
{
    namespace d = search_test_detail;
    std::uint32_t blocks = 0;
    for (const std::uint32_t b : g.block)
        blocks = std::max(blocks, b + 1);
    const d::Plan_t p = d::Plan(g, blocks);
    std::vector<std::uint16_t> refs(g.posn.size(), 0x8000);
    for (int round = 0; round < 4; ++round)
    {
        g.nod = d::Build(g, p, blocks, refs, &g.layout);
        std::vector<std::uint16_t> next(g.posn.size());
        for (std::size_t i = 0; i < g.posn.size(); ++i)
            next[i] = static_cast<std::uint16_t>(
                0x8000 | (g.layout.block_ids[0] - g.layout.node_ids[g.block[i]][p.local[i]]));
        if (next == refs || g.bans.empty())
            break;
        refs = next;
    }
    g.node_id.resize(g.posn.size());
    for (std::size_t i = 0; i < g.posn.size(); ++i)
        g.node_id[i] = g.layout.node_ids[g.block[i]][p.local[i]];
}

// A W x H grid of blocks of up to 10 x 10 nodes about `spacing` metres apart, each node moved
// by up to a fifth of the spacing, links to the right and downwards with random speed classes
// 1-6 and road classes 0-4, and one link in ten within a block one-way (either way).
inline SearchTestGraph_t SearchTestGrid(std::uint32_t w, std::uint32_t h, std::uint32_t seed,
                                        double spacing = 300)
{
    constexpr std::uint32_t kSide = 10;
    SearchTestGraph_t g;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-spacing / 5, spacing / 5);
    const std::uint32_t bw = (w + kSide - 1) / kSide;
    for (std::uint32_t r = 0; r < h; ++r)
        for (std::uint32_t c = 0; c < w; ++c)
        {
            g.posn.emplace_back(SearchTestMetres(r * spacing + jitter(rng)),
                                SearchTestMetres(c * spacing + jitter(rng)));
            g.block.push_back(r / kSide * bw + c / kSide);
        }
    std::uniform_int_distribution<int> speed(1, 6), road(0, 4), one_way(0, 19);
    const auto link = [&](std::uint32_t a, std::uint32_t b)
    {
        SearchTestLink_t l;
        l.from = a;
        l.to = b;
        const int ow = one_way(rng);
        if (ow < 2 && g.block[a] == g.block[b])
        {
            if (ow == 1)
                std::swap(l.from, l.to);
            l.head = 0x08;
        }
        else
            l.head = 0;
        l.head = static_cast<std::uint8_t>(l.head | speed(rng) | road(rng) << 4);
        g.links.push_back(l);
    };
    for (std::uint32_t r = 0; r < h; ++r)
        for (std::uint32_t c = 0; c < w; ++c)
        {
            if (c + 1 < w)
                link(r * w + c, r * w + c + 1);
            if (r + 1 < h)
                link(r * w + c, (r + 1) * w + c);
        }
    SearchTestWrite(g);
    return g;
}

// The graph as the forward search may travel it: per node its edges (target node index, link
// reference, cost), the cost a link's own adjacency gives at the time factors of the cost
// record (plain mode: no penalty of any kind).
struct SearchTestCsr_t
{
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> target, link, weight;
};

inline SearchTestCsr_t SearchTestReadCsr(const SearchTestGraph_t& g, MDB_rte_nod_wa_type* nod,
                                         const RTE_cost_search_type* cost)
{
    SearchTestCsr_t csr;
    std::unordered_map<std::uint32_t, std::uint32_t> index;
    for (std::uint32_t i = 0; i < g.node_id.size(); ++i)
        index[g.node_id[i]] = i;
    csr.offsets.push_back(0);
    for (std::uint32_t i = 0; i < g.node_id.size(); ++i)
    {
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type info{};
        info.node_id = g.node_id[i];
        MDB_adj_node_info_type adjs[30];
        std::uint32_t count = 0;
        if (RTE_get_node_info(nod, &block, &info, nullptr) == 0)
            (void)RTE_get_node_adj_list(nod, nullptr, &info, &block, 0, adjs, 30, &count, nullptr,
                                        nullptr, nullptr, 0);
        rte_assign_adj_speeds_from_speed_cat_lmt(adjs, count, cost->cfg->speed);
        for (std::uint32_t k = 0; k < count; ++k)
        {
            const MDB_adj_node_info_type& a = adjs[k];
            if ((a.adj_flags & 2) != 0 || index.count(a.node_id) == 0)
                continue;
            const std::uint32_t t =
                rte_cost_time_factor(cost, static_cast<std::uint8_t>(a.adj_flags >> 14 & 7),
                                     static_cast<std::uint8_t>(a.link_attr & 7),
                                     static_cast<std::uint8_t>(a.link_attr >> 3 & 1), a.adj_word);
            csr.target.push_back(index[a.node_id]);
            csr.link.push_back(a.link_ref);
            csr.weight.push_back(rte_cost_seconds(t, a.dist));
        }
        csr.offsets.push_back(static_cast<std::uint32_t>(csr.target.size()));
    }
    return csr;
}

// An end of a reference query: a node and the cost of reaching it from the end point (or of
// reaching the end point from it), arriving over `link` (the end point's link: a path may not
// turn back over it).
struct SearchTestEnd_t
{
    std::uint32_t node;
    std::uint32_t cost;
    std::uint32_t link;
    std::uint32_t other; // the link's other node
};

// Edge-based Dijkstra over (node, arriving edge) without U-turns and through no forbidden
// turn: the least cost from any start end to any destination end (all ones: none).
inline std::uint64_t SearchTestBruteForce(const SearchTestCsr_t& csr,
                                          const std::vector<SearchTestEnd_t>& starts,
                                          const std::vector<SearchTestEnd_t>& dests,
                                          const std::vector<SearchTestBan_t>& bans = {})
{
    // A state is an edge index (arrived over that edge), or edges + i for start end i.
    const std::uint64_t none = std::numeric_limits<std::uint64_t>::max();
    const std::size_t edges = csr.target.size();
    std::vector<std::uint64_t> dist(edges + starts.size(), none);
    using Item_t = std::pair<std::uint64_t, std::size_t>;
    std::priority_queue<Item_t, std::vector<Item_t>, std::greater<>> q;
    for (std::size_t i = 0; i < starts.size(); ++i)
    {
        dist[edges + i] = starts[i].cost;
        q.emplace(starts[i].cost, edges + i);
    }
    // The node of a state, the node before it and the link it arrived over.
    std::vector<std::uint32_t> source(edges);
    for (std::uint32_t u = 0; u + 1 < csr.offsets.size(); ++u)
        for (std::uint32_t k = csr.offsets[u]; k < csr.offsets[u + 1]; ++k)
            source[k] = u;
    std::uint64_t best = none;
    while (!q.empty())
    {
        const auto [d, s] = q.top();
        q.pop();
        if (d != dist[s] || d >= best)
            continue;
        const bool at_start = s >= edges;
        const std::uint32_t node = at_start ? starts[s - edges].node : csr.target[s];
        const std::uint32_t prev = at_start ? starts[s - edges].other : source[s];
        const std::uint32_t in_link = at_start ? starts[s - edges].link : csr.link[s];
        const auto banned = [&](std::uint32_t to)
        {
            for (const SearchTestBan_t& b : bans)
                if (b.from == prev && b.via == node && b.to == to)
                    return true;
            return false;
        };
        for (const SearchTestEnd_t& t : dests)
            if (t.node == node && !(t.other == prev && t.link == in_link) && !banned(t.other))
                best = std::min(best, d + t.cost);
        for (std::uint32_t k = csr.offsets[node]; k < csr.offsets[node + 1]; ++k)
        {
            if (csr.target[k] == prev && csr.link[k] == in_link)
                continue;
            if (banned(csr.target[k]) || d + csr.weight[k] >= dist[k])
                continue;
            dist[k] = d + csr.weight[k];
            q.emplace(dist[k], k);
        }
    }
    return best;
}

// A plain bidirectional Dijkstra between two nodes on a binary heap (node labels, both sides
// settled alternately, stopped when the two least keys add up to the best meeting); the
// settled nodes are counted.
class SearchTestBidir_t
{
public:
    explicit SearchTestBidir_t(const SearchTestCsr_t& csr) : mCsr(csr)
    {
        const std::size_t n = csr.offsets.size() - 1;
        mRevOffsets.assign(n + 1, 0);
        for (std::uint32_t u = 0; u < n; ++u)
            for (std::uint32_t k = csr.offsets[u]; k < csr.offsets[u + 1]; ++k)
                ++mRevOffsets[csr.target[k] + 1];
        for (std::size_t i = 0; i < n; ++i)
            mRevOffsets[i + 1] += mRevOffsets[i];
        mRevSource.resize(csr.target.size());
        mRevWeight.resize(csr.target.size());
        std::vector<std::uint32_t> fill(mRevOffsets.begin(), mRevOffsets.end() - 1);
        for (std::uint32_t u = 0; u < n; ++u)
            for (std::uint32_t k = csr.offsets[u]; k < csr.offsets[u + 1]; ++k)
            {
                const std::uint32_t at = fill[csr.target[k]]++;
                mRevSource[at] = u;
                mRevWeight[at] = csr.weight[k];
            }
        for (auto* d : {&mDist[0], &mDist[1]})
            d->assign(n, kNone);
        mSettled[0].assign(n, 0);
        mSettled[1].assign(n, 0);
    }

    std::uint64_t Query(std::uint32_t s, std::uint32_t t)
    {
        for (int side = 0; side < 2; ++side)
        {
            for (const std::uint32_t v : mTouched[side])
            {
                mDist[side][v] = kNone;
                mSettled[side][v] = 0;
            }
            mTouched[side].clear();
            mHeap[side] = {};
        }
        Push(0, s, 0);
        Push(1, t, 0);
        std::uint64_t best = s == t ? 0 : kNone;
        settled = settled_at_meeting = 0;
        for (int side = 0; !mHeap[0].empty() || !mHeap[1].empty(); side ^= 1)
        {
            const std::uint64_t top0 = mHeap[0].empty() ? kNone : mHeap[0].top().first;
            const std::uint64_t top1 = mHeap[1].empty() ? kNone : mHeap[1].top().first;
            if (top0 == kNone || top1 == kNone || top0 + top1 >= best)
                break;
            if (mHeap[side].empty())
                continue;
            const auto [d, u] = mHeap[side].top();
            mHeap[side].pop();
            if (mSettled[side][u] != 0 || d != mDist[side][u])
                continue;
            mSettled[side][u] = 1;
            ++settled;
            if (mDist[side ^ 1][u] != kNone)
                best = std::min(best, d + mDist[side ^ 1][u]);
            if (best != kNone && settled_at_meeting == 0)
                settled_at_meeting = settled;
            const bool fwd = side == 0;
            const std::uint32_t* offsets = fwd ? mCsr.offsets.data() : mRevOffsets.data();
            for (std::uint32_t k = offsets[u]; k < offsets[u + 1]; ++k)
            {
                const std::uint32_t v = fwd ? mCsr.target[k] : mRevSource[k];
                const std::uint64_t nd = d + (fwd ? mCsr.weight[k] : mRevWeight[k]);
                if (nd < mDist[side][v])
                {
                    Push(side, v, nd);
                    if (mDist[side ^ 1][v] != kNone)
                        best = std::min(best, nd + mDist[side ^ 1][v]);
                }
            }
        }
        return best;
    }
    // Nodes settled by the last query, and by the time a first meeting was known.
    std::uint64_t settled = 0, settled_at_meeting = 0;

private:
    static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max() / 4;
    void Push(int side, std::uint32_t v, std::uint64_t d)
    {
        if (mDist[side][v] == kNone)
            mTouched[side].push_back(v);
        mDist[side][v] = d;
        mHeap[side].emplace(d, v);
    }
    using Item_t = std::pair<std::uint64_t, std::uint32_t>;
    const SearchTestCsr_t& mCsr;
    std::vector<std::uint32_t> mRevOffsets, mRevSource, mRevWeight;
    std::vector<std::uint64_t> mDist[2];
    std::vector<std::uint8_t> mSettled[2];
    std::vector<std::uint32_t> mTouched[2];
    std::priority_queue<Item_t, std::vector<Item_t>, std::greater<>> mHeap[2];
};
