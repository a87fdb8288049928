#include "map_TestDisplay.h"

#include "MAP/map_MapUtilities.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using map::Point_t;

// Answers the same scale at all times, so a test can set the level through the projector overloads
// too.
class FixedProjector_t : public map::GeoProjectorIntf_t
{
public:
    explicit FixedProjector_t(double scale) : mScale(scale) {}
    double SemicirclesPerPixel() const override { return mScale; }

private:
    double mScale;
};

// With notation disabled the note stays empty; the highest resolution is what the current level is
// compared with.
class FixedScaleInfo_t : public map::ScaleInfoIntf_t
{
public:
    FixedScaleInfo_t(bool enabled, std::uint8_t maxResolution)
        : mEnabled(enabled), mMaxResolution(maxResolution)
    {
    }
    bool NotationEnabled() const override { return mEnabled; }
    std::uint8_t MaxResolution() const override { return mMaxResolution; }

private:
    bool mEnabled;
    std::uint8_t mMaxResolution;
};

// Takes longitude first, as x, while geo::Position_t takes latitude first. So (x, y) here names
// the same place as Point_t(x, y).
geo::Position_t UtilitiesPosition(int lon, int lat)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

// The box from (0, 0) to (10, 10).
geo::Box_t TenBox()
{
    // The upper right corner goes first, the lower left second.
    return geo::Box_t(UtilitiesPosition(10, 10), UtilitiesPosition(0, 0));
}

// Adds nothing to the base class, but gives these tests a suite name of their own.
class MapUtilities : public map::test::DisplayTest
{
};

TEST_F(MapUtilities, ResolutionFollowsScaleAndDetail)
{
    map::DisplaySettings_t& settings = Settings();
    struct ResolutionCase_t
    {
        double mScale;
        int mDetail;
        int mResolution;
    };
    // The rows at normal detail fit 31 - log2(scale), held to 0 to 32: 128 is 2^7 and gives 24,
    // 2^31 gives 0. Detail 2 adds 2 levels, but detail -2 takes off only 1. Zero, negative and NaN
    // scales give 32, infinity gives 0.
    const ResolutionCase_t cases[] = {
        {128, 0, 24},
        {128, 2, 26},
        {128, -2, 23},
        {2147483648.0, 0, 0},
        {1e12, 7, 0},
        {0.4, 0, 32},
        {0, 0, 32},
        {-1, 0, 32},
        {std::numeric_limits<double>::quiet_NaN(), 0, 32},
        {std::numeric_limits<double>::infinity(), 0, 0},
    };
    for (const ResolutionCase_t& row : cases)
    {
        settings.DetailLevel(row.mDetail);
        EXPECT_EQ(map::CalculateResolution(row.mScale), row.mResolution)
            << row.mScale << " detail " << row.mDetail;
        EXPECT_EQ(map::CalculateResolution(FixedProjector_t(row.mScale)), row.mResolution);
    }
    // The same scale gives 26 with this detail, so 24 shows that the raw level leaves detail out.
    settings.DetailLevel(2);
    EXPECT_EQ(map::CalculateRawResolution(FixedProjector_t(128)), 24);
}

TEST(MapSizes, ZoomMultiplierAndPointDiameters)
{
    // The last argument is the scale at which the factor is 1. Far below it the result is the
    // third argument, 3.0, and far above it the fourth, 0.25.
    EXPECT_FLOAT_EQ(map::CalculateZoomMultiplier(1.0, 1.0, 3.0, 0.25, 826.0), 3.0f);
    EXPECT_FLOAT_EQ(map::CalculateZoomMultiplier(826.0, 1.0, 3.0, 0.25, 826.0), 1.0f);
    EXPECT_FLOAT_EQ(map::CalculateZoomMultiplier(std::pow(826.0, 4), 1.0, 3.0, 0.25, 826.0), 0.25f);

    // The step to 3 comes above a width of 5.0, and NaN takes the smaller diameter.
    EXPECT_EQ(map::MaxPointDiameterForLineWidth(5.0f), 2.0f);
    EXPECT_EQ(map::MaxPointDiameterForLineWidth(5.5f), 3.0f);
    EXPECT_EQ(map::MaxPointDiameterForLineWidth(std::nanf("")), 2.0f);

    // 100 m at 1000 semicircles per pixel: 100 / 9.3307 pixels.
    EXPECT_NEAR(map::DrawnPointDiameter(1000.0, 50.0f), 10.7173f, 1e-3);
    // 100 m would be about 10717 pixels at this scale, so the second argument caps the result at
    // 50.
    EXPECT_EQ(map::DrawnPointDiameter(1.0, 50.0f), 50.0f);
    // A scale of 0 gives the smallest diameter, not the cap.
    EXPECT_EQ(map::DrawnPointDiameter(0.0, 50.0f), 1.0f);
    EXPECT_EQ(map::DrawnPointDiameter(1e300, 50.0f), 1.0f) << "a diameter of 0 becomes 1";
}

TEST(PlaneGeometry, SegmentsMeetOnlyWhenTheyCrossOrOverlap)
{
    struct SegmentCase_t
    {
        const char* mName;
        Point_t mA, mB, mC, mD;
        bool mMeet;
    };
    // Touching counts when the segments have different directions, but collinear ones must share
    // more than one point. In the last row the lines cross at (1.5, 1.5), past the first segment's
    // end at (1, 1).
    const SegmentCase_t cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {"touching in a T", {0, 0}, {2, 0}, {1, 0}, {1, 2}, true},
        {"collinear sharing an end", {0, 0}, {1, 0}, {1, 0}, {2, 0}, false},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
        {"vertical overlapping", {0, 0}, {0, 2}, {0, 1}, {0, 3}, true},
        {"vertical apart", {0, 0}, {0, 1}, {0, 2}, {0, 3}, false},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
        {"beyond the end", {0, 0}, {1, 1}, {3, 0}, {0, 3}, false},
    };
    for (const SegmentCase_t& row : cases)
        EXPECT_EQ(map::SegmentIntersect(row.mA, row.mB, row.mC, row.mD), row.mMeet) << row.mName;
}

