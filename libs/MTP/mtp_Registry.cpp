#include "MTP/mtp_Registry.h"

namespace mtp
{
Registry_t::Registry_t(const win::RegKey_t& key)
    : mVendorId(key, L"VendorId", static_cast<unsigned short>(KELVANE_MTP_VENDOR_ID))
{
}

Registry_t& Registry()
{
    static Registry_t registry(win::RegKey_t(win::SettingsKey(), L"MTP"));
    return registry;
}
} // namespace mtp
