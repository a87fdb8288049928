#pragma once
// Finds the plain memory cards: removable volumes without a description file.

#include "ODX/odx_Finder.h"

#include <set>
#include <string>

namespace odx
{
class RemovableMediaFinder_t : public FinderIntf_t
{
public:
    // An empty accessible set accepts every volume. The flag adds a catalogue category that
    // stays empty.
    explicit RemovableMediaFinder_t(bool flag = true,
                                    std::set<std::wstring> accessible = std::set<std::wstring>());

    void AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox) const override;
    void AppendSmartDevices(SmartDevices_t& devices,
                            tui::MessageBoxIntf_t& messageBox) const override;
    // Clears the shared catalogue.
    void ResetFindState() const override;

    Device_t* ProduceDevice(const std::wstring& path, const std::wstring& name) const;
    glo::SmartPtr_t<Device_t> ProduceSmartDevice(const std::wstring& path,
                                                 const std::wstring& name) const;

private:
    // Path → name of the cards to list.
    std::map<std::wstring, std::wstring> Volumes() const;

    bool mFlag;
    std::set<std::wstring> mAccessible;
};

// With a temporary finder, without clearing the catalogue.
void AppendAvailableSmartRemovableMedia(SmartDevices_t& devices, tui::MessageBoxIntf_t& messageBox);
} // namespace odx
