/*
 * Tells whether a product's tile is installed, from a cache filled one product at a time. Contain
 * turns away the no-map product and leaves the rest to Load, which marks the whole product or
 * lists its tile files. An entry is not refreshed, so files added to the folder later go unseen.
 */
#include "TDB/tdb_InstalledMaps.h"

#include "TDB/tdb_ProductDir.h"

#include "WIN/win_FoundFile.h"

#include <sstream>
#include <string>

namespace tdb
{
namespace
{
constexpr std::size_t scTileExtensionLength = 4; // ".img"

// The number at the start of the name, as a wide input stream reads it; 0 without one.
std::uint32_t TileNumberOfFile(const std::wstring& name)
{
    // Leading zeros do not matter: "00012345.img" is cut to "00012345" and read as 12345.
    std::wistringstream in(name.substr(0, name.size() - scTileExtensionLength));
    unsigned int number = 0;
    in >> number;
    return number;
}
} // namespace

const InstalledMaps_t::Maps_t& InstalledMaps_t::Load(const unsigned int& productId) const
{
    // Map nodes do not move when others are added, so references handed out earlier stay valid.
    const auto [entry, made] = mCache.try_emplace(productId);
    Maps_t& maps = entry->second;
    if (!made)
        return maps;
    const Product_t& product = ProductDir().FindProduct(productId);
    maps.mAll = !product.mTilesByFile;
    if (maps.mAll)
        return maps;
    std::wstring pattern = product.mProductPath;
    if (!pattern.empty() && pattern.back() != L'/')
        pattern += L'/';
    for (win::FoundFile_t found(pattern + L"*.img"); found.IsValid(); ++found)
        maps.mMaps.insert(TileNumberOfFile(found.Name()));
    return maps;
}

bool InstalledMaps_t::Contain(const unsigned int& productId, const unsigned int& mapId) const
{
    if (productId == NoMapProduct().mId)
        return false;
    const Maps_t& maps = Load(productId);
    return maps.mAll || maps.mMaps.contains(mapId);
}

const InstalledMaps_t& InstalledMaps()
{
    static const InstalledMaps_t maps;
    return maps;
}
} // namespace tdb
