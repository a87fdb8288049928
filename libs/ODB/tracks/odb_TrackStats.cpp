/*
 * Works out a track's statistics, for the whole track or a range of points, by adding up those of
 * its chunks. A full recalculation runs when either valid flag is unset and caches its results in
 * members of the const track. Figures supplied by a device are then laid over the cached
 * statistics, while shorter ranges are computed without them. Ascent and descent take their own
 * path: the points become a profile of distance against altitude, gaps in it are filled, and
 * geo::AscentDescent evaluates the result.
 */
#include "ODB/tracks/odb_Track.h"

#include "GEO/geo_AscentDescent.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"

#include <cmath>

namespace odb
{
namespace
{
using Stats_t = TrackSegment_t::Stats_t;

// Every chunk after the first shares its continuation copy with the chunk before.
void DropSharedPoint(Stats_t& stats)
{
    // Two chunks of 3 points each that share one point add up to 6, and this brings the count to
    // 5. The test keeps a count of zero from being lowered.
    if (stats.mCount != 0)
        --stats.mCount;
}

double LegLength(const Trackpoint_t& a, const Trackpoint_t& b)
{
    return geo::Vector_t(geo::Line_t(a.Position(), b.Position())).Distance();
}

// Fills unknown altitudes from the known ones around them, by distance.
void FillAltitudes(std::vector<std::pair<double, glo::Optional_t<double>>>& points,
                   std::vector<std::pair<double, double>>& profile)
{
    // The size of the list stands for "no known altitude yet", since no index can have that value.
    std::size_t before = points.size();
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (points[i].second.IsKnown())
        {
            before = i;
            profile.emplace_back(points[i].first, points[i].second.Value());
            continue;
        }
        std::size_t after = i + 1;
        while (after < points.size() && !points[after].second.IsKnown())
            ++after;
        double altitude = 0;
        // With nothing known before the gap, the first known altitude after it is used. At least
        // one altitude in the list must be known, or points[after] would lie past the end;
        // ProfileAscentDescent checks this before calling.
        if (before == points.size())
            altitude = points[after].second.Value();
        else if (after == points.size())
            altitude = points[before].second.Value();
        else
        {
            // Linear by distance: with 10 at distance 0 and 20 at distance 100, a point at
            // distance 30 gets 10 + 30 * 10 / 100 = 13.
            const double low = points[before].second.Value();
            const double high = points[after].second.Value();
            const double span = points[after].first - points[before].first;
            // Known altitudes at one distance: the run between them takes the earlier one.
            altitude = span == 0
                           ? low
                           : low + (points[i].first - points[before].first) * (high - low) / span;
        }
        profile.emplace_back(points[i].first, altitude);
    }
}
} // namespace

// Rebuilds all cached summary values from the chunks. The steps depend on each other: segments are
// loaded before the chunks are added up, and mPointCount is set before RecalcAscentDescent, which
// tests it. The valid flags are set last.
void Track_t::RecalcStats() const
{
    mStats = Stats_t();
    if (mPointCount != 0)
        LazyLoadSegments();
    bool first = true;
    for (const TrackSegment_t& chunk : mChunks)
    {
        mStats.add_back(chunk.Stats());
        if (!first)
            DropSharedPoint(mStats);
        first = false;
    }
    mArea = mStats.Area();
    mAverageSpeed = mStats.AverageSpeed();
    mBoundingBox = mStats.mBox;
    // The starting line can lie outside the recorded points, so mBoundingBox may be larger than
    // mStats.mBox.
    if (mStartingLine.IsKnown())
    {
        geo::Box_t line(mStartingLine.Value().first, mStartingLine.Value().second);
        line.Minimize();
        mBoundingBox = mBoundingBox.Union(line);
    }
    // These members take the values computed from the points. StatsNoRecalc changes only mStats,
    // so they do not pick up the device's distance or elapsed time there.
    mElapsedTime = mStats.mElapsedTime;
    mLength = mStats.mDistance;
    mPointCount = mStats.mCount;
    RecalcAscentDescent();
    mStartTime.MakeUnknown();
    if (mPointCount != 0 && !mChunks.empty() && !mChunks.front().empty())
        mStartTime = mChunks.front().front().mTime;
    mSummaryValid = true;
    mStatsValid = true;
}

const TrackSegment_t::Stats_t& Track_t::Stats() const
{
    if (!mSummaryValid || !mStatsValid)
        RecalcStats();
    return StatsNoRecalc();
}

