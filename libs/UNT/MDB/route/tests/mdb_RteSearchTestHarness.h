#pragma once
// A search harness for the tests and the benchmark of the two-sided route search: a written
// test graph opened as one map of a route map cache in a search block whose heap holds both
// directions' lists, the search records the expansion and the meeting evaluation read, end
// points made on the graph's links, both directions seeded at their end points and the search
// run; the route is read back from the best solution's two chains of closed labels.

#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteSearch.h"

#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "mdb_RteSearchTestGraph.h"

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

// The plain mode of the search: times at the configured speeds with every penalty, estimate and
// level aid off, expanding one label of each side in turn and running on until no open label
// can beat the best solution.
inline void SearchTestPlain(MDB_rte_cfg_type* cfg)
{
    MDB_init_route_config(cfg);
    cfg->vehicle = 0;
    cfg->calc_mode = 1;
    cfg->heur_speed = 0;
    cfg->max_level = 0;
    cfg->dir_switch = 1;
    cfg->extra_iter_limit = 0xFFFF;
    cfg->max_solutions = 255;
    std::fill(std::begin(cfg->road_class_pref), std::end(cfg->road_class_pref), 0);
    std::fill(std::begin(cfg->link_avoid), std::end(cfg->link_avoid), 0);
    cfg->class_change_cost = 0;
    cfg->category_drop_cost = 0;
    cfg->turn_cost_unit = 0;
    cfg->node_cost_unit = 0;
    cfg->toll_factor = 0;
    cfg->unpaved_factor = 0;
    cfg->flagged_link_factor = 0;
    cfg->junction_cost = 0;
    cfg->detour_rule = 0;
    cfg->group_rule = 0;
    cfg->use_partitions = 0;
    cfg->use_pref_links = 0;
    cfg->use_bmap_jumps = 0;
    cfg->max_maps = 4;
    cfg->node_id_shift = 24;
}

// The search's own settings over a plain configuration: the estimate, batches of expansions,
// the limits of extra iterations and solutions.
inline void SearchTestRealSearch(MDB_rte_cfg_type* cfg)
{
    MDB_rte_cfg_type real{};
    MDB_init_route_config(&real);
    cfg->heur_speed = real.heur_speed;
    cfg->dir_switch = real.dir_switch;
    cfg->extra_iter_limit = real.extra_iter_limit;
    cfg->max_solutions = real.max_solutions;
}

class SearchTestHarness_t
{
public:
    explicit SearchTestHarness_t(SearchTestGraph_t& graph, std::uint32_t heap_bytes = 4u << 20)
        : mGraph(graph), mHeapBytes(heap_bytes)
    {
        mNod = Open(graph);
        mBlock.resize((heap_bytes + kTopBytes) / 8);
        SearchTestPlain(&cfg);
        Prepare();
    }
    // Another tile of the same series: its border nodes go on where the first tile's end.
    void AddTile(SearchTestGraph_t& tile)
    {
        mTiles.push_back(&tile);
        mTileNods.push_back(Open(tile));
    }

    // The per-category tables from the configured speeds (after a change of cfg).
    void Prepare()
    {
        for (int c = 0; c < 8; ++c)
        {
            const std::uint16_t v = std::max<std::uint16_t>(cfg.speed[c], 1);
            cost.speed_ms[c] = static_cast<std::uint16_t>((v + 5) / 10);
            cost.time_factor[c] = static_cast<std::uint16_t>(10240 / v);
        }
        cost.cfg = &cfg;
        cost.cos_lat = 0x7FFFFFFF;
    }

    // The routing graph of the first tile (0) or of an added one.
    MDB_rte_nod_wa_type* Nod(std::size_t tile = 0)
    {
        return tile == 0 ? mNod->Wa() : mTileNods[tile - 1]->Wa();
    }
    SearchTestGraph_t& Tile(std::size_t tile) { return tile == 0 ? mGraph : *mTiles[tile - 1]; }

