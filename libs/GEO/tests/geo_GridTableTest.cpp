/*
 * Checks the table of shared grid objects, then sends one position per grid through text and back.
 * The table supplies the grid, the grid-to-datum table supplies the datum it is normally used
 * with, and both are used for writing and for reading. Adding a grid to the table therefore also
 * needs a place in the list below.
 */
#include "GEO/geo_GridTable.h"

#include "GEO/geo_GridDatum.h"
#include "GEO/geo_LatLon.h"
#include "GEO/geo_Utm.h"

#include "GEO/tests/geo_GridTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using geo::test::At;

TEST(GridTable, HoldsEveryPredefinedGridOnce)
{
    const auto& table = geo::GridTable();
    // Of the 42 grid identifiers, the four listed next have no entry, which leaves 38.
    EXPECT_EQ(table.size(), 38u);
    for (const int missing : {27, 31, 39, 40})
        EXPECT_EQ(table.count(static_cast<geo::Grids_t>(missing)), 0u) << missing;
    // The table stores pointers to the shared instances, so addresses are compared and not
    // contents.
    EXPECT_EQ(table.at(geo::eLatLonDegMinsGrid), &geo::LatLonDegMins());
    EXPECT_EQ(table.at(geo::eLatLonDegreesGrid), &geo::LatLonDegrees());
    EXPECT_EQ(table.at(geo::eLatLonDMSGrid), &geo::LatLonDMS());
    EXPECT_EQ(table.at(geo::eUtmGrid), &geo::Utm());
    // A grid filed under another grid's identifier would be caught here.
    for (const auto& [id, grid] : table)
        EXPECT_EQ(grid->GridType(), id);
    EXPECT_EQ(&geo::GridTable(), &table);
}

// One position inside each grid's area, formatted on the grid's own datum and read back.
TEST(GridTable, EveryGridFormatsAndReadsAPositionOfItsArea)
{
    // The keys are grid identifiers. Each place has to lie where its grid is defined, since
    // several grids refuse positions outside their area.
    const std::map<int, geo::Position_t> places{
        {0, At(51.5, -0.1)},    {1, At(50.1, 8.7)},    {2, At(36.0, 70.0)},
        {3, At(31.5, 74.3)},    {4, At(30.0, 91.0)},   {5, At(28.6, 77.2)},
        {6, At(26.1, 91.7)},    {7, At(19.1, 72.9)},   {8, At(20.0, 96.0)},
        {9, At(13.1, 80.3)},    {10, At(13.7, 100.5)}, {11, At(-6.2, 106.8)},
        {12, At(-9.0, 147.0)},  {13, At(-7.3, 112.7)}, {14, At(53.3, -6.3)},
        {15, At(10.0, 20.0)},   {16, At(10.0, 20.0)},  {17, At(10.0, 20.0)},
        {18, At(10.0, 20.0)},   {19, At(10.0, 20.0)},  {20, At(-41.3, 174.8)},
        {21, At(59.3, 18.1)},   {22, At(47.37, 8.54)}, {23, At(25.0, 121.5)},
        {24, At(87.0, 20.0)},   {25, At(10.0, 20.0)},  {26, At(3.14, 101.69)},
        {28, At(52.37, 4.9)},   {29, At(60.2, 24.9)},  {30, At(25.3, 51.5)},
        {32, At(-33.9, 18.4)},  {33, At(47.5, 19.05)}, {34, At(59.3, 18.1)},
        {35, At(64.1, -21.9)},  {36, At(10.0, 20.0)},  {37, At(59.3, 18.1)},
        {38, At(-41.3, 174.8)}, {41, At(53.3, -6.3)},
    };
    for (const auto& [id, grid] : geo::GridTable())
    {
        // Writing and reading must use the same datum; with two different ones the datum shift
        // would show up as an error of the grid.
        const geo::Datum_t& datum = geo::test::Predefined(geo::GetAssociatedDatumInfo(id).datum);
        // A grid without a place makes at() throw, so it cannot be skipped unnoticed.
        const geo::Position_t& p = places.at(id);
        const std::wstring text = p.Descriptor(datum, *grid);
        const geo::Position_t back(geo::PosDescriptor_t(text), datum, *grid);
        // Whole metres, or the centre of a Maidenhead subsquare (about 2.3 by 4.6 km).
        const double tolerance = id == geo::eMaidenheadGrid ? 6000.0 : 2.0;
        // The factor turns semicircles into metres. Cutting both coordinates to whole metres costs
        // at most about 1.4 m, and a Maidenhead centre lies up to sqrt(2.3^2 + 4.6^2) = 5.1 km
        // away, so both fit their tolerance.
        EXPECT_LT(geo::Semidiff_t(p, back).Value() * 0.009330691929342794, tolerance)
            << id << " " << text;
    }
}
} // namespace
