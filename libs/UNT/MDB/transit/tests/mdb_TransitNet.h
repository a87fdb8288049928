#pragma once
// Street networks for the transit search's tests and benchmark: road nodes of one NOD block
// joined by links, station entrances at some nodes (access records and entrance lists), the
// transit data of their stops in memory, and a request over them with the search's default
// configuration.

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/sidefiles/mdb_Mmr.h"
#include "UNT/MDB/transit/mdb_TransitSearch.h"
#include "UNT/MDB/transit/mdb_TransitSolution.h"

#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "mapwriter/mdbw_Mmr.h"
#include "mapwriter/mdbw_NodAccess.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

// About 611 m along a meridian at the equator.
constexpr std::int32_t gcTransitNetStep = 0x10000;
constexpr std::uint32_t gcTransitNetMap = 7;

struct TransitNetLink_t
{
    std::uint32_t from, to;
    // Bit 4 marks the link restricted.
    std::uint16_t word = 0;
};

// An access record (entrance number index + 1) at a node of the street.
struct TransitNetAccess_t
{
    std::uint32_t node;
    std::uint8_t heading;
    std::uint8_t flags;
    std::uint32_t length, position;
};

class TransitStreets_t
{
public:
    // per_block nodes to a block of the routing graph (0: all in one); a link joining two
    // blocks is one-way (a street both ways is two links then). Border nodes carry node flag
    // bit 3 and are listed in the border table.
    TransitStreets_t(const std::vector<scposn_type>& nodes,
                     const std::vector<TransitNetLink_t>& links,
                     const std::vector<TransitNetAccess_t>& accesses = {},
                     std::uint32_t per_block = 0, std::uint32_t map_id = gcTransitNetMap,
                     const std::vector<std::uint32_t>& border = {})
        : mLinks(links), mNodes(nodes), mMapId(map_id)
    {
        const std::uint32_t per = per_block ? per_block : static_cast<std::uint32_t>(nodes.size());
        mdbw::NodGraph_t g;
        g.blocks2.resize((nodes.size() + per - 1) / per);
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            mdbw::NodBlock2_t& b = g.blocks2[i / per];
            if (b.nodes.empty())
            {
                b.flags = 8u << 2;
                b.lat =
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(nodes[i].lat) & ~0xFFu);
                b.lon =
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(nodes[i].lon) & ~0xFFu);
            }
            mdbw::NodNode2_t n;
            n.lat = nodes[i].lat;
            n.lon = nodes[i].lon;
            b.nodes.push_back(n);
        }
        for (const std::uint32_t i : border)
            g.blocks2[i / per].nodes[i % per].extra = true;
        std::vector<std::vector<std::uint32_t>> lists(nodes.size());
        for (std::uint32_t i = 0; i < accesses.size(); ++i)
            lists[accesses[i].node].push_back(i);
        const std::uint32_t width = accesses.size() < 0x100 ? 1 : 2;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (!lists[i].empty())
            {
                mdbw::NodNode2_t& n = g.blocks2[i / per].nodes[i % per];
                n.flags = 0x80;
                n.after = mdbw::NodEntranceList(lists[i], width);
            }
        std::vector<std::vector<mdbw::NodLink2_t>> records(g.blocks2.size());
        std::vector<mdbw::NodAdjLink_t> adj;
        for (std::size_t i = 0; i < links.size(); ++i)
        {
            const TransitNetLink_t& l = links[i];
            mdbw::NodBlock2_t& b = g.blocks2[l.from / per];
            std::vector<mdbw::NodLink2_t>& recs = records[l.from / per];
            if (recs.size() == 255)
                throw std::invalid_argument("a block holds at most 255 links");
            mdbw::NodLink2_t r;
            r.ref = 1000 + static_cast<std::uint32_t>(i);
            if (l.word != 0)
            {
                b.link_words.push_back(l.word);
                r.link_word_ndx = static_cast<std::uint32_t>(b.link_words.size());
            }
            adj.push_back({l.from / per, l.from % per, l.to / per, l.to % per,
                           static_cast<std::uint8_t>(recs.size()), 0});
            recs.push_back(r);
        }
        for (std::size_t k = 0; k < g.blocks2.size(); ++k)
        {
            mdbw::NodPutLinks2(g.blocks2[k], records[k], false);
            mdbw::NodPutLinkTypes(g.blocks2[k], {{3, 0}}, 2);
        }
        mdbw::NodGraphLayout_t layout;
        mdbw::NodAdjLists(g, adj, true, &layout);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            mIds.push_back(layout.node_ids[i / per][i % per]);
        if (!accesses.empty())
        {
            std::vector<mdbw::NodAccessRecord_t> recs;
            for (const TransitNetAccess_t& a : accesses)
                recs.push_back({a.flags, mIds[a.node], a.heading, a.length, a.position, 0});
            g.ext_tbl_flags = 0x05;
            g.ext_tbl = mdbw::NodAccessTable(recs, 0x05, &g.ext_tbl_rec_size);
        }
        for (const std::uint32_t i : border)
            g.edges.push_back({nodes[i].lat, nodes[i].lon, mIds[i]});
        mGraph = std::make_unique<NodTestGraph_t>(g, map_id);
        MDB_bbox_type& box = mGraph->Wa()->bbox;
        box = {nodes[0].lat, nodes[0].lon, nodes[0].lat, nodes[0].lon};
        for (const scposn_type& p : nodes)
            box = {std::max(box.north, p.lat), std::max(box.east, p.lon),
                   std::min(box.south, p.lat), std::min(box.west, p.lon)};
    }

    MDB_rte_nod_wa_type* Wa() { return mGraph->Wa(); }
    std::uint32_t Id(std::uint32_t node) const { return mIds[node]; }
    // The length of a link in metres, as its adjacency gives it.
    std::uint32_t Length(std::uint32_t link)
    {
        MDB_adj_node_info_type adjs[8];
        std::uint32_t n = 0;
        if (MDB_get_node_adj_list(Wa(), mIds[mLinks[link].from], adjs, 8, &n, nullptr, nullptr,
                                  0) != 0)
            throw std::runtime_error("adjacency list");
        for (std::uint32_t i = 0; i < n; ++i)
            if (adjs[i].link_ref == 1000 + link)
                return adjs[i].dist;
        throw std::runtime_error("no such link");
    }
    // A position on a link, the share `tenths` of its length from its first node.
    MDB_rte_goal_type At(std::uint32_t link, std::uint32_t tenths)
    {
        const TransitNetLink_t& l = mLinks[link];
        const std::uint32_t length = Length(link) * 107;
        MDB_rte_goal_type g{};
        const scposn_type a = mNodes[l.from], b = mNodes[l.to];
        g.posn = {static_cast<std::int32_t>(a.lat + std::int64_t{b.lat - a.lat} * tenths / 10),
                  static_cast<std::int32_t>(a.lon + std::int64_t{b.lon - a.lon} * tenths / 10)};
        g.node1 = mIds[l.from];
        g.node2 = mIds[l.to];
        g.dist1 = length * tenths / 10;
        g.dist2 = length - g.dist1;
        g.link_id = 1000 + link;
        g.map_id = mMapId;
        // The way of travel arriving at each end along the link.
        g.brg2 = Bearing(a, b);
        g.brg1 = static_cast<std::uint8_t>(g.brg2 + 128);
        return g;
    }

