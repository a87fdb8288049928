// The label cache keeps every text under its (label id, options) through its growth.
#include "MPL/core/mpl_LabelCache.h"

#include <gtest/gtest.h>

TEST(LabelCache, KeepsEveryTextThroughGrowthAndClears)
{
    mpl::LabelCache_t cache;
    std::wstring text;
    EXPECT_FALSE(cache.Find({1, 0}, text));
    // Enough texts to grow the table several times and fill more than one block.
    for (std::uint32_t id = 1; id <= 3000; ++id)
        for (std::uint32_t options : {0u, 0x800u})
            cache.Insert({id, options},
                         std::wstring(id % 151, L'a' + options % 7) + std::to_wstring(id));
    EXPECT_EQ(6000u, cache.Size());
    for (std::uint32_t id = 1; id <= 3000; ++id)
        for (std::uint32_t options : {0u, 0x800u})
        {
            ASSERT_TRUE(cache.Find({id, options}, text));
            EXPECT_EQ(std::wstring(id % 151, L'a' + options % 7) + std::to_wstring(id), text);
        }
    EXPECT_FALSE(cache.Find({3001, 0}, text));
    EXPECT_FALSE(cache.Find({1, 0x80}, text));
    cache.Insert({7, 1}, L"");
    ASSERT_TRUE(cache.Find({7, 1}, text));
    EXPECT_EQ(L"", text);
    cache.Clear();
    EXPECT_EQ(0u, cache.Size());
    EXPECT_FALSE(cache.Find({1, 0}, text));
}
