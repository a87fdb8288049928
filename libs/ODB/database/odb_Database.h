#pragma once
// The in-memory geographic database: keyed, spatially indexed tables of records with unique
// keys, box, circle and text queries, and transactions. Every changing operation opens a
// transaction (start_transaction, and a StartTransaction_t marker on the recording journal
// when none is open), marks its table in the change set, makes the change, pushes its undo
// action and then notifies; the owner closes the batch with transaction_complete. Failed
// checks throw before anything changes, so a failed call notifies and records nothing.
//
// One thread at a time uses a database, its observers and its journals.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Box.h"
#include "GEO/geo_SpatialMap.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_PairSet.h"
#include "GLO/glo_RefCounter.h"
#include "JNL/jnl_Action.h"
#include "JNL/jnl_Database.h"
#include "ODB/core/odb_Name.h"
#include "ODB/database/odb_Broadcaster.h"
#include "ODB/database/odb_Filter.h"
#include "ODB/database/odb_Tables.h"
#include "ODB/geocaches/odb_GeocacheVisit.h"
#include "ODB/maps/odb_Map.h"
#include "ODB/maps/odb_Volume.h"
#include "ODB/overlays/odb_JnxOverlayData.h"
#include "ODB/overlays/odb_JnxTile.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "ODB/overlays/odb_OverlayIds.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_Route0.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/routes/odb_Vehicle.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointFileUse.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "ODB/waypoints/odb_WaypointStack.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace thr
{
class CancelRequested_t;
}

namespace odb
{
// The index box of a waypoint: its position widened by its proximity distance, so that a
// box query also meets the waypoints whose proximity circle reaches into the box.
struct WaypointProximityBoundingBoxFunctor_t
{
    geo::BoundingBox_t operator()(const Waypoint_t& wpt) const;
};

// The index boxes of routes and tracks: their bounding boxes; an empty one stands at (0, 0)
// and the queries pass it over.
struct RouteBoundingBoxFunctor_t
{
    geo::BoundingBox_t operator()(const Route_t& route) const;
};
struct TrackBoundingBoxFunctor_t
{
    geo::BoundingBox_t operator()(const Track_t& track) const;
};

// The index boxes of the overlay tables: the record's box; an empty one is filed just north
// of the world (latitude 2^30 + 1, longitude 0), where no search box reaches. A ground
// overlay's box is BoundingBox(), which throws glo::OutOfRange_t for an incomplete lat/lon box.
struct BoundingBoxAccessorFunctor_t
{
    geo::BoundingBox_t operator()(const KmlOverlayData_t& data) const;
    geo::BoundingBox_t operator()(const KmlGroundOverlay_t& overlay) const;
    geo::BoundingBox_t operator()(const JnxOverlayData_t& data) const;
    geo::BoundingBox_t operator()(const JnxTile_t& tile) const;
};

class Database_t : public jnl::Database_t, public glo::RefCounter_t
{
public:
    using WaypointTable_t =
        geo::SpatialMap_t<WaypointId_t, Waypoint_t, WaypointProximityBoundingBoxFunctor_t>;
    using wpt_const_iterator = WaypointTable_t::const_iterator;
    using StackTable_t =
        geo::SpatialMap_t<std::uint32_t, WaypointStack_t, WaypointStackBoxFunctor_t>;
    using stk_const_iterator = StackTable_t::const_iterator;
    using VisitTable_t = std::map<std::int64_t, GeocacheVisit_t>;
    using visit_const_iterator = VisitTable_t::const_iterator;
    // Which route passes through which waypoint: (waypoint, route) pairs, each held once and
    // found by a look-up; a waypoint's routes lie together.
    using WptToRouteIndex_t = glo::PairSet_t<WaypointId_t, RouteId_t>;
    using WaypointIds_t = std::set<WaypointId_t>;
    using RouteTable_t = geo::SpatialMap_t<RouteId_t, Route_t, RouteBoundingBoxFunctor_t>;
    using rte_const_iterator = RouteTable_t::const_iterator;
    using RouteIds_t = std::set<RouteId_t>;
    using TrackTable_t = geo::SpatialMap_t<TrackId_t, Track_t, TrackBoundingBoxFunctor_t>;
    using trk_const_iterator = TrackTable_t::const_iterator;
    using TrackIds_t = std::set<TrackId_t>;
    using Route0Table_t = std::vector<Route0_t>;
    using VehicleTable_t = std::map<std::int64_t, glo::SmartPtr_t<VehicleIntf_t>>;
    using vehicle_const_iterator = VehicleTable_t::const_iterator;
    using MapTable_t = std::set<Map_t>;
    using map_const_iterator = MapTable_t::const_iterator;
    // Product id to the number of its maps.
    using MapCounts_t = std::map<std::uint32_t, std::size_t>;
    using KmlOverlayTable_t =
        geo::SpatialMap_t<KmlOverlayDataId_t, KmlOverlayData_t, BoundingBoxAccessorFunctor_t>;
    using kovl_const_iterator = KmlOverlayTable_t::const_iterator;
    using GroundOverlayTable_t =
        geo::SpatialMap_t<KmlGroundOverlayId_t, KmlGroundOverlay_t, BoundingBoxAccessorFunctor_t>;
    using govl_const_iterator = GroundOverlayTable_t::const_iterator;
    using JnxOverlayTable_t =
        geo::SpatialMap_t<JnxOverlayDataId_t, JnxOverlayData_t, BoundingBoxAccessorFunctor_t>;
    using jovl_const_iterator = JnxOverlayTable_t::const_iterator;
    using JnxTileTable_t = geo::SpatialMap_t<JnxTileId_t, JnxTile_t, BoundingBoxAccessorFunctor_t>;
    using jdt_const_iterator = JnxTileTable_t::const_iterator;
    // One entry per (ground overlay, overlay that lists it), and per (tile, JNX overlay).
    using GroundOverlayIndex_t = std::multimap<KmlGroundOverlayId_t, KmlOverlayDataId_t>;
    using TileIndex_t = std::multimap<JnxTileId_t, JnxOverlayDataId_t>;
    using KmlOverlayIds_t = std::set<KmlOverlayDataId_t>;
    using JnxOverlayIds_t = std::set<JnxOverlayDataId_t>;
    using GroundOverlayIds_t = std::vector<KmlGroundOverlayId_t>;
    using JnxTileMap_t = std::map<JnxTileId_t, JnxTile_t>;
    // A list of databases for the global key operations; never empty (an assertion).
    using Databases_t = std::vector<const Database_t*>;

