// The GPX file at the root of an adventure package read back into the adventure: photo
// waypoints pointed into the package's photo folder, video links made video addresses, the
// routes dropped, the rest merged.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_PackageNames.h"
#include "GLO/glo_Exception.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "ODB/odb_Links.h"
#include "ODB/odb_Merge.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_WPath.h"
#include "XIF/xif_Geotagging.h"

#include <exception>
#include <string>
#include <vector>

namespace adv
{
namespace
{
void PreparePhotosAndVideos(odb::Database_t& read, const std::wstring& photosFolder)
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
        else if (type.IsVideo() && copy.VideoUrl().empty() && !copy.Links().Vector().empty())
        {
            copy.VideoUrl(copy.Links().Vector().front());
            copy.Links(odb::Links_t());
            read.wpt_update(found->first, copy, true);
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
        PreparePhotosAndVideos(read, mPhotosFolderPath);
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
