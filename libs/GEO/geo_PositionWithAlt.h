#pragma once
// A position with an optional altitude in metres.

#include "GEO/geo_Position.h"

#include "GLO/glo_Optional.h"

namespace geo
{
class PositionWithAlt_t
{
public:
    PositionWithAlt_t() = default;
    PositionWithAlt_t(const Position_t& position, const glo::Optional_t<double>& altitude)
        : mPosition(position), mAltitude(altitude)
    {
    }
    // Throws glo::OutOfRange_t when the latitude lies outside -2^30 to 2^30.
    PositionWithAlt_t(const Semicircle_t& lat, const Semicircle_t& lon,
                      const glo::Optional_t<double>& altitude)
        : mPosition(lat, lon), mAltitude(altitude)
    {
    }

    const Semicircle_t& Lat() const { return mPosition.Lat(); }
    const Semicircle_t& Lon() const { return mPosition.Lon(); }
    const Position_t& Position() const { return mPosition; }
    const glo::Optional_t<double>& Altitude() const { return mAltitude; }

private:
    Position_t mPosition;
    glo::Optional_t<double> mAltitude;
};
} // namespace geo
