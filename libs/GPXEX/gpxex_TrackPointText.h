#pragma once
// A trkpt written straight as text, byte for byte as the binding's serializer writes it in a
// GPX 1.1 file (a trkpt of a trkseg, indented for that depth), so that a track of a million
// points is written without a tree or DOM of its points; and the values of its extensions in
// a write mode, which the tree's writer uses as well.

#include "GPXEX/gpxex_Constants.h"

#include "GLO/glo_Optional.h"
#include "ODB/tracks/odb_Trackpoint.h"

#include <cstdint>
#include <string>

namespace gpxex
{
// What the extensions of a trkpt hold; an extension is written when its flag is set (v1, v3,
// pressure), the accelerations when there are any, power when known.
struct TrackPointValues_t
{
    bool v1 = false;
    glo::Optional_t<double> v1AirTemperature;
    glo::Optional_t<double> v1WaterTemperature;
    glo::Optional_t<double> v1Depth;
    glo::Optional_t<std::uint8_t> v1HeartRate;
    glo::Optional_t<std::uint8_t> v1Cadence;
    bool v3 = false;
    glo::Optional_t<double> v3Temperature;
    glo::Optional_t<double> v3Depth;
    bool pressure = false;
    glo::Optional_t<double> ambientPressure;
    glo::Optional_t<double> barometricPressure;
    const odb::Trackpoint_t::Accelerations_t* accelerations = nullptr;
    glo::Optional_t<std::uint16_t> power;
};

// The values of the point's extensions in the mode: v1 and v3 by mode and by the sensors
// known, a zero heart rate left out, the cadence at most 254.
TrackPointValues_t TrackPointValues(const odb::Trackpoint_t& point, WriteExtensionMode_t mode);

// Appends the trkpt of the point, from its start tag to its end tag.
void AppendTrackPointText(const odb::Trackpoint_t& point, WriteExtensionMode_t mode,
                          std::string& text);
} // namespace gpxex
