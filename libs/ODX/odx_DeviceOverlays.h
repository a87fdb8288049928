#pragma once
// KML and JNX overlays between the computer and a device's file interface: an overlay's file
// sent by the upload rule, a device file fetched by the download rule and imported.

#include "ODB/overlays/odb_JnxOverlayData.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "ODX/odx_DeviceXferIntf.h"

#include <string>

namespace odb
{
class Database_t;
}
namespace tui
{
class MessageBoxIntf_t;
}

namespace odx
{
// The overlay's KMZ file (its folder and kml::KmzFileName). Every failure is
// odx::CommunicationsError_t (a file error's reason, else an empty one).
void SendKmlOverlayFile(const DeviceXferIntf_t& xfer, const odb::KmlOverlayDataId_t& id,
                        const odb::KmlOverlayData_t& overlay, const std::wstring& devicePath,
                        thr::CancelRequested_t& cancel, XferProgress_t& progress,
                        tui::MessageBoxIntf_t& messageBox);
// The overlay's JNX file; nothing without one. Failures as above.
void SendJnxOverlayFile(const DeviceXferIntf_t& xfer, const odb::JnxOverlayData_t& overlay,
                        const std::wstring& devicePath, thr::CancelRequested_t& cancel,
                        XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox);
// Fetches the KMZ file below the folder and imports its ground overlays as a KML overlay. A
// communication error adds nothing; a file that is no KML (kml::InvalidKmlFile_t) is logged
// and passes; a cancellation afterwards is glo::Terminate_t.
void ReceiveKmlOverlayFile(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                           thr::CancelRequested_t& cancel, XferProgress_t& progress,
                           const std::wstring& devicePath, const std::wstring& folder);
// Fetches the JNX file into the folder, unless the copy there bears the device file's time,
// and imports it either way under the file's base name. A communication error adds nothing;
// a cancellation afterwards is glo::Terminate_t.
void ReceiveJnxOverlayFile(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                           thr::CancelRequested_t& cancel, XferProgress_t& progress,
                           const std::wstring& devicePath, const std::wstring& localFolder);

// The overlay operations of a device that reaches its files through xfer, path being the
// overlay's absolute path on the device: the database's first KML or JNX overlay sent, then
// the phase complete; a KMZ file received into the database in the phases of a file copy,
// the transaction completed.
void SendFirstKmlOverlay(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                         const std::wstring& path, thr::CancelRequested_t& cancel,
                         XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox);
void SendFirstJnxOverlay(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                         const std::wstring& path, thr::CancelRequested_t& cancel,
                         XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox);
void ReceiveKmlOverlay(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                       thr::CancelRequested_t& cancel, XferProgress_t& progress,
                       const std::wstring& path, const std::wstring& folder);
} // namespace odx
