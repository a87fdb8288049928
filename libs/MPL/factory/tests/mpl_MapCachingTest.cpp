// Map references and map caches over writer-made products of small maps in folder databases.
#include "MPL/factory/mpl_MapCaching.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/host/mpl_HostFiles.h"

#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "MPL/databases/mpl_CoverageStrategy.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Two areas of the coverage type (the map's clip regions) in one subdivision, near (0x0FE0,
// -0x20) and (0x1020, 0x20).
void CachingClipAreas(mdbw::TileValues_t& values)
{
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    constexpr auto kCoverage = static_cast<std::uint8_t>(mpl::gcCoverageAreaType);
    const mdbw::Bytes_t square = mdbw::EncodeDeltas({{4, 0}, {0, 4}, {-4, 0}});
    s[1].sections[3] = mdbw::Concat({mdbw::ShapeRecord(kCoverage, 0, -0x20, -0x20, square),
                                     mdbw::ShapeRecord(kCoverage, 0, 0x20, 0x20, square)});
    values.north = 0x2000;
    values.south = 0;
    values.east = 0x1000;
    values.west = -0x1000;
    values.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(values, s);
    values.type_lists[1] = {mpl::gcCoverageAreaType, 0, 0};
}

// Map number n has map id 5000 + n, levels of 24 and 22 bits, a date and a scale of its own;
// map 7 is a foreground map, and with `clipAreas` map 1 has clip regions.
struct CachingProduct_t
{
    CachingProduct_t(std::uint32_t productId, unsigned count, bool noClipBelowMinimum = false,
                     bool clipAreas = false)
        : product(productId)
    {
        for (unsigned number = 1; number <= count; ++number)
        {
            mdbw::TileValues_t values;
            values.map_id = 5000 + number;
            values.props = number == 7 ? 2 : 0;
            if (clipAreas && number == 1)
                CachingClipAreas(values);
            values.date.year = static_cast<std::uint16_t>(2000 + number % 3);
            char image[16];
            std::snprintf(image, sizeof image, "%08u", number);
            mdbw::Tile_t tile = mdbw::MakeTile(values);
            tile.Get("TRE").Put32(120, number % 2 == 0 ? 1000 : 100000);
            for (const auto& [name, bytes] : tile.SeparateFiles(image))
                folder.Write("product/" + std::string(image) + "/" + name,
                             std::string(bytes.begin(), bytes.end()));
        }
        mdbw::TileValues_t base;
        base.map_id = 1;
        for (const auto& [name, bytes] : mdbw::MakeTile(base).SeparateFiles("00000000"))
            folder.Write("base/" + name, std::string(bytes.begin(), bytes.end()));
        mpl::RegisterStandardStrategies();
        mpl::InstallHostFileHooks();
        mplt::AddBundleProduct(productId, mpl::gcBundleFileSystem, folder.W("product"),
                               folder.W("base"));
        // The directory keeps its own copy.
        const_cast<tdb::Product_t&>(tdb::ProductDir().FindProduct(productId)).mConstructorFlag =
            noClipBelowMinimum;
    }
    const tdb::Product_t& Product() const { return tdb::ProductDir().FindProduct(product); }

    tst::ScratchFolder_t folder;
    std::uint32_t product;
};

// A coverage record of a square with its four corners, or of no points.
struct CachingCoverage_t
{
    explicit CachingCoverage_t(bool withPoints)
    {
        record.box = {0x1000, 0x1000, 0, 0};
        if (withPoints)
            record.points = {corners, 4, 4};
    }
    scposn_type corners[4] = {{0, 0}, {0x1000, 0}, {0x1000, 0x1000}, {0, 0x1000}};
    mdb_ual_type_tag record{};
};

// Builds map n's reference and inserts it; returns the set's reference of its map id.
mpl::MapReference_t* CachingInsert(mpl::MapCachingIntf_t& cache, const CachingProduct_t& product,
                                   unsigned number, bool load = false)
{
    const CachingCoverage_t coverage(false);
    glo::AutoPtr<mpl::MapReference_t> reference(
        new mpl::MapReference_t(cache, product.Product(), number, coverage.record, 24));
    return *cache.Insert(reference, load);
}

