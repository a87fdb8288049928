#pragma once
// The device settings, stored directly under a settings key.

#include "WIN/win_RegValue.h"

#include <string>

namespace odx
{
class Registry_t
{
public:
    // Writes the missing defaults.
    explicit Registry_t(const win::RegKey_t& key);

    // Display name of the device the user chose last; empty by default.
    win::RegValue_t<std::wstring> mLastDevice;
    // Baud rate of serial connections; empty by default.
    win::RegValue_t<std::wstring> mSerialBaudRate;
    // Turn the device off after a transfer; true by default.
    win::RegValue_t<bool> mTurnOff;
};

// On win::SettingsKey(), built on first use.
Registry_t& Registry();
} // namespace odx
