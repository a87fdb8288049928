#include "MAP/map_MapCache.h"

#include "MAP/map_MapCachingTile.h"

#include "MPL/factory/mpl_MapCaching.h"

#include "GLO/glo_Assert.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_ThreadLocalCache.h"

#include <algorithm>
#include <vector>

namespace map
{
namespace
{
constexpr unsigned long gcMapCachingOpenLimit = 40;

glo::AutoPtr<mpl::MapCachingIntf_t> MakeCaching(const mpl::MapFactory_t& factory,
                                                MapCache_t::CachingAlgorithm_t algorithm)
{
    switch (algorithm)
    {
    case MapCache_t::TileCaching:
        return glo::AutoPtr<mpl::MapCachingIntf_t>(new MapCachingTile_t(factory));
    case MapCache_t::MapCaching:
        return glo::AutoPtr<mpl::MapCachingIntf_t>(
            new mpl::MapCaching_t(factory, gcMapCachingOpenLimit));
    }
    glo::Assert(false, __FILE__, __LINE__);
    return glo::AutoPtr<mpl::MapCachingIntf_t>();
}

// The test of VerifyDetailedMaps: a plain flag nobody sets.
const thr::CancelRequestedFunctor_t& NeverCancelled()
{
    static const thr::CancelRequestedFunctor_t never(nullptr);
    return never;
}
} // namespace

RenderAborted_t::RenderAborted_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}

MapCache_t::MapCache_t(CachingAlgorithm_t algorithm) : MapCache_t(mpl::MapFactory(), algorithm) {}

MapCache_t::MapCache_t(const mpl::MapFactory_t& factory, CachingAlgorithm_t algorithm)
    : mFactory(factory), mCaching(MakeCaching(mFactory, algorithm))
{
}

MapCache_t::~MapCache_t()
{
    mCaching.reset();
    mListeners.clear();
    mPending.clear();
    mCachedMaps.clear();
}

void MapCache_t::Configure(const tdb::Product_t& product, unsigned char resolution)
{
    mResolution = resolution;
    mLoadOnDemand = !(InUserMode() || product.mConstructorFlag ||
                      product.mMaxScreenWidth.IsKnown() || product.mMaxScreenHeight.IsKnown());
    mPending.clear();
    const mpl::SpatialAreaIndex_t& polys = BoundingPolys();
    for (auto entry = polys.begin(); entry != polys.end(); ++entry)
        mPending.insert(entry->first);
    for (iterator cached = mCachedMaps.begin(); cached != mCachedMaps.end();)
    {
        const auto pending = mPending.find((*cached)->MapNumber());
        if (pending == mPending.end())
            cached = EraseMap(cached);
        else
        {
            mPending.erase(pending);
            ++cached;
        }
    }
}

void MapCache_t::VerifyDetailedMaps() const
{
    if (!mPending.empty())
        LoadDetailedMaps(NeverCancelled());
}

void MapCache_t::LoadDetailedMaps(const thr::CancelRequested_t& cancel) const
{
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(mFactory.ProductId());
    const std::vector<std::uint32_t> regions(mPending.begin(), mPending.end());
    for (const std::uint32_t region : regions)
    {
        if (cancel())
            throw RenderAborted_t(__FILE__, __LINE__);
        Get(product, region, mResolution);
        mPending.erase(region);
    }
    SetupMaps(product, cancel);
}

mpl::MapReference_t* MapCache_t::InUse(std::uint32_t region) const
{
    const mpl::MapCachingIntf_t::iterator found = mCaching->find_region(region);
    return found != mCaching->end() ? *found : nullptr;
}

