/*
 * Checks how a region directory turns group and tile records into a tree, which trees it refuses,
 * and what it reports about regions. Files are built in memory and read through ReadRegions, while
 * BadRegionsText turns a refusal into text that a table can compare. Whether file names and sizes
 * are kept depends on a process-wide switch, so tests that need them hold a MapInstallation_t
 * during the read. The product name lookup is global too, and its test sets it back to null at the
 * end.
 */
#include "TDB/tdb_RegionDir.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_Region.h"

#include "tdb_TdbBuilder.h"

#include "BIN/bin_stringstream.h"
#include "WIN/win_Encoding.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using tdb::test::RegionBody;
using tdb::test::TdbBuilder;
using tdb::test::TileBody;

// Reads the region run of the file into the directory, texts in code page 1252.
void ReadRegions(tdb::RegionDir_t& dir, const TdbBuilder& file)
{
    bin::stringstream in(file.Bytes());
    // Set before the read, since region names are decoded during it.
    in.encodingg(win::gcEncodingWindowsLatin1);
    dir.Read(in);
}

// Gives the reason for a refused installation, or "read" when the directory accepts the file.
// Other exceptions pass through and fail the test.
std::wstring BadRegionsText(const TdbBuilder& file)
{
    glo::SmartPtr_t<tdb::RegionDir_t> dir(new tdb::RegionDir_t);
    try
    {
        ReadRegions(*dir, file);
    }
    catch (const tdb::BadProductInstallation_t& e)
    {
        return e.Reason();
    }
    return L"read";
}

// Keeps file details while a test runs.
class MapInstallation_t
{
public:
    explicit MapInstallation_t(bool allow) { tdb::AllowMapInstallation(allow); }
    // Runs on an early return from a failed ASSERT too. It sets the switch to false rather than to
    // its earlier value, so these objects should not be nested.
    ~MapInstallation_t() { tdb::AllowMapInstallation(false); }
};

TEST(RegionDir, AGroupAndTwoTilesFormATree)
{
    const MapInstallation_t allow(true);
    glo::SmartPtr_t<tdb::RegionDir_t> dir(new tdb::RegionDir_t);
    // Set before reading; the regions are expected to report this id, though their records don't
    // contain it.
    dir->ProductId(0x00010001);
    ReadRegions(*dir, TdbBuilder()
                          .Record('B', RegionBody(1, 0, 0, 0, 0, 0, "Group"))
                          .Record('L', TileBody(2, 1, 0x3000, 0x3000, 0x1000, 0x1000, {10, 5}))
                          .Record('L', TileBody(3, 1, 0x2000, 0x5000, -0x1000, 0x2000, {20}))
                          .Record('Z', tst::LeBytes_t()));

    EXPECT_EQ(dir->Regions().size(), 3u);
    const auto& group = dynamic_cast<const tdb::CompositeRegion_t&>(dir->Region(1));
    ASSERT_EQ(group.SubRegions().Regions().size(), 2u);
    EXPECT_EQ(group.SubRegions().Regions().begin()->first, 2u);
    EXPECT_EQ(dir->LeafRegionCount(), 2u);
    // The size of a tile is the sum of its file sizes: 10 + 5.
    EXPECT_EQ(dir->Region(2).Size(), 15u);
    EXPECT_EQ(dir->Region(3).ProductId(), 0x00010001u);
    // The box joins the two tiles: the larger north and east, the smaller south and west. The
    // group's own zeros don't count, or west would be 0 instead of 0x1000.
    const geo::Box_t box = dir->BuildBoundingBox();
    EXPECT_EQ(box.North().Value(), 0x3000);
    EXPECT_EQ(box.East().Value(), 0x5000);
    EXPECT_EQ(box.South().Value(), -0x1000);
    EXPECT_EQ(box.West().Value(), 0x1000);
    EXPECT_EQ(dir->Size(), 0u) << "a group reports the size of its parentless sub-regions";
    EXPECT_TRUE(dir->Region(2) < dir->Region(3));
}

// A parent must be a group that was read before its child, and ids are unique across groups and
// tiles. The two shortened bodies have a matching record length but lack a required field, whereas
// the cut record announces its full length and the file ends after 10 bytes.
TEST(RegionDir, BrokenTreesAreBadInstallations)
{
    const tst::LeBytes_t tile = TileBody(2, 0, 1, 1, 0, 0, {10});
    struct Row_t
    {
        const char* what;
        TdbBuilder file;
        const wchar_t* text;
    };
    const Row_t rows[] = {
        {"parent after its child",
         TdbBuilder()
             .Record('L', TileBody(2, 1, 1, 1, 0, 0, {10}))
             .Record('B', RegionBody(1, 0, 0, 0, 0, 0, "Group")),
         L"Can't find parent region"},
        {"a tile as parent",
         TdbBuilder().Record('L', tile).Record('L', TileBody(3, 2, 1, 1, 0, 0, {10})),
         L"Parent region is a map tile"},
        {"one id twice",
         TdbBuilder().Record('L', tile).Record('B', RegionBody(2, 0, 0, 0, 0, 0, "G")),
         L"Duplicate region"},
        {"group without its name",
         TdbBuilder().Record('B', tst::LeBytes_t().U32(1).U32(0).Fill(16)),
         L"Error reading record"},
        {"tile without its disk",
         TdbBuilder().Record('L', tst::LeBytes_t(tile.Str()).Cut(tile.Size() - 1)),
         L"Error reading record"},
        {"record cut", TdbBuilder().CutRecord('L', tile, 10), L"Error reading record"},
    };
    for (const Row_t& row : rows)
        EXPECT_EQ(BadRegionsText(row.file), row.text) << row.what;
}