    // Everything empty, one volume with an empty label and automatic labelling, stacked types
    // {14, 16}, key counters at 1. A name length of 2 or less halts (glo::Assert).
    Database_t(const Name_t& name, unsigned maxWaypointNameLength);
    // The records, indexes, name, length and stacked types; no stacks, observers, change set
    // or journal, and the key counters start at 1 again.
    Database_t(const Database_t& other);
    Database_t& operator=(const Database_t&) = delete;
    ~Database_t() override;

    // Overridable: the file reader, the waypoint operations and the undo actions call these.
    // Throws odb::KeyExists_t when the key is taken. The name is stored as given.
    virtual wpt_const_iterator wpt_insert(const WaypointId_t& key, const Waypoint_t& wpt);
    // A missing key of a route-only type (1 to 13) gives wpt_end() and changes nothing; any
    // other missing key throws odb::KeyNotFound_t. With journal false nothing is recorded.
    virtual wpt_const_iterator wpt_update(const WaypointId_t& key, const Waypoint_t& wpt,
                                          bool journal);
    // Renames a waypoint and the route vias that use it; nothing happens when only the type
    // changes. Throws odb::KeyExists_t when the new name is taken, odb::KeyNotFound_t when the
    // old key is missing.
    virtual void wpt_change_key(WaypointId_t oldKey, const WaypointId_t& newKey);
    // The key made unique in this database (GloballyUniqueWptKey).
    virtual void wpt_unique_key(WaypointId_t& key) const;
    // The overlay operations below, overridable for the same callers. A case-only rename
    // proceeds; the same name does nothing.
    virtual void kovl_unique_key(KmlOverlayDataId_t& id) const;
    virtual void kovl_change_key(const KmlOverlayDataId_t& oldId, const KmlOverlayDataId_t& newId);
    virtual kovl_const_iterator kovl_insert(const KmlOverlayDataId_t& id,
                                            const KmlOverlayData_t& data,
                                            const GroundOverlayMap_t& govls);
    // A new draw order is written into every listed ground overlay (shared ones too). The id
    // set is replaced as given: a caller that changes it keeps the ground overlays in step.
    virtual kovl_const_iterator kovl_update(const KmlOverlayDataId_t& id,
                                            const KmlOverlayData_t& data, bool journal);
    virtual void jovl_unique_key(JnxOverlayDataId_t& id) const;
    virtual void jovl_change_key(const JnxOverlayDataId_t& oldId, const JnxOverlayDataId_t& newId);
    virtual jovl_const_iterator jovl_insert(const JnxOverlayDataId_t& id,
                                            const JnxOverlayData_t& data);
    virtual jovl_const_iterator jovl_update(const JnxOverlayDataId_t& id,
                                            const JnxOverlayData_t& data, bool journal);

    // Observers. A null observer halts. Observers leave through broadcaster().Detach.
    void attach(Observer_t& observer) const;
    Broadcaster_t& broadcaster() const { return mBroadcaster; }

    // Transactions.
    void StartTransaction();
    void transaction_complete();
    // For code that changes records in place.
    void TableChanges(tables table) { mChanges.set(table); }
    const TableChanges_t& Changes() const { return mChanges; }

    // Clearing: each sends its notification after start_transaction, and none when the table
    // was empty; nothing is journaled.
    // Empties the recording journal first (so its cleanup keeps the side files that stored
    // records name), then the tables in turn, then the journal again (the clearing's own
    // transaction marks).
    void clear();
    // Empties the recording journal as clear does, then the tables without transaction, change
    // bits, notification or journal entries (only the volume notifies when it changes); the
    // key counters stay.
    void fast_clear();
    // Resets the waypoint key counter.
    void ClearRoutesAndWaypoints();
    // An empty label with automatic labelling from the maps; notifies when the volume changed.
    void vol_clear();
    void visit_clear();
    // Clears every stack role, the stack table and the stacking distance.
    void stk_clear();
    // While a journal records: deletes the side files of every JNX overlay, KML overlay and
    // waypoint (the records keep naming them); thumbnails and logs only where OwnsSideFile.
    void Cleanup() const;
    // Whether the path lies strictly inside a side folder (thumbnails, geocache logs, track
    // segments) of the folder the database was last read from or written to; links and ".."
    // resolved. Erase cleanups delete only such files: a record copied from another database
    // may still name that one's. False while the database has no folder.
    bool OwnsSideFile(const std::wstring& path) const;
    // Each resets its key counter; the ground overlays and tiles go with their overlays.
    void kovl_clear();
    void jovl_clear();

    // Queries.
    const Name_t& Name() const { return mName; }
    unsigned MaxWaypointNameLength() const { return mMaxWaypointNameLength; }
    const Volume_t& vol() const { return mVolumes.front(); }
    const std::set<Map_t>& maps() const { return mMaps; }
    bool map_empty() const { return mMaps.empty(); }
    const VisitTable_t& visits() const { return mVisits; }
    const WptToRouteIndex_t& WptToRouteIndex() const { return mWptToRoute; }
    // The map set, routes, waypoints, tracks and overlays are empty; visits, vehicles and
    // ground overlays are not looked at.
    bool empty() const;
    // The union of every record's box (a waypoint's position without its proximity).
    geo::Box_t Extents() const;
    // No waypoint of a user type (0, 14 to 17, 19, 20).
    bool wpt_UserEmpty() const;
    // No waypoint with a proximity distance.
    bool prx_empty() const;

    // The waypoint table.
    wpt_const_iterator wpt_begin() const { return mWaypoints.begin(); }
    wpt_const_iterator wpt_end() const { return mWaypoints.end(); }
    wpt_const_iterator wpt_find(const WaypointId_t& key) const { return mWaypoints.find(key); }
    bool wpt_empty() const { return mWaypoints.empty(); }
    std::size_t wpt_size() const { return mWaypoints.size(); }

