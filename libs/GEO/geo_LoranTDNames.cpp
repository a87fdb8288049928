/*
 * Supplies the lookup maps for chains and station slots, each built once on first use and then
 * shared by reference. ChainNumbers is the base: its keys are the row numbers of the station
 * tables, and ChainNames derives its resource keys from its intervals.
 */
#include "GEO/geo_LoranTDNames.h"

#include "WIN/win_ResourceString.h"

#include <iterator>
#include <utility>

namespace geo
{
const std::map<LoranChainType_t, int>& ChainNumbers()
{
    static const std::map<LoranChainType_t, int> numbers = []
    {
        // The position in this list is the chain's value, so 9960 at index 27 matches
        // eLoranChain9960. Inserting or reordering an entry would shift chains against the station
        // tables and against stored settings.
        static constexpr int scIntervals[]{5543, 5930, 5980, 5990, 6042, 6731, 6780, 7001,
                                           7030, 7270, 7430, 7499, 7950, 7960, 7970, 7980,
                                           7990, 8000, 8290, 8390, 8830, 8930, 8970, 9007,
                                           9610, 9930, 9940, 9960, 9980, 9990};
        static_assert(std::size(scIntervals) == 30);
        std::map<LoranChainType_t, int> map;
        for (std::size_t i = 0; i < std::size(scIntervals); ++i)
            map.emplace(static_cast<LoranChainType_t>(i), scIntervals[i]);
        return map;
    }();
    return numbers;
}

// The strings are loaded on the first call and kept, so a later change of the resources isn't
// seen. Chain 27 asks for "GRI_9960".
const std::map<LoranChainType_t, std::wstring>& ChainNames()
{
    static const std::map<LoranChainType_t, std::wstring> names = []
    {
        std::map<LoranChainType_t, std::wstring> map;
        for (const auto& [chain, interval] : ChainNumbers())
            map.emplace(chain, win::WResourceString_t(
                                   win::ResourceId_t(L"GRI_" + std::to_wstring(interval), L"GEO"),
                                   __FILE__, __LINE__)
                                   .Str());
        return map;
    }();
    return names;
}

const std::map<LoranStationType_t, std::wstring>& StationNames()
{
    static const std::map<LoranStationType_t, std::wstring> names{{eLoranStationV, L"V"},
                                                                  {eLoranStationW, L"W"},
                                                                  {eLoranStationX, L"X"},
                                                                  {eLoranStationY, L"Y"},
                                                                  {eLoranStationZ, L"Z"}};
    return names;
}
} // namespace geo
