/*
 * Compares track points and converts them to and from their versioned binary record. Read and
 * Write test the same version limits in the same order, so a field added to one needs its match in
 * the other. Reading fills a temporary point and replaces the target only if the stream is still
 * good, so a cut or damaged record leaves the point as it was.
 */
#include "ODB/tracks/odb_Trackpoint.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_PositionWithAlt.h"
#include "GEO/geo_Stream.h"
#include "ODB/core/odb_Stream.h"

#include <cmath>
#include <cstdlib>

namespace odb
{
namespace
{
// Data versions are whole numbers here, 119 for 1.19. Each is the first version whose record holds
// the fields in question.
constexpr std::uint16_t gcSensorVersion = 119;
constexpr std::uint16_t gcNewSegmentVersion = 155;
constexpr std::uint16_t gcPressureVersion = 157;
constexpr std::uint16_t gcAccelerationVersion = 181;
constexpr std::uint16_t gcPowerVersion = 182;
constexpr std::int32_t gcFuzzySemicircles = 325;
// Offset, then x, y and z.
constexpr std::uint32_t gcAccelerationBytes = 14;

// Two unknown values match, a known and an unknown one do not. The tolerance does not carry over:
// 100 matches 101 and 101 matches 102, yet 100 does not match 102. Point equality inherits this,
// so it cannot serve to group points into classes.
bool WithinOne(const glo::Optional_t<double>& a, const glo::Optional_t<double>& b)
{
    if (a.IsKnown() != b.IsKnown())
        return false;
    return !a.IsKnown() || std::fabs(a.Value() - b.Value()) <= 1.0;
}

template <class T> bool Same(const glo::Optional_t<T>& a, const glo::Optional_t<T>& b)
{
    if (a.IsKnown() != b.IsKnown())
        return false;
    return !a.IsKnown() || a.Value() == b.Value();
}

bool SameValues(const Trackpoint_t& a, const Trackpoint_t& b)
{
    return WithinOne(a.mAltitude, b.mAltitude) && Same(a.mTime, b.mTime) &&
           Same(a.mDepth, b.mDepth) && Same(a.mTemperature, b.mTemperature) &&
           Same(a.mWaterTemperature, b.mWaterTemperature) &&
           Same(a.mAirTemperature, b.mAirTemperature) && Same(a.mHeartRate, b.mHeartRate) &&
           Same(a.mCadence, b.mCadence) && WithinOne(a.mAmbientPressure, b.mAmbientPressure) &&
           WithinOne(a.mBarometricPressure, b.mBarometricPressure);
}

// Appends to the map it is given, so the caller passes an empty one. Each entry takes 14 bytes: 2
// for the offset and 4 for each of three floats.
void ReadAccelerations(bin::istream& stream, Trackpoint_t::Accelerations_t& accelerations)
{
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, gcAccelerationBytes))
        return;
    for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
    {
        std::uint16_t offset = 0;
        Trackpoint_t::AccelerationVector_t vector;
        stream >> offset >> vector.x >> vector.y >> vector.z;
        // An entry cut off midway is not stored. If an offset occurs twice, emplace keeps the
        // first entry.
        if (!stream.fail())
            accelerations.emplace(offset, vector);
    }
}
} // namespace

// The new-segment flag is not a parameter and starts as false; a caller that needs it sets the
// member afterwards.
Trackpoint_t::Trackpoint_t(
    const geo::Position_t& position, const glo::Optional_t<glo::Time_t>& time,
    const glo::Optional_t<double>& altitude, const glo::Optional_t<double>& depth,
    const glo::Optional_t<double>& temperature, const glo::Optional_t<double>& waterTemperature,
    const glo::Optional_t<double>& airTemperature, const glo::Optional_t<std::uint8_t>& heartRate,
    const glo::Optional_t<std::uint8_t>& cadence, const glo::Optional_t<double>& ambientPressure,
    const glo::Optional_t<double>& barometricPressure, const Accelerations_t& accelerations,
    const glo::Optional_t<std::uint16_t>& power)
    : mPosition(position), mAltitude(altitude), mTime(time), mDepth(depth),
      mTemperature(temperature), mWaterTemperature(waterTemperature),
      mAirTemperature(airTemperature), mHeartRate(heartRate), mCadence(cadence),
      mAmbientPressure(ambientPressure), mBarometricPressure(barometricPressure),
      mAccelerations(accelerations), mPower(power)
{
}

