#pragma once
// The in-memory geographic database: keyed, spatially indexed tables of records with unique
// keys, box, circle and text queries, and transactions. Every changing operation opens a
// transaction (start_transaction, and a StartTransaction_t marker on the recording journal
// when none is open), marks its table in the change set, pushes its undo action and
// notifies; the owner closes the batch with transaction_complete. Failed checks throw
// before anything changes, so a failed call notifies and records nothing.
//
// One thread at a time uses a database, its observers and its journals. Later record tables
// (routes, tracks, overlays, vehicles, route 0) join with their share of clear, fast_clear,
// the copy and Extents.

#include "GEO/geo_Box.h"
#include "GEO/geo_SpatialMap.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"
#include "JNL/jnl_Action.h"
#include "JNL/jnl_Database.h"
#include "ODB/odb_Broadcaster.h"
#include "ODB/odb_Filter.h"
#include "ODB/odb_GeocacheVisit.h"
#include "ODB/odb_Map.h"
#include "ODB/odb_Name.h"
#include "ODB/odb_RouteId.h"
#include "ODB/odb_Tables.h"
#include "ODB/odb_Volume.h"
#include "ODB/odb_Waypoint.h"
#include "ODB/odb_WaypointId.h"
#include "ODB/odb_WaypointStack.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace odb
{
// The index box of a waypoint: its position widened by its proximity distance, so that a
// box query also meets the waypoints whose proximity circle reaches into the box.
struct WaypointProximityBoundingBoxFunctor_t
{
    geo::BoundingBox_t operator()(const Waypoint_t& wpt) const;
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
    using WptToRouteIndex_t = std::multimap<WaypointId_t, RouteId_t>;
    using WaypointIds_t = std::set<WaypointId_t>;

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
    // The tables in turn, then empties the recording journal.
    void clear();
    // Empties the tables without transaction, change bits, notification or journal entries
    // (only the volume notifies when it changes), and empties the recording journal; the key
    // counters stay.
    void fast_clear();
    // Resets the waypoint key counter.
    void ClearRoutesAndWaypoints();
    // An empty label with automatic labelling from the maps; notifies when the volume changed.
    void vol_clear();
    void visit_clear();
    // Clears every stack role, the stack table and the stacking distance.
    void stk_clear();

    // Queries.
    const Name_t& Name() const { return mName; }
    unsigned MaxWaypointNameLength() const { return mMaxWaypointNameLength; }
    const Volume_t& vol() const { return mVolumes.front(); }
    const std::set<Map_t>& maps() const { return mMaps; }
    bool map_empty() const { return mMaps.empty(); }
    const VisitTable_t& visits() const { return mVisits; }
    const WptToRouteIndex_t& WptToRouteIndex() const { return mWptToRoute; }
    // The map set, routes, waypoints, tracks and overlays are empty; visits and vehicles are
    // not looked at.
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
    // The rename itself, also of the type alone; with withRoutes the route index follows.
    void wpt_change_key_helper(const WaypointId_t& oldKey, const WaypointId_t& newKey,
                               bool withRoutes);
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

private:
    void Record(const jnl::Action_t& action);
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

    WaypointTable_t mWaypoints;
    StackTable_t mStacks;
    VisitTable_t mVisits;
    std::set<Map_t> mMaps;
    std::vector<Volume_t> mVolumes;
    WptToRouteIndex_t mWptToRoute;
    TableChanges_t mChanges;
    mutable Broadcaster_t mBroadcaster;
    mutable std::uint32_t mNextWaypointKey = 1;
    Name_t mName;
    unsigned mMaxWaypointNameLength;
    glo::Optional_t<geo::Semicircle_t> mBuiltStackDist;
    std::set<WaypointType_t::Type_t> mStackedTypes;
};

// The waypoint key with the number appended to as much of its name as the maximum length
// leaves room for (none when the digits alone reach it); the type stays.
WaypointId_t NumberedWptKey(const WaypointId_t& key, int number, unsigned maxLength);
} // namespace odb
