// The GPX file at the root of an adventure package read back into the adventure: photo
// waypoints pointed into the package's photo folder, video links made video addresses with
// their thumbnails fetched, the routes dropped, the rest merged.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_PackageNames.h"
#include "ADV/adv_PackagePhotos.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_Exception.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Time.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "ODB/core/odb_Links.h"
#include "ODB/operations/odb_Merge.h"
#include "ODB/workspace/odb_ImageFile.h"
#include "ODB/workspace/odb_Thumbnail.h"
#include "THR/thr_CancelRequested.h"
#include "VID/vid_Video.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_Guid.h"
#include "WIN/win_PackageFolder.h"
#include "WIN/win_WPath.h"
#include "XIF/xif_Exception.h"
#include "XIF/xif_Image.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace adv
{
namespace
{
// The display mode of photo waypoints.
constexpr odb::DisplayMode_t gcThumbnailDisplayMode = 3;
// The most thumbnails one read of the file fetches, and the time they take together: every
// video link of the file would otherwise cost a download, and a stalling site its whole wait.
constexpr std::size_t gcMaxThumbnailDownloads = 50;
constexpr std::chrono::milliseconds gcThumbnailDownloadsTime{30000};

// The thumbnail of the picture's bytes; none when they do not decode.
odb::Thumbnail_t ThumbnailOf(const std::wstring& path, const std::vector<unsigned char>& picture)
{
    try
    {
        glo::AutoPtr<gdi::CoreGraphicsImage_t> image(
            new gdi::CoreGraphicsImage_t(picture, odb::gcThumbnailSize));
        return odb::Thumbnail_t(image, path);
    }
    catch (const gdi::InvalidImage_t&)
    {
        return {};
    }
}

// A picture file of the package and its bytes.
struct Picture_t
{
    std::wstring mPath;
    std::vector<unsigned char> mBytes;
};

// The thumbnail files of one read, by video address: those the adventure already holds, so
// that reading a file again adds no second picture, and those fetched on the way, within the
// bounds above. Each is read from the package's thumbnail folder (adv_PackagePhotos.h).
class Thumbnails_t
{
public:
    Thumbnails_t(const odb::Database_t& held, std::wstring root)
        : mRoot(std::move(root)), mFolder(mRoot + gcPackageVideoThumbnailsFolder)
    {
        for (auto waypoint = held.wpt_begin(); waypoint != held.wpt_end(); ++waypoint)
            if (waypoint->first.Type().IsVideo() && !waypoint->second.PhotoPath().empty())
                mHeld[waypoint->second.VideoUrl()].push_back(waypoint->second.PhotoPath());
    }

    // The first held one that can be read, else one fetched as "<GUID>.jpg" into the
    // package's thumbnail folder; false when there is none.
    bool For(const std::wstring& videoUrl, Picture_t& picture)
    {
        std::vector<std::wstring>& held = mHeld[videoUrl];
        for (const std::wstring& path : held)
            if (mFolder.Read(path, picture.mBytes))
            {
                picture.mPath = path;
                return true;
            }
        const auto now = std::chrono::steady_clock::now();
        if (mFetched == gcMaxThumbnailDownloads || now >= mEnd)
        {
            if (!mSkipping)
                win::Log(L"Video thumbnails are not fetched beyond " +
                         std::to_wstring(gcMaxThumbnailDownloads) + L" or " +
                         std::to_wstring(gcThumbnailDownloadsTime.count() / 1000) +
                         L" seconds in one read of the adventure's GPX file.\n");
            mSkipping = true;
            return false;
        }
        ++mFetched;
        // The folder's path ends in "/".
        const std::wstring path = win::PackageFolder(mRoot, gcPackageVideoThumbnailsFolder).Path() +
                                  glo::FromUtf8(win::CreateGUID()) + L".jpg";
        vid::DownloadYouTubeVideoThumbnail(
            path, videoUrl,
            std::min(vid::gcThumbnailTime,
                     std::chrono::duration_cast<std::chrono::milliseconds>(mEnd - now)));
        if (!mFolder.Read(path, picture.mBytes))
            return false;
        held.push_back(path);
        picture.mPath = path;
        return true;
    }

private:
    std::wstring mRoot;
    PackagePhotos_t mFolder;
    std::map<std::wstring, std::vector<std::wstring>> mHeld;
    std::size_t mFetched = 0;
    const std::chrono::steady_clock::time_point mEnd =
        std::chrono::steady_clock::now() + gcThumbnailDownloadsTime;
    bool mSkipping = false;
};

// A video without thumbnail gets the one of its address.
void SetVideoThumbnail(odb::Database_t& database, const odb::WaypointId_t& key,
                       const odb::Waypoint_t& waypoint, Thumbnails_t& thumbnails)
{
    if (waypoint.Thumbnail().HasImage())
        return;
    Picture_t picture;
    if (!thumbnails.For(waypoint.VideoUrl(), picture))
        return;
    odb::Waypoint_t copy = waypoint;
    copy.DisplayMode(gcThumbnailDisplayMode);
    copy.PhotoPath(picture.mPath);
    copy.Thumbnail(ThumbnailOf(picture.mPath, picture.mBytes));
    database.wpt_update(key, copy, true);
}

// The capture time of the photo's bytes; unknown when they hold none.
glo::Optional_t<glo::Time_t> CaptureTime(const std::wstring& path,
                                         const std::vector<unsigned char>& photo)
{
    try
    {
        return xif::Image_t(path, photo).TimeCreated();
    }
    catch (const xif::Exception_t&)
    {
        return {};
    }
}

// The photo waypoint takes the path; the photo there, read from the package, gives its
// thumbnail (from a picture of a supported kind) and its capture time.
void TakePhoto(odb::Waypoint_t& waypoint, const std::wstring& path, const PackagePhotos_t& photos)
{
    std::vector<unsigned char> photo;
    const bool read = photos.Read(path, photo);
    if (read && odb::HasSupportedImageExtension(path))
        waypoint.Thumbnail(ThumbnailOf(path, photo));
    waypoint.PhotoPath(path);
    waypoint.CreationTime(read ? CaptureTime(path, photo) : glo::Optional_t<glo::Time_t>());
}

void PreparePhotosAndVideos(odb::Database_t& read, const std::wstring& photosFolder,
                            const PackagePhotos_t& photos, Thumbnails_t& thumbnails)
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
            TakePhoto(copy, photosFolder + win::WPath_t(copy.PhotoPath()).BaseExtension(), photos);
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
                SetVideoThumbnail(read, key, copy, thumbnails);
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
        Thumbnails_t thumbnails(mDatabase, mRootFolderPath);
        PreparePhotosAndVideos(read, mPhotosFolderPath,
                               PackagePhotos_t(mRootFolderPath, mPhotosFolderPath), thumbnails);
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