// A reference already in use is handed out as it is: building a second one would open its map
// again, and the caching object would keep the first and delete the second, which the cached
// maps and the listeners would then still name.
mpl::MapReference_t* MapCache_t::Get(const tdb::Product_t& product, std::uint32_t region,
                                     unsigned char resolution) const
{
    if (mpl::MapReference_t* const inUse = InUse(region))
        return inUse;
    if (mpl::MapReference_t* const released = mCaching->UseRegionFromExternal(region))
    {
        mCachedMaps.insert(released);
        BroadcastInsert(*released);
        return released;
    }
    const mpl::SpatialAreaIndex_t& polys = BoundingPolys();
    const auto poly = polys.find(region);
    glo::Assert(poly != polys.end(), __FILE__, __LINE__);
    glo::AutoPtr<mpl::MapReference_t> built;
    try
    {
        built.reset(new mpl::MapReference_t(*mCaching, product, region, poly->second, resolution));
    }
    catch (const glo::Exception_t&)
    {
        // dsk::BadStream_t, mpl::Exception_t, win::FileNotFound_t and the rest of the family:
        // the map cannot be opened now; it is tried again after the next Configure.
        return nullptr;
    }
    mpl::MapReference_t* const held = *mCaching->Insert(built, false);
    if (mCachedMaps.insert(held).second)
        BroadcastInsert(*held);
    return held;
}

void MapCache_t::SetupMaps(const tdb::Product_t& product,
                           const thr::CancelRequested_t& cancel) const
{
    BroadcastClearCache();
    mCachedMaps.clear();
    for (auto reference = mCaching->begin(); reference != mCaching->end(); ++reference)
    {
        if (cancel())
            throw RenderAborted_t(__FILE__, __LINE__);
        (*reference)->Update(mResolution);
        mCachedMaps.insert(*reference);
        BroadcastInsert(**reference);
    }
    for (MapCacheListener_t* const listener : mListeners)
    {
        if (cancel())
            throw RenderAborted_t(__FILE__, __LINE__);
        listener->MapsSetUp(product, mResolution);
    }
}

bool MapCache_t::Contains(std::uint32_t region) const
{
    VerifyDetailedMaps();
    return InUse(region) != nullptr;
}

MapCache_t::const_iterator MapCache_t::find(std::uint32_t region) const
{
    VerifyDetailedMaps();
    mpl::MapReference_t* const inUse = InUse(region);
    return inUse != nullptr ? mCachedMaps.find(inUse) : mCachedMaps.end();
}

MapCache_t::iterator MapCache_t::begin()
{
    VerifyDetailedMaps();
    return mCachedMaps.begin();
}

MapCache_t::iterator MapCache_t::end()
{
    VerifyDetailedMaps();
    return mCachedMaps.end();
}

MapCache_t::const_iterator MapCache_t::begin() const
{
    VerifyDetailedMaps();
    return mCachedMaps.begin();
}

MapCache_t::const_iterator MapCache_t::end() const
{
    VerifyDetailedMaps();
    return mCachedMaps.end();
}

MapCache_t::reverse_iterator MapCache_t::rbegin()
{
    VerifyDetailedMaps();
    return mCachedMaps.rbegin();
}

MapCache_t::reverse_iterator MapCache_t::rend()
{
    VerifyDetailedMaps();
    return mCachedMaps.rend();
}

namespace
{
// Whether x lies eastward of west within the extent up to east (longitudes wrap).
bool LonWithin(std::int32_t west, std::int32_t east, std::int32_t x)
{
    return static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(west) <=
           static_cast<std::uint32_t>(east) - static_cast<std::uint32_t>(west);
}

// The edges of a look-up's box, taken once for all the maps it tests.
struct Edges_t
{
    explicit Edges_t(const geo::Box_t& box)
        : north(box.North().Value()), south(box.South().Value()), east(box.East().Value()),
          west(box.West().Value())
    {
    }
    std::int32_t north, south, east, west;
};

// As geo::Box_t::Overlaps, on the polygon's box as the engine gives it: every look-up tests
// each map in use.
bool CoverageMeets(const mpl::MapReference_t& reference, const Edges_t& box)
{
    const MDB_bbox_type& c = reference.Coverage().box;
    return c.south <= box.north && box.south <= c.north &&
           (LonWithin(c.west, c.east, box.west) || LonWithin(c.west, c.east, box.east) ||
            LonWithin(box.west, box.east, c.west) || LonWithin(box.west, box.east, c.east));
}
} // namespace

