/*
 * Gives the database tests short ways to build positions and waypoint keys, a byte image for
 * comparing whole databases, and two helpers that follow a database's changes. A test attaches a
 * RecordingObserver_t, makes changes and compares the gathered text with an expected list.
 * UndoHost_t joins a database with two journals: changes record into undo, Undo() plays undo back
 * while recording into redo, and Redo() does the reverse. Nothing here closes a transaction, so
 * the test calls transaction_complete() itself before it undoes.
 */
#pragma once
// What the database tests share: positions, photo waypoints, and an observer that writes
// down every notification it hears.

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_GreatCircle.h"
#include "JNL/jnl_Journal.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/database/odb_Database.h"

#include <string>
#include <vector>

namespace odb::test
{
// Takes raw semicircles, not degrees, so At(100, 200) lies very close to the origin. For a
// distance in metres, pass the result of Arc().
inline geo::Position_t At(int lat, int lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

// The key is built from name and type together: a test that stores a record as a GeotaggedPhoto
// names that type again to find or erase it.
inline WaypointId_t Key(const std::wstring& name,
                        WaypointType_t::Type_t type = WaypointType_t::UserWaypoint)
{
    return WaypointId_t(Name_t(name), type);
}

// The semicircles of an arc of the given metres.
inline int Arc(double metres)
{
    // The cast drops the fraction, so the result can fall short by less than one semicircle.
    // Multiples add this up: three times Arc(1000) can be up to two units less than Arc(3000).
    return static_cast<int>(metres / geo::gcMetresPerSemicircle);
}

inline const int gcKm = Arc(1000);
inline constexpr WaypointType_t::Type_t gcMapPoint = WaypointType_t::MapPoint;

// The database as its file holds it.
inline std::vector<unsigned char> SavedBytes(const Database_t& db)
{
    // Tests compare two of these buffers to see whether a database came back to an earlier state,
    // instead of comparing table by table.
    bin::stringstream stream;
    doc::Output_t out(stream, DatabaseInfo(), L"");
    out << db;
    return stream.Buffer();
}

// The notifications heard, each as its name and, for waypoints, the key's name.
class RecordingObserver_t : public StdObserver_t
{
public:
    // The waypoint itself is ignored, here and in the update, so a test that cares about the
    // contents looks the record up afterwards.
    void wpt_insert(const WaypointId_t& key, const Waypoint_t&) override
    {
        events.push_back(L"wpt_insert " + key.Name());
    }
    void wpt_update(const WaypointId_t& key, const Waypoint_t&) override
    {
        events.push_back(L"wpt_update " + key.Name());
    }
    void wpt_erase(const WaypointId_t& key) override
    {
        events.push_back(L"wpt_erase " + key.Name());
    }
    // The old key comes first: renaming A to B gives "wpt_change_key A B".
    void wpt_change_key(const WaypointId_t& oldKey, const WaypointId_t& newKey) override
    {
        events.push_back(L"wpt_change_key " + oldKey.Name() + L" " + newKey.Name());
    }
    void wpt_clear() override { events.push_back(L"wpt_clear"); }
    void rte_insert(const RouteId_t& key, const Route_t&) override
    {
        events.push_back(L"rte_insert " + key.Name());
    }
    void rte_update(const RouteId_t& key, const Route_t&) override
    {
        events.push_back(L"rte_update " + key.Name());
    }
    void rte_erase(const RouteId_t& key) override { events.push_back(L"rte_erase " + key.Name()); }
    void rte_change_key(const RouteId_t& oldKey, const RouteId_t& newKey) override
    {
        events.push_back(L"rte_change_key " + oldKey.Name() + L" " + newKey.Name());
    }
    void rte_clear() override { events.push_back(L"rte_clear"); }
    void trk_insert(const TrackId_t& key, const Track_t&) override
    {
        events.push_back(L"trk_insert " + key.Name());
    }
    void trk_update(const TrackId_t& key, const Track_t&) override
    {
        events.push_back(L"trk_update " + key.Name());
    }
    void trk_erase(const TrackId_t& key) override { events.push_back(L"trk_erase " + key.Name()); }
    void trk_change_key(const TrackId_t& oldKey, const TrackId_t& newKey) override
    {
        events.push_back(L"trk_change_key " + oldKey.Name() + L" " + newKey.Name());
    }
    void trk_clear() override { events.push_back(L"trk_clear"); }
    // This notification has no separate key, so the name is taken from the route id inside the
    // entry.
    void rt0_insert(const Route0_t& entry) override
    {
        events.push_back(L"rt0_insert " + entry.RouteId().Name());
    }
    void rt0_update(const Route0_t& entry) override
    {
        events.push_back(L"rt0_update " + entry.RouteId().Name());
    }
    void rt0_erase() override { events.push_back(L"rt0_erase"); }
    void rt0_clear() override { events.push_back(L"rt0_clear"); }
    void map_insert(const Map_t& map) override { events.push_back(L"map_insert " + map.Name()); }
    void map_erase(const Map_t& map) override { events.push_back(L"map_erase " + map.Name()); }
    void map_clear() override { events.push_back(L"map_clear"); }
    void vol_update(const Volume_t& volume) override
    {
        events.push_back(L"vol_update " + volume.Label());
    }
    // The key is written in decimal, so key 4 gives "vehicle_insert 4".
    void vehicle_insert(const std::int64_t& key, const VehicleIntf_t&) override
    {
        events.push_back(L"vehicle_insert " + std::to_wstring(key));
    }
    void vehicle_update(const std::int64_t& key, const VehicleIntf_t&) override
    {
        events.push_back(L"vehicle_update " + std::to_wstring(key));
    }
    void vehicle_erase(const std::int64_t& key) override
    {
        events.push_back(L"vehicle_erase " + std::to_wstring(key));
    }
    void vehicle_clear() override { events.push_back(L"vehicle_clear"); }
    void vol_clear() override { events.push_back(L"vol_clear"); }
    void visit_clear() override { events.push_back(L"visit_clear"); }
    // Ground overlays that arrive with the insert add nothing to the text; the event names the KML
    // overlay alone.
    void kovl_insert(const KmlOverlayDataId_t& key, const KmlOverlayData_t&,
                     const GroundOverlayMap_t&) override
    {
        events.push_back(L"kovl_insert " + key.Name());
    }
    void kovl_update(const KmlOverlayDataId_t& key, const KmlOverlayData_t&) override
    {
        events.push_back(L"kovl_update " + key.Name());
    }
    void kovl_erase(const KmlOverlayDataId_t& key) override
    {
        events.push_back(L"kovl_erase " + key.Name());
    }
    void kovl_change_key(const KmlOverlayDataId_t& oldKey,
                         const KmlOverlayDataId_t& newKey) override
    {
        events.push_back(L"kovl_change_key " + oldKey.Name() + L" " + newKey.Name());
    }
    void kovl_clear() override { events.push_back(L"kovl_clear"); }
    void govl_update(const KmlGroundOverlayId_t& key, const KmlGroundOverlay_t&) override
    {
        events.push_back(L"govl_update " + key.Name());
    }
    void govl_erase(const KmlGroundOverlayId_t& key) override
    {
        events.push_back(L"govl_erase " + key.Name());
    }
    void govl_clear() override { events.push_back(L"govl_clear"); }
    void jovl_insert(const JnxOverlayDataId_t& key, const JnxOverlayData_t&) override
    {
        events.push_back(L"jovl_insert " + key.Name());
    }
    void jovl_update(const JnxOverlayDataId_t& key, const JnxOverlayData_t&) override
    {
        events.push_back(L"jovl_update " + key.Name());
    }
    void jovl_erase(const JnxOverlayDataId_t& key) override
    {
        events.push_back(L"jovl_erase " + key.Name());
    }
    void jovl_change_key(const JnxOverlayDataId_t& oldKey,
                         const JnxOverlayDataId_t& newKey) override
    {
        events.push_back(L"jovl_change_key " + oldKey.Name() + L" " + newKey.Name());
    }
    void jovl_clear() override { events.push_back(L"jovl_clear"); }
    void start_transaction() override { events.push_back(L"start_transaction"); }
    // The changed tables are written as one decimal number with a bit for each: bit 0 alone gives
    // 1, bits 0 and 2 together give 5.
    void transaction_complete(const TableChanges_t& changes) override
    {
        events.push_back(L"transaction_complete " +
                         std::to_wstring(static_cast<unsigned long>(changes.to_ulong())));
    }

    // The events without start_transaction.
    std::vector<std::wstring> Changes() const
    {
        // A filtered copy in the order heard; events keeps its start_transaction entries for tests
        // that check them.
        std::vector<std::wstring> changes;
        for (const std::wstring& event : events)
            if (event != L"start_transaction")
                changes.push_back(event);
        return changes;
    }

    // Grows for as long as the observer is attached. Attach after the set-up to keep the set-up's
    // events out.
    std::vector<std::wstring> events;
};

// A host with undo and redo, as the editing windows have: undoing records the inverse
// changes into the redo journal, redoing into the undo journal.
class UndoHost_t
{
public:
    // The body runs once all members are built, so undo already exists when its address is handed
    // to db. Set-up that must stay out of the journal needs recording switched off first.
    UndoHost_t() { db.record_to(&undo); }
    // Members are destroyed in reverse order, the journals before db, so db must let go of undo's
    // address while undo still exists.
    ~UndoHost_t() { db.record_to(nullptr); }
    // db is given the address of this object's own journal, which a copy could not share sensibly.
    UndoHost_t(const UndoHost_t&) = delete;
    UndoHost_t& operator=(const UndoHost_t&) = delete;

    // Nothing in this class empties redo when a new change is recorded; a test that wants it empty
    // clears it itself.
    void Undo() { Swap(redo, undo); }
    void Redo() { Swap(undo, redo); }

    Database_t db{Name_t(L"Edit"), 32};
    jnl::Journal_t undo;
    jnl::Journal_t redo;

private:
    void Swap(jnl::Journal_t& into, jnl::Journal_t& from)
    {
        // Created before the switch below, so that recording is back on undo when this returns,
        // after Undo() as well as Redo(). The tests rely on that: they go on changing db after an
        // undo without calling record_to again.
        const jnl::Database_t::Saver_t saver(db, &undo);
        // Must come before the playback, since the changes made by playing back are the ones that
        // into has to receive.
        db.record_to(&into);
        db.playback_from(from);
    }
};
} // namespace odb::test
