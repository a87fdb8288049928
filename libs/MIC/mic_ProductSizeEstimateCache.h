#pragma once
// The process-wide cache of map image size estimates: whole products by product id, and the
// map sets of one product by their maps.

#include "ODB/database/odb_Database.h"
#include "TDB/tdb_Product.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace mic
{
class ProductSizeEstimateCache_t
{
public:
    // A map set of one product, by its maps. Invalid (all fields 0) unless every map is of one
    // product.
    struct MapSizeCacheKey_t
    {
        explicit MapSizeCacheKey_t(const odb::Database_t& mapSet);

        std::uint32_t FirstMapId = 0;
        std::uint32_t LastMapId = 0;
        std::uint32_t ProductId = 0;
        // The first map id plus the sum of all, wrapping (the first id counts twice).
        std::uint32_t MapIdSum = 0;
        std::uint32_t MapCount = 0;
        // Every map id in ascending order: two map sets of one product may agree in the five
        // fields above and still hold different maps.
        std::vector<std::uint32_t> MapIds;
        bool Valid = false;

        // By the five fields, then the ids.
        bool operator<(const MapSizeCacheKey_t& other) const;
        bool operator>(const MapSizeCacheKey_t& other) const { return other < *this; }
        bool operator==(const MapSizeCacheKey_t& other) const;
    };

    // What an estimate of one map set costs to make: mic::GetSizeEstimate with elevation data
    // and routing files.
    using Estimator_t = std::function<std::uint32_t(const odb::Database_t& mapSet)>;

    // The image of every leaf region of the product, split over no capacity; stored whatever
    // the split's result.
    std::uint64_t FullProductSizeEstimate(const tdb::Product_t& product);
    // The stored size of the map set's key, else CalculateEstimatedSize.
    std::uint32_t PartialProductSizeEstimate(const odb::Database_t& mapSet);
    // A new estimate, stored; an image over the largest size or without room is
    // gcUnknownImageSize.
    std::uint32_t CalculateEstimatedSize(const odb::Database_t& mapSet);
    // Stores the size under the map set's key when the key is valid and not stored yet.
    void Save(const odb::Database_t& mapSet, std::uint32_t size);

    // Forgets every estimate (installed products changed).
    void Clear();
    // Replaces how estimates are made, returning what it replaces; an empty function puts
    // the real estimate back. For tests and benchmarks; not while estimates run.
    Estimator_t SetEstimator(Estimator_t estimator);

private:
    std::uint32_t Estimate(const odb::Database_t& mapSet);

    // Device workers of two devices may ask at once; estimates run outside the lock.
    std::mutex mLock;
    std::map<std::uint32_t, std::uint64_t> mFullProductSizes;
    std::map<MapSizeCacheKey_t, std::uint32_t> mMapSetSizes;
    Estimator_t mEstimator;
};

ProductSizeEstimateCache_t& ProductSizeEstimateCache();
} // namespace mic