    // The adjacency of node a towards node b (indexes of the tile's graph).
    MDB_adj_node_info_type Adj(std::uint32_t a, std::uint32_t b, std::size_t tile = 0)
    {
        SearchTestGraph_t& graph = Tile(tile);
        MDB_adj_node_info_type adjs[30];
        std::uint32_t count = 0;
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type info{};
        info.node_id = graph.node_id[a];
        if (RTE_get_node_info(Nod(tile), &block, &info, nullptr) == 0)
            (void)RTE_get_node_adj_list(Nod(tile), nullptr, &info, &block, 0, adjs, 30, &count,
                                        nullptr, nullptr, nullptr, 0);
        for (std::uint32_t i = 0; i < count; ++i)
            if (adjs[i].node_id == graph.node_id[b])
                return adjs[i];
        return {};
    }

    // An end point on link `link` (of the tile) at `share` of its length from its first node:
    // node1 is the link's first node. A start may leave towards either node the link's
    // direction allows, a destination be reached from either.
    MDB_rte_goal_type Goal(std::uint32_t link, double share, bool start, std::size_t tile = 0)
    {
        const SearchTestGraph_t& graph = Tile(tile);
        const SearchTestLink_t& l = graph.links[link];
        const MDB_adj_node_info_type a = Adj(l.from, l.to, tile);
        MDB_rte_goal_type g{};
        g.node1 = graph.node_id[l.from];
        g.node2 = graph.node_id[l.to];
        const double metres = a.dist;
        g.dist1 = static_cast<std::uint32_t>(share * metres * 4294967296.0 / 40076594.0 + 0.5);
        g.dist2 =
            static_cast<std::uint32_t>((1 - share) * metres * 4294967296.0 / 40076594.0 + 0.5);
        const bool one_way = (l.head & 8) != 0;
        g.flags = one_way ? 1u : 0u;
        g.flags |= start ? (one_way ? 0u : 2u) | 4u : 2u | (one_way ? 0u : 4u);
        const std::uint32_t speed =
            (a.adj_flags >> 14 & 7) | (a.link_attr & 7u) << 3 | (a.link_attr >> 3 & 1u) << 6;
        g.flags |= speed << 12 | speed << 19 | (a.adj_flags >> 28 & 7) << 6;
        g.link_id = a.link_ref;
        g.road_type = 3;
        g.seg_end = 1;
        const auto& p1 = graph.posn[l.from];
        const auto& p2 = graph.posn[l.to];
        g.posn = {static_cast<std::int32_t>(p1.first + share * (p2.first - p1.first)),
                  static_cast<std::int32_t>(p1.second + share * (p2.second - p1.second))};
        g.map_id = Nod(tile)->map_id;
        return g;
    }
    // The ends of a reference query for an end point (its cost at the plain mode's time
    // factors).
    std::vector<SearchTestEnd_t> Ends(const MDB_rte_goal_type& g, std::uint32_t link,
                                      std::size_t tile = 0)
    {
        const SearchTestLink_t& l = Tile(tile).links[link];
        const std::uint8_t c = static_cast<std::uint8_t>(g.flags >> 12 & 7);
        const std::uint8_t sub = static_cast<std::uint8_t>(g.flags >> 15 & 7);
        const std::uint8_t unit = static_cast<std::uint8_t>(g.flags >> 18 & 1);
        const std::uint32_t t = rte_cost_time_factor(&cost, c, sub, unit, 0);
        const auto metres = [](std::uint32_t d)
        { return static_cast<std::uint32_t>((std::uint64_t{d} * 40076594u + (1ull << 31)) >> 32); };
        std::vector<SearchTestEnd_t> ends;
        if ((g.flags & 2) != 0)
            ends.push_back({l.from, rte_cost_seconds(t, metres(g.dist1)), g.link_id, l.to});
        if ((g.flags & 4) != 0)
            ends.push_back({l.to, rte_cost_seconds(t, metres(g.dist2)), g.link_id, l.from});
        return ends;
    }

