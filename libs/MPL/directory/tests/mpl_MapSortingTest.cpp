// Which sort table a product's names use, settled once per product.
#include "MPL/factory/mpl_MapSorting.h"

#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/map/mpl_Map.h"

#include "TDB/tdb_ProductDir.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"

#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Installs a family of one product (without map directory) whose base-map folder holds the map
// "00000000" and the given sort files; returns the product id.
std::uint32_t MapSortingTestProduct(const tst::ScratchFolder_t& folder, std::uint16_t family,
                                    const std::vector<std::string>& sortFiles)
{
    // The folder carries the family number in decimal: family 0x41 uses "base65/" and 0x43
    // "base67/". The tests spell these names out, so a change here must be made there too.
    const std::string base = "base" + std::to_string(family) + "/";
    for (const auto& [file, bytes] : mdbw::MakeTile(mdbw::TileValues_t()).SeparateFiles("00000000"))
        folder.Write(base + file, std::string(bytes.begin(), bytes.end()));
    mdbw::SrtTable_t table;
    table.sort_id = 0;
    table.sort_version = 0;
    // All sort files of a product get the same bytes, so only the name in the result tells which
    // one was chosen.
    const mdbw::Bytes_t srt = mdbw::SrtFile({table});
    for (const std::string& name : sortFiles)
        folder.Write(base + name, std::string(srt.begin(), srt.end()));

    tdb::Family_t installed;
    installed.mId = family;
    installed.mFileSystemType = mpl::gcBundleFileSystem;
    tdb::Product_t product(L"Sorted", folder.W("maps"), folder.W(base), L"", {}, {}, {}, false, 0,
                           tdb::eBundle, {}, false);
    // The high half ties the product to its family: 0x41 gives 0x410001. It is set before
    // AddProduct, so that the directory receives the finished id.
    product.mId = std::uint32_t{family} << 16 | 1;
    tdb::ProductDir().AddProduct(installed, product);
    return product.mId;
}

// Call this first, inside the fresh process and before MapSortingTestProduct: it changes static
// and global state that would otherwise stay for later tests.
void MapSortingTestSetUp()
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    mpl::RegisterStandardStrategies();
}

// The sort file named like a map is used; the entry is made once and outlives its files.
TEST(MapSortingTest, TwoFindsLoadOnceAndReturnEqualCopies)
{
    tst::InFreshProcess(
        []
        {
            MapSortingTestSetUp();
            const tst::ScratchFolder_t folder;
            const std::uint32_t product = MapSortingTestProduct(folder, 0x41, {"00000000.SRT"});
            const mpl::MapSortInfo_t first = mpl::MapSorting().Find(product);
            EXPECT_EQ("00000000", first.mSortFileName);
            EXPECT_EQ(0u, first.mFromDirectory);
            EXPECT_EQ(1252, first.mCodePage);

            // "base65" is the folder of family 0x41. With the map and sort file gone, the second
            // Find can only succeed from the entry made by the first.
            std::filesystem::remove_all(folder.Path("base65"));
            const mpl::MapSortInfo_t second = mpl::MapSorting().Find(product);
            EXPECT_EQ(first.mSortFileName, second.mSortFileName);
            EXPECT_EQ(first.mCodePage, second.mCodePage);
            EXPECT_EQ(first.mSortId, second.mSortId);
            EXPECT_EQ(first.mFromDirectory, second.mFromDirectory);
        });
}

// Only the first sort file counts: one named like no map gives no sort table, even when a later
// one would match.
TEST(MapSortingTest, AFirstSortFileMatchingNoMapGivesNoName)
{
    tst::InFreshProcess(
        []
        {
            MapSortingTestSetUp();
            const tst::ScratchFolder_t folder;
            // "0.SRT" comes first in a sorted list, because '.' orders before '0'. It matches no
            // map, as the only one is "00000000", and the search for a name ends there.
            const std::uint32_t product =
                MapSortingTestProduct(folder, 0x42, {"0.SRT", "00000000.SRT"});
            EXPECT_EQ("", mpl::MapSorting().Find(product).mSortFileName);
        });
}

TEST(MapSortingTest, TheSortIdsTopBitIsCleared)
{
    tst::InFreshProcess(
        []
        {
            MapSortingTestSetUp();
            const tst::ScratchFolder_t folder;
            const std::uint32_t product = MapSortingTestProduct(folder, 0x43, {});
            // "base67" belongs to family 0x43, installed here without sort files, since the sort
            // id is written by hand below.
            const mpl::MapsDatabase_t database(new mpl::FolderMapsDatabase_t(folder.W("base67")));
            const mpl::Map_t map(product, database, L"00000000", L"");
            // Set directly in the map's work area: 0x8005 is the top bit plus 5, and 5 must
            // remain. The sort file name is simply the one passed in.
            map.WorkArea().lbl.sort_id = 0x8005;
            const mpl::MapSortInfo_t fromMap(map, L"S");
            EXPECT_EQ(5, fromMap.mSortId);
            EXPECT_EQ("S", fromMap.mSortFileName);

            // Never opened, yet it has a work area to write to, which is all this constructor
            // needs: 0x8006 becomes 6.
            const mpl::MapDirectory_t directory;
            directory.WorkArea().sort_id = 0x8006;
            const mpl::MapSortInfo_t fromDirectory(directory);
            EXPECT_EQ(6, fromDirectory.mSortId);
            // Tells the two sources apart: 1 for a directory, where the entry found through a map
            // in the first test has 0.
            EXPECT_EQ(1u, fromDirectory.mFromDirectory);
        });
}
} // namespace
