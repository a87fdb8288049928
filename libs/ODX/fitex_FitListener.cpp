#include "ODX/fitex_FitListener.h"

#include "GEO/geo_Position.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_GpsTime.h"
#include "ODB/core/odb_Name.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_Trackpoint.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <array>
#include <cmath>

namespace fitex
{
namespace
{
// The FIT invalid values of the field types read.
constexpr std::int32_t gcInvalidSint32 = 0x7FFFFFFF;
constexpr std::uint32_t gcInvalidUint32 = 0xFFFFFFFF;
constexpr std::uint16_t gcInvalidUint16 = 0xFFFF;
constexpr std::uint8_t gcInvalidUint8 = 0xFF;
constexpr std::int8_t gcInvalidSint8 = 0x7F;
// The float getter's invalid value: the 32-bit all-ones integer as a float, not a NaN.
constexpr float gcInvalidFloat32 = static_cast<float>(0xFFFFFFFFu);

// Location fields.
constexpr std::uint8_t gcLocationName = 0;
constexpr std::uint8_t gcLocationLat = 1;
constexpr std::uint8_t gcLocationLon = 2;
constexpr std::uint8_t gcLocationSymbol = 3;
constexpr std::uint8_t gcLocationAltitude = 4;
constexpr std::uint8_t gcLocationComment = 6;
// Record fields.
constexpr std::uint8_t gcRecordLat = 0;
constexpr std::uint8_t gcRecordLon = 1;
constexpr std::uint8_t gcRecordAltitude = 2;
constexpr std::uint8_t gcRecordHeartRate = 3;
constexpr std::uint8_t gcRecordCadence = 4;
constexpr std::uint8_t gcRecordPower = 7;
constexpr std::uint8_t gcRecordTemperature = 13;
// Course fields.
constexpr std::uint8_t gcCourseName = 5;
// Of every message.
constexpr std::uint8_t gcTimestamp = 253;

// The short date and the long time of the user's settings.
constexpr unsigned gcShortDate = 1;
constexpr unsigned gcLongTime = 2;

// The waypoint symbol of each FIT symbol value 0 to 136.
constexpr std::array<odb::Symbol_t, 137> gcSymbols = {
    107, 73,  0,   55,  6,   13,  147, 37,  74,  93,  94,  38,  56,  75,  76,  95,  96,  71,
    70,  69,  97,  52,  89,  98,  51,  14,  53,  87,  4,   5,   41,  141, 77,  7,   78,  105,
    8,   113, 68,  59,  57,  44,  90,  12,  20,  43,  60,  79,  80,  102, 115, 46,  45,  81,
    47,  82,  83,  84,  10,  54,  11,  39,  91,  48,  85,  19,  58,  112, 40,  49,  86,  106,
    50,  111, 42,  92,  61,  62,  103, 114, 88,  117, 118, 141, 144, 123, 153, 49,  156, 9,
    104, 17,  154, 21,  22,  23,  26,  24,  25,  27,  29,  30,  28,  31,  32,  33,  34,  141,
    1,   148, 146, 238, 238, 238, 238, 238, 142, 140, 145, 143, 232, 233, 234, 235, 236, 237,
    238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248};

// The position of the two fields; none when either is invalid or the latitude is beyond 90
// degrees.
glo::Optional_t<geo::Position_t> PositionOf(const fit::Mesg& mesg, std::uint8_t latField,
                                            std::uint8_t lonField)
{
    const std::int32_t lat = mesg.GetFieldSINT32Value(latField);
    const std::int32_t lon = mesg.GetFieldSINT32Value(lonField);
    if (lat == gcInvalidSint32 || lon == gcInvalidSint32)
        return {};
    try
    {
        return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
    }
    catch (const glo::OutOfRange_t&)
    {
        return {};
    }
}

// None for the invalid value and for a time the device count cannot hold.
glo::Optional_t<glo::Time_t> TimeOf(const fit::Mesg& mesg)
{
    const std::uint32_t count = mesg.GetFieldUINT32Value(gcTimestamp);
    if (count == gcInvalidUint32)
        return {};
    return glo::GpsTime_t(count);
}

// A float field in its units; none for the invalid value, and for what is no number (a file
// may give the field another base type than the profile's).
glo::Optional_t<double> FloatOf(const fit::Mesg& mesg, std::uint8_t field)
{
    const float value = mesg.GetFieldFLOAT32Value(field);
    if (value == gcInvalidFloat32 || !std::isfinite(value))
        return {};
    return static_cast<double>(value);
}

template <class T> glo::Optional_t<T> ValueOf(T value, T invalid)
{
    if (value == invalid)
        return {};
    return value;
}
} // namespace

FitListener_t::FitListener_t(odb::Database_t& database) : mDatabase(database) {}

void FitListener_t::OnMesg(fit::LocationMesg& mesg)
{
    const glo::Optional_t<geo::Position_t> position =
        PositionOf(mesg, gcLocationLat, gcLocationLon);
    if (!position.IsKnown())
        return;
    odb::Waypoint_t waypoint;
    waypoint.Position(position.Value());
    waypoint.UpdateTimeStamp();
    const glo::Optional_t<glo::Time_t> created = TimeOf(mesg);
    if (created.IsKnown())
        waypoint.CreationTime(created);
    waypoint.Description(mesg.GetFieldSTRINGValue(gcLocationComment));
    const std::uint16_t symbol = mesg.GetFieldUINT16Value(gcLocationSymbol);
    if (symbol != gcInvalidUint16)
    {
        waypoint.Symbol(Symbol(symbol));
        waypoint.UpdateTimeStamp();
    }
    const glo::Optional_t<double> altitude = FloatOf(mesg, gcLocationAltitude);
    if (altitude.IsKnown())
    {
        waypoint.Altitude(altitude);
        waypoint.UpdateTimeStamp();
    }
    odb::WaypointId_t key(odb::Name_t(mesg.GetFieldSTRINGValue(gcLocationName)),
                          odb::WaypointType_t::UserWaypoint);
    mDatabase.wpt_unique_key(key);
    mDatabase.wpt_insert(key, waypoint);
}

void FitListener_t::OnMesg(fit::RecordMesg& mesg)
{
    const glo::Optional_t<geo::Position_t> position = PositionOf(mesg, gcRecordLat, gcRecordLon);
    if (!position.IsKnown())
        return;
    const glo::Optional_t<glo::Time_t> time = TimeOf(mesg);
    if (mTrackName.empty() && time.IsKnown())
        mTrackName = time.Value().ToStringLocal(gcShortDate, gcLongTime);
    const std::int8_t temperature = mesg.GetFieldSINT8Value(gcRecordTemperature);
    const odb::Trackpoint_t point(
        position.Value(), time, FloatOf(mesg, gcRecordAltitude), {},
        temperature == gcInvalidSint8 ? glo::Optional_t<double>()
                                      : glo::Optional_t<double>(temperature),
        {}, {}, ValueOf(mesg.GetFieldUINT8Value(gcRecordHeartRate), gcInvalidUint8),
        ValueOf(mesg.GetFieldUINT8Value(gcRecordCadence), gcInvalidUint8), {}, {}, {},
        ValueOf(mesg.GetFieldUINT16Value(gcRecordPower), gcInvalidUint16));
    mTrack.push_back(point);
}

void FitListener_t::OnMesg(fit::CourseMesg& mesg)
{
    const std::wstring name = mesg.GetFieldSTRINGValue(gcCourseName);
    if (!name.empty())
        mCourseName = name;
}

odb::Symbol_t FitListener_t::Symbol(std::uint16_t fitSymbol)
{
    return fitSymbol < gcSymbols.size() ? gcSymbols[fitSymbol] : odb::gcDefaultSymbol;
}
} // namespace fitex