    // Stamps the waypoint's times, then wpt_insert.
    wpt_const_iterator wpt_insert_new(const WaypointId_t& key, Waypoint_t& wpt);
    // Renames the waypoint only: routes and their index stay.
    void wpt_change_key_noAutoname(WaypointId_t oldKey, const WaypointId_t& newKey);
    // Whether a waypoint was erased; a missing key is no error.
    bool wpt_erase(const WaypointId_t& key);
    // Erases every waypoint that no route uses, in key order.
    void ClearNonRouteWaypoints();

    // Keys. A new key is the database's name cut to the maximum length less 3, then the key
    // counter with at least three digits (Import001); the type stays.
    void wpt_new_key(WaypointId_t& key) const;
    // wpt_new_key under another maximum length (above 2, an assertion).
    void wpt_new_autoroutenode_key(unsigned maxLength, WaypointId_t& key);
    // A free name within the smallest maximum length stays; otherwise the name is numbered
    // (NumberedWptKey) from 1 until no database holds it. An empty name gets a new key from
    // the first database. The list must not be empty or hold null (an assertion).
    static void GloballyUniqueWptKey(WaypointId_t& key,
                                     const std::vector<const Database_t*>& databases);

    // Points the vias of the routes using the old key at the new key, the route index with
    // them; automatically named routes that start or end there take their new names.
    void UpdateRouteWaypointName(const WaypointId_t& oldKey, const WaypointId_t& newKey);

    // Waypoints inside the box that pass the filter.
    WaypointIds_t wpt_find(const geo::Box_t& box, const FilterIntf_t& filter) const;
    // Waypoints with a proximity distance whose index box meets the box.
    WaypointIds_t wpt_findprox(const geo::Box_t& box, const FilterIntf_t& filter) const;
    // Waypoints less than the outer radius (semicircles, as metres) from its centre and, with
    // an inner circle, at least its radius from its centre. An inner radius above the outer
    // throws glo::OutOfRange_t.
    WaypointIds_t wpt_find(const geo::Circle_t& outer, const glo::Optional_t<geo::Circle_t>& inner,
                           const FilterIntf_t& filter) const;
    // User and POI waypoints in the circle or ring whose name, description, links or geocache
    // texts contain the text, compared upper-cased; an empty text takes them all.
    WaypointIds_t wpt_search_for(const std::wstring& text, const geo::Circle_t& outer,
                                 const glo::Optional_t<geo::Circle_t>& inner) const;
    WaypointIds_t WaypointsOfType(const WaypointType_t::Type_t& type) const;
    // The keys whose index boxes meet the box; more than the threshold are thinned by the
    // minimum distance (semicircles) and the flag set.
    WaypointIds_t wpt_find_distfiltered(const geo::Box_t& box, const geo::Semicircle_t& minDistance,
                                        unsigned threshold, bool& thinned) const;
    // The same over waypoints inside the box that pass the filter; a thinned result starts with
    // at most priorityLimit + 1 of the priority keys, then the thinned user waypoints.
    WaypointIds_t wpt_find_distfiltered(const geo::Box_t& box, const geo::Semicircle_t& minDistance,
                                        unsigned threshold, const WaypointIds_t& priorityKeys,
                                        unsigned priorityLimit, bool& thinned,
                                        const FilterIntf_t& filter) const;

    // Waypoint stacks of geotagged photos and videos, built for a stacking distance in
    // semicircles; in memory only, neither journaled nor notified.
    void WptStackDist(const geo::Semicircle_t& distance);
    // Unknown while stacking is off.
    const glo::Optional_t<geo::Semicircle_t>& BuiltStackDist() const { return mBuiltStackDist; }
    bool HasWptStacksForStackDist(const geo::Semicircle_t& distance) const;
    void UpdateWptsForBuiltStackDist(const geo::Semicircle_t& distance);
    // The stack id (0 when none) and whether the waypoint is stacked.
    std::pair<std::uint32_t, bool> StackForWaypoint(wpt_const_iterator entry,
                                                    const geo::Semicircle_t& distance);
    void StackUnstackedWpts(const geo::Semicircle_t& distance);
    void CombineWptStacks(const geo::Semicircle_t& distance);
    void RemoveWaypointFromStacks(const WaypointId_t& key);
    std::uint32_t NextWptStackId() const;
    // No proximity distance and a stacked type.
    bool WptIsStackedType(const WaypointId_t& key, const Waypoint_t& wpt) const;
    // Throws odb::KeyExists_t for a taken id.
    void stk_insert(const std::uint32_t& id, const WaypointStack_t& stack);
    // Throws odb::KeyNotFound_t ("Waypoint stack does not exist.") for a missing id.
    void stk_update(const std::uint32_t& id, const WaypointStack_t& stack);
    std::size_t stk_erase(const std::uint32_t& id);
    stk_const_iterator stk_find(const std::uint32_t& id) const { return mStacks.find(id); }
    // Stacks of the distance whose box centre lies less than the radius (as metres) from the
    // circle's centre.
    std::set<std::uint32_t> stk_find(const geo::Circle_t& circle,
                                     const geo::Semicircle_t& distance) const;
    stk_const_iterator stk_begin() const { return mStacks.begin(); }
    stk_const_iterator stk_end() const { return mStacks.end(); }

