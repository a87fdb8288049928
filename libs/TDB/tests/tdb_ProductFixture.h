#pragma once
// Installed products made by the tests: signed product files, product information records
// pointing at them and bundle folders holding them, all written into scratch folders.

#include "TDB/tdb_MapProductv2.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_Signature.h"
#include "TDB/tests/tdb_TdbBuilder.h"

#include "GLO/glo_String.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"
#include "XML/xml_XercesString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tdb::test
{
// A header with the given version and format, family "Family", code page 1252.
inline tst::LeBytes_t VersionedHeaderBody(std::uint32_t id, std::string_view name,
                                          std::uint16_t version, std::uint16_t format = 300)
{
    tst::LeBytes_t body = HeaderBody(id, name, format);
    body.U16(version).CText("Family");
    return body;
}

// The bytes followed by the signature record over them.
inline std::string Signed(const std::string& bytes)
{
    const SignatureDigest_t digest =
        ComputeSignature(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    tst::LeBytes_t signature;
    for (std::uint8_t byte : digest)
        signature.U8(byte);
    return TdbBuilder().Raw(tst::LeBytes_t(bytes)).Record('T', signature).Str();
}

// A signed product file of one header and one tile per box (north, east, south, west),
// tile ids 1, 2, ...
struct TileBox_t
{
    std::int32_t north, east, south, west;
};
inline std::string SignedProductFile(std::uint32_t id, std::string_view name,
                                     std::uint16_t version = 310,
                                     const std::vector<TileBox_t>& tiles = {})
{
    TdbBuilder file;
    file.Record('P', VersionedHeaderBody(id, name, version));
    std::uint32_t tileId = 0;
    for (const TileBox_t& tile : tiles)
        file.Record('L', TileBody(++tileId, 0, tile.north, tile.east, tile.south, tile.west, {1}));
    return Signed(file.Str());
}

// The record of a bundle product whose product file is `<folder>/p.tdb`.
inline ProductInfo_t BundleProductInfo(const std::wstring& folder,
                                       const std::wstring& familyName = L"Family")
{
    return ProductInfo_t(familyName, folder + L"p.tdb", folder + L"base/", folder, {}, {}, {}, {},
                         false, 0, eBundle, {}, false);
}

// Writes the file, making the folders on its way.
inline void WriteCatalogueFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A version 2 bundle in the folder (named "<name>.omap") of family `familyId` with one
// product (number 1) in the folder "P1", whose product file holds the given bytes. Returns
// the folder with "/".
inline std::wstring WriteBundle(const std::filesystem::path& folder, std::uint16_t familyId,
                                const std::string& familyName, const std::string& tdbBytes,
                                const std::string& familyFiles = "")
{
    const std::string description =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MapProduct xmlns=\"" +
        glo::Utf8(xml::XercesToWide(mp2::gXmlNamespace)) + "\"><Name>" + familyName +
        "</Name><DataFormat>NT</DataFormat><ID>" + std::to_string(familyId) + "</ID>" +
        familyFiles +
        "<SubProduct><Name>P</Name><ID>1</ID><BaseMap>base</BaseMap><Directory>P1</Directory>"
        "<Files><File id=\"TDB\">p.tdb</File></Files></SubProduct></MapProduct>";
    WriteCatalogueFile(folder / "Info_v2.xml", description);
    WriteCatalogueFile(folder / "P1" / "p.tdb", tdbBytes);
    return win::WidePath(folder) + L"/";
}

} // namespace tdb::test
