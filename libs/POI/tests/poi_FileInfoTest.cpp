// Alert settings and category names from the names of source files.

#include "POI/poi_FileInfo.h"
#include "POI/poi_Category.h"

#include <gtest/gtest.h>

namespace
{
using namespace poi;

// One row of the table: a name and the settings it must give. Speed is in metres per second and
// distance in metres; whichever of the two the alert does not use is expected to be zero.
struct NameCase_t
{
    const wchar_t* path;
    bool proximity;
    std::int32_t kind;
    double speed;
    double distance;
    const wchar_t* category;
};

TEST(FileInfo, AlertSettingsAndCategoryComeFromTheFileName)
{
    // The unit after the last number picks the kind of alert and the factor: 0.5mi is 0.5 *
    // 1609.344 = 804.672 m. Values past the maximum are held to it. A suffix that is no number
    // with a known unit gives no alert and stays in the category, while "_50m" gives an alert but
    // keeps its whole name, as nothing stands before the underscore.
    const NameCase_t cases[] = {
        {L"/p/Cameras_50kmh.csv", true, eAlertBySpeed, 50.0 / 3.6, 0.0, L"Cameras"},
        {L"/p/Schools_300m.gpx", true, eAlertByDistance, 0.0, 300.0, L"Schools"},
        {L"/p/Bridges_0.5mi.csv", true, eAlertByDistance, 0.0, 804.672, L"Bridges"},
        {L"/p/Buoys_10KN.csv", true, eAlertBySpeed, 10 * 1852.0 / 3600.0, 0.0, L"Buoys"},
        {L"/p/Fuel_2km.csv", true, eAlertByDistance, 0.0, 2000.0, L"Fuel"},
        {L"/p/Gates_100ft.csv", true, eAlertByDistance, 0.0, 30.48, L"Gates"},
        {L"/p/Tolls_30mph.csv", true, eAlertBySpeed, 13.4112, 0.0, L"Tolls"},
        {L"/p/Far_100km.csv", true, eAlertByDistance, 0.0, gcMaxAlertDistance, L"Far"},
        {L"/p/Fast_300kmh.csv", true, eAlertBySpeed, gcMaxAlertSpeed, 0.0, L"Fast"},
        {L"/p/Cafes.csv", false, eAlertByDistance, 0.0, 0.0, L"Cafes"},
        {L"/p/Cafes_50parsec.csv", false, eAlertByDistance, 0.0, 0.0, L"Cafes_50parsec"},
        {L"/p/Cafes_m.csv", false, eAlertByDistance, 0.0, 0.0, L"Cafes_m"},
        {L"/p/Cafes_5.m.csv", false, eAlertByDistance, 0.0, 0.0, L"Cafes_5.m"},
        {L"/p/_50m.csv", true, eAlertByDistance, 0.0, 50.0, L"_50m"},
    };
    for (const NameCase_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.path);
        const FileInfo_t info = FileInfoFromName(c.path);
        EXPECT_EQ(info.mPath, c.path);
        EXPECT_EQ(info.mProximity, c.proximity);
        EXPECT_FALSE(info.mIgnore);
        EXPECT_EQ(info.mAlertKind, c.kind);
        EXPECT_NEAR(info.mDistance, c.distance, 1e-9);
        EXPECT_EQ(CategoryName(c.path), c.category);
        EXPECT_NEAR(info.mSpeed, c.speed, 1e-9);
    }
    // A bare name without a folder works too: 50 / 3.6 is 13.8889, within 0.005 of 13.89.
    EXPECT_NEAR(FileInfoFromName(L"Cameras_50kmh.csv").mSpeed, 13.89, 0.005);
}

TEST(FileInfo, IgnoreDropsTheAlertButAKindOtherThanZeroCountsAsDistance)
{
    FileInfo_t info = FileInfoFromName(L"Cameras_50kmh.csv");
    info.mIgnore = true;
    EXPECT_EQ(AlertOf(info), Alert_t());
    info.mIgnore = false;
    // Seven is neither of the named kinds.
    info.mAlertKind = 7;
    EXPECT_EQ(AlertOf(info).mKind, eAlertByDistance);
}
} // namespace
