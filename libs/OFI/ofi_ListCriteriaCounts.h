#pragma once
// How many criteria of each kind the user's smart lists (list type 3) hold.

#include <cstdint>

namespace ofi
{
struct ListCriteriaCounts_t
{
    std::int32_t mUserDataType = 0;
    std::int32_t mListName = 0;
    std::int32_t mRelativeDate = 0;
    std::int32_t mAbsoluteDate = 0;
    std::int32_t mWaypointSymbol = 0;
    // Every geocache criterion, besides its own counter below.
    std::int32_t mGeocache = 0;
    std::int32_t mGeocacheDifficulty = 0;
    std::int32_t mGeocacheSize = 0;
    std::int32_t mGeocacheStatus = 0;
    std::int32_t mGeocacheTerrain = 0;
    std::int32_t mGeocacheType = 0;
    std::int32_t mGeocacheAwesomeness = 0;
};
} // namespace ofi