    // The route table. Changes follow the pattern above; every check runs first. A route
    // needs a via point (odb::InvalidRoute_t) whose waypoints are all stored
    // (odb::KeyNotFound_t); a taken key throws odb::KeyExists_t, a missing one
    // odb::KeyNotFound_t. A key with the automatic-name flag receives the route's automatic
    // name (MakeAutoName); the _noAutoname forms store the key as given.
    rte_const_iterator rte_insert(RouteId_t& key, const Route_t& route);
    rte_const_iterator rte_insert_noAutoname(const RouteId_t& key, const Route_t& route);
    // Replaces the route; route-only vias (types 1 to 13) that no route uses any more are
    // erased. A rename by automatic naming is journaled and notified as a key change first.
    // The route-0 entry keeps naming the route.
    rte_const_iterator rte_update(RouteId_t& key, const Route_t& route);
    rte_const_iterator rte_update_noAutoname(const RouteId_t& key, const Route_t& route);
    // Nothing happens when neither key is automatically named and the display names are
    // identical. The route-0 entry follows the route to its new key.
    void rte_change_key(const RouteId_t& oldKey, RouteId_t& newKey);
    void rte_change_key_noAutoname(const RouteId_t& oldKey, const RouteId_t& newKey);
    // Erases the route and then its route-only via waypoints that no route uses; clears
    // route 0 when it named the route. A missing key is no error.
    bool rte_erase(const RouteId_t& key);
    // Empties the routes, their index and route 0, then erases the route-only via waypoints;
    // the route key counter restarts at 1. Nothing is journaled.
    void rte_clear();
    rte_const_iterator rte_begin() const { return mRoutes.begin(); }
    rte_const_iterator rte_end() const { return mRoutes.end(); }
    rte_const_iterator rte_find(const RouteId_t& key) const { return mRoutes.find(key); }
    std::size_t rte_size() const { return mRoutes.size(); }
    bool rte_empty() const { return mRoutes.empty(); }
    // The routes whose vias use the waypoint.
    RouteIds_t rte_find(const WaypointId_t& key) const;
    // Routes passing the filter with a leg segment whose box meets the box. Routes with an
    // empty bounding box are never found.
    RouteIds_t rte_find(const geo::Box_t& box, const FilterIntf_t& filter) const;
    // Routes with a leg segment onto which the centre projects within the radius (as
    // metres); a centre beyond every segment's ends does not match.
    RouteIds_t rte_find(const geo::Circle_t& circle, const FilterIntf_t& filter) const;
    // Routes meeting the box (the world without one) whose name, notes, links or via names
    // contain the text, compared upper-cased; an empty text takes them all.
    RouteIds_t rte_search_for(const std::wstring& text,
                              const glo::Optional_t<geo::Box_t>& box) const;
    // One index entry per waypoint and route, whatever the letter case of the route name.
    void InsertIntoWptToRouteTable(const WaypointId_t& waypoint, const RouteId_t& route);
    // Enters the vias of a route whose key has no index entries yet, each waypoint once; costs
    // the route's vias, not the routes already through them.
    void IndexNewRoute(const RouteId_t& key, const Route_t& route);

    // Route 0, the device's active route: at most one entry, naming a stored route.
    // Insert throws odb::KeyExists_t when an entry exists; insert and update throw
    // odb::KeyNotFound_t when the route is not stored or (update) there is no entry.
    const Route0_t* rt0_insert(const Route0_t& entry);
    const Route0_t* rt0_update(const Route0_t& entry);
    void rt0_erase();
    // Not journaled.
    void rt0_clear();
    // Clears route 0 when its route is not stored.
    void ValidateRoute0();
    const Route0Table_t& rt0() const { return mRoute0; }

    // The track table. Insert throws odb::KeyExists_t (callers make keys unique first),
    // update and change of key odb::KeyNotFound_t for a missing key, a change of key
    // odb::KeyExists_t for a taken new name (a change of letter case only is allowed).
    trk_const_iterator trk_insert(const TrackId_t& key, const Track_t& track);
    // The same with the track moved in (a track of a million points is not copied); when the
    // key is taken it throws odb::KeyExists_t and leaves the track as it was.
    trk_const_iterator trk_insert(const TrackId_t& key, Track_t&& track);
    trk_const_iterator trk_update(const TrackId_t& key, const Track_t& track);
    void trk_change_key(const TrackId_t& oldKey, const TrackId_t& newKey);
    bool trk_erase(const TrackId_t& key);
    // Resets the track key counter; not journaled.
    void trk_clear();
    trk_const_iterator trk_begin() const { return mTracks.begin(); }
    trk_const_iterator trk_end() const { return mTracks.end(); }
    trk_const_iterator trk_find(const TrackId_t& key) const { return mTracks.find(key); }
    std::size_t trk_size() const { return mTracks.size(); }
    bool trk_empty() const { return mTracks.empty(); }
    // Tracks passing the filter whose display line (or, failing that, starting line) meets
    // the box.
    TrackIds_t trk_find(const geo::Box_t& box, const FilterIntf_t& filter) const;
    // Tracks with a point less than the radius (as metres) from the centre, or a segment
    // the centre projects onto within it.
    TrackIds_t trk_find(const geo::Circle_t& circle, const FilterIntf_t& filter) const;
    TrackIds_t trk_search_for(const std::wstring& text,
                              const glo::Optional_t<geo::Box_t>& box) const;
    // Some track names the sonar file (exact comparison).
    bool SonarFileIsUsed(const std::wstring& path) const;

    // Keys. New keys are the table's counter in decimal, skipping taken names; a route key
    // loses its automatic-name flag, a track key keeps its type.
    void rte_new_key(RouteId_t& key) const;
    void trk_new_key(TrackId_t& key) const;
    void rte_unique_key(RouteId_t& key) const;
    void trk_unique_key(TrackId_t& key) const;
    // A user track (type 0) of that name, made unique.
    TrackId_t trk_unique_key(const std::wstring& name) const;
    // The first key of the table's numbering of the key (Track 001) not in the table, from
    // number on; number becomes the one given. The probe goes on from the key's numbering
    // hint when that lies beyond number.
    TrackId_t trk_numbered_key(const TrackId_t& key, int& number) const;
    // A free key stays; a taken one is numbered from 1 (Route 1, Track 001) until no
    // database of the list holds it. An empty name (for a route: without the automatic-name
    // flag) first gets a new key from the first database.
    static void GloballyUniqueRteKey(RouteId_t& key, const Databases_t& databases);
    static void GloballyUniqueTrkKey(TrackId_t& key, const Databases_t& databases);
    // "<first> to <last>" from the route's first and last via names (a stored geocache's
    // cache name in their place), "Empty" without vias; numbered until free, flag set. A
    // current key of that name keeps it.
    RouteId_t MakeAutoName(const Route_t& route,
                           const glo::Optional_t<RouteId_t>& currentKey) const;
    static RouteId_t MakeGloballyUniqueAutoName(const Route_t& route, Databases_t databases,
                                                const glo::Optional_t<RouteId_t>& currentKey);

