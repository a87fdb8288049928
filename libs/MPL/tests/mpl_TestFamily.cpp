/*
 * Installs a small bundle family for tests: its files go to the scratch folder, then the product
 * is registered and the caller's directory is opened on its MDR file. The registration holds paths
 * into that folder, so the files must all be written first and the folder must stay while the
 * product is used.
 */
#include "MPL/tests/mpl_TestFamily.h"

#include "MPL/mpl_FolderMapsDatabase.h"
#include "MPL/mpl_StandardStrategy.h"

#include "TDB/tdb_ProductDir.h"
#include "TST/tst_LeBytes.h"
#include "WIN/tests/win_TestTree.h"
#include "mapwriter/mdbw_Tile.h"

#include <cstdio>
#include <string>

namespace mplt
{
void InstallTestFamily(const tst::ScratchFolder_t& folder, std::uint16_t family,
                       const std::vector<std::pair<std::uint32_t, mdbw::Tile_t>>& maps,
                       const std::vector<std::uint32_t>& mapIds,
                       const std::vector<std::uint8_t>& mdr, mpl::MapDirectory_t& directory)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    mpl::RegisterStandardStrategies();
    for (const auto& [file, bytes] : mdbw::MakeTile(mdbw::TileValues_t()).SeparateFiles("00000000"))
        folder.Write("base/" + file, std::string(bytes.begin(), bytes.end()));
    const std::string name = std::to_string(family);
    // The family fills the upper 16 bits and the product number 1 the lower: family 2 gives
    // 0x20001.
    const std::uint32_t productId = std::uint32_t(family) << 16 | 1;
    tst::LeBytes_t index;
    // The 12 matches the length of one record below, three 32-bit values.
    index.Text("Midx").U16(100).U32(12).U32(static_cast<std::uint32_t>(maps.size()));
    // Maps and mapIds are matched by position, so each map needs an id.
    for (std::size_t i = 0; i < maps.size(); ++i)
    {
        // Eight digits and the terminator: 12345 becomes "00012345".
        char image[9];
        std::snprintf(image, sizeof image, "%08u", maps[i].first);
        for (const auto& [file, bytes] : maps[i].second.SeparateFiles(image))
            folder.Write(name + "/" + image + "/" + file, std::string(bytes.begin(), bytes.end()));
        index.U32(mapIds[i]).U32(productId).U32(maps[i].first);
    }
    folder.Write(name + "-mdr/FAMILY.MDR", std::string(mdr.begin(), mdr.end()));

    tdb::Family_t installed;
    installed.mId = family;
    installed.mFileSystemType = mpl::gcBundleFileSystem;
    installed.mIdxPath = folder.Write(name + ".idx", index.Str());
    tdb::Product_t product(L"Family", folder.W(name), folder.W("base"), L"", {}, {}, {}, false, 0,
                           tdb::eBundle, {}, false);
    product.mId = productId;
    tdb::ProductDir().AddProduct(installed, product);
    directory.Open(family,
                   mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(folder.W(name + "-mdr"))),
                   L"FAMILY.MDR");
}
} // namespace mplt
