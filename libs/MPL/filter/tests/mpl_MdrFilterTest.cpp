// Directory filters: their elements' masks, and how filters merge, drop or keep elements of
// one type.
#include "MPL/filter/mpl_MdrFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
std::vector<std::uint8_t> MdrFilterTypes(const mpl::MdrFilter_t& filter)
{
    std::vector<std::uint8_t> types;
    for (const mpl::MdrFilterElement_t& element : filter)
        types.push_back(element.Type());
    return types;
}
} // namespace

TEST(MdrFilterElement, MasksFromSubtypesAndWordsStartZero)
{
    const std::uint8_t subtypes[] = {0, 33, 5};
    const mpl::MdrFilterElement_t listed(0x2F, subtypes, 3);
    EXPECT_EQ(0x23u, listed.Subtypes());
    EXPECT_TRUE(listed.has(1));
    EXPECT_TRUE(listed.has(33));
    EXPECT_FALSE(listed.has(2));
    EXPECT_TRUE(mpl::MdrFilterElement_t(0x2F, subtypes, 0).empty());

    mpl::MdrFilterElement_t one(0x10, std::uint8_t{33});
    EXPECT_EQ(0x2u, one.Subtypes());
    one.insert(0x10);
    one.erase(0x2);
    EXPECT_EQ(0x10u, one.Subtypes());
    EXPECT_EQ(0xFFFFFFFFu, one.All().Subtypes());
    const mpl::MdrFilterElement_t sum = one += mpl::MdrFilterElement_t(0x10, std::uint32_t{0});
    EXPECT_EQ(0xFFFFFFFFu, sum.Subtypes());
    EXPECT_DEATH(one += mpl::MdrFilterElement_t(0x11, std::uint8_t{1}), "mpl_MdrFilterElement.cpp");

    // The engine reads the element as bytes: four zero words, the type, the mask, a zero word.
    const mpl::MdrFilterElement_t raw(0x2F, std::uint32_t{0x80000001u});
    unsigned char bytes[sizeof raw];
    std::memcpy(bytes, &raw, sizeof raw);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0, bytes[i]) << i;
    EXPECT_EQ(0x2F, bytes[16]);
    std::uint32_t mask = 0;
    std::memcpy(&mask, bytes + 20, 4);
    EXPECT_EQ(0x80000001u, mask);
    for (int i = 24; i < 28; ++i)
        EXPECT_EQ(0, bytes[i]) << i;
}

TEST(MdrFilter, RangesOfTypes)
{
    EXPECT_TRUE(mpl::MdrFilter_t(5, 3).empty());
    const mpl::MdrFilter_t top(250, 255);
    EXPECT_EQ((std::vector<std::uint8_t>{250, 251, 252, 253, 254, 255}), MdrFilterTypes(top));
    for (const mpl::MdrFilterElement_t& element : top)
        EXPECT_EQ(mpl::MdrFilterElement_t::gcAllSubtypes, element.Subtypes());
    EXPECT_EQ(1u, mpl::MdrFilter_t(7, 7).size());
}

TEST(MdrFilter, InsertMergesAndEraseRemovesTheTypeWhenEmpty)
{
    mpl::MdrFilter_t filter;
    filter.insert(0x2F, 3);
    filter.insert(0x2F, 5);
    filter.insert(0x10, 33);
    ASSERT_EQ(2u, filter.size());
    EXPECT_EQ(0x28u, std::next(filter.begin())->Subtypes());
    EXPECT_TRUE(filter.has(0x2F, 3));
    EXPECT_TRUE(filter.has(0x10, 1));
    EXPECT_FALSE(filter.has(0x2F, 4));
    EXPECT_FALSE(filter.has(0x11));

    filter.erase(0x2F, 3);
    EXPECT_TRUE(filter.has(0x2F));
    filter.erase(0x2F, 5);
    EXPECT_FALSE(filter.has(0x2F));
    filter.erase(0x44, 5);
    filter.erase(0x10);
    EXPECT_TRUE(filter.empty());

    filter.insert(0x12);
    EXPECT_TRUE(filter.has(0x12, 31));
}

TEST(MdrFilter, ArraysAndSumsKeepTheLeftMaskOfASharedType)
{
    const mpl::MdrFilterElement_t elements[] = {
        mpl::MdrFilterElement_t(0x2F, std::uint8_t{3}),
        mpl::MdrFilterElement_t(0x2A, std::uint8_t{1}),
        mpl::MdrFilterElement_t(0x2F, std::uint8_t{5}),
    };
    const mpl::MdrFilter_t fromArray(elements, 3);
    ASSERT_EQ(2u, fromArray.size());
    EXPECT_EQ(0x8u, std::next(fromArray.begin())->Subtypes());

    const mpl::MdrFilter_t left(mpl::MdrFilterElement_t(0x2F, std::uint8_t{3}));
    const mpl::MdrFilter_t right(elements + 1, 2);
    const mpl::MdrFilter_t sum = left + right;
    EXPECT_EQ((std::vector<std::uint8_t>{0x2A, 0x2F}), MdrFilterTypes(sum));
    EXPECT_EQ(0x8u, std::next(sum.begin())->Subtypes());

    mpl::MdrFilter_t accumulated = right;
    const mpl::MdrFilter_t copy = accumulated += left;
    EXPECT_EQ(0x20u, std::next(accumulated.begin())->Subtypes());
    EXPECT_EQ(MdrFilterTypes(accumulated), MdrFilterTypes(copy));
}
