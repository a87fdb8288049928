#pragma once
// The track point record (packet 34) of the track transfers: D300 to D304. Every layout starts
// with latitude, longitude (semicircles) and the device time.

#include "GLO/glo_GpsTime.h"
#include "IOA/ioa_Protocols.h"
#include "IOG/iog_Record.h"
#include "IOG/iog_Waypoint.h"
#include "ODB/tracks/odb_Trackpoint.h"

#include <cstdint>
#include <memory>

namespace iog
{
class TrackPointInterface_t
{
public:
    virtual ~TrackPointInterface_t() = default;
};

class TrackPoint_t : public TrackPointInterface_t, public Record_t
{
public:
    static constexpr std::uint16_t gcPacketId = 34;

    // Fills the record before sending; newSegment marks the first point of a segment after
    // the first. A time before the device epoch, or none, is sent as 0.
    virtual void AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool& newSegment) = 0;
    // Replaces the point by the record's and tells whether it starts a new segment. A
    // latitude outside -2^30..2^30 throws (see the layouts).
    virtual void ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const = 0;

protected:
    TrackPoint_t() : Record_t(gcPacketId) {}
};

class D300Base_t : public TrackPoint_t
{
public:
    // Semicircles.
    std::int32_t Latitude() const { return mLatitude; }
    void Latitude(std::int32_t latitude) { mLatitude = latitude; }
    std::int32_t Longitude() const { return mLongitude; }
    void Longitude(std::int32_t longitude) { mLongitude = longitude; }
    const glo::GpsTime_t& Time() const { return mTime; }
    void Time(const glo::GpsTime_t& time) { mTime = time; }

protected:
    void AcceptPositionAndTime(const odb::Trackpoint_t& point);
    // A new point at the record's position and time; TrackPositionUnknown_t (flag false)
    // for a latitude out of range.
    odb::Trackpoint_t ProducePositionAndTime() const;
    // The same, where a bad latitude is invalid user data of a track (empty name).
    odb::Trackpoint_t ProduceSegmentPoint() const;

    void ReadPositionAndTime(bin::istream& in);
    void WritePositionAndTime(bin::ostream& out) const;

private:
    std::int32_t mLatitude = 0;
    std::int32_t mLongitude = 0;
    glo::GpsTime_t mTime;
};

// 13 bytes: position, time, new-segment flag.
class D300TrkPt_t : public D300Base_t
{
public:
    std::uint8_t NewSegment() const { return mNewSegment; }

    void AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool& newSegment) override;
    // A bad latitude throws InvalidUserData_t.
    void ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    std::uint8_t mNewSegment = 0;
};

// 21 bytes: position, time, altitude, depth (metres), new-segment flag.
class D301TrkPt_t : public D300Base_t
{
public:
    float Altitude() const { return mAltitude; }
    float Depth() const { return mDepth; }
    std::uint8_t NewSegment() const { return mNewSegment; }

    void AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool& newSegment) override;
    // A bad latitude throws InvalidUserData_t.
    void ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    float mAltitude = gcUnknownFloat;
    float mDepth = gcUnknownFloat;
    std::uint8_t mNewSegment = 0;
};

// 25 bytes: D301 with a temperature (degrees Celsius) before the flag.
class D302TrkPt_t : public D300Base_t
{
public:
    float Altitude() const { return mAltitude; }
    float Depth() const { return mDepth; }
    float Temperature() const { return mTemperature; }
    std::uint8_t NewSegment() const { return mNewSegment; }

    void AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool& newSegment) override;
    // A bad latitude throws InvalidUserData_t.
    void ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    float mAltitude = gcUnknownFloat;
    float mDepth = gcUnknownFloat;
    float mTemperature = gcUnknownFloat;
    std::uint8_t mNewSegment = 0;
};

// 17 bytes: position, time, altitude, heart rate. Only position, time and altitude convert;
// no point starts a segment.
class D303TrkPt_t : public D300Base_t
{
public:
    float Altitude() const { return mAltitude; }
    std::uint8_t HeartRate() const { return mHeartRate; }

    void AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool& newSegment) override;
    // A bad latitude throws TrackPositionUnknown_t.
    void ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    float mAltitude = gcUnknownFloat;
    std::uint8_t mHeartRate = 0;
};

// 23 bytes: position, time, altitude, distance (metres), heart rate, cadence, sensor. Only
// position, time and altitude convert; the other fields keep what was last received.
class D304TrkPt_t : public D300Base_t
{
public:
    float Altitude() const { return mAltitude; }
    float Distance() const { return mDistance; }
    std::uint8_t HeartRate() const { return mHeartRate; }
    std::uint8_t Cadence() const { return mCadence; }
    std::uint8_t Sensor() const { return mSensor; }

    void AcceptOdbTrackPoint(const odb::Trackpoint_t& point, const bool& newSegment) override;
    // A bad latitude throws TrackPositionUnknown_t.
    void ProduceOdbTrackPoint(odb::Trackpoint_t& point, bool& newSegment) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    float mAltitude = gcUnknownFloat;
    float mDistance = gcUnknownFloat;
    std::uint8_t mHeartRate = 0;
    std::uint8_t mCadence = 0xFF;
    std::uint8_t mSensor = 0;
};

// D300 to D304. Any other data type, and an entry that is no data type (tag 'D'), throws
// ioa::DataTypeNotFound_t.
std::unique_ptr<TrackPoint_t> MakeTrackPoint(const ioa::Protocol_t& dataType);
} // namespace iog
