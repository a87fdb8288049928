/*
 * Builds the tables that pair stored enum and colour values with the words of the GPX extensions.
 * Each accessor holds its table in a function-local static filled through the Build template and
 * hands out a const reference to it. GpxProfileName sits on top of the profile table and withholds
 * the one type that has a word there but carries no mode in a route.
 */
#include "GPXEX/gpxex_ConversionTables.h"

#include <iterator>

namespace gpxex
{
namespace
{
using Prefs_t = odb::RoutePreferencesIntf_t;
using Vehicle_t = pro::ProfileVehicleType_t;

constexpr Vehicle_t gcDirect = Vehicle_t{6};

// The table of the pairs in their order (InsertRange halts on a duplicate value or text).
template <class Table_t, std::size_t N> Table_t Build(const typename Table_t::Pair_t (&pairs)[N])
{
    // N is deduced from the braced list of the call, so a row can be added without keeping a
    // count.
    Table_t table;
    table.InsertRange(std::begin(pairs), std::end(pairs));
    return table;
}
} // namespace

const CalcTypeTable_t& CalcTypeConversionTable()
{
    static const CalcTypeTable_t table = Build<CalcTypeTable_t>({
        {Prefs_t::FasterTime, L"FasterTime"},
        {Prefs_t::ShorterDistance, L"ShorterDistance"},
        {Prefs_t::CurvyRoads, L"CurvyRoads"},
    });
    return table;
}

const ElevTypeTable_t& ElevTypeConversionTable()
{
    static const ElevTypeTable_t table = Build<ElevTypeTable_t>({
        {Prefs_t::Standard, L"Standard"},
        {Prefs_t::MinimizeAscent, L"MinimizeAscent"},
    });
    return table;
}

const ProfileTable_t& ProfileConversionTable()
{
    static const ProfileTable_t table = Build<ProfileTable_t>({
        {Vehicle_t{1}, L"Automotive"},
        {Vehicle_t{2}, L"Motorcycling"},
        {Vehicle_t{3}, L"Walking"},
        {Vehicle_t{4}, L"Bicycling"},
        {Vehicle_t{5}, L"Trucking"},
        {gcDirect, L"Direct"},
        {Vehicle_t{7}, L"Hiking"},
        {Vehicle_t{8}, L"Mountaineering"},
        {Vehicle_t{9}, L"TourCycling"},
        {Vehicle_t{10}, L"MountainBiking"},
        {Vehicle_t{11}, L"ATV"},
        {Vehicle_t{12}, L"DirtBiking"},
        {Vehicle_t{13}, L"RV"},
    });
    return table;
}

const ColorTable_t& DisplayColorTable()
{
    static const ColorTable_t table = Build<ColorTable_t>({
        {1, L"Black"},
        {2, L"DarkRed"},
        {3, L"DarkGreen"},
        {4, L"DarkYellow"},
        {5, L"DarkBlue"},
        {6, L"DarkMagenta"},
        {7, L"DarkCyan"},
        {8, L"LightGray"},
        {9, L"DarkGray"},
        {10, L"Red"},
        {11, L"Green"},
        {12, L"Yellow"},
        {13, L"Blue"},
        {14, L"Magenta"},
        {15, L"Cyan"},
        {16, L"White"},
        {17, L"Transparent"},
    });
    return table;
}

glo::Optional_t<std::wstring> GpxProfileName(pro::ProfileVehicleType_t type)
{
    // Tested before the lookup because the table does hold 6, as "Direct". So 6 gives no value, 10
    // gives "MountainBiking", and 14 is not found and gives no value either.
    if (type == gcDirect)
        return glo::Optional_t<std::wstring>();
    const ProfileTable_t& table = ProfileConversionTable();
    const auto found = table.FindByFirst(type);
    if (found == table.end())
        return glo::Optional_t<std::wstring>();
    return found->second;
}
} // namespace gpxex
