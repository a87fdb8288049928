/*
 * Converts single track points between the wire and the database in five layouts that share a base
 * for position and time. MakeTrackPoint picks the layout; a received point goes through Read and
 * then ProduceOdbTrackPoint, a sent one through AcceptOdbTrackPoint and then Write. Each layout
 * lets the base handle its part first and adds its own fields after it, in wire order. The layouts
 * also differ in how they report a bad latitude.
 */
#include "IOG/iog_TrackPoint.h"

#include "GLO/glo_Exception.h"
#include "IOA/ioa_Exception.h"
#include "IOG/iog_Exception.h"

namespace iog
{
namespace
{
std::uint32_t SentTrackPointTime(const glo::Optional_t<glo::Time_t>& time)
{
    // The count is unsigned and cannot express a time before the epoch, so such a time is caught
    // before the conversion. The known test stands first so that Value is asked only of a time
    // that is there.
    if (!time.IsKnown() || time.Value() < glo::GpsEpoch())
        return 0;
    return glo::GpsTime_t(time.Value()).Count();
}
} // namespace

void D300Base_t::AcceptPositionAndTime(const odb::Trackpoint_t& point)
{
    mLatitude = point.Position().Lat().Value();
    mLongitude = point.Position().Lon().Value();
    mTime = glo::GpsTime_t(SentTrackPointTime(point.Time()));
}

odb::Trackpoint_t D300Base_t::ProducePositionAndTime() const
{
    odb::Trackpoint_t point;
    try
    {
        // A semicircle is 180/2^31 degrees, so 2^30 is exactly 90 degrees and a latitude of 2^30 +
        // 1 lies past the pole and throws. The longitude cannot leave its range: 32 signed bits
        // span just -180 to 180 degrees.
        point.mPosition =
            geo::Position_t(geo::Semicircle_t(mLatitude), geo::Semicircle_t(mLongitude));
    }
    catch (const glo::OutOfRange_t&)
    {
        throw TrackPositionUnknown_t(false, __FILE__, __LINE__);
    }
    // The time is handed over as received; a count of 0, which sending uses for no time, gets no
    // special treatment in this method.
    point.mTime = mTime;
    return point;
}

// Serves the layouts with a new-segment flag. Those without one call ProducePositionAndTime
// directly, so their caller can tell an unknown position from invalid data.
odb::Trackpoint_t D300Base_t::ProduceSegmentPoint() const
{
    try
    {
        return ProducePositionAndTime();
    }
    catch (const TrackPositionUnknown_t&)
    {
        throw InvalidUserData_t(InvalidUserData_t::Track, std::string(), __FILE__, __LINE__);
    }
}

// Reads the 12 bytes common to the layouts (4 each for latitude, longitude and time); the layout's
// own fields must be read after it.
void D300Base_t::ReadPositionAndTime(bin::istream& in)
{
    in >> mLatitude >> mLongitude;
    mTime.Read(in);
}

void D300Base_t::WritePositionAndTime(bin::ostream& out) const
{
    out << mLatitude << mLongitude;
    mTime.Write(out);
}

void D300TrkPt_t::AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool& newSegment)
{
    AcceptPositionAndTime(point);
    mNewSegment = newSegment ? 1 : 0;
}

void D300TrkPt_t::ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const
{
    // Both outputs are reset before the conversion, so if it throws the caller holds an empty
    // point and no segment start instead of the previous point's values.
    point = odb::Trackpoint_t();
    newSegment = false;
    point = ProduceSegmentPoint();
    // Any nonzero byte counts as a segment start, though sending writes only 0 or 1.
    newSegment = mNewSegment != 0;
}

void D300TrkPt_t::Read(bin::istream& in)
{
    ReadPositionAndTime(in);
    in >> mNewSegment;
}

void D300TrkPt_t::Write(bin::ostream& out) const
{
    WritePositionAndTime(out);
    out << mNewSegment;
}

void D301TrkPt_t::AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool& newSegment)
{
    AcceptPositionAndTime(point);
    mAltitude = ToDeviceFloat(point.mAltitude);
    mDepth = ToDeviceFloat(point.mDepth);
    mNewSegment = newSegment ? 1 : 0;
}

