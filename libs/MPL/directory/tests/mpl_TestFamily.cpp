/*
 * Builds generated map data for directory tests and installs it as a product. One function
 * assembles a single tile in memory; the other writes any such tiles to a scratch folder, lists
 * them in a map index, registers the product and opens the caller's directory. The file names, map
 * numbers and product id must agree between the folder, the index and the product, so they are all
 * derived here from the family number and the map list.
 */
#include "MPL/directory/tests/mpl_TestFamily.h"

#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_StandardStrategy.h"

#include "TDB/tdb_ProductDir.h"
#include "TST/tst_LeBytes.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "WIN/tests/win_TestTree.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_Postcode.h"
#include "mapwriter/mdbw_Tile.h"

#include <cstdio>
#include <string>

namespace mplt
{
mdbw::Tile_t AddressTestTile(std::uint32_t mapId, std::uint32_t* link, std::uint32_t* street)
{
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t s = 0; s < 16; ++s)
        spec.codes.push_back({s, 5});
    spec.codes.push_back({300, 5});
    spec.width = 16;
    const mdbw::HuffmanCode_t code(spec);
    mdbw::LabelArea_t area;
    // Labels come first: the road needs the offset of its label, and the cell further down needs
    // the link that adding the road returns.
    const std::uint32_t pcode = area.Add(mdbw::EightBitLabel("AB1"));
    *street = area.Add(mdbw::EightBitLabel("ELM ST"));
    mdbw::NetRoad_t road;
    road.labels = {{*street}};
    road.length = 4;
    road.lines = {{0x20001}};
    mdbw::NetRoads_t roads(0);
    *link = roads.Add(road);
    mdbw::NrstCell_t cell;
    cell.lon = cell.lat = gcAddressTestAt;
    // The road runs from 0x100 units before the finder to 0x100 units after it in the first
    // coordinate, and stays 8 units off in the second.
    cell.lines = {
        {6, 0x800000 | *link, {{0xF00, gcAddressTestAt - 8}, {0x1100, gcAddressTestAt - 8}}}};
    mdbw::TileValues_t values = mdbw::NrstTileValues({cell});
    values.map_id = mapId;
    // The tile carries the same code that packs the postcode record below, so the record can be
    // unpacked with the tile's own tables.
    values.huffman_records = code.Record();
    mdbw::PostcodeRecord_t finder;
    finder.flag = true;
    finder.lon = finder.lat = gcAddressTestAt;
    finder.entries = {mdbw::PostcodeEntry_t{}};
    return mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::PutNetRoads(t.Get("NET"), roads);
            mdbw::PutNetRoadTable(t.Get("NET"), {{*link, 0}});
            mdbw::PutLblTable(t.Get("LBL"), 114, mdbw::MdrLe(pcode, 3), 3);
            mdbw::PutPostcodeFinder(t.Get("LBL"), mdbw::PostcodeRecord(code, finder, 0), 0);
        },
        values);
}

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
    // The family fills the high 16 bits and the product number 1 the low ones: family 5 gives
    // 0x50001. The index entries and the product must carry the same value.
    const std::uint32_t productId = std::uint32_t(family) << 16 | 1;
    tst::LeBytes_t index;
    // The 12 is the size of one entry, the three 32-bit values written for each map in the loop.
    index.Text("Midx").U16(100).U32(12).U32(static_cast<std::uint32_t>(maps.size()));
    for (std::size_t i = 0; i < maps.size(); ++i)
    {
        // Eight digits and the terminator: map 1234 becomes 00001234. Map numbers must fit in
        // eight digits, since snprintf cuts longer ones.
        char image[9];
        std::snprintf(image, sizeof image, "%08u", maps[i].first);
        for (const auto& [file, bytes] : maps[i].second.SeparateFiles(image))
            folder.Write(name + "/" + image + "/" + file, std::string(bytes.begin(), bytes.end()));
        // mapIds runs parallel to maps, so it needs at least as many entries.
        index.U32(mapIds[i]).U32(productId).U32(maps[i].first);
    }
    // The search index gets a folder of its own, the one the directory's database is opened on
    // below.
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
