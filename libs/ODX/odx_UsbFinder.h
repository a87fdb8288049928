#pragma once
// The finder of serial-protocol units on USB: one odx::UsbGps_t per attached unit of the
// vendor id setting (MTP's "VendorId"), in the order the bus names them.

#include "ODX/odx_Finder.h"

namespace odx
{
class UsbFinder_t : public Finder_t
{
public:
    // A unit that times out or fails is left out silently. A unit newer than this program
    // is told once through the box and ends the search.
    void AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox) const override;
    // The same, but a communication error other than a time-out or a USB failure ends the
    // search and passes to the caller.
    void AppendSmartDevices(SmartDevices_t& devices,
                            tui::MessageBoxIntf_t& messageBox) const override;
};

// The USB finder's devices, without resetting its state.
void AppendAvailableUsbDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox);
void AppendAvailableSmartUsbDevices(SmartDevices_t& devices, tui::MessageBoxIntf_t& messageBox);
} // namespace odx
