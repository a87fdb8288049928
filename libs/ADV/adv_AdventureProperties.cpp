// What the adventure derives from its database: the main track's figures, the box and score,
// the places of waypoints along tracks, and the title it shows.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_DatabaseScore.h"
#include "ADV/adv_TrackDistances.h"
#include "ADV/adv_WaypointOrder.h"
#include "GLO/glo_Number.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <limits>

namespace adv
{
// The waypoint order is not rebuilt here; MainTrackChanged does that.
void Adventure_t::CalculateProperties()
{
    CalculateTrackProperties();
    CalculateDatabaseProperties();
}

// Everything is reset first, so a missing or empty main track leaves length 0 and the other
// figures unknown instead of those of the previous track.
void Adventure_t::CalculateTrackProperties()
{
    mLength = 0;
    mDuration.MakeUnknown();
    mAscent.MakeUnknown();
    mDescent.MakeUnknown();
    mMaxElevation.MakeUnknown();
    const auto entry = mDatabase.trk_find(mMetadata.MainTrackId());
    if (entry == mDatabase.trk_end() || entry->second.empty())
        return;
    const odb::Track_t& track = entry->second;
    mStartPosition = track.begin()->Position();
    // A track from a damaged file may wind round the earth beyond the 32-bit range.
    const double length = track.Length();
    // Clamped before rounding, because a larger value would not fit the 32-bit field: a length of
    // 5,000,000,000 is stored as 4,294,967,295.
    if (length >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        mLength = std::numeric_limits<std::uint32_t>::max();
    else
        glo::Round(length, mLength);
    mDuration = track.ElapsedTime();
    // An unknown duration stays unknown; a known one is cut to the maximum.
    if (mDuration.IsKnown() && mDuration.Value().Seconds() > gcMaxDurationSeconds)
        mDuration = glo::TimeSpan_t(gcMaxDurationSeconds);
    double ascent = 0;
    double descent = 0;
    // The sums go into locals first, so when the track yields none, both members stay unknown
    // rather than showing 0.
    if (track.AscentDescent(track.begin(), track.end(), ascent, descent))
    {
        mAscent = ascent;
        mDescent = descent;
    }
    mMaxElevation = track.Stats().MaxElevation();
}

void Adventure_t::CalculateDatabaseProperties()
{
    // Only marked here: this runs after every completed transaction, and the extents are worked
    // out when BoundingBox is next asked for. The score is computed at once.
    mBoundingBoxStale = true;
    mScore = DatabaseScore(mDatabase, mMetadata.MainTrackId());
}

// Recomputes at most once per stale mark, then answers from the member. An empty extent is
// returned as unknown. The reference is to that member, so its content can change with a call
// after the next transaction.
const glo::Optional_t<geo::Box_t>& Adventure_t::BoundingBox() const
{
    if (mBoundingBoxStale)
    {
        const geo::Box_t extents = mDatabase.Extents();
        mBoundingBox = extents.IsEmpty() ? glo::Optional_t<geo::Box_t>() : extents;
        mBoundingBoxStale = false;
    }
    return mBoundingBox;
}

// Takes any track, not just the main one, and leaves the stored order alone. Without waypoints the
// result would be empty anyway, so no placement is built.
WaypointOrder_t Adventure_t::CalculateWaypointOrder(const odb::Track_t& track) const
{
    if (mDatabase.wpt_empty())
        return WaypointOrder_t();
    return WaypointOrderAlong(TrackPlacement_t(track));
}

// One placement serves all the waypoints, so the track is prepared once and not per waypoint.
WaypointOrder_t Adventure_t::WaypointOrderAlong(const TrackPlacement_t& placement) const
{
    WaypointOrder_t order;
    // The waypoints that an insertion enters into the order (wpt_insert): the user's kinds.
    for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
        if (entry->first.Type().IsUser())
            order.insert(WaypointOrderItem_t(placement.Distance(entry->second), entry->first));
    return order;
}

void Adventure_t::MainTrackId(const odb::TrackId_t& trackId)
{
    if (trackId == mMetadata.MainTrackId())
        return;
    // Copied before the id is set, since the record needs the values from before the change.
    // Choosing the current id again returns above, with neither record nor notification.
    const AdventureMetadata_t before = mMetadata;
    mMetadata.MainTrackId(trackId);
    RecordMetadataChange(before, MetadataType_t::MainTrack);
    // Without the track there is nothing to place the waypoints along: the order is empty.
    MainTrackChanged(false);
    // Sent last, so that observers asking back find the figures and the order already matching the
    // new track; the order gets no notification of its own here.
    mBroadcaster.MetadataUpdated(*this, MetadataType_t::MainTrack);
}

// Without a main track each waypoint gets distance 0. Those inserted before the first track
// therefore all stand at 0 until trk_insert makes that track the main one and MainTrackChanged
// rebuilds the order.
std::uint32_t Adventure_t::FindDistanceIntoMainTrack(const odb::Waypoint_t& waypoint) const
{
    const TrackPlacement_t* placement = MainTrackPlacement();
    if (placement == nullptr)
    {
        win::Log(L"Error: Main track " + mMetadata.MainTrackId().Name() + L" is not found.\n");
        return 0;
    }
    return placement->Distance(waypoint);
}

std::uint32_t Adventure_t::FindDistanceIntoTrack(const odb::Waypoint_t& waypoint,
                                                 const odb::Track_t& track) const
{
    // The adv:: is needed: without it the name finds this member, which would call itself without
    // end. The same holds for the next two methods.
    return adv::FindDistanceIntoTrack(waypoint, track);
}

std::uint32_t Adventure_t::FindDistanceIntoTrackByTime(const odb::Waypoint_t& waypoint,
                                                       const odb::Track_t& track) const
{
    return adv::FindDistanceIntoTrackByTime(waypoint, track);
}

std::uint32_t Adventure_t::FindDistanceIntoTrackByLocation(const geo::Position_t& position,
                                                           const odb::Track_t& track) const
{
    return adv::FindDistanceIntoTrackByLocation(position, track);
}

glo::Optional_t<double>
Adventure_t::FindDistanceIntoMainTrackByTime(const glo::TimeSpan_t& offset) const
{
    return adv::FindDistanceIntoMainTrackByTime(mDatabase, mMetadata.MainTrackId(), offset);
}

glo::Optional_t<glo::TimeSpan_t> Adventure_t::FindTimeIntoMainTrackByDistance(double metres) const
{
    return adv::FindTimeIntoMainTrackByDistance(mDatabase, mMetadata.MainTrackId(), metres);
}

std::wstring Adventure_t::Title() const
{
    if (!TitleIsDefault())
        return mMetadata.Title();
    // Loaded on the first call that needs it and kept for the life of the process; callers get a
    // copy.
    static const std::wstring scDefaultTitle =
        win::WResourceString_t(win::ResourceId_t(L"<New Adventure>", L"ADV"), __FILE__, __LINE__)
            .Str();
    return scDefaultTitle;
}
} // namespace adv
