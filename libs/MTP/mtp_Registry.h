#pragma once
// The MTP settings, under the key "MTP" of the settings.

#include "WIN/win_RegValue.h"

namespace mtp
{
class Registry_t
{
public:
    // Writes the missing defaults.
    explicit Registry_t(const win::RegKey_t& key);

    // The maker's USB vendor id; 0 (the build's default unless configured) finds no device.
    win::RegValue_t<unsigned short> mVendorId;
};

// On the key "MTP" of win::SettingsKey(), built on first use.
Registry_t& Registry();
} // namespace mtp
