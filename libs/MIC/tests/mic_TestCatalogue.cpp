/*
 * Builds map products on disk for tests and registers them in the process's product directory.
 * InstallCatalogueProduct writes each map's files and collects two byte strings on the way: the
 * family's map index, which becomes a file, and the region records, which are read from memory
 * into a region directory. CatalogueTileRecord makes one such record from a map's file list, and
 * CatalogueName keeps file and folder names in one form. TrafficTable stands apart: its bytes can
 * be passed in as a product's trfBytes.
 */
#include "mic_TestCatalogue.h"

#include "MPL/databases/mpl_StandardStrategy.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_RegionDir.h"

#include "BIN/bin_stringstream.h"
#include "TST/tst_LeBytes.h"
#include "WIN/tests/win_TestTree.h"
#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_Tile.h"
#include "trfwriter/trfw_Encoder.h"

#include <cstdio>

namespace mict
{
namespace
{
// Pads the id with zeros to eight digits, so 4711 gives "00004711". A ten-digit id is not cut:
// with its NUL it takes 11 of the buffer's 16 bytes.
std::string CatalogueName(std::uint32_t id)
{
    char name[16];
    std::snprintf(name, sizeof name, "%08u", id);
    return name;
}

// The region record of one map image: its files with their sizes and names.
std::string CatalogueTileRecord(std::uint32_t regionId,
                                const std::vector<std::pair<std::string, std::size_t>>& files)
{
    tst::LeBytes_t body;
    body.U32(regionId).U32(0).I32(0x2000).I32(0x2000).I32(0x1000).I32(0x1000).CText("Tile");
    body.U16(static_cast<std::uint16_t>(files.size()))
        .U16(static_cast<std::uint16_t>(files.size()));
    // All sizes come first and all names after them, so both loops must run in the same order: a
    // size belongs to the name at the same position.
    for (const auto& file : files)
        body.U32(static_cast<std::uint32_t>(file.second));
    body.U8(0).U8(0).U8(0).U32(0);
    for (const auto& file : files)
        body.CText(file.first);
    // The 16-bit length counts the body alone, without the "L" and the length itself. The body
    // must therefore be complete before this point and stay below 65536 bytes.
    return tst::LeBytes_t()
        .Text("L")
        .U16(static_cast<std::uint16_t>(body.Str().size()))
        .Text(body.Str())
        .Str();
}
} // namespace

std::vector<std::uint8_t> TrafficTable(std::uint32_t firstMap)
{
    trfw::File_t file;
    for (std::uint32_t m = 0; m < 10; ++m)
        file.mapIds.push_back(firstMap + m);
    file.labels = {"Centre"};
    trfw::Country_t country;
    country.code = 1;
    country.coordBits = 16;
    trfw::Point_t point;
    point.id = 100;
    point.position1 = 100;
    point.group = 5;
    point.maps.push_back({5, 1, 100, 1, 0, {1, 0, 1, 0}});
    country.points.push_back(point);
    file.countries.push_back(country);
    return trfw::Encode(file);
}

void InstallCatalogueProduct(const tst::ScratchFolder_t& folder, const CatalogueProduct_t& product)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    tdb::AllowMapInstallation(true);
    mpl::RegisterStandardStrategies();
    // The folder depends on the family alone, not on the product number, so a second product of
    // the same family would write into the same place.
    const std::string root = "catalogue" + std::to_string(product.family) + "/";
    for (const auto& [file, bytes] : mdbw::MakeTile(mdbw::TileValues_t()).SeparateFiles("00000000"))
        folder.Write(root + "base/" + file, std::string(bytes.begin(), bytes.end()));

