#include "ODX/odx_UsbFinder.h"

#include "GLO/glo_Exception.h"
#include "IOU/iou_Exception.h"
#include "IOU/iou_UsbBus.h"
#include "MTP/mtp_Registry.h"
#include "ODX/odx_UsbGps.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_ResourceString.h"

namespace odx
{
namespace
{
void TellNewerDriver(tui::MessageBoxIntf_t& messageBox)
{
    const std::wstring& product = win::AppMetaData().ProductName();
    messageBox.Ask(win::WResourceString_t(
                       win::ResourceId_t(L"Your Orvelt USB GPS driver is newer than %1$@.\n"
                                         L"Please get the latest version of %1$@ from the %1$@ "
                                         L"Update Web Page.",
                                         L"XFR"),
                       __FILE__, __LINE__)
                       .Replace(product, __FILE__, __LINE__),
                   0);
}

// Appends a device per attached unit. A unit newer than the program is told once and ends
// the search; a time-out or a USB failure skips the unit, and so does any other
// communication error unless `passOthers` is set.
template <class Append_t>
void Search(tui::MessageBoxIntf_t& messageBox, bool passOthers, Append_t append)
{
    for (const std::string& path : iou::UsbBus().FindDevices(mtp::Registry().mVendorId.Get()))
    {
        try
        {
            append(path);
        }
        catch (const iou::FutureApi_t&)
        {
            TellNewerDriver(messageBox);
            return;
        }
        catch (const glo::Timeout_t&)
        {
        }
        catch (const iou::Exception_t&)
        {
        }
        catch (const glo::CommunicationsError_t&)
        {
            if (passOthers)
                throw;
        }
    }
}
} // namespace

void UsbFinder_t::AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox) const
{
    Search(messageBox, false,
           [&](const std::string& path) {
               devices.push_back(
                   glo::AutoPtr<Device_t>(new UsbGps_t(path, GetAllCapabilitiesFinders())));
           });
}

void UsbFinder_t::AppendSmartDevices(SmartDevices_t& devices,
                                     tui::MessageBoxIntf_t& messageBox) const
{
    Search(messageBox, true,
           [&](const std::string& path) {
               devices.push_back(
                   glo::SmartPtr_t<Device_t>(new UsbGps_t(path, GetAllCapabilitiesFinders())));
           });
}

void AppendAvailableUsbDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox)
{
    UsbFinder_t().AppendDevices(devices, messageBox);
}

void AppendAvailableSmartUsbDevices(SmartDevices_t& devices, tui::MessageBoxIntf_t& messageBox)
{
    UsbFinder_t().AppendSmartDevices(devices, messageBox);
}
} // namespace odx
