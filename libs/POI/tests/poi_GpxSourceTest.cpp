// The waypoints of GPX sources as points.

#include "POI/poi_GpxSource.h"
#include "POI/poi_Exception.h"
#include "poi_TestFixtures.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
using namespace poi;
using namespace poi::test;

TEST(GpxSource, ReadsTheWaypointsWithTheirExtensions)
{
    const tst::ScratchFolder_t folder;
    PointList_t points;
    ReadGpxSource(folder.Write("Towers.gpx", TwoWaypoints()), points);
    ASSERT_EQ(points.Count(), 2u);
    const Point_t& gate = points.Points()[0];
    EXPECT_NEAR(gate.mPosition.LatDegrees(), 52.5, 1e-7);
    EXPECT_NEAR(gate.mPosition.LonDegrees(), 13.4, 1e-7);
    EXPECT_EQ(gate.mName, L"Gate");
    EXPECT_EQ(gate.mComment, L"north side");
    EXPECT_EQ(gate.mProximity.Value(), 50.0);
    EXPECT_EQ(gate.mStreetAddress, L"1 Main St");
    EXPECT_EQ(gate.mPhones, std::vector<std::wstring>{L"+49 30 1"});
    const Point_t& tower = points.Points()[1];
    EXPECT_EQ(tower.mComment, L"only a description");
    EXPECT_EQ(tower.mProximity.Value(), 80.0);
    EXPECT_TRUE(tower.mPhones.empty());
}

TEST(GpxSource, AFileThatIsNoGpxFailsNamingIt)
{
    const tst::ScratchFolder_t folder;
    PointList_t points;
    const std::wstring path = folder.Write("bad.gpx", "<kml/>");
    try
    {
        ReadGpxSource(path, points);
        ADD_FAILURE();
    }
    catch (const SourceError_t& error)
    {
        EXPECT_EQ(error.Reason().rfind(path + L": ", 0), 0u);
    }
}
} // namespace
