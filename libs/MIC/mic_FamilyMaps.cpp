#include "MIC/mic_FamilyMaps.h"

#include "GLO/glo_Exception.h"
#include "MPL/mpl_MapIndex.h"

#include <cwchar>

namespace mic
{
FamilyIdList_t::FamilyIdList_t(const odb::Database_t& mapSet, const thr::CancelRequested_t& cancel)
{
    for (const odb::Map_t& map : mapSet.maps())
    {
        if (cancel())
            throw glo::ExitThread_t();
        const auto family = static_cast<std::uint16_t>(map.ProductId() >> 16);
        if (family != 0)
            insert(family);
    }
}

FamilyMaps_t::FamilyMaps_t(const odb::Database_t& mapSet, const thr::CancelRequested_t& cancel)
{
    for (const odb::Map_t& map : mapSet.maps())
    {
        if (cancel())
            throw glo::ExitThread_t();
        const auto family = static_cast<std::uint16_t>(map.ProductId() >> 16);
        mpl::MapIndex_t& index = mpl::MapIndex(family);
        if (!index.IsOpen())
            continue;
        std::vector<std::uint32_t>& tiles = (*this)[family];
        for (const auto& [tileId, where] : index)
        {
            if (where.mProductId == map.ProductId() && where.mMapNumber == map.MapId())
                tiles.push_back(tileId);
        }
    }
}

std::wstring FamilyFileName(std::uint32_t id)
{
    wchar_t name[16];
    std::swprintf(name, 16, L"%08u", static_cast<unsigned>(id));
    return name;
}
} // namespace mic
