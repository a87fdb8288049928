// Douglas-Peucker reduction of tracks, by horizontal distance, altitude and speed at once.
//
// The splits are ranked once: the recursion runs over the track as it stands, on an explicit
// stack of spans instead of the call stack (a track whose every split keeps one end, a spiral,
// would otherwise overflow it), and keeps every span it splits with its deviations and the
// point it splits at. A pass with given tolerances then reads no point again: it keeps the
// splits whose own span and every span around them exceed a tolerance, and the minimums come
// out as the recursion's: a deviation counts for a criterion when its own span and every span
// around it exceeded that criterion's tolerance. The reduction to a count cuts the ranking at
// each tolerance its loop tries, and erases the points left out once, at the end.

#include "ODB/tracks/odb_Track.h"

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Semicircle.h"
#include "GEO/geo_Vector.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Vector3.h"
#include "ODB/tracks/odb_TrackFilter.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
constexpr std::uint32_t gcNoSplit = std::numeric_limits<std::uint32_t>::max();

enum Criterion_t
{
    eDistance,
    eAltitude,
    eSpeed,
    eCriteria
};

using Values_t = std::array<double, eCriteria>;
using Counts_t = std::array<bool, eCriteria>;

// Chords of the unit sphere up to this long span arcs of less than 0.002 radians (12.7 km),
// where the arc has no flattening correction, and of less than 0.61 radians (3,900 km).
constexpr double gcShortChord = 0.002;
constexpr double gcLongChord = 0.6;
// The flattening correction of an arc of up to 0.61 radians is less than this share of it.
constexpr double gcFlatteningShare = 0.01;
// Metres that cover the rounding of either way of measuring an arc.
constexpr double gcArcMargin = 1e-6;

// Bounds of the height of a point above the altitude chord, rise - climb * its arc from the
// span's first point, from the straight line c between their unit vectors. No arc is shorter
// than c, and one of up to 0.61 radians is longer by less than c^3 / 20 (2 asin(c / 2) =
// c + c^3 / 24 + ...); the flattening correction adds nothing below 0.002 radians and less
// than a hundredth of the arc up to 0.61 (with a sine at most the arc, (3 s (p - q) -
// sigma (p + q)) / 4 f has p below 2.2 and q at most 2). False for a longer line: the arc
// is measured then.
bool HeightBounds(double rise, double climb, const glo::Vector3_t& a, const glo::Vector3_t& b,
                  double& low, double& high)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(chord <= gcLongChord))
        return false;
    const double flattening = chord <= gcShortChord ? 0 : gcFlatteningShare;
    const double line = chord * geo::gcEarthRadius;
    const double shortest = line * (1 - flattening) * (1 - 1e-9) - gcArcMargin;
    const double longest =
        line * (1 + chord * chord / 20) * (1 + flattening) * (1 + 1e-9) + gcArcMargin;
    high = rise - climb * (climb > 0 ? shortest : longest) + gcArcMargin;
    low = rise - climb * (climb > 0 ? longest : shortest) - gcArcMargin;
    return true;
}

