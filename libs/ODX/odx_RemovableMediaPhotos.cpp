// Photos on a plain card.

#include "ODB/core/odb_Links.h"
#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "ODX/odx_DevicePhotos.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_RemovableMedia.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_WPath.h"

#include <string>
#include <utility>
#include <vector>

namespace odx
{
namespace
{
const std::wstring scCardPhotoExtension = L"jpg";
const std::wstring scCardPhotoFolder = L"Orvelt/JPEG";

bool IsGeotaggedPhoto(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint)
{
    return id.Type() == odb::WaypointType_t::GeotaggedPhoto && waypoint.HasPhoto();
}
} // namespace

void RemovableMedia_t::SendGeotaggedPhoto(odb::Database_t& database, Cancel_t& cancel,
                                          XferProgress_t& progress, MessageBox_t& messageBox,
                                          const std::wstring& destination)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 0);
    if (database.wpt_begin() == database.wpt_end())
    {
        progress.Phase(thr::TransferPhase_t::eComplete, 0);
        return;
    }
    const auto first = database.wpt_begin();
    if (!IsGeotaggedPhoto(first->first, first->second))
        return;
    SendWaypointPhotoFile(Xfer(), first->second, first->second.PhotoPath(),
                          Xfer().RelativePath(destination), cancel, progress, messageBox);
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void RemovableMedia_t::SendGeotaggedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                           XferProgress_t& progress, MessageBox_t& messageBox)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 0);
    for (auto w = database.wpt_begin(); w != database.wpt_end(); ++w)
    {
        if (!IsGeotaggedPhoto(w->first, w->second))
            continue;
        const std::wstring destination =
            LocationForXfer(scCardPhotoExtension, GeotaggedPhotosJPEGFolderPath(),
                            win::WPath_t(w->second.PhotoPath()).Base());
        SendWaypointPhotoFile(Xfer(), w->second, w->second.PhotoPath(),
                              Xfer().RelativePath(destination), cancel, progress, messageBox);
    }
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void RemovableMedia_t::SendLinkedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                        XferProgress_t& progress, MessageBox_t& messageBox)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 0);
    std::vector<std::pair<odb::WaypointId_t, odb::Waypoint_t>> waypoints(database.wpt_begin(),
                                                                         database.wpt_end());
    for (auto& [id, copy] : waypoints)
    {
        std::vector<std::wstring> links;
        for (const std::wstring& link : copy.Links().Vector())
        {
            if (!IsJpegPath(link))
            {
                links.push_back(link);
                continue;
            }
            const std::wstring base = win::WPath_t(link).Base();
            const std::wstring destination =
                LocationForXfer(scCardPhotoExtension, scCardPhotoFolder, base);
            SendWaypointPhotoFile(Xfer(), copy, link, Xfer().RelativePath(destination), cancel,
                                  progress, messageBox);
            links.push_back(scCardPhotoFolder + L"/" + base + L"." + scCardPhotoExtension);
        }
        if (links.empty())
            continue;
        copy.Links(odb::Links_t(links));
        database.wpt_update(id, copy, true);
    }
}

void RemovableMedia_t::ReceiveLinkedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                           XferProgress_t& progress, MessageBox_t& messageBox)
{
    odx::ReceiveLinkedPhotos(Xfer(), database, cancel, progress, messageBox);
}

void RemovableMedia_t::ReceiveGeotaggedPhoto(odb::Database_t& database, Cancel_t& cancel,
                                             XferProgress_t& progress, MessageBox_t&,
                                             const std::wstring& source,
                                             const std::wstring& localFolder)
{
    odx::ReceiveGeotaggedPhoto(Xfer(), database, cancel, progress, source, localFolder);
}
} // namespace odx