private:
    // 1/256 turn clockwise from north (the streets are small: plain degrees will do).
    static std::uint8_t Bearing(const scposn_type& from, const scposn_type& to)
    {
        const double turns = std::atan2(double(to.lon) - from.lon, double(to.lat) - from.lat) /
                             (2 * 3.14159265358979);
        return static_cast<std::uint8_t>(std::lround(turns * 256) & 0xFF);
    }

    std::vector<TransitNetLink_t> mLinks;
    std::vector<scposn_type> mNodes;
    std::uint32_t mMapId;
    std::vector<std::uint32_t> mIds;
    std::unique_ptr<NodTestGraph_t> mGraph;
};

// Five road nodes eastwards, 611 m apart, on links 1000-1003.
inline std::vector<scposn_type> TransitRow()
{
    std::vector<scposn_type> nodes;
    for (std::int32_t i = 0; i < 5; ++i)
        nodes.push_back({0, i * gcTransitNetStep});
    return nodes;
}
inline const std::vector<TransitNetLink_t> kTransitRowLinks{{0, 1}, {1, 2}, {2, 3}, {3, 4}};

// Entrance 1 at R0 and entrance 2 at R4 (access links of 10 m joining at the node); the line
// rides stops 1 (beside R0), 2 (beside R2) and 3 (beside R4) every 10 minutes from 08:00, two
// minutes a stretch, and stop 3 is left through access point 2 (30 s). Reverse lists mirror
// them for arrive-by.
inline const std::vector<TransitNetAccess_t> kTransitRowStations{{0, 64, 0x0A, 10, 0},
                                                                 {4, 192, 0x0A, 10, 0}};

