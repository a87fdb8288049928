/*
 * Pushes positions, extents and boxes onto the argument stack and pops them again. The stack
 * returns the last value first, so the readers of positions and boxes take the parts in the
 * reverse of the writer's order; a change to one side must be mirrored in the other.
 */
#include "GEO/geo_Stack.h"

namespace geo
{
thr::Stack_t& operator<<(thr::Stack_t& stack, const Position_t& position)
{
    return stack << position.Lat().Value() << position.Lon().Value();
}

thr::Stack_t& operator>>(thr::Stack_t& stack, Position_t& position)
{
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    stack >> lon >> lat;
    position = Position_t(Semicircle_t(lat), Semicircle_t(lon));
    return stack;
}

thr::Stack_t& operator<<(thr::Stack_t& stack, const Semidiff_t& extent)
{
    return stack << extent.Value();
}

thr::Stack_t& operator>>(thr::Stack_t& stack, Semidiff_t& extent)
{
    std::uint32_t value = 0;
    stack >> value;
    extent = Semidiff_t(value);
    return stack;
}

thr::Stack_t& operator<<(thr::Stack_t& stack, const Box_t& box)
{
    if (!box.IsEmpty())
        stack << box.SW() << box.NE();
    // Pushed last so that the reader pops it first and knows whether corners lie beneath it.
    return stack << static_cast<std::uint8_t>(box.IsEmpty() ? 1 : 0);
}

thr::Stack_t& operator>>(thr::Stack_t& stack, Box_t& box)
{
    std::uint8_t empty = 0;
    stack >> empty;
    if (empty != 0)
    {
        box = Box_t();
        return stack;
    }
    Position_t ne;
    Position_t sw;
    stack >> ne >> sw;
    box = Box_t(ne, sw);
    return stack;
}
} // namespace geo
