#pragma once
// Values between two neighbouring points of a track.

#include "ODB/tracks/odb_Track.h"

namespace odb
{
struct InterpolatedTrackStats_t
{
    geo::Position_t mPosition;
    glo::Optional_t<double> mSpeed;
    glo::Optional_t<double> mAltitude;
    glo::Optional_t<std::uint8_t> mHeartRate;
    glo::Optional_t<std::uint8_t> mCadence;
    glo::Optional_t<Trackpoint_t::AccelerationVector_t> mAcceleration;
    glo::Optional_t<std::uint16_t> mPower;
    glo::Optional_t<glo::Time_t> mTime;
};

// The values at fraction (0 to 1, else glo::OutOfRange_t) of the leg from a to b; the speed
// blends into the next leg's, the acceleration comes from a's samples alone.
InterpolatedTrackStats_t InterpolatedTrackStats(const Track_t& track, Track_t::const_iterator a,
                                                Track_t::const_iterator b, float fraction);
} // namespace odb
