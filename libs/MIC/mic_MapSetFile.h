#pragma once
// The map-set file "VANTRELL.VTL" of a map image (docs/map-image.md): old-style framed
// records (type, u16 body length, body), little-endian, texts NUL-ended in the record's
// encoding. 'L' maps, 'P' products with maps in the image, 'V' the volume label and 'F' the
// names of every product of the map set. odx::ReadVtlFile reads it back.

#include "BIN/bin_ostream.h"
#include "ODB/database/odb_Database.h"
#include "ODB/maps/odb_Map.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tdb
{
class Product_t;
}

namespace mic
{
// What the map-set file needs of a product: the encoding of its texts and its name.
struct ProductInfo_t
{
    win::StringEncoding_t encoding = 0;
    std::wstring name;
};
using ProductInfos_t = std::map<std::uint32_t, ProductInfo_t>;

// The encoding of a Windows code page; an unknown one is reported and falls back to the
// system encoding.
win::StringEncoding_t MapSetEncoding(std::int32_t codePage);
// The product's encoding and its family name.
ProductInfo_t MakeProductInfo(const tdb::Product_t& product);

// One 'L' record: the entry's ids and names, the tile ids, and the ending 0. Throws
// glo::OutOfRange_t, writing nothing, when the body would exceed 65,535 bytes.
void WriteMapRecord(bin::ostream& out, const odb::Map_t& map,
                    const std::vector<std::uint32_t>& tileIds, win::StringEncoding_t encoding);
void WriteProductRecord(bin::ostream& out, std::uint32_t productId, std::uint16_t value,
                        bool complete);
// The 'V' record of the map set's volume, in the system encoding.
void WriteVolumeRecord(bin::ostream& out, const odb::Database_t& mapSet);
// One 'F' record per product, by ascending product id.
void WriteProductNameRecords(bin::ostream& out, const ProductInfos_t& products);
} // namespace mic
