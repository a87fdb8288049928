#pragma once
// The raw material of an anonymous machine identifier: the hardware address of the interface
// of the default route, a fresh random UUID and the MD5 of a text in hexadecimal; and fixed
// sample records stored through the usage-database front.

#include <optional>
#include <string>

namespace pv
{
class PVAppUsageUtility
{
public:
    // "%02X:%02X:%02X:%02X:%02X:%02X" of the interface that carries the default route (the
    // first in /proc/net/route); nothing, with the failure in the debug log, when there is
    // none or it has no six-byte hardware address.
    static std::optional<std::wstring> getMacAddress();
    // The same for the routing table given as the text of /proc/net/route.
    static std::optional<std::wstring> getMacAddress(const std::string& routes);
    // A new random UUID: 36 characters.
    static std::wstring GetUUID();
    // MD5 of the text's UTF-8 bytes as 32 hexadecimal digits in the case asked for;
    // nothing for nothing.
    static std::optional<std::wstring> uuidForString(const std::optional<std::wstring>& text,
                                                     bool uppercase);

    // Each stores one fixed record and writes the front's status to the debug log.
    static void testSaveMapInfo();
    static void testSaveDeviceInfo();
    static void testSaveUsageCounter();
    static void testSaveDeviceUsageCounter();
    static void testSaveSystemSetting();
    static int testCreateUsageHistory() { return 0; }
    static int testCreateHeavyUsageHistory() { return 0; }
    static int testUpdateHeavyUsageHistory() { return 0; }
};
} // namespace pv