// The points of the stretch reduced, by index, with what the deviations read of them, held
// close together: the recursion reads every point once per level of its spans.
class Stretch_t
{
public:
    // From first to last, both included, of the track.
    Stretch_t(const Track_t& track, Track_t::const_iterator first, Track_t::const_iterator last)
    {
        std::vector<glo::Optional_t<glo::Time_t>> times;
        // The stretch holds no more points than the track.
        mPoints.reserve(track.size());
        times.reserve(track.size());
        for (Track_t::const_iterator p = first;; ++p)
        {
            const geo::Position_t& position = p->Position();
            mPoints.push_back({position.Lat().Value(), position.Lon().Value(),
                               p->mAltitude.IsKnown() ? p->mAltitude.Value() : gcUnknown,
                               position.Cartesian()});
            times.push_back(p->mTime);
            if (p == last)
                break;
        }
        // A device's figures stand for the whole track's statistics.
        Track_t::const_iterator after = last;
        if (track.DeviceStats().IsKnown() && first == track.begin() && (++after).IsEnd())
            mDeviceTrack = &track;
        mSpeeds.assign(mPoints.size(), gcUnknown);
        mLegs.resize(mPoints.size() - 1);
        for (std::size_t i = 0; i + 1 < mPoints.size(); ++i)
        {
            if (!times[i].IsKnown() || !times[i + 1].IsKnown())
                continue;
            // As the leg's statistics give them: the length is the great-circle distance.
            Leg_t& leg = mLegs[i];
            leg.mLength = geo::Distance(mPoints[i].mUnit, mPoints[i + 1].mUnit);
            leg.mElapsed = std::fabs((times[i + 1].Value() - times[i].Value()).Seconds());
            if (leg.mElapsed != 0)
                mSpeeds[i] = leg.mLength / leg.mElapsed;
            mTimed = true;
        }
        // Without a timed leg no span has an average speed: the lengths are not needed.
        if (mTimed)
            for (std::size_t i = 0; i + 1 < mPoints.size(); ++i)
                if (std::isnan(mLegs[i].mElapsed))
                    mLegs[i].mLength = geo::Distance(mPoints[i].mUnit, mPoints[i + 1].mUnit);
    }

    std::size_t size() const { return mPoints.size(); }

    // The deviations of the points strictly between a and b from the chord: metres across
    // it, metres above the altitude chord, metres per second off the span's average speed;
    // the point that raised one of them last.
    Values_t Deviations(std::size_t a, std::size_t b, std::size_t& farthest) const
    {
        const Point_t& first = mPoints[a];
        const Point_t& last = mPoints[b];
        const double aLat = first.mLat;
        const double aLon = first.mLon;
        const double dlat = last.mLat - aLat;
        const double dlon = last.mLon - aLon;
        bool flat = true;
        double slope = 0;
        if (dlat != 0)
        {
            flat = std::fabs(dlon) >= std::fabs(dlat);
            slope = flat ? dlat / dlon : dlon / dlat;
        }
        const glo::Optional_t<double> averageSpeed = AverageSpeed(a, b);
        // A chord of no length has no altitude slope.
        glo::Optional_t<double> altitudeSlope;
        if (!std::isnan(first.mAltitude) && !std::isnan(last.mAltitude))
        {
            const double chord = geo::Distance(first.mUnit, last.mUnit);
            if (chord != 0)
                altitudeSlope = (last.mAltitude - first.mAltitude) / chord;
        }
        // The recursion splits at the point that raised one of the three greatest deviations
        // last as it walked the span: the latest of the three points where each greatest
        // deviation was first reached.
        Values_t deviations{};
        std::array<std::size_t, eCriteria> reached{a, a, a};
        // The heights are bounded first and only those that may be the greatest measured.
        mHeights.clear();
        double lowest = -std::numeric_limits<double>::infinity();
        for (std::size_t i = a + 1; i < b; ++i)
        {
            const Point_t& p = mPoints[i];
            if (averageSpeed.IsKnown() && i + 1 != b && !std::isnan(mSpeeds[i]))
            {
                const double v = std::fabs(mSpeeds[i] - averageSpeed.Value());
                if (v > deviations[eSpeed])
                {
                    deviations[eSpeed] = v;
                    reached[eSpeed] = i;
                }
            }
            const double pLat = p.mLat - aLat;
            const double pLon = p.mLon - aLon;
            const double offset = flat ? pLat - pLon * slope : pLon - pLat * slope;
            if (std::fabs(offset) > deviations[eDistance])
            {
                deviations[eDistance] = std::fabs(offset);
                reached[eDistance] = i;
            }
            if (std::isnan(p.mAltitude) || !altitudeSlope.IsKnown())
                continue;
            const double rise = p.mAltitude - first.mAltitude;
            const double climb = altitudeSlope.Value();
            Height_t height{i, rise, rise, rise, rise};
            // On a level chord the height is the rise whatever the arc.
            if (climb != 0 &&
                !HeightBounds(rise, climb, first.mUnit, p.mUnit, height.mLow, height.mHigh))
            {
                height.mLow = height.mHigh = rise - climb * geo::Distance(first.mUnit, p.mUnit);
                height.mExact = height.mLow;
            }
            else if (climb != 0)
                height.mExact = std::numeric_limits<double>::quiet_NaN();
            lowest = std::max(lowest, height.mLow);
            // Only a height above 0 and not below another's bound can be the greatest.
            if (height.mHigh > 0 && height.mHigh >= lowest)
                mHeights.push_back(height);
        }
        for (Height_t& height : mHeights)
        {
            if (height.mHigh < lowest || !(height.mHigh > deviations[eAltitude]))
                continue;
            if (std::isnan(height.mExact))
                height.mExact =
                    height.mRise -
                    altitudeSlope.Value() * geo::Distance(first.mUnit, mPoints[height.mAt].mUnit);
            if (height.mExact > deviations[eAltitude])
            {
                deviations[eAltitude] = height.mExact;
                reached[eAltitude] = height.mAt;
            }
        }
        farthest = *std::max_element(reached.begin(), reached.end());
        if (!flat && deviations[eDistance] > 0)
            deviations[eDistance] *= std::cos(mPoints[farthest].mLat / geo::gcSemicirclesPerRadian);
        deviations[eDistance] *= geo::gcMetresPerSemicircle;
        return deviations;
    }

private:
    // Not a number stands for an unknown altitude, time or speed: an altitude of the track
    // that is not a number changes no deviation either.
    static constexpr double gcUnknown = std::numeric_limits<double>::quiet_NaN();

