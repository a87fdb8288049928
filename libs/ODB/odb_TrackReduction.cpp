// Douglas-Peucker reduction of tracks, by horizontal distance, altitude and speed at once.
//
// The split of a span into two halves runs on an explicit stack of spans instead of
// recursion, so that a track whose every split keeps one end (a spiral) cannot overflow the
// call stack. Spans run in the order the recursion would take them, and the minimums come
// out the same: a deviation counts for a criterion when its own span and every span around
// it exceeded that criterion's tolerance.

#include "ODB/odb_Track.h"

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Assert.h"
#include "ODB/odb_TrackFilter.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace odb
{
namespace
{
constexpr double gcLargest = std::numeric_limits<double>::max();
constexpr double gcStartAltitudeTolerance = 1.5;
constexpr double gcDistanceStep = 10.0;
constexpr double gcAltitudeStep = 1.5;

enum Criterion_t
{
    eDistance,
    eAltitude,
    eSpeed,
    eCriteria
};

// A span waiting on the stack: its last point is the first point of the span at index last,
// or the caller's last iterator for the top span.
struct Span_t
{
    Track_t::iterator first;
    std::size_t last;
    // The criteria whose deviations in this span still count towards the minimums.
    std::array<bool, eCriteria> counts;
};
constexpr std::size_t gcTopSpan = std::numeric_limits<std::size_t>::max();

// The average speed of the leg from a to b, as its statistics give it.
glo::Optional_t<double> ReductionLegSpeed(const Trackpoint_t& a, const Trackpoint_t& b)
{
    if (!a.mTime.IsKnown() || !b.mTime.IsKnown())
        return {};
    const double elapsed = std::fabs((b.mTime.Value() - a.mTime.Value()).Seconds());
    if (elapsed == 0)
        return {};
    return geo::Distance(a.Position(), b.Position()) / elapsed;
}
} // namespace

void Track_t::ChangeFilter(const TrackFilterIntf_t& filter)
{
    mFilter = filter.Clone();
}

bool Track_t::FilteredAppend(const Trackpoint_t& point)
{
    return mFilter->Filter(*this, point);
}

Track_t::iterator Track_t::erase(iterator pos)
{
    iterator next = pos;
    ++next;
    return erase(pos, next);
}

void Track_t::CalcMaxDistanceFromLine(iterator first, iterator last, double& distance,
                                      double& altitude, double& speed, iterator& farthest) const
{
    const Trackpoint_t& a = *first;
    const Trackpoint_t& b = *last;
    const double aLat = a.Position().Lat().Value();
    const double aLon = a.Position().Lon().Value();
    const double dlat = b.Position().Lat().Value() - aLat;
    const double dlon = b.Position().Lon().Value() - aLon;
    bool flat = true;
    double slope = 0;
    if (dlat != 0)
    {
        flat = std::fabs(dlon) >= std::fabs(dlat);
        slope = flat ? dlat / dlon : dlon / dlat;
    }
    const_iterator afterLast = last;
    ++afterLast;
    const glo::Optional_t<double> averageSpeed = Stats(first, afterLast).AverageSpeed();
    // A chord of no length has no altitude slope.
    glo::Optional_t<double> altitudeSlope;
    if (a.mAltitude.IsKnown() && b.mAltitude.IsKnown())
    {
        const double chord = geo::Distance(a.Position(), b.Position());
        if (chord != 0)
            altitudeSlope = (b.mAltitude.Value() - a.mAltitude.Value()) / chord;
    }
    distance = 0;
    altitude = 0;
    speed = 0;
    farthest = first;
    iterator p = first;
    for (++p; !(p == last); ++p)
    {
        iterator next = p;
        ++next;
        if (averageSpeed.IsKnown() && !(next == last))
        {
            const glo::Optional_t<double> legSpeed = ReductionLegSpeed(*p, *next);
            if (legSpeed.IsKnown())
            {
                const double v = std::fabs(legSpeed.Value() - averageSpeed.Value());
                if (v > speed)
                {
                    speed = v;
                    farthest = p;
                }
            }
        }
        const double pLat = p->Position().Lat().Value() - aLat;
        const double pLon = p->Position().Lon().Value() - aLon;
        const double offset = flat ? pLat - pLon * slope : pLon - pLat * slope;
        if (p->mAltitude.IsKnown() && altitudeSlope.IsKnown())
        {
            const double h = (p->mAltitude.Value() - a.mAltitude.Value()) -
                             altitudeSlope.Value() * geo::Distance(a.Position(), p->Position());
            if (h > altitude)
            {
                altitude = h;
                farthest = p;
            }
        }
        if (std::fabs(offset) > distance)
        {
            distance = std::fabs(offset);
            farthest = p;
        }
    }
    if (!flat && distance > 0)
        distance *= std::cos(farthest->Position().Lat().Value() / geo::gcSemicirclesPerRadian);
    distance *= geo::gcMetresPerSemicircle;
}

void Track_t::DouglasFilterRec(iterator first, iterator& last, double distanceTolerance,
                               double altitudeTolerance, double speedTolerance, double& minDistance,
                               double& minAltitude, double& minSpeed, unsigned& kept,
                               thr::Progress_t& progress, const thr::CancelRequested_t& cancel,
                               std::size_t* depth)
{
    const std::array<double, eCriteria> tolerances{distanceTolerance, altitudeTolerance,
                                                   speedTolerance};
    std::array<double, eCriteria> minimums{gcLargest, gcLargest, gcLargest};
    kept = 0;
    std::vector<Span_t> spans{{first, gcTopSpan, {true, true, true}}};
    std::size_t greatest = 1;
    const auto store = [&]
    {
        minDistance = minimums[eDistance];
        minAltitude = minimums[eAltitude];
        minSpeed = minimums[eSpeed];
        if (depth != nullptr)
            *depth = greatest;
    };
    while (!spans.empty())
    {
        if (cancel())
        {
            store();
            throw glo::Terminate_t(__FILE__, __LINE__);
        }
        const Span_t span = spans.back();
        spans.pop_back();
        iterator& spanLast = span.last == gcTopSpan ? last : spans[span.last].first;
        iterator second = span.first;
        if (span.first == spanLast || (++second) == spanLast)
            continue;
        std::array<double, eCriteria> deviations{};
        iterator farthest;
        CalcMaxDistanceFromLine(span.first, spanLast, deviations[eDistance], deviations[eAltitude],
                                deviations[eSpeed], farthest);
        std::array<bool, eCriteria> split{};
        for (int c = 0; c < eCriteria; ++c)
            split[c] = tolerances[c] < deviations[c];
        if (split[eDistance] || split[eAltitude] || split[eSpeed])
        {
            std::array<bool, eCriteria> counts{};
            for (int c = 0; c < eCriteria; ++c)
            {
                counts[c] = span.counts[c] && split[c];
                if (counts[c])
                    minimums[c] = std::min(minimums[c], deviations[c]);
            }
            ++kept;
            // The second half first, so that the first half runs first and moves its end.
            spans.push_back({farthest, span.last, counts});
            spans.push_back({span.first, spans.size() - 1, counts});
            greatest = std::max(greatest, spans.size());
        }
        else
        {
            const int between = distance(second, spanLast);
            spanLast = ErasePoints(second, spanLast);
            // The whole-track statistics that a top span reads must not be the old ones.
            mSummaryValid = false;
            mStatsValid = false;
            progress.Increment(static_cast<std::uint32_t>(between));
        }
    }
    store();
}

void Track_t::AfterReduction()
{
    InvalidateTrackLines();
    mSegmentsChanged = true;
    RecalcStats();
    mMetaValid = false;
    if (DeFragNeeded())
        DeFrag();
}

void Track_t::DouglasFilter(iterator first, iterator last, unsigned count,
                            thr::Progress_t& progress, const thr::CancelRequested_t& cancel,
                            const double& distanceTolerance, ReductionReport_t* report)
{
    LazyLoadSegments();
    glo::Assert(!last.IsEnd(), __FILE__, __LINE__);
    if (count <= 1)
        return;
    if (count == 2)
    {
        iterator second = first;
        erase(++second, last);
        return;
    }
    unsigned n = static_cast<unsigned>(distance(first, last)) + 1;
    double distanceLimit = distanceTolerance;
    double altitudeLimit = gcStartAltitudeTolerance;
    double speedLimit = gcLargest;
    ReductionReport_t done;
    try
    {
        while (n > count)
        {
            double minDistance = 0;
            double minAltitude = 0;
            double minSpeed = 0;
            unsigned kept = 0;
            std::size_t depth = 0;
            done.mDistanceTolerance = distanceLimit;
            ++done.mPasses;
            DouglasFilterRec(first, last, distanceLimit, altitudeLimit, speedLimit, minDistance,
                             minAltitude, minSpeed, kept, progress, cancel, &depth);
            done.mDepth = std::max(done.mDepth, depth);
            if (minDistance > distanceLimit)
                distanceLimit = minDistance + gcDistanceStep;
            if (minAltitude > altitudeLimit)
                altitudeLimit = minAltitude + gcAltitudeStep;
            if (minSpeed > speedLimit)
                speedLimit = minSpeed;
            n = kept + 2;
        }
    }
    catch (const glo::Terminate_t&)
    {
        AfterReduction();
        throw;
    }
    AfterReduction();
    if (report != nullptr)
        *report = done;
}

void Track_t::DouglasFilter(iterator first, iterator last, const double& distanceTolerance,
                            const double& altitudeTolerance, const double& speedTolerance,
                            thr::Progress_t& progress, const thr::CancelRequested_t& cancel)
{
    LazyLoadSegments();
    glo::Assert(!last.IsEnd(), __FILE__, __LINE__);
    if (size() < 2)
        return;
    double minDistance = 0;
    double minAltitude = 0;
    double minSpeed = 0;
    unsigned kept = 0;
    try
    {
        DouglasFilterRec(first, last, distanceTolerance, altitudeTolerance, speedTolerance,
                         minDistance, minAltitude, minSpeed, kept, progress, cancel);
    }
    catch (const glo::Terminate_t&)
    {
        AfterReduction();
        throw;
    }
    AfterReduction();
}
} // namespace odb