    // Lays out the search block, seeds both directions at their end points and runs the
    // search: its status (or a seeding status).
    int Run(const MDB_rte_goal_type& start, const MDB_rte_goal_type& dest)
    {
        const int st = Seed(start, dest);
        return st != 0 ? st : Resume();
    }
    // Lays out the search block and seeds both directions.
    int Seed(const MDB_rte_goal_type& start, const MDB_rte_goal_type& dest)
    {
        mStart = start;
        mDest = dest;
        int st = Layout();
        if (st != 0)
            return st;
        for (const auto& [s, g] : {std::pair{&mWa.fwd, &mStart}, {&mWa.rev, &mDest}})
            for (const auto& [bit, node] : {std::pair{2u, g->node1}, {4u, g->node2}})
            {
                if ((g->flags & bit) == 0)
                    continue;
                RTE_olist_entry_tag* o = nullptr;
                st = RTE_init_goal_entry(&mWa, s, node, &o);
                if (st != 0)
                    return st;
                if (RTE_olist_add_entry(&mWa, s, o) != o)
                {
                    --s->olist_cnt;
                    mdb_blk_heap_free(&mWa.heap, o);
                }
            }
        return 0;
    }
    // Runs the search again on the lists as they are.
    int Resume() { return RTE_calc_route(&mWa); }

    // The route's nodes (graph indexes) from the start's end to the destination's.
    std::vector<std::uint32_t> Path()
    {
        std::vector<std::uint32_t> out;
        RTE_clist_entry_tag* f =
            RTE_clist_find_seg(&mWa, &mWa.fwd, {mWa.sol_node, mWa.sol_prev_node, mWa.sol_fwd_adj});
        RTE_clist_entry_tag* r =
            RTE_clist_find_seg(&mWa, &mWa.rev, {mWa.sol_node, mWa.sol_next_node, mWa.sol_rev_adj});
        if (f == nullptr || r == nullptr)
            return out;
        for (const RTE_list_entry_base_tag* e = &f->base; e != nullptr && e->parent != 0;
             e = Parent(e))
            out.insert(out.begin(), Index(e->node_id));
        for (const RTE_list_entry_base_tag* e = Parent(&r->base); e != nullptr && e->parent != 0;
             e = Parent(e))
            out.push_back(Index(e->node_id));
        return out;
    }
    // The plain cost of a path of graph nodes over the CSR (each step the cheapest link).
    static std::uint64_t PathCost(const SearchTestCsr_t& csr, const std::vector<std::uint32_t>& p)
    {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
        {
            std::uint64_t w = ~0ull;
            for (std::uint32_t k = csr.offsets[p[i]]; k < csr.offsets[p[i] + 1]; ++k)
                if (csr.target[k] == p[i + 1])
                    w = std::min<std::uint64_t>(w, csr.weight[k]);
            sum += w;
        }
        return sum;
    }
    // The plain cost of the found route: its end points' shares of their links and its path.
    std::uint64_t RouteCost(const SearchTestCsr_t& csr, const std::vector<SearchTestEnd_t>& starts,
                            const std::vector<SearchTestEnd_t>& dests)
    {
        const std::vector<std::uint32_t> path = Path();
        if (path.empty())
            return ~0ull;
        std::uint64_t sum = PathCost(csr, path);
        for (const auto& [ends, node] : {std::pair{&starts, path.front()}, {&dests, path.back()}})
            for (const SearchTestEnd_t& e : *ends)
                if (e.node == node)
                    sum += e.cost;
        return sum;
    }
    // The plain cost of the found route walked over the links its labels name: its end
    // points' shares and each step over the CSR edge of its link from one node to the next (all
    // ones when a step has no such edge or the route does not begin and end at the ends).
    std::uint64_t WalkedCost(const SearchTestCsr_t& csr, const std::vector<SearchTestEnd_t>& starts,
                             const std::vector<SearchTestEnd_t>& dests)
    {
        constexpr std::uint64_t kNone = ~0ull;
        const std::vector<std::uint32_t> path = Path();
        if (path.empty())
            return kNone;
        // Steps (from, to, link, reverse): the forward labels name the link from their parent
        // as the parent's adjacency gives it, the reverse ones the link to theirs, also as the
        // parent's adjacency gives it (a link between two blocks has a record in each).
        std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, bool>> steps;
        RTE_clist_entry_tag* f =
            RTE_clist_find_seg(&mWa, &mWa.fwd, {mWa.sol_node, mWa.sol_prev_node, mWa.sol_fwd_adj});
        RTE_clist_entry_tag* r =
            RTE_clist_find_seg(&mWa, &mWa.rev, {mWa.sol_node, mWa.sol_next_node, mWa.sol_rev_adj});
        for (const RTE_list_entry_base_tag* e = &f->base; Parent(e) && Parent(e)->parent != 0;
             e = Parent(e))
            steps.insert(steps.begin(),
                         {Index(Parent(e)->node_id), Index(e->node_id), e->adj_id(), false});
        for (const RTE_list_entry_base_tag* e = &r->base; Parent(e) && Parent(e)->parent != 0;
             e = Parent(e))
            steps.emplace_back(Index(e->node_id), Index(Parent(e)->node_id), e->adj_id(), true);
        const auto edge = [&csr](std::uint32_t from, std::uint32_t to, const std::uint32_t* link)
        {
            for (std::uint32_t k = csr.offsets[from]; k < csr.offsets[from + 1]; ++k)
                if (csr.target[k] == to && (link == nullptr || (csr.link[k] & RTE_NO_ADJ) == *link))
                    return std::uint64_t{csr.weight[k]};
            return kNone;
        };
        std::uint64_t sum = 0;
        for (const auto& [from, to, link, reverse] : steps)
        {
            std::uint64_t w = edge(from, to, &link);
            // A reverse step over the other block's record of a link between blocks (such a
            // link is two-way).
            if (w == kNone && reverse && edge(to, from, &link) != kNone)
                w = edge(from, to, nullptr);
            if (w == kNone)
                return kNone;
            sum += w;
        }
        const auto share = [](const std::vector<SearchTestEnd_t>& ends, std::uint32_t node)
        {
            for (const SearchTestEnd_t& e : ends)
                if (e.node == node)
                    return std::uint64_t{e.cost};
            return kNone;
        };
        const std::uint64_t first = share(starts, path.front()), last = share(dests, path.back());
        return first == kNone || last == kNone ? kNone : sum + first + last;
    }
    SearchTestCsr_t Csr() { return SearchTestReadCsr(mGraph, Nod(), &cost); }

