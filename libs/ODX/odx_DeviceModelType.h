#pragma once
// The product family of a described device, found from the names it carries. The family
// keys are listed in docs/devices.md.

#include <cstdint>
#include <string>

namespace odx
{
// The type of the first family whose key (or its variant with a diacritic) occurs in the
// display name or the model description, letter case ignored; 0 when none does.
std::int32_t DeviceModelType(const std::wstring& displayName, const std::wstring& modelDescription);
} // namespace odx
