#include "GLO/glo_Assert.h"
#include "ODB/odb_Database.h"
#include "ODB/odb_UndoActions.h"

namespace odb
{
Database_t::map_const_iterator Database_t::map_insert(const Map_t& map)
{
    if (mMaps.count(map) != 0)
        throw KeyExists_t(map, __FILE__, __LINE__);
    StartTransaction();
    TableChanges(eMapTable);
    Record(MapInsert_t(*this, map));
    const auto [entry, inserted] = mMaps.insert(map);
    glo::Assert(inserted, __FILE__, __LINE__);
    vol_update(mVolumes.front());
    mBroadcaster.map_insert(map);
    return entry;
}

bool Database_t::map_erase(const Map_t& map)
{
    const auto entry = mMaps.find(map);
    if (entry == mMaps.end())
        return false;
    const Map_t erased(*entry);
    const bool done = PerformMapErase(erased);
    if (done)
    {
        mBroadcaster.map_erase(erased);
        Record(MapErase_t(*this, erased));
    }
    return done;
}

bool Database_t::PerformMapErase(const Map_t& map)
{
    StartTransaction();
    TableChanges(eMapTable);
    const bool erased = mMaps.erase(map) != 0;
    vol_update(mVolumes.front());
    return erased;
}

void Database_t::map_clear()
{
    if (mMaps.empty())
        return;
    StartTransaction();
    TableChanges(eMapTable);
    mMaps.clear();
    vol_update(mVolumes.front());
    mBroadcaster.map_clear();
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
    // The given volume may be the current one.
    const Volume_t given(volume);
    current = given;
    current.AutoLabel(mMaps);
    if (current == before)
        return &current;
    StartTransaction();
    TableChanges(eVolumeTable);
    Record(VolUpdate_t(*this, before));
    mBroadcaster.vol_update(current);
    return &current;
}
} // namespace odb
