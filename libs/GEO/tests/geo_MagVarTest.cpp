#include "GEO/geo_MagVar.h"
#include "GEO/tests/geo_TestPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr double scDegreesPerUnit = 180.0 / 32768.0;
// The table is the IGRF 2010 model; the published entries below come from another evaluation
// and differ by less than this (docs/magnetic-variation.md).
constexpr double scModelTolerance = 1.1;
// 5 degrees in stored units.
constexpr double scUnitsPerColumn = 5 * 32768.0 / 180.0;

using geo::test::At;

double Stored(int row, int column)
{
    return geo::sMagVarTable[row][column] * scDegreesPerUnit;
}

// The difference of two angles in degrees, brought into [-180, 180).
double AngleDifference(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

TEST(MagVar, TableHoldsOneSignedShortPerFiveDegreeGridPoint)
{
    EXPECT_EQ(geo::sMagVarTable.size() * geo::sMagVarTable[0].size(), 2664u);
    EXPECT_EQ(sizeof(geo::sMagVarTable), 5328u);
}

TEST(MagVar, TableAgreesWithThePublishedEntriesWithinTheModelDifference)
{
    const int longitudes[] = {-180, -120, -90, -60, 0, 30, 90, 150};
    const struct
    {
        int lat;
        int values[8];
    } rows[] = {
        {-90, {27448, 16524, 11063, 5603, -5316, -10777, -21700, -32625}},
        {0, {1740, 1645, 802, -2713, -1119, 145, -455, 1001}},
        {45, {925, 2865, -373, -3436, -183, 983, 366, -1375}},
        {60, {802, 3796, -1509, -4987, -549, 1725, 1366, -2035}},
        {90, {30228, -24377, -18911, -13447, -2527, 2930, 13844, 24764}},
    };
    for (const auto& row : rows)
        for (int i = 0; i < 8; ++i)
        {
            const int r = (row.lat + 90) / 5;
            const int k = (longitudes[i] + 180) / 5;
            EXPECT_NEAR(AngleDifference(Stored(r, k), row.values[i] * scDegreesPerUnit), 0,
                        scModelTolerance)
                << row.lat << ' ' << longitudes[i];
        }
}

TEST(MagVar, PoleRowsTurnFiveDegreesPerColumn)
{
    // Eastward the declination grows by the longitude step at the north pole and shrinks by
    // it at the south pole; rounding leaves at most one stored unit.
    const struct
    {
        int row;
        double sign;
    } poles[] = {{36, 1.0}, {0, -1.0}};
    for (const auto& pole : poles)
        for (int k = 0; k < geo::gcMagVarColumns; ++k)
        {
            const double expected =
                geo::sMagVarTable[pole.row][0] + pole.sign * scUnitsPerColumn * k;
            const double offset =
                std::remainder(geo::sMagVarTable[pole.row][k] - expected, 65536.0);
            EXPECT_LE(std::abs(offset), 1.0) << pole.row << ' ' << k;
        }
}

TEST(MagVar, GridPointsGiveTheirStoredValue)
{
    EXPECT_EQ(geo::AutoMagVar(At(0, 0)), Stored(18, 36));
    EXPECT_NEAR(geo::AutoMagVar(At(0, 0)), -6.1468505859375, scModelTolerance);
    const struct
    {
        double lat;
        double lon;
        int row;
        int column;
    } points[] = {
        {45, -135, 27, 9}, {-45, 90, 9, 54}, {-90, -180, 0, 0}, {90, 45, 36, 45}, {0, 180, 18, 0},
    };
    for (const auto& p : points)
        EXPECT_NEAR(geo::AutoMagVar(At(p.lat, p.lon)), Stored(p.row, p.column), 1e-9)
            << p.lat << ' ' << p.lon;
}

TEST(MagVar, InterpolatesBilinearlyWithinACell)
{
    // The middle of a cell is the mean of its corners; a quarter along the parallel and the
    // meridian weighs them 9:3:3:1.
    const double middle = (Stored(26, 21) + Stored(27, 21) + Stored(26, 22) + Stored(27, 22)) / 4;
    EXPECT_NEAR(geo::AutoMagVar(At(42.5, -72.5)), middle, 1e-6);
    EXPECT_NEAR(geo::AutoMagVar(At(42.5, -72.5)), -14.3852, scModelTolerance);
    const double quarter =
        (9 * Stored(26, 21) + 3 * Stored(27, 21) + 3 * Stored(26, 22) + Stored(27, 22)) / 16;
    EXPECT_NEAR(geo::AutoMagVar(At(41.25, -73.75)), quarter, 1e-6);
}

TEST(MagVar, EastOf175DegreesInterpolatesTowardsColumnZero)
{
    EXPECT_NEAR(geo::AutoMagVar(At(10, 177.5)), (Stored(20, 71) + Stored(20, 0)) / 2, 1e-6);
    geo::Position_t east(geo::Semicircle_t(0), geo::gcMaxLon);
    EXPECT_NEAR(geo::AutoMagVar(east), Stored(18, 0), 1e-6);
    EXPECT_NE(geo::sMagVarTable[18][0], geo::sMagVarTable[18][71]);
}

TEST(MagVar, NorthPoleReadsItsOwnRowOnly)
{
    // The first columns: a read of the row beyond would start right after the table, where
    // the sanitizers watch.
    const geo::Position_t pole(geo::gcMaxLat, geo::gcMinLon);
    EXPECT_EQ(geo::AutoMagVar(pole), Stored(36, 0));
    EXPECT_NEAR(geo::AutoMagVar(At(90, -177.5)), (Stored(36, 0) + Stored(36, 1)) / 2, 1e-6);
    EXPECT_NEAR(geo::AutoMagVar(At(90, 2.5)), (Stored(36, 36) + Stored(36, 37)) / 2, 1e-6);
    EXPECT_NEAR(geo::AutoMagVar(At(-90, 2.5)), (Stored(0, 36) + Stored(0, 37)) / 2, 1e-6);
}

TEST(MagVar, EpochIsNoonOfNewYear2010)
{
    EXPECT_EQ(geo::MagVarDate().Get(), 1262347200);
}
} // namespace
