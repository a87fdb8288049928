#include "PRO/pro_Utilities.h"

#include "ODB/settings/odb_RoutePreferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Prefs_t = odb::RoutePreferencesIntf_t;
using pro::ProfileVehicleType_t;

TEST(DefaultRoutePreferences, EachWayOfTravelHasItsOwnAndOthersDrive)
{
    const Prefs_t& driving = pro::DefaultRoutePreferences(pro::eAutomotive);
    EXPECT_EQ(&pro::DefaultRoutePreferences(pro::eUnknownWay), &driving);
    EXPECT_EQ(&pro::DefaultRoutePreferences(ProfileVehicleType_t{99}), &driving);
    EXPECT_EQ(&pro::DefaultRoutePreferences(ProfileVehicleType_t{-1}), &driving);

    const struct
    {
        ProfileVehicleType_t way;
        int vehicleType;
        Prefs_t::CalcType_t calcType;
        bool useAutoroute, avoidUnpaved, avoidUTurns, avoidInterstates, avoidNarrowRoads;
    } cases[] = {
        {pro::eAutomotive, 0, Prefs_t::FasterTime, true, true, true, false, true},
        {pro::eMotorcycling, 10, Prefs_t::FasterTime, true, true, true, true, true},
        {pro::eWalking, 4, Prefs_t::ShorterDistance, true, false, false, true, false},
        {pro::eBicycling, 5, Prefs_t::FasterTime, true, true, false, true, true},
        {pro::eTrucking, 6, Prefs_t::FasterTime, true, true, true, false, true},
        {pro::eDirect, 0, Prefs_t::FasterTime, false, false, false, false, false},
        {pro::eHiking, 11, Prefs_t::ShorterDistance, true, false, false, true, false},
        {pro::eMountaineering, 12, Prefs_t::ShorterDistance, true, false, false, true, false},
        {pro::eTourCycling, 13, Prefs_t::FasterTime, true, false, false, true, true},
        {pro::eMountainBiking, 14, Prefs_t::FasterTime, true, false, false, true, false},
        {pro::eOffRoad, 15, Prefs_t::FasterTime, true, false, true, true, true},
        {pro::eDirtBiking, 16, Prefs_t::FasterTime, true, false, true, true, true},
        {pro::eRV, 17, Prefs_t::FasterTime, true, true, true, false, true},
    };
    for (const auto& c : cases)
    {
        const Prefs_t& p = pro::DefaultRoutePreferences(c.way);
        EXPECT_EQ(p.VehicleType(), c.vehicleType) << c.way;
        EXPECT_EQ(p.CalcType(), c.calcType) << c.way;
        EXPECT_EQ(p.UseAutoroute(), c.useAutoroute) << c.way;
        EXPECT_EQ(p.AvoidUnpavedRoads(), c.avoidUnpaved) << c.way;
        EXPECT_EQ(p.AvoidUTurns(), c.avoidUTurns) << c.way;
        EXPECT_EQ(p.AvoidInterstates(), c.avoidInterstates) << c.way;
        EXPECT_EQ(p.AvoidNarrowRoads(), c.avoidNarrowRoads) << c.way;
        EXPECT_EQ(p.CustomSpeed(Prefs_t::CustomSpeedCat_t{3}),
                  pro::DefaultProfileSpeed(Prefs_t::CustomSpeedCat_t{3}))
            << c.way;
        EXPECT_EQ(p.ElevationType(), Prefs_t::Standard) << c.way;
        EXPECT_EQ(p.Height() + p.Length() + p.Width() + p.Weight() + p.WeightPerAxle(), 0.0);
    }
    const Prefs_t& direct = pro::DefaultRoutePreferences(pro::eDirect);
    EXPECT_FALSE(direct.AvoidFerries() || direct.AvoidCarpoolLanes() || direct.AvoidCableCars());
    EXPECT_TRUE(pro::DefaultRoutePreferences(pro::eWalking).AvoidFerries());
}

TEST(DefaultProfileSpeed, IsMilesPerHourConvertedLeftToRight)
{
    const auto speed = [](int c)
    { return pro::DefaultProfileSpeed(static_cast<Prefs_t::CustomSpeedCat_t>(c)); };
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(speed(4), std::nextafter(299.5168, inf));
    EXPECT_EQ(speed(2), std::nextafter(201.168, -inf));
    EXPECT_DOUBLE_EQ(speed(0), 111.76);
    EXPECT_DOUBLE_EQ(speed(1), 156.464);
    EXPECT_DOUBLE_EQ(speed(3), 259.2832);
    EXPECT_DEATH(speed(5), "");
}

TEST(ProfileVehicleType, VehicleTypesMapToWaysOfTravel)
{
    // Vehicle types 0 to 17 and one beyond.
    const int ways[] = {1, 1, 1, 1, 3, 4, 5, 1, 1, 1, 2, 7, 8, 9, 10, 11, 12, 13};
    for (int type = 0; type <= 18; ++type)
    {
        ProfileVehicleType_t way = ProfileVehicleType_t{42};
        int id = 42;
        pro::GetProfileVehicleType(static_cast<Prefs_t::VehicleType_t>(type), way);
        pro::GetProfileIdFromVehicleType(static_cast<Prefs_t::VehicleType_t>(type), id);
        const int expected = type < 18 ? ways[type] : 0;
        EXPECT_EQ(way, type < 18 ? expected : 42) << type;
        EXPECT_EQ(id, expected) << type;
    }
}

TEST(CanChangeRoutePreferenceProperty, FollowsTheVehicleTypeAndAutomaticRouting)
{
    const struct
    {
        int vehicleType;
        bool useAutoroute;
        int property;
        bool changeable;
    } cases[] = {
        {0, false, Prefs_t::PropertyVehicleType, false},
        {0, true, Prefs_t::PropertyVehicleType, true},
        {4, true, Prefs_t::PropertyAvoidNarrowRoads, false},
        {5, true, Prefs_t::PropertyAvoidNarrowRoads, true},
        {0, true, Prefs_t::PropertyElevationType, false},
        {0, true, Prefs_t::PropertyAvoidClimbingPaths, false},
        {0, true, Prefs_t::PropertyAvoidCableCars, false},
        {11, true, Prefs_t::PropertyAvoidCableCars, true},
        {6, true, Prefs_t::PropertyHeight, true},
        {10, true, Prefs_t::PropertyHeight, false},
        {17, true, Prefs_t::PropertyTruckType, true},
        {2, true, Prefs_t::PropertyWeight, true},
        {4, true, Prefs_t::PropertyAvoidTollRoads, false},
        {12, true, Prefs_t::PropertyCustomSpeed, false},
        {14, true, Prefs_t::PropertyAvoidInterstates, false},
        {16, true, Prefs_t::PropertyAvoidCarpoolLanes, false},
        {10, true, Prefs_t::PropertyUnnamed, true},
        {6, true, Prefs_t::PropertyUnnamed, false},
        {6, true, 27, false},
        {6, true, -1, false},
    };
    for (const auto& c : cases)
    {
        odb::RoutePreferences_t preferences;
        preferences.VehicleType(static_cast<Prefs_t::VehicleType_t>(c.vehicleType));
        preferences.UseAutoroute(c.useAutoroute);
        EXPECT_EQ(pro::CanChangeRoutePreferenceProperty(
                      preferences, static_cast<Prefs_t::Property_t>(c.property)),
                  c.changeable)
            << "vehicle " << c.vehicleType << " property " << c.property;
    }
}
} // namespace
