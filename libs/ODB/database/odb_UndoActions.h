#pragma once
// The journal actions of a geographic database: the two markers that bracket a transaction
// and the undo action of each waypoint change. An action reverses its change through the
// ordinary database operation, which records the inverse in whatever journal the database
// records to meanwhile (the redo journal while undoing). Actions refer to their database,
// which must outlive every journal that holds them.

#include "GLO/glo_SmartPtr.h"
#include "JNL/jnl_Action.h"
#include "ODB/database/odb_Observer.h"
#include "ODB/geocaches/odb_GeocacheVisit.h"
#include "ODB/maps/odb_Map.h"
#include "ODB/maps/odb_Volume.h"
#include "ODB/overlays/odb_JnxOverlayData.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "ODB/overlays/odb_OverlayIds.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_Route0.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/routes/odb_Vehicle.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>

namespace odb
{
class Database_t;

// Opens a transaction; undone, it closes the inverse transaction (transaction_complete) and
// ends the playback.
class StartTransaction_t : public jnl::Action_t
{
public:
    explicit StartTransaction_t(Database_t& database) : mDatabase(database) {}
    void Undo() const override;
    bool StopPlayback() const override { return true; }
    jnl::Action_t* Clone() const override { return new StartTransaction_t(*this); }

private:
    Database_t& mDatabase;
};

// Closes a transaction, where a playback begins; its undo does nothing.
class TransactionComplete_t : public jnl::Action_t
{
public:
    void Undo() const override {}
    bool StartPlayback() const override { return true; }
    jnl::Action_t* Clone() const override { return new TransactionComplete_t(*this); }
};

// Undone: erases the inserted waypoint.
class WptInsert_t : public jnl::Action_t
{
public:
    WptInsert_t(Database_t& database, const WaypointId_t& key) : mDatabase(database), mKey(key) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new WptInsert_t(*this); }

private:
    Database_t& mDatabase;
    WaypointId_t mKey;
};

// Undone: the waypoint as it was, through the overridable wpt_update.
class WptUpdate_t : public jnl::Action_t
{
public:
    WptUpdate_t(Database_t& database, const WaypointId_t& key, const Waypoint_t& old)
        : mDatabase(database), mKey(key), mWaypoint(old)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new WptUpdate_t(*this); }

private:
    Database_t& mDatabase;
    WaypointId_t mKey;
    Waypoint_t mWaypoint;
};

// Undone: the erased waypoint again, through the overridable wpt_insert. Discarded for good
// (Cleanup), it deletes the waypoint's photo, thumbnail and geocache log files, each only
// when no waypoint left in the database names that file (copies share them).
class WptErase_t : public jnl::Action_t
{
public:
    WptErase_t(Database_t& database, const WaypointId_t& key, const Waypoint_t& old)
        : mDatabase(database), mKey(key), mWaypoint(old)
    {
    }
    void Undo() const override;
    void Cleanup() override;
    jnl::Action_t* Clone() const override { return new WptErase_t(*this); }

private:
    Database_t& mDatabase;
    WaypointId_t mKey;
    Waypoint_t mWaypoint;
};

// Undone: the key changed back from the new to the old one, through the overridable
// wpt_change_key, so the route vias follow.
class WptChangeKey_t : public jnl::Action_t
{
public:
    WptChangeKey_t(Database_t& database, const WaypointId_t& oldKey, const WaypointId_t& newKey)
        : mDatabase(database), mOldKey(oldKey), mNewKey(newKey)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new WptChangeKey_t(*this); }

private:
    Database_t& mDatabase;
    WaypointId_t mOldKey;
    WaypointId_t mNewKey;
};

// The route actions reverse without automatic naming, so an undone route keeps exactly the
// key it had.
// Undone: erases the inserted route.
class RteInsert_t : public jnl::Action_t
{
public:
    RteInsert_t(Database_t& database, const RouteId_t& key) : mDatabase(database), mKey(key) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new RteInsert_t(*this); }

