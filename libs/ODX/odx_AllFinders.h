#pragma once
// The finder list the program searches with by default.

#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_Finder.h"

namespace odx
{
// A new list: serial-protocol units on USB, described volumes, memory cards (flag true), device
// folders of ProxyDevicePath(), MTP devices (flag false); every volume accessible. The argument has
// no effect.
glo::SmartPtr_t<Finders_t> GetAllFinders(bool flag);

// The search over GetAllFinders(false), clearing the list first and telling rejected
// descriptions.
void AppendAvailableDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox);
} // namespace odx
