/*
 * Transfers photos in both directions and keeps waypoints in step with them. Sending works on a
 * temporary copy, into which the waypoint's values are written before it goes out. Receiving
 * either replaces the device links of existing waypoints with local copies, or builds a new
 * waypoint from a photo's EXIF position. On the receiving side a failed photo is passed over,
 * while a cancellation ends the work as glo::Terminate_t.
 */
#include "ODX/odx_DevicePhotos.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/core/odb_Links.h"
#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "ODX/odx_DeviceFileXfer.h"
#include "ODX/odx_Exception.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SmartTempFile.h"
#include "WIN/win_WPath.h"
#include "XIF/xif_Exception.h"
#include "XIF/xif_Geotagging.h"
#include "XIF/xif_Image.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace odx
{
namespace
{
bool SameAsciiLower(const std::wstring& text, const std::wstring& lower)
{
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // from lower as text has. Only text is folded, so lower must already be in lower case.
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(),
                      [](wchar_t a, wchar_t b)
                      { return (a >= L'A' && a <= L'Z' ? a - L'A' + L'a' : a) == b; });
}

// Copies the photo a waypoint links to into target: a regular file only, never through a
// symbolic link, since the link came with the waypoint's data.
void CopyRegularFile(const std::wstring& source, const std::wstring& target)
{
    std::uint64_t size = 0;
    const win::Descriptor_t in(win::OpenRegularFile(source, size));
    if (in.Get() < 0)
        throw CommunicationsError_t(__FILE__, __LINE__, L"Cannot read the photo " + source);
    std::ofstream out(win::FsPath(target), std::ios::binary | std::ios::trunc);
    std::vector<char> block(1 << 16);
    for (;;)
    {
        // A read may return less than a full block, so just the bytes got are written: 150000
        // bytes can arrive as 65536, 65536 and 18928, then 0 ends the loop. A read interrupted by
        // a signal is repeated.
        const ssize_t got = ::read(in.Get(), block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw CommunicationsError_t(__FILE__, __LINE__, L"Cannot read the photo " + source);
        if (got == 0)
            break;
        out.write(block.data(), got);
    }
    // Stream errors persist, so this one test also catches a target that could not be opened and
    // any earlier failed write.
    if (!out.flush())
        throw CommunicationsError_t(__FILE__, __LINE__, L"Cannot copy the photo " + source);
}
} // namespace

bool IsJpegPath(const std::wstring& path)
{
    const std::wstring extension = win::WPath_t(path).Extension();
    return SameAsciiLower(extension, L".jpg") || SameAsciiLower(extension, L".jpeg");
}

void SendWaypointPhotoFile(const DeviceXferIntf_t& xfer, const odb::Waypoint_t& waypoint,
                           const std::wstring& localPath, const std::wstring& devicePath,
                           thr::CancelRequested_t& cancel, XferProgress_t& progress,
                           tui::MessageBoxIntf_t& messageBox)
{
    // The EXIF data goes into a copy: the user's photo is never rewritten.
    const win::SmartTempFile_t copy(L"photo", L".jpg", 0);
    // The order is fixed: the EXIF update needs the copied bytes, and the send needs the finished
    // file. An exception in either of the first two steps means nothing is sent.
    CopyRegularFile(localPath, copy.Path());
    xif::UpdatePhotoExifData(waypoint, copy.Path());
    SendPhotoFile(xfer, copy.Path(), devicePath, cancel, progress, messageBox);
}

void ReceiveLinkedPhotos(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                         thr::CancelRequested_t& cancel, XferProgress_t& progress,
                         tui::MessageBoxIntf_t&)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 0);
    const std::wstring folder = win::AppWorkspace() + L"LinkedPhotos/";
    // Waypoints are collected as copies first, so that wpt_update below does not run while
    // iterators walk the database's waypoints.
    std::vector<std::pair<odb::WaypointId_t, odb::Waypoint_t>> linked;
    for (auto w = database.wpt_begin(); w != database.wpt_end(); ++w)
        if (!w->second.Links().Vector().empty())
            linked.emplace_back(w->first, w->second);
    for (auto& [id, copy] : linked)
    {
        std::vector<std::wstring> links;
        for (const std::wstring& link : copy.Links().Vector())
        {
            if (!IsJpegPath(link))
            {
                links.push_back(link);
                continue;
            }
            const std::wstring local = folder + win::WPath_t(link).BaseExtension();
            try
            {
                win::EnsureValidPath(local);
                if (xfer.FileExists(link, cancel))
                {
                    xfer.ReceiveFile(link, local, progress, cancel);
                    links.push_back(local);
                }
            }
            catch (const glo::Terminate_t&)
            {
                // A termination leaves the whole function, while a glo::Exception_t, caught next,
                // costs only the one link. Waypoints updated before it keep their new links.
                throw;
            }
            catch (const glo::Exception_t&)
            {
                continue;
            }
            try
            {
                // With several readable photos the last one's description wins. A photo that
                // cannot be read keeps its link and leaves the description as it was.
                copy.Description(xif::Image_t(local).Description());
            }
            catch (const xif::Exception_t&)
            {
            }
        }
        // Skipping the update discards the changed copy. If both of two JPEG links fail to arrive,
        // the waypoint keeps its two device paths; if one arrives, it ends with that single local
        // link.
        if (links.empty())
            continue;
        copy.Links(odb::Links_t(links));
        database.wpt_update(id, copy, true);
    }
}

void ReceiveGeotaggedPhotoFile(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                               thr::CancelRequested_t& cancel, XferProgress_t& progress,
                               const std::wstring& devicePath, const std::wstring& localFolder)
{
    try
    {
        // No separator is added, so localFolder must end in one, unlike the folder given to
        // ReceiveJnxOverlayFile.
        const std::wstring local = localFolder + win::WPath_t(devicePath).BaseExtension();
        ReceiveFileStamped(xfer, devicePath, local, cancel, progress);
        const xif::Image_t photo(local);
        if (photo.Position().IsKnown())
        {
            odb::Waypoint_t waypoint(photo.Position().Value());
            waypoint.UpdateTimeStamp();
            if (!photo.Description().empty())
                waypoint.Description(photo.Description());
            const glo::Optional_t<glo::Time_t> taken = photo.TimeCreated();
            if (taken.IsKnown())
                waypoint.CreationTime(taken);
            waypoint.ResetPhotoImage(local);
            waypoint.DisplayMode(xif::gcPhotoDisplayMode);
            waypoint.UpdateTimeStamp();
            odb::WaypointId_t id(odb::Name_t(win::WPath_t(local).Base()),
                                 odb::WaypointType_t::GeotaggedPhoto);
            // The key is made unique before the insert, so a second "IMG_12.jpg" does not collide
            // with the waypoint already named "IMG_12".
            database.wpt_unique_key(id);
            database.wpt_insert(id, waypoint);
        }
    }
    catch (const CommunicationsError_t&)
    {
    }
    catch (const xif::Exception_t&)
    {
    }
    // Tested even after a waypoint was inserted; the throw then skips the transaction_complete in
    // ReceiveGeotaggedPhoto.
    if (cancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
}

void ReceiveGeotaggedPhoto(const DeviceXferIntf_t& xfer, odb::Database_t& database,
                           thr::CancelRequested_t& cancel, XferProgress_t& progress,
                           const std::wstring& path, const std::wstring& localFolder)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 0);
    ReceiveGeotaggedPhotoFile(xfer, database, cancel, progress, xfer.RelativePath(path),
                              localFolder);
    // Also reached when the photo had no position or could not be read, in which case no waypoint
    // was added.
    database.transaction_complete();
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}
} // namespace odx