inline mdbw::Bytes_t
TransitRowLine(const std::vector<mdbw::MmrInterval_t>& at_stop1 = {{0x7F, 480, 60, 10}},
               const std::vector<mdbw::MmrInterval_t>& at_stop2 = {{0x7F, 482, 60, 10}})
{
    mdbw::MmrBuilder_t b;
    b.stop_codes = 0x15;
    b.fwd_seg_stride = b.rev_seg_stride = 6;
    const std::int32_t beside = 0x200;
    b.AddStop({beside, 0, 1, 0x10, 3});
    b.AddStop({beside, 2 * gcTransitNetStep, 2, 0x20, 2});
    b.AddStop({beside, 4 * gcTransitNetStep, 3, 0x30, 1});
    b.AddAccess({0, 1, 20, 0x11, beside, 0});
    b.AddAccess({0, 3, 20, 0x31, beside, 4 * gcTransitNetStep});
    b.AddMap({gcTransitNetMap, 0, 3u * b.StopRecSize(), 0, 2u * b.AccessRecSize()});
    const std::uint32_t line = b.AddLine({});
    const auto strand = static_cast<std::uint8_t>(b.AddStrand(line, {1, 2, 3}));
    b.scheds = mdbw::MmrSchedule(0x7F, at_stop1, {});
    const auto second = static_cast<std::uint8_t>(b.scheds.size());
    const mdbw::Bytes_t two = mdbw::MmrSchedule(0x7F, at_stop2, {});
    b.scheds.insert(b.scheds.end(), two.begin(), two.end());
    // Rides (timetabled, last of their stop) and the walks out through an access point.
    b.fwd_segs = mdbw::MmrSegments(
        {{0x0C, 2, strand, 3, 2, 0}, {0x0C, 3, strand, 3, 2, second}, {0x2B, 2, 0, 1, 30, 0}});
    b.rev_segs = mdbw::MmrSegments(
        {{0x0C, 2, strand, 3, 2, second}, {0x0C, 1, strand, 3, 2, 0}, {0x2B, 1, 0, 1, 30, 0}});
    return b.Build();
}

// A request from one position to another over the streets, with the given transit data (none
// when empty), departing Monday 2024-01-01 at 08:00.
class TransitRun_t
{
public:
    TransitRun_t(TransitStreets_t& streets, const MDB_rte_goal_type& from,
                 const MDB_rte_goal_type& to, mdbw::Bytes_t mmr, std::uint32_t memory = 1u << 20)
        : mFrom(from), mTo(to), mMmr(std::move(mmr)), mMem(memory + 8)
    {
        MDB_rte_multi_init_config(&cfg, {1, 1, 2024}, {8, 0, 0});
        MDB_init_route_config(&route);
        req.mem = mMem.data();
        req.mem_size = memory;
        req.orig_nod = req.dest_nod = streets.Wa();
        req.orig_pos = &mFrom;
        req.dest_pos = &mTo;
        req.config = &cfg;
        req.route_cfg = &route;
        if (!mMmr.empty())
        {
            req.open_transit = &TransitRun_t::Open;
            req.open_transit_data = this;
        }
    }
    ~TransitRun_t() { (void)MDB_close_multimodal_wa(&req.transit_wa); }

    int Calc() { return RTE_multimodal_calc(&req); }
    // Opens the transit data as the host would (1 without any).
    int OpenTransit(_MDB_multi_nod_wa_type* wa)
    {
        std::uint8_t opened = 0;
        return mMmr.empty() ? 1 : Open(nullptr, nullptr, wa, 1, &opened, this);
    }
    // The re-timing's host over these streets and this transit data.
    RTE_multimodal_validate_wa_type ValidateWa(TransitStreets_t& streets)
    {
        mStreets = &streets;
        return {&cfg, &TransitRun_t::Open, this, &TransitRun_t::OpenNod, this};
    }
    // The walking-only configuration: every transit mode forbidden.
    void WalkOnly()
    {
        for (std::uint32_t m = 2; m < 11; ++m)
            cfg.mode_weight[m] = 255;
    }

    _MDB_rte_multi_config_type cfg{};
    MDB_rte_cfg_type route{};
    _RTE_multimodal_wa_type req{};

private:
    static int Open(const scposn_type*, const MDB_rte_nod_wa_type*, _MDB_multi_nod_wa_type* wa,
                    std::uint8_t, std::uint8_t* opened, void* user)
    {
        auto* self = static_cast<TransitRun_t*>(user);
        wa->file = mdbw::OpenMemoryFile(self->mMmr.data(),
                                        static_cast<std::uint32_t>(self->mMmr.size()), 64);
        const int status = MDB_open_multimodal_wa(wa);
        *opened = status == 0;
        return status;
    }

    // The streets' routing graph, shared (the copy closes nothing).
    static int OpenNod(std::uint32_t map_id, MDB_rte_nod_wa_type* nod, void* user)
    {
        auto* self = static_cast<TransitRun_t*>(user);
        if (!self->mStreets || self->mStreets->Wa()->map_id != map_id)
            return 3;
        *nod = *self->mStreets->Wa();
        nod->flags &= ~2u;
        return 0;
    }

    TransitStreets_t* mStreets = nullptr;
    MDB_rte_goal_type mFrom, mTo;
    mdbw::Bytes_t mMmr;
    std::vector<std::uint8_t> mMem;
};
