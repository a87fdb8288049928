/*
 * Collects the connected devices into one owning list by running the finders in order, then adds
 * the volumes whose description was rejected. An exception from one finder becomes a message, so
 * the remaining finders still run. DeviceFinder_t keeps such a list and looks up devices in it by
 * unit id.
 */
#include "ODX/odx_Finder.h"
#include "ODX/odx_Drives.h"
#include "ODX/odx_RemovableMedia.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_FileException.h"
#include "WIN/win_ResourceString.h"

namespace odx
{
namespace
{
const std::wstring gcFinderTable = L"ODX";
constexpr Capability_t gcUnitIdCapability = static_cast<Capability_t>(25);

std::wstring Text(const std::wstring& english, const std::vector<std::wstring>& values)
{
    const win::WResourceString_t text(win::ResourceId_t(english, gcFinderTable), __FILE__,
                                      __LINE__);
    // Without values the text is returned as it stands, with no placeholder replaced.
    return values.empty() ? text.Str() : text.Replace(values, __FILE__, __LINE__);
}
} // namespace

void AppendAvailableDevices(Devices_t& devices, const Finders_t& finders,
                            tui::MessageBoxIntf_t& messageBox, bool clearFirst, bool reportInvalid)
{
    if (clearFirst)
        devices.clear();
    // All finders are reset before the first one searches, so a late reset cannot wipe results
    // that an earlier finder has cached for the others.
    for (const FinderIntf_t* finder : finders.Finders())
        finder->ResetFindState();
    for (const FinderIntf_t* finder : finders.Finders())
    {
        try
        {
            // Devices appended before an exception stay in the list.
            finder->AppendDevices(devices, messageBox);
        }
        catch (const win::FileNotFound_t& error)
        {
            messageBox.Ask(
                Text(L"Could not communicate with device.\nMissing a necessary file:\n%1$@",
                     {error.Path()}),
                tui::gcStyleOk);
        }
        catch (const glo::Exception_t&)
        {
            messageBox.Ask(Text(L"There was an error communicating with your device.\nPlease "
                                L"make sure your device is plugged in and turned on.\nIf errors "
                                L"continue to occur, you may need to restart your device.",
                                {}),
                           tui::gcStyleOk);
        }
    }
    if (!reportInvalid)
        return;
    // If no finder has filled the shared catalogue, this call searches now, accepting every
    // volume; otherwise it reuses the result of their search.
    for (const auto& [path, name] : Drives().InvalidMassStorage())
    {
        messageBox.Ask(
            Text(L"There was a problem communicating with the Orvelt device %1$@.  \nPlease "
                 L"update the software in the device.  \nCommunication with the device may "
                 L"continue with reduced functionality.  Please contact Orvelt customer "
                 L"support for assistance.",
                 {name}),
            tui::gcStyleWarning);
        devices.push_back(glo::AutoPtr<Device_t>(new RemovableMedia_t(path, name)));
    }
}

DeviceFinder_t::DeviceFinder_t(const Finders_t& finders, tui::MessageBoxIntf_t& messageBox)
{
    AppendAvailableDevices(finders, messageBox, true, true);
}

void DeviceFinder_t::AppendAvailableDevices(const Finders_t& finders,
                                            tui::MessageBoxIntf_t& messageBox, bool clearFirst,
                                            bool reportInvalid)
{
    // The odx:: prefix is needed: the plain name would find this member, which takes no device
    // list, and hide the free function.
    odx::AppendAvailableDevices(mDevices, finders, messageBox, clearFirst, reportInvalid);
}

Device_t* DeviceFinder_t::Device(const std::uint32_t& unitId) const
{
    // The capability is tested first, so a device without it is never asked for its unit id. The
    // list keeps ownership of the returned device, so the pointer is dangling once the list is
    // cleared or searched again with clearFirst.
    for (Device_t* device : mDevices)
        if (device->Capabilities().count(gcUnitIdCapability) && device->ReceiveUnitId() == unitId)
            return device;
    return nullptr;
}
} // namespace odx
