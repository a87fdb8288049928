/*
 * Turns sub-folders of one folder into device objects. Find walks the listing, has ProduceDevice
 * build each device and passes it to a callback, so the two append methods differ only in the
 * pointer type that takes ownership.
 */
#include "ODX/odx_ProxyOrveltMassStorageFinder.h"

#include "ODX/odx_Drives.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "WIN/win_Error.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_SpecialFolders.h"

namespace odx
{
namespace
{
// Kept by the maker's online service, never a device.
const std::wstring gcCloudFolder = L"OCloud";
} // namespace

const std::wstring& ProxyDevicePath()
{
    // Worked out on the first call and kept for the rest of the run.
    static const std::wstring path = win::AppDataPath(L"Devices");
    return path;
}

ProxyOrveltMassStorageFinder_t::ProxyOrveltMassStorageFinder_t(std::wstring folder)
    : mFolder(std::move(folder))
{
}

void ProxyOrveltMassStorageFinder_t::Find(const std::function<void(Device_t*)>& append) const
{
    // With an empty folder the pattern below would be a bare "*", which names no particular
    // folder.
    if (mFolder.empty())
        return;
    for (win::FoundFile_t entry(mFolder + L"*"); entry.IsValid(); ++entry)
    {
        const std::wstring name = entry.Name();
        // "." and ".." would otherwise offer the folder itself and its parent as devices.
        if (!entry.IsDirectory() || name == L"." || name == L".." || name == gcCloudFolder)
            continue;
        const std::wstring folder = mFolder + name + L"/";
        // Stands outside the try block, so an exception from here leaves Find, while devices
        // already appended stay in the list.
        const std::wstring description = win::GetFilenameOnDisk(folder + gcOrveltDeviceFileName);
        // Either exception drops this one folder and the loop goes on.
        try
        {
            append(ProduceDevice(folder, description));
        }
        catch (const InvalidOrveltDeviceFile_t&)
        {
        }
        catch (const win::Error_t&)
        {
        }
    }
}

void ProxyOrveltMassStorageFinder_t::AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t&) const
{
    Find([&](Device_t* device) { devices.push_back(glo::AutoPtr<Device_t>(device)); });
}

void ProxyOrveltMassStorageFinder_t::AppendSmartDevices(SmartDevices_t& devices,
                                                        tui::MessageBoxIntf_t&) const
{
    Find([&](Device_t* device) { devices.push_back(glo::SmartPtr_t<Device_t>(device)); });
}

Device_t* ProxyOrveltMassStorageFinder_t::ProduceDevice(const std::wstring& folder,
                                                        const std::wstring& descriptionPath) const
{
    return new OrveltMassStorage_t(folder, descriptionPath, OrveltDeviceFileFactory_t());
}
} // namespace odx
