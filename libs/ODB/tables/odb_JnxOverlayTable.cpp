/*
 * Keeps the table of JNX overlays, the tiles they list and an index from each tile to the overlays
 * that own it. Inserts, data updates, renames and erases pass through Commit or CommitErase with a
 * change, an undo action and a notice, while compacting and path changes alter the table directly
 * and then send the notice. Because a tile can belong to several overlays, it is removed when its
 * last owner lets go. The searches start from a box and return overlay ids.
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

// The callers here use the result at once without comparing it with the end, so they count on
// Stored not returning it.
Database_t::jovl_const_iterator Database_t::StoredJnxOverlay(const JnxOverlayDataId_t& id) const
{
    return overlays::Stored(mJnxOverlays, id);
}

void Database_t::jovl_new_key(JnxOverlayDataId_t& id) const
{
    overlays::NewKey(mJnxOverlays, id, mNextJnxOverlayKey);
}

void Database_t::jovl_unique_key(JnxOverlayDataId_t& id) const
{
    GloballyUniqueJovlKey(id, {this});
}

// An empty name first gets a new key from the first database. The id is then numbered until the
// test below finds it in none of the databases, so a new key from the first one is checked against
// the others as well.
void Database_t::GloballyUniqueJovlKey(JnxOverlayDataId_t& id, const Databases_t& databases)
{
    glo::Assert(!databases.empty(), __FILE__, __LINE__);
    if (id.Name().empty())
        databases.front()->jovl_new_key(id);
    const auto taken = [&databases](const JnxOverlayDataId_t& candidate)
    {
        for (const Database_t* database : databases)
            if (database->jovl_find(candidate) != database->jovl_end())
                return true;
        return false;
    };
    overlays::NumberWhileTaken(id, taken, NumberedJovlKey);
}

// Tile and owner must be entered together: RemoveJnxTiles decides by the owner index whether a
// tile may go.
void Database_t::jdt_insert(const JnxTileId_t& id, const JnxTile_t& tile,
                            const JnxOverlayDataId_t& owner)
{
    mJnxTiles.insert(id, tile);
    mTileIndex.emplace(id, owner);
}

Database_t::jovl_const_iterator Database_t::jovl_insert(const JnxOverlayDataId_t& id,
                                                        const JnxOverlayData_t& data)
{
    // Tested ahead of Commit, so a taken id causes neither a change nor a notice.
    if (mJnxOverlays.find(id) != mJnxOverlays.end())
        throw KeyExists_t(id, __FILE__, __LINE__);
    return Commit(
        {eJnxOverlayTable}, [&] { return steps::Inserted(mJnxOverlays, id, data); },
        [&] { Record(JovlInsert_t(*this, id)); }, [&] { mBroadcaster.jovl_insert(id, data); });
}

Database_t::jovl_const_iterator Database_t::jovl_update(const JnxOverlayDataId_t& id,
                                                        const JnxOverlayData_t& data, bool journal)
{
    jovl_const_iterator entry = StoredJnxOverlay(id);
    // Filled only when journaling, and before Replace overwrites the old data. The record step
    // dereferences it, so it must not run when journal is false.
    std::optional<JovlUpdate_t> undo;
    if (journal)
        undo.emplace(*this, entry->first, entry->second);
    // The iterator is taken anew from Replace, and the notice and the return value use that one.
    Commit(
        {eJnxOverlayTable}, [&] { entry = overlays::Replace(mJnxOverlays, entry, data); },
        [&] { Record(*undo); }, [&] { mBroadcaster.jovl_update(entry->first, entry->second); },
        journal);
    return entry;
}

// Swaps in the compact data without Commit, so no undo action is recorded here.
Database_t::jovl_const_iterator
Database_t::jovl_update_with_compact_version(const JnxOverlayDataId_t& id,
                                             const JnxOverlayData_t& data)
{
    jovl_const_iterator entry = StoredJnxOverlay(id);
    // Must come before Replace, since the old data holds the list of tiles to let go. The false
    // leaves the images of the removed tiles uncleared.
    RemoveJnxTiles(JnxOverlayDataId_t(entry->first), JnxOverlayData_t(entry->second), false);
    entry = overlays::Replace(mJnxOverlays, entry, data);
    mBroadcaster.jovl_update(entry->first, entry->second);
    return entry;
}

void Database_t::RemoveJnxTiles(const JnxOverlayDataId_t& id, const JnxOverlayData_t& data,
                                bool clearImages)
{
    for (const JnxTileId_t& tileId : data.TileIds())
    {
        const jdt_const_iterator tile = mJnxTiles.find(tileId);
        if (tile == mJnxTiles.end())
            continue;
        // DropOwner takes this overlay off the tile and returns true while other owners remain.
        // For a tile owned by A and B, removing A's tiles keeps it, and removing B's afterwards
        // erases it.
        if (overlays::DropOwner(mTileIndex, tileId, id))
            continue;
        // The images have to be cleared while the tile is still in the table.
        if (clearImages)
            mJnxTiles.Modifiable(tile).ClearImages();
        mJnxTiles.erase(tile);
    }
}

// Edits the stored entry in place and notifies observers, without an undo action.
void Database_t::jovl_update_path(const JnxOverlayDataId_t& id, const std::wstring& path)
{
    const jovl_const_iterator entry = StoredJnxOverlay(id);
    mJnxOverlays.Modifiable(entry).JnxFilePath(path);
    mBroadcaster.jovl_update(entry->first, entry->second);
}

void Database_t::jovl_change_key(const JnxOverlayDataId_t& oldId, const JnxOverlayDataId_t& newId)
{
    if (!overlays::RenameGoesAhead(mJnxOverlays, oldId, newId))
        return;
    const jovl_const_iterator entry = StoredJnxOverlay(oldId);
    // The arguments may be the stored key itself, which the erase destroys.
    const JnxOverlayDataId_t from(oldId);
    const JnxOverlayDataId_t to(newId);
    Commit(
        {eJnxOverlayTable}, [&] { steps::Rekeyed(mJnxOverlays, entry, to); },
        [&] { Record(JovlChangeKey_t(*this, from, to)); },
        [&] { mBroadcaster.jovl_change_key(from, to); });
}

// Returns false without a notice if the overlay is not stored. The journal flag also decides about
// the file on disk: a journaled erase keeps it, as undo brings the overlay back.
bool Database_t::jovl_erase(const JnxOverlayDataId_t& idArg, bool journal)
{
    const jovl_const_iterator entry = mJnxOverlays.find(idArg);
    if (entry == mJnxOverlays.end())
        return false;
    // Copies, because the argument or the entry may be gone when the undo action and the notice
    // need them.
    const JnxOverlayDataId_t id(entry->first);
    const JnxOverlayData_t data(entry->second);
    return CommitErase(
        {eJnxOverlayTable}, [&] { return PerformJovlErase(id, data, journal) != 0; },
        [&] { Record(JovlErase_t(*this, id, data)); }, [&] { mBroadcaster.jovl_erase(id); },
        journal);
}

std::size_t Database_t::PerformJovlErase(const JnxOverlayDataId_t& id, const JnxOverlayData_t& data,
                                         bool journal)
{
    // The JNX file is cleaned up just for an erase that is not journaled, and only if no other
    // overlay names the same path. Paths are compared as exact strings.
    if (!journal && data.JnxFilePath().IsKnown())
    {
        bool shared = false;
        // The overlay itself is still in the table at this point and has to be left out, or its
        // own path would always count as shared.
        for (const auto& [otherId, other] : mJnxOverlays)
            shared = shared || (!SameOrder(otherId, id) && other.JnxFilePath().IsKnown() &&
                                other.JnxFilePath().Value() == data.JnxFilePath().Value());
        if (!shared)
            data.CleanupJnxFile();
    }
    return mJnxOverlays.erase(id);
}

// Takes the hits of the spatial index as they are, without looking at single tiles. An empty box
// finds nothing.
Database_t::JnxOverlayIds_t Database_t::jovl_find(const geo::Box_t& box) const
{
    JnxOverlayIds_t found;
    if (box.IsEmpty())
        return found;
    const auto candidates = mJnxOverlays.Index().Find(box);
    for (const JnxOverlayTable_t::Entry_t entry : *candidates)
        found.insert(entry->first);
    return found;
}

Database_t::JnxOverlayIds_t Database_t::jovl_find(const JnxTileId_t& tileId) const
{
    return overlays::Owners<JnxOverlayIds_t>(mTileIndex, tileId);
}

Database_t::JnxOverlayIds_t
Database_t::jovl_search_for(const std::wstring& text, const glo::Optional_t<geo::Box_t>& box) const
{
    // Without a box the search covers the world box. The lambda returns a reference, so the list
    // of tile ids is not copied for each overlay.
    return overlays::SearchFor(
        text, jovl_find(box.IsKnown() ? box.Value() : WorldBox()), mJnxOverlays,
        [](const JnxOverlayData_t& data) -> const auto& { return data.TileIds(); }, mJnxTiles);
}

void Database_t::JdtsFromJovl(const JnxOverlayData_t& data, JnxTileMap_t& tiles) const
{
    for (const JnxTileId_t& tileId : data.TileIds())
    {
        const jdt_const_iterator tile = mJnxTiles.find(tileId);
        // A listed tile that is not stored is an error here, whereas RemoveJnxTiles skips it.
        // Tiles added before the throw stay in the caller's map.
        if (tile == mJnxTiles.end())
            throw KeyNotFound_t(tileId.String(), __FILE__, __LINE__);
        tiles.emplace(tileId, tile->second);
    }
}

// Overlays without a known path are passed over; the others must match the path exactly.
bool Database_t::JnxFileIsUsed(const std::wstring& path) const
{
    for (const auto& [id, data] : mJnxOverlays)
        if (data.JnxFilePath().IsKnown() && data.JnxFilePath().Value() == path)
            return true;
    return false;
}
} // namespace odb
