#pragma once
// The supplemental record of a JNX file: the texts of the overlay it was made from, the
// provider layers of the levels that hold tiles, and (from supplemental version 8 on) the
// subscription type, the level records of the supplemental tile-table entries and one
// download record per tile (docs/jnx-files.md).

#include "JNX/jnx_Records.h"

#include "ODB/overlays/odb_JnxOverlayData.h"

#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace jnx
{
class SupplementalInfo_t
{
public:
    using ProviderLayers_t = std::map<std::uint32_t, odb::JnxProviderLayer_t>;
    using TileInfos_t = std::vector<glo::SmartPtr_t<TileInfo_t>>;
    using Layers_t = std::map<std::uint32_t, Layer_t>;

    static constexpr std::uint32_t mcLatestSuppVersion = 9;

    SupplementalInfo_t() = default;
    SupplementalInfo_t(const std::wstring& name, const std::wstring& providerName,
                       const std::wstring& thirdText, const std::wstring& fourthText,
                       std::uint16_t value16, const ProviderLayers_t& providerLayers,
                       odb::JnxSubscriptionType_t subscriptionType,
                       const std::set<std::uint32_t>& levelIds);

    // Writes version 9. A level id without a provider layer halts (glo::Assert). A failed
    // stream throws FileWriteException_t (without a path).
    void Write(FileWriter_t& writer);
    // Replaces every member. Throws InvalidFileException_t for anything that cannot be read
    // or a count the rest of the file cannot hold, FutureFileException_t for a version
    // above 9 (both without a path).
    void Read(FileReader_t& reader, bool readTileRecords);

    std::wstring name;
    std::set<std::uint32_t> levelIds;
    std::wstring providerName;
    std::wstring thirdText;
    std::wstring fourthText;
    std::uint16_t value16 = 0;
    ProviderLayers_t providerLayers;
    odb::JnxSubscriptionType_t subscriptionType = 2;
    TileInfos_t tileInfos;
    Layers_t levels;
};
} // namespace jnx
