#pragma once
// Adventure packages between the computer and a device's file interface: the package's
// metadata document sent, the documents on a device read back, the files that go with them.

#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_DeviceXferIntf.h"

#include <set>
#include <string>
#include <vector>

namespace adv
{
class Adventure_t;
}
namespace tui
{
class MessageBoxIntf_t;
}

namespace odx
{
using Adventures_t = std::vector<glo::SmartPtr_t<adv::Adventure_t>>;

// Writes the adventure's metadata document and sends it when it fits (otherwise tells the
// user and throws glo::ExitThread_t). An adventure that cannot be written is
// odx::CommunicationsError_t with the writer's reason, and nothing is sent.
void SendAdvFile(const DeviceXferIntf_t& xfer, const adv::Adventure_t& adventure,
                 const std::wstring& devicePath, thr::CancelRequested_t& cancel,
                 XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox);
// The adventures of the ".ADV" documents below "Orvelt/Adventures", each read from a local
// copy through the adventure reader (which refuses a document of an invalid id); a document
// that cannot be fetched or read is skipped.
void DiscoverAdventures(const DeviceXferIntf_t& xfer, Adventures_t& adventures);
// The files (upper-cased) that the adventures take to a device besides overlays.
void AdventureComponentFiles(const Adventures_t& adventures, std::set<std::wstring>& files);
} // namespace odx
