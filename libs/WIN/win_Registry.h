#pragma once
// The platform layer's own settings.

#include "GLO/glo_TimeSpan.h"
#include "WIN/win_RegValue.h"

#include <string>

namespace win
{
class Registry_t
{
public:
    // Writes the missing defaults; a stored flag byte other than 0 or 1 is reset to the
    // default (or removed, for the flags without one), and so is a flag entry that is not
    // binary data.
    explicit Registry_t(const RegKey_t& key);

    RegValue_t<bool> mUseLocalTime;
    RegValue_t<glo::TimeSpan_t> mUserUtcOffset;
    RegValue_t<std::wstring> mUserTimeZoneId;
    RegValue_t<bool> mShowDebug;
    RegValue_t<bool> mShowUsbDebug;
};

// On win::SettingsKey(), built on first use.
Registry_t& Registry();
} // namespace win
