/*
 * Checks that positions, extents and boxes pushed on a byte stack come back unchanged in reverse
 * order, and that an impossible latitude is refused.
 */
#include "GEO/geo_Stack.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(Stack, PositionsExtentsAndBoxes)
{
    thr::Stack_t stack;
    stack << geo::Position_t(geo::Semicircle_t(1), geo::Semicircle_t(2));
    EXPECT_EQ(stack.Bytes(), (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0}));
    geo::Position_t position;
    stack >> position;
    EXPECT_EQ(position, geo::Position_t(geo::Semicircle_t(1), geo::Semicircle_t(2)));

    const geo::Box_t box(geo::Position_t(geo::Semicircle_t(10), geo::Semicircle_t(-2147483647 - 1)),
                         geo::Position_t(geo::Semicircle_t(-10), geo::Semicircle_t(2147480000)));
    stack << geo::Semidiff_t(77u) << box << geo::Box_t();
    // The extent takes 4 bytes, the box a flag and two positions of 8 bytes, and the empty box its
    // flag alone.
    EXPECT_EQ(stack.Size(), 4u + 17 + 1);
    geo::Box_t read(box);
    stack >> read;
    EXPECT_TRUE(read.IsEmpty());
    stack >> read;
    EXPECT_TRUE(read.Equals(box));
    geo::Semidiff_t extent(0u);
    stack >> extent;
    EXPECT_EQ(extent.Value(), 77u);
    EXPECT_TRUE(stack.Empty());

    // Latitude goes first; 1073741825 is 2^30 + 1, one unit beyond the pole.
    stack << 1073741825 << 0;
    EXPECT_THROW(stack >> position, glo::OutOfRange_t);
}
} // namespace
