/*
 * Exercises the geometric and time queries of Track_t on small synthetic tracks whose right
 * answers can be worked out by hand. The tracks run along the equator at fixed steps, so distances
 * follow from longitude alone. Neighbouring chunks of one segment share their border point, so
 * with 150 points, point 99 is stored twice: at the end of the first chunk and at the head of the
 * second. Several tests therefore check both the value of a returned point and the chunk its
 * iterator stands on. Later tests cover lines thinned by scale, heights taken from a HeightIntf_t
 * and the bounding box.
 */
#include "ODB/tracks/odb_HeightIntf.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/tests/odb_TestTracks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace odb
{
namespace
{
using test::PointAt;
using test::Points;

// Points along the equator, step semicircles apart, timed every 10 s from 1000 s.
Track_t TimedLine(int count, std::int32_t step = 1000, bool timed = true)
{
    // With the default step, 150 points end at longitude 149000 and time 2490, and a leg takes 10
    // s over about 9.33 m.
    Track_t track;
    for (int i = 0; i < count; ++i)
    {
        Trackpoint_t point = PointAt(0, i * step);
        if (timed)
            point.mTime = glo::Time_t(1000 + 10 * i);
        track.push_back(point);
    }
    return track;
}

bool OnFirstChunk(const Track_t& track, const Track_t::const_iterator& it)
{
    // Comparing points by value cannot tell the two stored copies of a border point apart, so the
    // chunk of the iterator is compared instead. The copy at the head of the second chunk gives
    // false.
    return it.Chunk() == track.Chunks().begin();
}

TEST(TrackGeometry, ClosestPointAtATime)
{
    const Track_t track = TimedLine(150);
    struct Case_t
    {
        std::int32_t lon;
        int seconds;
        int expected; // -1: none
    };
    // At 1005 s the time falls between points 0 and 1 and the position picks the nearer end: 300
    // gives 0, 800 gives 1. At 1010, exactly the time of point 1, point 2 is expected. 1995 falls
    // on the leg from 99 to 100, at the chunk border. 900 is before the first time and 2500 after
    // the last, 2490, so neither finds a point.
    for (const Case_t c : {Case_t{300, 1005, 0},
                           {800, 1005, 1},
                           {500, 1010, 2},
                           {99200, 1995, 99},
                           {99800, 1995, 100},
                           {500, 900, -1},
                           {500, 2500, -1}})
    {
        const Track_t::const_iterator found =
            track.ClosestPoint(PointAt(0, c.lon).Position(), glo::Time_t(c.seconds));
        if (c.expected < 0)
        {
            EXPECT_TRUE(found.IsEnd()) << c.lon << " " << c.seconds;
            continue;
        }
        ASSERT_FALSE(found.IsEnd()) << c.lon << " " << c.seconds;
        EXPECT_TRUE(*found == track[c.expected]) << c.lon << " " << c.seconds;
        // Point 99 has to come back as the end of the first chunk, not as its copy in the second.
        EXPECT_TRUE(c.expected != 99 || OnFirstChunk(track, found));
    }
    // Outside every chunk box by more than 1339 semicircles, or without times: nothing.
    EXPECT_TRUE(track.ClosestPoint(PointAt(1400, 500).Position(), glo::Time_t(1005)).IsEnd());
    EXPECT_FALSE(track.ClosestPoint(PointAt(1300, 500).Position(), glo::Time_t(1005)).IsEnd());
    EXPECT_TRUE(TimedLine(10, 1000, false)
                    .ClosestPoint(PointAt(0, 500).Position(), glo::Time_t(1005))
                    .IsEnd());
}

TEST(TrackGeometry, ClosestPointInACircle)
{
    Track_t track = TimedLine(150);
    // A circle that only the leg from point 99 (the end of the first chunk) to 100 crosses,
    // nearer 99.
    const geo::Circle_t circle(PointAt(300, 99400).Position(), geo::Semidiff_t(400));
    // Starts as a value the first search must not return, so the check for eLegStart also shows
    // that the selection was written.
    Track_t::TrackSelection selection = Track_t::ePointInCircle;
    // Point 99 is 400 along and 300 across from the centre, so 500 away and outside the radius of
    // 400; point 100 is about 671 away. The leg itself passes at 300, inside the circle.
    const Track_t::iterator found = track.ClosestPoint(circle, &selection);
    ASSERT_FALSE(found.IsEnd());
    EXPECT_TRUE(*found == track[99]);
    EXPECT_EQ(Track_t::eLegStart, selection);
    EXPECT_TRUE(OnFirstChunk(track, found));
    // Stepping must not stop on the second copy of point 99: one step back is 98 and one step on
    // is already 100.
    Track_t::iterator before = found;
    EXPECT_TRUE(*--before == track[98]);
    Track_t::iterator after = found;
    EXPECT_TRUE(*++after == track[100]);

    // Nearer the far end: that end, as the second point of the leg.
    const geo::Circle_t later(PointAt(300, 99700).Position(), geo::Semidiff_t(400));
    // Both ends are again outside, at about 762 and 424 from the centre.
    EXPECT_TRUE(*track.ClosestPoint(later, &selection) == track[100]);
    EXPECT_EQ(Track_t::eLegEnd, selection);
    // A point inside.
    Track_t pair = TimedLine(2, 100000);
    // The centre is 10 semicircles from point 0 and the radius is 100, so the point itself lies
    // inside and the selection says so instead of naming a leg end.
    const geo::Circle_t onPoint(PointAt(10, 0).Position(), geo::Semidiff_t(100));
    EXPECT_TRUE(*pair.ClosestPoint(onPoint, &selection) == pair[0]);
    EXPECT_EQ(Track_t::ePointInCircle, selection);
    EXPECT_TRUE(*std::as_const(pair).ClosestPoint(onPoint) == pair[0]);
    // Beside the track.
    const geo::Circle_t beside(PointAt(1000, 5000).Position(), geo::Semidiff_t(400));
    // The track passes 1000 from the centre, 600 beyond the circle. The null pointer covers a
    // caller that has no use for the selection.
    EXPECT_TRUE(track.ClosestPoint(beside, nullptr).IsEnd());
}

TEST(TrackGeometry, ClosestLineAndIntersection)
{
    const Track_t track = TimedLine(150);
    const geo::Circle_t circle(PointAt(300, 99400).Position(), geo::Semidiff_t(400));
    const auto [leg, metres] = track.ClosestLine(circle);
    ASSERT_FALSE(leg.IsEnd());
    // A leg is named by its start point. This one is expected as the copy of 99 that ends the
    // first chunk, although point 100 is in the second.
    EXPECT_TRUE(*leg == track[99]);
    EXPECT_TRUE(OnFirstChunk(track, leg));
    // The distance is from the centre to the leg, not from the circle's edge: 300 semicircles are
    // about 2.8 m.
    EXPECT_NEAR(300 * 0.009330691929342794, metres, 0.1);
    EXPECT_TRUE(track.IntersectsWith(circle));

    const geo::Circle_t beside(PointAt(1000, 5000).Position(), geo::Semidiff_t(400));
    const auto none = track.ClosestLine(beside);
    EXPECT_TRUE(none.first.IsEnd());
    // The distance is 0.0 when no leg is found, so the iterator has to be checked before the
    // distance means anything.
    EXPECT_EQ(0.0, none.second);
    EXPECT_FALSE(track.IntersectsWith(beside));
    // Near an end of a leg but off its ends: the nearer end counts.
    const geo::Circle_t pastEnd(PointAt(0, 149300).Position(), geo::Semidiff_t(400));
    // The last point is at 149000, 300 short of the centre and within the radius of 400, so the
    // last leg, from 148 to 149, counts.
    const auto end = track.ClosestLine(pastEnd);
    ASSERT_FALSE(end.first.IsEnd());
    EXPECT_TRUE(*end.first == track[148]);
    EXPECT_TRUE(track.IntersectsWith(pastEnd));
}

TEST(TrackGeometry, TimeOffsets)
{
    // Chunks of 990 s and 500 s.
    const Track_t track = TimedLine(150);
    struct Case_t
    {
        bool greater;
        double offset;
        int expected; // -1: none
        double found;
    };
    // At 995, between points 99 and 100, the greater search gives 100 and the lesser gives 99. The
    // track lasts 149 * 10 = 1490 s, and an offset of exactly that finds nothing either way, while
    // 1489.5 still gives 149 or 148.
    const Case_t cases[] = {
        {true, 0, 0, 0},
        {true, 995, 100, 1000},
        {true, 990, 99, 990},
        {true, 1489.5, 149, 1490},
        {true, 1490, -1, 0},
        {false, -1, -1, 0},
        {false, 0, 0, 0},
        {false, 995, 99, 990},
        {false, 1000.00005, 100, 1000},
        {false, 1489.5, 148, 1480},
        {false, 1490, -1, 0},
    };
    for (const Case_t& c : cases)
    {
        // No case expects -7, so an offset that was never written would show up.
        glo::TimeSpan_t found(-7);
        const Track_t::const_iterator it =
            c.greater ? track.PointAtOrGreaterThanTimeOffset(glo::TimeSpan_t(c.offset), found)
                      : track.PointAtOrLessThanTimeOffset(glo::TimeSpan_t(c.offset), found);
        if (c.expected < 0)
        {
            EXPECT_TRUE(it.IsEnd()) << c.greater << " " << c.offset;
            continue;
        }
        ASSERT_FALSE(it.IsEnd()) << c.greater << " " << c.offset;
        EXPECT_TRUE(*it == track[c.expected]) << c.greater << " " << c.offset;
        EXPECT_NEAR(c.found, found.Seconds(), 1e-9) << c.greater << " " << c.offset;
        EXPECT_TRUE(c.expected != 99 || OnFirstChunk(track, it));
    }
    // Offsets count from the first point with a time.
    Track_t late = TimedLine(5);
    Track_t::iterator first = late.begin();
    Trackpoint_t untimed = *first;
    untimed.mTime.MakeUnknown();
    late.update(first, untimed);
    // With point 0 untimed, offset 0 belongs to point 1.
    EXPECT_TRUE(*late.PointAtOrGreaterThanTimeOffset(glo::TimeSpan_t(0)) == late[1]);
}

TEST(TrackGeometry, TimeAtADistance)
{
    const Track_t track = TimedLine(150);
    const double leg = 1000 * 0.009330691929342794;
    EXPECT_EQ(0.0, track.FindTimeIntoTrackByDistance(0).Value().Seconds());
    EXPECT_NEAR(5.0, track.FindTimeIntoTrackByDistance(leg / 2).Value().Seconds(), 0.5);
    EXPECT_NEAR(15.0, track.FindTimeIntoTrackByDistance(leg * 1.5).Value().Seconds(), 0.5);
    // The first chunk holds 99 legs and 990 s, so the other 21.5 legs are covered in the second:
    // 990 + 215 = 1205 s.
    EXPECT_NEAR(1205.0, track.FindTimeIntoTrackByDistance(leg * 120.5).Value().Seconds(), 0.5);
    // The track has only 149 legs, so this distance lies past its end.
    EXPECT_FALSE(track.FindTimeIntoTrackByDistance(leg * 150).IsKnown());
    const Track_t empty;
    // Distance 0 is answered with time 0 even without points; a distance that cannot be reached is
    // unknown.
    EXPECT_EQ(0.0, empty.FindTimeIntoTrackByDistance(0).Value().Seconds());
    EXPECT_FALSE(empty.FindTimeIntoTrackByDistance(1).IsKnown());
    EXPECT_FALSE(TimedLine(10, 1000, false).FindTimeIntoTrackByDistance(leg).IsKnown());
}

TEST(TrackGeometry, OrderCountsAndLegs)
{
    // Segment starts begin chunks of their own.
    Track_t track;
    for (int i = 0; i < 260; ++i)
    {
        Trackpoint_t point = PointAt(0, i * 1000);
        point.mNewSegment = i == 30 || i == 150;
        track.push_back(point);
    }
    const Track_t& view = track;
    struct Case_t
    {
        int a, b;
    };
    // The pairs lie within a chunk, span several, cross the segment starts at 30 and 150, or end
    // at 260, the end iterator.
    for (const Case_t c : {Case_t{0, 260},
                           {0, 0},
                           {5, 29},
                           {29, 31},
                           {0, 130},
                           {129, 130},
                           {40, 160},
                           {150, 259},
                           {100, 260}})
    {
        const Track_t::const_iterator a = view.begin() + c.a;
        const Track_t::const_iterator b = view.begin() + c.b;
        EXPECT_EQ(c.b - c.a, view.distance(a, b)) << c.a << " " << c.b;
        EXPECT_EQ(c.b - c.a, track.distance(track.begin() + c.a, track.begin() + c.b));
        // The order is strict and the end iterator takes no part in it: {0, 0} and {0, 260} are
        // false both ways, though distance() accepts both.
        EXPECT_EQ(c.a < c.b && c.b < 260, Track_t::InOrder(a, b)) << c.a << " " << c.b;
        EXPECT_FALSE(Track_t::InOrder(b, a)) << c.a << " " << c.b;
    }
    const Track_t other = TimedLine(10);
    EXPECT_FALSE(Track_t::InOrder(other.begin(), view.begin() + 1));

    EXPECT_FALSE(view.LegVector(--view.end()).has_value());
    // Point 30 starts a new segment, yet point 29 still has a leg to it; only the last point has
    // none.
    const std::optional<geo::Vector_t> leg = view.LegVector(view.begin() + 29);
    ASSERT_TRUE(leg.has_value());
    EXPECT_NEAR(1000 * 0.009330691929342794, leg->Distance(), 1e-6);
    EXPECT_NEAR(90.0, leg->Bearing(), 1e-6);
}

std::size_t PositionCount(const TrackLine_t& line)
{
    std::size_t count = 0;
    line.ForEachPosition([&count](const geo::Position_t&) { ++count; });
    return count;
}

TEST(TrackGeometry, ZoomLinesByScale)
{
    // 1000 points a little more than a metre apart, in two segments.
    Track_t track;
    for (int i = 0; i < 1000; ++i)
    {
        Trackpoint_t point = PointAt(0, i * 108);
        point.mNewSegment = i == 500;
        track.push_back(point);
    }
    // Up to 800 the full line itself is returned, which comparing addresses proves; above that a
    // separate line is.
    EXPECT_EQ(&track.TrackLine(), &track.TrackLine(800.0));
    struct Case_t
    {
        double scale;
        std::size_t least, most;
    };
    // The track is about 1007 m long, so some 100 positions means one every 10 m, and 8 to 14
    // about one every 100 m. The step between the two lies just above 2500. Both segments remain
    // at each of these scales.
    for (const Case_t c : {Case_t{800.5, 90, 110}, {2500, 90, 110}, {2501, 8, 14}, {10000, 2, 4}})
    {
        const TrackLine_t& line = track.TrackLine(c.scale);
        EXPECT_NE(&track.TrackLine(), &line);
        EXPECT_EQ(2u, line.mSegments.size()) << c.scale;
        const std::size_t count = PositionCount(line);
        EXPECT_GE(count, c.least) << c.scale;
        EXPECT_LE(count, c.most) << c.scale;
    }
    for (const TrackLineSegment_t& segment : track.TrackLine(800.5).mSegments)
        for (const TrackLinePointBlock_t& block : segment.mBlocks)
        {
            EXPECT_LE(block.mPolyline.size(), 100u);
            // The box must match the thinned polyline exactly, not merely enclose it.
            EXPECT_TRUE(block.mBox.Equals(geo::Box_t(block.mPolyline)));
        }
    // Editing clears them; they come back when asked for.
    track.push_back(PointAt(0, 1000 * 108));
    EXPECT_GE(PositionCount(track.TrackLine(800.5)), 90u);
}

class Heights_t : public HeightIntf_t
{
public:
    // Depths west of 0, elevations from 0 to 99999 east, nothing further east.
    glo::Optional_t<double> Elevation(const geo::Position_t& position) const override
    {
        const std::int32_t lon = position.Lon().Value();
        // West of 0 this answers too, 90.0 at -10000, so such a point is offered both an elevation
        // and a depth. The integer division gives whole metres: 99000 yields 199.0.
        if (lon < 100000)
            return 100.0 + lon / 1000;
        return {};
    }
    glo::Optional_t<double> Depth(const geo::Position_t& position) const override
    {
        if (position.Lon().Value() < 0)
            return 7.0;
        return {};
    }
};

TEST(TrackGeometry, HeightsFromASource)
{
    Track_t track;
    for (int i = -10; i < 140; ++i)
    {
        Trackpoint_t point = PointAt(0, i * 1000);
        point.mAltitude = 50.0;
        track.push_back(point);
    }
    track.SetTrackToMapElevation(Heights_t());
    // Point 0 is at -10000, where both heights are on offer: the depth is taken and the altitude
    // is cleared.
    EXPECT_EQ(7.0, track[0].mDepth.Value());
    EXPECT_FALSE(track[0].mAltitude.IsKnown());
    EXPECT_EQ(100.0, track[10].mAltitude.Value());
    EXPECT_FALSE(track[10].mDepth.IsKnown());
    EXPECT_EQ(199.0, track[109].mAltitude.Value());
    // Point 110 is at 100000, where the source knows neither height, so it keeps the 50.0 it
    // started with.
    EXPECT_EQ(50.0, track[110].mAltitude.Value());
    EXPECT_FALSE(track[110].mDepth.IsKnown());
    EXPECT_EQ(199.0, track.Stats().mMaxElevation.Value());
    EXPECT_TRUE(track.ContainsAnyDepthInfo());
    const auto second = std::next(track.Chunks().begin());
    // The border point is stored in both chunks, and both copies must receive the same height.
    EXPECT_TRUE(second->front() == track.Chunks().front().back());
}

TEST(TrackGeometry, StartingLineJoinsACurrentBox)
{
    Track_t track = TimedLine(10);
    // Longitude 5000 is within the track's 0 to 9000; it is the latitude that lies outside. Asking
    // here also means the box has already been worked out when the starting line is set.
    EXPECT_FALSE(track.BoundingBox().Contains(PointAt(5000, 5000).Position()));
    track.StartingLine({PointAt(5000, 5000).Position(), PointAt(4000, 4000).Position()});
    EXPECT_TRUE(track.BoundingBox().Contains(PointAt(5000, 5000).Position()));
    EXPECT_TRUE(track.StartingLine().IsKnown());
}
} // namespace
} // namespace odb
