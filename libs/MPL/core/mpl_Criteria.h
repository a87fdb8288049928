#pragma once
// What an area, line or point search of one map looks for: the level (by its resolution), the
// box searched and the feature types let through; the nearest-area search adds the position.

#include "MPL/filter/mpl_Filter.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_Position.h"

#include <cstdint>

namespace mpl
{
struct Criteria_t
{
    std::uint8_t resolution = 0;
    geo::Box_t box;
    Filter_t filter;
};

struct NrstCriteria_t
{
    std::uint8_t resolution = 0;
    geo::Box_t box;
    Filter_t filter;
    geo::Position_t position;
};
} // namespace mpl
