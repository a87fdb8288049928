// The map cache over writer-made products whose maps open through a counting storage.
#include "MAP/map_MapCache.h"

#include "map_TestProduct.h"

#include "MPL/factory/mpl_MapCaching.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "TDB/tdb_Product.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
using map::MapCache_t;
using map::test::TestFailure_t;
using map::test::TestProduct_t;
using map::test::TestRegion_t;

// Writes each call down as text, so that a test can compare kind, region and order of the calls in
// one go.
class CacheSpy_t : public map::MapCacheListener_t
{
public:
    void CacheCleared() override { events.push_back("cleared"); }
    void MapErased(mpl::MapReference_t& reference) override
    {
        events.push_back("erased " + std::to_string(reference.MapNumber()));
    }
    void MapInserted(mpl::MapReference_t& reference) override
    {
        events.push_back("inserted " + std::to_string(reference.MapNumber()));
    }
    void MapsSetUp(const tdb::Product_t&, unsigned char resolution) override
    {
        events.push_back("set up " + std::to_string(resolution));
    }

    // Adding a listener replays the cached maps, so tests clear this list after AddListener when
    // they want later events only.
    std::vector<std::string> events;
};

// Answers true from its n-th test on.
class CancelAt_t : public thr::CancelRequestedFunctor_t
{
public:
    explicit CancelAt_t(int at) : thr::CancelRequestedFunctor_t(nullptr), mAt(at) {}
    // The test is const, so the counter has to be mutable. CancelAt_t(2) answers false once, then
    // true from there on, which lets exactly one tested step through.
    bool operator()() const override { return ++mTests >= mAt; }

private:
    int mAt;
    mutable int mTests = 0;
};

// A factory on the product with its base map open, bounding polygons of the wanted box.
mpl::MapFactory_t CacheTestFactory(const TestProduct_t& product, const geo::Box_t& wanted)
{
    // The product is set first, as the base map and the polygons are looked up in it. The polygons
    // then decide which regions Configure asks for: a box around regions 1 and 2 leaves region 3
    // out.
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.Id());
    factory.OpenBaseMap(product.Centre(1), 24, L"");
    factory.InitBoundingPolys(wanted);
    return factory;
}

// Walking the cache first opens the regions that are still pending, so this is a load as well as a
// look. Tests that check PendingRegions or open counts must do so before calling it.
std::vector<std::uint32_t> CacheRegions(const MapCache_t& cache)
{
    std::vector<std::uint32_t> regions;
    for (const mpl::MapReference_t* reference : cache)
        regions.push_back(reference->MapNumber());
    return regions;
}

// Reads a finished result of Find and so opens nothing itself, unlike the overload on the cache.
std::vector<std::uint32_t> CacheRegions(const MapCache_t::FoundMaps_t& found)
{
    std::vector<std::uint32_t> regions;
    for (const mpl::MapReference_t* reference : found)
        regions.push_back(reference->MapNumber());
    return regions;
}

// Region numbers start at 1, so element 0 is region 1. The counts belong to the product and add up
// over all the caches a test makes on it.
std::vector<int> CacheOpens(const TestProduct_t& product, std::uint32_t count)
{
    std::vector<int> opens;
    for (std::uint32_t region = 1; region <= count; ++region)
        opens.push_back(product.Opens(region));
    return opens;
}

// Gives each region a place of its own, region 1 at place 0 and so on, so that a box around one of
// them does not meet the others.
std::vector<TestRegion_t> CachePlaces(std::uint32_t count)
{
    std::vector<TestRegion_t> regions(count);
    for (std::uint32_t i = 0; i < count; ++i)
        regions[i].place = i;
    return regions;
}
} // namespace

