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
} // namespace

Registry_t::Registry_t(const RegKey_t& key)
    : mUseLocalTime(key, L"UseLocalTime", true), mUserUtcOffset(key, L"UserUtcOffset", glo::TimeSpan_t(0.0)),
      mUserTimeZoneId(key, L"UserTimeZoneId"), mShowDebug(key, L"ShowDebug"), mShowUsbDebug(key, L"ShowUsbDebug")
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
