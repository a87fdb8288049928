#pragma once
// Streets and stations on a written map (mapwriter/mdbw_RoadNet.h) for whole transit journeys:
// NET roads behind the routing graph, which holds the station entrances, served by a road host
// (map gcTransitNetMap); the transit data in memory; and a journey request over them with the
// transit search's default configuration and the routing engine's, departing Monday 2024-01-01
// at 08:00.

#include "UNT/MDB/transit/mdb_TransitRoute.h"

#include "mapwriter/mdbw_RoadHost.h"
#include "mdb_TransitNet.h"

#include <memory>
#include <vector>

class TransitMaps_t
{
public:
    // Nodes in semicircles on multiples of 256; links both ways.
    TransitMaps_t(const std::vector<scposn_type>& nodes, const std::vector<TransitNetLink_t>& links,
                  const std::vector<TransitNetAccess_t>& accesses, mdbw::Bytes_t mmr,
                  std::uint32_t memory = 1u << 20)
        : mNodes(nodes), mLinks(links), mMmr(std::move(mmr)), mMem(memory / 8 + 1)
    {
        mdbw::RoadNet_t net;
        net.tiles[0].map_id = gcTransitNetMap;
        for (const scposn_type& p : nodes)
        {
            mdbw::RoadNode_t n;
            n.lon = p.lon / 256;
            n.lat = p.lat / 256;
            net.nodes.push_back(n);
        }
        for (const TransitNetLink_t& l : links)
        {
            mdbw::RoadLink_t r;
            r.from = l.from;
            r.to = l.to;
            net.links.push_back(r);
        }
        for (const TransitNetAccess_t& a : accesses)
        {
            mdbw::RoadAccess_t r;
            r.node = a.node;
            r.flags = a.flags;
            r.heading = a.heading;
            r.length = a.length;
            r.position = a.position;
            net.accesses.push_back(r);
        }
        mHost = std::make_unique<mdbw::RoadHost_t>(mdbw::WriteRoadNet(net));
        MDB_rte_multi_init_config(&multi, {1, 1, 2024}, {8, 0, 0});
        MDB_init_route_config(&cfg);
        MDB_init_rte_srch_wa(&req);
        req.cfg = &cfg;
        req.multi_cfg = &multi;
        req.buffer = mMem.data();
        req.buffer_size = memory;
        req.route_maps_cb = &mdbw::RoadHost_t::RouteMaps;
        req.route_maps_ctx = mHost.get();
        req.find_maps_cb = &mdbw::RoadHost_t::FindMaps;
        req.find_maps_ctx = mHost.get();
        req.start_info.radius = 500;
        if (!mMmr.empty())
        {
            req.open_transit = &TransitMaps_t::Open;
            req.open_transit_data = this;
        }
    }

    // The journey from the share from_tenths of link `from` (from its first node) to the
    // share to_tenths of link `to`.
    void Between(std::uint32_t from, std::uint32_t from_tenths, std::uint32_t to,
                 std::uint32_t to_tenths)
    {
        req.start_info.posn = At(from, from_tenths);
        req.goal_posn = At(to, to_tenths);
    }
    scposn_type At(std::uint32_t link, std::uint32_t tenths) const
    {
        const scposn_type a = mNodes.at(mLinks.at(link).from), b = mNodes.at(mLinks.at(link).to);
        return {static_cast<std::int32_t>(a.lat + std::int64_t{b.lat - a.lat} * tenths / 10),
                static_cast<std::int32_t>(a.lon + std::int64_t{b.lon - a.lon} * tenths / 10)};
    }
    int Route() { return MDB_multimodal_route(&req); }
    // The walking-only configuration: every transit mode forbidden.
    void WalkOnly()
    {
        for (std::uint32_t m = 2; m < 11; ++m)
            multi.mode_weight[m] = 255;
    }
    const MDB_rte_multi_sol_type& Solution() const { return *req.solution; }
    std::uint32_t Node(std::uint32_t k) const { return mHost->Maps()[0].node_id.at(k); }
    std::uint32_t Link(std::uint32_t k) const { return mHost->Maps()[0].link_id.at(k); }
    mdbw::RoadHost_t& Host() { return *mHost; }
    // How often the host opened the transit data.
    int opens = 0;

    _MDB_rte_multi_config_type multi{};
    MDB_rte_cfg_type cfg{};
    MDB_rte_srch_wa_type req{};

private:
    static int Open(const scposn_type*, const MDB_rte_nod_wa_type*, _MDB_multi_nod_wa_type* wa,
                    std::uint8_t, std::uint8_t* opened, void* user)
    {
        auto* self = static_cast<TransitMaps_t*>(user);
        ++self->opens;
        wa->file = mdbw::OpenMemoryFile(self->mMmr.data(),
                                        static_cast<std::uint32_t>(self->mMmr.size()), 64);
        const int status = MDB_open_multimodal_wa(wa);
        *opened = status == 0;
        return status;
    }

    std::vector<scposn_type> mNodes;
    std::vector<TransitNetLink_t> mLinks;
    mdbw::Bytes_t mMmr;
    std::vector<std::uint64_t> mMem;
    std::unique_ptr<mdbw::RoadHost_t> mHost;
};
