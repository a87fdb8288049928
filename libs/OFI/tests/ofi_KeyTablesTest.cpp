// The key tables of one kind of record: removals and look-ups by one pair however long the
// list, each pair held once, and the stale twin rebuilt from the current table.
#include "OFI/ofi_KeyTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace
{
using namespace ofi;

// An item id that counts the comparisons made of it.
struct CountedId_t
{
    int value = 0;
    bool operator<(const CountedId_t& other) const
    {
        ++sCompared;
        return value < other.value;
    }
    static inline std::int64_t sCompared = 0;
};

constexpr int gcItems = 4096;
// Comparisons of one look-up in a balanced tree of gcItems pairs: about twice log2.
constexpr std::int64_t gcPerLookUp = 2 * 13;

TEST(KeyTables, APairIsFoundAndRemovedByALookUpHoweverLongItsList)
{
    KeyTables_t<CountedId_t> tables;
    for (int i = 0; i < gcItems; ++i)
        tables.Insert(CountedId_t{i}, 7);
    tables.Insert(CountedId_t{0}, 8);

    CountedId_t::sCompared = 0;
    for (int i = 0; i < gcItems; ++i)
        EXPECT_TRUE(tables.Contains(CountedId_t{i}, 7));
    EXPECT_LE(CountedId_t::sCompared, gcItems * gcPerLookUp);

    CountedId_t::sCompared = 0;
    for (int i = 0; i < gcItems; ++i)
        tables.ErasePair(CountedId_t{i}, 7);
    EXPECT_LE(CountedId_t::sCompared, 2 * gcItems * gcPerLookUp) << "one look-up per table";
    EXPECT_EQ(tables.ItemToList().size(), 1u);
    ASSERT_EQ(tables.ListToItem().size(), 1u);
    EXPECT_EQ(tables.ListToItem().begin()->first, 8);
}

TEST(KeyTables, EachPairIsHeldOnceAndTheStaleTwinFollows)
{
    KeyTables_t<CountedId_t> tables;
    EXPECT_TRUE(tables.Insert(CountedId_t{1}, 7));
    EXPECT_FALSE(tables.Insert(CountedId_t{1}, 7));
    tables.Insert(CountedId_t{1}, 9);
    tables.Insert(CountedId_t{2}, 7);
    EXPECT_EQ(tables.TakeItem(CountedId_t{1}), (std::vector<std::int32_t>{7, 9}));
    EXPECT_TRUE(tables.Stale());
    tables.InsertItem(CountedId_t{3}, 9);
    tables.InsertItem(CountedId_t{3}, 9);
    tables.RebuildIfStale();
    EXPECT_FALSE(tables.Stale());
    std::set<std::int32_t> lists;
    tables.ListsOf(CountedId_t{3}, lists);
    EXPECT_EQ(lists, (std::set<std::int32_t>{9}));
    EXPECT_EQ(tables.ListToItem().size(), 2u);

    tables.EraseList(7);
    EXPECT_TRUE(tables.ListIsEmpty(7));
    EXPECT_FALSE(tables.ListIsEmpty(9));
    EXPECT_FALSE(tables.Contains(CountedId_t{2}, 7));
    EXPECT_EQ(tables.ItemToList().size(), 1u);
}
} // namespace
