#include "ADV/adv_TrackDistances.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_GreatCircle.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_Vector3.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/tracks/odb_Trackpoint.h"
#include "ODB/waypoints/odb_Waypoint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace adv
{
namespace
{
// Metres from the first point to the point before the given one.
double LengthBefore(const odb::Track_t& track, const odb::Track_t::const_iterator& point)
{
    return track.Stats(track.begin(), point).Length();
}

// The fraction cut off; a length beyond the 32-bit range (a track read from a file can wind
// round the earth many times) stays at its top.
std::uint32_t WholeMetres(double metres)
{
    constexpr double scTop = std::numeric_limits<std::uint32_t>::max();
    return metres >= scTop ? std::numeric_limits<std::uint32_t>::max()
                           : static_cast<std::uint32_t>(metres);
}
} // namespace

std::uint32_t FindDistanceIntoTrack(const odb::Waypoint_t& waypoint, const odb::Track_t& track)
{
    const std::uint32_t byTime = FindDistanceIntoTrackByTime(waypoint, track);
    return byTime != 0 ? byTime : FindDistanceIntoTrackByLocation(waypoint.Position(), track);
}

std::uint32_t FindDistanceIntoTrackByTime(const odb::Waypoint_t& waypoint,
                                          const odb::Track_t& track)
{
    if (!waypoint.CreationTime().IsKnown())
        return 0;
    const odb::Track_t::const_iterator found =
        track.ClosestPoint(waypoint.Position(), waypoint.CreationTime().Value());
    if (found.IsEnd())
        return 0;
    return WholeMetres(LengthBefore(track, found));
}

std::uint32_t FindDistanceIntoTrackByLocation(const geo::Position_t& position,
                                              const odb::Track_t& track)
{
    const geo::Circle_t circle(position, geo::Semidiff_t(gcLocationSearchRadius));
    return WholeMetres(LengthBefore(track, track.ClosestPoint(circle)));
}

// The track's points as unit vectors in a k-d tree kept in one array: the median of each range
// splits it on the axis of its depth. A chord between unit vectors is never longer than the
// arc, and the flattening correction of an exact distance changes an arc by far less than
// scMargin, so an exact distance is at least scMargin * radius * chord: points whose chord
// exceeds best / (scMargin * radius) cannot be nearer than the best exact distance found.
class TrackPlacement_t::Index_t
{
public:
    explicit Index_t(const odb::Track_t& track)
    {
        for (auto point = track.begin(); point != track.end(); ++point)
        {
            mPoints.push_back({point->Position().Cartesian(), mIterators.size()});
            mIterators.push_back(point);
        }
        Build(0, mPoints.size(), 0);
    }

    bool Empty() const { return mPoints.empty(); }

    // The point nearest the position by exact distance, as Track_t::ClosestPoint(circle)
    // finds it; null when the search cannot be sure to agree with that one (a tie, or a point
    // near the edge of the circle or outside the box it searches).
    const odb::Track_t::const_iterator* Nearest(const geo::Circle_t& circle) const
    {
        const geo::Position_t& centre = circle.Centre();
        const glo::Vector3_t q = centre.Cartesian();
        // When no point's chord is shorter than the circle's radius, every exact distance is
        // at least scMargin * that radius, which is refused below: a waypoint far from the
        // track is answered without measuring the points.
        const double radius = circle.Radius().Value() * geo::gcMetresPerSemicircle;
        const double reach = radius / geo::gcEarthRadius;
        if (!AnyWithin(q, reach * reach, 0, mPoints.size(), 0))
            return nullptr;
        // The nearest by chord gives a first exact distance, then every point whose chord
        // could beat it is measured.
        double bestChord2 = std::numeric_limits<double>::max();
        std::size_t first = 0;
        NearestByChord(q, 0, mPoints.size(), 0, bestChord2, first);
        double best = geo::Distance(Position(first), centre);
        const double limit = best / (scMargin * geo::gcEarthRadius);
        std::vector<std::size_t> candidates;
        Within(q, limit * limit, 0, mPoints.size(), 0, candidates);
        std::size_t found = mPoints[first].mIndex;
        bool tie = false;
        for (const std::size_t at : candidates)
        {
            const std::size_t index = mPoints[at].mIndex;
            if (index == found)
                continue;
            const double d = geo::Distance(Position(at), centre);
            if (d < best)
            {
                best = d;
                found = index;
                tie = false;
            }
            else if (d == best)
                tie = true;
        }
        geo::Box_t box(centre, centre);
        box.InitBox(centre, circle.Radius(), circle.Radius());
        if (tie || !(best < scMargin * radius) || !box.Contains(mIterators[found]->Position()))
            return nullptr;
        return &mIterators[found];
    }

private:
    static constexpr double scMargin = 0.98;

    struct Point_t
    {
        glo::Vector3_t mVector;
        // The point's place along the track.
        std::size_t mIndex;
    };

    static double Axis(const glo::Vector3_t& v, int axis)
    {
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    }
    static double Chord2(const glo::Vector3_t& a, const glo::Vector3_t& b)
    {
        const double dx = a.x - b.x;
        const double dy = a.y - b.y;
        const double dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz;
    }
    const geo::Position_t& Position(std::size_t at) const
    {
        return mIterators[mPoints[at].mIndex]->Position();
    }

    void Build(std::size_t lo, std::size_t hi, int depth)
    {
        if (hi - lo < 2)
            return;
        const std::size_t mid = lo + (hi - lo) / 2;
        const int axis = depth % 3;
        std::nth_element(mPoints.begin() + static_cast<std::ptrdiff_t>(lo),
                         mPoints.begin() + static_cast<std::ptrdiff_t>(mid),
                         mPoints.begin() + static_cast<std::ptrdiff_t>(hi),
                         [axis](const Point_t& a, const Point_t& b)
                         { return Axis(a.mVector, axis) < Axis(b.mVector, axis); });
        Build(lo, mid, depth + 1);
        Build(mid + 1, hi, depth + 1);
    }

    void NearestByChord(const glo::Vector3_t& q, std::size_t lo, std::size_t hi, int depth,
                        double& best2, std::size_t& best) const
    {
        if (lo >= hi)
            return;
        const std::size_t mid = lo + (hi - lo) / 2;
        const double d2 = Chord2(q, mPoints[mid].mVector);
        if (d2 < best2 || (d2 == best2 && mPoints[mid].mIndex < mPoints[best].mIndex))
        {
            best2 = d2;
            best = mid;
        }
        const double diff = Axis(q, depth % 3) - Axis(mPoints[mid].mVector, depth % 3);
        const bool leftFirst = diff < 0;
        NearestByChord(q, leftFirst ? lo : mid + 1, leftFirst ? mid : hi, depth + 1, best2, best);
        if (diff * diff <= best2)
            NearestByChord(q, leftFirst ? mid + 1 : lo, leftFirst ? hi : mid, depth + 1, best2,
                           best);
    }

    // Whether some point's chord to q is shorter than the limit.
    bool AnyWithin(const glo::Vector3_t& q, double limit2, std::size_t lo, std::size_t hi,
                   int depth) const
    {
        if (lo >= hi)
            return false;
        const std::size_t mid = lo + (hi - lo) / 2;
        if (Chord2(q, mPoints[mid].mVector) < limit2)
            return true;
        const double diff = Axis(q, depth % 3) - Axis(mPoints[mid].mVector, depth % 3);
        if ((diff <= 0 || diff * diff < limit2) && AnyWithin(q, limit2, lo, mid, depth + 1))
            return true;
        return (diff >= 0 || diff * diff < limit2) && AnyWithin(q, limit2, mid + 1, hi, depth + 1);
    }

    void Within(const glo::Vector3_t& q, double limit2, std::size_t lo, std::size_t hi, int depth,
                std::vector<std::size_t>& found) const
    {
        if (lo >= hi)
            return;
        const std::size_t mid = lo + (hi - lo) / 2;
        if (Chord2(q, mPoints[mid].mVector) <= limit2)
            found.push_back(mid);
        const double diff = Axis(q, depth % 3) - Axis(mPoints[mid].mVector, depth % 3);
        if (diff <= 0 || diff * diff <= limit2)
            Within(q, limit2, lo, mid, depth + 1, found);
        if (diff >= 0 || diff * diff <= limit2)
            Within(q, limit2, mid + 1, hi, depth + 1, found);
    }

    std::vector<Point_t> mPoints;
    std::vector<odb::Track_t::const_iterator> mIterators;
};

// The length from the first point to the point before a given one, as LengthBefore gives it,
// without walking the track. Track_t::Stats(begin, point) sums, from the start, the first
// chunk's length, the lengths of the whole chunks after it, then the legs of the chunk of the
// point before up to that point (its stored length when that is the chunk's last point), the
// legs added one by one from 0. Both sums are kept here in that order: for each chunk after
// the first the length before it, and for each of its points the sum of its legs before it.
class TrackPlacement_t::Lengths_t
{
public:
    explicit Lengths_t(const odb::Track_t& track) : mTrack(track)
    {
        const odb::Track_t::const_iterator first = track.begin();
        if (first.IsEnd())
            return;
        double before = first.Chunk()->Stats(first.Point(), first.Chunk()->end()).Length();
        for (auto chunk = std::next(first.Chunk()); chunk != track.Chunks().end(); ++chunk)
        {
            Chunk_t& kept = mChunks[&*chunk];
            kept.mBefore = before;
            double legs = 0;
            for (auto point = chunk->begin(); point != chunk->end(); ++point)
            {
                kept.mLegs.push_back(legs);
                const auto next = std::next(point);
                if (next != chunk->end())
                    legs += odb::TrackSegment_t::Stats_t(*point, *next).Length();
            }
            before += chunk->Stats().Length();
        }
    }

    double Before(const odb::Track_t::const_iterator& point) const
    {
        // Up to the end the track's own length answers, which a device may have given.
        if (point == mTrack.begin() || point.IsEnd())
            return LengthBefore(mTrack, point);
        odb::Track_t::const_iterator previous = point;
        --previous;
        const auto kept = mChunks.find(&*previous.Chunk());
        // The point before lies in the first chunk: a short walk.
        if (kept == mChunks.end())
            return LengthBefore(mTrack, point);
        if (std::next(previous.Point()) == previous.Chunk()->end())
            return kept->second.mBefore + previous.Chunk()->Stats().Length();
        const auto at =
            static_cast<std::size_t>(std::distance(previous.Chunk()->begin(), previous.Point()));
        return kept->second.mBefore + kept->second.mLegs[at];
    }

private:
    struct Chunk_t
    {
        double mBefore = 0;
        std::vector<double> mLegs;
    };
    const odb::Track_t& mTrack;
    std::unordered_map<const odb::TrackSegment_t*, Chunk_t> mChunks;
};

// The chunks whose points' known times span a time, found through a tree over the chunks in
// track order that keeps each subtree's earliest and latest time: a search leaves out every
// subtree whose times cannot hold it, so a track whose times run on finds its chunk at once.
class TrackPlacement_t::Times_t
{
public:
    using Chunk_t = odb::Track_t::Chunks_t::const_iterator;

    explicit Times_t(const odb::Track_t& track)
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> spans;
        for (auto chunk = track.Chunks().begin(); chunk != track.Chunks().end(); ++chunk)
        {
            std::pair<std::int32_t, std::int32_t> span(std::numeric_limits<std::int32_t>::max(),
                                                       std::numeric_limits<std::int32_t>::min());
            for (const odb::Trackpoint_t& point : *chunk)
                if (point.mTime.IsKnown())
                {
                    span.first = std::min(span.first, point.mTime.Value().Get());
                    span.second = std::max(span.second, point.mTime.Value().Get());
                }
            if (chunk->size() >= 2 && span.first <= span.second)
            {
                mChunks.push_back(chunk);
                spans.push_back(span);
            }
        }
        while (mLeaves < mChunks.size())
            mLeaves *= 2;
        mSpans.assign(2 * mLeaves, {std::numeric_limits<std::int32_t>::max(),
                                    std::numeric_limits<std::int32_t>::min()});
        std::copy(spans.begin(), spans.end(),
                  mSpans.begin() + static_cast<std::ptrdiff_t>(mLeaves));
        for (std::size_t node = mLeaves - 1; node > 0; --node)
            mSpans[node] = {std::min(mSpans[2 * node].first, mSpans[2 * node + 1].first),
                            std::max(mSpans[2 * node].second, mSpans[2 * node + 1].second)};
    }

    // In track order.
    std::vector<Chunk_t> Spanning(glo::Time_t t) const
    {
        std::vector<Chunk_t> found;
        std::vector<std::size_t> open{1};
        while (!open.empty())
        {
            const std::size_t node = open.back();
            open.pop_back();
            if (t.Get() < mSpans[node].first || mSpans[node].second < t.Get())
                continue;
            if (node >= mLeaves)
                found.push_back(mChunks[node - mLeaves]);
            else
            {
                open.push_back(2 * node + 1);
                open.push_back(2 * node);
            }
        }
        return found;
    }

private:
    std::vector<Chunk_t> mChunks;
    std::size_t mLeaves = 1;
    // The earliest and latest time below each node; a node without times has none between.
    std::vector<std::pair<std::int32_t, std::int32_t>> mSpans;
};

