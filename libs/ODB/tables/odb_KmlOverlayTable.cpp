/*
 * Keeps KML overlays and the ground overlays they list, in two tables joined by an index from each
 * ground overlay to its owners. A ground overlay can be shared: it is stored once, gains an owner
 * with each overlay that lists it, and leaves the table when the last owner is erased. Inserting,
 * erasing and renaming an overlay must therefore keep both the table and mGroundOverlayIndex in
 * step. These changes run inside Commit or CommitErase, which take the change, the undo action and
 * the notice as separate steps. Updates of single ground overlays and of paths record no undo
 * action.
 */
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_SearchBox.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_OverlayTableSteps.h"
#include "ODB/database/odb_UndoActions.h"

#include <optional>

namespace odb
{
using overlays::SameOrder;

// Runs a change that has no undo action. With journal set, the table is named to Commit; otherwise
// no table is named, the record step is empty and false is passed as the journal flag. Observers
// are given the same notice step in both cases.
template <class Change, class Notify>
void Database_t::CommitUnrecorded(tables table, bool journal, Change change, Notify notify)
{
    if (journal)
        Commit({table}, change, notify);
    else
        Commit(
            {}, change, [] {}, notify, false);
}

Database_t::kovl_const_iterator Database_t::StoredKmlOverlay(const KmlOverlayDataId_t& id) const
{
    return overlays::Stored(mKmlOverlays, id);
}

// As with StoredKmlOverlay, callers dereference the result without a test for the end.
Database_t::govl_const_iterator
Database_t::StoredGroundOverlay(const KmlGroundOverlayId_t& gid) const
{
    return overlays::Stored(mGroundOverlays, gid);
}

void Database_t::kovl_new_key(KmlOverlayDataId_t& id) const
{
    overlays::NewKey(mKmlOverlays, id, mNextKmlOverlayKey);
}

void Database_t::kovl_unique_key(KmlOverlayDataId_t& id) const
{
    GloballyUniqueKovlKey(id, {this});
}

// Fills in an empty name from the first database, then numbers the id until none of the databases
// holds it. A name that is given and free everywhere is kept.
void Database_t::GloballyUniqueKovlKey(KmlOverlayDataId_t& id, const Databases_t& databases)
{
    glo::Assert(!databases.empty(), __FILE__, __LINE__);
    if (id.Name().empty())
        databases.front()->kovl_new_key(id);
    const auto taken = [&databases](const KmlOverlayDataId_t& candidate)
    {
        for (const Database_t* database : databases)
            if (database->kovl_find(candidate) != database->kovl_end())
                return true;
        return false;
    };
    overlays::NumberWhileTaken(id, taken, NumberedKovlKey);
}

Database_t::kovl_const_iterator Database_t::kovl_insert_new(const KmlOverlayDataId_t& id,
                                                            KmlOverlayData_t& data,
                                                            const GroundOverlayMap_t& govls)
{
    // Sets the time in the caller's object too, since data is taken by reference. Code that has to
    // keep an existing creation time calls kovl_insert directly.
    data.CreationTime(glo::Time_t());
    return kovl_insert(id, data, govls);
}

// Stores the overlay together with those of its ground overlays that are not stored yet, and
// registers it as an owner of all of them. A taken id throws before anything changes.
Database_t::kovl_const_iterator Database_t::kovl_insert(const KmlOverlayDataId_t& id,
                                                        const KmlOverlayData_t& data,
                                                        const GroundOverlayMap_t& govls)
{
    if (mKmlOverlays.find(id) != mKmlOverlays.end())
        throw KeyExists_t(id, __FILE__, __LINE__);
    // A ground overlay without a complete lat/lon box cannot be filed: refuse it before any
    // change rather than leave the overlay listing a ground overlay that is not stored.
    for (const auto& [gid, govl] : govls)
        if (mGroundOverlays.find(gid) == mGroundOverlays.end())
            govl.BoundingBox();
    kovl_const_iterator entry;
    Commit(
        {eKmlOverlayTable, eGroundOverlayTable},
        [&]
        {
            entry = steps::Inserted(mKmlOverlays, id, data);
            for (const auto& [gid, govl] : govls)
            {
                // A ground overlay that is already stored stays as it is, and the version passed
                // in is not written over it.
                if (mGroundOverlays.find(gid) == mGroundOverlays.end())
                    glo::Assert(mGroundOverlays.insert(gid, govl).second, __FILE__, __LINE__);
                // Done for shared ground overlays as well. Without this owner entry, erasing the
                // other overlay would remove a ground overlay that this one still lists.
                mGroundOverlayIndex.emplace(gid, entry->first);
            }
        },
        [&] { Record(KovlInsert_t(*this, id)); },
        [&] { mBroadcaster.kovl_insert(entry->first, entry->second, govls); });
    return entry;
}

Database_t::kovl_const_iterator Database_t::kovl_update(const KmlOverlayDataId_t& id,
                                                        const KmlOverlayData_t& data, bool journal)
{
    kovl_const_iterator entry = StoredKmlOverlay(id);
    std::optional<KovlUpdate_t> undo;
    // Takes the old data before the change replaces it. The record step dereferences the optional,
    // so it depends on not being run when journal is false.
    if (journal)
        undo.emplace(*this, entry->first, entry->second);
    Commit(
        {eKmlOverlayTable},
        [&]
        {
            // A new draw order is passed on to the listed ground overlays. The comparison needs
            // the old value, so this has to happen before Replace. Going from 2 to 5 with three
            // stored ground overlays, each of them gets 5 and a notice of its own, and then the
            // overlay itself is replaced.
            if (data.DrawOrder() != entry->second.DrawOrder())
                for (const KmlGroundOverlayId_t& gid : data.GroundOverlayIds())
                {
                    const govl_const_iterator govl = mGroundOverlays.find(gid);
                    if (govl == mGroundOverlays.end())
                        continue;
                    KmlGroundOverlay_t copy(govl->second);
                    copy.DrawOrder(data.DrawOrder());
                    // The false keeps this nested update from naming its table to a Commit of its
                    // own, as it already runs inside the change of the overlay.
                    govl_update(gid, copy, false);
                }
            entry = overlays::Replace(mKmlOverlays, entry, data);
        },
        [&] { Record(*undo); }, [&] { mBroadcaster.kovl_update(entry->first, entry->second); },
        journal);
    return entry;
}

Database_t::govl_const_iterator Database_t::govl_update(const KmlGroundOverlayId_t& gid,
                                                        const KmlGroundOverlay_t& overlay,
                                                        bool journal)
{
    govl_const_iterator entry = StoredGroundOverlay(gid);
    CommitUnrecorded(
        eGroundOverlayTable, journal,
        [&]
        {
            // The last argument tells Replaced whether the bounding box is unchanged. It has to be
            // worked out from the stored overlay before that is overwritten.
            entry = steps::Replaced(mGroundOverlays, entry, overlay,
                                    entry->second.BoundingBox().Equals(overlay.BoundingBox()));
        },
        [&] { mBroadcaster.govl_update(entry->first, entry->second); });
    return entry;
}

void Database_t::govl_update_file_path(const KmlGroundOverlayId_t& gid, const std::wstring& path,
                                       bool journal)
{
    const govl_const_iterator entry = StoredGroundOverlay(gid);
    // A path has no bearing on the bounding box, so the entry is edited in place and the iterator
    // still serves for the notice.
    CommitUnrecorded(
        eGroundOverlayTable, journal, [&] { mGroundOverlays.Modifiable(entry).FilePath(path); },
        [&] { mBroadcaster.govl_update(entry->first, entry->second); });
}

// Changes the image path in place, in the same way as govl_update_file_path changes the file path.
void Database_t::govl_update_image_path(const KmlGroundOverlayId_t& gid, const std::wstring& path,
                                        bool isRelative, bool journal)
{
    const govl_const_iterator entry = StoredGroundOverlay(gid);
    CommitUnrecorded(
        eGroundOverlayTable, journal,
        [&] { mGroundOverlays.Modifiable(entry).ImagePath(path, isRelative, false); },
        [&] { mBroadcaster.govl_update(entry->first, entry->second); });
}

// Changes the folder path alone, leaving the ground overlays and their own paths untouched.
void Database_t::kovl_update_path(const KmlOverlayDataId_t& id, const std::wstring& path,
                                  bool journal)
{
    const kovl_const_iterator entry = StoredKmlOverlay(id);
    CommitUnrecorded(
        eKmlOverlayTable, journal, [&] { mKmlOverlays.Modifiable(entry).FolderPath(path); },
        [&] { mBroadcaster.kovl_update(entry->first, entry->second); });
}

// Moves the overlay to its new id and rewrites its owner entries in the index. Both belong to one
// change: an entry left with the old id would no longer match when the overlay is erased, and its
// ground overlays would seem to have another owner.
void Database_t::kovl_change_key(const KmlOverlayDataId_t& oldId, const KmlOverlayDataId_t& newId)
{
    if (!overlays::RenameGoesAhead(mKmlOverlays, oldId, newId))
        return;
    const kovl_const_iterator entry = StoredKmlOverlay(oldId);
    // The arguments may be the stored key itself, which the erase destroys.
    const KmlOverlayDataId_t from(oldId);
    const KmlOverlayDataId_t to(newId);
    Commit(
        {eKmlOverlayTable},
        [&]
        {
            // The data is read from the new entry, because the old one no longer exists after
            // Rekeyed.
            const KmlOverlayData_t& data = steps::Rekeyed(mKmlOverlays, entry, to)->second;
            for (const KmlGroundOverlayId_t& gid : data.GroundOverlayIds())
            {
                auto [first, last] = mGroundOverlayIndex.equal_range(gid);
                // Every listed ground overlay must have at least one owner entry, so an empty
                // range is treated as an error.
                if (first == last)
                    throw KeyNotFound_t(gid.String(), __FILE__, __LINE__);
                for (; first != last; ++first)
                    if (SameOrder(first->second, from))
                    {
                        first->second = to;
                        break;
                    }
            }
        },
        [&] { Record(KovlChangeKey_t(*this, from, to)); },
        [&] { mBroadcaster.kovl_change_key(from, to); });
}

bool Database_t::kovl_erase(const KmlOverlayDataId_t& idArg)
{
    const kovl_const_iterator entry = mKmlOverlays.find(idArg);
    if (entry == mKmlOverlays.end())
        return false;
    // Copied because the entry is destroyed by the erase, while the undo action and the notice
    // still refer to its id and data.
    const KmlOverlayDataId_t id(entry->first);
    const KmlOverlayData_t data(entry->second);
    GroundOverlayMap_t erasedGovls;
    GroundOverlayIds_t erasedIds;
    return CommitErase(
        {eKmlOverlayTable, eGroundOverlayTable},
        [&] { return PerformKovlErase(id, data, erasedGovls, erasedIds) != 0; },
        [&] { Record(KovlErase_t(*this, id, data, erasedGovls)); },
        [&]
        {
            // Observers hear of the removed ground overlays first and of the overlay last. Shared
            // ones that remain stored are not in erasedIds and cause no notice.
            for (const KmlGroundOverlayId_t& gid : erasedIds)
                mBroadcaster.govl_erase(gid);
            mBroadcaster.kovl_erase(id);
        });
}

// Fills two lists that differ on purpose. For an overlay that lists g1, owned by it alone, and g2,
// shared with another, erasedGovls gets both, so that undo knows the full content, and erasedIds
// gets just g1. The result is the number of overlays erased.
std::size_t Database_t::PerformKovlErase(const KmlOverlayDataId_t& id, const KmlOverlayData_t& data,
                                         GroundOverlayMap_t& erasedGovls,
                                         GroundOverlayIds_t& erasedIds)
{
    for (const KmlGroundOverlayId_t& gid : data.GroundOverlayIds())
    {
        const govl_const_iterator govl = mGroundOverlays.find(gid);
        if (govl == mGroundOverlays.end())
            continue;
        // The copy has to be taken before the erase below invalidates the iterator.
        erasedGovls.emplace(gid, govl->second);
        // A false result means that no owner is left, and then the ground overlay itself goes.
        if (!overlays::DropOwner(mGroundOverlayIndex, gid, id))
        {
            mGroundOverlays.erase(govl);
            erasedIds.push_back(gid);
        }
    }
    return mKmlOverlays.erase(id);
}

// Returns the overlays with at least one ground overlay that overlaps the box. An empty box finds
// nothing.
Database_t::KmlOverlayIds_t Database_t::kovl_find(const geo::Box_t& box) const
{
    KmlOverlayIds_t found;
    if (box.IsEmpty())
        return found;
    const auto candidates = mKmlOverlays.Index().Find(box);
    // A hit in the index is only a candidate. Each one is checked against the boxes of its ground
    // overlays, and the first overlap settles it.
    for (const KmlOverlayTable_t::Entry_t entry : *candidates)
        for (const KmlGroundOverlayId_t& gid : entry->second.GroundOverlayIds())
        {
            const govl_const_iterator govl = mGroundOverlays.find(gid);
            if (govl != mGroundOverlays.end() && govl->second.BoundingBox().Overlaps(box))
            {
                found.insert(entry->first);
                break;
            }
        }
    return found;
}

Database_t::KmlOverlayIds_t Database_t::kovl_find(const KmlGroundOverlayId_t& gid) const
{
    return overlays::Owners<KmlOverlayIds_t>(mGroundOverlayIndex, gid);
}

Database_t::KmlOverlayIds_t
Database_t::kovl_search_for(const std::wstring& text, const glo::Optional_t<geo::Box_t>& box) const
{
    // An unknown box stands for the whole world. Since kovl_find does the narrowing, an overlay
    // with no stored ground overlay is left out of the text search even then.
    return overlays::SearchFor(
        text, kovl_find(box.IsKnown() ? box.Value() : WorldBox()), mKmlOverlays,
        [](const KmlOverlayData_t& data) -> const auto& { return data.GroundOverlayIds(); },
        mGroundOverlays);
}

// Collects copies of the ground overlays that the data lists. Ids are not tested here as they are
// in kovl_find: each one is expected to be stored.
GroundOverlayMap_t Database_t::GovlsFromKovl(const KmlOverlayData_t& data) const
{
    GroundOverlayMap_t govls;
    for (const KmlGroundOverlayId_t& gid : data.GroundOverlayIds())
        govls.emplace(gid, StoredGroundOverlay(gid)->second);
    return govls;
}
} // namespace odb