    // KML overlays and their ground overlays. A ground overlay is stored once, whoever lists
    // it, and stays while an overlay lists it. A taken id throws odb::KeyExists_t, a missing
    // one odb::KeyNotFound_t; the ground overlays handed in must have complete lat/lon boxes
    // (glo::OutOfRange_t, thrown before anything changes on insert).
    kovl_const_iterator kovl_begin() const { return mKmlOverlays.begin(); }
    kovl_const_iterator kovl_end() const { return mKmlOverlays.end(); }
    kovl_const_iterator kovl_find(const KmlOverlayDataId_t& id) const
    {
        return mKmlOverlays.find(id);
    }
    std::size_t kovl_size() const { return mKmlOverlays.size(); }
    bool kovl_empty() const { return mKmlOverlays.empty(); }
    govl_const_iterator govl_begin() const { return mGroundOverlays.begin(); }
    govl_const_iterator govl_end() const { return mGroundOverlays.end(); }
    govl_const_iterator govl_find(const KmlGroundOverlayId_t& gid) const
    {
        return mGroundOverlays.find(gid);
    }
    std::size_t govl_size() const { return mGroundOverlays.size(); }
    const GroundOverlayIndex_t& GroundOverlayIndex() const { return mGroundOverlayIndex; }

    // The name becomes the table's counter in decimal, skipping taken names.
    void kovl_new_key(KmlOverlayDataId_t& id) const;
    // An empty name first gets a new key of the first database; a taken id is numbered from
    // the id as given (Alps 1, Alps 2) until no database holds it.
    static void GloballyUniqueKovlKey(KmlOverlayDataId_t& id, const Databases_t& databases);
    // Stamps the creation time, then kovl_insert. Ground overlays already stored under an id
    // of the map stay as they are.
    kovl_const_iterator kovl_insert_new(const KmlOverlayDataId_t& id, KmlOverlayData_t& data,
                                        const GroundOverlayMap_t& govls);
    // With journal false nothing is recorded and no change flag set; no undo action either way.
    govl_const_iterator govl_update(const KmlGroundOverlayId_t& gid,
                                    const KmlGroundOverlay_t& overlay, bool journal);
    void govl_update_file_path(const KmlGroundOverlayId_t& gid, const std::wstring& path,
                               bool journal);
    // The image becomes complete (ImagePath with isDownloadable false).
    void govl_update_image_path(const KmlGroundOverlayId_t& gid, const std::wstring& path,
                                bool isRelative, bool journal);
    void kovl_update_path(const KmlOverlayDataId_t& id, const std::wstring& path, bool journal);
    // Erases the overlay and the ground overlays no other overlay lists; false when the id is
    // missing.
    bool kovl_erase(const KmlOverlayDataId_t& id);
    // Overlays meeting the box with a ground overlay whose box overlaps it.
    KmlOverlayIds_t kovl_find(const geo::Box_t& box) const;
    // The overlays that list the ground overlay.
    KmlOverlayIds_t kovl_find(const KmlGroundOverlayId_t& gid) const;
    // Overlays meeting the box (the world without one) whose name or the id of a stored
    // ground overlay contains the text, compared upper-cased; an empty text takes them all.
    KmlOverlayIds_t kovl_search_for(const std::wstring& text,
                                    const glo::Optional_t<geo::Box_t>& box) const;
    // The stored ground overlays the overlay lists; a missing one throws odb::KeyNotFound_t.
    GroundOverlayMap_t GovlsFromKovl(const KmlOverlayData_t& data) const;

    // JNX overlays and their tiles, kept as the KML overlays are. Only the import of the old
    // layout fills the tile table.
    jovl_const_iterator jovl_begin() const { return mJnxOverlays.begin(); }
    jovl_const_iterator jovl_end() const { return mJnxOverlays.end(); }
    jovl_const_iterator jovl_find(const JnxOverlayDataId_t& id) const
    {
        return mJnxOverlays.find(id);
    }
    std::size_t jovl_size() const { return mJnxOverlays.size(); }
    bool jovl_empty() const { return mJnxOverlays.empty(); }
    jdt_const_iterator jdt_begin() const { return mJnxTiles.begin(); }
    jdt_const_iterator jdt_end() const { return mJnxTiles.end(); }
    jdt_const_iterator jdt_find(const JnxTileId_t& id) const { return mJnxTiles.find(id); }
    std::size_t jdt_size() const { return mJnxTiles.size(); }
    const TileIndex_t& TileIndex() const { return mTileIndex; }
    // Files a tile for its owner, without transaction, notification or journal: a tile
    // already stored under the id stays. For the import of the old layout.
    void jdt_insert(const JnxTileId_t& id, const JnxTile_t& tile, const JnxOverlayDataId_t& owner);

    void jovl_new_key(JnxOverlayDataId_t& id) const;
    static void GloballyUniqueJovlKey(JnxOverlayDataId_t& id, const Databases_t& databases);
    // The data after compaction into one JNX file: the overlay gives up its tiles (those no
    // other overlay lists leave the table, their images stay) and is replaced without
    // transaction or journal.
    jovl_const_iterator jovl_update_with_compact_version(const JnxOverlayDataId_t& id,
                                                         const JnxOverlayData_t& data);
    // Drops the overlay's index entries for the tiles of the data; tiles left without an
    // owner leave the table, with clearImages after their images are deleted.
    void RemoveJnxTiles(const JnxOverlayDataId_t& id, const JnxOverlayData_t& data,
                        bool clearImages);
    // Without transaction, change flag or journal.
    void jovl_update_path(const JnxOverlayDataId_t& id, const std::wstring& path);
    // Tiles are not touched. Without journal the JNX file is deleted unless another overlay
    // names it.
    bool jovl_erase(const JnxOverlayDataId_t& id, bool journal);
    JnxOverlayIds_t jovl_find(const geo::Box_t& box) const;
    JnxOverlayIds_t jovl_find(const JnxTileId_t& tileId) const;
    JnxOverlayIds_t jovl_search_for(const std::wstring& text,
                                    const glo::Optional_t<geo::Box_t>& box) const;
    // The stored tiles the overlay lists; a missing one throws odb::KeyNotFound_t.
    void JdtsFromJovl(const JnxOverlayData_t& data, JnxTileMap_t& tiles) const;

    // Whether a record still names the side file (exact comparison).
    bool JnxFileIsUsed(const std::wstring& path) const;
    // Geotagged-photo waypoints (type 14) only.
    bool GeoTaggedPhotoIsUsed(const std::wstring& path) const;
    // The side files the stored waypoints name; rebuilt after the table changed or the
    // database was written (writing gives thumbnails and logs their paths).
    const WaypointFileUse_t& wpt_file_use() const;

