#include "MIC/mic_ProductSizeEstimateCache.h"

#include "MIC/mic_MapImgDatabase.h"
#include "MIC/mic_SizeEstimate.h"
#include "MIC/mic_SplitMapDatabase.h"

#include "DSK/dsk_Exception.h"
#include "ODB/maps/odb_Map.h"
#include "ODB/settings/odb_Registry.h"
#include "TDB/tdb_Region.h"
#include "TDB/tdb_RegionDir.h"

#include <tuple>

namespace mic
{
namespace
{
auto KeyFields(const ProductSizeEstimateCache_t::MapSizeCacheKey_t& key)
{
    return std::tie(key.FirstMapId, key.LastMapId, key.ProductId, key.MapIdSum, key.MapCount);
}
} // namespace

ProductSizeEstimateCache_t::MapSizeCacheKey_t::MapSizeCacheKey_t(const odb::Database_t& mapSet)
{
    if (mapSet.map_counts().size() != 1)
        return;
    const std::set<odb::Map_t>& maps = mapSet.maps();
    FirstMapId = maps.begin()->MapId();
    LastMapId = maps.rbegin()->MapId();
    ProductId = maps.begin()->ProductId();
    MapIdSum = FirstMapId;
    for (const odb::Map_t& map : maps)
    {
        MapIdSum += map.MapId();
        MapIds.push_back(map.MapId());
    }
    MapCount = static_cast<std::uint32_t>(maps.size());
    Valid = true;
}

bool ProductSizeEstimateCache_t::MapSizeCacheKey_t::operator<(const MapSizeCacheKey_t& other) const
{
    if (KeyFields(*this) != KeyFields(other))
        return KeyFields(*this) < KeyFields(other);
    return MapIds < other.MapIds;
}

bool ProductSizeEstimateCache_t::MapSizeCacheKey_t::operator==(const MapSizeCacheKey_t& other) const
{
    return KeyFields(*this) == KeyFields(other) && MapIds == other.MapIds;
}

std::uint64_t ProductSizeEstimateCache_t::FullProductSizeEstimate(const tdb::Product_t& product)
{
    {
        const std::lock_guard<std::mutex> hold(mLock);
        const auto stored = mFullProductSizes.find(product.mId);
        if (stored != mFullProductSizes.end())
            return stored->second;
    }
    odb::WaypointPreferences_t& preferences = odb::Registry().WaypointPreferences();
    odb::Database_t mapSet(odb::Name_t(preferences.Name()), preferences.WptNameLength());
    for (const auto& [id, region] : product.mRegionDir->Regions())
    {
        if (region->IsLeaf())
            mapSet.map_insert(odb::Map_t(id, L"", product.mId, L"", L""));
    }
    std::uint64_t total = 0;
    NMapDatabaseSizeEstimate(mapSet, {}, total);
    const std::lock_guard<std::mutex> hold(mLock);
    mFullProductSizes.emplace(product.mId, total);
    return total;
}

std::uint32_t ProductSizeEstimateCache_t::PartialProductSizeEstimate(const odb::Database_t& mapSet)
{
    {
        const MapSizeCacheKey_t key(mapSet);
        const std::lock_guard<std::mutex> hold(mLock);
        const auto stored = mMapSetSizes.find(key);
        if (stored != mMapSetSizes.end())
            return stored->second;
    }
    return CalculateEstimatedSize(mapSet);
}

std::uint32_t ProductSizeEstimateCache_t::CalculateEstimatedSize(const odb::Database_t& mapSet)
{
    std::uint32_t size = gcUnknownImageSize;
    try
    {
        size = Estimate(mapSet);
    }
    catch (const dsk::DiskFull_t&)
    {
    }
    catch (const dsk::ExceededMaxDiskSize_t&)
    {
    }
    Save(mapSet, size);
    return size;
}

void ProductSizeEstimateCache_t::Save(const odb::Database_t& mapSet, std::uint32_t size)
{
    MapSizeCacheKey_t key(mapSet);
    if (!key.Valid)
        return;
    const std::lock_guard<std::mutex> hold(mLock);
    mMapSetSizes.emplace(std::move(key), size);
}

void ProductSizeEstimateCache_t::Clear()
{
    const std::lock_guard<std::mutex> hold(mLock);
    mFullProductSizes.clear();
    mMapSetSizes.clear();
}

ProductSizeEstimateCache_t::Estimator_t
ProductSizeEstimateCache_t::SetEstimator(Estimator_t estimator)
{
    const std::lock_guard<std::mutex> hold(mLock);
    return std::exchange(mEstimator, std::move(estimator));
}

std::uint32_t ProductSizeEstimateCache_t::Estimate(const odb::Database_t& mapSet)
{
    Estimator_t estimator;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        estimator = mEstimator;
    }
    return estimator ? estimator(mapSet) : GetSizeEstimate(mapSet, true, false);
}

ProductSizeEstimateCache_t& ProductSizeEstimateCache()
{
    static ProductSizeEstimateCache_t cache;
    return cache;
}
} // namespace mic
