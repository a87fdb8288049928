#pragma once
// A host of written road maps (mdbw_RoadNet.h) for the route calculation: it serves their files
// from memory through the engine's file hooks (mdbw::TileHost_t), so that maps open on the
// engine's normal path (MDB_open by base name), and answers the calculation's two map
// callbacks: the map list around the two ends (route_maps_cb of the request) and the maps of a
// series around a position (find_maps_cb), each map's routing graph opened on its own files.

#include "mapwriter/mdbw_RoadNet.h"
#include "mapwriter/mdbw_TileHost.h"

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/route/mdb_RteMultiMap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mdbw
{
class RoadHost_t
{
public:
    explicit RoadHost_t(std::vector<RoadMap_t> maps);
    ~RoadHost_t();
    RoadHost_t(const RoadHost_t&) = delete;
    RoadHost_t& operator=(const RoadHost_t&) = delete;

    MDB_user_hndl_type_struct* Handle() { return mFiles.Handle(); }
    const std::vector<RoadMap_t>& Maps() const { return mMaps; }
    TileHost_t& Files() { return mFiles; }
    // The record the map list gives for map k: base flag, this host's handle, base name, and the
    // summary (priority, series, map id, routing-graph flag bit 14, box in semicircles, order
    // key, family).
    MDB_rte_map_info_type Info(std::size_t k) const;

    // The request's map list (context: the host): first 1 starts it again; the maps of `listing`
    // whose box overlaps either box (with `every_map`, all of them), one per call, then 1.
    static int RouteMaps(std::uint8_t first, MDB_rte_map_info_type* map,
                         const MDB_bbox_type* start_box, const MDB_bbox_type* dest_box,
                         MDB_rte_cfg_type* cfg, void* context);
    // The maps of a series (0: any) whose box holds the position and whose map id the cache does
    // not know, detailed maps only, at most `room`: each routing graph opened with its own files,
    // to be closed automatically (flags 3).
    static int FindMaps(const scposn_type* position, const RTE_map_cache_type* cache,
                        MDB_rte_nod_wa_type* found, int room, std::uint16_t series, void* context);

    // The maps the list delivers, in order (repeats allowed); by default each map once.
    std::vector<std::size_t> listing;
    // The list gives every map of `listing`, wherever the two ends lie.
    bool every_map = false;
    // Calls of the two callbacks, and the routing graphs FindMaps opened.
    int route_maps_calls = 0, find_maps_calls = 0, maps_opened = 0;

private:
    std::vector<RoadMap_t> mMaps;
    TileHost_t mFiles;
    std::size_t mNext = 0;
    // A map work area for opening the maps that FindMaps gives.
    MDB_work_area_tag_type* mWa;
};
} // namespace mdbw
