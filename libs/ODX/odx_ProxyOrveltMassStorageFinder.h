#pragma once
// Finds the device folders kept on disk: each sub-folder of the proxy device folder that
// holds a description the readers accept ("OCloud" excepted) is a device.

#include "ODX/odx_Finder.h"

#include <functional>
#include <string>

namespace odx
{
// The "Devices" folder in the user's data folder, ending in "/"; empty when there is no home.
const std::wstring& ProxyDevicePath();

class ProxyOrveltMassStorageFinder_t : public Finder_t
{
public:
    // The folder ends in "/"; an empty one holds no devices.
    explicit ProxyOrveltMassStorageFinder_t(std::wstring folder);

    // In the order of the folder listing. A sub-folder without a description ends the search
    // with win::FileNotFound_t naming the missing file; a description the readers reject
    // leaves its folder out.
    void AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox) const override;
    void AppendSmartDevices(SmartDevices_t& devices,
                            tui::MessageBoxIntf_t& messageBox) const override;

    // An odx::OrveltMassStorage_t on the device folder; the readers' exceptions pass.
    Device_t* ProduceDevice(const std::wstring& folder, const std::wstring& descriptionPath) const;

private:
    void Find(const std::function<void(Device_t*)>& append) const;

    std::wstring mFolder;
};
} // namespace odx