    RTE_wa_type& Wa() { return mWa; }
    // The search-wide id of a graph node.
    std::uint32_t Id(std::uint32_t node) const
    {
        return static_cast<std::uint32_t>(mIdx) << 24 | mGraph.node_id[node];
    }
    // The settled labels of a direction at a graph node, in key order (seed anchors left out).
    std::vector<RTE_clist_entry_tag*> Settled(RTE_srch_wa_type* s, std::uint32_t node)
    {
        std::vector<RTE_clist_entry_tag*> out;
        for (RTE_clist_entry_tag* c = rte_clist_find_first_node(&mWa, s, Id(node)); c != nullptr;
             c = rte_clist_find_next_node(&mWa, s, Id(node), c))
            if (c->base.list_state() != RTE_LIST_ANCHOR)
                out.push_back(c);
        return out;
    }
    std::uint32_t Index(std::uint32_t node_id) const
    {
        const std::uint32_t n = node_id & 0xFFFFFF;
        for (std::uint32_t i = 0; i < mGraph.node_id.size(); ++i)
            if (mGraph.node_id[i] == n)
                return i;
        return ~0u;
    }

    MDB_rte_cfg_type cfg{};
    RTE_cost_search_type cost{};
    RTE_restr_search_type restr{};
    RTE_expand_search_type x{};
    MDB_rte_stats_type stats{};
    // The host's progress callback (empty: none).
    std::function<int(std::uint8_t kind, std::uint8_t percent)> progress;

private:
    const RTE_list_entry_base_tag* Parent(const RTE_list_entry_base_tag* e)
    {
        return static_cast<const RTE_list_entry_base_tag*>(
            rte_entry_at(mWa.heap.buffer, e->parent));
    }
    static int Progress(std::uint8_t kind, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                        std::uint8_t percent, void* context)
    {
        return static_cast<SearchTestHarness_t*>(context)->progress(kind, percent);
    }