    struct Point_t
    {
        std::int32_t mLat;
        std::int32_t mLon;
        double mAltitude;
        // On the unit sphere, for the distances from a span's first point.
        glo::Vector3_t mUnit;
    };
    struct Leg_t
    {
        double mLength = 0;
        double mElapsed = gcUnknown;
    };
    // A point's height above the altitude chord of a span: bounds, and the height once
    // measured (not a number before).
    struct Height_t
    {
        std::size_t mAt;
        double mRise;
        double mLow;
        double mHigh;
        double mExact = 0;
    };

    // The span's length over its elapsed time, as its statistics give it: every leg's length,
    // the time of the legs timed at both ends; a device's figures for the whole track.
    glo::Optional_t<double> AverageSpeed(std::size_t a, std::size_t b) const
    {
        if (mDeviceTrack != nullptr && a == 0 && b + 1 == size())
            return mDeviceTrack->Stats().AverageSpeed();
        if (!mTimed)
            return {};
        double length = 0;
        glo::Optional_t<double> elapsed;
        for (std::size_t i = a; i < b; ++i)
        {
            length += mLegs[i].mLength;
            if (!std::isnan(mLegs[i].mElapsed))
                elapsed = (elapsed.IsKnown() ? elapsed.Value() : 0.0) + mLegs[i].mElapsed;
        }
        if (!elapsed.IsKnown() || elapsed.Value() == 0)
            return {};
        return length / elapsed.Value();
    }

    std::vector<Point_t> mPoints;
    // The speed of the leg from each point to the next.
    std::vector<double> mSpeeds;
    std::vector<Leg_t> mLegs;
    // Room for the heights of a span, kept between spans.
    mutable std::vector<Height_t> mHeights;
    // Some leg is timed at both ends.
    bool mTimed = false;
    // The track, when the stretch is all of it and a device gave its figures.
    const Track_t* mDeviceTrack = nullptr;
};

bool Splits(const Values_t& deviations, const Values_t& tolerances)
{
    for (int c = 0; c < eCriteria; ++c)
        if (tolerances[c] < deviations[c])
            return true;
    return false;
}

