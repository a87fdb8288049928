/*
 * Turns the storages known to the process-wide MTP device manager into the lists that a device
 * search fills. Both append methods refresh the manager first; one then adds new copies with their
 * own file interface, the other the manager's shared objects.
 */
#include "ODX/odx_MtpDeviceFinder.h"

#include "ODX/odx_Exception.h"
#include "ODX/odx_MtpDeviceManager.h"
#include "ODX/odx_MtpDevices.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"

namespace odx
{
MtpDeviceFinder_t::MtpDeviceFinder_t(bool forget)
{
    if (forget)
        MtpDeviceManager().EraseDevices();
}

void MtpDeviceFinder_t::AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t&) const
{
    for (const glo::SmartPtr_t<Device_t>& device : MtpDeviceManager().SearchDevices())
    {
        // A storage with a rejected description matches neither cast and so drops out here.
        if (const auto* described = dynamic_cast<const OrveltMtpDevice_t*>(device.Get()))
        {
            try
            {
                // The copy parses the description again and may throw; catching inside the loop
                // loses that one device and keeps the rest.
                devices.push_back(glo::AutoPtr<Device_t>(
                    new OrveltMtpDevice_t(*described, OrveltDeviceFileFactory_t())));
            }
            catch (const InvalidOrveltDeviceFile_t&)
            {
            }
        }
        else if (const auto* card = dynamic_cast<const MtpRemovableMedia_t*>(device.Get()))
            devices.push_back(glo::AutoPtr<Device_t>(new MtpRemovableMedia_t(*card)));
    }
}

void MtpDeviceFinder_t::AppendSmartDevices(SmartDevices_t& devices, tui::MessageBoxIntf_t&) const
{
    for (const glo::SmartPtr_t<Device_t>& device : MtpDeviceManager().SearchDevices())
        devices.push_back(device);
}

void MtpDeviceFinder_t::ResetFindState() const {}

void AppendAvailableSmartMtpDevices(SmartDevices_t& devices, tui::MessageBoxIntf_t& messageBox)
{
    MtpDeviceFinder_t(false).AppendSmartDevices(devices, messageBox);
}
} // namespace odx
