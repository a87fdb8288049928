#pragma once
// A search harness for the tests of the label expansion, its step cost and the avoid-detour
// rule: a format-2 routing graph of one block written from node positions and links, added to a
// route map cache in a search block whose heap holds both directions' lists, the search records
// the expansion reads, and labels seeded by hand (a closed parent and an open label arriving
// from it). The route log is captured.

#include "UNT/MDB/graph/mdb_RteAdj.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteExpand.h"

#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"

#include <memory>
#include <utility>
#include <vector>

// Semicircles of a distance in metres (rounded to the 256 units the test block keeps).
inline std::int32_t ExpandTestMetres(double metres)
{
    return static_cast<std::int32_t>(metres * 4294967296.0 / 40076594.0) / 256 * 256;
}

struct ExpandTestLink_t
{
    // Sections of the link: pairs of node indexes, in the link's direction.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sections;
    // Head bits 0-2 speed class, 3 one-way, 4-6 road class, 7 toll.
    std::uint8_t head = 0x23;
    std::uint8_t type = 3;
    // A link of the base map alone (link_attr bit 7).
    bool base_map_only = false;
};

class ExpandTestHarness_t
{
public:
    ExpandTestHarness_t(const std::vector<std::pair<std::int32_t, std::int32_t>>& nodes,
                        const std::vector<ExpandTestLink_t>& links, std::uint32_t nod_flags = 0,
                        const std::vector<std::uint32_t>& border = {})
    {
        Init(Graph(nodes, links, nod_flags, border, &mLayout));
    }
    // Over a graph of several blocks and its layout.
    ExpandTestHarness_t(const mdbw::NodGraph_t& graph, const mdbw::NodGraphLayout_t& layout)
        : mLayout(layout)
    {
        Init(graph);
    }
    ~ExpandTestHarness_t() { gLogged = nullptr; }

private:
    void Init(const mdbw::NodGraph_t& graph)
    {
        mGraph = std::make_unique<NodTestGraph_t>(graph);
        mGraph->Nod()->ext_value26 = 0x3FF;
        mGraph->Wa()->bbox = kBox;

        mBlock.resize(kBlockBytes / 8);
        auto* block = reinterpret_cast<std::uint8_t*>(mBlock.data());
        mStatus = rte_init_search_mem(&mWa, block, kHeapBytes);
        for (auto* buckets : {mFwdBuckets, mRevBuckets, mScratch})
            for (std::uint32_t i = 0; i < kBuckets; ++i)
                RTE_closed_list_init(&buckets[i], &mWa);
        mWa.fwd.clist = mFwdBuckets;
        mWa.rev.clist = mRevBuckets;
        mWa.fwd.clist_mask = mWa.rev.clist_mask = kBuckets - 1;
        mWa.clist_scratch = mScratch;
        RTE_open_list_init(&mWa.fwd.olist, mWa.heap.buffer);
        RTE_open_list_init(&mWa.rev.olist, mWa.heap.buffer);
        mWa.node_id_shift = 24;
        mWa.fwd.best_est = mWa.rev.best_est = 0xFFFFFFFFu;
        mLog.enabled = RTE_LOG_REJECTIONS;
        mLog.log = &ExpandTestHarness_t::Log;
        mWa.log = &mLog;

        MDB_init_route_config(&cfg);
        cfg.vehicle = 0;
        cfg.calc_mode = 1;
        cfg.max_maps = 4;
        cfg.node_id_shift = 24;
        cfg.node_cost_unit = 0;
        if (mStatus == 0)
            // The heap starts after the closed lists' index.
            mStatus = rte_init_map_cache(
                &mCache, mWa.heap.buffer,
                kBlockBytes - static_cast<std::uint32_t>(mWa.heap.buffer - block), &mWa.heap, 4, 2);
        if (mStatus == 0)
            mStatus = RTE_add_map(&mCache, &cfg, mGraph->Wa(), &mIdx, false);
        mWa.map_cache = &mCache;

        cost.cfg = &cfg;
        cost.cos_lat = 0x7FFFFFFF;
        restr.cfg = &cfg;
        restr.cost = &cost;
        restr.wa = &mWa;
        restr.maps = &mCache;
        restr.cos_lat = 0x7FFFFFFF;
        rte_init_position_factor(&mFactor, 0);
        x.wa = &mWa;
        x.cfg = &cfg;
        x.cost = &cost;
        x.restr = &restr;
        x.factor = &mFactor;
        x.bmap_idx = -1;
        x.cos_lat = 0x7FFFFFFF;
        x.est_time_factor = 1024;
        x.detour_best_f = 0xFFFFFFFFu;
        goal.posn = {0, ExpandTestMetres(100000)};
        mWa.fwd.goal = mWa.rev.goal = &goal;
        const scposn_type origin{0, 0};
        (void)rte_routing_level_controller_construct(&mWa.fwd.lvl_ctrl, &origin,
                                                     RTE_LVL_STYLE_STANDARD);
        (void)rte_routing_level_controller_construct(&mWa.rev.lvl_ctrl, &origin,
                                                     RTE_LVL_STYLE_STANDARD);
        Speeds();
        gLogged = &logged;
    }

public:
    // A format-2 graph of one block: border nodes carry node flag bit 3 and are listed in the
    // border table.
    static mdbw::NodGraph_t Graph(const std::vector<std::pair<std::int32_t, std::int32_t>>& nodes,
                                  const std::vector<ExpandTestLink_t>& links,
                                  std::uint32_t nod_flags, const std::vector<std::uint32_t>& border,
                                  mdbw::NodGraphLayout_t* layout)
    {
        mdbw::NodGraph_t g;
        g.nod_flags = nod_flags;
        mdbw::NodBlock2_t b;
        b.flags = 8u << 2;
        for (const auto& [lat, lon] : nodes)
        {
            mdbw::NodNode2_t n;
            n.lat = lat;
            n.lon = lon;
            b.nodes.push_back(n);
        }
        for (const std::uint32_t i : border)
        {
            b.nodes[i].extra = true; // node flag bit 3: a border node
        }
        std::vector<mdbw::NodLink2_t> records(links.size());
        std::vector<std::pair<std::uint8_t, std::uint8_t>> types;
        std::vector<mdbw::NodAdjLink_t> adj;
        for (std::uint32_t i = 0; i < links.size(); ++i)
        {
            records[i].ref = 1000 + i;
            records[i].head = links[i].head;
            if (links[i].base_map_only)
            {
                b.link_flag_mask = 0x40;
                records[i].flags1 = 1;
            }
            if (types.empty() || types.back().first != links[i].type)
                types.emplace_back(links[i].type, static_cast<std::uint8_t>(i));
            for (const auto& [from, to] : links[i].sections)
                adj.push_back({0, from, 0, to, static_cast<std::uint8_t>(i), 0});
        }
        mdbw::NodPutLinks2(b, records, false);
        mdbw::NodPutLinkTypes(b, types, 2);
        g.blocks2 = {b};
        mdbw::NodAdjLists(g, adj, true, layout);
        for (const std::uint32_t i : border)
            g.edges.push_back({nodes[i].first, nodes[i].second, layout->node_ids[0][i]});
        return g;
    }

