#pragma once
// The record class for a device's waypoint data type.

#include "IOA/ioa_Protocols.h"
#include "IOG/iog_Waypoint.h"

#include <memory>

namespace iog
{
// The transfer protocol (A100, A200, A201, A400) gives the packet id, the data type (tag 'D')
// the class: D100 to D110 (D109B when the device list holds A904), D150 to D152, D154, D155,
// D400, D403. Any other data type, or an entry without the tag 'D', throws
// ioa::DataTypeNotFound_t; a transfer protocol other than the four halts (glo::Assert).
std::unique_ptr<Waypoint_t> MakeWaypoint(const ioa::Protocol_t& transfer,
                                         const ioa::Protocol_t& dataType,
                                         const ioa::Protocols_t& protocols);
} // namespace iog
