#include "ODX/odx_RemovableMediaFinder.h"
#include "ODX/odx_Drives.h"
#include "ODX/odx_RemovableMedia.h"

namespace odx
{
RemovableMediaFinder_t::RemovableMediaFinder_t(bool flag, std::set<std::wstring> accessible)
    : mFlag(flag), mAccessible(std::move(accessible))
{
}

std::map<std::wstring, std::wstring> RemovableMediaFinder_t::Volumes() const
{
    Drives().Find(mAccessible);
    std::map<std::wstring, std::wstring> volumes = Drives().PlainMedia();
    if (mFlag)
        volumes.insert(Drives().OtherMedia().begin(), Drives().OtherMedia().end());
    return volumes;
}

void RemovableMediaFinder_t::AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t&) const
{
    for (const auto& [path, name] : Volumes())
        devices.push_back(glo::AutoPtr<Device_t>(ProduceDevice(path, name)));
}

void RemovableMediaFinder_t::AppendSmartDevices(SmartDevices_t& devices,
                                                tui::MessageBoxIntf_t&) const
{
    for (const auto& [path, name] : Volumes())
        devices.push_back(ProduceSmartDevice(path, name));
}

void RemovableMediaFinder_t::ResetFindState() const
{
    Drives().Clear();
}

Device_t* RemovableMediaFinder_t::ProduceDevice(const std::wstring& path,
                                                const std::wstring& name) const
{
    return new RemovableMedia_t(path, name);
}

glo::SmartPtr_t<Device_t> RemovableMediaFinder_t::ProduceSmartDevice(const std::wstring& path,
                                                                     const std::wstring& name) const
{
    return glo::SmartPtr_t<Device_t>(ProduceDevice(path, name));
}

void AppendAvailableSmartRemovableMedia(SmartDevices_t& devices, tui::MessageBoxIntf_t& messageBox)
{
    RemovableMediaFinder_t(true).AppendSmartDevices(devices, messageBox);
}
} // namespace odx
