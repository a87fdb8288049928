// A bundle product of two writer-made maps and a sort file, once as a folder and once as an
// IMG image: opened through the maps-data factory with the standard strategies, its maps
// opened by the engine, and the same subfile bytes read through the file hooks from both;
// side files of an installed product opened only inside its folders.
#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/databases/mpl_ProductFileFactory.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/host/mpl_HostFiles.h"
#include "MPL/map/mpl_Map.h"

#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"

#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_Tile.h"

#include "FIL/fil_Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
// The family number is the upper half of a product id, so 0x50001 belongs to family 5.
// AddBundleProduct needs a family that is new to the process-wide directory, so each test that
// adds a product takes another upper half.
constexpr std::uint32_t gcEndToEndProduct = 0x50001;

// Builds the file set that both forms of the product are made from, so whatever differs later
// comes from the way of opening and not from the bytes. Each tile is split into subfiles whose
// names start with its eight-digit map name.
mplt::DatabaseFiles_t EndToEndFiles()
{
    mplt::DatabaseFiles_t files;
    mdbw::TileValues_t first;
    first.map_id = 1;
    mdbw::TileValues_t second;
    second.map_id = 2;
    // The second map gets a north and south of its own, which the test relies on when it looks up
    // the best map at this map's centre.
    second.north = 0x400000;
    second.south = 0x300000;
    for (const auto& [name, bytes] : mdbw::MakeTile(first).SeparateFiles("00000001"))
        files[name] = bytes;
    for (const auto& [name, bytes] : mdbw::MakeTile(second).SeparateFiles("00000002"))
        files[name] = bytes;
    mdbw::SrtTable_t table;
    table.sort_id = 0;
    table.chars['a'] = {{{10, 1, 1, 0, 0}}};
    // Z is added before A, while the test expects the sort files listed as A, then Z.
    files["ZFAMILY.SRT"] = mdbw::SrtFile({table});
    files["AFAMILY.SRT"] = mdbw::SrtFile({table});
    return files;
}

