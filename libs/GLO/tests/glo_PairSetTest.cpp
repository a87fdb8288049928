// Sets of pairs: each pair once, a key's pairs found together, equivalent keys taken for one,
// pairs and keys removed.
#include "GLO/glo_PairSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace
{
// A name ordered without regard to case, as record keys are.
struct Name_t
{
    std::string text;
    bool operator<(const Name_t& other) const
    {
        return std::lexicographical_compare(
            text.begin(), text.end(), other.text.begin(), other.text.end(),
            [](char a, char b) { return std::tolower(a) < std::tolower(b); });
    }
};

std::vector<int> ValuesOf(const glo::PairSet_t<Name_t, int>& set, const Name_t& key)
{
    std::vector<int> values;
    const auto [first, last] = set.equal_range(key);
    for (auto entry = first; entry != last; ++entry)
        values.push_back(entry->second);
    return values;
}

TEST(PairSet, HoldsEachPairOnceAndAKeysPairsTogether)
{
    glo::PairSet_t<Name_t, int> set;
    EXPECT_TRUE(glo::InsertPair(set, Name_t{"Alps"}, 2));
    EXPECT_TRUE(glo::InsertPair(set, Name_t{"Alps"}, 1));
    EXPECT_FALSE(glo::InsertPair(set, Name_t{"ALPS"}, 1)) << "an equivalent key";
    EXPECT_TRUE(glo::InsertPair(set, Name_t{"Tatra"}, 1));
    EXPECT_EQ(ValuesOf(set, Name_t{"alps"}), (std::vector<int>{1, 2}));
    EXPECT_NE(glo::FindPair(set, Name_t{"alps"}, 2), set.end());
    EXPECT_EQ(glo::FindPair(set, Name_t{"alps"}, 3), set.end());

    glo::ErasePair(set, Name_t{"Alps"}, 2);
    glo::ErasePair(set, Name_t{"Alps"}, 2);
    EXPECT_EQ(ValuesOf(set, Name_t{"Alps"}), (std::vector<int>{1}));
    // The key held in the set may be the one given.
    glo::ErasePair(set, set.begin()->first, set.begin()->second);
    EXPECT_TRUE(ValuesOf(set, Name_t{"Alps"}).empty());
    glo::EraseKey(set, Name_t{"tatra"});
    EXPECT_TRUE(set.empty());
}
} // namespace
