#pragma once
// The texts the wizard shows when a POI file is in place.

#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_Device.h"

#include <cstdint>
#include <string>

namespace poi
{
// "Congratulations. You have successfully installed %1$@ Points of Interest on your %2$@."
// with the device's display name, and "... saved %1$@ Points of Interest to %2$@." with the
// folder ("Point" for one); the count's digits grouped as the user's locale groups them;
// string table "POI".
std::wstring GetSuccessStr(const glo::SmartPtr_t<odx::Device_t>& device, std::uint32_t count);
std::wstring GetSuccessStr(const std::wstring& folder, std::uint32_t count);
} // namespace poi
