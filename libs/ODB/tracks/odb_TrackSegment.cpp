/*
 * Keeps a running summary of a list of track points: distance, times, extremes, sensor averages
 * and enclosed area. Each pair of neighbouring points becomes a small leg record that is merged
 * into the total, so adding a point at either end costs one merge. Other edits walk the list
 * again, because a maximum or minimum can't be taken back out of a total. The area is held as an
 * open sum and closed only on request, which is why the first and last points are kept beside the
 * sums.
 */
#include "ODB/tracks/odb_TrackSegment.h"

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Semicircle.h"
#include "GEO/geo_Vector.h"
#include "ODB/settings/odb_Registry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace odb
{
namespace
{
using geo::gcMetresPerSemicircle;
using geo::gcSemicirclesPerRadian;

// The maximum alone decides whether a side has data, so each pair must be set together. If this
// side is unknown it takes both values over, because Value() may only be read once both sides are
// known.
template <class T>
void JoinExtremes(glo::Optional_t<T>& max, glo::Optional_t<T>& min,
                  const glo::Optional_t<T>& otherMax, const glo::Optional_t<T>& otherMin)
{
    if (!otherMax.IsKnown())
        return;
    if (!max.IsKnown())
    {
        max = otherMax;
        min = otherMin;
        return;
    }
    max = std::max(max.Value(), otherMax.Value());
    min = std::min(min.Value(), otherMin.Value());
}

// Reads both values unchecked; Join has already established through the maxima that they are
// known.
template <class T> void AddKnown(glo::Optional_t<T>& sum, const glo::Optional_t<T>& other)
{
    sum = sum.Value() + other.Value();
}

// Sum, samples, maximum and minimum of one sensor, known together.
template <class Sum_t, class Value_t> struct Samples_t
{
    // These refer to fields of a Stats_t, so changes land in that record and this object must not
    // outlive it.
    glo::Optional_t<Sum_t>& sum;
    glo::Optional_t<std::uint32_t>& samples;
    glo::Optional_t<Value_t>& max;
    glo::Optional_t<Value_t>& min;

    void Add(const glo::Optional_t<Value_t>& value)
    {
        if (!value.IsKnown())
            return;
        if (!max.IsKnown())
        {
            // For heart rate and cadence this widens an 8-bit reading to the 64-bit sum type
            // before anything is added to it.
            sum = Sum_t(value.Value());
            samples = 1u;
            max = value;
            min = value;
            return;
        }
        sum = sum.Value() + value.Value();
        samples = samples.Value() + 1;
        max = std::max(max.Value(), value.Value());
        min = std::min(min.Value(), value.Value());
    }

    void Join(const glo::Optional_t<Sum_t>& otherSum,
              const glo::Optional_t<std::uint32_t>& otherSamples,
              const glo::Optional_t<Value_t>& otherMax, const glo::Optional_t<Value_t>& otherMin)
    {
        if (!otherMax.IsKnown())
            return;
        if (!max.IsKnown())
        {
            sum = otherSum;
            samples = otherSamples;
            max = otherMax;
            min = otherMin;
            return;
        }
        JoinExtremes(max, min, otherMax, otherMin);
        AddKnown(sum, otherSum);
        AddKnown(samples, otherSamples);
    }
};

auto HeartRate(TrackSegment_t::Stats_t& s)
{
    return Samples_t<std::uint64_t, std::uint8_t>{s.mHeartRateSum, s.mHeartRateSamples,
                                                  s.mMaxHeartRate, s.mMinHeartRate};
}

auto Cadence(TrackSegment_t::Stats_t& s)
{
    return Samples_t<std::uint64_t, std::uint8_t>{s.mCadenceSum, s.mCadenceSamples, s.mMaxCadence,
                                                  s.mMinCadence};
}

auto AmbientPressure(TrackSegment_t::Stats_t& s)
{
    return Samples_t<double, double>{s.mAmbientPressureSum, s.mAmbientPressureSamples,
                                     s.mMaxAmbientPressure, s.mMinAmbientPressure};
}

auto BarometricPressure(TrackSegment_t::Stats_t& s)
{
    return Samples_t<double, double>{s.mBarometricPressureSum, s.mBarometricPressureSamples,
                                     s.mMaxBarometricPressure, s.mMinBarometricPressure};
}

// Twice the signed area of the triangle formed by the origin, a and b, with longitude as x and
// latitude as y. Swapping a and b flips the sign, and equal points give 0, so records that share
// an end point need no special case when joined. The casts keep the products out of integer
// arithmetic, where they could overflow.
double Cross(const geo::Position_t& a, const geo::Position_t& b)
{
    return static_cast<double>(a.Lon().Value()) * b.Lat().Value() -
           static_cast<double>(a.Lat().Value()) * b.Lon().Value();
}

template <class Sum_t>
glo::Optional_t<double> Quotient(const glo::Optional_t<Sum_t>& sum,
                                 const glo::Optional_t<std::uint32_t>& samples)
{
    if (!sum.IsKnown() || !samples.IsKnown() || samples.Value() == 0)
        return {};
    // Integer sums drop the fraction: 362 over 3 samples gives 120, not 120.67. The pressure sums
    // are doubles and keep it.
    if constexpr (std::is_integral_v<Sum_t>)
        return static_cast<double>(sum.Value() / samples.Value());
    else
        return sum.Value() / samples.Value();
}
} // namespace

TrackSegment_t::Stats_t::Stats_t(const Trackpoint_t& a, const Trackpoint_t& b)
{
    mBox = geo::Box_t(a.Position(), b.Position());
    mBox.Minimize();
    mDistance = geo::Vector_t(geo::Line_t(a.Position(), b.Position())).Distance();
    // A leg counts as one point, so the legs of n points count n - 1. The missing one comes from a
    // single-point record or from the increment in CalcStats.
    mCount = 1;
    mFirstPoint = a;
    mLastPoint = b;
    if (a.mAltitude.IsKnown())
    {
        mMaxElevation = a.mAltitude;
        mMinElevation = a.mAltitude;
    }
    if (b.mAltitude.IsKnown())
        JoinExtremes(mMaxElevation, mMinElevation, b.mAltitude, b.mAltitude);
    // The three times become known together, which Combine relies on when it tests only the
    // elapsed time. The absolute value keeps the span positive when b is earlier than a, as after
    // reverse().
    if (a.mTime.IsKnown() && b.mTime.IsKnown())
    {
        const double elapsed = std::fabs((b.mTime.Value() - a.mTime.Value()).Seconds());
        mElapsedTime = glo::TimeSpan_t(elapsed);
        mMovingTime = glo::TimeSpan_t(elapsed);
        mStoppedTime = glo::TimeSpan_t(0);
        // Two points with the same time have no speed, but their times stay known as 0.
        if (elapsed != 0)
        {
            const double speed = mDistance / elapsed;
            mMaxSpeed = speed;
            mMinSpeed = speed;
            // A leg is moving or stopped as a whole. With a threshold of 1, a leg of 10 metres in
            // 20 seconds has speed 0.5, so all 20 seconds count as stopped.
            if (speed < Registry().MovingSpeedThreshold())
            {
                mStoppedTime = glo::TimeSpan_t(elapsed);
                mMovingTime = glo::TimeSpan_t(0);
            }
        }
    }
    for (const Trackpoint_t* point : {&a, &b})
    {
        HeartRate(*this).Add(point->mHeartRate);
        Cadence(*this).Add(point->mCadence);
        AmbientPressure(*this).Add(point->mAmbientPressure);
        BarometricPressure(*this).Add(point->mBarometricPressure);
    }
    mAreaSum = Cross(a.Position(), b.Position());
}

// Merges what does not depend on which record comes first. The end points and the area term
// between the records are left to the callers, which know the order.
void TrackSegment_t::Stats_t::Combine(const Stats_t& other)
{
    mBox = mBox.Union(other.mBox);
    mDistance += other.mDistance;
    mCount += other.mCount;
    if (other.mElapsedTime.IsKnown())
    {
        if (mElapsedTime.IsKnown())
        {
            mElapsedTime = glo::TimeSpan_t(mElapsedTime.Value().Seconds() +
                                           other.mElapsedTime.Value().Seconds());
            mMovingTime = glo::TimeSpan_t(mMovingTime.Value().Seconds() +
                                          other.mMovingTime.Value().Seconds());
            mStoppedTime = glo::TimeSpan_t(mStoppedTime.Value().Seconds() +
                                           other.mStoppedTime.Value().Seconds());
        }
        else
        {
            mElapsedTime = other.mElapsedTime;
            mMovingTime = other.mMovingTime;
            mStoppedTime = other.mStoppedTime;
        }
    }
    JoinExtremes(mMaxSpeed, mMinSpeed, other.mMaxSpeed, other.mMinSpeed);
    JoinExtremes(mMaxElevation, mMinElevation, other.mMaxElevation, other.mMinElevation);
    HeartRate(*this).Join(other.mHeartRateSum, other.mHeartRateSamples, other.mMaxHeartRate,
                          other.mMinHeartRate);
    Cadence(*this).Join(other.mCadenceSum, other.mCadenceSamples, other.mMaxCadence,
                        other.mMinCadence);
    AmbientPressure(*this).Join(other.mAmbientPressureSum, other.mAmbientPressureSamples,
                                other.mMaxAmbientPressure, other.mMinAmbientPressure);
    BarometricPressure(*this).Join(other.mBarometricPressureSum, other.mBarometricPressureSamples,
                                   other.mMaxBarometricPressure, other.mMinBarometricPressure);
    mAreaSum += other.mAreaSum;
}

// Takes other as following this record and adds the area term from the last point here to the
// first point there. A gap between them adds no distance or time. The end points stay as they are;
// add_back moves them.
TrackSegment_t::Stats_t& TrackSegment_t::Stats_t::operator+=(const Stats_t& other)
{
    Combine(other);
    if (mLastPoint.IsKnown() && other.mFirstPoint.IsKnown())
        mAreaSum += Cross(mLastPoint.Value().Position(), other.mFirstPoint.Value().Position());
    return *this;
}

// The merge must run before mLastPoint is replaced, since the joining area term starts at the old
// last point.
void TrackSegment_t::Stats_t::add_back(const Stats_t& other)
{
    *this += other;
    if (!mFirstPoint.IsKnown() && other.mFirstPoint.IsKnown())
        mFirstPoint = other.mFirstPoint;
    if (other.mLastPoint.IsKnown())
        mLastPoint = other.mLastPoint;
}

// Does not use +=, which would join the records in the opposite order. The joining term needs the
// old mFirstPoint, so it is added before that is replaced.
void TrackSegment_t::Stats_t::add_front(const Stats_t& other)
{
    Combine(other);
    if (other.mLastPoint.IsKnown() && mFirstPoint.IsKnown())
        mAreaSum += Cross(other.mLastPoint.Value().Position(), mFirstPoint.Value().Position());
    if (other.mFirstPoint.IsKnown())
        mFirstPoint = other.mFirstPoint;
    if (!mLastPoint.IsKnown() && other.mLastPoint.IsKnown())
        mLastPoint = other.mLastPoint;
}

double TrackSegment_t::Stats_t::Area() const
{
    if (!mFirstPoint.IsKnown() || !mLastPoint.IsKnown())
        return 0;
    const double sum =
        mAreaSum + Cross(mLastPoint.Value().Position(), mFirstPoint.Value().Position());
    // Summed in 64 bits: south and north at the pole together exceed 32.
    const std::int64_t middle =
        (std::int64_t{mBox.South().Value()} + std::int64_t{mBox.North().Value()}) / 2;
    // For corners (0,0), (2,0), (2,2), (0,2) the open sum is 8 and the closing term 0, giving 4
    // square semicircles. The cosine of the middle latitude allows for meridians converging
    // towards the poles, and fabs gives the same area for either direction of travel.
    return std::fabs(sum * 0.5 * std::cos(middle / gcSemicirclesPerRadian) * gcMetresPerSemicircle *
                     gcMetresPerSemicircle);
}

// Net climb between the end points as a ratio, not a percentage: a rise of 5 over a distance of
// 100 gives 0.05. Climbs and descents in between cancel out.
glo::Optional_t<double> TrackSegment_t::Stats_t::Grade() const
{
    if (!mFirstPoint.IsKnown() || !mLastPoint.IsKnown() || mDistance == 0)
        return {};
    const auto& first = mFirstPoint.Value().mAltitude;
    const auto& last = mLastPoint.Value().mAltitude;
    if (!first.IsKnown() || !last.IsKnown())
        return {};
    return (last.Value() - first.Value()) / mDistance;
}

glo::Optional_t<double> TrackSegment_t::Stats_t::AverageSpeed() const
{
    if (!mElapsedTime.IsKnown() || mElapsedTime.Value().Seconds() == 0)
        return {};
    return mDistance / mElapsedTime.Value().Seconds();
}

// Unknown also when every timed leg was below the moving threshold, because the moving time is
// then 0.
glo::Optional_t<double> TrackSegment_t::Stats_t::MovingSpeed() const
{
    if (!mMovingTime.IsKnown() || mMovingTime.Value().Seconds() == 0)
        return {};
    return mDistance / mMovingTime.Value().Seconds();
}

glo::Optional_t<double> TrackSegment_t::Stats_t::AverageHeartRate() const
{
    return Quotient(mHeartRateSum, mHeartRateSamples);
}

glo::Optional_t<double> TrackSegment_t::Stats_t::AverageCadence() const
{
    return Quotient(mCadenceSum, mCadenceSamples);
}

glo::Optional_t<double> TrackSegment_t::Stats_t::AverageAmbientPressure() const
{
    return Quotient(mAmbientPressureSum, mAmbientPressureSamples);
}

glo::Optional_t<double> TrackSegment_t::Stats_t::AverageBarometricPressure() const
{
    return Quotient(mBarometricPressureSum, mBarometricPressureSamples);
}

TrackSegment_t::TrackSegment_t(const Trackpoint_t& point)
{
    push_back(point);
}

void TrackSegment_t::push_back(const Trackpoint_t& point)
{
    // The first point is recorded as a leg to itself, which brings the count to 1. The leg must be
    // built before the list grows, while back() is still the previous point.
    mStats.add_back(mPoints.empty() ? Stats_t(point, point) : Stats_t(mPoints.back(), point));
    mPoints.push_back(point);
}

void TrackSegment_t::push_front(const Trackpoint_t& point)
{
    // The new point goes first in the leg so that the area term keeps the order of the list.
    mStats.add_front(mPoints.empty() ? Stats_t(point, point) : Stats_t(point, mPoints.front()));
    mPoints.push_front(point);
}

TrackSegment_t::iterator TrackSegment_t::insert(iterator pos, const Trackpoint_t& point)
{
    const iterator inserted = mPoints.insert(pos, point);
    RecalcStats();
    return inserted;
}

void TrackSegment_t::erase(iterator pos)
{
    mPoints.erase(pos);
    RecalcStats();
}

TrackSegment_t::iterator TrackSegment_t::erase(iterator first, iterator last)
{
    // An empty range changes nothing, so the walk over the list is skipped.
    if (first == last)
        return last;
    const iterator after = mPoints.erase(first, last);
    RecalcStats();
    return after;
}

void TrackSegment_t::splice(iterator pos, TrackSegment_t& other, iterator first, iterator last)
{
    // List nodes are moved, not copied, so iterators to the moved points stay valid and now belong
    // to this chunk.
    mPoints.splice(pos, other.mPoints, first, last);
    RecalcStats();
    if (&other != this)
        other.RecalcStats();
}

// The chunk must not be empty.
void TrackSegment_t::pop_front()
{
    mPoints.pop_front();
    RecalcStats();
}

void TrackSegment_t::reverse()
{
    mPoints.reverse();
    RecalcStats();
}

void TrackSegment_t::update(iterator pos, const Trackpoint_t& point)
{
    *pos = point;
    RecalcStats();
}

void TrackSegment_t::RecalcStats()
{
    mStats = CalcStats(mPoints.begin(), mPoints.end());
}

// Both iterators must belong to this chunk. Unless last is the end, the point it refers to is
// included: for A B C D with last at C, the legs are AB and BC. For the whole list they are AB,
// BC, CD and D with itself, a count of 4.
TrackSegment_t::Stats_t TrackSegment_t::CalcStats(const_iterator first, const_iterator last) const
{
    Stats_t stats;
    for (const_iterator i = first; i != last; ++i)
    {
        const const_iterator next = std::next(i);
        stats.add_back(next == mPoints.end() ? Stats_t(*i, *i) : Stats_t(*i, *next));
    }
    // Two legs AB and BC count 2, and this adds the third point.
    if (last != mPoints.end())
        ++stats.mCount;
    return stats;
}

// Here last is excluded as usual, so it is stepped back for CalcStats; otherwise the leg leading
// out of the range would be included. The empty range has to be caught before that step.
TrackSegment_t::Stats_t TrackSegment_t::Stats(const_iterator first, const_iterator last) const
{
    if (first == mPoints.begin() && last == mPoints.end())
        return mStats;
    if (first == last)
        return Stats_t();
    return CalcStats(first, std::prev(last));
}

// The time of the last point in list order, which need not be the latest; unknown if that point
// has no time.
glo::Optional_t<glo::Time_t> TrackSegment_t::EndTime() const
{
    if (mPoints.empty())
        return {};
    return mPoints.back().mTime;
}

bool TrackSegment_t::equal(const TrackSegment_t& other) const
{
    // Passing both ends makes chunks of different length unequal, even if one begins with the
    // other.
    return std::equal(mPoints.begin(), mPoints.end(), other.mPoints.begin(), other.mPoints.end());
}

bool TrackSegment_t::FuzzyEquals(const TrackSegment_t& other) const
{
    return std::equal(mPoints.begin(), mPoints.end(), other.mPoints.begin(), other.mPoints.end(),
                      [](const Trackpoint_t& a, const Trackpoint_t& b)
                      { return a.FuzzyEquals(b); });
}
} // namespace odb