TEST(MapCache, LoadOnDemandOpensWhatFindMeetsAndARestrictingProductOpensAll)
{
    // The flag and the two screen limits are set one at a time, since any one of them must be
    // enough to switch loading on demand off.
    const struct
    {
        std::uint32_t productId;
        bool flagByte;
        bool width, height;
        bool onDemand;
    } cases[] = {{0x0A110001, false, false, false, true},
                 {0x0A120001, true, false, false, false},
                 {0x0A130001, false, true, false, false},
                 {0x0A140001, false, false, true, false}};
    for (const auto& c : cases)
    {
        const TestProduct_t product(c.productId, CachePlaces(3));
        tdb::Product_t& installed = product.Product();
        installed.mConstructorFlag = c.flagByte;
        if (c.width)
            installed.mMaxScreenWidth = glo::Optional_t<std::uint32_t>(320u);
        if (c.height)
            installed.mMaxScreenHeight = glo::Optional_t<std::uint32_t>(240u);
        MapCache_t cache(CacheTestFactory(product, product.All()), MapCache_t::TileCaching);
        cache.Configure(installed, 24);
        EXPECT_EQ(cache.LoadOnDemand(), c.onDemand) << c.productId;
        // The result is region 1 in every case. What differs is how many maps were opened on the
        // way to it, which the counts below show.
        EXPECT_EQ(CacheRegions(cache.Find(product.Box(1))), (std::vector<std::uint32_t>{1}))
            << c.productId;
        // On demand the counts are 1, 0, 0 and two regions stay pending. Otherwise they are 1, 1,
        // 1 and none is left.
        const int others = c.onDemand ? 0 : 1;
        EXPECT_EQ(CacheOpens(product, 3), (std::vector<int>{1, others, others})) << c.productId;
        EXPECT_EQ(cache.PendingRegions().size(), c.onDemand ? 2u : 0u) << c.productId;
    }
}

TEST(MapCache, ConfiguringAgainKeepsTheSharedRegionsAndErasesTheOthers)
{
    const TestProduct_t product(0x0A150001, CachePlaces(3));
    // Both passes use one product, whose counts go on, so the expected count for each region is 1
    // after the first pass and 2 after the second.
    int opens = 0;
    for (const auto algorithm : {MapCache_t::TileCaching, MapCache_t::MapCaching})
    {
        // The factory is kept by name because the cache must see the polygons that are changed
        // through it later.
        mpl::MapFactory_t factory = CacheTestFactory(product, product.Box(1).Union(product.Box(2)));
        MapCache_t cache(factory, algorithm);
        cache.Configure(product.Product(), 24);
        EXPECT_EQ(CacheRegions(cache), (std::vector<std::uint32_t>{1, 2}));
        // Kept beyond the erasing of region 1. The reference is still valid then; whether its map
        // is open is the difference between the two algorithms.
        mpl::MapReference_t* const first = *cache.begin();
        CacheSpy_t spy;
        cache.AddListener(spy);
        spy.events.clear();

        // The wanted regions go from 1 and 2 to 2 and 3. Region 1 is erased, region 2 stays
        // without being opened again, and region 3 becomes pending.
        factory.InitBoundingPolys(product.Box(2).Union(product.Box(3)));
        cache.Configure(product.Product(), 24);
        // The erased map closes only where the algorithm closes maps.
        EXPECT_EQ(spy.events, (std::vector<std::string>{"erased 1"}));
        EXPECT_EQ(first->Loaded(), algorithm == MapCache_t::TileCaching);
        // Has to come before the walk in the next check, which opens region 3 and leaves nothing
        // pending.
        EXPECT_EQ(cache.PendingRegions(), (std::set<std::uint32_t>{3}));
        EXPECT_EQ(CacheRegions(cache), (std::vector<std::uint32_t>{2, 3}));
        ++opens;
        EXPECT_EQ(CacheOpens(product, 3), (std::vector<int>{opens, opens, opens}));
        // The lookup is by region number, and a region that is no longer cached gives the end
        // iterator, as in a standard container.
        EXPECT_EQ(cache.find(1), cache.end());
        EXPECT_EQ((*cache.find(3))->MapNumber(), 3u);
        EXPECT_FALSE(cache.Contains(1));
        EXPECT_TRUE(cache.Contains(2));

        // Unload keeps the references in the cache. With MapCaching it closes their maps, with
        // TileCaching they stay open.
        cache.Unload();
        EXPECT_EQ((*cache.find(2))->Loaded(), algorithm == MapCache_t::TileCaching);
    }
}

