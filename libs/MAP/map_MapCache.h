#pragma once
// The detailed maps of one thread: which regions (map numbers) of the configured product a view
// or a query wants, their map references opened on demand or all at once, handed out in drawing
// order, released when no longer wanted, and listeners told of each change. The references
// themselves belong to the caching object of the chosen algorithm (mpl_MapCaching.h), which
// keeps released ones in its second level for reuse.
//
// A cache takes no locks and belongs to one thread: the one whose cache ThreadMapCache()
// returned, or the owner of a cache made directly. Listeners are told synchronously, in the
// order of their addresses.

#include "MPL/core/mpl_SpatialAreaIndex.h"
#include "MPL/factory/mpl_MapCachingIntf.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/factory/mpl_MapReference.h"

#include "GEO/geo_Box.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_ReferenceSet.h"
#include "THR/thr_CancelRequested.h"

#include <cstdint>
#include <set>

namespace tdb
{
class Product_t;
}

namespace map
{
// A load stopped by its cancellation test: a cancellation, not a failure. Empty reason.
class RenderAborted_t : public glo::Exception_t
{
public:
    RenderAborted_t(const char* file, std::uint16_t line);
};

// Told about the cache's contents. A reference named in a call is valid during the call.
class MapCacheListener_t
{
public:
    virtual ~MapCacheListener_t() = default;
    // The cached maps are about to be rebuilt or dropped (SetupMaps, FlushDetailedMaps).
    virtual void CacheCleared() = 0;
    // The reference leaves the cached maps: its region is no longer wanted (Configure).
    virtual void MapErased(mpl::MapReference_t& reference) = 0;
    // The reference joins the cached maps, or is handed out again from the second level.
    virtual void MapInserted(mpl::MapReference_t& reference) = 0;
    // SetupMaps has rebuilt the cached maps for the product and resolution.
    virtual void MapsSetUp(const tdb::Product_t& product, unsigned char resolution) = 0;
};

class MapCache_t
{
public:
    enum CachingAlgorithm_t
    {
        // map::MapCachingTile_t: second-level capacity 4, never opens or closes a map.
        TileCaching = 0,
        // mpl::MapCaching_t: at most 40 maps open, second-level capacity 50.
        MapCaching = 1
    };

    using CachedMaps_t =
        glo::ReferenceSet_t<mpl::MapReference_t,
                            glo::PointerLessThanPredicate_t<const mpl::MapReference_t*>>;
    using iterator = CachedMaps_t::iterator;
    using const_iterator = CachedMaps_t::const_iterator;
    using reverse_iterator = CachedMaps_t::reverse_iterator;
    using ReferencePredicate_t = glo::PointerLessThanPredicate_t<const mpl::MapReference_t*>;
    // The result of Find, in drawing order.
    using FoundMaps_t = std::set<const mpl::MapReference_t*, ReferencePredicate_t>;

    // On the calling thread's map factory (mpl::MapFactory()). An algorithm outside the two
    // halts.
    explicit MapCache_t(CachingAlgorithm_t algorithm = TileCaching);
    MapCache_t(const mpl::MapFactory_t& factory, CachingAlgorithm_t algorithm);
    MapCache_t(const MapCache_t&) = delete;
    MapCache_t& operator=(const MapCache_t&) = delete;
    // Deletes the caching object, and with it every reference and its map; listeners are not
    // told.
    virtual ~MapCache_t();

