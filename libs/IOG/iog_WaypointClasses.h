#pragma once
// The class codes of the waypoint records: which kind of waypoint (odb::WaypointType_t) a
// record holds. Codes a class accepts without a row read as a user waypoint.

#include "IOG/iog_CodedField.h"
#include "ODB/waypoints/odb_WaypointType.h"

#include <array>

namespace iog
{
using WaypointKind_t = odb::WaypointType_t::Type_t;

// D108, D109: 0, 64 to 70, 128 to 132, and 255 without a row.
class Type108_t : public CodedField_t<Type108_t, std::uint8_t, WaypointKind_t>
{
public:
    using Type_t = Code_t;
    static constexpr Code_t gcDefaultCode = 0;
    static constexpr Code_t gcNoRowCode = 255;
    static constexpr WaypointKind_t gcNoRowValue = odb::WaypointType_t::UserWaypoint;
    static const std::array<Pair_t, 13> mcArray;
    static const Table_t mcTable;

    Type108_t() : CodedField_t(0) {}
    static bool Accepts(Code_t code) { return code == gcNoRowCode || HasRow(code); }
};

// D110: the rows of Type108_t and 1 (POI).
class Type110_t : public CodedField_t<Type110_t, std::uint8_t, WaypointKind_t>
{
public:
    using Type_t = Code_t;
    static constexpr Code_t gcDefaultCode = 0;
    static constexpr Code_t gcNoRowCode = 255;
    static constexpr WaypointKind_t gcNoRowValue = odb::WaypointType_t::UserWaypoint;
    static const std::array<Pair_t, 14> mcArray;
    static const Table_t mcTable;

    Type110_t() : CodedField_t(0) {}
    static bool Accepts(Code_t code) { return code == gcNoRowCode || HasRow(code); }
};

// D150: 0 to 6.
class Type150_t : public CodedField_t<Type150_t, std::uint8_t, WaypointKind_t>
{
public:
    using Type_t = Code_t;
    static constexpr Code_t gcDefaultCode = 4;
    static constexpr WaypointKind_t gcNoRowValue = odb::WaypointType_t::UserWaypoint;
    static const std::array<Pair_t, 7> mcArray;
    static const Table_t mcTable;

    Type150_t() : CodedField_t(4) {}
};

// D151: 0 to 3, 3 without a row.
class Type151_t : public CodedField_t<Type151_t, std::uint8_t, WaypointKind_t>
{
public:
    using Type_t = Code_t;
    static constexpr Code_t gcDefaultCode = 2;
    static constexpr WaypointKind_t gcNoRowValue = odb::WaypointType_t::UserWaypoint;
    static const Pair_t mcArray[3];
    static const Table_t mcTable;

    Type151_t() : CodedField_t(2) {}
    static bool Accepts(Code_t code) { return code <= 3; }
};

// D152, D155: 0 to 5, 5 without a row.
class Type152_t : public CodedField_t<Type152_t, std::uint8_t, WaypointKind_t>
{
public:
    using Type_t = Code_t;
    static constexpr Code_t gcDefaultCode = 4;
    static constexpr WaypointKind_t gcNoRowValue = odb::WaypointType_t::UserWaypoint;
    static const std::array<Pair_t, 5> mcArray;
    static const Table_t mcTable;

    Type152_t() : CodedField_t(4) {}
    static bool Accepts(Code_t code) { return code <= 5; }
};

// D154: 0 to 9; 8 is a user waypoint without a row, 9 has none either.
class Type154_t : public CodedField_t<Type154_t, std::uint8_t, WaypointKind_t>
{
public:
    using Type_t = Code_t;
    static constexpr Code_t gcDefaultCode = 4;
    static constexpr WaypointKind_t gcNoRowValue = odb::WaypointType_t::UserWaypoint;
    static const std::array<Pair_t, 8> mcArray;
    static const Table_t mcTable;

    Type154_t() : CodedField_t(4) {}
    static bool Accepts(Code_t code) { return code <= 9; }

    // Runway thresholds, airport intersections and airport NDBs are sent as user waypoints.
    void Value(const WaypointKind_t& type);
    WaypointKind_t Value() const { return CodedField_t::Value(); }
};
} // namespace iog
