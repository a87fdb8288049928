// The adventure as observer of its own database: whoever changes the database, these handlers
// keep the main track, the cover photo, the waypoint order and the derived values current,
// then pass each notification on to the adventure's own observers.
//
// A change of the main track or the cover photo made here is recorded as an
// adv::MetadataChanged_t while the database records, also while a journal is played back:
// the database change that caused it does not bring it back when undone (re-inserting the
// erased main track does not make it the main track again), and the record made during a
// playback is what the next undo or redo of that step restores.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_Actions.h"
#include "ADV/adv_TrackDistances.h"
#include "ADV/adv_WaypointOrder.h"

namespace adv
{
namespace
{
bool CoverIs(const glo::Optional_t<odb::WaypointId_t>& cover, const odb::WaypointId_t& id)
{
    return cover.IsKnown() && cover.Value() == id;
}
} // namespace

const TrackPlacement_t* Adventure_t::MainTrackPlacement() const
{
    const auto entry = mDatabase.trk_find(mMetadata.MainTrackId());
    if (entry == mDatabase.trk_end())
        return nullptr;
    if (!mMainTrackPlacement || &mMainTrackPlacement->Track() != &entry->second)
        mMainTrackPlacement = std::make_unique<TrackPlacement_t>(entry->second);
    return mMainTrackPlacement.get();
}

void Adventure_t::MainTrackChanged(bool announce)
{
    mMainTrackPlacement.reset();
    CalculateTrackProperties();
    const TrackPlacement_t* placement = MainTrackPlacement();
    *mWaypointOrder = placement != nullptr ? WaypointOrderAlong(*placement) : WaypointOrder_t();
    if (announce)
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::WaypointOrder);
}

void Adventure_t::UpkeepMainTrack(const odb::TrackId_t& id)
{
    if (!(id == mMetadata.MainTrackId()))
        if (jnl::Journal_t* journal = mDatabase.recording_journal())
            journal->push(MetadataChanged_t(mId, mMetadata, MetadataType_t::MainTrack));
    mMetadata.MainTrackId(id);
    mBroadcaster.MetadataUpdated(*this, MetadataType_t::MainTrack);
}

void Adventure_t::UpkeepCoverPhoto(const glo::Optional_t<odb::WaypointId_t>& id)
{
    if (!id.Equal(mMetadata.CoverPhotoId()))
        if (jnl::Journal_t* journal = mDatabase.recording_journal())
            journal->push(MetadataChanged_t(mId, mMetadata, MetadataType_t::CoverPhoto));
    mMetadata.CoverPhotoId(id);
    mBroadcaster.MetadataUpdated(*this, MetadataType_t::CoverPhoto);
}

void Adventure_t::AdoptCoverPhoto(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint)
{
    if (!mMetadata.CoverPhotoId().IsKnown() && id.Type().IsGeotaggedPhoto() && waypoint.HasPhoto())
        UpkeepCoverPhoto(id);
}

void Adventure_t::MainTrackErased()
{
    if (!mDatabase.trk_empty())
        UpkeepMainTrack(mDatabase.trk_begin()->first);
    // Also without tracks: the values would describe a track that is gone.
    MainTrackChanged(true);
}

// ---- Passed on as they come ----

void Adventure_t::visit_clear()
{
    mBroadcaster.visit_clear();
}

void Adventure_t::visit_insert(const std::int64_t& key, const odb::GeocacheVisit_t& visit)
{
    mBroadcaster.visit_insert(key, visit);
}

void Adventure_t::visit_update(const std::int64_t& key, const odb::GeocacheVisit_t& visit)
{
    mBroadcaster.visit_update(key, visit);
}

void Adventure_t::visit_erase(const std::int64_t& key)
{
    mBroadcaster.visit_erase(key);
}

void Adventure_t::govl_clear()
{
    mBroadcaster.govl_clear();
}

void Adventure_t::govl_erase(const odb::KmlGroundOverlayId_t& key)
{
    mBroadcaster.govl_erase(key);
}

void Adventure_t::govl_update(const odb::KmlGroundOverlayId_t& key,
                              const odb::KmlGroundOverlay_t& overlay)
{
    mBroadcaster.govl_update(key, overlay);
}

