#include "JNX/jnx_SupplementalInfo.h"

#include "JNX/jnx_Exception.h"
#include "JNX/jnx_FileReader.h"
#include "JNX/jnx_FileWriter.h"

#include "GLO/glo_Assert.h"

namespace jnx
{
namespace
{
// The fewest bytes each counted item takes, so that a count is checked against the bytes
// left before anything is read for it.
constexpr std::uint32_t gcMinProviderLayerSize = 3 + 4;
constexpr std::uint32_t gcMinLayerSize = 12;
constexpr std::uint32_t gcMinTileRecordSize = 4 + 4 + 1 + 1 + 1;

void CheckWritten(bin::ostream& out)
{
    if (out.fail())
        throw FileWriteException_t(__FILE__, __LINE__, std::wstring());
}

void CheckRead(bin::istream& in)
{
    if (in.fail())
        throw InvalidFileException_t(__FILE__, __LINE__, std::wstring());
}

// Reads a count and checks that the rest of the file can hold that many items.
std::uint32_t ReadCount(FileReader_t& reader, std::uint32_t minItemSize)
{
    std::uint32_t count = 0;
    reader.Stream() >> count;
    CheckRead(reader.Stream());
    if (static_cast<std::uint64_t>(count) * minItemSize > reader.Remaining())
        throw InvalidFileException_t(__FILE__, __LINE__, std::wstring());
    return count;
}
} // namespace

SupplementalInfo_t::SupplementalInfo_t(const std::wstring& name, const std::wstring& providerName,
                                       const std::wstring& thirdText,
                                       const std::wstring& fourthText, std::uint16_t value16,
                                       const ProviderLayers_t& providerLayers,
                                       odb::JnxSubscriptionType_t subscriptionType,
                                       const std::set<std::uint32_t>& levelIds)
    : name(name), levelIds(levelIds), providerName(providerName), thirdText(thirdText),
      fourthText(fourthText), value16(value16), providerLayers(providerLayers),
      subscriptionType(subscriptionType)
{
}

void SupplementalInfo_t::Write(FileWriter_t& writer)
{
    bin::ostream& out = writer.Stream();
    out << mcLatestSuppVersion << name << providerName << thirdText << value16 << fourthText;
    CheckWritten(out);
    out << static_cast<std::uint32_t>(levelIds.size());
    for (const std::uint32_t id : levelIds)
    {
        const auto layer = providerLayers.find(id);
        glo::Assert(layer != providerLayers.end(), __FILE__, __LINE__);
        out << layer->second.text1 << layer->second.text2 << layer->second.text3 << id;
    }
    CheckWritten(out);
    out << subscriptionType << static_cast<std::uint32_t>(levels.size());
    for (auto& level : levels)
        level.second.Write(writer);
    CheckWritten(out);
    out << static_cast<std::uint32_t>(tileInfos.size());
    for (const auto& info : tileInfos)
        info->Write(writer);
    CheckWritten(out);
}

void SupplementalInfo_t::Read(FileReader_t& reader, bool readTileRecords)
{
    *this = SupplementalInfo_t();
    bin::istream& in = reader.Stream();
    std::uint32_t version = 0;
    in >> version;
    if (in.fail() || version == 0)
        throw InvalidFileException_t(__FILE__, __LINE__, std::wstring());
    if (version > mcLatestSuppVersion)
        throw FutureFileException_t(__FILE__, __LINE__, std::wstring(),
                                    L"Unknown supplemental info version");
    in >> name >> providerName >> thirdText >> value16;
    if (version >= 2)
        in >> fourthText;
    CheckRead(in);

    const std::uint32_t layerCount = ReadCount(reader, gcMinProviderLayerSize);
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < layerCount; ++i)
    {
        odb::JnxProviderLayer_t layer;
        in >> layer.text1 >> layer.text2 >> layer.text3 >> layer.number;
        CheckRead(in);
        levelIds.insert(layer.number);
        providerLayers[layer.number] = layer;
    }
    if (version < 8)
        return;

    in >> subscriptionType;
    CheckRead(in);
    const std::uint32_t levelCount = ReadCount(reader, gcMinLayerSize);
    std::vector<Layer_t> read;
    for (std::uint32_t i = 0; i < levelCount; ++i)
    {
        Layer_t layer;
        layer.Read(reader);
        CheckRead(in);
        read.push_back(layer);
    }
    auto id = levelIds.begin();
    for (std::size_t i = 0; i < read.size() && id != levelIds.end(); ++i, ++id)
    {
        read[i].levelId = *id;
        levels[*id] = read[i];
    }
    if (!readTileRecords)
        return;
    const std::uint32_t recordCount = ReadCount(reader, gcMinTileRecordSize);
    for (std::uint32_t i = 0; i < recordCount; ++i)
    {
        glo::SmartPtr_t<TileInfo_t> info(new TileInfo_t);
        info->Read(reader);
        CheckRead(in);
        tileInfos.push_back(info);
    }
}
} // namespace jnx