// The maps in use are tested against the box by the polygon each was built from, the same one
// the factory's coverage index holds for its region; only pending regions are looked up in the
// index of BoundingPolys(). So a look-up costs no index of its own, and a region whose map
// could not be opened is tried again after the next Configure, not at every look-up.
MapCache_t::FoundMaps_t MapCache_t::Find(const geo::Box_t& box) const
{
    if (!mLoadOnDemand)
        VerifyDetailedMaps();
    FoundMaps_t result;
    const mpl::Map_t& baseMap = mFactory.BaseMap();
    if (!baseMap.IsOpen() || box.IsEmpty())
        return result;
    const geo::Box_t grown = mpl::ExpandByBasemapResolution(box, baseMap);
    const mpl::SpatialAreaIndex_t& polys = BoundingPolys();
    const Edges_t edges(grown);
    for (const mpl::MapReference_t* reference : *mCaching)
        if (CoverageMeets(*reference, edges) && polys.find(reference->MapNumber()) != polys.end())
            result.insert(reference);
    if (!mLoadOnDemand || mPending.empty())
        return result;
    std::vector<std::uint32_t> missing;
    polys.Index().ForEach(grown,
                          [this, &missing](const auto& entry)
                          {
                              if (mPending.count(entry->first) != 0)
                                  missing.push_back(entry->first);
                          });
    if (missing.empty())
        return result;
    std::sort(missing.begin(), missing.end());
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(mFactory.ProductId());
    for (const std::uint32_t region : missing)
    {
        if (const mpl::MapReference_t* const reference = Get(product, region, mResolution))
            result.insert(reference);
        mPending.erase(region);
    }
    return result;
}

void MapCache_t::Flush()
{
    mFactory.ClearBoundingPolys();
    FlushDetailedMaps();
}

void MapCache_t::FlushDetailedMaps()
{
    BroadcastClearCache();
    mCachedMaps.clear();
    mCaching->Flush();
    mResolution = 0;
    mPending.clear();
}

void MapCache_t::Unload()
{
    mCaching->UnloadAll();
}

void MapCache_t::Clear()
{
    Flush();
    mCaching->Clear();
}

void MapCache_t::Clear(std::uint32_t productId)
{
    Flush();
    mCaching->Clear(productId);
}

MapCache_t::iterator MapCache_t::EraseMap(const iterator& position)
{
    mpl::MapReference_t& reference = **position;
    for (MapCacheListener_t* const listener : mListeners)
        listener->MapErased(reference);
    const iterator next = mCachedMaps.erase(position);
    mCaching->Erase(reference);
    return next;
}

void MapCache_t::AddListener(MapCacheListener_t& listener)
{
    mListeners.insert(&listener);
    if (empty())
        return;
    for (mpl::MapReference_t* const reference : mCachedMaps)
        listener.MapInserted(*reference);
}

void MapCache_t::RemoveListener(MapCacheListener_t& listener)
{
    mListeners.erase(&listener);
}

void MapCache_t::BroadcastInsert(mpl::MapReference_t& reference) const
{
    for (MapCacheListener_t* const listener : mListeners)
        listener->MapInserted(reference);
}

void MapCache_t::BroadcastClearCache() const
{
    for (MapCacheListener_t* const listener : mListeners)
        listener->CacheCleared();
}

bool MapCache_t::empty() const
{
    return BoundingPolys().empty() || (mPending.empty() && mCachedMaps.empty());
}

bool MapCache_t::InUserMode() const
{
    return false;
}

const mpl::SpatialAreaIndex_t& MapCache_t::BoundingPolys() const
{
    return mFactory.BoundingPolys();
}

MapCache_t& ThreadMapCache()
{
    // The caches release handles on the threads' map factories when they go at exit: the table
    // of factories is made first, so that it goes after them.
    mpl::ThreadsCache();
    static thr::ThreadLocalCache_t<MapCache_t> caches;
    return caches.GetInstance();
}
} // namespace map
