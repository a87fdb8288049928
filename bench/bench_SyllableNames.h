// The place names of the name index benchmarks: n names made from their number, two to four
// syllables each, sorted.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace bench
{
inline std::vector<std::string> SyllableNames(int n)
{
    static const char* const syllables[] = {"BER", "LIN", "MA",   "IN",  "MUN", "ICH",
                                            "COL", "OGN", "BRE",  "MEN", "DRE", "DEN",
                                            "KIE", "ULM", "BONN", "TRIE"};
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
    {
        std::string name;
        for (std::uint32_t v = static_cast<std::uint32_t>(i) + 16; v != 0; v /= 16)
            name += syllables[v % 16];
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace bench
