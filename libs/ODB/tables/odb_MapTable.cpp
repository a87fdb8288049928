/*
 * Keeps the set of maps and the front volume entry, whose label is drawn from them. Insert, erase
 * and clear each hand Commit a change and a notice, and insert and erase an undo record as well.
 * All three run vol_update so that the label follows the maps, and vol_update makes a commit of
 * its own only when the entry really differs.
 */
#include "GLO/glo_Assert.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_UndoActions.h"

namespace odb
{
Database_t::map_const_iterator Database_t::map_insert(const Map_t& map)
{
    if (mMaps.count(map) != 0)
        throw KeyExists_t(map, __FILE__, __LINE__);
    return Commit(
        {eMapTable},
        [&]
        {
            const auto [entry, inserted] = mMaps.insert(map);
            glo::Assert(inserted, __FILE__, __LINE__);
            return entry;
        },
        [&] { Record(MapInsert_t(*this, map)); },
        [&]
        {
            // The volume's label follows the maps before observers hear of the map.
            vol_update(mVolumes.front());
            mBroadcaster.map_insert(map);
        });
}

void Database_t::merge_maps(const Database_t& source)
{
    // Maps already held are skipped, since map_insert throws on a duplicate.
    for (const Map_t& map : source.mMaps)
        if (mMaps.count(map) == 0)
            map_insert(map);
}

bool Database_t::map_erase(const Map_t& map)
{
    const auto entry = mMaps.find(map);
    if (entry == mMaps.end())
        return false;
    // The argument may be the stored map itself, which the erase destroys, so the record and the
    // notice work from a copy.
    const Map_t erased(*entry);
    return Commit(
        {eMapTable}, [&] { return PerformMapErase(erased); },
        [&] { Record(MapErase_t(*this, erased)); }, [&] { mBroadcaster.map_erase(erased); });
}

bool Database_t::PerformMapErase(const Map_t& map)
{
    const bool erased = mMaps.erase(map) != 0;
    vol_update(mVolumes.front());
    return erased;
}

void Database_t::map_clear()
{
    if (mMaps.empty())
        return;
    Commit(
        {eMapTable},
        [&]
        {
            mMaps.clear();
            vol_update(mVolumes.front());
        },
        [&] { mBroadcaster.map_clear(); });
}

Database_t::MapCounts_t Database_t::map_counts() const
{
    MapCounts_t counts;
    for (const Map_t& map : mMaps)
        ++counts[map.ProductId()];
    return counts;
}

const Volume_t* Database_t::vol_update(const Volume_t& volume)
{
    Volume_t& current = mVolumes.front();
    const Volume_t before(current);
    // The argument may be the current entry itself, so the label is made in a copy and compared
    // before anything is written.
    Volume_t updated(volume);
    updated.AutoLabel(mMaps);
    if (updated == before)
        return &current;
    Commit(
        {eVolumeTable}, [&] { current = updated; }, [&] { Record(VolUpdate_t(*this, before)); },
        [&] { mBroadcaster.vol_update(current); });
    return &current;
}
} // namespace odb
