#include "MIC/mic_MapSetFile.h"

#include "BIN/bin_record.h"
#include "GLO/glo_ReportError.h"
#include "TDB/tdb_Product.h"

namespace mic
{
namespace
{
constexpr char gcMapSetMapRecord = 'L';
constexpr char gcMapSetProductRecord = 'P';
constexpr char gcMapSetVolumeRecord = 'V';
constexpr char gcMapSetNameRecord = 'F';
} // namespace

win::StringEncoding_t MapSetEncoding(std::int32_t codePage)
{
    const win::StringEncoding_t encoding =
        codePage >= 0 && codePage <= 0xFFFF
            ? win::EncodingOfWindowsCodePage(static_cast<std::uint16_t>(codePage))
            : 0xFFFFFFFF;
    if (encoding != 0xFFFFFFFF && win::IconvName(encoding) != nullptr)
        return encoding;
    glo::ReportError("Map set file: unknown code page " + std::to_string(codePage) +
                     ", using the system encoding");
    return win::SystemEncoding();
}

ProductInfo_t MakeProductInfo(const tdb::Product_t& product)
{
    return ProductInfo_t{MapSetEncoding(product.mCodePage), product.mFamilyName};
}

void WriteMapRecord(bin::ostream& out, const odb::Map_t& map,
                    const std::vector<std::uint32_t>& tileIds, win::StringEncoding_t encoding)
{
    bin::oldrecord_t record(gcMapSetMapRecord);
    record.encodingp(encoding);
    record << map.ProductId() << map.MapId() << map.ProductName() << map.Name() << map.RegionName();
    for (const std::uint32_t id : tileIds)
        record << id;
    record << std::uint32_t{0};
    out << record;
}

void WriteProductRecord(bin::ostream& out, std::uint32_t productId, std::uint16_t value,
                        bool complete)
{
    bin::oldrecord_t record(gcMapSetProductRecord);
    record << productId << value << std::uint32_t{complete ? 1u : 0u};
    out << record;
}

void WriteVolumeRecord(bin::ostream& out, const odb::Database_t& mapSet)
{
    bin::oldrecord_t record(gcMapSetVolumeRecord);
    record.encodingp(win::SystemEncoding());
    record << mapSet.vol().Label() << mapSet.vol().AutomaticLabel();
    out << record;
}

void WriteProductNameRecords(bin::ostream& out, const ProductInfos_t& products)
{
    for (const auto& [productId, info] : products)
    {
        bin::oldrecord_t record(gcMapSetNameRecord);
        record.encodingp(info.encoding);
        record << productId << info.name;
        out << record;
    }
}
} // namespace mic
