#pragma once
// The rectangle of one value of a spatial map: four semicircle angles. East below west means
// the rectangle crosses 180 degrees.

#include "GEO/geo_Box.h"

#include <cstdint>

namespace geo
{
struct BoundingBox_t
{
    BoundingBox_t(std::int32_t north, std::int32_t east, std::int32_t south, std::int32_t west)
        : north(north), east(east), south(south), west(west)
    {
    }
    // Throws glo::OutOfRange_t for an empty box.
    explicit BoundingBox_t(const Box_t& box)
        : north(box.North().Value()), east(box.East().Value()), south(box.South().Value()),
          west(box.West().Value())
    {
    }

    std::int32_t north;
    std::int32_t east;
    std::int32_t south;
    std::int32_t west;
};
} // namespace geo