TEST(MapCache, FindWithABoxMeetingNothingIsEmpty)
{
    const TestProduct_t product(0x0A160001, CachePlaces(2));
    // Both corners are the same point outside the regions, so the box meets none of them.
    const geo::Box_t nowhere(product.Outside(), product.Outside());
    for (const bool onDemand : {true, false})
    {
        product.Product().mConstructorFlag = !onDemand;
        // The two passes share the product, so the opens are counted as a difference.
        const int before = product.Opens(1);
        MapCache_t cache(CacheTestFactory(product, product.All()), MapCache_t::TileCaching);
        cache.Configure(product.Product(), 24);
        EXPECT_TRUE(cache.Find(nowhere).empty()) << onDemand;
        // Off demand every pending region is opened first.
        EXPECT_EQ(product.Opens(1) - before, onDemand ? 0 : 1) << onDemand;
    }
}

TEST(MapCache, AMapThatCannotOpenIsLeftOutAndTriedAgainAfterTheNextConfigure)
{
    // Both kinds of failure must be treated alike: the region is skipped, no exception reaches the
    // caller, and the regions after it are still loaded.
    for (const TestFailure_t failure :
         {TestFailure_t::FileNotFound, TestFailure_t::MediaUnavailable})
    {
        const TestProduct_t product(
            failure == TestFailure_t::FileNotFound ? 0x0A170001 : 0x0A180001, CachePlaces(3));
        MapCache_t cache(CacheTestFactory(product, product.All()), MapCache_t::TileCaching);
        cache.Configure(product.Product(), 24);
        product.Fail(2, failure);
        EXPECT_EQ(CacheRegions(cache.Find(product.All())), (std::vector<std::uint32_t>{1, 3}));
        // The failed region is not pending any more, so further calls to Find do not try it over
        // and over.
        EXPECT_TRUE(cache.PendingRegions().empty());
        EXPECT_FALSE(cache.Contains(2));

        product.Fail(2, TestFailure_t::None);
        // The failure is not remembered across Configure. Regions 1 and 3 are cached already, so
        // region 2 alone becomes pending.
        cache.Configure(product.Product(), 24);
        EXPECT_EQ(cache.PendingRegions(), (std::set<std::uint32_t>{2}));
        EXPECT_EQ(CacheRegions(cache.Find(product.All())), (std::vector<std::uint32_t>{1, 2, 3}));
        // A failed attempt counts as an open, hence 2 for region 2. The others were not opened
        // again.
        EXPECT_EQ(CacheOpens(product, 3), (std::vector<int>{1, 2, 1}));
    }
}

TEST(MapCache, AFlushedRegionComesBackFromTheSecondLevelAsTheSameReference)
{
    const TestProduct_t product(0x0A190001, CachePlaces(2));
    mpl::MapFactory_t factory = CacheTestFactory(product, product.All());
    MapCache_t cache(factory, MapCache_t::TileCaching);
    cache.Configure(product.Product(), 24);
    // Taking the first element loads both regions, so the listener added next gets them replayed
    // and has to be cleared.
    mpl::MapReference_t* const first = *cache.begin();
    CacheSpy_t spy;
    cache.AddListener(spy);
    spy.events.clear();

    // Takes the references out of the cache without destroying them or closing their maps: they go
    // to the second level, where a later request can find them.
    cache.FlushDetailedMaps();
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(cache.Resolution(), 0);
    // The new resolution, 22 instead of 24, must not keep the old references from being used
    // again.
    cache.Configure(product.Product(), 22);
    // The same pointer and an unchanged open count show that the region was taken back and not
    // built anew.
    EXPECT_EQ(cache.Get(product.Product(), 1, 22), first);
    EXPECT_TRUE(first->Loaded());
    EXPECT_EQ(spy.events, (std::vector<std::string>{"cleared", "inserted 1"}));
    EXPECT_EQ(CacheOpens(product, 2), (std::vector<int>{1, 1}));

    // The rebuild updates the references to the new resolution and tells MapsSetUp.
    spy.events.clear();
    // Loads what is pending and then rebuilds, which tells listeners everything again from
    // "cleared" on, so a listener can start from nothing.
    cache.VerifyDetailedMaps();
    // Region 2 comes back from the second level too, then the rebuild tells each reference.
    EXPECT_EQ(spy.events, (std::vector<std::string>{"inserted 2", "cleared", "inserted 1",
                                                    "inserted 2", "set up 22"}));
    EXPECT_EQ(first->RequestedResolution(), 22);
    EXPECT_EQ(CacheOpens(product, 2), (std::vector<int>{1, 1}));
}

