#pragma once
// The class and display bytes of ADM waypoints and the geographic values they stand for.

#include "GLO/glo_TwoWayLookupTable.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointType.h"

#include <array>
#include <cstdint>

namespace adm
{
// Classes 0 to 12: user waypoint, the five map types, the six aviation types.
class WaypointClass_t
{
public:
    using Table_t = glo::TwoWayLookupTable_t<std::uint8_t, odb::WaypointType_t::Type_t>;
    static const std::array<Table_t::Pair_t, 13> mcArray;
    static const Table_t mcTable;

    WaypointClass_t() = default;
    // A byte without a row throws glo::OutOfRange_t with an empty reason.
    explicit WaypointClass_t(const std::uint8_t& code);
    static bool HasRow(std::uint8_t code) { return mcTable.FindByFirst(code) != mcTable.end(); }

    std::uint8_t Code() const { return mCode; }
    // The class of the type; class 0 for a type without a row.
    void Value(const odb::WaypointType_t& type);
    odb::WaypointType_t::Type_t Value() const;

private:
    std::uint8_t mCode = 0;
};

// Display flags: 1 symbol, 2 name, 4 comment; only 1, 3 and 5 occur.
class DisplayOption_t
{
public:
    enum Dspl_t : std::uint8_t
    {
        eSymbol = 1,
        eSymbolAndName = 3,
        eSymbolAndComment = 5
    };
    using Table_t = glo::TwoWayLookupTable_t<Dspl_t, odb::DisplayMode_t>;
    static const std::array<Table_t::Pair_t, 3> mcArray;
    static const Table_t mcTable;

    DisplayOption_t() = default;
    // Any flags: 3 with name and symbol set, else 5 with comment and symbol set, else 1.
    explicit DisplayOption_t(const std::uint8_t& flags);

    Dspl_t Code() const { return mCode; }
    // The option of the mode; 3 for a mode without a row.
    void Value(const odb::DisplayMode_t& mode);
    odb::DisplayMode_t Value() const;

private:
    Dspl_t mCode = eSymbolAndName;
};
} // namespace adm
