// The map utilities beside the directory-search map cache, and the cache over the maps of two
// families.
#include "MPL/factory/mpl_MdrMapCache.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/directory/mpl_MapDirectory.h"

#include "TDB/tdb_ProductDir.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/index/mdb_Mdr.h"
#include "WIN/tests/win_TestTree.h"
#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(MdrMapCacheTest, CityTypes)
{
    const struct
    {
        unsigned short type;
        bool city;
    } cases[] = {{0x0000, false}, {0x0001, true}, {0x000D, true},
                 {0x000E, false}, {0x0114, true}, {0x0115, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.city, mpl::IsMapResultACity(c.type)) << c.type;
}

TEST(MdrMapCacheTest, MapOfAFamilyWithoutIndexNamesFamilyAndMap)
{
    // Family 0 leaves the thread's index empty.
    try
    {
        mpl::FindMapInFamily(0, 12345);
        FAIL();
    }
    catch (const mpl::MapException_t& e)
    {
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find("FindMapInFamily\nFamily id: 0\nMap id: 12345\n"))
            << e.what();
    }
}

namespace
{
constexpr std::uint16_t gcCacheFamilyA = 0xE1;
constexpr std::uint16_t gcCacheFamilyB = 0xE2;

std::uint32_t CacheTestProduct(std::uint16_t family)
{
    return static_cast<std::uint32_t>(family) << 16 | 1;
}

std::uint32_t CacheTestMapId(std::uint16_t family, std::uint32_t number)
{
    return static_cast<std::uint32_t>(family) << 12 | number;
}

// A family of writer-made maps 1..count in its product's folder, its map index, and a
// directory whose map records 1..count name them.
void CacheTestFamily(const tst::ScratchFolder_t& folder, std::uint16_t family, std::uint32_t count,
                     mpl::MapDirectory_t& directory)
{
    const std::string name = std::to_string(family);
    tst::LeBytes_t index;
    index.Text("Midx").U16(100).U32(12).U32(count);
    mdbw::Bytes_t records;
    for (std::uint32_t number = 1; number <= count; ++number)
    {
        mdbw::TileValues_t values;
        values.map_id = CacheTestMapId(family, number);
        char image[9];
        std::snprintf(image, sizeof image, "%08u", number);
        for (const auto& [file, bytes] : mdbw::MakeTile(values).SeparateFiles(image))
            folder.Write(name + "/" + image + "/" + file, std::string(bytes.begin(), bytes.end()));
        index.U32(values.map_id).U32(CacheTestProduct(family)).U32(number);
        const mdbw::Bytes_t record = mdbw::Le32(values.map_id);
        records.insert(records.end(), record.begin(), record.end());
    }
    mdbw::MdrWriter_t mdr;
    mdr.PutTable(29, records, 4);
    const mdbw::Bytes_t mdrBytes = mdr.Bytes();
    folder.Write(name + "-mdr/FAMILY.MDR", std::string(mdrBytes.begin(), mdrBytes.end()));

    tdb::Family_t installed;
    installed.mId = family;
    installed.mFileSystemType = mpl::gcBundleFileSystem;
    installed.mIdxPath = folder.Write(name + ".idx", index.Str());
    tdb::Product_t product(L"Cache", folder.W(name), folder.W("base"), L"", {}, {}, {}, false, 0,
                           tdb::eBundle, {}, false);
    product.mId = CacheTestProduct(family);
    tdb::ProductDir().AddProduct(installed, product);
    directory.Open(family,
                   mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(folder.W(name + "-mdr"))),
                   L"FAMILY.MDR");
}

MDB_work_area_tag_type* CacheTestLoad(mpl::MapDirectory_t& directory, std::uint32_t record)
{
    EXPECT_EQ(mpl::MdrMapCacheLoad(&directory.WorkArea(), record), 0) << record;
    MDB_work_area_tag_type* lent = directory.WorkArea().map_wa;
    mpl::MdrMapCacheRelease(&directory.WorkArea());
    return lent;
}
} // namespace

// A record's map opens once; the 65th map evicts the least recently used; record numbers of two
// families name different maps.
TEST(MdrMapCacheTest, SixtyFourMapsPerThreadKeyedByFamilyAndRecord)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    mpl::RegisterStandardStrategies();
    const tst::ScratchFolder_t folder;
    for (const auto& [file, bytes] : mdbw::MakeTile(mdbw::TileValues_t()).SeparateFiles("00000000"))
        folder.Write("base/" + file, std::string(bytes.begin(), bytes.end()));
    // Both products sort with it: each change of the factory's product frees the old table.
    mdbw::SrtTable_t table;
    table.sort_id = 0;
    table.sort_version = 0;
    table.chars['A'] = {{{5, 1, 1, 0, 0}}};
    table.chars['B'] = {{{6, 1, 1, 0, 0}}};
    const mdbw::Bytes_t srt = mdbw::SrtFile({table});
    folder.Write("base/00000000.SRT", std::string(srt.begin(), srt.end()));
    mpl::MapDirectory_t a;
    mpl::MapDirectory_t b;
    CacheTestFamily(folder, gcCacheFamilyA, 65, a);
    CacheTestFamily(folder, gcCacheFamilyB, 1, b);
    ASSERT_TRUE(a.IsOpen());
    ASSERT_TRUE(b.IsOpen());

    MDB_work_area_tag_type* first = CacheTestLoad(a, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id.map_id, CacheTestMapId(gcCacheFamilyA, 1));
    MDB_work_area_tag_type* fromB = CacheTestLoad(b, 1);
    ASSERT_NE(fromB, nullptr);
    EXPECT_EQ(fromB->id.map_id, CacheTestMapId(gcCacheFamilyB, 1));
    // A's map, cached before the factory moved to B's product, still collates with its table.
    ASSERT_NE(first->srt_wa.image, nullptr);
    EXPECT_EQ(mdb_chr_strncmp_lvls(&first->srt_wa, "A", "B", 0xFFFF, 0), -1);
    // Cached: the same work area, again after another record was lent.
    EXPECT_EQ(CacheTestLoad(a, 1), first);
    EXPECT_EQ(CacheTestLoad(b, 1), fromB);

    // A's records 2..63 fill the cache; A's record 1 is now the least recently used.
    for (std::uint32_t record = 2; record <= 63; ++record)
        EXPECT_EQ(CacheTestLoad(a, record)->id.map_id, CacheTestMapId(gcCacheFamilyA, record));
    // The 65th map evicts it and nothing else; the evicted map stays open until the next
    // eviction.
    EXPECT_EQ(CacheTestLoad(a, 64)->id.map_id, CacheTestMapId(gcCacheFamilyA, 64));
    EXPECT_EQ(first->id.map_id, CacheTestMapId(gcCacheFamilyA, 1));
    EXPECT_EQ(CacheTestLoad(b, 1), fromB);
    MDB_work_area_tag_type* reopened = CacheTestLoad(a, 1);
    EXPECT_NE(reopened, first);
    EXPECT_EQ(reopened->id.map_id, CacheTestMapId(gcCacheFamilyA, 1));
    EXPECT_EQ(CacheTestLoad(a, 1), reopened);
    mpl::MdrMapCacheShutdown();
}
