#include "GLO/glo_LookupTable.h"
#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_TwoWayLookupTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using NameTable_t =
    glo::TwoWayLookupTable_t<int, std::wstring, std::equal_to<int>, glo::WNoCaseEqualTo_t>;
using Pair_t = NameTable_t::Pair_t;
} // namespace

TEST(TwoWayLookupTableTest, FindsFromEitherSideAndMissesAtTheEnd)
{
    NameTable_t table;
    EXPECT_EQ(table.FindByFirst(1), table.end());
    const Pair_t pairs[] = {{1, L"Car"}, {2, L"Truck"}};
    table.InsertRange(pairs, pairs + 2);
    EXPECT_EQ(table.FindByFirst(2)->second, L"Truck");
    EXPECT_EQ(table.FindBySecond(L"tRUCK")->first, 2);
    EXPECT_EQ(table.FindBySecond(L"CAR")->first, 1);
    EXPECT_EQ(table.FindByFirst(3), table.end());
    EXPECT_EQ(table.FindBySecond(L"Bus"), table.end());
}

TEST(TwoWayLookupTableTest, DuplicateOnEitherSideHalts)
{
    const std::pair<int, int> sameSecond[] = {{1, 10}, {2, 10}};
    const std::pair<int, int> sameFirst[] = {{1, 10}, {1, 20}};
    glo::TwoWayLookupTable_t<int, int> table;
    EXPECT_DEATH(table.InsertRange(sameSecond, sameSecond + 2), "glo_TwoWayLookupTable.h");
    EXPECT_DEATH(table.InsertRange(sameFirst, sameFirst + 2), "glo_TwoWayLookupTable.h");
}

TEST(LookupTableTest, FindsByKeyOrAnswersTheDefault)
{
    const std::pair<unsigned, int> pairs[] = {{5, 50}, {3, 30}, {9, 90}};
    const glo::LookupTable_t<unsigned, int> table(-1, pairs, 3);
    EXPECT_EQ(table.find(3), 30);
    EXPECT_EQ(table.find(5), 50);
    EXPECT_EQ(table.find(9), 90);
    EXPECT_EQ(table.find(4), -1);
    EXPECT_EQ(table.find(0), -1);
    EXPECT_EQ(table.find(10), -1);
    const glo::LookupTable_t<unsigned, int> empty(7, nullptr, 0);
    EXPECT_EQ(empty.find(1), 7);
}

TEST(LookupTableTest, TwoLevelTableFallsBackToTheInnerDefault)
{
    using Inner_t = glo::LookupTable_t<unsigned char, int>;
    const std::pair<unsigned char, int> subtypes[] = {{1, 11}, {2, 12}};
    const Inner_t inner(-1, subtypes, 2);
    const Inner_t fallback(-2, nullptr, 0);
    const std::pair<unsigned short, Inner_t> types[] = {{0x100, inner}};
    const glo::LookupTable_t<unsigned short, Inner_t> table(fallback, types, 1);
    EXPECT_EQ(table.find(0x100).find(2), 12);
    EXPECT_EQ(table.find(0x100).find(3), -1);
    EXPECT_EQ(table.find(0x200).find(1), -2);
}