void Adventure_t::kovl_change_key(const odb::KmlOverlayDataId_t& oldKey,
                                  const odb::KmlOverlayDataId_t& newKey)
{
    mBroadcaster.kovl_change_key(oldKey, newKey);
}

void Adventure_t::kovl_clear()
{
    mBroadcaster.kovl_clear();
}

void Adventure_t::kovl_erase(const odb::KmlOverlayDataId_t& key)
{
    mBroadcaster.kovl_erase(key);
}

void Adventure_t::kovl_insert(const odb::KmlOverlayDataId_t& key, const odb::KmlOverlayData_t& data,
                              const odb::GroundOverlayMap_t& groundOverlays)
{
    mBroadcaster.kovl_insert(key, data, groundOverlays);
}

void Adventure_t::kovl_update(const odb::KmlOverlayDataId_t& key, const odb::KmlOverlayData_t& data)
{
    mBroadcaster.kovl_update(key, data);
}

void Adventure_t::jovl_change_key(const odb::JnxOverlayDataId_t& oldKey,
                                  const odb::JnxOverlayDataId_t& newKey)
{
    mBroadcaster.jovl_change_key(oldKey, newKey);
}

void Adventure_t::jovl_clear()
{
    mBroadcaster.jovl_clear();
}

void Adventure_t::jovl_erase(const odb::JnxOverlayDataId_t& key)
{
    mBroadcaster.jovl_erase(key);
}

void Adventure_t::jovl_insert(const odb::JnxOverlayDataId_t& key, const odb::JnxOverlayData_t& data)
{
    mBroadcaster.jovl_insert(key, data);
}

void Adventure_t::jovl_update(const odb::JnxOverlayDataId_t& key, const odb::JnxOverlayData_t& data)
{
    mBroadcaster.jovl_update(key, data);
}

void Adventure_t::rte_change_key(const odb::RouteId_t& oldKey, const odb::RouteId_t& newKey)
{
    mBroadcaster.rte_change_key(oldKey, newKey);
}

void Adventure_t::rte_clear()
{
    mBroadcaster.rte_clear();
}

void Adventure_t::rte_erase(const odb::RouteId_t& key)
{
    mBroadcaster.rte_erase(key);
}

void Adventure_t::rte_insert(const odb::RouteId_t& key, const odb::Route_t& route)
{
    mBroadcaster.rte_insert(key, route);
}

void Adventure_t::rte_update(const odb::RouteId_t& key, const odb::Route_t& route)
{
    mBroadcaster.rte_update(key, route);
}

// The points of the main track change in place: its index goes.
void Adventure_t::trk_append(const odb::TrackId_t& key, const odb::Trackpoint_t& point)
{
    if (key == mMetadata.MainTrackId())
        mMainTrackPlacement.reset();
    mBroadcaster.trk_append(key, point);
}

void Adventure_t::trk_remove_endpoint(const odb::TrackId_t& key)
{
    if (key == mMetadata.MainTrackId())
        mMainTrackPlacement.reset();
    mBroadcaster.trk_remove_endpoint(key);
}

void Adventure_t::trk_clear()
{
    mMainTrackPlacement.reset();
    mBroadcaster.trk_clear();
}

// ---- Kept current, then passed on ----

void Adventure_t::trk_change_key(const odb::TrackId_t& oldKey, const odb::TrackId_t& newKey)
{
    // The key change brings itself back when undone: no record of it here.
    if (oldKey == mMetadata.MainTrackId())
    {
        mMetadata.MainTrackId(newKey);
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::MainTrack);
        MainTrackChanged(true);
    }
    else if (newKey == mMetadata.MainTrackId())
        // A track renamed to the main track id, as the undo of the main track's rename.
        MainTrackChanged(true);
    mBroadcaster.trk_change_key(oldKey, newKey);
}

void Adventure_t::trk_erase(const odb::TrackId_t& key)
{
    if (key == mMetadata.MainTrackId())
        MainTrackErased();
    mBroadcaster.trk_erase(key);
}

void Adventure_t::trk_insert(const odb::TrackId_t& key, const odb::Track_t& track)
{
    if (mDatabase.trk_find(mMetadata.MainTrackId()) == mDatabase.trk_end())
        UpkeepMainTrack(key);
    if (key == mMetadata.MainTrackId())
        MainTrackChanged(true);
    mBroadcaster.trk_insert(key, track);
}

