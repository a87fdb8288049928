/*
 * Reverses recorded changes through the matching database operation: an insert is answered by an
 * erase, an erase by an insert of the captured copy, an update by an update with the earlier
 * value, and a key change by the same call with its keys swapped. Some erase actions also delete
 * files in Cleanup, after asking the database whether a remaining record needs them. Cleanup suits
 * only an action that will not be undone, since Undo brings back a record that names those files.
 */
#include "ODB/database/odb_UndoActions.h"

#include "ODB/database/odb_Database.h"

#include <exception>
#include <string>

namespace odb
{
namespace
{
// An empty path matches nothing, not even another empty one, so overlays without a folder do not
// count as sharing one.
bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return !a.empty() && a == b;
}

// Runs a deletion; its failure leaves the file where it is.
template <class Delete> void IgnoringErrors(Delete remove)
{
    // Each deletion gets its own guard, so a photo that cannot be removed does not keep the
    // thumbnail or the logs from being tried. Exceptions not derived from std::exception still
    // pass through.
    try
    {
        remove();
    }
    catch (const std::exception&)
    {
    }
}
} // namespace

void StartTransaction_t::Undo() const
{
    mDatabase.transaction_complete();
}

void WptInsert_t::Undo() const
{
    mDatabase.wpt_erase(mKey);
}

void WptUpdate_t::Undo() const
{
    mDatabase.wpt_update(mKey, mWaypoint, true);
}

void WptErase_t::Undo() const
{
    mDatabase.wpt_insert(mKey, mWaypoint);
}

void WptErase_t::Cleanup()
{
    const WaypointFileUse_t& use = mDatabase.wpt_file_use();
    if (!use.PhotoUsed(mWaypoint.PhotoPath()))
        IgnoringErrors([this] { mWaypoint.CleanupPhotoFile(); });
    // Being unused is not enough here: a thumbnail image the database does not own stays on disk
    // even when no waypoint names it. The log files below follow the same rule.
    if (!use.ThumbnailUsed(mWaypoint.Thumbnail()) &&
        mDatabase.OwnsSideFile(mWaypoint.Thumbnail().ImagePath()))
        IgnoringErrors(
            [this]
            {
                Thumbnail_t thumbnail(mWaypoint.Thumbnail());
                thumbnail.Cleanup();
            });
    const GeocacheData_t* cache = mWaypoint.GeocacheData();
    if (cache != nullptr && !use.LogsUsed(cache) && mDatabase.OwnsSideFile(cache->LogsPath()))
        IgnoringErrors([cache] { cache->Cleanup(); });
}

void WptChangeKey_t::Undo() const
{
    // The record now stands under mNewKey, so that key comes first: a change from A to B is undone
    // as wpt_change_key(B, A).
    mDatabase.wpt_change_key(mNewKey, mOldKey);
}

void RteInsert_t::Undo() const
{
    mDatabase.rte_erase(mKey);
}

void RteUpdate_t::Undo() const
{
    mDatabase.rte_update_noAutoname(mKey, mRoute);
}

void RteErase_t::Undo() const
{
    mDatabase.rte_insert_noAutoname(mKey, mRoute);
}

void RteChangeKey_t::Undo() const
{
    mDatabase.rte_change_key_noAutoname(mNewKey, mOldKey);
}

void TrkInsert_t::Undo() const
{
    mDatabase.trk_erase(mKey);
}

void TrkUpdate_t::Undo() const
{
    mDatabase.trk_update(mKey, mTrack);
}

void TrkErase_t::Undo() const
{
    mDatabase.trk_insert(mKey, mTrack);
}

void TrkErase_t::Cleanup()
{
    if (mDatabase.OwnsSideFile(mTrack.SegmentFilePath()))
        IgnoringErrors([this] { mTrack.Cleanup(); });
    const glo::Optional_t<std::wstring>& sonar = mTrack.SonarFileName();
    // The name is optional, so IsKnown has to be tested before Value is read.
    if (sonar.IsKnown() && !mDatabase.SonarFileIsUsed(sonar.Value()))
        IgnoringErrors([this] { mTrack.CleanupSonarFile(); });
}

void TrkChangeKey_t::Undo() const
{
    mDatabase.trk_change_key(mNewKey, mOldKey);
}

void Rt0Insert_t::Undo() const
{
    mDatabase.rt0_erase();
}

void Rt0Update_t::Undo() const
{
    mDatabase.rt0_update(mEntry);
}

void Rt0Erase_t::Undo() const
{
    mDatabase.rt0_insert(mEntry);
}

void MapInsert_t::Undo() const
{
    mDatabase.map_erase(mMap);
}

void MapErase_t::Undo() const
{
    mDatabase.map_insert(mMap);
}

void VolUpdate_t::Undo() const
{
    mDatabase.vol_update(mVolume);
}

void VehicleInsert_t::Undo() const
{
    mDatabase.vehicle_erase(mKey);
}

void VehicleUpdate_t::Undo() const
{
    mDatabase.vehicle_update(mKey, mVehicle);
}

void VehicleErase_t::Undo() const
{
    mDatabase.vehicle_insert(mKey, mVehicle);
}

void KovlInsert_t::Undo() const
{
    mDatabase.kovl_erase(mId);
}

void KovlUpdate_t::Undo() const
{
    mDatabase.kovl_update(mId, mData, true);
}

void KovlChangeKey_t::Undo() const
{
    mDatabase.kovl_change_key(mNewId, mOldId);
}

void KovlErase_t::Undo() const
{
    mDatabase.kovl_insert(mId, mData, mGovls);
}

void KovlErase_t::Cleanup()
{
    // The erased overlay is no longer stored at this point, so an empty result means that no other
    // overlay lists this ground overlay; one that is still listed keeps its images.
    for (auto& [gid, govl] : mGovls)
        if (mDatabase.kovl_find(gid).empty())
            govl.ClearGroundOverlayImages();
    // A single stored overlay with the same folder ends the cleanup here and leaves the folder in
    // place.
    for (auto entry = mDatabase.kovl_begin(); entry != mDatabase.kovl_end(); ++entry)
        if (SamePath(entry->second.FolderPath(), mData.FolderPath()))
            return;
    mData.CleanupFilesOnDisk();
}

void JovlInsert_t::Undo() const
{
    mDatabase.jovl_erase(mId, true);
}

void JovlUpdate_t::Undo() const
{
    mDatabase.jovl_update(mId, mData, true);
}

void JovlChangeKey_t::Undo() const
{
    mDatabase.jovl_change_key(mNewId, mOldId);
}

void JovlErase_t::Undo() const
{
    mDatabase.jovl_insert(mId, mData);
}

void JovlErase_t::Cleanup()
{
    const glo::Optional_t<std::wstring>& path = mData.JnxFilePath();
    if (path.IsKnown() && !mDatabase.JnxFileIsUsed(path.Value()))
        mData.CleanupJnxFile();
}

void GeocacheVisitInsert_t::Undo() const
{
    mDatabase.visit_erase(mKey);
}

void GeocacheVisitUpdate_t::Undo() const
{
    mDatabase.visit_update(mKey, mVisit);
}

void GeocacheVisitErase_t::Undo() const
{
    mDatabase.visit_insert(mKey, mVisit);
}
} // namespace odb