// The whole of a subfile as the engine reads it.
std::vector<std::uint8_t> EndToEndRead(mpl::MapsDatabase_t database, const char* name)
{
    MDB_user_hndl_type_struct host;
    host.database = database;
    MDB_file_hndl_type file = nullptr;
    // A non-zero status means the open failed. The empty result then differs from the expected
    // bytes, so the comparison in the test reports it.
    if (mdb_fopen(&host, &file, name) != 0)
        return {};
    // Seeking to offset 0 from the end (mode 2) returns the file's length, which sizes the buffer
    // for one read of the whole file.
    std::vector<std::uint8_t> bytes(mdb_fseek(file, 0, 2));
    const int status =
        mdb_fread(file, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
    (void)mdb_fclose(&file);
    // The read status is kept until the file is closed, so a failed read gives an empty vector
    // instead of a half-filled buffer, and the handle is released either way.
    return status == 0 ? bytes : std::vector<std::uint8_t>();
}

TEST(MapsDatabaseEndToEnd, ABundleOpensAlikeFromAFolderAndFromAnImage)
{
    tst::ScratchFolder_t folder;
    const mplt::DatabaseFiles_t files = EndToEndFiles();
    for (const auto& [name, bytes] : files)
        folder.Write("product/MAPS/" + name, std::string(bytes.begin(), bytes.end()));
    // Folder and image share the base name MAPS, as product/MAPS and image/MAPS.img, so one
    // database name opens either of them.
    mplt::WriteImageFile(folder.Path("image/MAPS.img"), files);
    // Strategies and hooks must be in place before the loop: the factory opens databases through
    // the former, and the engine's mdb_ file calls go through the latter.
    mpl::RegisterStandardStrategies();
    mpl::InstallHostFileHooks();

    const tdb::Product_t inFolder = mplt::AddBundleProduct(
        gcEndToEndProduct, mpl::gcBundleFileSystem, folder.W("product"), L"");
    // A copy that differs in its product path alone and is never added to the directory. Both
    // passes therefore use the same product id and file system type, and the folder decides what
    // is opened.
    tdb::Product_t inImage = inFolder;
    const tdb::Product_t& folderProduct = inFolder;
    inImage.mProductPath = folder.W("image");

    std::vector<std::uint8_t> folderTre;
    // A braced list in a range-for needs elements of one type, so both pointers are made pointers
    // to const.
    for (const tdb::Product_t* product :
         {&folderProduct, static_cast<const tdb::Product_t*>(&inImage)})
    {
        const mpl::MapsDatabase_t database =
            mpl::MapsDataFactory().OpenMapsDatabase(*product, L"MAPS", L"Test");
        EXPECT_EQ(database.FindAllMaps(), (std::vector<std::wstring>{L"00000001", L"00000002"}));
        EXPECT_EQ(database.FindAllSort(),
                  (std::vector<std::wstring>{L"AFAMILY.SRT", L"ZFAMILY.SRT"}));

        MDB_srt_wa_tag_type noSort;
        MDB_init_srt_work_area(&noSort);
        const mpl::Map_t map(gcEndToEndProduct, database, L"00000002", noSort);
        EXPECT_EQ(map.Id(), 2u);
        // The centre of a map's own extents has to lead back to that map.
        EXPECT_EQ(database.FindBestMap(gcEndToEndProduct, map.Extents().Center(), 24), L"00000002");

        const std::vector<std::uint8_t> tre = EndToEndRead(database, "00000001.TRE");
        EXPECT_EQ(tre, files.at("00000001.TRE"));
        EXPECT_EQ(EndToEndRead(database, "ZFAMILY.SRT"), files.at("ZFAMILY.SRT"));
        // The first pass stores the folder's bytes; the second, over the image, is compared with
        // them.
        if (folderTre.empty())
            folderTre = tre;
        EXPECT_EQ(tre, folderTre);
    }
    // The image folder really exists beside the product folder, yet a name that climbs out of the
    // product is refused with an exception.
    EXPECT_THROW(mpl::MapsDataFactory().OpenMapsDatabase(inFolder, L"../image", L"Test"),
                 mpl::MapException_t);
}

TEST(MapsDatabaseEndToEnd, ProductFilesOpenOnlyInsideAnInstalledProduct)
{
    tst::ScratchFolder_t folder;
    folder.Write("product/JCV.DAT", "views");
    folder.Write("base/SIDE.DAT", "side");
    folder.Write("family/F.JCV", "junctions");
    folder.Write("elsewhere/x.dat", "secret");
    // The link lies inside the product folder but its target does not, so a check of the path's
    // text alone would let it through.
    std::filesystem::create_symlink(folder.Path("elsewhere/x.dat"), folder.Path("product/L.DAT"));
    mpl::RegisterStandardStrategies();
    mplt::AddBundleProduct(0x90001, mpl::gcBundleFileSystem, folder.W("product"), folder.W("base"));
    tdb::Family_t family;
    family.mId = 0xA;
    family.mFileSystemType = mpl::gcBundleFileSystem;
    family.mJunctionViewPath = glo::Optional_t<std::wstring>(folder.W("family/F.JCV"));
    // This product's folder is never created, so F.JCV can be admitted through the family's
    // junction-view path and not through a product folder.
    tdb::Product_t product(L"Family", folder.W("none"), L"", L"", {}, {}, {}, false, 0,
                           tdb::eBundle, {}, false);
    // The upper half of 0xA0001 is 0xA, the id of the family it is added with.
    product.mId = 0xA0001;
    tdb::ProductDir().AddProduct(family, product);

    for (const char* inside : {"product/JCV.DAT", "base/SIDE.DAT", "family/F.JCV"})
        EXPECT_NE(mpl::ProductFileFactory()
                      .OpenProductFile(mpl::gcBundleFileSystem, folder.W(inside))
                      .Get(),
                  nullptr)
            << inside;
    // In order: a file in an unrelated folder, a path that starts in the product and leaves it by
    // "..", a link to an outside file, a missing file, and a folder in place of a file. All five
    // give the same exception.
    for (const char* outside : {"elsewhere/x.dat", "product/../elsewhere/x.dat", "product/L.DAT",
                                "product/NONE.DAT", "product"})
        EXPECT_THROW(
            mpl::ProductFileFactory().OpenProductFile(mpl::gcBundleFileSystem, folder.W(outside)),
            fil::FileNotFound_t)
            << outside;
}
} // namespace