TEST(RegionDir, FileDetailsAreKeptOnlyWhileMapInstallationIsAllowed)
{
    tst::LeBytes_t full = TileBody(2, 0, 1, 1, 0, 0, {100, 200, 300, 400});
    // The optional tail: a first pair 4, 5, the MDR size 77, one name for each of the four sizes,
    // then a count of 2 and the further pairs 6, 7 and 8, 9. That makes three pairs in all.
    full.U8(4).U8(5).U32(77).CText("A.NOD").CText("B.DEM").CText("C.RGN").CText("D.nod");
    full.U16(2).U8(6).U8(7).U8(8).U8(9);
    const auto tileOf = [](const TdbBuilder& file)
    {
        glo::SmartPtr_t<tdb::RegionDir_t> dir(new tdb::RegionDir_t);
        ReadRegions(*dir, file);
        // Returns a copy, because the directory is released when the lambda ends.
        return tdb::LeafRegion_t(dynamic_cast<const tdb::LeafRegion_t&>(dir->Region(2)));
    };
    {
        const MapInstallation_t allow(true);
        const tdb::LeafRegion_t tile = tileOf(TdbBuilder().Record('L', full));
        EXPECT_EQ(tile.Size(), 1000u);
        ASSERT_EQ(tile.Files().size(), 4u);
        EXPECT_EQ(tile.Files()[1].mName, L"B.DEM");
        EXPECT_EQ(tile.SizeOfNodFiles(), 100u) << "a lower-case .nod is not counted";
        EXPECT_EQ(tile.SizeOfDemFiles(), 200u);
        EXPECT_EQ(tile.MdrSize(), 77u);
        ASSERT_EQ(tile.RgnSubRgns().size(), 3u);
        EXPECT_EQ(tile.RgnSubRgns()[2].mSubRegion, 9);

        // Without the tail the sizes still give two files, but their names are empty.
        const tdb::LeafRegion_t bare =
            tileOf(TdbBuilder().Record('L', TileBody(2, 0, 1, 1, 0, 0, {100, 200})));
        ASSERT_EQ(bare.Files().size(), 2u);
        EXPECT_EQ(bare.Files()[0].mName, L"");
        EXPECT_TRUE(bare.RgnSubRgns().empty());
        EXPECT_EQ(bare.MdrSize(), 0u);
    }
    // The guard's scope has ended, so this read keeps no file details. The reader must still step
    // over the names to reach the later pairs.
    const tdb::LeafRegion_t tile = tileOf(TdbBuilder().Record('L', full));
    EXPECT_EQ(tile.Size(), 0u);
    EXPECT_TRUE(tile.Files().empty());
    EXPECT_EQ(tile.RgnSubRgns().size(), 3u) << "the names are skipped, the pairs still read";
}

TEST(RegionDir, AbsentRegionsNameTheProductOrThePatch)
{
    glo::SmartPtr_t<tdb::RegionDir_t> dir(new tdb::RegionDir_t);
    dir->ProductId(6);
    // This region id has an exception type of its own, unlike the 12 used below.
    EXPECT_THROW(dir->Region(5622024), tdb::RegionDir_t::NeedUSQuarrowBasemapPatch_t);
    try
    {
        dir->Region(12);
        FAIL();
    }
    catch (const tdb::RegionDir_t::RegionNotFound_t& e)
    {
        EXPECT_EQ(e.Reason(), L"\nProduct 6 not found.\n\nRegion ID: 12");
    }
    // With a lookup installed, the message gives the name it returns and asks for a re-install;
    // without one it could give just the product id.
    tdb::SetProductNameLookup(
        [](std::uint32_t id)
        { return glo::Optional_t<std::wstring>(L"Product " + std::to_wstring(id)); });
    try
    {
        dir->Region(12);
        FAIL();
    }
    catch (const tdb::RegionDir_t::RegionNotFound_t& e)
    {
        EXPECT_EQ(e.Reason(), L"\nPlease re-install the following map product: \nProduct Name: "
                              L"Product 6\nRegion ID: 12");
    }
    tdb::SetProductNameLookup(nullptr);
}

TEST(RegionDir, TheRegionTableListsEveryRegionInIdOrder)
{
    // Needed for the size and file columns; with the switch off, the tile would report size 0 and
    // no files.
    const MapInstallation_t allow(true);
    glo::SmartPtr_t<tdb::RegionDir_t> dir(new tdb::RegionDir_t);
    tst::LeBytes_t tile = TileBody(2, 1, 4, 3, 2, 1, {100});
    tile.U8(1).U8(2).U32(5).CText("A.RGN");
    ReadRegions(*dir,
                TdbBuilder().Record('B', RegionBody(1, 0, 8, 7, 6, 5, "G")).Record('L', tile));
    std::wostringstream table;
    dir->Write(table);
    EXPECT_EQ(table.str(), L"\nRegion\tID\tParent ID\tNE Lat\tNE Lon\tSW Lat\tSW Lon\tSize\tDisk\t"
                           L"MDR Size\tRoot File Count\tRgn,SubRgn\tFile Name,Size\n"
                           L"G\t1\t0\t8\t7\t6\t5\t\t\n"
                           L"Tile\t2\t1\t4\t3\t2\t1\t100\t0\t5\t1\t1,2; \tA.RGN,100; \n");
}
} // namespace
