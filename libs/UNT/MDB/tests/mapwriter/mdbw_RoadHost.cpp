/*
 * Serves written maps to the route calculation from memory. The constructor puts the files of all
 * maps into one table by name for the file host and prepares one work area; Info turns a map's
 * description into the record the engine reads. Both static callbacks get their host back from the
 * context pointer. RouteMaps walks `listing` with a cursor kept between calls, while FindMaps
 * opens one candidate after another in the shared work area, takes its routing graph and closes
 * the map again.
 */
#include "mapwriter/mdbw_RoadHost.h"

#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteDriver.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"

#include <cstring>
#include <new>
#include <utility>

namespace mdbw
{
namespace
{
std::map<std::string, Bytes_t> RoadHostFiles(const std::vector<RoadMap_t>& maps)
{
    std::map<std::string, Bytes_t> files;
    for (const RoadMap_t& m : maps)
        for (auto& [name, bytes] : m.Files())
            files[name] = std::move(bytes);
    // Files are keyed by name alone, so where two maps give the same name the later map's bytes
    // replace the earlier one's.
    return files;
}

bool RoadHostOverlap(const MDB_bbox_type& a, const MDB_bbox_type* b)
{
    return b != nullptr && a.south <= b->north && b->south <= a.north && a.west <= b->east &&
           b->west <= a.east;
}

bool RoadHostHolds(const MDB_bbox_type& box, const scposn_type& p)
{
    return p.lat <= box.north && p.lat >= box.south && p.lon >= box.west && p.lon <= box.east;
}
} // namespace

RoadHost_t::RoadHost_t(std::vector<RoadMap_t> maps)
    : mMaps(std::move(maps)), mFiles(RoadHostFiles(mMaps), false),
      mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
{
    // The work area is raw storage from operator new, so this call sets it up in place of a
    // constructor, and the destructor undoes both steps in reverse order.
    MDB_create_work_area(mWa);
    for (std::size_t k = 0; k < mMaps.size(); ++k)
        listing.push_back(k);
}

RoadHost_t::~RoadHost_t()
{
    MDB_destroy_work_area(mWa);
    ::operator delete(mWa);
}

MDB_rte_map_info_type RoadHost_t::Info(std::size_t k) const
{
    const RoadMap_t& m = mMaps.at(k);
    MDB_rte_map_info_type info{};
    info.is_base_map = m.spec.base ? 1 : 0;
    info.user_hndl = const_cast<TileHost_t&>(mFiles).Handle();
    std::strncpy(info.name, m.spec.name.c_str(), sizeof info.name - 1);
    info.info.priority = m.spec.priority;
    info.info.series = m.spec.series;
    info.info.map_id = m.spec.map_id;
    info.info.flags = m.spec.graph ? 1u << 14 : 0;
    info.info.bbox = {m.north * 256, m.east * 256, m.south * 256, m.west * 256};
    info.info.order_key = m.spec.order_key;
    info.info.family = m.spec.family;
    return info;
}

int RoadHost_t::RouteMaps(std::uint8_t first, MDB_rte_map_info_type* map,
                          const MDB_bbox_type* start_box, const MDB_bbox_type* dest_box,
                          MDB_rte_cfg_type*, void* context)
{
    auto* host = static_cast<RoadHost_t*>(context);
    ++host->route_maps_calls;
    if (first != 0)
        host->mNext = 0;
    while (host->mNext < host->listing.size())
    {
        const MDB_rte_map_info_type info = host->Info(host->listing[host->mNext++]);
        if (host->every_map || RoadHostOverlap(info.info.bbox, start_box) ||
            RoadHostOverlap(info.info.bbox, dest_box))
        {
            *map = info;
            return 0;
        }
    }
    return 1;
}

int RoadHost_t::FindMaps(const scposn_type* position, const RTE_map_cache_type* cache,
                         MDB_rte_nod_wa_type* found, int room, std::uint16_t series, void* context)
{
    auto* host = static_cast<RoadHost_t*>(context);
    ++host->find_maps_calls;
    int n = 0;
    for (std::size_t k = 0; k < host->mMaps.size() && n < room; ++k)
    {
        const RoadMap_t& m = host->mMaps[k];
        const MDB_rte_map_info_type info = host->Info(k);
        if (m.spec.base || !m.spec.graph || (series != 0 && m.spec.series != series) ||
            !RoadHostHolds(info.info.bbox, *position))
            continue;
        bool known = false;
        for (_MDB_rte_map_nod_info_type* r = rte_map_cache_next(cache, nullptr);
             r != nullptr && !known; r = rte_map_cache_next(cache, r))
            known = r->map_id == m.spec.map_id;
        if (known || MDB_open(host->mWa, m.spec.name.c_str(), nullptr, host->Handle()) != 0)
            continue;
        // The record is built in the caller's array at the next free slot. Since n moves on only
        // after a successful open, a slot that failed is closed and used again for the next
        // candidate.
        MDB_rte_nod_wa_type* wa = new (&found[n]) MDB_rte_nod_wa_type{};
        const int status = MDB_open_rte_nod_work_area(host->mWa, wa, true, true);
        // The work area belongs to the host and is closed on the next line to serve the next map,
        // so the record must not go on pointing at it.
        wa->work_area = nullptr;
        (void)MDB_close(host->mWa);
        if (status != 0)
        {
            (void)MDB_close_rte_nod_work_area(wa);
            continue;
        }
        ++n;
        ++host->maps_opened;
    }
    return n;
}
} // namespace mdbw
