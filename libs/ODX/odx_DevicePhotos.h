#pragma once
// Photos between the computer and a device's file interface: a photo sent with the
// waypoint's values in its EXIF data, the photos that waypoints link to fetched into the
// workspace, and a geotagged photo received as a photo waypoint.

#include "ODX/odx_DeviceXferIntf.h"

#include <string>

namespace odb
{
class Database_t;
class Waypoint_t;
} // namespace odb
namespace tui
{
class MessageBoxIntf_t;
}

namespace odx
{
// JPEG by the extension of the path (".jpg" or ".jpeg", ASCII case ignored).
bool IsJpegPath(const std::wstring& path);
// Sends a copy of the photo with the waypoint's position, altitude, name and time written
// into its EXIF data (as far as the photo takes them); the user's photo stays as it was, byte
// for byte. Failures as odx::SendPhotoFile.
void SendWaypointPhotoFile(const DeviceXferIntf_t& xfer, const odb::Waypoint_t& waypoint,
                           const std::wstring& localPath, const std::wstring& devicePath,
                           thr::CancelRequested_t& cancel, XferProgress_t& progress,
                           tui::MessageBoxIntf_t& messageBox);
// For each waypoint in key order, its JPEG links are taken as device paths and fetched into
// the workspace's "LinkedPhotos/" folder; the links become the local copies and the
// waypoint's description the photo's EXIF description. A photo missing on the device drops
// its link, unless no link would remain. The message box is not used.
void ReceiveLinkedPhotos(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                         thr::CancelRequested_t& cancel, XferProgress_t& progress,
                         tui::MessageBoxIntf_t& messageBox);
// Fetches the photo into the local folder (unless the copy there bears the device file's
// time) and adds a geotagged-photo waypoint at its GPS position, named after the file and
// made unique. A photo without position, one that cannot be read and a communication error
// add nothing; a cancellation afterwards is glo::Terminate_t. The caller completes the
// transaction.
void ReceiveGeotaggedPhotoFile(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                               thr::CancelRequested_t& cancel, XferProgress_t& progress,
                               const std::wstring& devicePath, const std::wstring& localFolder);
// The same for a device's photo at its absolute path, in the phases of a file copy, the
// transaction completed.
void ReceiveGeotaggedPhoto(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                           thr::CancelRequested_t& cancel, XferProgress_t& progress,
                           const std::wstring& path, const std::wstring& localFolder);
} // namespace odx
