/*
 * Checks how SaveRouteWaypoint settles a clash between a received route waypoint and one already
 * stored under the same name. The fixture stores "Peak" at latitude 1000 and the tests save
 * another "Peak", mostly at latitude 5, so the latitude tells whose data survived. The key is
 * passed by reference and may be renamed, so the tests look at it after the call as well as at the
 * database.
 */
#include "IOG/iog_SaveRouteWaypoint.h"

#include <gtest/gtest.h>

namespace iog
{
namespace
{
using T = odb::WaypointType_t;

odb::WaypointId_t SaveRouteWaypointKey(const std::wstring& name, T::Type_t type)
{
    return odb::WaypointId_t(odb::Name_t(name), type);
}

odb::Waypoint_t At(int lat)
{
    return odb::Waypoint_t(geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(0)));
}

class SaveRouteWaypoint_t : public ::testing::Test
{
protected:
    // A database holding "Peak" of the stored type at latitude 1000.
    void Store(T::Type_t type)
    {
        mDatabase.wpt_insert(SaveRouteWaypointKey(L"Peak", type), At(1000));
    }

    // The type of the entry under the name, or -1.
    int StoredType(const std::wstring& name) const
    {
        const auto entry = mDatabase.wpt_find(SaveRouteWaypointKey(name, T::UserWaypoint));
        return entry == mDatabase.wpt_end() ? -1 : entry->first.Type().Value();
    }
    // The name must be stored already, because the found entry is used without a check. The lookup
    // finds it whatever its type, which lets tests use a user waypoint key for a stored POI or
    // airport.
    int StoredLatitude(const std::wstring& name) const
    {
        return mDatabase.wpt_find(SaveRouteWaypointKey(name, T::UserWaypoint))
            ->second.Position()
            .Lat()
            .Value();
    }

    odb::Database_t mDatabase{odb::Name_t(L"Device"), 32};
};

TEST_F(SaveRouteWaypoint_t, AFreeNameTakesTheWaypoint)
{
    odb::WaypointId_t key = SaveRouteWaypointKey(L"Peak", T::UserWaypoint);
    SaveRouteWaypoint(mDatabase, key, At(5), true);
    EXPECT_EQ(key.Name(), L"Peak");
    EXPECT_EQ(StoredLatitude(L"Peak"), 5);
}

TEST_F(SaveRouteWaypoint_t, AnEqualWaypointIsReused)
{
    Store(T::UserWaypoint);
    // Differs from the stored name in case only and has the same position. The two count as equal,
    // so nothing is inserted even without the uniqueness flag, and the key keeps its own spelling.
    odb::WaypointId_t key = SaveRouteWaypointKey(L"PEAK", T::UserWaypoint);
    SaveRouteWaypoint(mDatabase, key, At(1000), false);
    EXPECT_EQ(key.Name(), L"PEAK");
    EXPECT_EQ(mDatabase.wpt_size(), 1U);
}

TEST_F(SaveRouteWaypoint_t, AUniqueUserWaypointDisplacesAStoredMapPoint)
{
    Store(T::MapPoint);
    odb::WaypointId_t key = SaveRouteWaypointKey(L"Peak", T::UserWaypoint);
    SaveRouteWaypoint(mDatabase, key, At(5), true);
    EXPECT_EQ(key.Name(), L"Peak");
    EXPECT_EQ(StoredLatitude(L"Peak"), 5);
    EXPECT_EQ(StoredType(L"Peak"), T::UserWaypoint);
    // Two entries mean that the map point was moved to another name and not overwritten; the loop
    // finds it there with its old latitude.
    ASSERT_EQ(mDatabase.wpt_size(), 2U);
    int mapPoints = 0;
    for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
        if (entry->first.Type().Value() == T::MapPoint)
        {
            ++mapPoints;
            EXPECT_NE(entry->first.Name(), L"Peak");
            EXPECT_EQ(entry->second.Position().Lat().Value(), 1000);
        }
    EXPECT_EQ(mapPoints, 1);
}

TEST_F(SaveRouteWaypoint_t, AUniqueUserWaypointDefersToAStoredOneOrAPoi)
{
    for (const T::Type_t stored : {T::UserWaypoint, T::Poi, T::Airport})
    {
        // Each type needs an empty database, or the "Peak" of the previous round would still be
        // there.
        mDatabase.clear();
        Store(stored);
        odb::WaypointId_t key = SaveRouteWaypointKey(L"Peak", T::UserWaypoint);
        SaveRouteWaypoint(mDatabase, key, At(5), true);
        EXPECT_EQ(key.Name(), L"Peak") << stored;
        EXPECT_EQ(mDatabase.wpt_size(), 1U) << stored;
        // The stored latitude stays 1000: the received position 5 is discarded and the route uses
        // the existing waypoint.
        EXPECT_EQ(StoredLatitude(L"Peak"), 1000) << stored;
    }
}

TEST_F(SaveRouteWaypoint_t, OtherwiseTheWaypointTakesANewUniqueName)
{
    struct Case_t
    {
        T::Type_t received;
        bool unique;
    };
    // Without uniqueness, and a received map point or POI whatever the flag.
    for (const Case_t c :
         {Case_t{T::UserWaypoint, false}, Case_t{T::Poi, true}, Case_t{T::MapLine, true}})
    {
        mDatabase.clear();
        Store(T::UserWaypoint);
        odb::WaypointId_t key = SaveRouteWaypointKey(L"Peak", c.received);
        SaveRouteWaypoint(mDatabase, key, At(5), c.unique);
        EXPECT_NE(key.Name(), L"Peak") << c.received;
        EXPECT_EQ(mDatabase.wpt_size(), 2U) << c.received;
        // The changed key is the only way to learn the new name, and it must lead to the new
        // position.
        EXPECT_EQ(StoredLatitude(key.Name()), 5) << c.received;
        EXPECT_EQ(StoredLatitude(L"Peak"), 1000) << c.received;
    }
}
} // namespace
} // namespace iog
