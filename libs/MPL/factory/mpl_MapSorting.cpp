/*
 * Settles a product's sort information once and keeps it in a table that threads share under one
 * lock. Find() looks the product up and calls Load() on a miss. Load() first asks for the map
 * directory of the product's family; failing that, it opens one map of the base-map database,
 * takes the code page, sort id and encoding from it and closes it.
 */
#include "MPL/factory/mpl_MapSorting.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/core/mpl_Seams.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/host/mpl_HostFiles.h"
#include "MPL/map/mpl_Map.h"

#include "TDB/tdb_Exception.h"
#include "TDB/tdb_ProductDir.h"

#include <cwctype>
#include <optional>
#include <sstream>

namespace mpl
{
namespace
{
// A database lists "NAME.SRT"; the map of that name is "NAME" (the engine adds the extension).
std::wstring MapSortingBaseName(const std::wstring& sortFile)
{
    // Only a dot exactly four characters from the end counts: "ABC.srt" gives "ABC", while "ABC"
    // is too short and "ABC.SORT" has no dot there, so both come back unchanged.
    const std::size_t dot = sortFile.size() >= 4 ? sortFile.size() - 4 : std::wstring::npos;
    if (dot == std::wstring::npos || sortFile[dot] != L'.')
        return sortFile;
    std::wstring extension = sortFile.substr(dot + 1);
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return extension == L"SRT" ? sortFile.substr(0, dot) : sortFile;
}
} // namespace

MapSortInfo_t::MapSortInfo_t(const Map_t& map, const std::wstring& sortFileName)
    : mCodePage(map.WorkArea().lbl.code_page),
      mSortId(static_cast<std::uint16_t>(map.WorkArea().lbl.sort_id & 0x7FFF)), mFromDirectory(0),
      mSortFileName(EngineFileName(sortFileName)), mEncoding(map.Encoding())
{
}

MapSortInfo_t MapSorting_t::Find(unsigned int productId)
{
    const win::SmartCriticalSection_t lock(mSection);
    auto found = mEntries.find(productId);
    if (found == mEntries.end())
        found = mEntries.emplace(productId, Load(productId)).first;
    return found->second;
}

MapSortInfo_t MapSorting_t::Load(unsigned int productId) const
{
    // The family id is the upper 16 bits of the product id: 0x2C0001 belongs to family 0x2C.
    if (std::optional<MapSortInfo_t> fromDirectory =
            Seams().directory_sort(static_cast<std::uint16_t>(productId >> 16)))
        return *fromDirectory;

    const tdb::Product_t& product = tdb::ProductDir().FindProduct(productId);
    if (product.mBaseMapPath.empty())
    {
        std::wostringstream text;
        text << L"Product without base map: " << productId << L"\n";
        throw MapException_t(__FILE__, __LINE__, text.str());
    }
    const MapsDatabase_t database = MapsDataFactory().OpenBaseMapDatabase(product, L"");
    const std::vector<std::wstring> maps = database.FindAllMaps();
    if (maps.empty())
    {
        std::wostringstream text;
        text << L"Base-map database without maps: " << database.Path() << L"\n";
        throw MapException_t(__FILE__, __LINE__, text.str());
    }
    // The first map serves when no map bears the first sort file's name, and the sort name then
    // stays empty. With maps A and B, "B.SRT" picks B with sort B, and "C.SRT" picks A without a
    // sort. Further sort files are not considered.
    std::wstring mapName = maps.front();
    std::wstring sortName;
    const std::vector<std::wstring> sorts = database.FindAllSort();
    if (!sorts.empty())
    {
        const std::wstring first = MapSortingBaseName(sorts.front());
        for (const std::wstring& name : maps)
        {
            if (name == first)
            {
                mapName = name;
                sortName = first;
                break;
            }
        }
    }
    Map_t map(productId, database, mapName, sortName);
    MapSortInfo_t info(map, sortName);
    map.Close();
    return info;
}

MapSorting_t& MapSorting()
{
    static MapSorting_t sorting;
    return sorting;
}
} // namespace mpl
