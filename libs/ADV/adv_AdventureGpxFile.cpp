// The GPX file at the root of an adventure package read back into the adventure: photo
// waypoints pointed into the package's photo folder, video links made video addresses with
// their thumbnails fetched, the routes dropped, the rest merged.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_PackageNames.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "ODB/odb_Links.h"
#include "ODB/odb_Merge.h"
#include "THR/thr_CancelRequested.h"
#include "VID/vid_Video.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_Guid.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_WPath.h"
#include "XIF/xif_Geotagging.h"

#include <exception>
#include <string>
#include <vector>

namespace adv
{
namespace
{
// The display mode of photo waypoints.
constexpr odb::DisplayMode_t gcThumbnailDisplayMode = 3;

// The thumbnail file of a video of the same address that the adventure already holds.
std::wstring HeldThumbnail(const odb::Database_t& held, const std::wstring& videoUrl)
{
    for (auto waypoint = held.wpt_begin(); waypoint != held.wpt_end(); ++waypoint)
        if (waypoint->first.Type().IsVideo() && waypoint->second.VideoUrl() == videoUrl &&
            !waypoint->second.PhotoPath().empty() && win::FileExists(waypoint->second.PhotoPath()))
            return waypoint->second.PhotoPath();
    return {};
}

// A video without thumbnail gets the site's picture as "<GUID>.jpg" in the folder, or the
// one the adventure holds for that address already, so that reading a file again adds no
// second video.
void DownloadVideoThumbnail(odb::Database_t& database, const odb::WaypointId_t& key,
                            const odb::Waypoint_t& waypoint, const std::wstring& folder,
                            const odb::Database_t& held)
{
    if (waypoint.Thumbnail().HasImage())
        return;
    std::wstring path = HeldThumbnail(held, waypoint.VideoUrl());
    if (path.empty())
    {
        path = folder + glo::FromUtf8(win::CreateGUID()) + L".jpg";
        win::EnsureValidPath(folder);
        vid::DownloadYouTubeVideoThumbnail(path, waypoint.VideoUrl());
        if (!win::FileExists(path))
            return;
    }
    odb::Waypoint_t copy = waypoint;
    copy.DisplayMode(gcThumbnailDisplayMode);
    copy.ResetPhotoImage(path);
    database.wpt_update(key, copy, true);
}

void PreparePhotosAndVideos(odb::Database_t& read, const std::wstring& photosFolder,
                            const std::wstring& thumbnailFolder, const odb::Database_t& held)
{
    std::vector<odb::WaypointId_t> keys;
    for (auto waypoint = read.wpt_begin(); waypoint != read.wpt_end(); ++waypoint)
        keys.push_back(waypoint->first);
    for (const odb::WaypointId_t& key : keys)
    {
        const auto found = read.wpt_find(key);
        const odb::WaypointType_t& type = found->first.Type();
        odb::Waypoint_t copy = found->second;
        if (type.IsGeotaggedPhoto())
        {
            const std::wstring path = photosFolder + win::WPath_t(copy.PhotoPath()).BaseExtension();
            // The thumbnail comes from a readable picture; the path is taken in any case.
            copy.ResetPhotoImage(path);
            copy.PhotoPath(path);
            copy.CreationTime(xif::GetPhotoCreationTime(path));
            read.wpt_update(found->first, copy, true);
        }
        else if (type.IsVideo())
        {
            if (copy.VideoUrl().empty() && !copy.Links().Vector().empty())
            {
                copy.VideoUrl(copy.Links().Vector().front());
                copy.Links(odb::Links_t());
                read.wpt_update(found->first, copy, true);
            }
            if (!copy.VideoUrl().empty())
                DownloadVideoThumbnail(read, key, copy, thumbnailFolder, held);
        }
    }
}
} // namespace

void Adventure_t::UpdateDatabaseFromGpxFile()
{
    const std::wstring path = mRootFolderPath + gcAdventureGpxFilename;
    if (!win::FileExists(path))
        return;
    odb::Database_t read = EmptyDatabase();
    try
    {
        const thr::CancelRequestedFunctor_t never(nullptr);
        gpxex::ReadDatabaseFromDocument11(path, never, read);
        PreparePhotosAndVideos(read, mPhotosFolderPath,
                               win::NormalizePath(mRootFolderPath + gcPackageVideoThumbnailsFolder),
                               mDatabase);
        read.rte_clear();
    }
    catch (const glo::Exception_t& e)
    {
        throw FailedRead_t(__FILE__, __LINE__, path, e.Reason());
    }
    catch (const std::exception&)
    {
        throw FailedRead_t(__FILE__, __LINE__, path, std::wstring());
    }
    try
    {
        odb::MergeDatabase(read, mDatabase, true);
    }
    catch (const std::exception& e)
    {
        // The merge opened the adventure's transaction; what it merged stays, announced.
        mDatabase.transaction_complete();
        const auto* reason = dynamic_cast<const glo::Exception_t*>(&e);
        throw FailedRead_t(__FILE__, __LINE__, path,
                           reason != nullptr ? reason->Reason() : std::wstring());
    }
    CalculateTrackProperties();
    mBroadcaster.DatabaseUpdated(*this);
}
} // namespace adv
