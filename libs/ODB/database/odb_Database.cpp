/*
 * Implements what concerns the database as a whole: index boxes, construction and copying, the
 * transaction frame, clearing and scans over whole tables. The clear methods leave early when
 * there is nothing to do, and otherwise hand Commit one step that empties a table with its indexes
 * and one that notifies, so observers meet tables and indexes already in step. StartTransaction
 * and transaction_complete frame such changes for observers and journal, while mChanges gathers
 * the touched tables between them. A new table or index has to be considered in the copy
 * constructor, in clear and in fast_clear alike.
 */
#include "ODB/database/odb_Database.h"

#include "GEO/geo_GreatCircle.h"
#include "GLO/glo_Assert.h"
#include "JNL/jnl_Journal.h"
#include "ODB/core/odb_SearchBox.h"
#include "ODB/database/odb_UndoActions.h"

namespace odb
{
// The distance is turned from metres into semicircles, the unit of the positions. A semicircle is
// 180 / 2^31 degrees, about 9.3 mm on the ground, so a proximity of 1000 m widens the box by
// roughly 107,000 on each side.
geo::BoundingBox_t WaypointProximityBoundingBoxFunctor_t::operator()(const Waypoint_t& wpt) const
{
    const geo::Position_t& position = wpt.Position();
    // The negated comparison also sends a NaN distance to the point box, which a test for <= 0
    // would let through.
    if (!wpt.Proximity().IsKnown() || !(wpt.Proximity().Value() > 0))
        return geo::BoundingBox_t(position.Lat().Value(), position.Lon().Value(),
                                  position.Lat().Value(), position.Lon().Value());
    return geo::BoundingBox_t(
        BoxAround(position, wpt.Proximity().Value() / geo::gcMetresPerSemicircle));
}

namespace
{
// Just north of the world: no search box reaches it.
const geo::BoundingBox_t gcOutsideWorld((1 << 30) + 1, 0, (1 << 30) + 1, 0);

// The spatial map files a record under some box, so an empty one needs a substitute that searches
// miss; (0, 0) would be met by a search around that point. In semicircles 1 << 30 is 90 degrees,
// the pole, and the constant lies one beyond it.
geo::BoundingBox_t IndexBox(const geo::Box_t& box)
{
    return box.IsEmpty() ? gcOutsideWorld : geo::BoundingBox_t(box);
}
} // namespace

geo::BoundingBox_t BoundingBoxAccessorFunctor_t::operator()(const KmlOverlayData_t& data) const
{
    return IndexBox(data.Box());
}

geo::BoundingBox_t BoundingBoxAccessorFunctor_t::operator()(const KmlGroundOverlay_t& overlay) const
{
    return IndexBox(overlay.BoundingBox());
}

geo::BoundingBox_t BoundingBoxAccessorFunctor_t::operator()(const JnxOverlayData_t& data) const
{
    return IndexBox(data.Box());
}

geo::BoundingBox_t BoundingBoxAccessorFunctor_t::operator()(const JnxTile_t& tile) const
{
    return IndexBox(tile.TileBox());
}

// mVolumes gets its single element here and keeps it: vol() and vol_clear use front() without a
// test.
Database_t::Database_t(const Name_t& name, unsigned maxWaypointNameLength)
    : mVolumes(1), mName(name),
      mMaxWaypointNameLength(maxWaypointNameLength), mStackedTypes{WaypointType_t::GeotaggedPhoto,
                                                                   WaypointType_t::Video}
{
    // New keys cut the name to the maximum length less 3. A length of 3 leaves no letters, but in
    // unsigned arithmetic 2 - 3 would wrap to 4294967295.
    glo::Assert(maxWaypointNameLength > 2, __FILE__, __LINE__);
    mVolumes.front().AutomaticLabel(true);
    mRoute0.reserve(1);
}

// Members not listed start afresh. Without mFolder the copy owns no side files, so its Cleanup
// spares the thumbnails and logs it shares with the source; without the numbering hints, numbering
// probes from the start again.
Database_t::Database_t(const Database_t& other)
    : jnl::Database_t(), glo::RefCounter_t(), mWaypoints(other.mWaypoints), mRoutes(other.mRoutes),
      mTracks(other.mTracks), mVisits(other.mVisits), mVisitsByCode(other.mVisitsByCode),
      mVehicles(other.mVehicles), mRoute0(other.mRoute0), mMaps(other.mMaps),
      mVolumes(other.mVolumes), mKmlOverlays(other.mKmlOverlays), mJnxOverlays(other.mJnxOverlays),
      mGroundOverlays(other.mGroundOverlays), mJnxTiles(other.mJnxTiles),
      mWptToRoute(other.mWptToRoute), mGroundOverlayIndex(other.mGroundOverlayIndex),
      mTileIndex(other.mTileIndex), mName(other.mName),
      mMaxWaypointNameLength(other.mMaxWaypointNameLength), mStackedTypes(other.mStackedTypes)
{
    // The copy has no stacks, so no waypoint of it belongs to one.
    for (auto entry = mWaypoints.begin(); entry != mWaypoints.end(); ++entry)
        if (entry->second.StackId().IsKnown())
            Modifiable(entry).ClearStackInfo();
}

Database_t::~Database_t() = default;

// Can be const because mBroadcaster is mutable, so code holding a const database can still observe
// it.
void Database_t::attach(Observer_t& observer) const
{
    mBroadcaster.Attach(&observer);
}

void Database_t::Record(const jnl::Action_t& action)
{
    if (recording_journal() != nullptr)
        recording_journal()->push(action);
}

void Database_t::StartTransaction()
{
    mBroadcaster.start_transaction();
    jnl::Journal_t* journal = recording_journal();
    // Marks only the first call of a transaction: on an empty journal the mark is pushed, then a
    // change is recorded, and a second call finds that change at the back and pushes nothing.
    // empty() must come first, as back() needs an element.
    if (journal != nullptr && (journal->empty() || journal->back()->StartPlayback()))
        journal->push(StartTransaction_t(*this));
}

void Database_t::transaction_complete()
{
    // Observers run before the closing mark and the reset, so changes they make in response still
    // belong to this transaction.
    mBroadcaster.transaction_complete(mChanges);
    jnl::Journal_t* journal = recording_journal();
    // A journal that is empty or already closed gets no further mark, so a repeated call adds
    // none.
    if (journal != nullptr && !journal->empty() && !journal->back()->StartPlayback())
        journal->push(TransactionComplete_t());
    mChanges.reset();
}

void Database_t::clear()
{
    // The journal first: its cleanup keeps the side files that records still stored name.
    if (recording_journal() != nullptr)
        recording_journal()->clear();
    ClearRoutesAndWaypoints();
    trk_clear();
    rt0_clear();
    map_clear();
    // Has to follow map_clear, because the automatic label is derived from mMaps.
    vol_clear();
    kovl_clear();
    jovl_clear();
    visit_clear();
    stk_clear();
    // What the clearing itself recorded: transaction marks only.
    if (recording_journal() != nullptr)
        recording_journal()->clear();
}

void Database_t::fast_clear()
{
    if (recording_journal() != nullptr)
        recording_journal()->clear();
    mWaypoints.clear();
    // A hint of 5 says that numbers 1 to 4 are taken, which no longer holds for an empty table;
    // kept, it would make new names start at 5.
    mNextWptNumber.clear();
    mRoutes.clear();
    mNextRteNumber.clear();
    mTracks.clear();
    mNextTrkNumber.clear();
    mKmlOverlays.clear();
    mJnxOverlays.clear();
    mGroundOverlays.clear();
    mJnxTiles.clear();
    mRoute0.clear();
    mMaps.clear();
    // This goes through Commit and may push a transaction mark, which the journal clear at the end
    // removes.
    vol_clear();
    mVisits.clear();
    mVisitsByCode.clear();
    mWptToRoute.clear();
    mGroundOverlayIndex.clear();
    mTileIndex.clear();
    mStacks.clear();
    // A distance left here would claim stacks that mStacks no longer holds.
    mBuiltStackDist.MakeUnknown();
    if (recording_journal() != nullptr)
        recording_journal()->clear();
}

void Database_t::ClearRoutesAndWaypoints()
{
    mNextWaypointKey = 1;
    // Routes need no look here: a stored route has vias whose waypoints are stored, so without
    // waypoints there are none.
    if (mWaypoints.empty())
        return;
    // The routes go first, while the waypoints their vias name still exist. This may already empty
    // the waypoint table; wpt_clear is notified all the same.
    if (!mRoutes.empty())
        rte_clear();
    Commit(
        {eWaypointTable},
        [&]
        {
            mWaypoints.clear();
            mNextWptNumber.clear();
            mWptToRoute.clear();
        },
        [&] { mBroadcaster.wpt_clear(); });
}

void Database_t::vol_clear()
{
    Volume_t cleared;
    cleared.AutomaticLabel(true);
    cleared.AutoLabel(mMaps);
    // Comparing the finished volume first keeps an unchanged one from opening a transaction.
    if (cleared == mVolumes.front())
        return;
    Commit(
        {eVolumeTable}, [&] { mVolumes.front() = cleared; }, [&] { mBroadcaster.vol_clear(); });
}

void Database_t::Cleanup() const
{
    if (recording_journal() == nullptr)
        return;
    for (auto entry = jovl_begin(); entry != jovl_end(); ++entry)
        entry->second.CleanupJnxFile();
    for (auto entry = kovl_begin(); entry != kovl_end(); ++entry)
        entry->second.CleanupFilesOnDisk();
    for (auto entry = wpt_begin(); entry != wpt_end(); ++entry)
    {
        // Working on a copy leaves the stored record, and the paths it names, as they were.
        Waypoint_t wpt(entry->second);
        wpt.CleanupPhotoFile();
        Thumbnail_t thumbnail(wpt.Thumbnail());
        if (OwnsSideFile(thumbnail.ImagePath()))
            thumbnail.Cleanup();
        const GeocacheData_t* cache = wpt.GeocacheData();
        if (cache != nullptr && OwnsSideFile(cache->LogsPath()))
            cache->Cleanup();
    }
}

void Database_t::kovl_clear()
{
    mNextKmlOverlayKey = 1;
    // A ground overlay stays only while an overlay lists it, so an empty overlay table leaves none
    // to clear.
    if (mKmlOverlays.empty())
        return;
    Commit(
        {eKmlOverlayTable, eGroundOverlayTable},
        [&]
        {
            mKmlOverlays.clear();
            mGroundOverlays.clear();
            mGroundOverlayIndex.clear();
        },
        [&]
        {
            // Both tables are empty by now, so neither call lets an observer look up what was
            // removed.
            mBroadcaster.govl_clear();
            mBroadcaster.kovl_clear();
        });
}

void Database_t::jovl_clear()
{
    mNextJnxOverlayKey = 1;
    if (mJnxOverlays.empty())
        return;
    Commit(
        {eJnxOverlayTable, eJnxTileTable},
        [&]
        {
            mJnxOverlays.clear();
            mJnxTiles.clear();
            mTileIndex.clear();
        },
        [&] { mBroadcaster.jovl_clear(); });
}

void Database_t::visit_clear()
{
    // There is no key counter to reset: visit_new_key derives its key from the table and gives 0
    // once it is empty.
    if (mVisits.empty())
        return;
    Commit(
        {eGeocacheVisitTable},
        [&]
        {
            mVisits.clear();
            mVisitsByCode.clear();
        },
        [&] { mBroadcaster.visit_clear(); });
}

bool Database_t::empty() const
{
    return mMaps.empty() && mRoutes.empty() && mWaypoints.empty() && mTracks.empty() &&
           mKmlOverlays.empty() && mJnxOverlays.empty();
}

geo::Box_t Database_t::Extents() const
{
    geo::Box_t extents;
    for (const auto& [key, route] : mRoutes)
        extents = extents.Union(route.Box());
    for (const auto& [key, track] : mTracks)
        extents = extents.Union(track.BoundingBox());
    // A waypoint counts as a box with equal corners, so a lone one gives extents without width or
    // height.
    for (const auto& [key, wpt] : mWaypoints)
        extents = extents.Union(geo::Box_t(wpt.Position(), wpt.Position()));
    for (const auto& [id, data] : mKmlOverlays)
        extents = extents.Union(data.Box());
    for (const auto& [id, data] : mJnxOverlays)
        extents = extents.Union(data.Box());
    return extents;
}

bool Database_t::wpt_UserEmpty() const
{
    for (const auto& [key, wpt] : mWaypoints)
        if (key.Type().IsUser())
            return false;
    return true;
}

bool Database_t::prx_empty() const
{
    // A known distance of 0 counts as a proximity here, although the index box treats it as a mere
    // point.
    for (const auto& [key, wpt] : mWaypoints)
        if (wpt.Proximity().IsKnown())
            return false;
    return true;
}
} // namespace odb