    // Brings the JNX files, KML overlay files and ground-overlay images that lie outside the
    // workspace into its folders (nothing is overwritten, sources stay) and stores the new
    // paths, journaled; ends the transaction when a record changed.
    void MergeOverlayImagesFromTemp();
    // Copies the photos of waypoints that lie outside the workspace into the photos folder,
    // numbered on a clash with a different file (IMG_0007.jpg, IMG_00071.jpg), and stores
    // the new paths, journaled.
    void MergeGeoTaggedPhotosFromTemp();

    // Vehicles: the table holds its own clones.
    vehicle_const_iterator vehicle_begin() const { return mVehicles.begin(); }
    vehicle_const_iterator vehicle_end() const { return mVehicles.end(); }
    vehicle_const_iterator vehicle_find(std::int64_t id) const { return mVehicles.find(id); }
    std::size_t vehicle_size() const { return mVehicles.size(); }
    // The first default vehicle in id order, else the first vehicle; the end when none.
    vehicle_const_iterator DefaultVehicle() const;
    void vehicle_unique_key(std::int64_t& id) const;
    static void GloballyUniqueVehicleKey(std::int64_t& id, const Databases_t& databases);
    // Throws odb::KeyExists_t ("key already exists.") for a taken id.
    vehicle_const_iterator vehicle_insert(std::int64_t id,
                                          const glo::SmartPtr_t<VehicleIntf_t>& vehicle);
    // Throws odb::KeyNotFound_t ("VehicleId <id> does not exist.").
    vehicle_const_iterator vehicle_update(std::int64_t id,
                                          const glo::SmartPtr_t<VehicleIntf_t>& vehicle);
    bool vehicle_erase(std::int64_t id);
    // Not journaled.
    void vehicle_clear();
    // Routes of the bad vehicle id move to another vehicle (the default one unless it is the
    // bad one), or lose their vehicle id when there is no vehicle.
    void UpdateInvalidVehicleIdsInRoutes(std::int64_t badId);

    // Geocache visits, keyed by a signed 64-bit number. Visits name their geocache by code,
    // which the queries compare exactly (case-sensitively). The queries by code read only the
    // visits of that code.
    visit_const_iterator visit_begin() const { return mVisits.begin(); }
    visit_const_iterator visit_end() const { return mVisits.end(); }
    visit_const_iterator visit_find(std::int64_t key) const { return mVisits.find(key); }
    std::size_t visit_size() const { return mVisits.size(); }
    // 0 for an empty table, else the largest key plus 1.
    std::int64_t visit_new_key() const;
    // Raises the key by one until no database of the list holds it.
    static void GloballyUniqueGeocacheVisitKey(std::int64_t& key, const Databases_t& databases);
    void visit_unique_key(std::int64_t& key) const;
    // Throws odb::KeyExists_t for a taken key.
    visit_const_iterator visit_insert(std::int64_t key, const GeocacheVisit_t& visit);
    // Throws odb::KeyNotFound_t ("VititId <key>") for a missing key.
    visit_const_iterator visit_update(std::int64_t key, const GeocacheVisit_t& visit);
    // The number of visits erased; a missing key is no error.
    std::size_t visit_erase(std::int64_t key);
    // A stored visit of the same code and type that is found, or not older than the visit.
    bool visit_exists(const GeocacheVisit_t& visit) const;
    // The first stored visit of the same code and type older than the visit; the end if none.
    visit_const_iterator visit_needs_update(const GeocacheVisit_t& visit) const;
    // The latest visit of the code that is not of type other; the smaller key of two equal
    // times. The end when there is none.
    visit_const_iterator visit_find_latest_for_geocache(const std::wstring& code) const;
    visit_const_iterator visit_find_latest_for_geocache(const WaypointId_t& key) const;
    // The last visit in key order of the waypoint's name and the type; the end if none.
    visit_const_iterator visit_find_for_status(const WaypointId_t& key,
                                               GeocacheVisit_t::VisitType_t type) const;
    // Switches the waypoint named by the visit's code (letter case ignored) between
    // "Geocache" (117) and "Geocache Found" (118) as the visit says; whether it changed.
    bool update_geocache_symbol(const GeocacheVisit_t& visit);

    // Erases the records of the sets that are stored (absent keys are ignored) as one change:
    // the route-only vias that no remaining route uses go too, routes keep Map Point copies
    // of erased user waypoints as wpt_erase makes them. One bulk_erase notification replaces
    // the per-record ones, and the undo actions reach the recording journal together, also
    // when an exception stops the erase midway. Whether anything was erased.
    bool bulk_erase(const WaypointIds_t& waypoints, const RouteIds_t& routes,
                    const TrackIds_t& tracks, const KmlOverlayIds_t& kmlOverlays,
                    const JnxOverlayIds_t& jnxOverlays);
    // Copies the records under unique keys through the ordinary inserts and reports the new
    // keys (emptied first). Geocaches are never copied; a geotagged photo gets a copy of its
    // photo file in the geotagged-photos folder. A copied route gets copies of its vias that
    // are not user waypoints, and of user waypoints too with duplicateUserVias. Every copy
    // has side files of its own.
    void bulk_duplicate(const WaypointIds_t& waypoints, const RouteIds_t& routes,
                        const TrackIds_t& tracks, WaypointIds_t& newWaypoints,
                        RouteIds_t& newRoutes, TrackIds_t& newTracks, bool duplicateUserVias);
    // Some waypoint has type 14.
    bool HasGeoTaggedPhotos() const;
    // The route exists and a via names a stored waypoint of a user type.
    bool RouteContainsUserWaypoints(const RouteId_t& key) const;

    // Maps. Each change relabels an automatically labelled volume.
    // Throws odb::KeyExists_t for a map of the same product and map id.
    map_const_iterator map_insert(const Map_t& map);
    // Inserts the other database's maps that this one lacks.
    void merge_maps(const Database_t& source);
    bool map_erase(const Map_t& map);
    // Not journaled.
    void map_clear();
    MapCounts_t map_counts() const;
    // Takes the label and flag, relabels when the flag is set; only a changed volume is
    // journaled and notified.
    const Volume_t* vol_update(const Volume_t& volume);

