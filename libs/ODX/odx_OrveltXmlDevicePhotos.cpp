// Photos on a described device.

#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Links.h"
#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "ODX/odx_DeviceFileXfer.h"
#include "ODX/odx_DevicePhotos.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_OrveltXmlDevice.h"
#include "ODX/odx_XferDirection.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_WPath.h"

#include <string>
#include <utility>
#include <vector>

namespace odx
{
namespace
{
const std::wstring scPhotoDefaultPath = L"Orvelt";
// The video-sharing service whose links a device shows: its long and its short host name.
const std::wstring scVideoHosts[] = {L"youtube.com", L"youtu.be"};

bool IsVideoLink(const std::wstring& link)
{
    for (const std::wstring& host : scVideoHosts)
        if (link.find(host) != std::wstring::npos)
            return true;
    return false;
}

bool IsGeotaggedPhotoWaypoint(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint)
{
    return id.Type() == odb::WaypointType_t::GeotaggedPhoto && waypoint.HasPhoto();
}
} // namespace

void OrveltXmlDevice_t::SendLinkedPhotos(odb::Database_t& database, Cancel_t& cancel,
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
            if (!win::FileExists(link))
            {
                if (IsVideoLink(link))
                    links.push_back(link);
                continue;
            }
            if (!IsJpegPath(link))
            {
                links.push_back(link);
                continue;
            }
            const win::WPath_t file(link);
            std::wstring destination = LocationForXfer(gcLinkedPhotos, gcJPG, scPhotoDefaultPath,
                                                       file.Base(), XferDirection_t::eToDevice);
            if (destination.empty())
                destination = scPhotoDefaultPath + L"/JPEG/" + file.BaseExtension();
            SendWaypointPhotoFile(Xfer(), copy, link, Xfer().RelativePath(destination), cancel,
                                  progress, messageBox);
            links.push_back(destination);
        }
        if (links.empty())
            continue;
        copy.Links(odb::Links_t(links));
        database.wpt_update(id, copy, true);
    }
}

void OrveltXmlDevice_t::SendGeotaggedPhoto(odb::Database_t& database, Cancel_t& cancel,
                                           XferProgress_t& progress, MessageBox_t& messageBox,
                                           const std::wstring& path)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 0);
    if (database.wpt_begin() == database.wpt_end())
    {
        progress.Phase(thr::TransferPhase_t::eComplete, 0);
        return;
    }
    const auto first = database.wpt_begin();
    if (!IsGeotaggedPhotoWaypoint(first->first, first->second))
        return;
    SendPhotoFile(Xfer(), first->second.PhotoPath(), Xfer().RelativePath(path), cancel, progress,
                  messageBox);
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void OrveltXmlDevice_t::SendGeotaggedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                            XferProgress_t& progress, MessageBox_t& messageBox)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 0);
    for (auto w = database.wpt_begin(); w != database.wpt_end(); ++w)
    {
        if (!IsGeotaggedPhotoWaypoint(w->first, w->second))
            continue;
        const std::wstring destination = Xfer().RelativePath(LocationForXfer(
            gcGeotaggedPhotos, gcJPG, scPhotoDefaultPath,
            win::WPath_t(w->second.PhotoPath()).Base(), XferDirection_t::eToDevice));
        SendWaypointPhotoFile(Xfer(), w->second, w->second.PhotoPath(), destination, cancel,
                              progress, messageBox);
    }
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void OrveltXmlDevice_t::ReceiveLinkedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                            XferProgress_t& progress, MessageBox_t& messageBox)
{
    odx::ReceiveLinkedPhotos(Xfer(), database, cancel, progress, messageBox);
}

void OrveltXmlDevice_t::ReceiveGeotaggedPhoto(odb::Database_t& database, Cancel_t& cancel,
                                              XferProgress_t& progress, MessageBox_t&,
                                              const std::wstring& path,
                                              const std::wstring& localFolder)
{
    odx::ReceiveGeotaggedPhoto(Xfer(), database, cancel, progress, path, localFolder);
}

void OrveltXmlDevice_t::ReceiveGeotaggedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                               XferProgress_t& progress, MessageBox_t&)
{
    progress.Phase(thr::TransferPhase_t::eFileCopy, 0);
    std::vector<std::wstring> photos = LocationsForXfer(
        gcGeotaggedPhotos, gcJPG, scPhotoDefaultPath, L"DCIM", XferDirection_t::eFromDevice);
    // Only the default entry: the device holds no photo.
    if (photos.size() == 1 && win::WPath_t(photos.front()).BaseExtension() == L"DCIM.JPG")
        photos.clear();
    const std::wstring folder = ReceiveGeoTaggedPhotoLocation(std::wstring());
    for (const std::wstring& photo : photos)
    {
        if (cancel())
            break;
        ReceiveGeotaggedPhotoFile(Xfer(), database, cancel, progress, Xfer().RelativePath(photo),
                                  folder);
    }
    if (cancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
    database.transaction_complete();
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}
} // namespace odx
