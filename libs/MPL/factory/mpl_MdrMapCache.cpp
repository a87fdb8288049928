/*
 * Gives a map directory the work area of the map that one of its records names, through two hooks
 * set in the MDB library. A load tries the thread's last record, then its cache of open maps;
 * failing both, it turns the record into a map id, finds the product and map number in the
 * family's index and opens the map. The cache owns the map, and the directory only borrows its
 * work area.
 */
#include "MPL/factory/mpl_MdrMapCache.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/factory/mpl_MapIndex.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_MRUCache.h"
#include "THR/thr_ThreadLocalCache.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/index/mdb_Mdr.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

namespace mpl
{
namespace
{
// (family id, directory record)
using MdrMapKey_t = std::pair<std::uint16_t, std::uint32_t>;

constexpr std::size_t gcMdrMapCacheCapacity = 64;
// Goes with a null lastWorkArea, so even a record equal to this key falls through to a real load.
const MdrMapKey_t gcMdrNoRecord{0, 0xFFFFFFFFu};

struct MdrMapCache_t
{
    glo::PointerMRUCache_t<MdrMapKey_t, Map_t> maps{gcMdrMapCacheCapacity};
    MapFactory_t factory = MapFactory();
    MdrMapKey_t lastRecord = gcMdrNoRecord;
    MDB_work_area_tag_type* lastWorkArea = nullptr;
};

thr::ThreadLocalCache_t<MdrMapCache_t>& MdrMapCaches()
{
    // The factories' table first, so that it outlives the caches' factory handles at exit.
    ThreadsCache();
    static thr::ThreadLocalCache_t<MdrMapCache_t> caches;
    return caches;
}
} // namespace

void InstallMdrMapHooks()
{
    static std::once_flag installed;
    std::call_once(installed,
                   []
                   {
                       // The current hooks are read first and written back with two entries
                       // changed, so the others stay as they were.
                       MDB_host_hooks_type hooks = MDB_get_host_hooks();
                       hooks.mdr_load_usr_data = MdrMapCacheLoad;
                       hooks.mdr_rel_usr_data = MdrMapCacheRelease;
                       MDB_set_host_hooks(&hooks);
                   });
}

void MdrMapCacheShutdown()
{
    thr::ThreadLocalCache_t<MdrMapCache_t>& caches = MdrMapCaches();
    caches.DeleteInstance(caches.GetInstance());
}

Map_t OpenMdrMap(unsigned short familyId, unsigned mapId)
{
    const ProductMap_t where = FindMapInFamily(familyId, mapId);
    MapFactory_t factory = MapFactory();
    // A map number counts within its product, so the factory must move there before OpenMap().
    factory.ChangeProduct(where.mProductId);
    glo::Optional_t<unsigned int> id;
    id.Value(mapId);
    return factory.OpenMap(where.mMapNumber, id, L"");
}

ProductMap_t FindMapInFamily(unsigned short familyId, unsigned mapId)
{
    try
    {
        MapIndex_t& index = MapIndex(familyId);
        // Holding no pairs covers family 0, a family without an index file, and one whose index
        // failed to open on the request before, since MapIndex() does not retry the family it
        // holds.
        if (!index.IsOpen())
            throw MapException_t(__FILE__, __LINE__, L"");
        const auto found = index.find(mapId);
        if (found == index.end())
            throw MapException_t(__FILE__, __LINE__, L"Error finding map in index file.\n");
        return found->second;
    }
    catch (glo::Exception_t& e)
    {
        std::wostringstream text;
        text << L"FindMapInFamily\nFamily id: " << familyId << L"\nMap id: " << mapId << L"\n";
        // The ids are added to the exception in flight, and the bare throw keeps its type for the
        // caller.
        e.AppendToWhat(text.str());
        throw;
    }
}

bool IsMapResultACity(unsigned short type)
{
    return (type >= 0x0001 && type <= 0x000D) || type == 0x0114;
}

int MdrMapCacheLoad(MDB_mdr_work_area_type* directory, std::uint32_t record)
{
    MdrMapCache_t& cache = MdrMapCaches().GetInstance();
    const std::uint16_t familyId = directory->user ? directory->user->family_id : 0;
    const MdrMapKey_t key{familyId, record};
    MDB_work_area_tag_type* workArea = nullptr;
    if (key == cache.lastRecord)
        workArea = cache.lastWorkArea;
    else if (Map_t* cached = cache.maps.FindImpl(key))
    {
        cache.lastRecord = key;
        cache.lastWorkArea = &cached->WorkArea();
        workArea = cache.lastWorkArea;
    }
    if (!workArea)
    {
        // Forgotten before anything can fail or be evicted: lastWorkArea points into a map that
        // the cache owns, and a failed load must not leave a stale shortcut.
        cache.lastRecord = gcMdrNoRecord;
        cache.lastWorkArea = nullptr;
        std::uint32_t mapId = 0;
        if (MDB_mdr_map_rnum_to_id(directory, record, &mapId) != MDB_STATUS_SUCCESS)
            return 1;
        // The map holds the factory's sort bytes: later product changes of the factory by
        // other records leave it readable.
        auto cached = std::make_unique<Map_t>(OpenMdrMap(familyId, mapId));
        if (!cached->IsOpen())
            return 1;
        // Taken before the move, and still good after it: moving the unique_ptr hands over the
        // same Map_t object.
        workArea = &cached->WorkArea();
        cache.maps.InsertImpl(key, std::move(cached));
        cache.lastRecord = key;
        cache.lastWorkArea = workArea;
    }
    directory->map_wa = workArea;
    return 0;
}

// Clears only the directory's pointer. The map stays with the cache, so the same record loads
// again without an opening while it is held there.
int MdrMapCacheRelease(MDB_mdr_work_area_type* directory)
{
    directory->map_wa = nullptr;
    return 0;
}
} // namespace mpl