    int Layout()
    {
        auto* block = reinterpret_cast<std::uint8_t*>(mBlock.data());
        mWa = RTE_wa_type{};
        stats = MDB_rte_stats_type{};
        int st = rte_init_search_mem(&mWa, block, mHeapBytes);
        if (st != 0)
            return st;
        const std::uint32_t buckets = 1u << cfg.clist_hash_bits;
        mBuckets.assign(3 * buckets, RTE_closed_list_trp{});
        for (RTE_closed_list_trp& b : mBuckets)
            RTE_closed_list_init(&b, &mWa);
        mWa.fwd.clist = mBuckets.data();
        mWa.rev.clist = mBuckets.data() + buckets;
        mWa.clist_scratch = mBuckets.data() + 2 * buckets;
        mWa.fwd.clist_mask = mWa.rev.clist_mask = buckets - 1;
        RTE_open_list_init(&mWa.fwd.olist, mWa.heap.buffer);
        RTE_open_list_init(&mWa.rev.olist, mWa.heap.buffer);
        mWa.node_id_shift = 24;
        mWa.cfg = &cfg;
        mWa.stats = &stats;
        mWa.search = &x;
        if (progress)
        {
            mWa.progress_cb = &SearchTestHarness_t::Progress;
            mWa.cb_data = this;
        }
        mCache = RTE_map_cache_type{};
        // The heap starts after the closed lists' index.
        const auto index = static_cast<std::uint32_t>(mWa.heap.buffer - block);
        st = rte_init_map_cache(&mCache, mWa.heap.buffer, mHeapBytes + kTopBytes - index, &mWa.heap,
                                4, 2);
        if (st == 0)
            st = RTE_add_map(&mCache, &cfg, Nod(), &mIdx, false);
        for (std::size_t t = 1; st == 0 && t <= mTiles.size(); ++t)
        {
            std::int16_t idx = -1;
            st = RTE_add_map(&mCache, &cfg, Nod(t), &idx, false);
        }
        if (st != 0)
            return st;
        mWa.map_cache = &mCache;
        // The search's caches of block headers, link records and nodes.
        mBlocks.assign(cfg.blk_cache_size, MDB_rte_node_block_type{});
        mLinks.assign(cfg.link_cache_size, MDB_rte_link_info_frmt2_type{});
        mNodes.assign(cfg.node_cache_size, MDB_rte_node_info_type{});
        mLinkCache = _MDB_rte_adj_link_cache_type{};
        mLinkCache.blk_entries = mBlocks.data();
        mLinkCache.n_blk_entries = static_cast<std::uint16_t>(mBlocks.size());
        mLinkCache.link_entries = mLinks.data();
        mLinkCache.n_link_entries = static_cast<std::uint16_t>(mLinks.size());
        mNodeCache =
            RTE_node_cache_type{mNodes.data(), 0, 0, static_cast<std::uint16_t>(mNodes.size())};
        mAdjs = RTE_adj_cache_type{};
        mAccess = RTE_node_access_type{&mLinkCache, &cfg, &mNodeCache, &mAdjs};
        mWa.node_access = &mAccess;
        cost.access = &mAccess;

        Prepare();
        const std::uint32_t etf = cfg.heur_speed != 0 ? 10240u / cfg.heur_speed / 10 : 0;
        restr = RTE_restr_search_type{};
        restr.cfg = &cfg;
        restr.cost = &cost;
        restr.wa = &mWa;
        restr.maps = &mCache;
        restr.access = &mAccess;
        restr.cos_lat = 0x7FFFFFFF;
        restr.start_posn = mStart.posn;
        restr.dest_posn = mDest.posn;
        restr.est_time_factor = etf;
        rte_init_position_factor(&mFactor, 0);
        x = RTE_expand_search_type{};
        x.wa = &mWa;
        x.cfg = &cfg;
        x.cost = &cost;
        x.restr = &restr;
        x.factor = &mFactor;
        x.bmap_idx = -1;
        x.cos_lat = 0x7FFFFFFF;
        x.est_time_factor = etf;
        x.detour_best_f = 0xFFFFFFFFu;
        x.start_posn = mStart.posn;
        x.dest_posn = mDest.posn;
        x.progress_cb = mWa.progress_cb;
        x.cb_data = mWa.cb_data;

        if (!mTiles.empty())
        {
            mMulti = RTE_multi_map_type{};
            mMulti.cache = &mCache;
            mMulti.cfg = &cfg;
            mMulti.factor = &mFactor;
            mMulti.base_idx = -1;
            mMulti.sides[0].target = mDest.posn;
            mMulti.sides[1].target = mStart.posn;
            x.multi = &mMulti;
        }
        mWa.fwd.goal = &mDest;
        mWa.rev.goal = &mStart;
        mWa.fwd.goal_map = RTE_get_map_cache_idx(&mCache, mDest.map_id);
        mWa.rev.goal_map = RTE_get_map_cache_idx(&mCache, mStart.map_id);
        std::uint64_t est = rte_octagonal_distance(0x7FFFFFFF, &mStart.posn, &mDest.posn);
        if (cfg.calc_mode == 1)
            est = (est * etf + 512) / 1024;
        mWa.initial_est = static_cast<std::uint32_t>(est);
        mWa.progress_limit = 80;
        mWa.progress_span = 100;
        for (RTE_srch_wa_type* s : {&mWa.fwd, &mWa.rev})
        {
            s->best_est = mWa.initial_est;
            s->bmap_links_barred = cfg.use_bmap_jumps;
            (void)rte_routing_level_controller_construct(
                &s->lvl_ctrl, s == &mWa.fwd ? &mStart.posn : &mDest.posn, RTE_LVL_STYLE_STANDARD);
        }
        return 0;
    }

