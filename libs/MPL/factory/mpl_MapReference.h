#pragma once
// One map of an installed product while the map itself may be open or closed: what drawing
// and routing need to know of it (product, map number and id, coverage polygon, levels, info
// record, clip regions) without holding it open. A reference opens its map on demand through
// the cache that owns it (mpl_MapCaching.h) and orders itself in drawing order. It belongs to
// the thread of its cache's map factory.

#include "MPL/core/mpl_Features.h"
#include "MPL/core/mpl_SpatialAreaIndex.h"
#include "MPL/host/mpl_HostFiles.h"
#include "MPL/map/mpl_Map.h"

#include "GEO/geo_Box.h"
#include "GLO/glo_SmartPtr.h"
#include "UNT/MDB/sidefiles/mdb_MapInfo.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <cstdint>
#include <vector>

namespace tdb
{
class Product_t;
}

namespace mpl
{
class MapCachingIntf_t;

class MapReference_t
{
public:
    // Map mapNumber of the product (which must be the cache factory's current product: halts
    // otherwise), whose coverage polygon is `coverage`, for the resolution. Opens the map at
    // once and loads its clip regions; what opening and loading throw passes on.
    MapReference_t(MapCachingIntf_t& cache, const tdb::Product_t& product, std::uint32_t mapNumber,
                   const mdb_ual_type_tag& coverage, std::uint8_t resolution);
    // A reference to an open map, without a cache and without a coverage polygon. Throws
    // tdb::ProductDir_t::ProductNotFound_t when the map's product is not installed.
    MapReference_t(const Map_t& map, std::uint32_t mapNumber);
    MapReference_t(const MapReference_t&) = delete;
    MapReference_t& operator=(const MapReference_t&) = delete;

    // Opens the map when closed. Without a cache this halts; when the cache's factory has
    // moved to another product it throws MapException_t and the map stays closed.
    void Load() const;
    bool Loaded() const { return mMap.IsOpen(); }
    // Closes the map (with a cache only); the reference keeps its user handle.
    void Unload() const;
    // The map, opened through the cache first when closed (halts without a cache).
    Map_t& Map();
    const Map_t& Map() const;

    // A new requested resolution: the best level and the clip regions follow.
    void Update(std::uint8_t resolution);
    // The first level whose resolution is at most the given one; else the last; 0 without a
    // level.
    void SetBestResolution(std::uint8_t resolution);
    void UpdateClipRegions(std::uint8_t resolution);
    // The clip polygons meeting the box; without clip regions the coverage polygon (when it
    // has points), else nothing. The pointers live until the clip regions change.
    std::vector<const mdb_ual_type_tag*> ClipRegions(const geo::Box_t& box) const;
    bool HasClipRegions() const { return !mClipRegions.empty(); }
    // Prepares the map's elevation data at the best resolution (the map must be open).
    void InitializeDem();

    // Drawing order: background maps first, then draw priority, best resolution, map date and
    // map id, each ascending.
    bool operator<(const MapReference_t& other) const;

    MapCachingIntf_t* Cache() const { return mCache; }
    const mdb_ual_type_tag& Coverage() const { return mCoverage.main; }
    std::uint32_t ProductId() const { return mProductId; }
    bool ClipAtBestResolution() const { return mClipAtBestResolution; }
    std::uint32_t MapNumber() const { return mMapNumber; }
    bool NoClipBelowMinimum() const { return mNoClipBelowMinimum; }
    bool Foreground() const { return mForeground; }
    std::uint8_t RequestedResolution() const { return mRequestedResolution; }
    std::uint8_t BestResolution() const { return mBestResolution; }
    std::uint8_t DemResolution() const { return mDemResolution; }
    std::uint8_t MinResolution() const { return mMinResolution; }
    std::uint32_t MapId() const { return mMapId; }
    const MDB_map_info_tag_type& Info() const { return mInfo; }
    bool HasDemData() const { return mHasDemData; }

private:
    // Reads what the reference keeps of its open map.
    void TakeMapDetails();

    MapCachingIntf_t* mCache = nullptr;
    Area_t mCoverage;
    std::uint32_t mProductId = 0;
    bool mClipAtBestResolution = false;
    std::uint32_t mMapNumber = 0;
    bool mNoClipBelowMinimum = false;
    bool mForeground = false;
    mutable Map_t mMap;
    glo::SmartPtr_t<MDB_user_hndl_type_struct> mUserHandle;
    std::uint8_t mRequestedResolution = 0;
    std::uint8_t mBestResolution = 0;
    mutable std::uint8_t mDemResolution = 0;
    SpatialAreaIndex_t mClipRegions;
    std::uint8_t mMinResolution = 0;
    std::uint32_t mMapId = 0;
    MDB_map_info_tag_type mInfo{};
    bool mHasDemData = false;
};
} // namespace mpl
