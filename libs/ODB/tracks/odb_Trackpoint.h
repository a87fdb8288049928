#pragma once
// One point of a track: a position, the sensor values recorded with it and the flag that
// starts a new segment.
//
// Record form: up to data version 1.43 the position with its altitude, from 1.44 the altitude
// alone (the track line holds the positions); then time, depth and temperature; from 1.19
// water and air temperature, heart rate and cadence; from 1.55 the new-segment flag; from
// 1.57 ambient and barometric pressure; from 1.81 the acceleration samples (a count, then
// offset and x, y, z each); from 1.82 the power. Optional values are a presence byte and the
// value; a negative time reads as 0.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <cstdint>
#include <map>

namespace odb
{
class Trackpoint_t
{
public:
    struct AccelerationVector_t
    {
        float x = 0;
        float y = 0;
        float z = 0;
        bool operator==(const AccelerationVector_t&) const = default;
    };
    using Accelerations_t = std::map<std::uint16_t, AccelerationVector_t>;

    Trackpoint_t() = default;
    explicit Trackpoint_t(const geo::Position_t& position) : mPosition(position) {}
    Trackpoint_t(const geo::Position_t& position, const glo::Optional_t<glo::Time_t>& time,
                 const glo::Optional_t<double>& altitude, const glo::Optional_t<double>& depth,
                 const glo::Optional_t<double>& temperature,
                 const glo::Optional_t<double>& waterTemperature,
                 const glo::Optional_t<double>& airTemperature,
                 const glo::Optional_t<std::uint8_t>& heartRate,
                 const glo::Optional_t<std::uint8_t>& cadence,
                 const glo::Optional_t<double>& ambientPressure,
                 const glo::Optional_t<double>& barometricPressure,
                 const Accelerations_t& accelerations, const glo::Optional_t<std::uint16_t>& power);

    const geo::Position_t& Position() const { return mPosition; }
    const glo::Optional_t<glo::Time_t>& Time() const { return mTime; }
    void Alt(const glo::Optional_t<double>& altitude) { mAltitude = altitude; }
    // The temperature, else the air temperature, else the water temperature.
    const glo::Optional_t<double>& DisplayTemperature() const;

    // Positions exact, altitudes and pressures within 1, the other values exact; the flag,
    // the accelerations and the power take no part.
    bool operator==(const Trackpoint_t& other) const;
    // The same with up to 325 semicircles on each axis.
    bool FuzzyEquals(const Trackpoint_t& other) const;

    // From data version 1.44 the point keeps its position.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

    geo::Position_t mPosition;
    glo::Optional_t<double> mAltitude;
    glo::Optional_t<glo::Time_t> mTime;
    glo::Optional_t<double> mDepth;
    glo::Optional_t<double> mTemperature;
    glo::Optional_t<double> mWaterTemperature;
    glo::Optional_t<double> mAirTemperature;
    glo::Optional_t<std::uint8_t> mHeartRate;
    glo::Optional_t<std::uint8_t> mCadence;
    bool mNewSegment = false;
    glo::Optional_t<double> mAmbientPressure;
    glo::Optional_t<double> mBarometricPressure;
    Accelerations_t mAccelerations;
    glo::Optional_t<std::uint16_t> mPower;
};
} // namespace odb
