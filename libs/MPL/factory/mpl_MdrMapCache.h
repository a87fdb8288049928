#pragma once
// The maps a directory search borrows. The engine asks for the map of a directory record
// through MDB_mdr_load_usr_data; the host finds the record's map id, the map's product and image
// in the family map index, opens it with the thread's map factory and keeps it in a per-thread
// cache of up to 64 open maps (the map evicted last stays open until the next eviction), with a
// one-entry fast path for consecutive results of one map. Record numbers restart in every
// family, so the cache and the fast path are keyed by (family id, record).

#include "MPL/core/mpl_ProductMap.h"
#include "MPL/map/mpl_Map.h"

#include <cstdint>

struct MDB_mdr_work_area_type;

namespace mpl
{
// Installs the directory-search map hooks into the engine's hook table; later calls do nothing.
void InstallMdrMapHooks();
// Empties the calling thread's cache (every cached map closed), forgets the fast path and lets
// go of the thread's shared map factory.
void MdrMapCacheShutdown();
// Opens the map of a family by map id with the thread's shared factory, made current for the
// map's product.
Map_t OpenMdrMap(unsigned short familyId, unsigned mapId);
// Where the map lies. Throws MapException_t when the family has no index or the index lacks the
// map id; every exception gets the family and map id lines appended.
ProductMap_t FindMapInFamily(unsigned short familyId, unsigned mapId);
// Whether a map point type is a city type.
bool IsMapResultACity(unsigned short type);

// The engine's hooks (installed by InstallMdrMapHooks): 0 when the work area of the record's
// map is lent in the directory work area's map_wa member, 1 when the record has no map id or the
// map no work area. Failures to open the map pass on as exceptions. Releasing keeps the map.
int MdrMapCacheLoad(MDB_mdr_work_area_type* directory, std::uint32_t record);
int MdrMapCacheRelease(MDB_mdr_work_area_type* directory);
} // namespace mpl