    static std::unique_ptr<NodTestGraph_t> Open(const SearchTestGraph_t& graph)
    {
        auto nod = std::make_unique<NodTestGraph_t>(graph.nod, graph.map_id);
        nod->Nod()->ext_value26 = 0x3FF;
        nod->Wa()->bbox = kBox;
        return nod;
    }

    static constexpr std::uint32_t kTopBytes = 256 * 1024;
    static constexpr MDB_bbox_type kBox{0x10000000, 0x10000000, -0x10000000, -0x10000000};
    SearchTestGraph_t& mGraph;
    std::uint32_t mHeapBytes;
    std::unique_ptr<NodTestGraph_t> mNod;
    std::vector<SearchTestGraph_t*> mTiles;
    std::vector<std::unique_ptr<NodTestGraph_t>> mTileNods;
    RTE_multi_map_type mMulti{};
    std::vector<std::uint64_t> mBlock;
    std::vector<RTE_closed_list_trp> mBuckets;
    RTE_wa_type mWa{};
    RTE_map_cache_type mCache{};
    std::vector<MDB_rte_node_block_type> mBlocks;
    std::vector<MDB_rte_link_info_frmt2_type> mLinks;
    std::vector<MDB_rte_node_info_type> mNodes;
    _MDB_rte_adj_link_cache_type mLinkCache{};
    RTE_node_cache_type mNodeCache{};
    RTE_adj_cache_type mAdjs;
    RTE_node_access_type mAccess{};
    RTE_position_factor_type mFactor{};
    MDB_rte_goal_type mStart{}, mDest{};
    std::int16_t mIdx = -1;
};
