/*
 * Declares one callback per kind of change, grouped by a prefix for the table, and a second class
 * that gives each callback an empty body. Inserts and updates carry the key and the new record for
 * most tables, erasures just the key, and key changes both keys without the record. A listener
 * that mirrors a table therefore has to follow the insert, update, erase, clear and key change
 * calls together. It can gather what they report and do its costly work once, when the batch ends.
 */
#pragma once
// The listener of a geographic database. A changing operation sends start_transaction, then
// its own notification; the owner's transaction_complete ends the batch with the tables that
// changed. An observer must not change the database from inside a notification.
// StdObserver_t ignores everything, so a listener overrides only what it needs.

#include "ODB/database/odb_Tables.h"

#include <cstdint>
#include <map>
#include <set>

namespace odb
{
// Forward declarations are enough here, as the types appear in references and in the names of
// containers. A listener that looks inside a record, the map or a set includes the definitions
// itself.
class GeocacheVisit_t;
class JnxOverlayData_t;
class JnxOverlayDataId_t;
class KmlGroundOverlay_t;
class KmlGroundOverlayId_t;
class KmlOverlayData_t;
class KmlOverlayDataId_t;
class Map_t;
class Route0_t;
class Route_t;
class RouteId_t;
class Track_t;
class TrackId_t;
class Trackpoint_t;
class VehicleIntf_t;
class Volume_t;
class Waypoint_t;
class WaypointId_t;

// The ground overlays of one KML overlay.
using GroundOverlayMap_t = std::map<KmlGroundOverlayId_t, KmlGroundOverlay_t>;

// Each notification is pure virtual, so one added here also needs an empty body in StdObserver_t;
// otherwise the listeners derived from that class become abstract and no longer compile.
class Observer_t
{
public:
    virtual ~Observer_t() = default;

