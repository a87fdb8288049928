/*
 * Ties each map detail level to a position from -3 to 3 and to a displayed name. All three
 * functions read the same rows, so a new level needs just one more row here.
 */
#include "MAP/map_Constants.h"

#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

namespace map
{
namespace
{
struct DetailLevelRow_t
{
    MapDetailLevels_t mLevel;
    int mPosition;
    const wchar_t* mName;
};

constexpr DetailLevelRow_t gcDetailLevelRows[] = {
    {MapDetailLowest, -3, L"Lowest"}, {MapDetailLower, -2, L"Lower"},
    {MapDetailLow, -1, L"Low"},       {MapDetailMedium, 0, L"Medium"},
    {MapDetailHigh, 1, L"High"},      {MapDetailHigher, 2, L"Higher"},
    {MapDetailHighest, 3, L"Highest"}};
} // namespace

const std::map<std::int32_t, std::wstring>& MapDetailTable()
{
    // The names are read from the resources on the first call and kept. The map is ordered by
    // level value, not by row.
    static const std::map<std::int32_t, std::wstring> table = []
    {
        std::map<std::int32_t, std::wstring> built;
        for (const DetailLevelRow_t& row : gcDetailLevelRows)
            built.emplace(row.mLevel, win::WResourceString_t(win::ResourceId_t(row.mName, L"MAP"),
                                                             __FILE__, __LINE__)
                                          .Str());
        return built;
    }();
    return table;
}

MapDetailLevels_t MapDetailByIndex(int position)
{
    for (const DetailLevelRow_t& row : gcDetailLevelRows)
        if (row.mPosition == position)
            return row.mLevel;
    // A position outside the rows, such as 4, gives the medium level.
    return MapDetailMedium;
}

int IndexForMapDetail(MapDetailLevels_t level)
{
    for (const DetailLevelRow_t& row : gcDetailLevelRows)
        if (row.mLevel == level)
            return row.mPosition;
    // Medium's position, matching the fallback of MapDetailByIndex.
    return 0;
}
} // namespace map
