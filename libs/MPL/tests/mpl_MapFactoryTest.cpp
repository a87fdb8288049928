// The per-thread map factories and their handles, the growing of a search box by a base-map
// cell, and what a factory without a base map finds and restores.
#include "MPL/mpl_MapFactory.h"

#include "MPL/mpl_Exception.h"
#include "MPL/mpl_StandardStrategy.h"
#include "MPL/tests/mpl_MapsDatabaseFixture.h"

#include "GLO/glo_Exception.h"
#include "TST/tst_FreshProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace
{
geo::Box_t FactoryTestBox(std::int32_t north, std::int32_t east, std::int32_t south,
                          std::int32_t west)
{
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(north), geo::Semicircle_t(east)),
                      geo::Position_t(geo::Semicircle_t(south), geo::Semicircle_t(west)));
}
} // namespace

TEST(MapFactoryTest, OneSharedFactoryPerThreadLivingAsLongAsItsHandles)
{
    // In a process of its own: other tests' directory-search caches hold the thread's factory.
    tst::InFreshProcess(
        []
        {
            const mpl::MapFactoryImpl_t* first = nullptr;
            {
                mpl::MapFactory_t a = mpl::MapFactory();
                mpl::MapFactory_t b = mpl::MapFactory();
                first = &mpl::MapFactoryImpl(a);
                EXPECT_EQ(first, &mpl::MapFactoryImpl(b));
                a.InitBoundingPolys(FactoryTestBox(10, 10, -10, -10));
                EXPECT_FALSE(b.BoundingPolysSearchBox().IsEmpty());

                const mpl::MapFactoryImpl_t* other = nullptr;
                std::thread(
                    [&]
                    {
                        mpl::MapFactory_t there = mpl::MapFactory();
                        other = &mpl::MapFactoryImpl(there);
                        EXPECT_EQ(0u, there.ProductId());
                    })
                    .join();
                EXPECT_NE(first, other);

                mpl::MapFactory_t unique = mpl::UniqueMapFactory();
                EXPECT_NE(first, &mpl::MapFactoryImpl(unique));
                EXPECT_TRUE(unique.BoundingPolysSearchBox().IsEmpty());
            }
            // The last handle destroyed the thread's factory: the next one starts afresh.
            mpl::MapFactory_t fresh = mpl::MapFactory();
            EXPECT_TRUE(fresh.BoundingPolysSearchBox().IsEmpty());
            EXPECT_EQ(0u, fresh.ProductId());
        });
}

TEST(MapFactoryTest, AProductWithoutBaseMapIsAnInstallationErrorLeavingNoProduct)
{
    const tst::ScratchFolder_t folder;
    mplt::AddBundleProduct(0x00B30001, mpl::gcBundleFileSystem, folder.W(), L"");
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    EXPECT_THROW(factory.ChangeProduct(0x00B30001), mpl::MapException_t);
    EXPECT_EQ(0u, factory.ProductId());
    // Nothing was entered for the product: the next request tries again.
    EXPECT_THROW(factory.ChangeProduct(0x00B30001), mpl::MapException_t);
}

TEST(MapFactoryTest, ExpandByResolutionGrowsEverySideWithinThePoles)
{
    struct Case
    {
        geo::Box_t box;
        std::uint8_t bits;
        geo::Box_t grown;
    };
    const std::int32_t top = 0x7FFFFFFF;
    const Case cases[] = {
        // 24 bits: one cell is 256 semicircles.
        {FactoryTestBox(1000, 1000, -1000, -1000), 24, FactoryTestBox(1256, 1256, -1256, -1256)},
        // Latitudes held at the poles.
        {FactoryTestBox(0x3FFFFF00, 10, -0x3FFFFF00, -10), 16,
         FactoryTestBox(0x40000000, 10 + 65536, -0x40000000, -10 - 65536)},
        // The grown east edge would wrap below the grown west: longitudes kept.
        {FactoryTestBox(100, top, -100, top - 99), 24, FactoryTestBox(356, top, -356, top - 99)},
        // A box across 180 degrees grows on both sides, wrapping.
        {FactoryTestBox(0, -top + 10, 0, top - 10), 24,
         FactoryTestBox(256, -top + 266, -256, top - 266)},
        // 32 bits: 2^0, one semicircle.
        {FactoryTestBox(5, 5, 5, 5), 32, FactoryTestBox(6, 6, 4, 4)},
    };
    for (const Case& c : cases)
    {
        const geo::Box_t grown = mpl::ExpandByResolution(c.box, c.bits);
        EXPECT_EQ(c.grown.North().Value(), grown.North().Value());
        EXPECT_EQ(c.grown.South().Value(), grown.South().Value());
        EXPECT_EQ(c.grown.East().Value(), grown.East().Value());
        EXPECT_EQ(c.grown.West().Value(), grown.West().Value());
    }
    EXPECT_THROW(mpl::ExpandByResolution(geo::Box_t(), 24), glo::Exception_t);
}

TEST(MapFactoryTest, WithoutBaseMapNothingIsFoundAndTheGuardChangesNothing)
{
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    const geo::Box_t box = FactoryTestBox(100, 100, -100, -100);
    mpl::SpatialAreaIndex_t out;
    factory.FindBoundingPolys(box, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(0u, mpl::TileFileHandleEstimate(factory, box));
    EXPECT_EQ(0u, mpl::TileFileHandleEstimate(factory, geo::Box_t()));

    factory.InitBoundingPolys(box);
    {
        const mpl::SmartMapFactory_t guard(factory);
        factory.ClearBoundingPolys();
    }
    EXPECT_TRUE(factory.BoundingPolysSearchBox().Equals(box));
}

TEST(MapFactoryTest, OpenMapAtWithClosedBaseMapNamesOnlyThePosition)
{
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    try
    {
        factory.OpenMapAt(geo::Position_t(geo::Semicircle_t(0x20000000), geo::Semicircle_t(0)), L"",
                          24);
        FAIL();
    }
    catch (const mpl::MapException_t& e)
    {
        const std::string what = e.what();
        EXPECT_NE(std::string::npos, what.find("Opening map at (lat,lon): 45, 0\nResolution: 24\n"))
            << what;
        EXPECT_EQ(std::string::npos, what.find("Labels")) << what;
    }
}