    // Wants the regions of BoundingPolys() for the product at the resolution: cached maps of
    // regions no longer wanted go to the second level (MapErased), the others stay open and the
    // rest become pending. Load on demand is on unless InUserMode(), the product's flag byte
    // (loads all maps at once) or a maximum screen width or height says otherwise.
    void Configure(const tdb::Product_t& product, unsigned char resolution);
    // Loads the pending regions (a cancellation test that never fires), when any are pending.
    void VerifyDetailedMaps() const;
    // Opens the pending regions in ascending order, then SetupMaps. Throws RenderAborted_t when
    // cancel answers true before a region (the regions loaded before stay, no longer pending);
    // tdb::ProductDir_t::ProductNotFound_t when the factory's product is not installed.
    virtual void LoadDetailedMaps(const thr::CancelRequested_t& cancel) const;
    // One region's reference: the one in use, a released one taken back, or a new one (which
    // opens its map). Null when the map cannot be opened. A region without bounding polygon
    // halts.
    mpl::MapReference_t* Get(const tdb::Product_t& product, std::uint32_t region,
                             unsigned char resolution) const;
    // Rebuilds the cached maps from the caching object's references in use, updated to the
    // resolution, then tells every listener MapsSetUp. Throws RenderAborted_t when cancel
    // answers true before a reference or a listener.
    void SetupMaps(const tdb::Product_t& product, const thr::CancelRequested_t& cancel) const;

    // After VerifyDetailedMaps: whether a reference of the region is in use.
    bool Contains(std::uint32_t region) const;
    // After VerifyDetailedMaps: the cached map of the region, or end().
    const_iterator find(std::uint32_t region) const;
    // Each first calls VerifyDetailedMaps.
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    reverse_iterator rbegin();
    reverse_iterator rend();
    // The maps in use whose regions meet the box; in load-on-demand mode the pending regions
    // meeting it are opened (a map that cannot be opened is left out and no longer pending),
    // otherwise every pending region is opened first.
    FoundMaps_t Find(const geo::Box_t& box) const;

    // Forgets the factory's bounding polygons, then FlushDetailedMaps.
    virtual void Flush();
    // CacheCleared; every reference in use goes to the second level; nothing cached, nothing
    // pending, resolution 0.
    void FlushDetailedMaps();
    // Closes the open maps where the algorithm opens and closes them.
    void Unload();
    // Flush, then deletes every reference.
    void Clear();
    // Flush, then deletes the product's released references; the factory leaves that product
    // when it is its current one.
    void Clear(std::uint32_t productId);
    // MapErased, the reference to the second level, out of the cached maps; the next one.
    iterator EraseMap(const iterator& position);

    // Registers the listener (held once) and, when the cache is not empty(), tells it
    // MapInserted for every cached map in drawing order.
    void AddListener(MapCacheListener_t& listener);
    // Unknown listeners are ignored.
    void RemoveListener(MapCacheListener_t& listener);
    void BroadcastInsert(mpl::MapReference_t& reference) const;
    void BroadcastClearCache() const;

    // True when the factory has no bounding polygons, or nothing is pending and nothing cached.
    bool empty() const;
    virtual bool InUserMode() const;
    // The regions of the factory's current product found for its search box.
    virtual const mpl::SpatialAreaIndex_t& BoundingPolys() const;

    const mpl::MapFactory_t& MapFactory() const { return mFactory; }
    unsigned char Resolution() const { return mResolution; }
    bool LoadOnDemand() const { return mLoadOnDemand; }
    const std::set<std::uint32_t>& PendingRegions() const { return mPending; }
    const mpl::MapCachingIntf_t& Caching() const { return *mCaching; }

private:
    // The reference of the region in the caching object's first level, or null.
    mpl::MapReference_t* InUse(std::uint32_t region) const;

    mpl::MapFactory_t mFactory;
    glo::AutoPtr<mpl::MapCachingIntf_t> mCaching;
    // The loading is lazy: what the const operations fill in.
    mutable CachedMaps_t mCachedMaps;
    unsigned char mResolution = 0;
    bool mLoadOnDemand = false;
    mutable std::set<std::uint32_t> mPending;
    std::set<MapCacheListener_t*> mListeners;
};

// The calling thread's cache (TileCaching on its map factory), made on its first request. A
// thread's cache, and with it the maps it holds open, stays until the process ends: nothing
// removes it when its thread ends, and a later thread given the same id gets it.
MapCache_t& ThreadMapCache();
} // namespace map
