#pragma once
// The localized texts of the nearest searches' names, made once on first use.

#include "WIN/win_ResourceString.h"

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
} // namespace map
