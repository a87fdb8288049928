/*
 * Translates class and display codes to database values and back through two-way tables built from
 * the arrays. An unknown class byte is refused, while any display byte is reduced to one of the
 * three options. In the other direction a value without a row falls back to a default code, so the
 * code held keeps having a row, which the asserts rely on.
 */
#include "ADM/adm_Lookups.h"

#include "GLO/glo_Exception.h"
#include "IOG/iog_CodedField.h"

#include <string>

namespace adm
{
namespace
{
using T = odb::WaypointType_t;
} // namespace

const std::array<WaypointClass_t::Table_t::Pair_t, 13> WaypointClass_t::mcArray{{
    {0, T::UserWaypoint},
    {1, T::MapPoint},
    {2, T::MapArea},
    {3, T::MapIntersection},
    {4, T::MapAddress},
    {5, T::MapLine},
    {6, T::Airport},
    {7, T::AviationIntersection},
    {8, T::Ndb},
    {9, T::Vor},
    {10, T::RunwayThreshold},
    {11, T::AirportIntersection},
    {12, T::AirportNdb},
}};
// The array must stay defined above its table: static members are initialized in the order of
// definition, and the table is built from the array.
const WaypointClass_t::Table_t WaypointClass_t::mcTable = iog::MakeTable<Table_t>(mcArray);

WaypointClass_t::WaypointClass_t(const std::uint8_t& code) : mCode(code)
{
    if (mcTable.FindByFirst(code) == mcTable.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}

void WaypointClass_t::Value(const odb::WaypointType_t& type)
{
    const auto row = mcTable.FindBySecond(type.Value());
    // Code 0 is the user waypoint, so a type without a row is written as one.
    mCode = row == mcTable.end() ? 0 : row->first;
}

odb::WaypointType_t::Type_t WaypointClass_t::Value() const
{
    const auto row = mcTable.FindByFirst(mCode);
    glo::Assert(row != mcTable.end(), __FILE__, __LINE__);
    return row->second;
}

const std::array<DisplayOption_t::Table_t::Pair_t, 3> DisplayOption_t::mcArray{{
    {eSymbol, 0},
    {eSymbolAndName, 1},
    {eSymbolAndComment, 2},
}};
const DisplayOption_t::Table_t DisplayOption_t::mcTable = iog::MakeTable<Table_t>(mcArray);

DisplayOption_t::DisplayOption_t(const std::uint8_t& flags)
{
    // The whole mask must match, and the name is tested first: flags 7 give 3, flags 4 (comment
    // without symbol) give 1.
    if ((flags & eSymbolAndName) == eSymbolAndName)
        mCode = eSymbolAndName;
    else if ((flags & eSymbolAndComment) == eSymbolAndComment)
        mCode = eSymbolAndComment;
    else
        mCode = eSymbol;
}

void DisplayOption_t::Value(const odb::DisplayMode_t& mode)
{
    const auto row = mcTable.FindBySecond(mode);
    mCode = row == mcTable.end() ? eSymbolAndName : row->first;
}

odb::DisplayMode_t DisplayOption_t::Value() const
{
    const auto row = mcTable.FindByFirst(mCode);
    glo::Assert(row != mcTable.end(), __FILE__, __LINE__);
    return row->second;
}
} // namespace adm
