#pragma once
// Reads the body of a database document of data version 1.43 or below (records W, R, T, 0, L,
// V, X and the overlay records G, O, K, J, k, j; other types are skipped) into a database,
// inserting straight into its tables: no undo actions, no notifications. Sets change bits 0
// to 4 and 6 to 9.
//
// Waypoints whose names are equal but whose old keys differ are all kept: the later ones are
// renamed ("Name-1", unnamed "0001") and the routes that name them follow. A second route of
// a name is renamed "Name-1" without automatic naming.
//
// Every fault of the document throws odb::BadStream_t; what was inserted before stays. Only a
// clean end at a record boundary ends the document: a record cut short is a fault.
//
// One importer per document: construct, read once, discard.

#include "DOC/doc_Input.h"
#include "ODB/legacy/odb_Route100to143.h"
#include "ODB/legacy/odb_WaypointTable100to143.h"
#include "ODB/routes/odb_RouteId.h"

#include <map>

namespace odb
{
class Database_t;

// Renames of old waypoint keys made by an import, in the old order.
class NewWaypointIdsTable_t
    : public std::map<WaypointId100to143_t, WaypointId100to143_t, OldStyleLessThan_t>
{
public:
    // Some entry's new name differs from its old one.
    bool HasConvertedPoints() const;
};

class Import100to143_t : public WaypointTable100to143_t
{
public:
    using RouteTable_t = std::map<RouteId_t, Route100to143_t>;
    using PendingTable_t = std::map<WaypointId100to143_t, Waypoint100to143_t, OldStyleLessThan_t>;

    explicit Import100to143_t(Database_t& database) : mDatabase(database) {}
    Import100to143_t(const Import100to143_t&) = delete;
    Import100to143_t& operator=(const Import100to143_t&) = delete;

    // Read100to143, then the routes and the waypoints (route nodes left out) into the
    // database, and its waypoint-to-route index.
    void read(doc::Input_t& in);
    // The record loop and the repairs after it. A data version above 1.43 halts (glo::Assert).
    void Read100to143(doc::Input_t& in);

    // Files a waypoint; the same old key twice, or two pending waypoints of one old key, throw.
    void wpt_insert_cnvrt(const WaypointId100to143_t& id, const Waypoint100to143_t& waypoint,
                          PendingTable_t& pending);
    // Files a route after the pending renames; its key is made unique. A route without via
    // points or with a via point whose waypoint is not filed throws.
    void rte_insert_cnvrt(PendingTable_t& pending, NewWaypointIdsTable_t& newIds, RouteId_t& key,
                          Route100to143_t& route);
    // Gives every pending waypoint a unique name and records the renames. An empty pending
    // table halts (glo::Assert). Renames already made stay; an old key renamed before throws.
    void ConvertBadWaypointIds(PendingTable_t& pending, NewWaypointIdsTable_t& newIds);
    // Points the via points at their renamed keys. An empty table halts (glo::Assert).
    void ConvertRoute(const NewWaypointIdsTable_t& newIds, Route100to143_t& route) const;
    // "Name-1", "Name-2", ... until the route table does not hold the key; no automatic name.
    void rte_unique_key(RouteId_t& key) const;
    void wpt_unique_key(WaypointId100to143_t& id) const { UniqueKey(id); }

    const RouteTable_t& Routes() const { return mRoutes; }

private:
    void ReadRecord(char type, doc::Input_t& body, PendingTable_t& pending,
                    NewWaypointIdsTable_t& newIds);
    void ReadGroundOverlay(doc::Input_t& body);
    void ReadOverlay(doc::Input_t& body);
    void ReadCurrentKmlOverlay(doc::Input_t& body);
    void ReadCurrentJnxOverlay(doc::Input_t& body);
    void CountTiles();
    void RelocateTiles();
    void WidenKmlOverlayBoxes();
    void UnifyDrawOrders();

    RouteTable_t mRoutes;
    Database_t& mDatabase;
    bool mEndSeen = false;
    bool mAnyRecord = false;
};
} // namespace odb