    // The per-category tables from the configured speeds.
    void Speeds()
    {
        for (int c = 0; c < 8; ++c)
        {
            const std::uint16_t v = std::max<std::uint16_t>(cfg.speed[c], 1);
            cost.speed_ms[c] = static_cast<std::uint16_t>((v + 5) / 10);
            cost.time_factor[c] = static_cast<std::uint16_t>(10240 / v);
        }
    }

    // Frees every label of both directions (the map cache keeps its record).
    void Reset()
    {
        for (RTE_srch_wa_type* s : {&mWa.fwd, &mWa.rev})
        {
            release_olist_entries(&mWa, s);
            for (std::uint32_t i = 0; i <= s->clist_mask; ++i)
                while (auto* root = static_cast<RTE_clist_entry_tag*>(
                           rte_entry_at(Base(), s->clist[i].root)))
                {
                    rte_clist_remove_entry(&mWa, s, root);
                    rte_free_closed_entry(&mWa, root);
                }
        }
    }
    // A seed label at node `at` in the direction's open list.
    RTE_olist_entry_tag* Seed(std::uint32_t at, std::uint32_t block = 0,
                              RTE_srch_wa_type* s = nullptr)
    {
        s = s != nullptr ? s : &mWa.fwd;
        RTE_olist_entry_tag* e = rte_alloc_olist_entry(&mWa, s);
        e->base.node_id = Id(at, block);
        e->base.adj_word = RTE_NO_ADJ;
        e->base.elev = static_cast<std::int16_t>(0x8000);
        e->base.state = static_cast<std::uint16_t>(s == &mWa.fwd ? 0 : 1u << 6);
        e->flags = 2 | (s == &mWa.fwd ? RTE_OFLAG_FORWARD : 0) | 3u << 5;
        return RTE_olist_add_entry(&mWa, s, e);
    }

