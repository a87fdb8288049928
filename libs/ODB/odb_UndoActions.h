#pragma once
// The journal actions of a geographic database: the two markers that bracket a transaction
// and the undo action of each waypoint change. An action reverses its change through the
// ordinary database operation, which records the inverse in whatever journal the database
// records to meanwhile (the redo journal while undoing). Actions refer to their database,
// which must outlive every journal that holds them.

#include "JNL/jnl_Action.h"
#include "ODB/odb_Waypoint.h"
#include "ODB/odb_WaypointId.h"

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
} // namespace odb
