/*
 * Checks the vehicle and map tables of Database_t through its public calls, on databases built
 * afresh in each test. Changes go in, and the checks read back stored entries, thrown errors, the
 * events an observer recorded or the state after undo and redo. Where undo is tested,
 * transaction_complete must follow each change that is to be a step of its own.
 */
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestTables.h"

#include <gtest/gtest.h>

namespace odb
{
namespace
{
using test::Key;
using test::Named;
using test::Through;
using Events_t = std::vector<std::wstring>;

glo::SmartPtr_t<VehicleIntf_t> Car(const std::wstring& name, bool isDefault = false)
{
    glo::SmartPtr_t<VehicleIntf_t> car(new Vehicle_t(name));
    car->IsDefault(isDefault);
    return car;
}

TEST(VehicleTable, TheDefaultVehicleIsFlaggedOrTheFirst)
{
    Database_t db(Name_t(L"Trip"), 32);
    EXPECT_EQ(db.vehicle_end(), db.DefaultVehicle());
    db.vehicle_insert(7, Car(L"Van"));
    db.vehicle_insert(3, Car(L"Car"));
    // Neither vehicle is flagged, so the lowest key wins, not the first inserted: 3 before 7.
    EXPECT_EQ(3, db.DefaultVehicle()->first);
    db.vehicle_insert(9, Car(L"Bus", true));
    EXPECT_EQ(9, db.DefaultVehicle()->first);
}

TEST(VehicleTable, KeysAndErrors)
{
    Database_t first(Name_t(L"One"), 32);
    Database_t second(Name_t(L"Two"), 32);
    first.vehicle_insert(6, Car(L"A"));
    second.vehicle_insert(5, Car(L"B"));
    std::int64_t id = 5;
    // The id is changed in place: 5 is taken in the second database and 6 in the first, so 7 is
    // the first number free in both.
    Database_t::GloballyUniqueVehicleKey(id, {&first, &second});
    EXPECT_EQ(7, id);
    try
    {
        first.vehicle_update(12, Car(L"C"));
        FAIL();
    }
    catch (const KeyNotFound_t& error)
    {
        EXPECT_EQ(L"VehicleId 12 does not exist.", error.Reason());
    }
    try
    {
        first.vehicle_insert(6, Car(L"C"));
        FAIL();
    }
    catch (const KeyExists_t& error)
    {
        EXPECT_EQ(L"key already exists.", error.Reason());
    }
}

TEST(VehicleTable, TheTableKeepsItsOwnCopiesAndUndoRestoresThem)
{
    test::UndoHost_t host;
    const glo::SmartPtr_t<VehicleIntf_t> car = Car(L"Car");
    host.db.vehicle_insert(1, car);
    host.db.transaction_complete();
    car->Name(L"Changed outside");
    EXPECT_EQ(L"Car", host.db.vehicle_find(1)->second->Name());
    host.db.vehicle_update(1, Car(L"Estate"));
    host.db.transaction_complete();
    host.db.vehicle_erase(1);
    host.db.transaction_complete();
    // Insert, update and erase are three undo steps. The first Undo brings back the erased Estate,
    // the second the Car from before the update.
    host.Undo();
    EXPECT_EQ(L"Estate", host.db.vehicle_find(1)->second->Name());
    host.Undo();
    EXPECT_EQ(L"Car", host.db.vehicle_find(1)->second->Name());
    host.Redo();
    EXPECT_EQ(L"Estate", host.db.vehicle_find(1)->second->Name());
    host.Undo();
    host.Undo();
    EXPECT_EQ(0u, host.db.vehicle_size());
}

// Routes of vehicle 1 after vehicle 1 goes away, by what is left in the table.
TEST(VehicleTable, RoutesOfABadVehicleMoveToAnother)
{
    struct Case_t
    {
        std::vector<std::int64_t> vehicles;
        std::int64_t defaultId;
        glo::Optional_t<std::int64_t> expected;
    };
    // Vehicle 1 is passed over even when flagged as default, so {1, 2} gives 2, while a flagged 3
    // goes before the lower 2. The id 0 counts as a valid one. Alone in the table, 1 stays, and
    // with no vehicles the route's id ends up unset.
    const Case_t cases[] = {
        {{1, 2}, 1, glo::Optional_t<std::int64_t>(2)},
        {{0, 1}, 1, glo::Optional_t<std::int64_t>(0)},
        {{1, 2, 3}, 3, glo::Optional_t<std::int64_t>(3)},
        {{1}, 1, glo::Optional_t<std::int64_t>(1)},
        {{}, 0, glo::Optional_t<std::int64_t>()},
    };
    for (const Case_t& c : cases)
    {
        Database_t db(Name_t(L"Trip"), 32);
        test::AddRow(db);
        for (std::int64_t id : c.vehicles)
            db.vehicle_insert(id, Car(L"V", id == c.defaultId));
        Route_t route = Through(db, {Key(L"A"), Key(L"B")});
        route.VehicleId(std::int64_t(1));
        RouteId_t key = Named(L"R");
        db.rte_insert(key, route);
        db.UpdateInvalidVehicleIdsInRoutes(1);
        EXPECT_TRUE(db.rte_find(key)->second.VehicleId().Equal(c.expected)) << c.vehicles.size();
    }
}

TEST(MapTable, MapsOrderByProductAndLabelTheVolume)
{
    Database_t db(Name_t(L"Trip"), 32);
    test::RecordingObserver_t observer;
    db.attach(observer);
    db.map_insert(Map_t(1, L"South", 2, L"Europe", L""));
    db.map_insert(Map_t(9, L"North", 1, L"Europe", L""));
    db.map_insert(Map_t(3, L"East", 1, L"Europe", L""));
    // Product comes before map number: 3 and 9 of product 1 precede 1 of product 2, although South
    // went in first.
    EXPECT_EQ(L"East, North, South", db.vol().Label());
    try
    {
        // The same two numbers as North make this a duplicate whatever its name, and the error
        // quotes the name of the rejected map.
        db.map_insert(Map_t(9, L"Other", 1, L"", L""));
        FAIL();
    }
    catch (const KeyExists_t& error)
    {
        EXPECT_EQ(L"Map: Other already exists.", error.Reason());
    }
    EXPECT_EQ((Database_t::MapCounts_t{{1, 2}, {2, 1}}), db.map_counts());

    // A label of the user's stays through map changes.
    observer.events.clear();
    Volume_t mine(L"My card");
    db.vol_update(mine);
    // The numbers alone identify the map to erase, and the event reports the stored name East.
    db.map_erase(Map_t(3, L"", 1, L"", L""));
    EXPECT_EQ(Events_t({L"vol_update My card", L"map_erase East"}), observer.Changes());
    EXPECT_EQ(L"My card", db.vol().Label());
    // The observer is declared after db and so destroyed before it, hence the detaching here.
    db.broadcaster().Detach(&observer);
}

TEST(MapTable, UndoRestoresMapsAndLabel)
{
    test::UndoHost_t host;
    host.db.map_insert(Map_t(1, L"North", 1, L"", L""));
    host.db.transaction_complete();
    host.db.map_insert(Map_t(2, L"South", 1, L"", L""));
    host.db.transaction_complete();
    host.db.vol_update(Volume_t(L"Card"));
    host.db.transaction_complete();
    // Undoing the label update also restores the automatic state, so the next Undo shortens the
    // label along with the maps.
    host.Undo();
    EXPECT_EQ(L"North, South", host.db.vol().Label());
    EXPECT_TRUE(host.db.vol().AutomaticLabel());
    host.Undo();
    EXPECT_EQ(1u, host.db.maps().size());
    EXPECT_EQ(L"North", host.db.vol().Label());
    host.Redo();
    EXPECT_EQ(L"North, South", host.db.vol().Label());
    host.db.map_clear();
    EXPECT_TRUE(host.db.map_empty());
    EXPECT_EQ(L"", host.db.vol().Label());
}
} // namespace
} // namespace odb
