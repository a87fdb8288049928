// The per-thread map factories and their handles, the growing of a search box by a base-map
// cell, what a factory without a base map finds and restores, and a writer-made product: maps
// opened at positions, product changes, the restoring guard and maps outliving a change.
#include "MPL/factory/mpl_MapFactory.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_CoverageStrategy.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"
#include "MPL/host/mpl_HostFiles.h"

#include "GLO/glo_Exception.h"
#include "TST/tst_FreshProcess.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "WIN/win_FsPath.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

    // A base-map folder without maps.
    mpl::RegisterStandardStrategies();
    folder.Write("base/README.TXT", "no maps");
    mplt::AddBundleProduct(0x00B40001, mpl::gcBundleFileSystem, folder.W(), folder.W("base"));
    try
    {
        factory.ChangeProduct(0x00B40001);
        FAIL();
    }
    catch (const mpl::MapException_t& e)
    {
        EXPECT_NE(std::string(e.what()).find("Base-map database without maps"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(0u, factory.ProductId());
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

namespace
{
// A product whose base map "00000000" or the name given (beside a sort file of its name, unless
// unsorted) covers maps 1 and 2 side by side and map 3 at the 180-degree meridian, whose own
// extents cross it. Positions are in 24-bit units; polygons are squares of 4 units.
constexpr std::int32_t gcFactoryCentre = 0x7FF800;
constexpr std::int32_t gcFactoryLat = 0x1000;

struct FactoryTestProduct_t
{
    FactoryTestProduct_t(std::uint32_t productId, bool sorted,
                         const std::string& baseName = "00000000")
        : id(productId)
    {
        const std::int16_t offsets[] = {-0x40, -0x20, 0x7FB};
        mdbw::LabelArea_t labels;
        mdbw::Bytes_t polygons;
        for (std::uint32_t number = 1; number <= 3; ++number)
        {
            const mdbw::Bytes_t polygon = mdbw::ShapeRecord(
                static_cast<std::uint8_t>(mpl::gcCoverageAreaType),
                labels.Add(mdbw::EightBitLabel(std::to_string(number))), offsets[number - 1], 0,
                mdbw::EncodeDeltas({{4, 0}, {0, 4}, {-4, 0}}));
            polygons.insert(polygons.end(), polygon.begin(), polygon.end());
        }
        std::vector<mdbw::SubdivSpec_t> s(2);
        s[0] = {1, 0, gcFactoryCentre, gcFactoryLat, 0x7FF, 0x400, {}, 0};
        s[1] = {0, 1, gcFactoryCentre, gcFactoryLat, 0x7FF, 0x400, {}, 0};
        s[1].sections[3] = polygons;
        mdbw::TileValues_t base;
        base.map_id = 1;
        base.north = gcFactoryLat + 0x400;
        base.south = gcFactoryLat - 0x400;
        base.east = gcFactoryCentre + 0x7FF;
        base.west = gcFactoryCentre - 0x7FF;
        base.levels = {{0, 24, 0}, {1, 22, 0}};
        mdbw::PutSubdivisions(base, s);
        base.type_lists[1] = {static_cast<std::uint8_t>(mpl::gcCoverageAreaType), 0, 0};
        mdbw::Tile_t tile = mdbw::MakeTile(base);
        mdbw::PutLabelArea(tile.Get("LBL"), labels, 9);
        for (const auto& [name, bytes] : tile.SeparateFiles(baseName))
            folder.Write("base/" + name, std::string(bytes.begin(), bytes.end()));
        if (sorted)
        {
            mdbw::SrtTable_t table;
            table.sort_id = 0;
            table.sort_version = 0;
            table.chars['A'] = {{{5, 1, 1, 0, 0}}};
            table.chars['B'] = {{{6, 1, 1, 0, 0}}};
            const mdbw::Bytes_t srt = mdbw::SrtFile({table});
            folder.Write("base/" + baseName + ".SRT", std::string(srt.begin(), srt.end()));
        }

        for (std::uint32_t number = 1; number <= 3; ++number)
        {
            mdbw::TileValues_t values;
            values.map_id = 100 + number;
            values.north = gcFactoryLat + 4;
            values.south = gcFactoryLat;
            values.west = gcFactoryCentre + offsets[number - 1];
            values.east = number == 3 ? -0x7FFFF0 : values.west + 4;
            const std::string image = "0000000" + std::to_string(number);
            for (const auto& [name, bytes] : mdbw::MakeTile(values).SeparateFiles(image))
                folder.Write("product/" + image + "/" + name,
                             std::string(bytes.begin(), bytes.end()));
        }
        mpl::RegisterStandardStrategies();
        mpl::InstallHostFileHooks();
        mplt::AddBundleProduct(id, mpl::gcBundleFileSystem, folder.W("product"), folder.W("base"));
    }

    tst::ScratchFolder_t folder;
    std::uint32_t id;
};

geo::Position_t FactoryTestAt(std::int32_t lat24, std::int32_t lon24)
{
    return geo::Position_t(geo::Semicircle_t(lat24 * 256), geo::Semicircle_t(lon24 * 256));
}

const geo::Position_t gcFactoryInBase = FactoryTestAt(gcFactoryLat + 2, gcFactoryCentre - 0x3E);

// "opened " and the map id, or the failure's text.
std::string FactoryTestOpenAt(const mpl::MapFactory_t& factory, const geo::Position_t& position)
{
    try
    {
        return "opened " + std::to_string(factory.OpenMapAt(position, L"", 24).Id());
    }
    catch (const mpl::MapException_t& e)
    {
        return e.what();
    }
}
} // namespace

// Maps open at a position by coverage polygon and extents: the east edge is inside, a map across
// 180 degrees holds positions on both sides, and a miss lists the images tried.
TEST(MapFactoryTest, OpensTheMapWhoseExtentsHoldThePosition)
{
    const FactoryTestProduct_t product(0x015B0001, false);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.id);
    // No sort file: no sort table and no error.
    EXPECT_EQ(factory.SortWorkArea().srt_file, nullptr);
    factory.OpenBaseMap(gcFactoryInBase, 24, L"");
    ASSERT_TRUE(factory.BaseMap().IsOpen());

    const std::int32_t eastOfFirst = gcFactoryCentre - 0x40 + 4;
    const struct
    {
        std::int32_t lat, lon;
        std::uint32_t mapId;
    } inside[] = {
        {gcFactoryLat + 2, eastOfFirst, 101},            // east edge
        {gcFactoryLat + 4, gcFactoryCentre - 0x40, 101}, // north-west corner
        {gcFactoryLat + 2, gcFactoryCentre - 0x1E, 102},
        {gcFactoryLat + 2, 0x7FFFFD, 103},  // east of 180 degrees W
        {gcFactoryLat + 2, -0x800000, 103}, // 180 degrees W itself
    };
    for (const auto& c : inside)
        EXPECT_EQ(FactoryTestOpenAt(factory, FactoryTestAt(c.lat, c.lon)),
                  "opened " + std::to_string(c.mapId))
            << std::hex << c.lon;

    // One cell east of map 1 its polygon still meets the grown box, but its extents do not hold
    // the position; two cells east no polygon meets it.
    EXPECT_NE(FactoryTestOpenAt(factory, FactoryTestAt(gcFactoryLat + 2, eastOfFirst + 1))
                  .find("Labels (1):\n00000001\n"),
              std::string::npos);
    EXPECT_NE(FactoryTestOpenAt(factory, FactoryTestAt(gcFactoryLat + 2, eastOfFirst + 2))
                  .find("Labels (0):\nOpening map at (lat,lon): "),
              std::string::npos);
}

// A base map and its sort file named outside ASCII, listed by our folder database, serve the
// product as their ASCII twins do: the sort table is found and read, the base map opens at a
// position and is kept while it still covers it.
TEST(MapFactoryTest, ABaseMapNamedOutsideAsciiServesAsItsAsciiTwin)
{
    std::uint32_t productId = 0x01600001;
    for (const char* name : {"00000000", "Caf\u00e9", "\u6771\u4eac", "\u00d6sterr"})
    {
        SCOPED_TRACE(name);
        const FactoryTestProduct_t product(productId, true, name);
        productId += 0x10000;
        mpl::MapFactory_t factory = mpl::UniqueMapFactory();
        factory.ChangeProduct(product.id);
        ASSERT_NE(factory.SortWorkArea().srt_file, nullptr);
        ASSERT_NE(factory.SortWorkArea().image, nullptr);
        factory.OpenBaseMap(gcFactoryInBase, 24, L"");
        ASSERT_TRUE(factory.BaseMap().IsOpen());
        const mpl::Map_t& base = factory.BaseMap();
        EXPECT_EQ(win::WidePath(std::filesystem::path(name)), base.Name());
        EXPECT_EQ(mdb_chr_strncmp_lvls(&base.SortWorkArea(), "A", "B", 0xFFFF, 0), -1);
        const MDB_work_area_tag_type* const opened = &base.WorkArea();
        factory.VerifyBaseMap(gcFactoryInBase, 24);
        EXPECT_EQ(opened, &factory.BaseMap().WorkArea());
        EXPECT_EQ(
            FactoryTestOpenAt(factory, FactoryTestAt(gcFactoryLat + 2, gcFactoryCentre - 0x3E)),
            "opened 101");
    }
}

// ChangeProduct to the current product keeps everything, to 0 closes everything; the guard
// restores product, base map and bounding polygons changed in its scope.
TEST(MapFactoryTest, ChangingProductAndTheGuardThatRestoresIt)
{
    const FactoryTestProduct_t product(0x015C0001, true);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.id);
    ASSERT_NE(factory.SortWorkArea().srt_file, nullptr);
    ASSERT_NE(factory.SortWorkArea().image, nullptr);
    factory.OpenBaseMap(gcFactoryInBase, 24, L"");
    const geo::Box_t box(FactoryTestAt(gcFactoryLat + 4, gcFactoryCentre - 0x1C),
                         FactoryTestAt(gcFactoryLat, gcFactoryCentre - 0x40));
    factory.InitBoundingPolys(box);
    ASSERT_EQ(factory.BoundingPolys().size(), 2u);

    factory.ChangeProduct(product.id);
    EXPECT_TRUE(factory.BaseMap().IsOpen());
    EXPECT_EQ(factory.BoundingPolys().size(), 2u);
    EXPECT_EQ(mpl::TileFileHandleEstimate(factory, box), 16u);

    {
        const mpl::SmartMapFactory_t guard(factory);
        factory.ChangeProduct(0);
        EXPECT_EQ(factory.ProductId(), 0u);
        EXPECT_FALSE(factory.BaseMap().IsOpen());
        EXPECT_TRUE(factory.BoundingPolys().empty());
        EXPECT_TRUE(factory.BoundingPolysSearchBox().IsEmpty());
        EXPECT_EQ(factory.SortWorkArea().srt_file, nullptr);
        EXPECT_EQ(factory.SortWorkArea().image, nullptr);
    }
    EXPECT_EQ(factory.ProductId(), product.id);
    EXPECT_TRUE(factory.BaseMap().IsOpen());
    EXPECT_TRUE(factory.BoundingPolysSearchBox().Equals(box));
    EXPECT_EQ(factory.BoundingPolys().size(), 2u);
}

// A map keeps the factory's sort table bytes: after a product change its collation still reads
// them (a sanitizer build catches a read of freed bytes).
TEST(MapFactoryTest, AMapReadsItsSortTableAfterItsFactoryChangedProduct)
{
    const FactoryTestProduct_t product(0x015D0001, true);
    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product.id);
    factory.OpenBaseMap(gcFactoryInBase, 24, L"");
    const mpl::Map_t map = factory.OpenMap(2, glo::Optional_t<unsigned int>(), L"");
    const mpl::Map_t copy = map;
    const mpl::Map_t base = factory.BaseMap();
    factory.ChangeProduct(0);
    for (const mpl::Map_t* m : {&map, &base})
    {
        ASSERT_NE(m->SortWorkArea().image, nullptr);
        EXPECT_EQ(mdb_chr_strncmp_lvls(&m->SortWorkArea(), "A", "B", 0xFFFF, 0), -1);
        EXPECT_EQ(mdb_chr_strncmp_lvls(&m->SortWorkArea(), "B", "A", 0xFFFF, 0), 1);
    }
}
