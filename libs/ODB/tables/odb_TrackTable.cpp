/*
 * Adds, replaces, renames, erases and searches the tracks held in mTracks. A change checks its
 * keys first, then hands Commit a step that alters the table, a step that records the undo action
 * (except when clearing) and a step that notifies through mBroadcaster. The searches by box and by
 * circle take candidates from the spatial index and then test the display lines more closely. The
 * text search runs on top of the box search, so a track must pass that one before its texts are
 * read.
 */
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Case.h"
#include "ODB/core/odb_SearchBox.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_TableSteps.h"
#include "ODB/database/odb_UndoActions.h"
#include "WIN/win_Encoding.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace odb
{
namespace
{
// The needle must already be in upper case, because just the text is converted here.
// trk_search_for converts the needle once and reuses it for all the texts.
bool TrackTextContains(const std::wstring& text, const std::wstring& upperNeedle)
{
    return glo::toupperstr(text, win::SystemEncoding()).find(upperNeedle) != std::wstring::npos;
}

// For a slanted leg the box covers much more than the leg. A leg from (0, 0) to (10, 10) gets a
// box of 0 to 10 both ways, which overlaps a search box of 8 to 9 by 1 to 2 that the leg itself
// misses; the box search accepts such a track.
geo::Box_t TrackSegmentBox(const geo::Position_t& a, const geo::Position_t& b)
{
    geo::Box_t box(a, b);
    box.Minimize();
    return box;
}

// Visits the display line's blocks whose boxes meet the box until visit accepts one.
template <class Visit> bool AnyBlock(const Track_t& track, const geo::Box_t& box, Visit visit)
{
    for (const TrackLineSegment_t& segment : track.TrackLine().mSegments)
        for (const TrackLinePointBlock_t& block : segment.mBlocks)
            if (block.mBox.Overlaps(box) && visit(block.mPolyline))
                return true;
    return false;
}

bool TrackTextsContain(const TrackId_t& key, const Track_t& track, const std::wstring& needle)
{
    if (TrackTextContains(key.Name(), needle) || TrackTextContains(track.Notes(), needle))
        return true;
    for (const std::wstring& link : track.Links().Vector())
        if (TrackTextContains(link, needle))
            return true;
    return false;
}
} // namespace

geo::BoundingBox_t TrackBoundingBoxFunctor_t::operator()(const Track_t& track) const
{
    const geo::Box_t& box = track.BoundingBox();
    // An empty box is replaced by a zero box instead of being converted. The searches test the
    // line itself afterwards, so this placeholder alone brings no hit.
    if (box.IsEmpty())
        return geo::BoundingBox_t(0, 0, 0, 0);
    return geo::BoundingBox_t(box);
}

Database_t::trk_const_iterator Database_t::trk_insert(const TrackId_t& key, const Track_t& track)
{
    // The duplicate check comes before Commit, so a throw leaves the table unchanged and sends no
    // notification.
    if (mTracks.find(key) != mTracks.end())
        throw KeyExists_t(key, __FILE__, __LINE__);
    return Commit(
        {eTrackTable}, [&] { return steps::Inserted(mTracks, key, track); },
        [&] { Record(TrkInsert_t(*this, key)); }, [&] { mBroadcaster.trk_insert(key, track); });
}

Database_t::trk_const_iterator Database_t::trk_insert(const TrackId_t& key, Track_t&& track)
{
    if (mTracks.find(key) != mTracks.end())
        throw KeyExists_t(key, __FILE__, __LINE__);
    // The iterator lives outside the steps because the change step fills it and the broadcast step
    // reads it: once moved from, the argument no longer holds the track to announce.
    trk_const_iterator entry = mTracks.end();
    return Commit(
        {eTrackTable},
        [&]
        {
            bool inserted = false;
            std::tie(entry, inserted) = mTracks.insert(key, std::move(track));
            glo::Assert(inserted, __FILE__, __LINE__);
            return entry;
        },
        [&] { Record(TrkInsert_t(*this, key)); },
        [&] { mBroadcaster.trk_insert(key, entry->second); });
}

Database_t::trk_const_iterator Database_t::trk_update(const TrackId_t& key, const Track_t& track)
{
    trk_const_iterator entry = mTracks.find(key);
    if (entry == mTracks.end())
        throw KeyNotFound_t(key.String(), __FILE__, __LINE__);
    // The undo action is built from the stored track before the change; built inside the recording
    // step it would capture the new value.
    const TrkUpdate_t undo(*this, entry->first, entry->second);
    Commit(
        {eTrackTable},
        [&]
        {
            // Both tracks are recalculated before their bounding boxes are compared, and the
            // result tells steps::Replaced whether the box stays the same. The iterator it returns
            // is the one to broadcast and return, as the old one may be gone.
            entry->second.RecalcStats();
            track.RecalcStats();
            entry = steps::Replaced(mTracks, entry, track,
                                    entry->second.BoundingBox().Equals(track.BoundingBox()));
        },
        [&] { Record(undo); }, [&] { mBroadcaster.trk_update(entry->first, entry->second); });
    return entry;
}

void Database_t::trk_change_key(const TrackId_t& oldKey, const TrackId_t& newKey)
{
    // Keys can compare equal although their names differ. Such a change goes ahead without the
    // duplicate check, which would find the track itself.
    if (oldKey == newKey)
    {
        if (oldKey.Name() == newKey.Name())
            return;
    }
    else if (mTracks.find(newKey) != mTracks.end())
    {
        throw KeyExists_t(newKey, __FILE__, __LINE__);
    }
    const trk_const_iterator entry = mTracks.find(oldKey);
    if (entry == mTracks.end())
        throw KeyNotFound_t(oldKey.String(), __FILE__, __LINE__);
    // The arguments may be the stored key itself, which the erase destroys.
    const TrackId_t from(oldKey);
    const TrackId_t to(newKey);
    Commit(
        {eTrackTable},
        [&]
        {
            steps::Rekeyed(mTracks, entry, to);
            // The hint is lowered just when the old key is really given up; renaming to an equal
            // key frees nothing.
            if (!(from == to))
                LowerTrkNumberHint(from);
        },
        [&] { Record(TrkChangeKey_t(*this, from, to)); },
        [&] { mBroadcaster.trk_change_key(from, to); });
}

bool Database_t::trk_erase(const TrackId_t& keyArg)
{
    const trk_const_iterator entry = mTracks.find(keyArg);
    if (entry == mTracks.end())
        return false;
    // Key and track are copied because the erase destroys the entry while the undo action and the
    // broadcast still need them.
    const TrackId_t key(entry->first);
    const Track_t track(entry->second);
    return CommitErase(
        {eTrackTable}, [&] { return PerformTrackErase(key); },
        [&] { Record(TrkErase_t(*this, key, track)); }, [&] { mBroadcaster.trk_erase(key); });
}

bool Database_t::PerformTrackErase(const TrackId_t& key)
{
    const bool erased = mTracks.erase(key) != 0;
    if (erased)
        LowerTrkNumberHint(key);
    return erased;
}

void Database_t::trk_clear()
{
    // The counter restarts even if the table is already empty; the early return skips the commit
    // and its notification.
    mNextTrackKey = 1;
    if (mTracks.empty())
        return;
    Commit(
        {eTrackTable},
        [&]
        {
            mTracks.clear();
            mNextTrkNumber.clear();
        },
        [&] { mBroadcaster.trk_clear(); });
}

Database_t::TrackIds_t Database_t::trk_find(const geo::Box_t& box, const FilterIntf_t& filter) const
{
    TrackIds_t found;
    if (box.IsEmpty())
        return found;
    const auto meets = [&box](const geo::Polyline_t& line)
    {
        if (line.size() == 0)
            return false;
        // The first point is tested by itself because a line of one point has no leg for the loop
        // below.
        if (box.Contains(*line.begin()))
            return true;
        for (auto p = line.begin(); std::next(p) != line.end(); ++p)
            if (TrackSegmentBox(*p, *std::next(p)).Overlaps(box))
                return true;
        return false;
    };
    const auto candidates = mTracks.Index().Find(box);
    for (const TrackTable_t::Entry_t entry : *candidates)
    {
        if (!filter.HasTrack(entry->first))
            continue;
        const Track_t& track = entry->second;
        // A known starting line counts as one more leg, so it can bring a track into the result
        // although the display line stays outside the box.
        const auto& start = track.StartingLine();
        if (AnyBlock(track, box, meets) ||
            (start.IsKnown() &&
             TrackSegmentBox(start.Value().first, start.Value().second).Overlaps(box)))
            found.insert(entry->first);
    }
    return found;
}

Database_t::TrackIds_t Database_t::trk_find(const geo::Circle_t& circle,
                                            const FilterIntf_t& filter) const
{
    const geo::Position_t& centre = circle.Centre();
    // The box that holds the whole circle: one of the radius in both directions misses legs
    // east and west of a centre away from the equator.
    const geo::Box_t box = MetricSearchBox(centre, circle.Radius().Value());
    const double threshold = circle.Radius().Value() * geo::gcMetresPerSemicircle;
    // The points catch a centre near a corner or beyond the end of a leg, the projection one that
    // lies beside a leg. With a threshold of 100 and a leg of 1000 whose middle is 50 from the
    // centre, both ends are about 502 away and the projection alone gives the hit.
    const auto near = [&centre, threshold](const geo::Polyline_t& line)
    {
        for (auto p = line.begin(); p != line.end(); ++p)
        {
            if (geo::Vector_t(geo::Line_t(centre, *p)).Distance() < threshold)
                return true;
            if (std::next(p) == line.end())
                break;
            double distance = 0.0;
            geo::Position_t projected;
            geo::Line_t::Relation_t relation = geo::Line_t::Before;
            geo::Line_t(*p, *std::next(p)).Project(centre, distance, projected, relation);
            // The absolute value makes the side of the leg irrelevant, and Within rejects a centre
            // whose projection falls past either end.
            if (relation == geo::Line_t::Within && std::fabs(distance) <= threshold)
                return true;
        }
        return false;
    };
    TrackIds_t found;
    const auto candidates = mTracks.Index().Find(box);
    for (const TrackTable_t::Entry_t entry : *candidates)
        if (filter.HasTrack(entry->first) && AnyBlock(entry->second, box, near))
            found.insert(entry->first);
    return found;
}

Database_t::TrackIds_t Database_t::trk_search_for(const std::wstring& text,
                                                  const glo::Optional_t<geo::Box_t>& box) const
{
    const std::wstring needle = glo::toupperstr(text, win::SystemEncoding());
    // Without a box the whole world is searched, still through trk_find: a track with neither a
    // line point nor a known starting line isn't found, even for an empty text.
    const TrackIds_t candidates = trk_find(box.IsKnown() ? box.Value() : WorldBox(), Filter_t());
    TrackIds_t found;
    for (const TrackId_t& key : candidates)
    {
        const trk_const_iterator entry = mTracks.find(key);
        if (entry != mTracks.end() &&
            (needle.empty() || TrackTextsContain(entry->first, entry->second, needle)))
            found.insert(entry->first);
    }
    return found;
}

bool Database_t::SonarFileIsUsed(const std::wstring& path) const
{
    for (const auto& [key, track] : mTracks)
        if (track.SonarFileName().IsKnown() && track.SonarFileName().Value() == path)
            return true;
    return false;
}
} // namespace odb
