#pragma once
// The kind of a waypoint, 0 to 20: user kinds, which a user creates and edits, and the
// route-only kinds 1 to 13, points that exist only as via points of routes.
//
// Stored as a signed 32-bit number. A writer stores kinds that a reader of the target data
// version would not know as 0: above 12 up to data version 1.08, above 14 up to 1.54.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

#include <cstdint>
#include <string>

namespace odb
{
class WaypointType_t
{
public:
    enum Type_t : std::int32_t
    {
        UserWaypoint = 0,
        Airport = 1,
        AviationIntersection = 2,
        Ndb = 3,
        Vor = 4,
        RunwayThreshold = 5,
        AirportIntersection = 6,
        AirportNdb = 7,
        MapPoint = 8,
        MapArea = 9,
        MapIntersection = 10,
        MapAddress = 11,
        MapLine = 12,
        Poi = 13,
        GeotaggedPhoto = 14,
        Annotation = 15,
        Video = 16,
        Geocache = 17,
        Reserved18 = 18,
        Reserved19 = 19,
        // Points that carry adventure metadata.
        AdventurePoint = 20
    };

    WaypointType_t() = default;
    WaypointType_t(Type_t type) : mType(type) {}

    Type_t Value() const { return mType; }

    bool IsUser() const;
    bool IsRouteOnly() const { return mType >= Airport && mType <= Poi; }
    bool IsGeotaggedPhoto() const { return mType == GeotaggedPhoto; }
    bool IsAnnotation() const { return mType == Annotation; }
    bool IsVideo() const { return mType == Video; }
    bool IsGeocache() const { return mType == Geocache; }

    bool Equals(const WaypointType_t& other) const { return mType == other.mType; }
    bool LessThan(const WaypointType_t& other) const { return mType < other.mType; }
    bool operator==(const WaypointType_t& other) const { return Equals(other); }

    // The localized display text (string table "ODB") of kinds 0 to 13; throws
    // glo::OutOfRange_t with an empty reason for the kinds without text.
    std::wstring String() const;

    // A stored number above 20 or below 0 fails the stream and leaves the type unchanged.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    Type_t mType = UserWaypoint;
};
} // namespace odb