    // Adds a second tile (map id 8) to the cache and sets up the continuation across map edges.
    int AddTile(const mdbw::NodGraph_t& g)
    {
        mTile = std::make_unique<NodTestGraph_t>(g, 8);
        mTile->Nod()->ext_value26 = 0x3FF;
        mTile->Wa()->bbox = kBox;
        std::int16_t idx = -1;
        const int st = RTE_add_map(&mCache, &cfg, mTile->Wa(), &idx, false);
        mMulti.cache = &mCache;
        mMulti.cfg = &cfg;
        mMulti.factor = &mFactor;
        mMulti.base_idx = -1;
        x.multi = &mMulti;
        return st;
    }
    MDB_rte_nod_wa_type* Tile() { return mTile->Wa(); }

    int Status() const { return mStatus; }
    MDB_rte_nod_wa_type* Nod() { return mGraph->Wa(); }
    std::uint8_t* Base() { return mWa.heap.buffer; }
    RTE_wa_type& Wa() { return mWa; }
    // A node's id within the map, and search-wide.
    std::uint32_t Node(std::uint32_t i, std::uint32_t block = 0) const
    {
        return mLayout.node_ids[block][i];
    }
    std::uint32_t Id(std::uint32_t i, std::uint32_t block = 0) const
    {
        return static_cast<std::uint32_t>(mIdx) << 24 | Node(i, block);
    }
    static std::uint32_t Link(std::uint32_t i) { return 1000 + i; }

    // The adjacency of node `from` towards node `to`.
    MDB_adj_node_info_type Adj(std::uint32_t from, std::uint32_t to)
    {
        MDB_adj_node_info_type adjs[RTE_EXPAND_OWN_ADJS];
        std::uint32_t count = 0;
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type info{};
        info.node_id = Node(from);
        if (RTE_get_node_info(Nod(), &block, &info, nullptr) == 0)
            (void)RTE_get_node_adj_list(Nod(), nullptr, &info, &block, 0, adjs, RTE_EXPAND_OWN_ADJS,
                                        &count, nullptr, nullptr, nullptr, 0);
        for (std::uint32_t i = 0; i < count; ++i)
            if (adjs[i].node_id == Node(to))
                return adjs[i];
        return {};
    }

    // A closed label at node `at` (arrived over `link`, RTE_NO_ADJ none) below `parent`.
    RTE_clist_entry_tag* Closed(std::uint32_t at, RTE_clist_entry_tag* parent, std::uint32_t link,
                                std::uint32_t cost_value, RTE_srch_wa_type* s = nullptr)
    {
        s = s != nullptr ? s : &mWa.fwd;
        RTE_clist_entry_tag* c = rte_alloc_closed_entry(&mWa);
        c->base.node_id = Id(at);
        c->base.parent = rte_entry_offset(Base(), parent);
        c->base.adj_word = link;
        c->base.cost = cost_value;
        c->base.elev = static_cast<std::int16_t>(0x8000);
        c->base.set_list_state(parent == nullptr ? RTE_LIST_ANCHOR : RTE_LIST_CLOSED);
        c->base.state |= 1; // one live child
        if (parent != nullptr)
            rte_link_child(Base(), &c->base);
        (void)rte_clist_add_entry(&mWa, s, c);
        return c;
    }