TrackPlacement_t::TrackPlacement_t(const odb::Track_t& track)
    : mTrack(track), mIndex(std::make_unique<Index_t>(track)),
      mLengths(std::make_unique<Lengths_t>(track)), mTimes(std::make_unique<Times_t>(track))
{
}

TrackPlacement_t::~TrackPlacement_t() = default;

std::uint32_t TrackPlacement_t::Distance(const odb::Waypoint_t& waypoint) const
{
    const odb::Track_t::const_iterator atTime =
        waypoint.CreationTime().IsKnown()
            ? mTrack.ClosestPoint(waypoint.Position(), waypoint.CreationTime().Value(),
                                  mTimes->Spanning(waypoint.CreationTime().Value()))
            : mTrack.end();
    const std::uint32_t byTime = atTime.IsEnd() ? 0 : WholeMetres(mLengths->Before(atTime));
    if (byTime != 0)
        return byTime;
    const geo::Circle_t circle(waypoint.Position(), geo::Semidiff_t(gcLocationSearchRadius));
    const odb::Track_t::const_iterator* nearest =
        mIndex->Empty() ? nullptr : mIndex->Nearest(circle);
    return WholeMetres(
        mLengths->Before(nearest != nullptr ? *nearest : mTrack.ClosestPoint(circle)));
}

glo::Optional_t<double> FindDistanceIntoMainTrackByTime(const odb::Database_t& database,
                                                        const odb::TrackId_t& mainTrackId,
                                                        const glo::TimeSpan_t& offset)
{
    const auto track = database.trk_find(mainTrackId);
    if (track == database.trk_end())
        return {};
    const odb::Track_t::const_iterator found = track->second.PointAtOrGreaterThanTimeOffset(offset);
    if (found.IsEnd())
        return {};
    return LengthBefore(track->second, found);
}

glo::Optional_t<glo::TimeSpan_t> FindTimeIntoMainTrackByDistance(const odb::Database_t& database,
                                                                 const odb::TrackId_t& mainTrackId,
                                                                 double metres)
{
    const auto track = database.trk_find(mainTrackId);
    if (track == database.trk_end())
        return {};
    return track->second.FindTimeIntoTrackByDistance(metres);
}
} // namespace adv
