#include "ODX/odx_Registry.h"

namespace odx
{
Registry_t::Registry_t(const win::RegKey_t& key)
    : mLastDevice(key, L"LastDevice", std::wstring()),
      mSerialBaudRate(key, L"SerialBaudRate", std::wstring()), mTurnOff(key, L"TurnOff", true)
{
}

Registry_t& Registry()
{
    static Registry_t registry(win::SettingsKey());
    return registry;
}
} // namespace odx
