#include "UPD/upd_Registry.h"

namespace upd
{
namespace
{
// The key, after removing an entry of the name that does not read as a T.
template <class T> const win::RegKey_t& Readable(const win::RegKey_t& key, const std::wstring& name)
{
    try
    {
        const win::ConstRegValue_t<T> value(key, name);
        value.Refresh();
    }
    catch (const win::RegException_t&)
    {
        key.Delete(name);
    }
    return key;
}
} // namespace

Registry_t::Registry_t(const win::RegKey_t& key)
    : mHideBetaDialogVersion(key, L"HideBetaDialogVersion"),
      mDaysBetweenUpdateChecks(key, L"DaysBetweenUpdateChecks", 1U),
      mLastCheckForUpdate(Readable<int>(key, L"LastCheckForUpdate"), L"LastCheckForUpdate"),
      mDaysBetweenDeviceUpdateChecks(key, L"DaysBetweenDeviceUpdateChecks", 1U), mDBU(key, L"DBU")
{
}

Registry_t& Registry()
{
    static Registry_t theRegistry(win::SettingsKey());
    return theRegistry;
}
} // namespace upd