private:
    Database_t& mDatabase;
    RouteId_t mKey;
};

// Undone: the route as it was (rte_update_noAutoname).
class RteUpdate_t : public jnl::Action_t
{
public:
    RteUpdate_t(Database_t& database, const RouteId_t& key, const Route_t& old)
        : mDatabase(database), mKey(key), mRoute(old)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new RteUpdate_t(*this); }

private:
    Database_t& mDatabase;
    RouteId_t mKey;
    Route_t mRoute;
};

// Undone: the erased route again (rte_insert_noAutoname).
class RteErase_t : public jnl::Action_t
{
public:
    RteErase_t(Database_t& database, const RouteId_t& key, const Route_t& old)
        : mDatabase(database), mKey(key), mRoute(old)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new RteErase_t(*this); }

private:
    Database_t& mDatabase;
    RouteId_t mKey;
    Route_t mRoute;
};

// Undone: the key changed back (rte_change_key_noAutoname).
class RteChangeKey_t : public jnl::Action_t
{
public:
    RteChangeKey_t(Database_t& database, const RouteId_t& oldKey, const RouteId_t& newKey)
        : mDatabase(database), mOldKey(oldKey), mNewKey(newKey)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new RteChangeKey_t(*this); }

private:
    Database_t& mDatabase;
    RouteId_t mOldKey;
    RouteId_t mNewKey;
};

// Undone: erases the inserted track.
class TrkInsert_t : public jnl::Action_t
{
public:
    TrkInsert_t(Database_t& database, const TrackId_t& key) : mDatabase(database), mKey(key) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new TrkInsert_t(*this); }

private:
    Database_t& mDatabase;
    TrackId_t mKey;
};

// Undone: the track as it was.
class TrkUpdate_t : public jnl::Action_t
{
public:
    TrkUpdate_t(Database_t& database, const TrackId_t& key, const Track_t& old)
        : mDatabase(database), mKey(key), mTrack(old)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new TrkUpdate_t(*this); }

private:
    Database_t& mDatabase;
    TrackId_t mKey;
    Track_t mTrack;
};

// Undone: the erased track again. Discarded for good (Cleanup), it deletes the track's
// segment file, and its sonar file when no track left in the database names it.
class TrkErase_t : public jnl::Action_t
{
public:
    TrkErase_t(Database_t& database, const TrackId_t& key, const Track_t& old)
        : mDatabase(database), mKey(key), mTrack(old)
    {
    }
    void Undo() const override;
    void Cleanup() override;
    jnl::Action_t* Clone() const override { return new TrkErase_t(*this); }

private:
    Database_t& mDatabase;
    TrackId_t mKey;
    Track_t mTrack;
};

// Undone: the key changed back.
class TrkChangeKey_t : public jnl::Action_t
{
public:
    TrkChangeKey_t(Database_t& database, const TrackId_t& oldKey, const TrackId_t& newKey)
        : mDatabase(database), mOldKey(oldKey), mNewKey(newKey)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new TrkChangeKey_t(*this); }

private:
    Database_t& mDatabase;
    TrackId_t mOldKey;
    TrackId_t mNewKey;
};

// Undone: route 0 erased.
class Rt0Insert_t : public jnl::Action_t
{
public:
    explicit Rt0Insert_t(Database_t& database) : mDatabase(database) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new Rt0Insert_t(*this); }

private:
    Database_t& mDatabase;
};

// Undone: the earlier route-0 entry (rt0_update).
class Rt0Update_t : public jnl::Action_t
{
public:
    Rt0Update_t(Database_t& database, const Route0_t& old) : mDatabase(database), mEntry(old) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new Rt0Update_t(*this); }

private:
    Database_t& mDatabase;
    Route0_t mEntry;
};

// Undone: the erased route-0 entry again (rt0_insert).
class Rt0Erase_t : public jnl::Action_t
{
public:
    Rt0Erase_t(Database_t& database, const Route0_t& old) : mDatabase(database), mEntry(old) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new Rt0Erase_t(*this); }