std::vector<std::uint32_t> CachingMapIds(const std::vector<const mpl::MapReference_t*>& list)
{
    std::vector<std::uint32_t> ids;
    for (const mpl::MapReference_t* reference : list)
        ids.push_back(reference->MapId());
    return ids;
}
} // namespace

TEST(MapCaching, APanOverSixtyMapsKeepsFortyOpenAndTheNewestFiftyOneReleased)
{
    const CachingProduct_t product(0x01490001, 60);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.product);
    mpl::MapCaching_t cache(factory, 40);
    for (unsigned number = 1; number <= 60; ++number)
        CachingInsert(cache, product, number);

    // Without `load` a full loaded list closes the new reference's map.
    ASSERT_EQ(cache.LoadedList().size(), 40u);
    EXPECT_EQ(cache.LoadedList().front()->MapId(), 5001u);
    EXPECT_TRUE((*cache.find_map(5040))->Loaded());
    EXPECT_FALSE((*cache.find_map(5041))->Loaded());
    EXPECT_EQ((*cache.find_region(41))->MapId(), 5041u);
    EXPECT_EQ(cache.find_map(41), cache.end());

    // Flushing releases the set in map-id order: the list keeps capacity + 1, newest first.
    cache.Flush();
    EXPECT_TRUE(cache.empty());
    EXPECT_TRUE(cache.LoadedList().empty());
    const std::vector<const mpl::MapReference_t*> released = cache.SecondLevel();
    ASSERT_EQ(released.size(), 51u);
    EXPECT_EQ(released.front()->MapId(), 5060u);
    EXPECT_EQ(released.back()->MapId(), 5010u);
    EXPECT_TRUE(std::none_of(released.begin(), released.end(),
                             [](const mpl::MapReference_t* r) { return r->Loaded(); }));

    // Taken back closed; the next Map() opens it through the cache and tracks it.
    EXPECT_EQ(cache.UseRegionFromExternal(5), nullptr);
    mpl::MapReference_t* const back = cache.UseRegionFromExternal(30);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->Loaded());
    EXPECT_EQ(back->Map().Id(), 5030u);
    EXPECT_EQ(CachingMapIds(cache.LoadedList()), (std::vector<std::uint32_t>{5030}));
    EXPECT_EQ(cache.UseMapFromExternal(5031)->MapNumber(), 31u);
    EXPECT_EQ(cache.SecondLevel().size(), 49u);
}

// A window of ten maps slides over the product the way the map display pans: the map it leaves
// is released, the one it meets is found in the set, taken back or built.
TEST(MapCaching, APanKeepsTheWindowOpenWithinTheBound)
{
    const CachingProduct_t product(0x015A0001, 60);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.product);
    mpl::MapCaching_t cache(factory, 40);
    unsigned built = 0;
    for (unsigned pass = 0; pass < 2; ++pass)
        for (unsigned first = 1; first + 9 <= 60; ++first)
        {
            if (first > 1)
                cache.Erase(**cache.find_region(first - 1));
            for (unsigned number = first; number < first + 10; ++number)
            {
                const auto found = cache.find_region(number);
                mpl::MapReference_t* reference =
                    found != cache.end() ? *found : cache.UseRegionFromExternal(number);
                if (reference == nullptr)
                {
                    reference = CachingInsert(cache, product, number);
                    ++built;
                }
                EXPECT_EQ(reference->Map().Id(), 5000 + number);
            }
            ASSERT_LE(cache.LoadedList().size(), 40u);
        }
    // The fifty released maps fit the second-level list: the second pass builds none.
    EXPECT_EQ(built, 60u);
}

