/*
 * Checks the fuel curves, defaults, point order and stored form of vehicles and boats. Both kinds
 * are called through one interface in the curve test, where the same speed can give different
 * flows by kind. The storage test relies on a new boat's defaults to show that a failed read
 * changed nothing.
 */
#include "ODB/routes/odb_Vehicle.h"

#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

namespace odb
{
namespace
{
using Points_t = VehicleIntf_t::FuelFlowPoints_t;

TEST(Vehicle, FuelFlowFollowsTheCurve)
{
    Vehicle_t car;
    car.FuelFlowPoints({{2, 1}, {4, 3}});
    Boat_t boat;
    boat.FuelFlowPoints({{2, 1}, {4, 4}});
    Boat_t reference;
    struct Case_t
    {
        // A reference keeps the call virtual, and the brace initialisation keeps the temporary
        // vehicle of the last case alive as long as the array.
        const VehicleIntf_t& vehicle;
        double speed;
        double flow;
    };
    // Between points a car goes straight, 2 at speed 3, and outside them it keeps the end value.
    // The boat gives 2 there, the geometric mean of 1 and 4, not 2.5. Outside its points it
    // follows the cube of the speed: 4 * (8 / 4)^3 = 32. At 0.1 the cube would give about 1.3e-7,
    // so 1/1800 is a lower limit. Without points the flow is 0.
    const Case_t cases[] = {
        {car, 3, 2},         {car, 5, 3},  {car, 1, 1},
        {car, 4, 3},         {boat, 3, 2}, {boat, 8, 32},
        {boat, 1, 0.125},    {boat, 4, 4}, {reference, 0.1, 1.0 / 1800},
        {Vehicle_t(), 7, 0},
    };
    for (const Case_t& c : cases)
        EXPECT_NEAR(c.flow, c.vehicle.CalculateFuelFlow(c.speed), 1e-12) << c.speed;
}

TEST(Vehicle, NewBoatsCarryTheSmallBoatDefaults)
{
    const Boat_t boat(L"Dinghy");
    EXPECT_EQ(L"Dinghy", boat.Name());
    EXPECT_EQ(100.0, boat.FuelCapacity());
    EXPECT_EQ(2.778, boat.CruisingSpeed());
    EXPECT_EQ(Points_t({{2.778, 0.0028}}), boat.FuelFlowPoints());
    EXPECT_EQ('B', boat.RecordType());
    EXPECT_EQ(0.0, Vehicle_t(L"Car").FuelCapacity());
}

// Sorted by speed; the two points at speed 1 keep the order they were given in.
TEST(Vehicle, PointsAreSortedStably)
{
    Vehicle_t car;
    car.FuelFlowPoints({{5, 1}, {1, 2}, {3, 3}, {1, 4}});
    EXPECT_EQ(Points_t({{1, 2}, {1, 4}, {3, 3}, {5, 1}}), car.FuelFlowPoints());
}

TEST(Vehicle, BoatsRoundTripAndShortRecordsKeepThePoints)
{
    Boat_t boat(L"Skiff");
    boat.CruisingSpeed(4.5);
    boat.IsDefault(true);
    boat.FuelFlowPoints({{1, 0.5}, {3, 2}});
    const test::Bytes_t bytes = test::Written(boat, 182);

    Boat_t read;
    EXPECT_TRUE(test::ReadWhole(read, bytes, 182));
    EXPECT_EQ(L"Skiff", read.Name());
    EXPECT_TRUE(read.IsDefault());
    EXPECT_EQ(4.5, read.CruisingSpeed());
    EXPECT_EQ(boat.FuelFlowPoints(), read.FuelFlowPoints());

    // The last point's flow and the cruising speed are missing.
    Boat_t cut;
    // Two doubles of 8 bytes each are cut off, so the body ends after the last point's speed.
    EXPECT_FALSE(test::ReadWhole(cut, test::Bytes_t(bytes.begin(), bytes.end() - 16), 182));
    EXPECT_EQ(Points_t({{2.778, 0.0028}}), cut.FuelFlowPoints());
    EXPECT_EQ(2.778, cut.CruisingSpeed());
}

TEST(VehicleDeathTest, APlainVehicleHasNoRecordType)
{
    // The call ends the process, so the macro runs it in a child process.
    EXPECT_DEATH(Vehicle_t().RecordType(), "");
}
} // namespace
} // namespace odb