// Writes the known device values into the cached mStats and returns a reference to it, so a later
// change to the cache shows through that reference. Values the device left unknown keep what
// mStats already holds. Repeating the call is harmless, as the same values are assigned again.
const TrackSegment_t::Stats_t& Track_t::StatsNoRecalc() const
{
    if (!mDeviceStats.IsKnown())
        return mStats;
    const DeviceTrackStats_t& device = mDeviceStats.Value();
    const auto seconds =
        [](const glo::Optional_t<std::uint32_t>& value, glo::Optional_t<glo::TimeSpan_t>& target)
    {
        if (value.IsKnown())
            target = glo::TimeSpan_t(value.Value());
    };
    if (device.Distance.IsKnown())
        mStats.mDistance = device.Distance.Value();
    seconds(device.TotalElapsedTime, mStats.mElapsedTime);
    seconds(device.MovingTime, mStats.mMovingTime);
    seconds(device.StoppedTime, mStats.mStoppedTime);
    if (device.MaxSpeed.IsKnown())
        mStats.mMaxSpeed = device.MaxSpeed;
    if (device.MaxElevation.IsKnown())
        mStats.mMaxElevation = device.MaxElevation;
    if (device.MinElevation.IsKnown())
        mStats.mMinElevation = device.MinElevation;
    return mStats;
}

// Takes the half-open range from first up to but not including last. Chunks that lie wholly inside
// it contribute their complete statistics, and only the two end chunks are evaluated in part.
TrackSegment_t::Stats_t Track_t::Stats(const_iterator first, const_iterator last) const
{
    if (mPointCount != 0)
        LazyLoadSegments();
    // The test against begin() also protects the step back from last below.
    if (first.IsEnd() || last == begin())
        return Stats_t();
    const_iterator p = last;
    --p;
    // One point has no leg, so only the count is set. This comes before the whole-track case, so a
    // track of a single point gets this result as well.
    if (p == first)
    {
        Stats_t single;
        single.mCount = 1;
        return single;
    }
    if (first == begin() && last.IsEnd())
        return Stats();
    if (first.Chunk() == p.Chunk())
        return first.Chunk()->Stats(first.Point(), std::next(p.Point()));
    // The range spans several chunks: the tail of the first, the whole chunks between, then the
    // head of the last. Each join counts the shared point twice, hence one drop after every
    // add_back.
    Stats_t stats = first.Chunk()->Stats(first.Point(), first.Chunk()->end());
    for (auto chunk = std::next(first.Chunk()); chunk != p.Chunk(); ++chunk)
    {
        stats.add_back(chunk->Stats());
        DropSharedPoint(stats);
    }
    stats.add_back(p.Chunk()->Stats(p.Chunk()->begin(), std::next(p.Point())));
    DropSharedPoint(stats);
    return stats;
}

// Covers the leg that starts at this point, as a range of two points. At the last point there is
// no leg, and the range holds that point alone.
TrackSegment_t::Stats_t Track_t::Stats(const_iterator it) const
{
    const_iterator next = it;
    ++next;
    if (!next.IsEnd())
        ++next;
    return Stats(it, next);
}

void Track_t::RecalcAscentDescent() const
{
    if (mPointCount == 0)
    {
        mAscent.MakeUnknown();
        mDescent.MakeUnknown();
        return;
    }
    double ascent = 0;
    double descent = 0;
    if (ProfileAscentDescent(begin(), end(), ascent, descent))
    {
        mAscent = ascent;
        mDescent = descent;
    }
}

// For the whole track the cached values come first, then the device's pair if both are known, and
// the profile last. This order is the opposite of StatsNoRecalc, where device values win. A
// shorter range goes straight to the profile.
bool Track_t::AscentDescent(const_iterator first, const_iterator last, double& ascent,
                            double& descent) const
{
    if (last == begin())
        return false;
    if (first == begin() && last.IsEnd())
    {
        if (!mSummaryValid)
            RecalcStats();
        if (mAscent.IsKnown() && mDescent.IsKnown())
        {
            ascent = mAscent.Value();
            descent = mDescent.Value();
            return true;
        }
        if (mDeviceStats.IsKnown() && mDeviceStats.Value().Ascent.IsKnown() &&
            mDeviceStats.Value().Descent.IsKnown())
        {
            ascent = mDeviceStats.Value().Ascent.Value();
            descent = mDeviceStats.Value().Descent.Value();
            return true;
        }
    }
    return ProfileAscentDescent(first, last, ascent, descent);
}

// Builds the profile with distances counted from first, which is at 0. Returns false and leaves
// both outputs untouched when there are fewer than two points or no known altitude.
bool Track_t::ProfileAscentDescent(const_iterator first, const_iterator last, double& ascent,
                                   double& descent) const
{
    if (first.IsEnd())
        return false;
    std::vector<std::pair<double, glo::Optional_t<double>>> points;
    bool anyAltitude = false;
    double distance = 0;
    const Trackpoint_t* previous = nullptr;
    for (const_iterator i = first; !(i == last); ++i)
    {
        if (previous != nullptr)
            distance += LegLength(*previous, *i);
        points.emplace_back(distance, i->mAltitude);
        anyAltitude = anyAltitude || i->mAltitude.IsKnown();
        // The pointer is used after the iterator has moved on, so dereferencing must give a
        // reference to the stored point, not to a copy inside the iterator.
        previous = &*i;
    }
    if (points.size() < 2 || !anyAltitude)
        return false;
    std::vector<std::pair<double, double>> profile;
    FillAltitudes(points, profile);
    return geo::AscentDescent(profile, ascent, descent, ContainsAnyTimeInfo());
}
} // namespace odb