    // The database file: one framed record per stored item, then the end record. With a base
    // folder the side folders are created first. Data versions of 143 and below are written
    // in the old layout (Export100to143_t).
    doc::Output_t& write(doc::Output_t& out) const;
    // Adds the records of the document to the database; data versions of 143 and below are
    // read by Import100to143_t. Throws odb::BadStream_t for a damaged file and
    // doc::InvalidVersionException_t for another document type or a newer data version.
    void read(doc::Input_t& in);
    // Saves the database as the file at the path, with its side files in the file's folder:
    // the document is built whole (new side files under new names), then replaces the file
    // through win::SafeReplace; only then are the side files it stopped naming deleted. A
    // failure throws (a side-file write, the replacement) and a cancel, polled between
    // records, throws glo::Terminate_t: either way the old file stays byte for byte.
    void Save(const std::wstring& path, const thr::CancelRequested_t& cancel) const;

private:
    // The old layout's reader fills the tables and indexes directly.
    friend class Import100to143_t;
    // The merge (odb_Merge.h) changes the type alone of a stored waypoint key.
    friend class Merger_t;

    // Readers of the records of the database file.
    void ReadWaypoint(doc::Input_t& in);
    void ReadRoute(doc::Input_t& in);
    void ReadTrack(doc::Input_t& in);
    void ReadJnxOverlay(doc::Input_t& in);
    void ReadGroundOverlay(doc::Input_t& in);
    void ReadKmlOverlay(doc::Input_t& in);
    void ReadVisit(doc::Input_t& in);
    void ReadBoat(doc::Input_t& in);
    void ReadRoute0(doc::Input_t& in);
    void ReadMap(doc::Input_t& in);
    void ReadVolume(doc::Input_t& in);
    void ResolveVias(Route_t& route);
    void DrawOrdersFromGroundOverlays();
    // The records of the current layout; the cancel, when given, is polled between records.
    void WriteRecords(doc::Output_t& out, const thr::CancelRequested_t* cancel) const;
    // After a save into the folder: deletes the side files that its records stopped naming.
    void DeleteDroppedSideFiles(const std::wstring& folder) const;

    void Record(const jnl::Action_t& action);
    // The visit table and its code index change together: a change that throws leaves both
    // as they were. StoreVisit takes a free key.
    visit_const_iterator StoreVisit(std::int64_t key, const GeocacheVisit_t& visit);
    void ReplaceVisit(VisitTable_t::iterator entry, const GeocacheVisit_t& visit);
    void DropVisit(VisitTable_t::iterator entry);
    // The keys of the entries whose index boxes meet the box and that pass the filter and keep.
    template <class Keep>
    WaypointIds_t Meeting(const geo::Box_t& box, const FilterIntf_t& filter, Keep keep) const;
    // The candidates of a circle query that pass the filter and the distance tests.
    template <class Visit>
    void ForEachInRing(const geo::Circle_t& outer, const glo::Optional_t<geo::Circle_t>& inner,
                       const FilterIntf_t& filter, Visit visit) const;
    Waypoint_t& Modifiable(wpt_const_iterator entry) { return mWaypoints.Modifiable(entry); }
    void ClearStackRoles();
    void Restack(wpt_const_iterator entry);
    // Route table steps.
    void ValidateRoute(const RouteId_t& key, const Route_t& route) const;
    void ValidateVias(const RouteId_t& key, const Route_t& route) const;
    // The insert into the table and the index, of a route checked before; RouteInsert first
    // gives a key with the automatic-name flag the route's automatic name.
    rte_const_iterator RouteInsert(RouteId_t& key, const Route_t& route);
    rte_const_iterator RouteInsertNoAutoname(const RouteId_t& key, const Route_t& route);
    // With validate, a route 0 left without its route is cleared. The numbering hint is
    // the callers' (an update puts the key straight back).
    bool RouteErase(const RouteId_t& key, bool validateRoute0);
    // Route 0 takes the new key of its route, notified; the route key change's undo puts it
    // back.
    void FollowRoute0(const RouteId_t& oldKey, const RouteId_t& newKey);
    // Erases the waypoints of the set, in key order, that are still stored, route-only and
    // used by no route.
    void EraseUnusedRouteWaypoints(const WaypointIds_t& candidates);
    // Gives every route using the waypoint a Map Point copy of it in place of its vias.
    void KeepRoutesOfErasedWaypoint(const WaypointId_t& key, const Waypoint_t& wpt);
    // The operations behind the public forms with and without automatic naming, or with and
    // without the routes following.
    // The rename itself, also of the type alone; with withRoutes the route index follows.
    void wpt_change_key_helper(const WaypointId_t& oldKey, const WaypointId_t& newKey,
                               bool withRoutes);
    rte_const_iterator rte_update_helper(RouteId_t& key, const Route_t& route, bool autoName);
    void rte_change_key_helper(const RouteId_t& oldKey, RouteId_t& newKey, bool autoName);
    // The erase steps that the single and the bulk erase share. Each changes the tables only:
    // the caller runs it inside Commit.
    // A waypoint from its route index and table.
    void PerformWaypointErase(const WaypointId_t& key);
    // Collects the route-only vias only this route uses.
    bool PerformRouteErase(const RouteId_t& key, const Route_t& route, WaypointIds_t& unused);
    bool PerformTrackErase(const TrackId_t& key);
    // A key that left its table frees its number: the hint of the base that numbered it
    // goes down to that number (odb_NumberHints.cpp).
    void LowerWptNumberHint(const WaypointId_t& freed);
    void LowerRteNumberHint(const RouteId_t& freed);
    void LowerTrkNumberHint(const TrackId_t& freed);
    // Every listed ground overlay goes into erasedGovls, the ids of those erased with it into
    // erasedIds. Returns the number of overlays erased.
    std::size_t PerformKovlErase(const KmlOverlayDataId_t& id, const KmlOverlayData_t& data,
                                 GroundOverlayMap_t& erasedGovls, GroundOverlayIds_t& erasedIds);
    // Without journal the JNX file is deleted unless another overlay names it.
    std::size_t PerformJovlErase(const JnxOverlayDataId_t& id, const JnxOverlayData_t& data,
                                 bool journal);
    bool PerformMapErase(const Map_t& map);

