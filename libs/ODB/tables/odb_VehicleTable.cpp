/*
 * Keeps the vehicles in mVehicles under numeric ids, finds the default one and looks for free ids.
 * Inserting, updating and erasing give Commit a change, an undo record and a notification;
 * clearing gives it no undo record. Routes refer to vehicles by id, so the last method moves them
 * off an id that is no longer valid.
 */
#include "GLO/glo_Assert.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_UndoActions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace odb
{
Database_t::vehicle_const_iterator Database_t::DefaultVehicle() const
{
    const auto found = std::find_if(mVehicles.begin(), mVehicles.end(),
                                    [](const auto& entry) { return entry.second->IsDefault(); });
    // With no vehicle marked as default the first one stands in. For an empty table that is end(),
    // so callers must test the result before reading it.
    return found != mVehicles.end() ? found : mVehicles.begin();
}

void Database_t::vehicle_unique_key(std::int64_t& id) const
{
    GloballyUniqueVehicleKey(id, {this});
}

void Database_t::GloballyUniqueVehicleKey(std::int64_t& id, const Databases_t& databases)
{
    glo::Assert(!databases.empty(), __FILE__, __LINE__);
    // After each increment all databases are asked again: with 5 used in one and 6 in another, 5
    // becomes 7. The lambda is created anew for each test, so its copy of id is current.
    while (std::any_of(databases.begin(), databases.end(),
                       [id](const Database_t* database)
                       { return database->mVehicles.count(id) != 0; }))
        ++id;
}

Database_t::vehicle_const_iterator
Database_t::vehicle_insert(std::int64_t id, const glo::SmartPtr_t<VehicleIntf_t>& vehicle)
{
    if (mVehicles.count(id) != 0)
        throw KeyExists_t(static_cast<long long>(id), __FILE__, __LINE__);
    // The table stores a clone, so the pointer passed in must hold a vehicle.
    return Commit(
        {eVehicleTable}, [&] { return mVehicles.emplace(id, vehicle->Clone()).first; },
        [&] { Record(VehicleInsert_t(*this, id)); },
        [&] { mBroadcaster.vehicle_insert(id, *vehicle); });
}

Database_t::vehicle_const_iterator
Database_t::vehicle_update(std::int64_t id, const glo::SmartPtr_t<VehicleIntf_t>& vehicle)
{
    const auto entry = mVehicles.find(id);
    if (entry == mVehicles.end())
        throw KeyNotFound_t(L"VehicleId " + std::to_wstring(id), __FILE__, __LINE__);
    // The previous vehicle is held here because the change step overwrites the entry before the
    // undo record is made.
    const glo::SmartPtr_t<VehicleIntf_t> old(entry->second);
    Commit(
        {eVehicleTable}, [&] { entry->second = vehicle->Clone(); },
        [&] { Record(VehicleUpdate_t(*this, id, old->Clone())); },
        [&] { mBroadcaster.vehicle_update(id, *entry->second); });
    return entry;
}

bool Database_t::vehicle_erase(std::int64_t id)
{
    const auto entry = mVehicles.find(id);
    if (entry == mVehicles.end())
        return false;
    const glo::SmartPtr_t<VehicleIntf_t> vehicle(entry->second);
    Commit(
        {eVehicleTable}, [&] { mVehicles.erase(entry); },
        [&] { Record(VehicleErase_t(*this, id, vehicle->Clone())); },
        [&] { mBroadcaster.vehicle_erase(id); });
    return true;
}

void Database_t::vehicle_clear()
{
    if (mVehicles.empty())
        return;
    Commit(
        {eVehicleTable}, [&] { mVehicles.clear(); }, [&] { mBroadcaster.vehicle_clear(); });
}

void Database_t::UpdateInvalidVehicleIdsInRoutes(std::int64_t badId)
{
    // The keys are gathered first so that rte_update_helper doesn't change routes during the walk
    // over mRoutes.
    std::vector<RouteId_t> routes;
    for (const auto& [key, route] : mRoutes)
        if (route.VehicleId().IsKnown() && route.VehicleId().Value() == badId)
            routes.push_back(key);
    vehicle_const_iterator replacement = DefaultVehicle();
    // The default may be the bad vehicle itself. Then the first other one is taken: with 1 (bad)
    // and 2 in the table, begin() gives 1 and the increment 2. The size test guarantees that the
    // increment lands on an entry.
    if (replacement != mVehicles.end() && replacement->first == badId && mVehicles.size() > 1)
    {
        replacement = mVehicles.begin();
        if (replacement->first == badId)
            ++replacement;
    }
    for (RouteId_t& key : routes)
    {
        Route_t route(mRoutes.find(key)->second);
        if (replacement != mVehicles.end())
            route.VehicleId(replacement->first);
        else
            route.VehicleId(glo::Optional_t<std::int64_t>());
        rte_update_helper(key, route, false);
    }
}
} // namespace odb
