#pragma once
// The words of the maker's GPX extensions for values of the geographic database: the
// calculation and elevation types of route preferences ("CalculationMode", "ElevationMode"),
// the vehicle types of route profiles ("TransportationMode") and the display colours of
// routes and tracks ("DisplayColor"). Each table is built on its first call, once, and only
// read afterwards, from any thread.

#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_TwoWayLookupTable.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/settings/odb_RoutePreferencesIntf.h"
#include "PRO/pro_ProfileManager.h"

#include <functional>
#include <string>

namespace gpxex
{
// Texts compared ignoring case.
using CalcTypeTable_t =
    glo::TwoWayLookupTable_t<odb::RoutePreferencesIntf_t::CalcType_t, std::wstring,
                             std::equal_to<odb::RoutePreferencesIntf_t::CalcType_t>,
                             glo::WNoCaseEqualTo_t>;
using ElevTypeTable_t =
    glo::TwoWayLookupTable_t<odb::RoutePreferencesIntf_t::ElevationType_t, std::wstring,
                             std::equal_to<odb::RoutePreferencesIntf_t::ElevationType_t>,
                             glo::WNoCaseEqualTo_t>;
using ProfileTable_t =
    glo::TwoWayLookupTable_t<pro::ProfileVehicleType_t, std::wstring,
                             std::equal_to<pro::ProfileVehicleType_t>, glo::WNoCaseEqualTo_t>;
// Texts compared exactly; colour 0 (unset) is not in the table.
using ColorTable_t = glo::TwoWayLookupTable_t<odb::Color_t, std::wstring>;

// "FasterTime", "ShorterDistance", "CurvyRoads" for 0 to 2.
const CalcTypeTable_t& CalcTypeConversionTable();
// "Standard", "MinimizeAscent" for 0 and 1.
const ElevTypeTable_t& ElevTypeConversionTable();
// "Automotive" (1) to "RV" (13), "Direct" being 6.
const ProfileTable_t& ProfileConversionTable();
// "Black" (1) to "Transparent" (17), the order of the GPX extensions v3 colours.
const ColorTable_t& DisplayColorTable();

// The profile table's text of the vehicle type; none for 6 (direct routes carry no mode) and
// for a type outside the table.
glo::Optional_t<std::wstring> GpxProfileName(pro::ProfileVehicleType_t type);
} // namespace gpxex