void D301TrkPt_t::ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const
{
    point = odb::Trackpoint_t();
    newSegment = false;
    // Assigns the whole point, so altitude and depth have to be set after it or they would be
    // wiped.
    point = ProduceSegmentPoint();
    point.mAltitude = FromDeviceFloat(mAltitude);
    point.mDepth = FromDeviceFloat(mDepth);
    newSegment = mNewSegment != 0;
}

void D301TrkPt_t::Read(bin::istream& in)
{
    // 12 shared bytes, two floats of 4 and the flag make the 21 bytes of the layout.
    ReadPositionAndTime(in);
    in >> mAltitude >> mDepth >> mNewSegment;
}

void D301TrkPt_t::Write(bin::ostream& out) const
{
    WritePositionAndTime(out);
    out << mAltitude << mDepth << mNewSegment;
}

void D302TrkPt_t::AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool& newSegment)
{
    AcceptPositionAndTime(point);
    mAltitude = ToDeviceFloat(point.mAltitude);
    mDepth = ToDeviceFloat(point.mDepth);
    mTemperature = ToDeviceFloat(point.mTemperature);
    mNewSegment = newSegment ? 1 : 0;
}

void D302TrkPt_t::ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const
{
    point = odb::Trackpoint_t();
    newSegment = false;
    point = ProduceSegmentPoint();
    point.mAltitude = FromDeviceFloat(mAltitude);
    point.mDepth = FromDeviceFloat(mDepth);
    // Each float is judged on its own: a temperature of 1.0e25 becomes unknown while altitude and
    // depth stay known.
    point.mTemperature = FromDeviceFloat(mTemperature);
    newSegment = mNewSegment != 0;
}

void D302TrkPt_t::Read(bin::istream& in)
{
    ReadPositionAndTime(in);
    in >> mAltitude >> mDepth >> mTemperature >> mNewSegment;
}

void D302TrkPt_t::Write(bin::ostream& out) const
{
    WritePositionAndTime(out);
    out << mAltitude << mDepth << mTemperature << mNewSegment;
}

// The layout has no field for a segment start, so the argument is dropped. The heart rate is left
// alone: 0 in a new record, else the last one received.
void D303TrkPt_t::AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool&)
{
    AcceptPositionAndTime(point);
    mAltitude = ToDeviceFloat(point.mAltitude);
}

void D303TrkPt_t::ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const
{
    point = odb::Trackpoint_t();
    newSegment = false;
    // Lets TrackPositionUnknown_t through untranslated, unlike the layouts with a segment flag.
    point = ProducePositionAndTime();
    point.mAltitude = FromDeviceFloat(mAltitude);
}

void D303TrkPt_t::Read(bin::istream& in)
{
    ReadPositionAndTime(in);
    in >> mAltitude >> mHeartRate;
}

void D303TrkPt_t::Write(bin::ostream& out) const
{
    WritePositionAndTime(out);
    out << mAltitude << mHeartRate;
}

// Distance, heart rate, cadence and sensor are not touched, so a new record sends them as the
// unknown float, 0, 0xFF and 0.
void D304TrkPt_t::AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool&)
{
    AcceptPositionAndTime(point);
    mAltitude = ToDeviceFloat(point.mAltitude);
}

void D304TrkPt_t::ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const
{
    point = odb::Trackpoint_t();
    newSegment = false;
    point = ProducePositionAndTime();
    point.mAltitude = FromDeviceFloat(mAltitude);
}

void D304TrkPt_t::Read(bin::istream& in)
{
    ReadPositionAndTime(in);
    in >> mAltitude >> mDistance >> mHeartRate >> mCadence >> mSensor;
}

void D304TrkPt_t::Write(bin::ostream& out) const
{
    WritePositionAndTime(out);
    out << mAltitude << mDistance << mHeartRate << mCadence << mSensor;
}

std::unique_ptr<TrackPoint_t> MakeTrackPoint(const ioa::Protocol_t& dataType)
{
    // The tag is checked before the number, since an entry of another kind may bear the same
    // number, such as 301 or 302.
    if (dataType.mTag != 'D')
        throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
    switch (dataType.mNumber)
    {
    case 300:
        return std::make_unique<D300TrkPt_t>();
    case 301:
        return std::make_unique<D301TrkPt_t>();
    case 302:
        return std::make_unique<D302TrkPt_t>();
    case 303:
        return std::make_unique<D303TrkPt_t>();
    case 304:
        return std::make_unique<D304TrkPt_t>();
    default:
        throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
    }
}
} // namespace iog