    // An open label at node `to` arriving from the closed label at node `from` over the link of
    // their adjacency, entered in the direction's open list.
    RTE_olist_entry_tag* Open(std::uint32_t from, std::uint32_t to, RTE_clist_entry_tag* parent,
                              std::uint32_t cost_value, RTE_srch_wa_type* s = nullptr)
    {
        s = s != nullptr ? s : &mWa.fwd;
        const MDB_adj_node_info_type a = Adj(from, to);
        RTE_olist_entry_tag* e = rte_alloc_olist_entry(&mWa, s);
        e->base.node_id = Id(to);
        e->base.parent = rte_entry_offset(Base(), parent);
        e->base.adj_word = a.link_ref & RTE_NO_ADJ;
        e->base.cost = cost_value;
        e->base.elev = static_cast<std::int16_t>(0x8000);
        e->base.state = static_cast<std::uint16_t>(1u << 12 | (s == &mWa.fwd ? 0 : 1u << 6));
        e->flags = static_cast<std::uint32_t>(a.adj_flags >> 28 & 7) |
                   (s == &mWa.fwd ? RTE_OFLAG_FORWARD : 0) | (a.adj_flags >> 14 & 7) << 5 |
                   ((a.adj_flags & 4) != 0 ? RTE_OFLAG_LINK_DIR : 0);
        return RTE_olist_add_entry(&mWa, s, e);
    }

    // The open labels of a direction, as (node within the map, cost).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> OpenLabels(const RTE_srch_wa_type* s)
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        RTE_open_list_iter it{};
        RTE_open_list_init_iter(&it, &s->olist);
        RTE_open_list_start_iter_least(&it);
        for (RTE_olist_entry_tag* e; (e = RTE_open_list_get_iter(&it)) != nullptr;
             RTE_open_list_incr_iter(&it))
            out.emplace_back(e->base.node_id & 0xFFFFFF, e->base.cost);
        return out;
    }

    MDB_rte_cfg_type cfg{};
    RTE_cost_search_type cost{};
    RTE_restr_search_type restr{};
    RTE_expand_search_type x{};
    MDB_rte_goal_type goal{};
    // Route-log records of rejections: (kind, the adjacency's far node or the record's word).
    std::vector<std::pair<std::uint8_t, std::uint32_t>> logged;

private:
    static int Log(std::uint8_t kind, const void* data, std::uint32_t length)
    {
        const auto* b = static_cast<const std::uint8_t*>(data);
        if (gLogged != nullptr && length >= 4)
            gLogged->emplace_back(kind, b[0] | b[1] << 8 | b[2] << 16 |
                                            static_cast<std::uint32_t>(b[3]) << 24);
        return 0;
    }
    static constexpr std::uint32_t kBlockBytes = 256 * 1024, kHeapBytes = 160 * 1024;
    static constexpr std::uint32_t kBuckets = 16;
    static inline std::vector<std::pair<std::uint8_t, std::uint32_t>>* gLogged = nullptr;

    mdbw::NodGraphLayout_t mLayout;
    std::unique_ptr<NodTestGraph_t> mGraph, mTile;
    RTE_multi_map_type mMulti{};
    static constexpr MDB_bbox_type kBox{0x1000000, 0x1000000, -0x1000000, -0x1000000};
    std::vector<std::uint64_t> mBlock;
    RTE_wa_type mWa{};
    RTE_closed_list_trp mFwdBuckets[kBuckets], mRevBuckets[kBuckets], mScratch[kBuckets];
    MDB_route_log_wa_type mLog{};
    RTE_map_cache_type mCache{};
    RTE_position_factor_type mFactor{};
    std::int16_t mIdx = -1;
    int mStatus = 1;
};
