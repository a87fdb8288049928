/*
 * Computes the values at a fraction of the way between two track points. Position and sensor
 * values are blended linearly, speed is blended from this leg towards the next, and acceleration
 * is picked from the samples of the first point. A value whose inputs are unknown comes out
 * unknown, without affecting the others.
 */
#include "ODB/tracks/odb_TrackUtilities.h"

#include "GEO/geo_Polyline.h"
#include "GLO/glo_Exception.h"

#include <cmath>

namespace odb
{
namespace
{
double LegDistance(const Trackpoint_t& a, const Trackpoint_t& b)
{
    geo::Polyline_t leg;
    leg.push_back(a.Position());
    leg.push_back(b.Position());
    return leg.length();
}

// Both ends must be known, as one alone does not stand in for the other. Integral types drop the
// fraction: 100 and 103 at 0.5 give 101.5, stored as 101.
template <class T>
glo::Optional_t<T> Blend(const glo::Optional_t<T>& a, const glo::Optional_t<T>& b, double f)
{
    if (!a.IsKnown() || !b.IsKnown())
        return {};
    const double value = a.Value() + (static_cast<double>(b.Value()) - a.Value()) * f;
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(std::trunc(value));
    else
        return value;
}

geo::Semicircle_t BlendSemicircle(const geo::Semicircle_t& a, const geo::Semicircle_t& b, double f)
{
    // The cast to double comes before the subtraction, because the difference of two 32-bit values
    // can exceed 32 bits.
    const double value = a.Value() + (static_cast<double>(b.Value()) - a.Value()) * f;
    return geo::Semicircle_t(static_cast<std::int32_t>(std::round(value)));
}

glo::Optional_t<double> StatsLegSpeed(const Trackpoint_t& a, const Trackpoint_t& b)
{
    if (!a.mTime.IsKnown() || !b.mTime.IsKnown())
        return {};
    const double seconds = (b.mTime.Value() - a.mTime.Value()).Seconds();
    // Equal or reversed times give no speed, which also keeps the division below from dividing by
    // zero.
    if (seconds <= 0)
        return {};
    return LegDistance(a, b) / seconds;
}

glo::Optional_t<Trackpoint_t::AccelerationVector_t>
Acceleration(const Trackpoint_t::Accelerations_t& samples, double f)
{
    if (samples.empty())
        return {};
    // The last sample stands when no pair brackets f, as with a single sample. The empty case has
    // to return earlier, since rbegin and the step past begin both need an element.
    Trackpoint_t::AccelerationVector_t result = samples.rbegin()->second;
    for (auto k1 = samples.begin(), k2 = std::next(k1); k2 != samples.end(); ++k1, ++k2)
    {
        const double t1 = k1->first / 1000.0;
        const double t2 = k2->first / 1000.0;
        // Offsets divided by 1000 are compared with the fraction itself: samples at 250 and 750
        // bracket 0.5 and get equal weight. Map keys are unique and ascending, so t2 - t1 is above
        // zero.
        if (t1 <= f && f < t2)
        {
            const double w = (f - t1) / (t2 - t1);
            const auto mix = [w](float x, float y)
            { return static_cast<float>(x + (static_cast<double>(y) - x) * w); };
            result = {mix(k1->second.x, k2->second.x), mix(k1->second.y, k2->second.y),
                      mix(k1->second.z, k2->second.z)};
            break;
        }
    }
    return result;
}
} // namespace

InterpolatedTrackStats_t InterpolatedTrackStats(const Track_t& track, Track_t::const_iterator a,
                                                Track_t::const_iterator b, float fraction)
{
    if (fraction < 0 || fraction > 1)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    track.ValidateSegments();
    InterpolatedTrackStats_t result;
    if (a.IsEnd() || b.IsEnd())
        return result;
    const double f = fraction;
    result.mPosition =
        geo::Position_t(BlendSemicircle(a->Position().Lat(), b->Position().Lat(), f),
                        BlendSemicircle(a->Position().Lon(), b->Position().Lon(), f));
    result.mSpeed = StatsLegSpeed(*a, *b);
    // At fraction 0 the speed is this leg's, at 1 it is the next leg's; speeds of 4 and 6 give 4.5
    // at 0.25. If b is the last point or the next leg has no speed, this leg's speed is kept.
    Track_t::const_iterator n = b;
    ++n;
    if (result.mSpeed.IsKnown() && !n.IsEnd())
    {
        const glo::Optional_t<double> next = StatsLegSpeed(*b, *n);
        if (next.IsKnown())
            result.mSpeed = result.mSpeed.Value() + (next.Value() - result.mSpeed.Value()) * f;
    }
    result.mAltitude = Blend(a->mAltitude, b->mAltitude, f);
    result.mHeartRate = Blend(a->mHeartRate, b->mHeartRate, f);
    result.mCadence = Blend(a->mCadence, b->mCadence, f);
    result.mPower = Blend(a->mPower, b->mPower, f);
    if (a->mTime.IsKnown() && b->mTime.IsKnown())
    {
        // Cut to whole seconds: halfway through a leg of 5 seconds adds 2.
        const double seconds = (b->mTime.Value() - a->mTime.Value()).Seconds() * f;
        glo::Time_t time = a->mTime.Value();
        time += glo::TimeSpan_t(std::trunc(seconds));
        result.mTime = time;
    }
    result.mAcceleration = Acceleration(a->mAccelerations, f);
    return result;
}
} // namespace odb
