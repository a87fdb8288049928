#pragma once
// The update client's settings under the user's settings key.

#include "WIN/win_RegValue.h"

#include <string>

namespace upd
{
class Registry_t
{
public:
    // Writes the missing defaults. An entry that cannot be read is removed, so its value is
    // unknown.
    explicit Registry_t(const win::RegKey_t& key);

    // Read nowhere in the update client.
    win::RegValue_t<std::wstring> mHideBetaDialogVersion;
    // Default 1; not part of the check rule.
    win::RegValue_t<unsigned int> mDaysBetweenUpdateChecks;
    // Seconds since 1970-01-01 UTC; nothing here writes it.
    win::RegValue_t<int> mLastCheckForUpdate;
    // Default 1.
    win::RegValue_t<unsigned int> mDaysBetweenDeviceUpdateChecks;
    win::ConstRegValue_t<bool> mDBU;
};

// On win::SettingsKey(); made on first use, from any thread.
Registry_t& Registry();
} // namespace upd