private:
    Database_t& mDatabase;
    Route0_t mEntry;
};

// Undone: the inserted map erased.
class MapInsert_t : public jnl::Action_t
{
public:
    MapInsert_t(Database_t& database, const Map_t& map) : mDatabase(database), mMap(map) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new MapInsert_t(*this); }

private:
    Database_t& mDatabase;
    Map_t mMap;
};

// Undone: the erased map inserted again.
class MapErase_t : public jnl::Action_t
{
public:
    MapErase_t(Database_t& database, const Map_t& map) : mDatabase(database), mMap(map) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new MapErase_t(*this); }

private:
    Database_t& mDatabase;
    Map_t mMap;
};

// Undone: the volume as it was (vol_update).
class VolUpdate_t : public jnl::Action_t
{
public:
    VolUpdate_t(Database_t& database, const Volume_t& old) : mDatabase(database), mVolume(old) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new VolUpdate_t(*this); }

private:
    Database_t& mDatabase;
    Volume_t mVolume;
};

// Undone: the inserted vehicle erased.
class VehicleInsert_t : public jnl::Action_t
{
public:
    VehicleInsert_t(Database_t& database, std::int64_t key) : mDatabase(database), mKey(key) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new VehicleInsert_t(*this); }

private:
    Database_t& mDatabase;
    std::int64_t mKey;
};

// Undone: the earlier vehicle again. Clones share the captured copy, which nothing changes.
class VehicleUpdate_t : public jnl::Action_t
{
public:
    VehicleUpdate_t(Database_t& database, std::int64_t key,
                    const glo::SmartPtr_t<VehicleIntf_t>& old)
        : mDatabase(database), mKey(key), mVehicle(old)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new VehicleUpdate_t(*this); }

private:
    Database_t& mDatabase;
    std::int64_t mKey;
    glo::SmartPtr_t<VehicleIntf_t> mVehicle;
};

// Undone: the erased vehicle inserted again.
class VehicleErase_t : public jnl::Action_t
{
public:
    VehicleErase_t(Database_t& database, std::int64_t key,
                   const glo::SmartPtr_t<VehicleIntf_t>& old)
        : mDatabase(database), mKey(key), mVehicle(old)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new VehicleErase_t(*this); }

private:
    Database_t& mDatabase;
    std::int64_t mKey;
    glo::SmartPtr_t<VehicleIntf_t> mVehicle;
};

// Undone: the inserted KML overlay erased, with the ground overlays only it lists.
class KovlInsert_t : public jnl::Action_t
{
public:
    KovlInsert_t(Database_t& database, const KmlOverlayDataId_t& id) : mDatabase(database), mId(id)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new KovlInsert_t(*this); }

private:
    Database_t& mDatabase;
    KmlOverlayDataId_t mId;
};

// Undone: the overlay as it was (kovl_update, journaled).
class KovlUpdate_t : public jnl::Action_t
{
public:
    KovlUpdate_t(Database_t& database, const KmlOverlayDataId_t& id, const KmlOverlayData_t& old)
        : mDatabase(database), mId(id), mData(old)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new KovlUpdate_t(*this); }

private:
    Database_t& mDatabase;
    KmlOverlayDataId_t mId;
    KmlOverlayData_t mData;
};

// Undone: the key changed back.
class KovlChangeKey_t : public jnl::Action_t
{
public:
    KovlChangeKey_t(Database_t& database, const KmlOverlayDataId_t& oldId,
                    const KmlOverlayDataId_t& newId)
        : mDatabase(database), mOldId(oldId), mNewId(newId)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new KovlChangeKey_t(*this); }

private:
    Database_t& mDatabase;
    KmlOverlayDataId_t mOldId;
    KmlOverlayDataId_t mNewId;
};

