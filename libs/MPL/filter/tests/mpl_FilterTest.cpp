// Feature-type filters: membership in both modes, merging and removing subtypes, the
// constructors, combining filters and the round trip over the argument stack.
#include "MPL/filter/mpl_Filter.h"

#include "THR/thr_Stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using mpl::Filter_t;
using mpl::FilterElement_t;

std::vector<std::pair<std::uint16_t, std::uint32_t>> FilterTestElements(const Filter_t& filter)
{
    std::vector<std::pair<std::uint16_t, std::uint32_t>> elements;
    for (const FilterElement_t& element : filter)
        elements.emplace_back(element.Type(), element.Mask());
    return elements;
}
} // namespace

TEST(Filter, MembershipInBothModes)
{
    const Filter_t emptyInclusive(Filter_t::Inclusive);
    const Filter_t emptyExclusive(Filter_t::Exclusive);
    for (const Filter_t* empty : {&emptyInclusive, &emptyExclusive})
    {
        EXPECT_TRUE(empty->has(73));
        EXPECT_TRUE(empty->has(0xFFFF, 200));
    }

    const Filter_t& contours = mpl::AllContourLineFilter();
    struct Case_t
    {
        const Filter_t& filter;
        std::uint16_t type;
        int subtype; // -1: has(type)
        bool expected;
    } cases[] = {
        {contours, 73, -1, true},
        {contours, 73, 1, true},
        {contours, 73, 3, false},
        {contours, 32, -1, true},
        {contours, 35, -1, false},
        // Subtype 33 selects the bit of subtype 1.
        {contours, 73, 33, true},
        {mpl::ExcludePointFilter(), 264, -1, false},
        {mpl::ExcludePointFilter(), 264, 1, false},
        {mpl::ExcludePointFilter(), 264, 2, true},
        {mpl::ExcludePointFilter(), 100, -1, true},
        {mpl::ExcludePointFilter(), 313, 7, false},
        {mpl::CityPointFilter(), 13, 9, true},
        {mpl::CityPointFilter(), 14, 0, false},
        {mpl::CityPointFilter(), 276, 0, true},
        {mpl::BoundingPolyFilter(), 141, 1, false},
        {mpl::ClipRegionFilter(), 141, 1, true},
        {mpl::CardExtentsFilter(), 129, 6, true},
        {mpl::ExcludeDepthFilter(), 259, 1, false},
        {mpl::ExcludeDepthFilter(), 259, 0, true},
    };
    for (const Case_t& c : cases)
    {
        const bool got = c.subtype < 0 ? c.filter.has(c.type)
                                       : c.filter.has(c.type, static_cast<std::uint8_t>(c.subtype));
        EXPECT_EQ(c.expected, got) << c.type << "/" << c.subtype;
    }
}

TEST(Filter, InsertMergesAndEraseRemovesDownToTheType)
{
    Filter_t filter = mpl::AllContourLineFilter();
    filter.insert(73, 4);
    EXPECT_EQ(0x17u, FilterTestElements(filter)[3].second);
    for (std::uint8_t subtype : {0, 1, 2})
    {
        filter.erase(73, subtype);
        EXPECT_TRUE(filter.has(73));
    }
    filter.erase(73, 4);
    EXPECT_FALSE(filter.has(73));
    EXPECT_EQ(3u, filter.size());
    // An absent type is ignored; the whole type goes at once.
    filter.erase(99);
    filter.erase(32);
    EXPECT_EQ(
        (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{33, 0xFFFFFFFF}, {34, 0xFFFFFFFF}}),
        FilterTestElements(filter));
    filter.clear();
    EXPECT_TRUE(filter.empty());
    EXPECT_FALSE(filter.exclusive());
}

TEST(Filter, ConstructorsAndCombinations)
{
    const FilterElement_t pair[] = {FilterElement_t(5, 1), FilterElement_t(5, 2)};
    const Filter_t firstWins(pair, 2, Filter_t::Inclusive);
    EXPECT_TRUE(firstWins.has(5, 1));
    EXPECT_FALSE(firstWins.has(5, 2));
    Filter_t merged(Filter_t::Inclusive);
    merged.insert(pair[0]);
    merged.insert(pair[1]);
    EXPECT_TRUE(merged.has(5, 2));

    EXPECT_TRUE(Filter_t(5, 4, Filter_t::Inclusive).empty());
    const Filter_t range(1, 323, Filter_t::Inclusive);
    EXPECT_EQ(323u, range.size());
    EXPECT_TRUE(range.has(323, 31));
    const std::uint8_t none[] = {0};
    EXPECT_TRUE(FilterElement_t(7, none, 0).empty());

    // An exclusive filter added to an inclusive one removes its subtypes; its other types
    // stay absent.
    Filter_t inclusive = mpl::AllContourLineFilter();
    Filter_t exclusive(FilterElement_t(73, 1), Filter_t::Exclusive);
    exclusive.insert(500);
    inclusive += exclusive;
    EXPECT_FALSE(inclusive.has(73, 1));
    EXPECT_TRUE(inclusive.has(73, 2));
    EXPECT_FALSE(inclusive.has(500));

    const Filter_t sum = mpl::BoundingPolyFilter() + mpl::ClipRegionFilter();
    EXPECT_EQ((std::vector<std::pair<std::uint16_t, std::uint32_t>>{
                  {74, 0xFFFFFFFF}, {75, 0xFFFFFFFF}, {141, 3}}),
              FilterTestElements(sum));
    EXPECT_FALSE(sum.Equals(mpl::BoundingPolyFilter()));
    Filter_t otherMode = sum;
    otherMode.make_exclusive();
    EXPECT_FALSE(sum.Equals(otherMode));
    EXPECT_TRUE(sum.Equals(Filter_t(sum)));
}

TEST(Filter, StackRoundTripLeavesTheStackAsBefore)
{
    thr::Stack_t stack;
    stack << std::uint8_t(9);
    const std::vector<std::uint8_t> before = stack.Bytes();
    Filter_t popped(FilterElement_t(1, 1), Filter_t::Inclusive);
    stack << mpl::ExcludePointFilter();
    EXPECT_EQ(before.size() + 4 + 4 * 6 + 4, stack.Size());
    stack >> popped;
    EXPECT_TRUE(popped.Equals(mpl::ExcludePointFilter()));
    EXPECT_EQ(before, stack.Bytes());

    FilterElement_t element(3, 4);
    stack << FilterElement_t(0x1234, 7);
    stack >> element;
    EXPECT_EQ(0x1234, element.Type());
    EXPECT_EQ(0x80u, element.Mask());
    EXPECT_EQ(before, stack.Bytes());
}
