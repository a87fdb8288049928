/*
 * Sorts a map set's maps by the family in their product ids, either as a plain set of ids or with
 * the tile ids each map has in its family's index. Both constructors fill the container they
 * inherit from and test for cancellation before each map.
 */
#include "MIC/mic_FamilyMaps.h"

#include "GLO/glo_Exception.h"
#include "MPL/factory/mpl_MapIndex.h"

#include <cwchar>
#include <utility>

namespace mic
{
FamilyIdList_t::FamilyIdList_t(const odb::Database_t& mapSet, const thr::CancelRequested_t& cancel)
{
    for (const odb::Map_t& map : mapSet.maps())
    {
        if (cancel())
            throw glo::ExitThread_t();
        // The product id 0x00120003 gives family 0x0012, which is 18.
        const auto family = static_cast<std::uint16_t>(map.ProductId() >> 16);
        if (family != 0)
            insert(family);
    }
}

FamilyMaps_t::FamilyMaps_t(const odb::Database_t& mapSet, const thr::CancelRequested_t& cancel)
{
    // Each family's index is walked once, its tile ids gathered by product and map number in
    // index order: a map set of many maps does not walk the index once per map.
    using Where_t = std::pair<std::uint32_t, std::uint32_t>;
    using Tiles_t = std::map<Where_t, std::vector<std::uint32_t>>;
    std::map<std::uint16_t, Tiles_t> byMap;
    for (const odb::Map_t& map : mapSet.maps())
    {
        if (cancel())
            throw glo::ExitThread_t();
        const auto family = static_cast<std::uint16_t>(map.ProductId() >> 16);
        mpl::MapIndex_t& index = mpl::MapIndex(family);
        if (!index.IsOpen())
            continue;
        // Creates the family's entry even if no tile is found later, so a family with an open
        // index is present with an empty list.
        std::vector<std::uint32_t>& tiles = (*this)[family];
        auto gathered = byMap.find(family);
        if (gathered == byMap.end())
        {
            gathered = byMap.emplace(family, Tiles_t()).first;
            for (const auto& [tileId, where] : index)
                gathered->second[Where_t(where.mProductId, where.mMapNumber)].push_back(tileId);
        }
        // A map absent from the index adds nothing; one listed twice in the map set adds its tiles
        // twice.
        const auto own = gathered->second.find(Where_t(map.ProductId(), map.MapId()));
        if (own != gathered->second.end())
            tiles.insert(tiles.end(), own->second.begin(), own->second.end());
    }
}

std::wstring FamilyFileName(std::uint32_t id)
{
    // Room enough for the ten digits of the largest 32-bit id and the terminator.
    wchar_t name[16];
    std::swprintf(name, 16, L"%08u", static_cast<unsigned>(id));
    return name;
}
} // namespace mic