TEST(PlaneGeometry, IntersectionPointsIncludeTheirBounds)
{
    const glo::Optional_t<Point_t> cross =
        map::IntersectionPoint(Point_t(1, -1), Point_t(1, 1), Point_t(0, 0), Point_t(2, 0));
    ASSERT_TRUE(cross.IsKnown());
    EXPECT_TRUE(cross.Value().Equals(Point_t(1, 0)));

    // A shared end counts as an intersection here.
    const glo::Optional_t<Point_t> end =
        map::IntersectionPoint(Point_t(0, 0), Point_t(1, 0), Point_t(1, 0), Point_t(1, 1));
    ASSERT_TRUE(end.IsKnown());
    EXPECT_TRUE(end.Value().Equals(Point_t(1, 0)));

    EXPECT_FALSE(map::IntersectionPoint(Point_t(0, 0), Point_t(1, 0), Point_t(0, 1), Point_t(1, 1))
                     .IsKnown());
    // The second segment stands at x = 2, one beyond the first one's end at x = 1.
    EXPECT_FALSE(map::IntersectionPoint(Point_t(0, 0), Point_t(1, 0), Point_t(2, -1), Point_t(2, 1))
                     .IsKnown());
}

TEST(PlaneGeometry, SegmentsInABox)
{
    const geo::Box_t box = TenBox();
    // Both ends lie outside, so testing the ends alone would miss this segment.
    EXPECT_TRUE(map::SegmentInBox(box, Point_t(-5, 5), Point_t(15, 5)));
    EXPECT_TRUE(map::SegmentInBox(box, Point_t(5, -5), Point_t(5, 15)));
    EXPECT_TRUE(map::SegmentInBox(box, Point_t(5, 5), Point_t(20, 20)));
    // Spans the box's full height, but stays left of its edge at x = 0.
    EXPECT_FALSE(map::SegmentInBox(box, Point_t(-5, -5), Point_t(-1, 20)));
    EXPECT_TRUE(
        map::SegmentInBox(box, geo::Line_t(UtilitiesPosition(-5, 5), UtilitiesPosition(15, 5))));
    EXPECT_FALSE(
        map::SegmentInBox(box, geo::Line_t(UtilitiesPosition(11, 5), UtilitiesPosition(15, 5))));
}

// Each edge of the square counts, its closing edge too, whatever side that is.
TEST(PlaneGeometry, ASegmentThroughASquareRegionCrossesItTwice)
{
    const geo::Region_t square(TenBox());
    const std::pair<Point_t, Point_t> throughs[] = {{Point_t(-5, 5), Point_t(15, 5)},
                                                    {Point_t(5, -5), Point_t(5, 15)}};
    for (const auto& [p, q] : throughs)
    {
        // The first pair should cross at (0, 5) and (10, 5), the second at (5, 0) and (5, 10).
        const std::vector<Point_t> crossings = map::IntersectionPoints(p, q, square);
        ASSERT_EQ(crossings.size(), 2u);
        for (const Point_t& crossing : crossings)
            EXPECT_TRUE(crossing.X() == 0 || crossing.X() == 10 || crossing.Y() == 0 ||
                        crossing.Y() == 10);
    }
    // Only edges count, so a segment wholly inside has no crossings.
    EXPECT_TRUE(map::IntersectionPoints(Point_t(2, 2), Point_t(8, 8), square).empty());
}

TEST_F(MapUtilities, ScaleNotationTellsBasicMapsAndOverzoom)
{
    map::DisplaySettings_t& settings = Settings();
    const FixedProjector_t projector(128);
    // Starts as true, so the false expected below proves that the call writes it.
    bool notated = true;
    EXPECT_EQ(map::ScaleNotationText(projector, FixedScaleInfo_t(false, 0), notated), L"");
    EXPECT_FALSE(notated);

    struct NotationCase_t
    {
        int mDetail;
        std::uint8_t mMaxResolution;
        bool mOverzoom;
    };
    // At 128 semicircles per pixel: raw level 24; 26 with detail 2, 23 with detail -2. More
    // detail than normal compares the raw level.
    const NotationCase_t cases[] = {{0, 22, true},  {0, 23, false}, {2, 22, true},
                                    {2, 24, false}, {-2, 21, true}, {-2, 22, false}};
    // Overzoom begins 2 levels above the map's highest: with detail 0, 24 against 22 is overzoom
    // and 24 against 23 is not. The row {2, 24} tells the raw level from the detailed one, as 26
    // against 24 would be overzoom.
    for (const NotationCase_t& row : cases)
    {
        settings.DetailLevel(row.mDetail);
        const std::wstring text =
            map::ScaleNotationText(projector, FixedScaleInfo_t(true, row.mMaxResolution), notated);
        EXPECT_EQ(text, row.mOverzoom ? L"overzoom" : L"") << row.mDetail;
        EXPECT_EQ(notated, row.mOverzoom);
    }

    // A highest resolution of 30 rules out overzoom, so the text comes from this setting alone.
    settings.DetailedMaps(false);
    EXPECT_EQ(map::ScaleNotationText(projector, FixedScaleInfo_t(true, 30), notated),
              L"Basic Map Only");
    EXPECT_TRUE(notated);
}
} // namespace
