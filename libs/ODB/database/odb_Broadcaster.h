/*
 * Carries database events to the observers through calls that Database_t makes from its change
 * protocol once the tables hold the change, so an observer that looks a record up sees the new
 * state. The prefix of a method tells the table, and start_transaction and transaction_complete
 * frame the changes between them. Ground overlays have no insert call, as they arrive with
 * kovl_insert, and JNX tiles have no call at all.
 */
#pragma once
// Delivers every notification of a geographic database to its attached observers, in the
// order of their addresses, while notifications are on. Observers attached or detached
// during a notification join or leave when it ends; an observer's exception ends the
// notification and goes on to the caller.

#include "GLO/glo_Broadcaster.h"
#include "ODB/database/odb_Observer.h"

namespace odb
{
class Broadcaster_t : public glo::Broadcaster_t<Observer_t>
{
public:
    // Database_t holds its broadcaster by value, so its own notifications run the versions of this
    // class; an override of these four takes effect only in a broadcaster object of a derived
    // type.
    virtual void map_insert(const Map_t& map);
    virtual void map_erase(const Map_t& map);
    virtual void map_clear();
    virtual void rt0_update(const Route0_t& route0);

    void visit_clear();
    void visit_insert(const std::int64_t& key, const GeocacheVisit_t& visit);
    void visit_update(const std::int64_t& key, const GeocacheVisit_t& visit);
    void visit_erase(const std::int64_t& key);
    void vehicle_insert(const std::int64_t& key, const VehicleIntf_t& vehicle);
    void vehicle_update(const std::int64_t& key, const VehicleIntf_t& vehicle);
    void vehicle_erase(const std::int64_t& key);
    void vehicle_clear();
    void govl_clear();
    void govl_erase(const KmlGroundOverlayId_t& key);
    void govl_update(const KmlGroundOverlayId_t& key, const KmlGroundOverlay_t& overlay);
    // Both keys have the same type, here and in the other key changes, so swapped arguments
    // compile: the old key comes first.
    void kovl_change_key(const KmlOverlayDataId_t& oldKey, const KmlOverlayDataId_t& newKey);
    void kovl_clear();
    void kovl_erase(const KmlOverlayDataId_t& key);
    void kovl_insert(const KmlOverlayDataId_t& key, const KmlOverlayData_t& data,
                     const GroundOverlayMap_t& groundOverlays);
    void kovl_update(const KmlOverlayDataId_t& key, const KmlOverlayData_t& data);
    void jovl_change_key(const JnxOverlayDataId_t& oldKey, const JnxOverlayDataId_t& newKey);
    void jovl_clear();
    void jovl_erase(const JnxOverlayDataId_t& key);
    void jovl_insert(const JnxOverlayDataId_t& key, const JnxOverlayData_t& data);
    void jovl_update(const JnxOverlayDataId_t& key, const JnxOverlayData_t& data);
    void rt0_clear();
    void rt0_erase();
    void rt0_insert(const Route0_t& route0);
    void rte_change_key(const RouteId_t& oldKey, const RouteId_t& newKey);
    void rte_clear();
    void rte_erase(const RouteId_t& key);
    void rte_insert(const RouteId_t& key, const Route_t& route);
    void rte_update(const RouteId_t& key, const Route_t& route);
    void trk_append(const TrackId_t& key, const Trackpoint_t& point);
    void trk_change_key(const TrackId_t& oldKey, const TrackId_t& newKey);
    void trk_clear();
    void trk_erase(const TrackId_t& key);
    void trk_insert(const TrackId_t& key, const Track_t& track);
    void trk_remove_endpoint(const TrackId_t& key);
    void trk_update(const TrackId_t& key, const Track_t& track);
    void wpt_change_key(const WaypointId_t& oldKey, const WaypointId_t& newKey);
    void wpt_clear();
    void wpt_erase(const WaypointId_t& key);
    void wpt_insert(const WaypointId_t& key, const Waypoint_t& waypoint);
    void wpt_update(const WaypointId_t& key, const Waypoint_t& waypoint);
    void vol_clear();
    void vol_update(const Volume_t& volume);
    // Sent at each StartTransaction of the database, also while a transaction is open, so several
    // may precede one transaction_complete and an observer cannot pair them by counting.
    void start_transaction();
    // The argument is the database's own change set, which is reset right after this call; an
    // observer that needs it later must copy it.
    void transaction_complete(const TableChanges_t& changes);
    void bulk_erase(const std::set<WaypointId_t>& waypoints, const std::set<RouteId_t>& routes,
                    const std::set<TrackId_t>& tracks,
                    const std::set<KmlOverlayDataId_t>& kmlOverlays,
                    const std::set<JnxOverlayDataId_t>& jnxOverlays,
                    const std::set<KmlGroundOverlayId_t>& groundOverlays);
};
} // namespace odb
