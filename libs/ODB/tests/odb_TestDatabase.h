#pragma once
// What the database tests share: positions, photo waypoints, and an observer that writes
// down every notification it hears.

#include "ODB/odb_Database.h"

#include <string>
#include <vector>

namespace odb::test
{
inline geo::Position_t At(int lat, int lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

inline WaypointId_t Key(const std::wstring& name,
                        WaypointType_t::Type_t type = WaypointType_t::UserWaypoint)
{
    return WaypointId_t(Name_t(name), type);
}

// The semicircles of an arc of the given metres.
inline int Arc(double metres)
{
    return static_cast<int>(metres / 0.009330691929342794);
}

// The notifications heard, each as its name and, for waypoints, the key's name.
class RecordingObserver_t : public StdObserver_t
{
public:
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
    void wpt_change_key(const WaypointId_t& oldKey, const WaypointId_t& newKey) override
    {
        events.push_back(L"wpt_change_key " + oldKey.Name() + L" " + newKey.Name());
    }
    void wpt_clear() override { events.push_back(L"wpt_clear"); }
    void vol_clear() override { events.push_back(L"vol_clear"); }
    void visit_clear() override { events.push_back(L"visit_clear"); }
    void start_transaction() override { events.push_back(L"start_transaction"); }
    void transaction_complete(const TableChanges_t& changes) override
    {
        events.push_back(L"transaction_complete " +
                         std::to_wstring(static_cast<unsigned long>(changes.to_ulong())));
    }

    // The events without start_transaction.
    std::vector<std::wstring> Changes() const
    {
        std::vector<std::wstring> changes;
        for (const std::wstring& event : events)
            if (event != L"start_transaction")
                changes.push_back(event);
        return changes;
    }

    std::vector<std::wstring> events;
};
} // namespace odb::test
