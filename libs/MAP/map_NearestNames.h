#pragma once
// The localized texts of the nearest searches' names, made once on first use.

#include "WIN/win_ResourceString.h"

#include <string>
#include <vector>

namespace map
{
struct NearestNames_t
{
    NearestNames_t();

    win::WResourceString_t chart;
    win::WResourceString_t maxDepth;
    win::WResourceString_t exit;
    win::WResourceString_t mineralLease;
    win::WResourceString_t invalidDepth;
    win::WResourceString_t invalidElevation;
    win::WResourceString_t depthValue;
    win::WResourceString_t heightValue;
    win::WResourceString_t depthContour;
    win::WResourceString_t contourLine;
    win::WResourceString_t joiner;
};

const NearestNames_t& NearestNames();

// The names of a crossing's roads joined by the localized " and ".
std::wstring JoinedRoadNames(const std::vector<std::wstring>& names);
} // namespace map
