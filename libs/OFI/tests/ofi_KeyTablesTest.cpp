// The key tables of one kind of record: removals and look-ups by one pair however long the
// list, each pair held once, the stale twin rebuilt from the current table, and both tables
// entered in bulk as one pair after another would enter them.
#include "OFI/ofi_KeyTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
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

int ValueOf(const CountedId_t& id)
{
    return id.value;
}
int ValueOf(std::int32_t list)
{
    return list;
}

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
TEST(KeyTables, PairsEnteredInBulkGiveTheTablesOfOneInsertAfterAnother)
{
    using Pairs_t = std::vector<std::pair<std::int32_t, CountedId_t>>;
    const auto listed = [](int lists, int items)
    {
        Pairs_t pairs;
        for (int l = 0; l < lists; ++l)
            for (int i = l % 2; i < items; i += 1 + l % 3)
                pairs.emplace_back(10 * l + 3, CountedId_t{i});
        return pairs;
    };
    const auto values = [](const auto& table)
    {
        std::vector<std::pair<int, int>> flat;
        for (const auto& [a, b] : table)
            flat.emplace_back(ValueOf(a), ValueOf(b));
        return flat;
    };
    std::mt19937 random(7);
    for (const int lists : {0, 1, 2, 3, 5, 10})
        for (const bool shuffled : {false, true})
        {
            Pairs_t pairs = listed(lists, 50);
            if (!pairs.empty())
                pairs.push_back(pairs.front()); // a pair named twice
            if (shuffled)
                std::shuffle(pairs.begin(), pairs.end(), random);
            KeyTables_t<CountedId_t> one;
            for (const auto& [list, id] : pairs)
                one.Insert(id, list);
            KeyTables_t<CountedId_t> bulk;
            bulk.Assign(pairs);
            EXPECT_TRUE(bulk.ItemToList().empty());
            EXPECT_EQ(values(bulk.ListToItem()), values(one.ListToItem())) << lists << shuffled;
            bulk.RebuildItemToList();
            EXPECT_EQ(values(bulk.ItemToList()), values(one.ItemToList())) << lists << shuffled;
        }
}

TEST(KeyTables, PairsInOrderAreEnteredWithoutASort)
{
    constexpr int lists = 10;
    std::vector<std::pair<std::int32_t, CountedId_t>> pairs;
    for (int l = 0; l < lists; ++l)
        for (int i = 0; i < gcItems; ++i)
            pairs.emplace_back(l, CountedId_t{i});
    KeyTables_t<CountedId_t> tables;
    CountedId_t::sCompared = 0;
    tables.Assign(pairs);
    tables.RebuildItemToList();
    // A check of the order, the list entered, the runs of the ten lists merged in four rounds
    // and the item table entered: a sort would take log2 of the pairs, 15, for each.
    const std::int64_t count = lists * gcItems;
    EXPECT_LE(CountedId_t::sCompared, 12 * count);
    EXPECT_EQ(tables.ItemToList().size(), static_cast<std::size_t>(count));
}
} // namespace