void Adventure_t::trk_update(const odb::TrackId_t& key, const odb::Track_t& track)
{
    if (key == mMetadata.MainTrackId())
        MainTrackChanged(true);
    mBroadcaster.trk_update(key, track);
}

void Adventure_t::wpt_insert(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    if (key.Type().IsUser())
    {
        mWaypointOrder->insert(WaypointOrderItem_t(FindDistanceIntoMainTrack(waypoint), key));
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::WaypointOrder);
        AdoptCoverPhoto(key, waypoint);
    }
    mBroadcaster.wpt_insert(key, waypoint);
}

void Adventure_t::wpt_update(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    auto& byId = mWaypointOrder->get<WaypointOrderByIdTag_t>();
    if (const auto item = byId.find(key); item != byId.end())
    {
        byId.replace(item, WaypointOrderItem_t(FindDistanceIntoMainTrack(waypoint), key));
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::WaypointOrder);
    }
    AdoptCoverPhoto(key, waypoint);
    mBroadcaster.wpt_update(key, waypoint);
}

void Adventure_t::wpt_change_key(const odb::WaypointId_t& oldKey, const odb::WaypointId_t& newKey)
{
    // The key change brings itself back when undone: no record of it here.
    auto& byId = mWaypointOrder->get<WaypointOrderByIdTag_t>();
    if (const auto item = byId.find(oldKey); item != byId.end())
    {
        // A new key held by another item already leaves the order as it was.
        byId.replace(item, WaypointOrderItem_t(item->mOrder, newKey));
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::WaypointOrder);
    }
    if (CoverIs(mMetadata.CoverPhotoId(), oldKey))
    {
        mMetadata.CoverPhotoId(newKey);
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::CoverPhoto);
    }
    mBroadcaster.wpt_change_key(oldKey, newKey);
}

void Adventure_t::wpt_erase(const odb::WaypointId_t& key)
{
    auto& byId = mWaypointOrder->get<WaypointOrderByIdTag_t>();
    if (const auto item = byId.find(key); item != byId.end())
    {
        byId.erase(item);
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::WaypointOrder);
    }
    if (CoverIs(mMetadata.CoverPhotoId(), key))
    {
        glo::Optional_t<odb::WaypointId_t> next;
        for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
            if (entry->first.Type().IsGeotaggedPhoto() && entry->second.HasPhoto())
            {
                next = entry->first;
                break;
            }
        UpkeepCoverPhoto(next);
    }
    mBroadcaster.wpt_erase(key);
}

void Adventure_t::wpt_clear()
{
    if (!mWaypointOrder->empty())
    {
        mWaypointOrder->clear();
        mBroadcaster.MetadataUpdated(*this, MetadataType_t::WaypointOrder);
    }
    // A clearing is not journaled: nothing to record.
    mMetadata.CoverPhotoId(glo::Optional_t<odb::WaypointId_t>());
    mBroadcaster.MetadataUpdated(*this, MetadataType_t::CoverPhoto);
    mBroadcaster.wpt_clear();
}

void Adventure_t::bulk_erase(const std::set<odb::WaypointId_t>& waypoints,
                             const std::set<odb::RouteId_t>& routes,
                             const std::set<odb::TrackId_t>& tracks,
                             const std::set<odb::KmlOverlayDataId_t>& kmlOverlays,
                             const std::set<odb::JnxOverlayDataId_t>& jnxOverlays,
                             const std::set<odb::KmlGroundOverlayId_t>& groundOverlays)
{
    for (const odb::WaypointId_t& key : waypoints)
        wpt_erase(key);
    // As a main track erased on its own.
    if (tracks.count(mMetadata.MainTrackId()) != 0)
        MainTrackErased();
    mBroadcaster.bulk_erase(waypoints, routes, tracks, kmlOverlays, jnxOverlays, groundOverlays);
}

void Adventure_t::start_transaction()
{
    mBroadcaster.start_transaction();
    ClearRedoJournal();
}

void Adventure_t::transaction_complete(const odb::TableChanges_t& changes)
{
    // Every completed transaction counts as a change, also one that changed no table.
    CalculateDatabaseProperties();
    mDirty = true;
    mBroadcaster.DatabaseUpdated(*this);
    mBroadcaster.transaction_complete(changes);
}
} // namespace adv
