#pragma once
// The map detail levels of the "Detail" display setting, their display names and their
// positions on an even seven-step scale.

#include <cstdint>
#include <map>
#include <string>

namespace map
{
// The levels are not evenly spaced; the setting stores one as a signed 32-bit integer.
enum MapDetailLevels_t : std::int32_t
{
    MapDetailLowest = -4,
    MapDetailLower = -2,
    MapDetailLow = -1,
    MapDetailMedium = 0,
    MapDetailHigh = 2,
    MapDetailHigher = 4,
    MapDetailHighest = 7
};

// Level to display name, ordered from the lowest level to the highest. The names are the
// texts of string table "MAP" in the language current when the table is first used.
const std::map<std::int32_t, std::wstring>& MapDetailTable();

// The level of a position from -3 to 3; any other position gives MapDetailMedium.
MapDetailLevels_t MapDetailByIndex(int position);
// The position of a level; a value that is no level gives 0.
int IndexForMapDetail(MapDetailLevels_t level);
} // namespace map