// Undone: the overlay inserted again with every ground overlay it listed. Discarded for good
// (Cleanup), it deletes the images of those ground overlays that no overlay lists any more,
// then the overlay's folder unless a stored overlay names the same folder.
class KovlErase_t : public jnl::Action_t
{
public:
    KovlErase_t(Database_t& database, const KmlOverlayDataId_t& id, const KmlOverlayData_t& old,
                const GroundOverlayMap_t& govls)
        : mDatabase(database), mId(id), mData(old), mGovls(govls)
    {
    }
    void Undo() const override;
    void Cleanup() override;
    jnl::Action_t* Clone() const override { return new KovlErase_t(*this); }

private:
    Database_t& mDatabase;
    KmlOverlayDataId_t mId;
    KmlOverlayData_t mData;
    GroundOverlayMap_t mGovls;
};

// Undone: the inserted JNX overlay erased (journaled).
class JovlInsert_t : public jnl::Action_t
{
public:
    JovlInsert_t(Database_t& database, const JnxOverlayDataId_t& id) : mDatabase(database), mId(id)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new JovlInsert_t(*this); }

private:
    Database_t& mDatabase;
    JnxOverlayDataId_t mId;
};

// Undone: the JNX overlay as it was (jovl_update, journaled).
class JovlUpdate_t : public jnl::Action_t
{
public:
    JovlUpdate_t(Database_t& database, const JnxOverlayDataId_t& id, const JnxOverlayData_t& old)
        : mDatabase(database), mId(id), mData(old)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new JovlUpdate_t(*this); }

private:
    Database_t& mDatabase;
    JnxOverlayDataId_t mId;
    JnxOverlayData_t mData;
};

// Undone: the key changed back.
class JovlChangeKey_t : public jnl::Action_t
{
public:
    JovlChangeKey_t(Database_t& database, const JnxOverlayDataId_t& oldId,
                    const JnxOverlayDataId_t& newId)
        : mDatabase(database), mOldId(oldId), mNewId(newId)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new JovlChangeKey_t(*this); }

private:
    Database_t& mDatabase;
    JnxOverlayDataId_t mOldId;
    JnxOverlayDataId_t mNewId;
};

// Undone: the erased JNX overlay inserted again. Discarded for good (Cleanup), it deletes the
// overlay's JNX file when no JNX overlay of the database names it.
class JovlErase_t : public jnl::Action_t
{
public:
    JovlErase_t(Database_t& database, const JnxOverlayDataId_t& id, const JnxOverlayData_t& old)
        : mDatabase(database), mId(id), mData(old)
    {
    }
    void Undo() const override;
    void Cleanup() override;
    jnl::Action_t* Clone() const override { return new JovlErase_t(*this); }

private:
    Database_t& mDatabase;
    JnxOverlayDataId_t mId;
    JnxOverlayData_t mData;
};

// Undone: the inserted visit erased.
class GeocacheVisitInsert_t : public jnl::Action_t
{
public:
    GeocacheVisitInsert_t(Database_t& database, std::int64_t key) : mDatabase(database), mKey(key)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new GeocacheVisitInsert_t(*this); }

private:
    Database_t& mDatabase;
    std::int64_t mKey;
};

// Undone: the visit as it was.
class GeocacheVisitUpdate_t : public jnl::Action_t
{
public:
    GeocacheVisitUpdate_t(Database_t& database, std::int64_t key, const GeocacheVisit_t& old)
        : mDatabase(database), mKey(key), mVisit(old)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new GeocacheVisitUpdate_t(*this); }

private:
    Database_t& mDatabase;
    std::int64_t mKey;
    GeocacheVisit_t mVisit;
};

// Undone: the erased visit inserted again.
class GeocacheVisitErase_t : public jnl::Action_t
{
public:
    GeocacheVisitErase_t(Database_t& database, std::int64_t key, const GeocacheVisit_t& old)
        : mDatabase(database), mKey(key), mVisit(old)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new GeocacheVisitErase_t(*this); }

private:
    Database_t& mDatabase;
    std::int64_t mKey;
    GeocacheVisit_t mVisit;
};
} // namespace odb