// What a pass with given tolerances keeps.
struct Cut_t
{
    // Splits kept, the ends left out.
    unsigned mKept = 0;
    Values_t mMinimums{gcLargest, gcLargest, gcLargest};
};

// The splits of a stretch: every span that the recursion with the widest tolerances to come
// splits, and how.
class Ranking_t
{
public:
    // Splits every span of the stretch that exceeds one of the tolerances; the passes cut it
    // at tolerances no smaller. Tests the cancel request before each span.
    Ranking_t(const Stretch_t& stretch, const Values_t& tolerances,
              const thr::CancelRequested_t& cancel)
    {
        // A span waiting, and the half of the split whose span it is (none for the top).
        struct Pending_t
        {
            std::uint32_t a;
            std::uint32_t b;
            std::uint32_t parent;
            std::uint32_t half;
        };
        std::vector<Pending_t> pending{
            {0, static_cast<std::uint32_t>(stretch.size() - 1), gcNoSplit, 0}};
        while (!pending.empty())
        {
            if (cancel())
                throw glo::Terminate_t(__FILE__, __LINE__);
            const Pending_t span = pending.back();
            pending.pop_back();
            if (span.b - span.a < 2)
                continue;
            std::size_t farthest = span.a;
            const Values_t deviations = stretch.Deviations(span.a, span.b, farthest);
            if (!Splits(deviations, tolerances))
                continue;
            const auto index = static_cast<std::uint32_t>(mSplits.size());
            (span.parent == gcNoSplit ? mRoot : mSplits[span.parent].mHalves[span.half]) = index;
            const auto at = static_cast<std::uint32_t>(farthest);
            mSplits.push_back({deviations, at});
            pending.push_back({at, span.b, index, 1});
            pending.push_back({span.a, at, index, 0});
            mDepth = std::max(mDepth, pending.size());
        }
    }

    // The greatest number of spans waiting at once.
    std::size_t Depth() const { return mDepth; }

    // What the recursion with these tolerances keeps.
    Cut_t Cut(const Values_t& tolerances) const
    {
        Cut_t cut;
        Walk(tolerances,
             [&](const Split_t& split, const Counts_t& counts)
             {
                 ++cut.mKept;
                 for (int c = 0; c < eCriteria; ++c)
                     if (counts[c])
                         cut.mMinimums[c] = std::min(cut.mMinimums[c], split.mDeviations[c]);
             });
        return cut;
    }

    // Whether each point of the stretch is kept by the recursion with these tolerances.
    std::vector<bool> Kept(const Values_t& tolerances, std::size_t size) const
    {
        std::vector<bool> kept(size, false);
        kept.front() = true;
        kept.back() = true;
        Walk(tolerances, [&](const Split_t& split, const Counts_t&) { kept[split.mAt] = true; });
        return kept;
    }

private:
    struct Split_t
    {
        Values_t mDeviations;
        std::uint32_t mAt;
        // The splits of the first and the second half.
        std::array<std::uint32_t, 2> mHalves{gcNoSplit, gcNoSplit};
    };

    // Calls the visit for every split the tolerances keep, with the criteria whose deviations
    // count towards the minimums there.
    template <class Visit> void Walk(const Values_t& tolerances, Visit visit) const
    {
        std::vector<std::pair<std::uint32_t, Counts_t>> pending;
        if (mRoot != gcNoSplit)
            pending.push_back({mRoot, {true, true, true}});
        while (!pending.empty())
        {
            const auto [index, around] = pending.back();
            pending.pop_back();
            const Split_t& split = mSplits[index];
            if (!Splits(split.mDeviations, tolerances))
                continue;
            Counts_t counts{};
            for (int c = 0; c < eCriteria; ++c)
                counts[c] = around[c] && tolerances[c] < split.mDeviations[c];
            visit(split, counts);
            for (const std::uint32_t half : split.mHalves)
                if (half != gcNoSplit)
                    pending.push_back({half, counts});
        }
    }

