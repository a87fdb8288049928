/*
 * Takes one filter from empty through exclusive and inclusive to empty again, checking which types
 * and subtypes pass.
 */
#include "MPL/mpl_Filter.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Filter, EmptyPassesAllInclusivePassesListedExclusivePassesTheRest)
{
    mpl::Filter_t filter;
    EXPECT_TRUE(filter.exclusive());
    EXPECT_TRUE(filter.has(0x10, 3));

    filter.insert(0x10);
    filter.insert(0x02);
    EXPECT_FALSE(filter.has(0x10, 3));
    EXPECT_TRUE(filter.has(0x11, 0));

    filter.make_inclusive();
    EXPECT_TRUE(filter.has(0x10, 31));
    EXPECT_FALSE(filter.has(0x11, 0));
    // A subtype beyond the mask is in no element's set.
    EXPECT_FALSE(filter.has(0x10, 32));

    // 0x10 was inserted before 0x02, so this order shows iteration by ascending type.
    std::vector<std::uint16_t> order;
    for (const auto& [type, mask] : filter)
        order.push_back(type);
    EXPECT_EQ((std::vector<std::uint16_t>{0x02, 0x10}), order);

    const mpl::Filter_t copy = filter;
    // Clearing lets 0x11 pass again and leaves the copy its two elements.
    filter.clear();
    EXPECT_EQ(0u, filter.size());
    EXPECT_EQ(2u, copy.size());
    EXPECT_TRUE(filter.has(0x11, 0));
}