    tst::LeBytes_t index;
    index.Text("Midx").U16(100).U32(12).U32(0);
    std::string regions;
    for (const CatalogueMap_t& map : product.maps)
    {
        const std::string image = root + "maps/" + CatalogueName(map.mapId) + "/";
        std::vector<std::pair<std::string, std::size_t>> files;
        // With filesMissing the loop runs over an empty list: no tile is written, listed or
        // indexed, yet the map still gets its region record below.
        for (const std::uint32_t tile :
             map.filesMissing ? std::vector<std::uint32_t>() : map.tileIds)
        {
            mdbw::TileValues_t values;
            values.map_id = tile;
            values.nod = map.nod;
            for (const auto& [file, bytes] :
                 mdbw::MakeTile(values).SeparateFiles(CatalogueName(tile)))
            {
                folder.Write(image + file, std::string(bytes.begin(), bytes.end()));
                files.emplace_back(file, product.understated ? 1 : bytes.size());
            }
            // One entry per tile, however many files it was split into: three 32-bit values, 12
            // bytes in all.
            index.U32(tile).U32(product.ProductId()).U32(map.mapId);
        }
        for (const auto& [file, bytes] : map.extraFiles)
        {
            folder.Write(image + file, bytes);
            files.emplace_back(file, product.understated ? 1 : bytes.size());
        }
        // These keep their given size even when understated is set.
        for (const auto& [file, size] : product.listedOnly)
            files.emplace_back(file, size);
        regions += CatalogueTileRecord(map.mapId, files);
    }
    // Nothing checks these against the maps, so a test can index a tile that has no files or a
    // region that has no record.
    for (const auto& [tile, region] : product.extraIndex)
        index.U32(tile).U32(product.ProductId()).U32(region);

    tdb::Family_t family;
    family.mId = product.family;
    family.mName = L"Family";
    family.mFileSystemType = mpl::gcBundleFileSystem;
    // Without an index the family's path keeps its default. The side files below follow the same
    // pattern: empty content is neither written nor named in the family.
    if (!product.noIndex)
        family.mIdxPath = folder.Write(root + "family.idx", index.Str());
    if (!product.typBytes.empty())
        family.mTypPath = folder.Write(root + "family.typ", product.typBytes);
    if (!product.trfBytes.empty())
        family.mTrfPath = folder.Write(
            root + "family.trf", std::string(product.trfBytes.begin(), product.trfBytes.end()));
    if (!product.namedTrails.empty())
        family.mExtraFiles = glo::Optional_t<tdb::Family_t::ExtraFiles_t>(
            tdb::Family_t::ExtraFiles_t{{tdb::gcTrailsKey, product.namedTrails}});
    if (!product.mdrBytes.empty())
    {
        folder.Write(root + "mdr/FAMILY.MDR",
                     std::string(product.mdrBytes.begin(), product.mdrBytes.end()));
        mdbw::SrtTable_t table;
        table.chars['a'] = {{{10, 1, 1, 0, 0}}};
        const std::vector<std::uint8_t> sort = mdbw::SrtFile({table});
        folder.Write(root + "mdr/FAMILY.SRT", std::string(sort.begin(), sort.end()));
        // The family gets the folder's path, not a file's; the index and its sort table lie in it
        // under the same base name.
        family.mMdrPath = folder.W(root + "mdr");
    }

    tdb::Product_t installed(product.name, folder.W(root + "maps"), folder.W(root + "base"), L"",
                             {}, {}, {}, false, 0, tdb::eBundle, {}, false);
    // Family 7 and number 1 give 0x70001. The index entries and the region directory carry the
    // same id, so all three agree.
    installed.mId = product.ProductId();
    installed.mFamilyName = product.name;
    installed.mCodePage = product.codePage;
    installed.mNoRouting = product.noRouting;
    if (product.value != 0)
        installed.mHeaderNumber = product.value;
    glo::SmartPtr_t<tdb::RegionDir_t> directory(new tdb::RegionDir_t);
    directory->ProductId(product.ProductId());
    // The region records are not written to disk; the directory reads them from this stream, with
    // its product id and the stream's encoding set beforehand.
    bin::stringstream in(std::vector<unsigned char>(regions.begin(), regions.end()));
    in.encodingg(win::gcEncodingWindowsLatin1);
    directory->Read(in);
    installed.mRegionDir = directory;
    // Registration comes last, when the files are written and the region directory is filled.
    tdb::ProductDir().AddProduct(family, installed);
}
} // namespace mict
