#pragma once
// Finds the mounted volumes that carry a device description the readers accept.

#include "ODX/odx_Finder.h"

#include <set>
#include <string>

namespace odx
{
class OrveltMassStorageFinder_t : public FinderIntf_t
{
public:
    // An empty accessible set accepts every volume.
    explicit OrveltMassStorageFinder_t(
        std::set<std::wstring> accessible = std::set<std::wstring>());

    // In mount-path order; the shared catalogue is filled unless it is.
    void AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox) const override;
    void AppendSmartDevices(SmartDevices_t& devices,
                            tui::MessageBoxIntf_t& messageBox) const override;
    // Clears the shared catalogue.
    void ResetFindState() const override;

    // An odx::OrveltMassStorage_t on the volume; the name is not used. The description
    // readers' exceptions pass.
    Device_t* ProduceDevice(const std::wstring& path, const std::wstring& name,
                            const std::wstring& descriptionPath) const;
    glo::SmartPtr_t<Device_t> ProduceSmartDevice(const std::wstring& path, const std::wstring& name,
                                                 const std::wstring& descriptionPath) const;

private:
    std::set<std::wstring> mAccessible;
};

// With a temporary finder (every volume accessible), without clearing the catalogue.
void AppendAvailableOrveltMassStorage(Devices_t& devices, tui::MessageBoxIntf_t& messageBox);
void AppendAvailableSmartOrveltMassStorage(SmartDevices_t& devices,
                                           tui::MessageBoxIntf_t& messageBox);
} // namespace odx