    // The change protocol, which every operation that changes a table runs in this order:
    // opens the transaction, marks the tables changed, makes the change, records its undo
    // action (recordUndo calls Record), tells the observers. The undo action reaches the
    // journal as soon as the tables hold the change and before any observer runs (erases:
    // CommitErase): a change that throws records nothing, and an observer that throws leaves
    // a change that undo still reverses. With journal false no transaction is opened and nothing is
    // recorded. Returns what the change returns.
    template <class Change, class RecordUndo, class Notify>
    auto Commit(std::initializer_list<tables> marked, Change change, RecordUndo recordUndo,
                Notify notify, bool journal = true);
    // The protocol of a change without undo action (clearing).
    template <class Change, class Notify>
    auto Commit(std::initializer_list<tables> marked, Change change, Notify notify)
    {
        return Commit(
            marked, change, [] {}, notify);
    }
    // The protocol of an erase: as Commit, but the observers hear of the erase before its undo
    // action reaches the journal, so that the actions they push meanwhile (the list
    // memberships a library records as lost) are undone after the record is back. The undo
    // action is pushed also when an observer throws.
    template <class Change, class RecordUndo, class Notify>
    auto CommitErase(std::initializer_list<tables> marked, Change change, RecordUndo recordUndo,
                     Notify notify, bool journal = true);
    // A change without undo action that, with journal false, opens no transaction and marks
    // nothing either: the paths and ground overlays that other changes bring along.
    template <class Change, class Notify>
    void CommitUnrecorded(tables table, bool journal, Change change, Notify notify);
    // The overlay entries of the keys; a missing key throws odb::KeyNotFound_t.
    kovl_const_iterator StoredKmlOverlay(const KmlOverlayDataId_t& id) const;
    govl_const_iterator StoredGroundOverlay(const KmlGroundOverlayId_t& gid) const;
    jovl_const_iterator StoredJnxOverlay(const JnxOverlayDataId_t& id) const;

    // The visit keys by geocache code: one (code, key) entry per stored visit, a code's keys
    // in key order. Asked with a code alone, it gives that code's entries.
    struct VisitCodeOrder_t
    {
        using is_transparent = void;
        using Entry_t = std::pair<std::wstring, std::int64_t>;
        bool operator()(const Entry_t& a, const Entry_t& b) const { return a < b; }
        bool operator()(const Entry_t& a, const std::wstring& code) const { return a.first < code; }
        bool operator()(const std::wstring& code, const Entry_t& b) const { return code < b.first; }
    };
    using VisitCodeIndex_t = std::set<VisitCodeOrder_t::Entry_t, VisitCodeOrder_t>;

    WaypointTable_t mWaypoints;
    StackTable_t mStacks;
    RouteTable_t mRoutes;
    TrackTable_t mTracks;
    VisitTable_t mVisits;
    VisitCodeIndex_t mVisitsByCode;
    VehicleTable_t mVehicles;
    Route0Table_t mRoute0;
    std::set<Map_t> mMaps;
    std::vector<Volume_t> mVolumes;
    KmlOverlayTable_t mKmlOverlays;
    JnxOverlayTable_t mJnxOverlays;
    GroundOverlayTable_t mGroundOverlays;
    JnxTileTable_t mJnxTiles;
    WptToRouteIndex_t mWptToRoute;
    GroundOverlayIndex_t mGroundOverlayIndex;
    TileIndex_t mTileIndex;
    TableChanges_t mChanges;
    mutable Broadcaster_t mBroadcaster;
    mutable std::uint32_t mNextWaypointKey = 1;
    // Per base name and length limit, the number its next numbering tries first: all numbers
    // below it are taken. A waypoint leaving its key lowers the hint of the base whose
    // numbering made that key, to the key's number; other hints stay.
    mutable std::map<std::pair<WaypointId_t, unsigned>, int> mNextWptNumber;
    // The same for route names (automatic ones too) and track names.
    mutable std::map<RouteId_t, int> mNextRteNumber;
    mutable std::map<TrackId_t, int> mNextTrkNumber;
    mutable std::uint32_t mNextRouteKey = 1;
    mutable std::uint32_t mNextTrackKey = 1;
    mutable std::uint32_t mNextKmlOverlayKey = 1;
    mutable std::uint32_t mNextJnxOverlayKey = 1;
    Name_t mName;
    unsigned mMaxWaypointNameLength;
    glo::Optional_t<geo::Semicircle_t> mBuiltStackDist;
    std::set<WaypointType_t::Type_t> mStackedTypes;
    mutable WaypointFileUse_t mWptFileUse;
    // The folder of the file last read or written, empty before.
    mutable std::wstring mFolder;
    // Side files that a read stopped naming (rebuilt thumbnails); the next save deletes them.
    mutable std::vector<std::wstring> mDroppedSideFiles;
};

template <class Change, class RecordUndo, class Notify>
auto Database_t::Commit(std::initializer_list<tables> marked, Change change, RecordUndo recordUndo,
                        Notify notify, bool journal)
{
    if (journal)
        StartTransaction();
    for (const tables table : marked)
        TableChanges(table);
    if constexpr (std::is_void_v<decltype(change())>)
    {
        change();
        if (journal)
            recordUndo();
        notify();
    }
    else
    {
        auto result = change();
        if (journal)
            recordUndo();
        notify();
        return result;
    }
}

template <class Change, class RecordUndo, class Notify>
auto Database_t::CommitErase(std::initializer_list<tables> marked, Change change,
                             RecordUndo recordUndo, Notify notify, bool journal)
{
    const auto notifyThenRecord = [&]
    {
        try
        {
            notify();
        }
        catch (...)
        {
            if (journal)
                recordUndo();
            throw;
        }
        if (journal)
            recordUndo();
    };
    return Commit(
        marked, change, [] {}, notifyThenRecord, journal);
}

// The waypoint key with the number appended to as much of its name as the maximum length
// leaves room for (none when the digits alone reach it); the type stays.
WaypointId_t NumberedWptKey(const WaypointId_t& key, int number, unsigned maxLength);
// The name, a blank and the number; the flag stays.
RouteId_t NumberedRteKey(const RouteId_t& key, int number);
// The name, a blank and the number of at least three digits (Track 002); the type stays.
TrackId_t NumberedTrkKey(const TrackId_t& key, int number);

doc::Output_t& operator<<(doc::Output_t& out, const Database_t& database);
} // namespace odb
