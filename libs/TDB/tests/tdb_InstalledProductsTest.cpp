// The installed products, tiles and reports of a data folder, each built in a process of its
// own since the catalogue's objects live until the process ends.
#include "TDB/tdb_InstalledProducts.h"
#include "TDB/linux/tdb_BundleLocations.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_InstalledMaps.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_ProductUtilities.h"
#include "TDB/tests/tdb_ProductFixture.h"
#include "TST/tst_FreshProcess.h"

#include "GEO/geo_Polyline.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceFolder.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdlib.h>
#include <string>
#include <vector>

namespace
{
using tdb::test::SignedProductFile;
using tdb::test::TileBox_t;
using tdb::test::WriteBundle;

// Sets an environment variable until the end of the scope.
class InstalledEnvironment_t
{
public:
    InstalledEnvironment_t(const char* name, const std::string& value) : mName(name)
    {
        // The old value is copied before setenv, which may invalidate the returned pointer. A
        // variable that was not set is unset again at the end of the scope.
        if (const char* saved = std::getenv(name))
            mSaved = saved;
        setenv(name, value.c_str(), 1);
    }
    ~InstalledEnvironment_t()
    {
        if (mSaved)
            setenv(mName, mSaved->c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char* mName;
    std::optional<std::string> mSaved;
};

// The maps folder of the test tree's data folder, made afresh.
std::filesystem::path FreshMapsFolder()
{
    // The tests share one tree. Bundles left by an earlier test would otherwise join the catalogue
    // of the next one.
    const std::filesystem::path maps = win::test::TestTree().Root() / "data" / "Orvelt" / "Maps";
    std::filesystem::remove_all(maps);
    std::filesystem::create_directories(maps);
    return maps;
}

TEST(InstalledProducts, BundlesAreFoundInFolderOrderAndBadOnesSkipped)
{
    const win::test::ScratchFolder_t scratch;
    // A product id holds the family in its upper 16 bits and the product's number in the lower:
    // 0x10001 is product 1 of family 1. This bundle and the next claim the same ids in different
    // folders, and the ending in capitals must be recognized too.
    WriteBundle(scratch.Path("first/Topo.OMAP"), 1, "First", SignedProductFile(0x10001, "T"));
    WriteBundle(scratch.Path("second/Again.omap"), 1, "Second", SignedProductFile(0x10001, "T"));
    scratch.Write("second/Bad.omap/readme.txt", "no description");
    WriteBundle(scratch.Path("second/Later.omap"), 2, "Later", SignedProductFile(0x20001, "L"));
    // Neither the folder that doesn't exist nor the bundle without a description stops the
    // reading: "Later", which follows them, is still found.
    const tdb::InstalledProducts_t installed(
        {scratch.W("first"), scratch.W("missing"), scratch.W("second")});
    ASSERT_EQ(installed.FamilyInfo().size(), 2u);
    EXPECT_EQ(installed.FamilyInfo().at(1).mName, L"First") << "the first folder is read first";
    EXPECT_EQ(installed.FamilyInfo().at(2).mName, L"Later");
    EXPECT_EQ(installed.ProductInfo().count(0x20001), 1u);
}

TEST(InstalledProducts, TheResourcesComeBeforeTheDataFolders)
{
    const win::test::TestTree_t& tree = win::test::TestTree();
    const InstalledEnvironment_t resources("KELVANE_RESOURCES", (tree.Root() / "res").string());
    const std::vector<std::wstring> folders = tdb::ProductBundleFolders();
    ASSERT_EQ(folders.size(), 4u);
    EXPECT_EQ(folders[0], win::WidePath(tree.Root() / "res" / "Maps"));
    EXPECT_EQ(folders[1], win::WidePath(tree.Root() / "data" / "Orvelt" / "Maps"));

    const tdb::BundleLocations_t locations;
    std::vector<int> kinds;
    for (const auto& [kind, folder] : locations.Locations())
        kinds.push_back(kind);
    // The locations keep an order of their own and are not sorted by kind: 2 stands before 0.
    EXPECT_EQ(kinds, (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(locations.Locations()[3].second,
              win::WidePath(tree.Root() / "share2" / "Orvelt" / "Maps"));
}

TEST(InstalledProducts, AFolderOfBundlesBecomesTheCatalogue)
{
    tst::InFreshProcess(
        []
        {
            const std::filesystem::path maps = FreshMapsFolder();
            const win::test::TestTree_t& tree = win::test::TestTree();
            // Each row is a tile's north, east, south and west side, and the tiles are numbered
            // from 1 in this order. The fourth has its west side at 0x7FFFF000 and its east side
            // at -0x7FFFF000, so it lies across 180 degrees.
            WriteBundle(maps / "Topo.omap", 1, "Topo",
                        SignedProductFile(0x10001, "Topo v2", 407,
                                          {{0x1000, 0x1000, 0, 0},
                                           {0x3000, 0x3000, 0x2000, 0x2000},
                                           {-0x5000, -0x5000, -0x6000, -0x6000},
                                           {0x1000, -0x7FFFF000, 0, 0x7FFFF000}}));
            const std::wstring lakes = WriteBundle(
                maps / "Lakes.omap", 2, "Lakes", SignedProductFile(0x20001, "Lakes 2012", 5),
                "<Files><File id=\"Trails\">t.db</File></Files>");
            using tdb::test::WriteCatalogueFile;
            WriteCatalogueFile(maps / "Lakes.omap/P1/lang/enu/notice.txt", "localized");
            WriteCatalogueFile(maps / "Lakes.omap/P1/notice.txt", "plain");
            // Names for the product added further down, whose tiles are counted by file: leading
            // zeros, a name without digits, and an ending in capitals.
            WriteCatalogueFile(maps / "tiles/00012345.img", "");
            WriteCatalogueFile(maps / "tiles/abc.img", "");
            WriteCatalogueFile(maps / "tiles/7.IMG", "");

            const std::filesystem::path resources = tree.Root() / "res";
            const std::wstring base = WriteBundle(resources / "Maps" / "App.omap", 3, "Base",
                                                  SignedProductFile(0x30001, "B"));
            // The schemas are copied before the variable moves the resources into the test tree,
            // which has none of its own.
            for (const char* schema : {"MapProductv1.xsd", "MapProductv2.xsd"})
                std::filesystem::copy_file(win::ResourceFolder() / schema, resources / schema);
            // Has to be set before the first call of ProductDir, which builds the catalogue from
            // the folders as they are then. It needs no restoring, as the process ends with the
            // test.
            setenv("KELVANE_RESOURCES", resources.c_str(), 1);

            tdb::ProductDir_t& directory = tdb::ProductDir();
            std::vector<std::uint32_t> ids;
            for (const auto& [id, product] : directory.Products())
                ids.push_back(id);
            EXPECT_EQ(ids, (std::vector<std::uint32_t>{0x10001, 0x20001, 0x30001}));
            EXPECT_EQ(tdb::BundleLocations().DefaultApplicationProduct(), base + L"P1/base/");

            // Custom drawing is asked by family, not by product: the answer is yes for family 2
            // only, so "Lakes" alone reports Yes.
            tdb::SetCustomDrawTypesOpenQuery([](std::uint16_t family) { return family == 2; });
            const std::wstring block = L"\nMap Type: Bundle\n";
            // Ids are printed in decimal, so 0x10001 is 65537. Versions are shown in hundredths
            // with two digits: 407 becomes 4.07 and 5 becomes 0.05.
            EXPECT_EQ(tdb::GetProductsString(),
                      L"\nInstalled Map Products:\n\n"
                      L"Map Name: Topo v2 (Orvelt Product)\nMap Id: 65537\nMap Version: 4.07" +
                          block +
                          L"Custom Drawn Map: No\nDigital Elevation Model: No\n\n"
                          L"Map Name: Lakes 2012 (Orvelt Product)\nMap Id: 131073\n"
                          L"Map Version: 0.05" +
                          block +
                          L"Custom Drawn Map: Yes\nDigital Elevation Model: No\n\n"
                          L"Map Name: B (Orvelt Product)\nMap Id: 196609\nMap Version: 3.10" +
                          block + L"Custom Drawn Map: No\nDigital Elevation Model: No\n\n");
            tdb::SetCustomDrawTypesOpenQuery(nullptr);

            // Lakes lists a Trails file in its description and Topo doesn't. A product that isn't
            // in the catalogue gives false and no exception.
            EXPECT_TRUE(tdb::SupportsNamedTrails(0x20001));
            EXPECT_FALSE(tdb::SupportsNamedTrails(0x10001));
            EXPECT_FALSE(tdb::SupportsNamedTrails(0x70001));
            // The file in the language folder is preferred over the plain one beside it. The base
            // bundle has no localized file, so there the path comes back as it was given.
            EXPECT_EQ(tdb::FindNoticeFile(lakes + L"P1/notice.txt"),
                      lakes + L"P1/lang/enu/notice.txt");
            EXPECT_EQ(tdb::FindNoticeFile(base + L"P1/notice.txt"), base + L"P1/notice.txt");

            // Every tile of a bundle product counts as installed.
            const tdb::Product_t& topo = directory.FindProduct(0x10001);
            // Region 99 isn't among the four tiles. The reason must name the product too, so that
            // a message from a tile directory can be traced to its map.
            try
            {
                topo.mRegionDir->Region(99);
                ADD_FAILURE();
            }
            catch (const tdb::RegionDir_t::RegionNotFound_t& e)
            {
                EXPECT_NE(e.Reason().find(L"Product Name: Topo v2\nRegion ID: 99"),
                          std::wstring::npos)
                    << e.Reason();
            }
            // Starts with two tiles already listed. The line runs from tile 1 into tile 2, and
            // these are merged in: the result is sorted, 3 and 9 stay although the line doesn't
            // meet them.
            std::vector<unsigned int> tiles{9, 3};
            const std::vector<geo::Position_t> line{
                geo::Position_t(geo::Semicircle_t(0x800), geo::Semicircle_t(0x800)),
                geo::Position_t(geo::Semicircle_t(0x2800), geo::Semicircle_t(0x2800))};
            tdb::GetIntersectingRegions(geo::Polyline_t(line.begin(), line.end()), topo, tiles);
            EXPECT_EQ(tiles, (std::vector<unsigned int>{1, 2, 3, 9}));
            // A short segment across 180 degrees meets the tile there, and nothing between.
            const std::vector<geo::Position_t> across{
                geo::Position_t(geo::Semicircle_t(0x800), geo::Semicircle_t(0x7FFFFF00)),
                geo::Position_t(geo::Semicircle_t(0x800), geo::Semicircle_t(-0x7FFFFF00))};
            // Cleared because the call adds to what is there. From 0x7FFFFF00 to -0x7FFFFF00 is
            // just 0x200 semicircles across 180 degrees; taken the long way round, the line would
            // also cross tile 1.
            tiles.clear();
            tdb::GetIntersectingRegions(geo::Polyline_t(across.begin(), across.end()), topo, tiles);
            EXPECT_EQ(tiles, std::vector<unsigned int>{4});
            tiles.clear();
            tdb::GetRegions(topo, tiles);
            EXPECT_EQ(tiles, (std::vector<unsigned int>{1, 2, 3, 4}));
            // 4242 is no tile of the product, so for a bundle the number isn't checked against its
            // tiles. Product 0 contains nothing.
            EXPECT_TRUE(tdb::InstalledMaps().Contain(0x10001, 4242));
            EXPECT_FALSE(tdb::InstalledMaps().Contain(0, 1));

            // A product whose tiles are installed one file at a time.
            tdb::Family_t family;
            family.mId = 9;
            tdb::Product_t byFile(0x90001);
            // This flag makes the files in the product path decide which tiles are installed,
            // where the bundles above count as complete.
            byFile.mTilesByFile = true;
            byFile.mProductPath = win::WidePath(maps / "tiles");
            directory.AddProduct(family, byFile);
            const tdb::InstalledMaps_t::Maps_t& loaded = tdb::InstalledMaps().Load(0x90001);
            EXPECT_FALSE(loaded.mAll);
            // "00012345.img" gives 12345, "7.IMG" gives 7, and "abc.img", which has no digits,
            // gives 0.
            EXPECT_EQ(loaded.mMaps, (std::set<std::uint32_t>{0, 7, 12345}));
            EXPECT_TRUE(tdb::InstalledMaps().Contain(0x90001, 12345));
            EXPECT_FALSE(tdb::InstalledMaps().Contain(0x90001, 12));

            // The first request for an unknown product throws but leaves an empty entry behind.
            // The later requests find that entry and return it, so the order of these three checks
            // matters.
            EXPECT_THROW(tdb::InstalledMaps().Load(0x80001), tdb::ProductDir_t::ProductNotFound_t);
            EXPECT_FALSE(tdb::InstalledMaps().Load(0x80001).mAll);
            EXPECT_TRUE(tdb::InstalledMaps().Load(0x80001).mMaps.empty());

            tdb::VersionedProducts_t versioned;
            directory.GetVersionedProducts(versioned);
            // "Topo v2" is cut before " v2" and "Lakes 2012" before its four digits, which gives
            // the two keys.
            EXPECT_EQ(versioned.at(L"Topo").LatestVersionProduct().mId, 0x10001u);
            EXPECT_EQ(versioned.at(L"Lakes").LatestVersionProductIdForUnitId(7).Value(), 0x20001u);
        });
}

// Reports must come even when the catalogue cannot be built: they never end the program.
TEST(InstalledProducts, ABrokenBundleGivesTheReportNone)
{
    tst::InFreshProcess(
        []
        {
            // The other bundles pair family n with product number 1; 0x10002 breaks that pair.
            // Unlike a bundle without a description, which is skipped, this one keeps the
            // catalogue from being built.
            WriteBundle(FreshMapsFolder() / "Wrong.omap", 1, "Wrong",
                        SignedProductFile(0x10002, "W"));
            EXPECT_EQ(tdb::GetProductsString(), L"None");
            // Asked again, the catalogue fails again: the first attempt behind the report left
            // nothing half built that would be returned now.
            EXPECT_THROW(tdb::ProductDirWithoutHandler(), tdb::BadProductInstallation_t);
        });
}

// Everything else that builds the catalogue ends the program over a broken installation.
TEST(InstalledProducts, ABrokenBundleEndsTheProgramThroughTheHandler)
{
    // In this style the test program is started again for the child, so the child builds its
    // catalogue from nothing, whatever earlier tests did in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            WriteBundle(FreshMapsFolder() / "Wrong.omap", 1, "Wrong",
                        SignedProductFile(0x10002, "W"));
            tdb::ProductDir();
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(InstalledProducts, NoProductGivesNoneUntilTheNoMapProductIsAllowed)
{
    tst::InFreshProcess(
        []
        {
            // Leaves an empty maps folder, so there is no bundle of the user's to find.
            FreshMapsFolder();
            EXPECT_EQ(tdb::GetProductsString(), L"None");
            EXPECT_THROW(tdb::ProductDir(), tdb::NoProductsInstalled_t);
            EXPECT_THROW(tdb::BundleLocations().DefaultApplicationProduct(),
                         tdb::NoProductsInstalled_t);
            // The failures above are not remembered: once the no-map product is allowed, the next
            // call builds the directory.
            tdb::ProductDir_t::AllowNoMap(true);
            EXPECT_EQ(tdb::GetProductsString(), L"\nInstalled Map Products:\n\n");
            // The one product is the no-map product. It is counted here, yet the report above
            // shows only its heading.
            EXPECT_EQ(tdb::ProductDir().Products().size(), 1u);
            try
            {
                // Still fails, but with another exception: the directory now exists, and it is the
                // search in it that finds no application product.
                tdb::BundleLocations().DefaultApplicationProduct();
                ADD_FAILURE();
            }
            catch (const tdb::ProductDir_t::ProductNotFound_t& e)
            {
                EXPECT_EQ(e.Reason(), L"Product 0 not found.\n");
            }

            // The application's folder is found in a base-map folder of other letter case.
            std::wstring shouting = win::WidePath(win::ResourceFolder() / "Maps" / "app.omap/");
            // Raises only the letters a to z, by the 32 that separate them from A to Z, and leaves
            // the rest of the path as it is.
            std::transform(shouting.begin(), shouting.end(), shouting.begin(),
                           [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - 32 : c; });
            tdb::Family_t family;
            family.mId = 4;
            // The third argument is the base-map folder, here with the application's folder spelt
            // in capitals.
            tdb::Product_t product(L"App", L"/p/", shouting + L"base/", L"", {}, {}, {}, false, 0,
                                   tdb::eBundle, {}, false);
            product.mId = 0x40001;
            tdb::ProductDir().AddProduct(family, product);
            // The folder is recognized regardless of case but returned in the product's own
            // spelling.
            EXPECT_EQ(tdb::BundleLocations().DefaultApplicationProduct(), shouting + L"base/");
        });
}
} // namespace
