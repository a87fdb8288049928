/*
 * Exercises the thinning of tracks: the distance filter applied while points are appended, the
 * Douglas reduction to fixed tolerances or to a point count, and the chunk upkeep that erasing
 * relies on. The reduction is checked against slow reference versions kept here: a walk that
 * measures a span's deviations, a plain recursion, and repeated passes of that recursion. Input
 * comes from a seeded generator, so runs repeat exactly. After a reduction, even a cancelled one,
 * the track's size, statistics and line must still agree, and its first and last points stay.
 */
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Semicircle.h"
#include "ODB/settings/odb_Registry.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackFilter.h"
#include "ODB/tracks/tests/odb_TestTracks.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace odb
{
namespace
{
using test::PointAt;
using test::Points;

// Used as a tolerance it switches a criterion off, since no finite deviation is greater. Used as a
// minimum it means that no deviation exceeded its tolerance.
constexpr double gcLargest = std::numeric_limits<double>::max();
// Semicircles of longitude on the equator for a little more than one metre.
constexpr std::int32_t gcMetre = 108;

// Answers true from the given poll on.
class CancelAfterPolls_t : public thr::CancelRequestedFunctor_t
{
public:
    explicit CancelAfterPolls_t(int polls) : CancelRequestedFunctor_t(nullptr), mPolls(polls) {}
    // With 2 polls, the first two calls answer false and the third and later ones true. The
    // counter is mutable because the call operator is const.
    bool operator()() const override { return --mPolls < 0; }

private:
    mutable int mPolls;
};

const thr::CancelRequestedFunctor_t gcNever(nullptr);

Track_t TrackOfPoints(const std::vector<Trackpoint_t>& points)
{
    Track_t track;
    for (const Trackpoint_t& point : points)
        track.push_back(point);
    return track;
}

// A wandering track with altitudes and times (or positions alone), the same for every seed.
Track_t Wander(int count, unsigned seed = 7, bool positionsOnly = false)
{
    Track_t track;
    std::int32_t lat = 500000000;
    std::int32_t lon = 100000000;
    double altitude = 300;
    glo::Time_t time(1000000);
    for (int i = 0; i < count; ++i)
    {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every run.
        seed = seed * 1103515245u + 12345u;
        // The cast comes before the subtraction, as an unsigned result could not go below zero. A
        // latitude step lies between -1500 and 2500 and a longitude step between -1000 and 2000,
        // so the track drifts north-east while it wanders.
        lat += static_cast<std::int32_t>((seed >> 8) % 4001) - 1500;
        lon += static_cast<std::int32_t>((seed >> 4) % 3001) - 1000;
        altitude += static_cast<double>((seed >> 12) % 11) - 5;
        // At least 1 s passes between points, so no two neighbours share a time.
        time += glo::TimeSpan_t(1 + (seed >> 16) % 20);
        Trackpoint_t point = PointAt(lat, lon);
        // The altitude and time steps are computed either way, so a seed gives the same positions
        // with or without them.
        if (!positionsOnly)
        {
            point.mAltitude = altitude;
            point.mTime = time;
        }
        track.push_back(point);
    }
    return track;
}

Track_t::iterator Last(Track_t& track)
{
    // The track must not be empty. The reductions take the last point itself, not the end
    // iterator.
    return --track.end();
}

std::size_t LinePositions(const Track_t& track)
{
    std::size_t count = 0;
    track.TrackLine().ForEachPosition([&count](const geo::Position_t&) { ++count; });
    return count;
}

void ExpectConsistent(const Track_t& track)
{
    // Walking the points gives the reference count; the stored size, the statistics and the drawn
    // line must each match it.
    const std::size_t points = Points(track).size();
    EXPECT_EQ(points, track.size());
    EXPECT_EQ(points, track.Stats().mCount);
    EXPECT_EQ(points, LinePositions(track));
}

TEST(DistanceFilter, KeepsAPointEveryThresholdAndTheLastOne)
{
    Track_t track;
    track.ChangeFilter(DistanceFilter_t(3));
    // An entry is true when the append removed the point that was last until then. Point 2
    // replaces 1, as 1 is within 3 m of 0, and 3 replaces 2. Point 4 removes nothing, because 3 is
    // just over 3 m from 0 and is kept. The pattern repeats from there, and the newest point is in
    // the track at every moment.
    const bool removed[] = {false, false, true, true, false, true, true, false, true, true, false};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(removed[i], track.FilteredAppend(PointAt(0, i * gcMetre))) << i;
    const std::vector<Trackpoint_t> points = Points(track);
    const int kept[] = {0, 3, 6, 9, 10};
    ASSERT_EQ(std::size(kept), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(points[i] == PointAt(0, kept[i] * gcMetre)) << i;

    // The first point of an empty track is simply appended.
    Track_t single;
    single.ChangeFilter(DistanceFilter_t(3));
    EXPECT_FALSE(single.FilteredAppend(PointAt(1, 1)));
    EXPECT_EQ(1u, single.size());
    // The default filter keeps everything.
    Track_t plain;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(plain.FilteredAppend(PointAt(0, i)));
    EXPECT_EQ(5u, plain.size());
}

TEST(DistanceFilter, WorksAcrossChunksAndInCopies)
{
    Track_t track;
    track.ChangeFilter(DistanceFilter_t(3));
    for (int i = 0; i < 200; ++i)
        track.FilteredAppend(PointAt(0, i * gcMetre));
    // A copy's filter starts again from the copy's last point, which it then keeps.
    Track_t copy = track;
    for (int i = 200; i < 400; ++i)
    {
        track.FilteredAppend(PointAt(0, i * gcMetre));
        copy.FilteredAppend(PointAt(0, i * gcMetre));
    }
    std::vector<Trackpoint_t> expected;
    // 399 is a kept point and the last one.
    for (int i = 0; i < 400; i += 3)
        expected.push_back(PointAt(0, i * gcMetre));
    std::vector<Trackpoint_t> expectedCopy = expected;
    // Points 0, 3, ... 198 take indices 0 to 66, so the extra point 199 goes in at 67. After it
    // the copy keeps the same points as the other track, from 201 on.
    expectedCopy.insert(expectedCopy.begin() + 67, PointAt(0, 199 * gcMetre));
    for (const auto& [t, points] : {std::pair(&track, expected), std::pair(&copy, expectedCopy)})
    {
        EXPECT_TRUE(Points(*t) == points);
        ExpectConsistent(*t);
    }
}

TEST(TrackReduction, SmallCountsAndCountsAboveTheSize)
{
    struct Case_t
    {
        unsigned count;
        std::size_t size;
    };
    // Counts below 2 leave the track alone, as do counts that its 50 points already meet. A count
    // of 2 leaves just the ends.
    for (const Case_t c : {Case_t{0, 50}, {1, 50}, {2, 2}, {50, 50}, {80, 50}})
    {
        Track_t track = Wander(50);
        const std::vector<Trackpoint_t> before = Points(track);
        thr::Progress_t progress(50);
        track.DouglasFilter(track.begin(), Last(track), c.count, progress, gcNever, 10.0);
        const std::vector<Trackpoint_t> after = Points(track);
        ASSERT_EQ(c.size, after.size()) << c.count;
        EXPECT_TRUE(after.front() == before.front());
        EXPECT_TRUE(after.back() == before.back());
        ExpectConsistent(track);
    }
}

TEST(TrackReduction, StraightEvenLineGoesToItsEndsInOnePass)
{
    Track_t track;
    for (int i = 0; i < 300; ++i)
    {
        Trackpoint_t point = PointAt(0, i * 100 * gcMetre);
        point.mAltitude = 40.0;
        point.mTime = glo::Time_t(1000 + 10 * i);
        track.push_back(point);
    }
    Track_t fixed = track;
    thr::Progress_t progress(300);
    Track_t::ReductionReport_t report;
    track.DouglasFilter(track.begin(), Last(track), 3, progress, gcNever, 10.0, &report);
    EXPECT_EQ(2u, track.size());
    EXPECT_EQ(1u, report.mPasses);
    // Progress counts removed points: 300 less the 2 ends.
    EXPECT_EQ(298u, progress.Completed());
    ExpectConsistent(track);
    // Constant speed splits nothing either.
    fixed.DouglasFilter(fixed.begin(), Last(fixed), 10.0, 1.5, 0.5, progress, gcNever);
    EXPECT_EQ(2u, fixed.size());
}

TEST(TrackReduction, OnlyPointsAboveTheAltitudeChordSplit)
{
    struct Case_t
    {
        double height;
        std::size_t kept;
    };
    // The middle point lies on the line between the ends, so only altitude can split. The chord is
    // level at 100: 2.0 above it exceeds the tolerance of 1.5 and 1.0 does not. The sign matters,
    // and a dip of 50 m is still dropped.
    for (const Case_t c : {Case_t{2.0, 3}, {1.0, 2}, {-5.0, 2}, {-50.0, 2}})
    {
        std::vector<Trackpoint_t> points{PointAt(0, 0), PointAt(0, 100 * gcMetre),
                                         PointAt(0, 200 * gcMetre)};
        for (Trackpoint_t& point : points)
            point.mAltitude = 100.0;
        points[1].mAltitude = 100.0 + c.height;
        Track_t track = TrackOfPoints(points);
        thr::Progress_t progress;
        track.DouglasFilter(track.begin(), Last(track), 10.0, 1.5, gcLargest, progress, gcNever);
        EXPECT_EQ(c.kept, track.size()) << c.height;
    }
}

TEST(TrackReduction, LoopEndingWhereItStartsHasNoAltitudeSlope)
{
    std::vector<Trackpoint_t> points{PointAt(0, 0), PointAt(0, 100 * gcMetre), PointAt(0, 0)};
    points[0].mAltitude = 100.0;
    points[1].mAltitude = 90.0;
    points[2].mAltitude = 50.0;
    Track_t track = TrackOfPoints(points);
    double distance = 0;
    double altitude = 0;
    double speed = 0;
    Track_t::iterator farthest;
    // Both ends are at the same place, so a climb per metre would divide by zero; the altitude
    // deviation is expected to be 0 instead.
    track.CalcMaxDistanceFromLine(track.begin(), Last(track), distance, altitude, speed, farthest);
    EXPECT_EQ(0.0, altitude);
    thr::Progress_t progress;
    track.DouglasFilter(track.begin(), Last(track), 10.0, 1.5, gcLargest, progress, gcNever);
    // The middle point is about 100 m east, yet it goes: with no chord to follow, the offset is
    // taken in latitude only, and that is 0.
    EXPECT_EQ(2u, track.size());
}

TEST(TrackReduction, DeviationAcrossANorthSouthChordIsScaledByLatitude)
{
    const std::int32_t lat = 715827882; // 60 degrees
    struct Case_t
    {
        Trackpoint_t a, p, b;
        double metres;
    };
    const double scale = std::cos((lat + 10000) / geo::gcSemicirclesPerRadian);
    // In the first case the chord runs north and the point is off it in longitude, where a
    // semicircle at 60 degrees covers half the ground: about 4.67 m. In the second the offset is
    // in latitude and stays unscaled, about 9.33 m.
    const Case_t cases[] = {
        {PointAt(lat, 0), PointAt(lat + 10000, 1000), PointAt(lat + 20000, 0),
         1000 * scale * 0.009330691929342794},
        {PointAt(lat, 0), PointAt(lat + 1000, 10000), PointAt(lat, 20000),
         1000 * 0.009330691929342794},
    };
    for (const Case_t& c : cases)
    {
        Track_t track = TrackOfPoints({c.a, c.p, c.b});
        double distance = 0;
        double altitude = 0;
        double speed = 0;
        Track_t::iterator farthest;
        track.CalcMaxDistanceFromLine(track.begin(), Last(track), distance, altitude, speed,
                                      farthest);
        EXPECT_NEAR(c.metres, distance, 1e-9);
        EXPECT_TRUE(*farthest == c.p);
    }
}

// The deviations as a walk along the span finds them, each point measured: the greatest of
// each and the last point that raised one. The span's average speed is given.
void WalkedDeviations(Track_t::iterator first, Track_t::iterator last,
                      const glo::Optional_t<double>& averageSpeed, double (&deviation)[3],
                      Track_t::iterator& farthest)
{
    const Trackpoint_t& a = *first;
    const Trackpoint_t& b = *last;
    const double aLat = a.Position().Lat().Value();
    const double aLon = a.Position().Lon().Value();
    const double dlat = b.Position().Lat().Value() - aLat;
    const double dlon = b.Position().Lon().Value() - aLon;
    // The longer axis of the chord carries the slope, which keeps it within -1 and 1 and avoids
    // dividing by zero. The offset is then taken along the shorter axis, not at right angles to
    // the chord. With dlat 1000 and dlon 4000 the slope is 0.25, so a point at 700, 2000 is 700 -
    // 500 = 200 semicircles off.
    const bool flat = dlat == 0 || std::fabs(dlon) >= std::fabs(dlat);
    const double slope = dlat == 0 ? 0 : flat ? dlat / dlon : dlon / dlat;
    // Stays unknown when an end has no altitude or the ends coincide, and the altitude then plays
    // no part in the span.
    glo::Optional_t<double> climb;
    if (a.mAltitude.IsKnown() && b.mAltitude.IsKnown() &&
        geo::Distance(a.Position(), b.Position()) != 0)
        climb =
            (b.mAltitude.Value() - a.mAltitude.Value()) / geo::Distance(a.Position(), b.Position());
    deviation[0] = deviation[1] = deviation[2] = 0;
    farthest = first;
    for (Track_t::iterator p = first + 1; !(p == last); ++p)
    {
        const Track_t::iterator next = p + 1;
        // The speed is that of the leg after p. The leg into the last point is left out, and so is
        // the one from the first, since p starts after it. Equal times are skipped because they
        // would divide by zero.
        if (averageSpeed.IsKnown() && !(next == last) && p->mTime.IsKnown() &&
            next->mTime.IsKnown() && p->mTime.Value().Get() != next->mTime.Value().Get())
        {
            const double v =
                std::fabs(geo::Distance(p->Position(), next->Position()) /
                              std::fabs((next->mTime.Value() - p->mTime.Value()).Seconds()) -
                          averageSpeed.Value());
            if (v > deviation[2])
                deviation[2] = v, farthest = p;
        }
        const double pLat = p->Position().Lat().Value() - aLat;
        const double pLon = p->Position().Lon().Value() - aLon;
        if (p->mAltitude.IsKnown() && climb.IsKnown())
        {
            const double h = (p->mAltitude.Value() - a.mAltitude.Value()) -
                             climb.Value() * geo::Distance(a.Position(), p->Position());
            // The difference is signed, so only points above the chord count. The strict
            // comparison lets the earliest of equal points stand.
            if (h > deviation[1])
                deviation[1] = h, farthest = p;
        }
        const double offset = std::fabs(flat ? pLat - pLon * slope : pLon - pLat * slope);
        if (offset > deviation[0])
            deviation[0] = offset, farthest = p;
    }
    // The scaling happens once, after the walk, and uses the latitude of farthest, even if that
    // point was last raised by altitude or speed. Scaling each point by its own latitude would
    // give other values and break the exact comparison in the test below.
    if (!flat && deviation[0] > 0)
        deviation[0] *= std::cos(farthest->Position().Lat().Value() / geo::gcSemicirclesPerRadian);
    deviation[0] *= geo::gcMetresPerSemicircle;
}

TEST(TrackReduction, DeviationsAreThoseOfAWalkThatMeasuresEveryPoint)
{
    // Short and long spans (up to thousands of kilometres, where the altitude chord's bounds
    // widen), level and hilly altitudes, some missing, times and none.
    unsigned seed = 5;
    const auto next = [&seed]
    {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // Kind 0 has hilly altitudes and times, kind 1 is level, kind 2 lacks about a third of its
    // altitudes and kind 3 has no times. The time step can be 0, so equal neighbouring times occur
    // as well.
    for (const int step : {100, 20000, 600000})
        for (int kind = 0; kind < 4; ++kind)
        {
            Track_t track;
            std::int32_t lat = 100000000;
            std::int32_t lon = -200000000;
            double altitude = 100;
            glo::Time_t time(1000000);
            for (int i = 0; i < 800; ++i)
            {
                lat += static_cast<std::int32_t>(next() % (2 * step + 1)) - step + step / 10;
                lon += static_cast<std::int32_t>(next() % (2 * step + 1)) - step + step / 3;
                altitude += kind == 1 ? 0 : std::sin(i / 40.0) * 6 + double(next() % 5) - 2;
                time += glo::TimeSpan_t(double(next() % 4));
                Trackpoint_t point = PointAt(lat, lon);
                if (kind != 2 || next() % 3 != 0)
                    point.mAltitude = altitude;
                if (kind != 3)
                    point.mTime = time;
                track.push_back(point);
            }
            for (int s = 0; s < 60; ++s)
            {
                const unsigned a = s == 0 ? 0 : next() % 790;
                // The first span is the whole track. For the others b runs from a + 2 to 799, so
                // at least one point lies between the ends: with a = 789 it is 791 to 799.
                const unsigned b = s == 0 ? 799 : a + 2 + next() % (799 - a - 1);
                const Track_t::iterator first = track.begin() + a;
                const Track_t::iterator last = track.begin() + b;
                double deviation[3] = {};
                Track_t::iterator farthest;
                track.CalcMaxDistanceFromLine(first, last, deviation[0], deviation[1], deviation[2],
                                              farthest);
                double walked[3] = {};
                Track_t::iterator walkedFarthest;
                // Stats takes a half-open range, so the iterator has to be one past the span's
                // last point for that point to count.
                Track_t::const_iterator after = last + 1;
                WalkedDeviations(first, last, track.Stats(first, after).AverageSpeed(), walked,
                                 walkedFarthest);
                EXPECT_TRUE(farthest == walkedFarthest) << step << " " << kind << " " << a;
                // Distance and altitude must match to the last bit; speed is allowed a tiny
                // relative difference.
                EXPECT_EQ(deviation[0], walked[0]);
                EXPECT_EQ(deviation[1], walked[1]);
                EXPECT_NEAR(deviation[2], walked[2], 1e-9 * (1 + walked[2]));
            }
        }
}

// The recursion as written for the track, against which the stack of spans is checked.
struct Outcome_t
{
    // The three deviations hold the smallest one that exceeded its tolerance in the spans that
    // split, and gcLargest when there was none. kept counts the points kept between the ends.
    double distance = gcLargest;
    double altitude = gcLargest;
    double speed = gcLargest;
    unsigned kept = 0;
};

// Splits at the farthest point while a deviation exceeds its tolerance, and otherwise erases what
// lies between the ends. last is a reference because erasing can move the point it stands on, and
// the caller goes on using it.
void Recurse(Track_t& track, Track_t::iterator first, Track_t::iterator& last,
             const double (&tolerance)[3], Outcome_t& out)
{
    out = Outcome_t();
    Track_t::iterator second = first;
    // A span without points between its ends has nothing to measure or erase.
    if (first == last || ++second == last)
        return;
    double deviation[3] = {};
    Track_t::iterator farthest;
    track.CalcMaxDistanceFromLine(first, last, deviation[0], deviation[1], deviation[2], farthest);
    if (tolerance[0] < deviation[0] || tolerance[1] < deviation[1] || tolerance[2] < deviation[2])
    {
        Outcome_t left;
        Outcome_t right;
        // The left half goes first and updates farthest as it erases, so the right half starts
        // from an iterator that is still good.
        Recurse(track, first, farthest, tolerance, left);
        Recurse(track, farthest, last, tolerance, right);
        // A child's minimum counts only if this span exceeded the same tolerance. With tolerance
        // 10, a deviation of 50 here and 12 and gcLargest below, the result is 12; with a
        // deviation of 8 here it is gcLargest whatever the halves found.
        const auto least = [&](int c, double l, double r) {
            return tolerance[c] < deviation[c] ? std::min({deviation[c], l, r}) : gcLargest;
        };
        out.distance = least(0, left.distance, right.distance);
        out.altitude = least(1, left.altitude, right.altitude);
        out.speed = least(2, left.speed, right.speed);
        out.kept = left.kept + right.kept + 1;
    }
    else
        last = track.ErasePoints(second, last);
}

TEST(TrackReduction, StackOfSpansMatchesTheRecursion)
{
    const double tolerances[][3] = {{10.0, 1.5, gcLargest}, {40.0, 6.0, 0.8}, {200.0, 30.0, 3.0}};
    for (const auto& tolerance : tolerances)
    {
        Track_t track = Wander(3000);
        Track_t reference = track;
        double minimum[3] = {};
        unsigned kept = 0;
        thr::Progress_t progress(3000);
        // A named iterator, because the call updates it; the check at the end expects it still on
        // the last point.
        Track_t::iterator last = Last(track);
        track.DouglasFilterRec(track.begin(), last, tolerance[0], tolerance[1], tolerance[2],
                               minimum[0], minimum[1], minimum[2], kept, progress, gcNever);
        Outcome_t expected;
        Track_t::iterator referenceLast = Last(reference);
        Recurse(reference, reference.begin(), referenceLast, tolerance, expected);

        EXPECT_EQ(expected.distance, minimum[0]);
        EXPECT_EQ(expected.altitude, minimum[1]);
        EXPECT_EQ(expected.speed, minimum[2]);
        EXPECT_EQ(expected.kept, kept);
        const std::vector<Trackpoint_t> points = Points(track);
        // kept leaves out the two ends.
        EXPECT_EQ(kept + 2, points.size());
        EXPECT_EQ(Points(reference).size(), points.size());
        EXPECT_TRUE(Points(reference) == points);
        EXPECT_TRUE(*last == points.back());
    }
}

TEST(TrackReduction, ToACountKeepsTheEndsAndAgrees)
{
    for (const unsigned count : {1000u, 100u, 10u})
    {
        Track_t track = Wander(3000);
        const std::vector<Trackpoint_t> before = Points(track);
        thr::Progress_t progress(3000);
        Track_t::ReductionReport_t report;
        track.DouglasFilter(track.begin(), Last(track), count, progress, gcNever, 10.0, &report);
        EXPECT_LE(track.size(), count);
        EXPECT_GT(track.size(), 2u);
        EXPECT_GE(report.mPasses, 1u);
        const std::vector<Trackpoint_t> after = Points(track);
        EXPECT_TRUE(after.front() == before.front());
        EXPECT_TRUE(after.back() == before.back());
        EXPECT_EQ(3000 - track.size(), progress.Completed());
        ExpectConsistent(track);
        // Kept points keep their order.
        auto from = before.begin();
        for (const Trackpoint_t& point : after)
        {
            // Each search starts where the previous point was found, so a point out of order would
            // run to the end and fail the check.
            from = std::find(from, before.end(), point);
            ASSERT_NE(before.end(), from);
        }
    }
}

// The reduction to a count as passes that each run the recursion again over the points the
// pass before kept, its tolerances raised as the reduction raises them.
void ReduceByPasses(Track_t& track, unsigned count)
{
    // Speed is off from the start. Its minimum can never be greater than gcLargest, so it stays
    // off.
    double tolerance[3] = {10.0, 1.5, gcLargest};
    const double steps[3] = {10.0, 1.5, 0.0};
    // The count must be at least 2, since n includes both ends and cannot fall below that.
    for (std::size_t n = track.size(); n > count;)
    {
        Outcome_t out;
        Track_t::iterator last = Last(track);
        Recurse(track, track.begin(), last, tolerance, out);
        const double minimum[3] = {out.distance, out.altitude, out.speed};
        for (int c = 0; c < 3; ++c)
            if (minimum[c] > tolerance[c])
                tolerance[c] = minimum[c] + steps[c];
        n = out.kept + 2;
    }
}

TEST(TrackReduction, ToACountOnPositionsKeepsWhatPassesOverTheThinnedTrackKeep)
{
    for (const unsigned seed : {7u, 8u, 9u})
        for (const unsigned count : {1000u, 200u, 30u})
        {
            // Without altitudes and times, only distance can split a span.
            Track_t track = Wander(4000, seed, true);
            Track_t passes = track;
            thr::Progress_t progress(4000);
            track.DouglasFilter(track.begin(), Last(track), count, progress, gcNever, 10.0);
            ReduceByPasses(passes, count);
            EXPECT_TRUE(Points(track) == Points(passes)) << seed << " " << count;
            EXPECT_LE(track.size(), count);
        }
}

TEST(TrackReduction, CancelledTrackAgreesAndRoundTrips)
{
    Track_t track = Wander(3000);
    const std::vector<Trackpoint_t> before = Points(track);
    // Far fewer polls than the reduction needs, so it stops while more than the 50 wanted points
    // remain.
    const CancelAfterPolls_t cancel(200);
    thr::Progress_t progress(3000);
    EXPECT_THROW(track.DouglasFilter(track.begin(), Last(track), 50, progress, cancel, 10.0),
                 glo::Terminate_t);
    const std::vector<Trackpoint_t> points = Points(track);
    EXPECT_LE(points.size(), before.size());
    EXPECT_GT(points.size(), 50u);
    // Points removed before the exception stay removed, and progress agrees with what is left.
    EXPECT_EQ(3000 - points.size(), progress.Completed());
    ExpectConsistent(track);
    // The chunks must be left well filled too, although the work was cut short.
    EXPECT_FALSE(track.DeFragNeeded(eJoinSegments));

    test::TrackFolder_t folder;
    Track_t read;
    ASSERT_TRUE(folder.Read(folder.Write(track, folder.Folder()), read, folder.Folder()));
    EXPECT_EQ(points.size(), read.size());
    EXPECT_TRUE(Points(read) == points);

    // The fixed-tolerance form also throws, and the track agrees.
    Track_t fixed = Wander(500);
    EXPECT_THROW(fixed.DouglasFilter(fixed.begin(), Last(fixed), 10.0, 1.5, gcLargest, progress,
                                     CancelAfterPolls_t(20)),
                 glo::Terminate_t);
    ExpectConsistent(fixed);
}

// A spiral winding outwards, four points to a turn, whose chords keep cutting off a little of
// its outer end, so that a recursion would go about half as deep as the spiral has points.
Track_t Spiral(int count)
{
    Track_t track;
    for (int i = 0; i < count; ++i)
    {
        // 1.6 radians is a little more than a quarter turn, so the four arms slowly rotate as the
        // radius grows by 400 a point.
        const double angle = i * 1.6;
        const double radius = 20000.0 + 400.0 * i;
        track.push_back(PointAt(static_cast<std::int32_t>(radius * std::sin(angle)),
                                static_cast<std::int32_t>(radius * std::cos(angle))));
    }
    return track;
}

struct SpiralRun_t
{
    std::size_t size = 0;
    unsigned kept = 0;
    std::size_t depth = 0;
};

void* ReduceSpiral(void* arg)
{
    // Runs on the small-stack thread and makes no checks itself; the results go into the caller's
    // SpiralRun_t, to be read after the join.
    auto* run = static_cast<SpiralRun_t*>(arg);
    Track_t track = Spiral(5000);
    thr::Progress_t progress(5000);
    double minimum[3] = {};
    Track_t::iterator last = Last(track);
    // The final argument receives the greatest number of spans that were waiting at once.
    track.DouglasFilterRec(track.begin(), last, 10.0, 1.5, gcLargest, minimum[0], minimum[1],
                           minimum[2], run->kept, progress, gcNever, &run->depth);
    run->size = Points(track).size();
    return nullptr;
}

TEST(TrackReduction, DeepSpiralRunsOnASmallStack)
{
    // Far too small a stack for a recursion as deep as the spans waiting here.
    pthread_attr_t attributes;
    ASSERT_EQ(0, pthread_attr_init(&attributes));
    // With 2000 nested calls, 256 KiB would leave about 131 bytes for each, too little for
    // iterators, deviations and results.
    ASSERT_EQ(0, pthread_attr_setstacksize(&attributes, 256 * 1024));
    SpiralRun_t run;
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(&thread, &attributes, ReduceSpiral, &run));
    // The join has to come before run is read, and before it goes out of scope, because the thread
    // writes to it.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_GT(run.depth, 2000u);
    EXPECT_EQ(run.kept + 2, run.size);
}

TEST(TrackChunks, ErasePointsMendsTheChunks)
{
    const auto track = []
    {
        Track_t t;
        for (int i = 0; i < 250; ++i)
            t.push_back(PointAt(i, i));
        return t;
    };
    Track_t whole = track();
    whole.ErasePoints(whole.begin(), whole.end());
    // An emptied track still has one chunk, an empty one.
    ASSERT_EQ(1u, whole.Chunks().size());
    EXPECT_TRUE(whole.Chunks().front().empty());

    // Into the next chunk: the point erased up to ends the earlier chunk and heads the next.
    Track_t across = track();
    across.ErasePoints(across.begin() + 90, across.begin() + 105);
    auto chunk = across.Chunks().begin();
    // Points 0 to 89 remain, plus 105 as the shared border: 91.
    EXPECT_EQ(91u, chunk->size());
    EXPECT_TRUE(chunk->back() == PointAt(105, 105));
    EXPECT_TRUE(std::next(chunk)->front() == PointAt(105, 105));
    EXPECT_EQ(3u, across.Chunks().size());

    // A next chunk left with that one point goes.
    Track_t tail = track();
    tail.ErasePoints(tail.begin() + 150, tail.begin() + 249);
    ASSERT_EQ(2u, tail.Chunks().size());
    EXPECT_TRUE(tail.Chunks().back().back() == PointAt(249, 249));
    // The second chunk held 99 to 149, which is 51 points, and gains 249. The third would have had
    // only 249 left, a point the second now holds.
    EXPECT_EQ(52u, tail.Chunks().back().size());
}

TEST(TrackChunks, DeFragNeededByChunkSizes)
{
    struct Case_t
    {
        int points;
        SegmentHandling_t handling;
        bool needed;
    };
    // 238 points: chunks of 100, 100 and 40; 139 points: 100 and 40.
    for (const Case_t c : {Case_t{238, eJoinSegments, false},
                           {139, eJoinSegments, true},
                           {139, eSplitSegments, true},
                           {139, eKeepSegments, false}})
    {
        Track_t track;
        for (int i = 0; i < c.points; ++i)
            track.push_back(PointAt(i, i));
        EXPECT_EQ(c.needed, track.DeFragNeeded(c.handling)) << c.points << " " << c.handling;
    }
}

TEST(TrackChunks, DeFragRepacksUnlessSegmentsAreKept)
{
    const auto track = []
    {
        Track_t t;
        for (int i = 0; i < 129; ++i)
            t.push_back(PointAt(i, i));
        // 129 points make chunks of 100 and 30. The insertions all land in the first, which grows
        // to 150 without being split.
        for (int i = 0; i < 50; ++i)
            t.insert(t.begin() + 10, PointAt(-i, -i));
        return t;
    };
    Track_t kept = track();
    kept.DeFrag(eKeepSegments);
    EXPECT_EQ(150u, kept.Chunks().front().size());
    EXPECT_EQ(30u, kept.Chunks().back().size());

    Track_t packed = track();
    const std::vector<Trackpoint_t> before = Points(packed);
    packed.DeFrag(eJoinSegments);
    ASSERT_EQ(2u, packed.Chunks().size());
    EXPECT_EQ(100u, packed.Chunks().front().size());
    // 179 points repack into 100 and 80, with point 99 counted in both.
    EXPECT_EQ(80u, packed.Chunks().back().size());
    EXPECT_TRUE(packed.Chunks().back().front() == before[99]);
    EXPECT_TRUE(Points(packed) == before);
}
} // namespace
} // namespace odb