// The reference points into this object and must not outlive it. If none of the three is known,
// the result is the unknown water temperature.
const glo::Optional_t<double>& Trackpoint_t::DisplayTemperature() const
{
    if (mTemperature.IsKnown())
        return mTemperature;
    return mAirTemperature.IsKnown() ? mAirTemperature : mWaterTemperature;
}

bool Trackpoint_t::operator==(const Trackpoint_t& other) const
{
    return mPosition == other.mPosition && SameValues(*this, other);
}

bool Trackpoint_t::FuzzyEquals(const Trackpoint_t& other) const
{
    // Widening to long long keeps the difference of two extreme 32-bit values from overflowing.
    // The limit is inclusive: 1000 and 1325 are near, 1000 and 1326 are not.
    const auto near = [](const geo::Semicircle_t& a, const geo::Semicircle_t& b)
    { return std::llabs(static_cast<long long>(a.Value()) - b.Value()) <= gcFuzzySemicircles; };
    return near(mPosition.Lat(), other.mPosition.Lat()) &&
           near(mPosition.Lon(), other.mPosition.Lon()) && SameValues(*this, other);
}

void Trackpoint_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    const std::uint16_t version = DataVersion(in);
    // Starts from a blank point, so fields that an older record lacks end up unknown, false or
    // empty instead of keeping the target's earlier values.
    Trackpoint_t read;
    if (version < gcCurrentLayoutDataVersion)
    {
        geo::PositionWithAlt_t position;
        in >> position;
        read.mPosition = geo::Position_t(position);
        read.mAltitude = position.Altitude();
    }
    else
    {
        // The record has no position in this layout. The current one is copied over first, or the
        // assignment at the end would replace it with a default position.
        read.mPosition = mPosition;
        in >> read.mAltitude;
    }
    glo::Optional_t<std::int32_t> seconds;
    in >> seconds;
    if (seconds.IsKnown())
        read.mTime = glo::Time_t(seconds.Value() < 0 ? 0 : seconds.Value());
    in >> read.mDepth >> read.mTemperature;
    if (version >= gcSensorVersion)
        in >> read.mWaterTemperature >> read.mAirTemperature >> read.mHeartRate >> read.mCadence;
    if (version >= gcNewSegmentVersion)
        stream >> read.mNewSegment;
    if (version >= gcPressureVersion)
        in >> read.mAmbientPressure >> read.mBarometricPressure;
    if (version >= gcAccelerationVersion)
        ReadAccelerations(stream, read.mAccelerations);
    if (version >= gcPowerVersion)
        in >> read.mPower;
    if (!stream.fail())
        *this = read;
}

// Fields newer than the output's data version are silently left out: at version 156 the
// new-segment flag is written, but pressures, accelerations and power are lost.
void Trackpoint_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    const std::uint16_t version = DataVersion(out);
    if (version < gcCurrentLayoutDataVersion)
        out << geo::PositionWithAlt_t(mPosition, mAltitude);
    else
        out << mAltitude;
    WriteTime(out, mTime);
    out << mDepth << mTemperature;
    if (version >= gcSensorVersion)
        out << mWaterTemperature << mAirTemperature << mHeartRate << mCadence;
    if (version >= gcNewSegmentVersion)
        stream << mNewSegment;
    if (version >= gcPressureVersion)
        out << mAmbientPressure << mBarometricPressure;
    if (version >= gcAccelerationVersion)
    {
        // The count comes first as 32 bits, the type ReadAccelerations expects. The map yields its
        // entries in ascending order of offset.
        stream << static_cast<std::uint32_t>(mAccelerations.size());
        for (const auto& [offset, vector] : mAccelerations)
            stream << offset << vector.x << vector.y << vector.z;
    }
    if (version >= gcPowerVersion)
        out << mPower;
}
} // namespace odb