    std::vector<Split_t> mSplits;
    std::uint32_t mRoot = gcNoSplit;
    std::size_t mDepth = 1;
};

// Erases the points of the stretch from first that are not kept, one run at a time; the
// stretch's last point. Tests the cancel request before each run: what was erased stays so.
Track_t::iterator EraseLeftOut(Track_t& track, Track_t::iterator first,
                               const std::vector<bool>& kept, thr::Progress_t& progress,
                               const thr::CancelRequested_t& cancel)
{
    Track_t::iterator at = first;
    for (std::size_t i = 0; i + 1 < kept.size();)
    {
        std::size_t next = i + 1;
        while (!kept[next])
            ++next;
        const std::size_t between = next - i - 1;
        if (between == 0)
            ++at;
        else
        {
            if (cancel())
                throw glo::Terminate_t(__FILE__, __LINE__);
            Track_t::iterator from = at;
            ++from;
            at = track.ErasePoints(from, from + between);
            progress.Increment(static_cast<std::uint32_t>(between));
        }
        i = next;
    }
    return at;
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
    const Stretch_t stretch(*this, first, last);
    std::size_t at = 0;
    const Values_t deviations = stretch.Deviations(0, stretch.size() - 1, at);
    distance = deviations[eDistance];
    altitude = deviations[eAltitude];
    speed = deviations[eSpeed];
    farthest = first + at;
}

void Track_t::DouglasFilterRec(iterator first, iterator& last, double distanceTolerance,
                               double altitudeTolerance, double speedTolerance, double& minDistance,
                               double& minAltitude, double& minSpeed, unsigned& kept,
                               thr::Progress_t& progress, const thr::CancelRequested_t& cancel,
                               std::size_t* depth)
{
    const Values_t tolerances{distanceTolerance, altitudeTolerance, speedTolerance};
    const Stretch_t stretch(*this, first, last);
    const Ranking_t ranking(stretch, tolerances, cancel);
    if (depth != nullptr)
        *depth = ranking.Depth();
    const Cut_t cut = ranking.Cut(tolerances);
    minDistance = cut.mMinimums[eDistance];
    minAltitude = cut.mMinimums[eAltitude];
    minSpeed = cut.mMinimums[eSpeed];
    kept = cut.mKept;
    // The whole-track statistics must not be the old ones.
    mSummaryValid = false;
    mStatsValid = false;
    last = EraseLeftOut(*this, first, ranking.Kept(tolerances, stretch.size()), progress, cancel);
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
    ReductionReport_t done;
    try
    {
        const Stretch_t stretch(*this, first, last);
        if (stretch.size() > count)
        {
            // Each pass keeps a part of what the one before kept: the widest ranking needed is
            // the first pass's.
            Values_t tolerances{distanceTolerance, gcStartAltitudeTolerance, gcLargest};
            const Ranking_t ranking(stretch, tolerances, cancel);
            done.mDepth = ranking.Depth();
            Values_t cutAt = tolerances;
            for (std::size_t n = stretch.size(); n > count;)
            {
                if (cancel())
                    throw glo::Terminate_t(__FILE__, __LINE__);
                cutAt = tolerances;
                done.mDistanceTolerance = tolerances[eDistance];
                ++done.mPasses;
                const Cut_t cut = ranking.Cut(tolerances);
                if (cut.mMinimums[eDistance] > tolerances[eDistance])
                    tolerances[eDistance] = cut.mMinimums[eDistance] + gcDistanceStep;
                if (cut.mMinimums[eAltitude] > tolerances[eAltitude])
                    tolerances[eAltitude] = cut.mMinimums[eAltitude] + gcAltitudeStep;
                if (cut.mMinimums[eSpeed] > tolerances[eSpeed])
                    tolerances[eSpeed] = cut.mMinimums[eSpeed];
                n = cut.mKept + 2;
            }
            mSummaryValid = false;
            mStatsValid = false;
            EraseLeftOut(*this, first, ranking.Kept(cutAt, stretch.size()), progress, cancel);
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
