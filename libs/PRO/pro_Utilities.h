#pragma once
// The fixed defaults of each way of travel: its route preferences and custom speeds, the
// mappings between a preference's vehicle type and the way of travel, and which preference a
// user may change for which vehicle type.

#include "ODB/settings/odb_RoutePreferencesIntf.h"
#include "PRO/pro_ProfileVehicleType.h"

namespace pro
{
// The default custom speed of a category, in tenths of a metre per second: 25, 35, 45, 58
// and 67 miles per hour for categories 0 to 4. A category outside 0 to 4 is an assertion.
double DefaultProfileSpeed(odb::RoutePreferencesIntf_t::CustomSpeedCat_t category);

// The default preferences of the way of travel; 0 and values outside 1 to 13 give those of
// driving. Each is made once, on first use from any thread, and kept until exit.
const odb::RoutePreferencesIntf_t& DefaultRoutePreferences(ProfileVehicleType_t way);

// The way of travel a vehicle type belongs to; the classes of no way of travel (1, 2, 3, 7,
// 8, 9) give driving. A vehicle type outside 0 to 17 leaves `way` as it was.
void GetProfileVehicleType(const odb::RoutePreferencesIntf_t::VehicleType_t& vehicleType,
                           ProfileVehicleType_t& way);
// The same mapping as a profile id; a vehicle type outside 0 to 17 gives 0.
void GetProfileIdFromVehicleType(const odb::RoutePreferencesIntf_t::VehicleType_t& vehicleType,
                                 int& id);

// Whether the user may change the property of these preferences: never without automatic
// routing or for a value outside 0 to 26, otherwise unless the preferences' vehicle type
// fixes it. Reads only UseAutoroute() and VehicleType().
bool CanChangeRoutePreferenceProperty(const odb::RoutePreferencesIntf_t& preferences,
                                      const odb::RoutePreferencesIntf_t::Property_t& property);
} // namespace pro
