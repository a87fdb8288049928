#include "WIN/win_Registry.h"

namespace win
{
namespace
{
// True when a known flag's stored byte is other than 0 or 1.
bool HasBadFlagByte(const RegValue_t<bool>& flag)
{
    if (!flag.IsKnown())
        return false;
    std::uint8_t byte = 0;
    try
    {
        flag.Key().GetBinaryValue(flag.Name(), &byte, 1);
    }
    catch (const RegException_t&)
    {
        return true;
    }
    return byte > 1;
}

// A flag without a default whose entry is not binary data would make building the settings
// throw, and with it every use of the debug log: such an entry is removed first, as a bad
// flag byte is.
const RegKey_t& WithoutUnreadableFlag(const RegKey_t& key, const std::wstring& name)
{
    if (!key.ValueExists(name))
        return key;
    std::uint8_t byte = 0;
    try
    {
        key.GetBinaryValue(name, &byte, 1);
    }
    catch (const RegException_t&)
    {
        key.Delete(name);
    }
    return key;
}
} // namespace

Registry_t::Registry_t(const RegKey_t& key)
    : mUseLocalTime(key, L"UseLocalTime", true),
      mUserUtcOffset(key, L"UserUtcOffset", glo::TimeSpan_t(0.0)),
      mUserTimeZoneId(key, L"UserTimeZoneId"),
      mShowDebug(WithoutUnreadableFlag(key, L"ShowDebug"), L"ShowDebug"),
      mShowUsbDebug(WithoutUnreadableFlag(key, L"ShowUsbDebug"), L"ShowUsbDebug")
{
    for (RegValue_t<bool>* flag : {&mUseLocalTime, &mShowDebug, &mShowUsbDebug})
    {
        if (HasBadFlagByte(*flag))
            flag->SetToDefault();
    }
}

Registry_t& Registry()
{
    static Registry_t theRegistry(SettingsKey());
    return theRegistry;
}
} // namespace win