TEST(MapCache, ACancellationStopsBeforeTheNextRegionAndKeepsWhatWasLoaded)
{
    const TestProduct_t product(0x0A1A0001, CachePlaces(3));
    MapCache_t cache(CacheTestFactory(product, product.All()), MapCache_t::TileCaching);
    cache.Configure(product.Product(), 24);
    // The request is tested before a region is opened, so a cancellation at the first test leaves
    // every count at 0 and all three regions pending.
    EXPECT_THROW(cache.LoadDetailedMaps(CancelAt_t(1)), map::RenderAborted_t);
    EXPECT_EQ(CacheOpens(product, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(cache.PendingRegions(), (std::set<std::uint32_t>{1, 2, 3}));

    // The first test lets region 1 through and the second stops before region 2. Region 1 has left
    // the pending set, so the next load does not repeat it.
    EXPECT_THROW(cache.LoadDetailedMaps(CancelAt_t(2)), map::RenderAborted_t);
    EXPECT_EQ(CacheOpens(product, 3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(cache.PendingRegions(), (std::set<std::uint32_t>{2, 3}));
    // Only the rest is opened.
    EXPECT_EQ(CacheRegions(cache), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(CacheOpens(product, 3), (std::vector<int>{1, 1, 1}));
}

// A reference in use but not among the cached maps (a rebuild cancelled half way, or a
// second-level reference taken back by a look-up) is handed out again when its region is asked
// for: its map is not opened a second time, and every reference named stays valid.
TEST(MapCache, AGetOfARegionInUseHandsOutThatReference)
{
    // One product serves both blocks, so the second block's counts include the first one's.
    const TestProduct_t product(0x0A1B0001, CachePlaces(2));
    {
        MapCache_t cache(CacheTestFactory(product, product.All()), MapCache_t::TileCaching);
        CacheSpy_t spy;
        cache.AddListener(spy);
        cache.Configure(product.Product(), 24);
        // Regions 1 and 2, then the rebuild's first reference; the second stops it.
        EXPECT_THROW(cache.LoadDetailedMaps(CancelAt_t(4)), map::RenderAborted_t);
        cache.Configure(product.Product(), 24);
        // Configure goes by the cached maps, so region 2 counts as pending although its reference
        // is still in use.
        EXPECT_EQ(cache.PendingRegions(), (std::set<std::uint32_t>{2}));
        cache.VerifyDetailedMaps();
        EXPECT_EQ(CacheRegions(cache), (std::vector<std::uint32_t>{1, 2}));
        // Still 1 for region 2: loading it handed out the reference in use and did not open the
        // map again.
        EXPECT_EQ(CacheOpens(product, 2), (std::vector<int>{1, 1}));
    }
    {
        MapCache_t cache(CacheTestFactory(product, product.All()), MapCache_t::TileCaching);
        CacheSpy_t spy;
        cache.AddListener(spy);
        cache.Configure(product.Product(), 24);
        EXPECT_EQ(CacheRegions(cache.Find(product.Box(1))), (std::vector<std::uint32_t>{1}));
        // Puts the reference of region 1 into the second level, from where the next Find takes it
        // back.
        cache.FlushDetailedMaps();
        cache.Configure(product.Product(), 24);
        EXPECT_EQ(CacheRegions(cache.Find(product.Box(1))), (std::vector<std::uint32_t>{1}));
        cache.Configure(product.Product(), 24);
        cache.VerifyDetailedMaps();
        EXPECT_EQ(CacheRegions(cache), (std::vector<std::uint32_t>{1, 2}));
        // The first block opened each region once and this one does so once more, so nothing was
        // opened twice within either cache.
        EXPECT_EQ(CacheOpens(product, 2), (std::vector<int>{2, 2}));
        // Reading the id through each reference shows that it still has its map. The test product
        // numbers its maps from 5000, so region 2 has id 5002.
        for (const mpl::MapReference_t* reference : cache)
            EXPECT_EQ(reference->Map().Id(), 5000 + reference->MapNumber());
    }
}

TEST(MapCache, AddListenerReplaysTheCachedMapsAndHoldsAListenerOnce)
{
    const TestProduct_t product(0x0A1C0001, CachePlaces(2));
    MapCache_t cache(CacheTestFactory(product, product.All()), MapCache_t::TileCaching);
    CacheSpy_t early;
    cache.AddListener(early);
    // With nothing cached there is nothing to replay, so no call is made.
    EXPECT_TRUE(early.events.empty());

    cache.Configure(product.Product(), 24);
    cache.VerifyDetailedMaps();
    CacheSpy_t late;
    // The second call replays the maps again, hence four events, but does not register the
    // listener twice: the flush below is told once.
    cache.AddListener(late);
    cache.AddListener(late);
    EXPECT_EQ(late.events,
              (std::vector<std::string>{"inserted 1", "inserted 2", "inserted 1", "inserted 2"}));
    late.events.clear();
    cache.FlushDetailedMaps();
    EXPECT_EQ(late.events, (std::vector<std::string>{"cleared"}));
    cache.RemoveListener(late);
    // Removing a listener that is not registered does nothing.
    cache.RemoveListener(late);
    cache.Flush();
    // The event left from the flush before stays the only one, so a removed listener is not called
    // any more.
    EXPECT_EQ(late.events.size(), 1u);
    EXPECT_EQ(early.events.back(), "cleared");
}

TEST(MapCache, EmptyWithoutBoundingPolygonsEvenWithMapsCached)
{
    const TestProduct_t product(0x0A1D0001, CachePlaces(1));
    mpl::MapFactory_t factory = CacheTestFactory(product, product.All());
    MapCache_t cache(factory, MapCache_t::TileCaching);
    // Polygons alone are not enough: before Configure the cache has no regions.
    EXPECT_TRUE(cache.empty());
    cache.Configure(product.Product(), 24);
    EXPECT_FALSE(cache.empty());
    ASSERT_EQ(CacheRegions(cache).size(), 1u);
    factory.ClearBoundingPolys();
    // A cache without polygons calls itself empty whatever it holds. So empty() does not mean that
    // a walk yields nothing; the next check still finds the one map.
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(CacheRegions(cache).size(), 1u);
}

TEST(MapCache, ClearingAProductKeepsTheOtherProductsReleasedReferences)
{
    // Separate products, since clearing goes by product id and the second level can hold
    // references of several.
    const TestProduct_t kept(0x0A1E0001, CachePlaces(2)), cleared(0x0A1F0001, CachePlaces(2));
    mpl::MapFactory_t factory = CacheTestFactory(kept, kept.All());
    MapCache_t cache(factory, MapCache_t::MapCaching);
    cache.Configure(kept.Product(), 24);
    cache.VerifyDetailedMaps();
    // Releases the two references of the first product to the second level before the factory
    // moves on.
    cache.Flush();
    // The base map and the polygons belong to the product set before, so both are made again after
    // the change, in the same order as in CacheTestFactory.
    factory.ChangeProduct(cleared.Id());
    factory.OpenBaseMap(cleared.Centre(1), 24, L"");
    factory.InitBoundingPolys(cleared.All());
    cache.Configure(cleared.Product(), 24);
    cache.VerifyDetailedMaps();

    // Drops the product's cached and pending regions and also takes it out of the factory, whose
    // product id goes back to 0.
    cache.Clear(cleared.Id());
    EXPECT_TRUE(cache.empty());
    EXPECT_TRUE(cache.PendingRegions().empty());
    EXPECT_EQ(factory.ProductId(), 0u);
    // The order within the second level does not matter here: both remaining references belong to
    // the first product, so the list is the same id twice.
    std::vector<std::uint32_t> released;
    for (const mpl::MapReference_t* reference :
         dynamic_cast<const mpl::MapCachingBase_t&>(cache.Caching()).SecondLevel())
        released.push_back(reference->ProductId());
    EXPECT_EQ(released, (std::vector<std::uint32_t>{kept.Id(), kept.Id()}));

    // Without a product id everything goes, the released references of other products included.
    cache.Clear();
    EXPECT_TRUE(dynamic_cast<const mpl::MapCachingBase_t&>(cache.Caching()).SecondLevel().empty());
}

TEST(MapCache, EachThreadHasACacheOfItsOwn)
{
    map::MapCache_t* const mine = &map::ThreadMapCache();
    EXPECT_EQ(&map::ThreadMapCache(), mine);
    map::MapCache_t* other = nullptr;
    // Joined at once, so the address is written before it is compared. It is not dereferenced, as
    // the cache belongs to a thread that has ended.
    std::thread([&other] { other = &map::ThreadMapCache(); }).join();
    EXPECT_NE(other, mine);
}