TEST(MapCaching, TheLoadedListRunsInOrderOfEntry)
{
    const CachingProduct_t product(0x014A0001, 4);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.product);
    mpl::MapCaching_t cache(factory, 2);
    mpl::MapReference_t* const first = CachingInsert(cache, product, 1);
    mpl::MapReference_t* const second = CachingInsert(cache, product, 2);

    // Loading a tracked reference keeps its place.
    cache.Load(*first);
    EXPECT_EQ(CachingMapIds(cache.LoadedList()), (std::vector<std::uint32_t>{5001, 5002}));
    // Unloaded and reopened through Map(), it enters at the back.
    cache.Unload(*first);
    EXPECT_FALSE(first->Loaded());
    first->Map();
    EXPECT_EQ(CachingMapIds(cache.LoadedList()), (std::vector<std::uint32_t>{5002, 5001}));
    // A new open reference with `load` closes the oldest entry.
    CachingInsert(cache, product, 3, true);
    EXPECT_FALSE(second->Loaded());
    EXPECT_EQ(CachingMapIds(cache.LoadedList()), (std::vector<std::uint32_t>{5001, 5003}));

    // A second reference of a held map id: the held one comes back (opened with `load`), the
    // new one stays with the caller.
    cache.Unload(*first);
    const CachingCoverage_t coverage(false);
    glo::AutoPtr<mpl::MapReference_t> again(
        new mpl::MapReference_t(cache, product.Product(), 1, coverage.record, 24));
    EXPECT_EQ(*cache.Insert(again, true), first);
    EXPECT_NE(again.get(), nullptr);
    EXPECT_TRUE(first->Loaded());

    // Erasing a tracked reference takes it off the loaded list and closes its map.
    cache.Erase(*(*cache.find_map(5003)));
    EXPECT_EQ(CachingMapIds(cache.LoadedList()), (std::vector<std::uint32_t>{5001}));
    EXPECT_EQ(cache.find_map(5003), cache.end());
    EXPECT_FALSE(cache.SecondLevel().front()->Loaded());
    cache.UnloadAll();
    EXPECT_FALSE(first->Loaded());
    EXPECT_TRUE(cache.LoadedList().empty());
}

TEST(MapCaching, RemovingAProductDropsItsReferencesAndKeepsTheOthers)
{
    const CachingProduct_t kept(0x014B0001, 2), removed(0x014C0001, 2);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    mpl::MapCaching_t cache(factory, 40);
    factory.ChangeProduct(kept.product);
    CachingInsert(cache, kept, 1);
    CachingInsert(cache, kept, 2);
    cache.Flush();
    factory.ChangeProduct(removed.product);
    CachingInsert(cache, removed, 1);
    CachingInsert(cache, removed, 2);
    cache.Erase(*(*cache.find_region(2)));
    // By map number only the current product's released references come back.
    EXPECT_EQ(cache.UseRegionFromExternal(1), nullptr);

    tdb::ProductDir().RemoveProduct(removed.product);
    EXPECT_EQ(factory.ProductId(), 0u);
    EXPECT_TRUE(cache.empty());
    EXPECT_TRUE(cache.LoadedList().empty());
    std::vector<std::uint32_t> products;
    for (const mpl::MapReference_t* reference : cache.SecondLevel())
        products.push_back(reference->ProductId());
    EXPECT_EQ(products, (std::vector<std::uint32_t>{kept.product, kept.product}));
}

// The directory tells its listeners on the remover's thread: the owner's references stay
// valid until its next call, which carries the removal out.
TEST(MapCaching, ARemovalOnAnotherThreadWaitsForTheOwner)
{
    const CachingProduct_t product(0x014D0001, 3);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.product);
    mpl::MapCaching_t cache(factory, 40);
    mpl::MapReference_t* const held = CachingInsert(cache, product, 2);

    std::thread remover([&cache, &product] { cache.ProductRemoved(product.product); });
    remover.join();
    EXPECT_EQ(held->Map().Id(), 5002u);
    EXPECT_EQ(factory.ProductId(), product.product);

    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(factory.ProductId(), 0u);
    EXPECT_TRUE(cache.SecondLevel().empty());
    EXPECT_TRUE(cache.LoadedList().empty());
}

TEST(MapReference, LoadAfterTheFactoryMovedToAnotherProductThrows)
{
    const CachingProduct_t product(0x014E0001, 1), other(0x014F0001, 1);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.product);
    mpl::MapCaching_t cache(factory, 40);
    mpl::MapReference_t* const reference = CachingInsert(cache, product, 1);
    cache.Unload(*reference);
    factory.ChangeProduct(other.product);
    EXPECT_THROW(reference->Map(), mpl::MapException_t);
    EXPECT_FALSE(reference->Loaded());
    factory.ChangeProduct(product.product);
    EXPECT_EQ(reference->Map().Id(), 5001u);
}

