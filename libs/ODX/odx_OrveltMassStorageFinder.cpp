#include "ODX/odx_OrveltMassStorageFinder.h"

#include "ODX/odx_Drives.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltMassStorage.h"

namespace odx
{
OrveltMassStorageFinder_t::OrveltMassStorageFinder_t(std::set<std::wstring> accessible)
    : mAccessible(std::move(accessible))
{
}

void OrveltMassStorageFinder_t::AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t&) const
{
    Drives().Find(mAccessible);
    for (const auto& [path, name] : Drives().DeviceVolumes())
        devices.push_back(
            glo::AutoPtr<Device_t>(ProduceDevice(path, name, OrveltDeviceFileOnDisk(path))));
}

void OrveltMassStorageFinder_t::AppendSmartDevices(SmartDevices_t& devices,
                                                   tui::MessageBoxIntf_t&) const
{
    Drives().Find(mAccessible);
    for (const auto& [path, name] : Drives().DeviceVolumes())
        devices.push_back(ProduceSmartDevice(path, name, OrveltDeviceFileOnDisk(path)));
}

void OrveltMassStorageFinder_t::ResetFindState() const
{
    Drives().Clear();
}

Device_t* OrveltMassStorageFinder_t::ProduceDevice(const std::wstring& path, const std::wstring&,
                                                   const std::wstring& descriptionPath) const
{
    return new OrveltMassStorage_t(path, descriptionPath, OrveltDeviceFileFactory_t());
}

glo::SmartPtr_t<Device_t>
OrveltMassStorageFinder_t::ProduceSmartDevice(const std::wstring& path, const std::wstring& name,
                                              const std::wstring& descriptionPath) const
{
    return glo::SmartPtr_t<Device_t>(ProduceDevice(path, name, descriptionPath));
}

void AppendAvailableOrveltMassStorage(Devices_t& devices, tui::MessageBoxIntf_t& messageBox)
{
    OrveltMassStorageFinder_t().AppendDevices(devices, messageBox);
}

void AppendAvailableSmartOrveltMassStorage(SmartDevices_t& devices,
                                           tui::MessageBoxIntf_t& messageBox)
{
    OrveltMassStorageFinder_t().AppendSmartDevices(devices, messageBox);
}
} // namespace odx
