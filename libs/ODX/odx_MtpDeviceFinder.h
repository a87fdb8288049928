#pragma once
// The finder of MTP devices: the storages that the process-wide MTP device manager knows
// after a refresh (odx_MtpDeviceManager.h).

#include "ODX/odx_Finder.h"

namespace odx
{
class MtpDeviceFinder_t : public FinderIntf_t
{
public:
    // With forget, the manager forgets the known storages first.
    explicit MtpDeviceFinder_t(bool forget);

    // Copies of the described storages and the cards; a copy whose description has become
    // unusable is left out, and so are storages with a rejected description. The message
    // box is not used.
    void AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox) const override;
    // The manager's devices themselves, of every kind.
    void AppendSmartDevices(SmartDevices_t& devices,
                            tui::MessageBoxIntf_t& messageBox) const override;
    // Nothing.
    void ResetFindState() const override;
};

// The MTP finder's devices (flag false), without resetting its state.
void AppendAvailableSmartMtpDevices(SmartDevices_t& devices, tui::MessageBoxIntf_t& messageBox);
} // namespace odx