TEST(MapReference, BestResolutionIsTheFirstLevelAtMostTheRequestedOne)
{
    const CachingProduct_t product(0x01500001, 1);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.product);
    mpl::MapCaching_t cache(factory, 40);
    mpl::MapReference_t* const reference = CachingInsert(cache, product, 1);
    const struct
    {
        std::uint8_t requested, best;
    } cases[] = {{24, 24}, {30, 24}, {23, 22}, {22, 22}, {10, 22}};
    for (const auto& c : cases)
    {
        reference->Update(c.requested);
        EXPECT_EQ(reference->RequestedResolution(), c.requested);
        EXPECT_EQ(reference->BestResolution(), c.best) << int(c.requested);
    }
}

TEST(MapReference, ClipRegionsFallBackToTheCoveragePolygon)
{
    const CachingProduct_t product(0x01510001, 1);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.product);
    mpl::MapCaching_t cache(factory, 40);
    const geo::Box_t box{geo::Position_t(), geo::Position_t()};

    const CachingCoverage_t square(true);
    const mpl::MapReference_t withPolygon(cache, product.Product(), 1, square.record, 24);
    EXPECT_FALSE(withPolygon.HasClipRegions());
    const std::vector<const mdb_ual_type_tag*> found = withPolygon.ClipRegions(box);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->points.count, 4u);
    EXPECT_NE(found[0]->points.items, square.corners);

    const mpl::MapReference_t fromMap(withPolygon.Map(), 1);
    EXPECT_EQ(fromMap.Cache(), nullptr);
    EXPECT_EQ(fromMap.MapId(), 5001u);
    EXPECT_TRUE(fromMap.ClipRegions(box).empty());
}

TEST(MapReference, ClipRegionsAreTheMapsOwnAreasMeetingTheBox)
{
    const CachingProduct_t product(0x01550001, 1, false, true);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.product);
    mpl::MapCaching_t cache(factory, 40);
    const CachingCoverage_t square(true);
    const mpl::MapReference_t reference(cache, product.Product(), 1, square.record, 24);
    ASSERT_TRUE(reference.HasClipRegions());
    const auto at = [](std::int32_t lat, std::int32_t lon)
    { return geo::Position_t(geo::Semicircle_t(lat * 256), geo::Semicircle_t(lon * 256)); };
    EXPECT_EQ(reference.ClipRegions(geo::Box_t(at(0x2000, 0x1000), at(0, -0x1000))).size(), 2u);
    const std::vector<const mdb_ual_type_tag*> near =
        reference.ClipRegions(geo::Box_t(at(0x1021, 0x21), at(0x101F, 0x1F)));
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->box.south, 0x1020 * 256);
}

TEST(MapReference, NoClipBelowMinimumLeavesTheMapClosed)
{
    for (const bool noClip : {true, false})
    {
        const CachingProduct_t product(noClip ? 0x01520001 : 0x01530001, 1, noClip);
        mpl::MapFactory_t factory = mpl::UniqueMapFactory();
        factory.ChangeProduct(product.product);
        mpl::MapCaching_t cache(factory, 40);
        mpl::MapReference_t* const reference = CachingInsert(cache, product, 1);
        cache.Unload(*reference);
        reference->Update(static_cast<std::uint8_t>(reference->MinResolution() - 1));
        EXPECT_EQ(reference->Loaded(), !noClip);
    }
}

TEST(MapReference, DrawingOrderByPriorityResolutionDateAndMapId)
{
    const CachingProduct_t product(0x01540001, 7);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.product);
    mpl::MapCaching_t cache(factory, 40);
    std::vector<const mpl::MapReference_t*> references;
    for (unsigned number = 1; number <= 7; ++number)
        references.push_back(CachingInsert(cache, product, number));
    // Map 6 at a coarser level sorts before map 4, its equal in scale and date.
    (*cache.find_region(6))->Update(22);
    std::sort(references.begin(), references.end(),
              [](const mpl::MapReference_t* a, const mpl::MapReference_t* b) { return *a < *b; });
    // Background maps first (the foreground map 7 last, whatever its scale). Odd numbers have
    // the smaller scale byte; then the date (year 2000 + n % 3), then the id.
    EXPECT_EQ(CachingMapIds(references),
              (std::vector<std::uint32_t>{5003, 5001, 5005, 5006, 5004, 5002, 5007}));
}
