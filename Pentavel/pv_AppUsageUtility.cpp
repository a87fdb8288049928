#include "Pentavel/pv_AppUsageUtility.h"

#include "Pentavel/pv_AppUsageDBManager.h"

#include "GLO/glo_String.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_Guid.h"
#include "WIN/win_MD5Sum.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <fstream>
#include <sstream>

namespace pv
{
namespace
{
void Log(const std::string& text)
{
    win::DebugServer().PrintStr((text + "\n").c_str());
}

// The interface of the first default route (destination 0, flags with RTF_UP); empty when
// none.
std::string DefaultRouteInterface(const std::string& routes)
{
    std::istringstream lines(routes);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string name, destination, gateway;
        unsigned flags = 0;
        if (!(fields >> name >> destination >> gateway >> std::hex >> flags))
            continue;
        if (destination == "00000000" && (flags & 1u) != 0)
            return name;
    }
    return {};
}
} // namespace

std::optional<std::wstring> PVAppUsageUtility::getMacAddress()
{
    std::ifstream file("/proc/net/route");
    std::stringstream routes;
    routes << file.rdbuf();
    return getMacAddress(routes.str());
}

std::optional<std::wstring> PVAppUsageUtility::getMacAddress(const std::string& routes)
{
    const std::string name = DefaultRouteInterface(routes);
    if (name.empty())
    {
        Log("GetMACAddress: no default route");
        return std::nullopt;
    }
    ifaddrs* addresses = nullptr;
    if (getifaddrs(&addresses) != 0)
    {
        Log("GetMACAddress: getifaddrs failed");
        return std::nullopt;
    }
    std::optional<std::wstring> mac;
    for (const ifaddrs* entry = addresses; entry != nullptr && !mac; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET ||
            name != entry->ifa_name)
            continue;
        sockaddr_ll link{};
        std::copy_n(reinterpret_cast<const unsigned char*>(entry->ifa_addr), sizeof link,
                    reinterpret_cast<unsigned char*>(&link));
        if (link.sll_halen != 6)
            continue;
        char text[18];
        std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", link.sll_addr[0],
                      link.sll_addr[1], link.sll_addr[2], link.sll_addr[3], link.sll_addr[4],
                      link.sll_addr[5]);
        mac = glo::wstring(text, win::Utf8Encoding());
    }
    freeifaddrs(addresses);
    if (!mac)
        Log("GetMACAddress: no hardware address for " + name);
    return mac;
}

std::wstring PVAppUsageUtility::GetUUID()
{
    return glo::wstring(win::CreateGUID(), win::Utf8Encoding());
}

std::optional<std::wstring>
PVAppUsageUtility::uuidForString(const std::optional<std::wstring>& text, bool uppercase)
{
    if (!text)
        return std::nullopt;
    std::istringstream bytes(glo::string(*text, win::Utf8Encoding()));
    std::wstring digest = win::CreateMD5Sum(bytes);
    if (uppercase)
        std::transform(digest.begin(), digest.end(), digest.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return digest;
}

void PVAppUsageUtility::testSaveMapInfo()
{
    usg::MapsInfoData_t record;
    record.mMapProductId = 1;
    record.mFamilyId = 1;
    record.mMapName = L"Test Map";
    record.mMapVersion = std::wstring(L"1.00  1.00");
    record.mIsDem = false;
    record.mOrigin = std::wstring(L"Orvelt");
    record.mType = std::wstring(L"Test");
    record.mIsCustomDrawnMap = false;
    Log("testSaveMapInfo return: " +
        std::to_string(PVAppUsageDBManager::sharedInstance().saveMapInfoData(record)));
}

void PVAppUsageUtility::testSaveDeviceInfo()
{
    usg::DevicesInfoData_t record;
    record.mDeviceId = L"0000000000";
    record.mDeviceModel = std::wstring(L"Test Device");
    record.mSoftwareVersion = std::wstring(L"1.00");
    Log("testSaveDeviceInfo return: " +
        std::to_string(PVAppUsageDBManager::sharedInstance().saveDeviceInfoData(record)));
}

void PVAppUsageUtility::testSaveUsageCounter()
{
    Log("testSaveUsageCounter return: " +
        std::to_string(PVAppUsageDBManager::sharedInstance().saveUsageCounter(L"test_counter", 1)));
}

void PVAppUsageUtility::testSaveDeviceUsageCounter()
{
    Log("testSaveDeviceUsageCounter return: " +
        std::to_string(PVAppUsageDBManager::sharedInstance().saveDeviceUsageCounter(
            L"test_counter", 1, L"0000000000", L"test")));
}

void PVAppUsageUtility::testSaveSystemSetting()
{
    usg::SystemSettingsData_t record(L"test_setting", L"1", {});
    Log("testSaveSystemSetting return: " +
        std::to_string(PVAppUsageDBManager::sharedInstance().saveSystemSettingData(record)));
}
} // namespace pv