    virtual void visit_clear() = 0;
    // Visits and vehicles are both keyed by a plain 64-bit integer, so the compiler does not
    // notice when a listener mixes up the two kinds of key.
    virtual void visit_insert(const std::int64_t& key, const GeocacheVisit_t& visit) = 0;
    virtual void visit_update(const std::int64_t& key, const GeocacheVisit_t& visit) = 0;
    virtual void visit_erase(const std::int64_t& key) = 0;
    virtual void vehicle_insert(const std::int64_t& key, const VehicleIntf_t& vehicle) = 0;
    virtual void vehicle_update(const std::int64_t& key, const VehicleIntf_t& vehicle) = 0;
    virtual void vehicle_erase(const std::int64_t& key) = 0;
    virtual void vehicle_clear() = 0;
    virtual void govl_clear() = 0;
    virtual void govl_erase(const KmlGroundOverlayId_t& key) = 0;
    // There is no govl_insert: new ground overlays arrive in the map that kovl_insert carries, and
    // a listener that lists them has to read them there.
    virtual void govl_update(const KmlGroundOverlayId_t& key,
                             const KmlGroundOverlay_t& overlay) = 0;
    // The record is not passed along. A listener that files its own data by key moves its entry
    // from oldKey to newKey, and the same goes for the other key changes.
    virtual void kovl_change_key(const KmlOverlayDataId_t& oldKey,
                                 const KmlOverlayDataId_t& newKey) = 0;
    virtual void kovl_clear() = 0;
    virtual void kovl_erase(const KmlOverlayDataId_t& key) = 0;
    virtual void kovl_insert(const KmlOverlayDataId_t& key, const KmlOverlayData_t& data,
                             const GroundOverlayMap_t& groundOverlays) = 0;
    // Unlike kovl_insert, this passes no ground overlays; changes to those are told through the
    // govl calls.
    virtual void kovl_update(const KmlOverlayDataId_t& key, const KmlOverlayData_t& data) = 0;
    virtual void jovl_change_key(const JnxOverlayDataId_t& oldKey,
                                 const JnxOverlayDataId_t& newKey) = 0;
    virtual void jovl_clear() = 0;
    virtual void jovl_erase(const JnxOverlayDataId_t& key) = 0;
    virtual void jovl_insert(const JnxOverlayDataId_t& key, const JnxOverlayData_t& data) = 0;
    virtual void jovl_update(const JnxOverlayDataId_t& key, const JnxOverlayData_t& data) = 0;
    // Maps are passed as whole records without a separate key, and there is no update call for
    // them.
    virtual void map_insert(const Map_t& map) = 0;
    virtual void map_erase(const Map_t& map) = 0;
    virtual void map_clear() = 0;
    virtual void rt0_clear() = 0;
    // The rt0 calls carry no key, so a listener cannot tell several Route0_t records apart by
    // them.
    virtual void rt0_erase() = 0;
    virtual void rt0_insert(const Route0_t& route0) = 0;
    virtual void rt0_update(const Route0_t& route0) = 0;
    virtual void rte_change_key(const RouteId_t& oldKey, const RouteId_t& newKey) = 0;
    virtual void rte_clear() = 0;
    virtual void rte_erase(const RouteId_t& key) = 0;
    virtual void rte_insert(const RouteId_t& key, const Route_t& route) = 0;
    virtual void rte_update(const RouteId_t& key, const Route_t& route) = 0;
    // Just the added point is passed, so a listener can extend what it holds without going through
    // the whole track again.
    virtual void trk_append(const TrackId_t& key, const Trackpoint_t& point) = 0;
    virtual void trk_change_key(const TrackId_t& oldKey, const TrackId_t& newKey) = 0;
    virtual void trk_clear() = 0;
    virtual void trk_erase(const TrackId_t& key) = 0;
    virtual void trk_insert(const TrackId_t& key, const Track_t& track) = 0;
    // The removed point is not passed; a listener that needs its data must have kept it.
    virtual void trk_remove_endpoint(const TrackId_t& key) = 0;
    virtual void trk_update(const TrackId_t& key, const Track_t& track) = 0;
    virtual void wpt_change_key(const WaypointId_t& oldKey, const WaypointId_t& newKey) = 0;
    virtual void wpt_clear() = 0;
    virtual void wpt_erase(const WaypointId_t& key) = 0;
    virtual void wpt_insert(const WaypointId_t& key, const Waypoint_t& waypoint) = 0;
    virtual void wpt_update(const WaypointId_t& key, const Waypoint_t& waypoint) = 0;
    virtual void vol_clear() = 0;
    // With no vol_insert, a first volume can be announced only through this call.
    virtual void vol_update(const Volume_t& volume) = 0;
    virtual void start_transaction() = 0;
    virtual void transaction_complete(const TableChanges_t& changes) = 0;
    // One call names the erased keys of six tables. The sets hold each key once and in key order,
    // and without the records, so a listener that needs those must have kept them.
    virtual void bulk_erase(const std::set<WaypointId_t>& waypoints,
                            const std::set<RouteId_t>& routes, const std::set<TrackId_t>& tracks,
                            const std::set<KmlOverlayDataId_t>& kmlOverlays,
                            const std::set<JnxOverlayDataId_t>& jnxOverlays,
                            const std::set<KmlGroundOverlayId_t>& groundOverlays) = 0;
};

// Listeners should mark their own methods override too. A slightly different signature would
// otherwise compile as a new method, while the empty body here went on taking the notification.
class StdObserver_t : public Observer_t
{
public:
    void visit_clear() override {}
    void visit_insert(const std::int64_t&, const GeocacheVisit_t&) override {}
    void visit_update(const std::int64_t&, const GeocacheVisit_t&) override {}
    void visit_erase(const std::int64_t&) override {}
    void vehicle_insert(const std::int64_t&, const VehicleIntf_t&) override {}
    void vehicle_update(const std::int64_t&, const VehicleIntf_t&) override {}
    void vehicle_erase(const std::int64_t&) override {}
    void vehicle_clear() override {}
    void govl_clear() override {}
    void govl_erase(const KmlGroundOverlayId_t&) override {}
    void govl_update(const KmlGroundOverlayId_t&, const KmlGroundOverlay_t&) override {}
    // A listener that stores keys and leaves a key change to an empty body like this one goes on
    // holding the old key.
    void kovl_change_key(const KmlOverlayDataId_t&, const KmlOverlayDataId_t&) override {}
    void kovl_clear() override {}
    void kovl_erase(const KmlOverlayDataId_t&) override {}
    void kovl_insert(const KmlOverlayDataId_t&, const KmlOverlayData_t&,
                     const GroundOverlayMap_t&) override
    {
    }
    void kovl_update(const KmlOverlayDataId_t&, const KmlOverlayData_t&) override {}
    void jovl_change_key(const JnxOverlayDataId_t&, const JnxOverlayDataId_t&) override {}
    void jovl_clear() override {}
    void jovl_erase(const JnxOverlayDataId_t&) override {}
    void jovl_insert(const JnxOverlayDataId_t&, const JnxOverlayData_t&) override {}
    void jovl_update(const JnxOverlayDataId_t&, const JnxOverlayData_t&) override {}
    void map_insert(const Map_t&) override {}
    void map_erase(const Map_t&) override {}
    void map_clear() override {}
    void rt0_clear() override {}
    void rt0_erase() override {}
    void rt0_insert(const Route0_t&) override {}
    void rt0_update(const Route0_t&) override {}
    void rte_change_key(const RouteId_t&, const RouteId_t&) override {}
    void rte_clear() override {}
    void rte_erase(const RouteId_t&) override {}
    void rte_insert(const RouteId_t&, const Route_t&) override {}
    void rte_update(const RouteId_t&, const Route_t&) override {}
    void trk_append(const TrackId_t&, const Trackpoint_t&) override {}
    void trk_change_key(const TrackId_t&, const TrackId_t&) override {}
    void trk_clear() override {}
    void trk_erase(const TrackId_t&) override {}
    void trk_insert(const TrackId_t&, const Track_t&) override {}
    void trk_remove_endpoint(const TrackId_t&) override {}
    void trk_update(const TrackId_t&, const Track_t&) override {}
    void wpt_change_key(const WaypointId_t&, const WaypointId_t&) override {}
    void wpt_clear() override {}
    void wpt_erase(const WaypointId_t&) override {}
    void wpt_insert(const WaypointId_t&, const Waypoint_t&) override {}
    void wpt_update(const WaypointId_t&, const Waypoint_t&) override {}
    void vol_clear() override {}
    void vol_update(const Volume_t&) override {}
    void start_transaction() override {}
    void transaction_complete(const TableChanges_t&) override {}
    // A listener that overrides just the single erase methods gets nothing from this call, since
    // the empty body does not pass the keys on to them.
    void bulk_erase(const std::set<WaypointId_t>&, const std::set<RouteId_t>&,
                    const std::set<TrackId_t>&, const std::set<KmlOverlayDataId_t>&,
                    const std::set<JnxOverlayDataId_t>&,
                    const std::set<KmlGroundOverlayId_t>&) override
    {
    }
};
} // namespace odb
