#include "ODB/database/odb_Broadcaster.h"

namespace odb
{
void Broadcaster_t::visit_clear()
{
    Notify([](Observer_t& observer) { observer.visit_clear(); });
}

void Broadcaster_t::visit_insert(const std::int64_t& key, const GeocacheVisit_t& visit)
{
    Notify([&](Observer_t& observer) { observer.visit_insert(key, visit); });
}

void Broadcaster_t::visit_update(const std::int64_t& key, const GeocacheVisit_t& visit)
{
    Notify([&](Observer_t& observer) { observer.visit_update(key, visit); });
}

void Broadcaster_t::visit_erase(const std::int64_t& key)
{
    Notify([&](Observer_t& observer) { observer.visit_erase(key); });
}

void Broadcaster_t::vehicle_insert(const std::int64_t& key, const VehicleIntf_t& vehicle)
{
    Notify([&](Observer_t& observer) { observer.vehicle_insert(key, vehicle); });
}

void Broadcaster_t::vehicle_update(const std::int64_t& key, const VehicleIntf_t& vehicle)
{
    Notify([&](Observer_t& observer) { observer.vehicle_update(key, vehicle); });
}

void Broadcaster_t::vehicle_erase(const std::int64_t& key)
{
    Notify([&](Observer_t& observer) { observer.vehicle_erase(key); });
}

void Broadcaster_t::vehicle_clear()
{
    Notify([](Observer_t& observer) { observer.vehicle_clear(); });
}

void Broadcaster_t::govl_clear()
{
    Notify([](Observer_t& observer) { observer.govl_clear(); });
}

void Broadcaster_t::govl_erase(const KmlGroundOverlayId_t& key)
{
    Notify([&](Observer_t& observer) { observer.govl_erase(key); });
}

void Broadcaster_t::govl_update(const KmlGroundOverlayId_t& key, const KmlGroundOverlay_t& overlay)
{
    Notify([&](Observer_t& observer) { observer.govl_update(key, overlay); });
}

void Broadcaster_t::kovl_change_key(const KmlOverlayDataId_t& oldKey,
                                    const KmlOverlayDataId_t& newKey)
{
    Notify([&](Observer_t& observer) { observer.kovl_change_key(oldKey, newKey); });
}

void Broadcaster_t::kovl_clear()
{
    Notify([](Observer_t& observer) { observer.kovl_clear(); });
}

void Broadcaster_t::kovl_erase(const KmlOverlayDataId_t& key)
{
    Notify([&](Observer_t& observer) { observer.kovl_erase(key); });
}

void Broadcaster_t::kovl_insert(const KmlOverlayDataId_t& key, const KmlOverlayData_t& data,
                                const GroundOverlayMap_t& groundOverlays)
{
    Notify([&](Observer_t& observer) { observer.kovl_insert(key, data, groundOverlays); });
}

void Broadcaster_t::kovl_update(const KmlOverlayDataId_t& key, const KmlOverlayData_t& data)
{
    Notify([&](Observer_t& observer) { observer.kovl_update(key, data); });
}

void Broadcaster_t::jovl_change_key(const JnxOverlayDataId_t& oldKey,
                                    const JnxOverlayDataId_t& newKey)
{
    Notify([&](Observer_t& observer) { observer.jovl_change_key(oldKey, newKey); });
}

void Broadcaster_t::jovl_clear()
{
    Notify([](Observer_t& observer) { observer.jovl_clear(); });
}

void Broadcaster_t::jovl_erase(const JnxOverlayDataId_t& key)
{
    Notify([&](Observer_t& observer) { observer.jovl_erase(key); });
}

void Broadcaster_t::jovl_insert(const JnxOverlayDataId_t& key, const JnxOverlayData_t& data)
{
    Notify([&](Observer_t& observer) { observer.jovl_insert(key, data); });
}

void Broadcaster_t::jovl_update(const JnxOverlayDataId_t& key, const JnxOverlayData_t& data)
{
    Notify([&](Observer_t& observer) { observer.jovl_update(key, data); });
}

void Broadcaster_t::map_insert(const Map_t& map)
{
    Notify([&](Observer_t& observer) { observer.map_insert(map); });
}

void Broadcaster_t::map_erase(const Map_t& map)
{
    Notify([&](Observer_t& observer) { observer.map_erase(map); });
}

void Broadcaster_t::map_clear()
{
    Notify([](Observer_t& observer) { observer.map_clear(); });
}

void Broadcaster_t::rt0_clear()
{
    Notify([](Observer_t& observer) { observer.rt0_clear(); });
}

void Broadcaster_t::rt0_erase()
{
    Notify([](Observer_t& observer) { observer.rt0_erase(); });
}

void Broadcaster_t::rt0_insert(const Route0_t& route0)
{
    Notify([&](Observer_t& observer) { observer.rt0_insert(route0); });
}

void Broadcaster_t::rt0_update(const Route0_t& route0)
{
    Notify([&](Observer_t& observer) { observer.rt0_update(route0); });
}

void Broadcaster_t::rte_change_key(const RouteId_t& oldKey, const RouteId_t& newKey)
{
    Notify([&](Observer_t& observer) { observer.rte_change_key(oldKey, newKey); });
}

void Broadcaster_t::rte_clear()
{
    Notify([](Observer_t& observer) { observer.rte_clear(); });
}

void Broadcaster_t::rte_erase(const RouteId_t& key)
{
    Notify([&](Observer_t& observer) { observer.rte_erase(key); });
}

void Broadcaster_t::rte_insert(const RouteId_t& key, const Route_t& route)
{
    Notify([&](Observer_t& observer) { observer.rte_insert(key, route); });
}

void Broadcaster_t::rte_update(const RouteId_t& key, const Route_t& route)
{
    Notify([&](Observer_t& observer) { observer.rte_update(key, route); });
}

void Broadcaster_t::trk_append(const TrackId_t& key, const Trackpoint_t& point)
{
    Notify([&](Observer_t& observer) { observer.trk_append(key, point); });
}

void Broadcaster_t::trk_change_key(const TrackId_t& oldKey, const TrackId_t& newKey)
{
    Notify([&](Observer_t& observer) { observer.trk_change_key(oldKey, newKey); });
}

void Broadcaster_t::trk_clear()
{
    Notify([](Observer_t& observer) { observer.trk_clear(); });
}

void Broadcaster_t::trk_erase(const TrackId_t& key)
{
    Notify([&](Observer_t& observer) { observer.trk_erase(key); });
}

void Broadcaster_t::trk_insert(const TrackId_t& key, const Track_t& track)
{
    Notify([&](Observer_t& observer) { observer.trk_insert(key, track); });
}

void Broadcaster_t::trk_remove_endpoint(const TrackId_t& key)
{
    Notify([&](Observer_t& observer) { observer.trk_remove_endpoint(key); });
}

void Broadcaster_t::trk_update(const TrackId_t& key, const Track_t& track)
{
    Notify([&](Observer_t& observer) { observer.trk_update(key, track); });
}

void Broadcaster_t::wpt_change_key(const WaypointId_t& oldKey, const WaypointId_t& newKey)
{
    Notify([&](Observer_t& observer) { observer.wpt_change_key(oldKey, newKey); });
}

void Broadcaster_t::wpt_clear()
{
    Notify([](Observer_t& observer) { observer.wpt_clear(); });
}

void Broadcaster_t::wpt_erase(const WaypointId_t& key)
{
    Notify([&](Observer_t& observer) { observer.wpt_erase(key); });
}

void Broadcaster_t::wpt_insert(const WaypointId_t& key, const Waypoint_t& waypoint)
{
    Notify([&](Observer_t& observer) { observer.wpt_insert(key, waypoint); });
}

void Broadcaster_t::wpt_update(const WaypointId_t& key, const Waypoint_t& waypoint)
{
    Notify([&](Observer_t& observer) { observer.wpt_update(key, waypoint); });
}

void Broadcaster_t::vol_clear()
{
    Notify([](Observer_t& observer) { observer.vol_clear(); });
}

void Broadcaster_t::vol_update(const Volume_t& volume)
{
    Notify([&](Observer_t& observer) { observer.vol_update(volume); });
}

void Broadcaster_t::start_transaction()
{
    Notify([](Observer_t& observer) { observer.start_transaction(); });
}

void Broadcaster_t::transaction_complete(const TableChanges_t& changes)
{
    Notify([&](Observer_t& observer) { observer.transaction_complete(changes); });
}

void Broadcaster_t::bulk_erase(const std::set<WaypointId_t>& waypoints,
                               const std::set<RouteId_t>& routes, const std::set<TrackId_t>& tracks,
                               const std::set<KmlOverlayDataId_t>& kmlOverlays,
                               const std::set<JnxOverlayDataId_t>& jnxOverlays,
                               const std::set<KmlGroundOverlayId_t>& groundOverlays)
{
    Notify(
        [&](Observer_t& observer) {
            observer.bulk_erase(waypoints, routes, tracks, kmlOverlays, jnxOverlays,
                                groundOverlays);
        });
}
} // namespace odb
