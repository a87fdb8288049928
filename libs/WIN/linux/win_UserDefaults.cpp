/*
 * Keeps string defaults by forwarding each call to a LinuxRegistryStore made for that call alone,
 * so no state is held here between calls.
 */
#include "WIN/win_UserDefaults.h"

#include "WIN/linux/win_LinuxRegistryStore.h"

namespace win
{
std::optional<std::wstring> UserDefaultString(const std::wstring& key)
{
    return LinuxRegistryStore().UserDefaultString(key);
}

void SetUserDefaultString(const std::wstring& key, const std::wstring& value)
{
    LinuxRegistryStore().SetUserDefault(key, value);
}

void RemoveUserDefault(const std::wstring& key)
{
    LinuxRegistryStore().RemoveUserDefault(key);
}
} // namespace win
