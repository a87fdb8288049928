#include "UNT/MDB/core/mdb_BinarySearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct SearchTestTable_t
{
    std::vector<int> keys;
    int wanted;
    int stopAt = -1; // an index whose callback answers neither of the three
};

mdb_bscf_rslt_type SearchTestCompare(void* context, std::int32_t index)
{
    const auto* table = static_cast<const SearchTestTable_t*>(context);
    if (index == table->stopAt)
        return static_cast<mdb_bscf_rslt_type>(7);
    const int key = table->keys.at(static_cast<std::size_t>(index));
    return table->wanted == key  ? MDB_BSCF_MATCH
           : table->wanted < key ? MDB_BSCF_BEFORE
                                 : MDB_BSCF_AFTER;
}
} // namespace

TEST(EngineBinarySearch, CountsEqualKeysFromTheFirstOrGivesTheInsertionPosition)
{
    struct Case_t
    {
        int wanted;
        std::uint32_t count;
        std::int32_t position;
    };
    const Case_t cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 3, 1},
                            {4, 0, 4}, {7, 1, 4}, {8, 0, 5}};
    for (const Case_t& c : cases)
    {
        SearchTestTable_t table{{1, 3, 3, 3, 7}, c.wanted};
        std::int32_t position = -1;
        EXPECT_EQ(c.count, mdb_binary_search(SearchTestCompare, &table, 0, 4, &position))
            << c.wanted;
        EXPECT_EQ(c.position, position) << c.wanted;
    }

    // All equal, and a run at the end of a longer table.
    SearchTestTable_t same{std::vector<int>(1000, 5), 5};
    std::int32_t position = -1;
    EXPECT_EQ(1000u, mdb_binary_search(SearchTestCompare, &same, 0, 999, &position));
    EXPECT_EQ(0, position);
    SearchTestTable_t tail{{1, 2, 3, 4, 5, 6, 9, 9}, 9};
    EXPECT_EQ(2u, mdb_binary_search(SearchTestCompare, &tail, 0, 7, &position));
    EXPECT_EQ(6, position);

    // An empty range, and a callback that stops the search.
    EXPECT_EQ(0u, mdb_binary_search(SearchTestCompare, &tail, 3, 2, &position));
    EXPECT_EQ(3, position);
    SearchTestTable_t stopped{{1, 3, 3, 3, 7}, 3, 2};
    EXPECT_EQ(0u, mdb_binary_search(SearchTestCompare, &stopped, 0, 4, &position));
}

TEST(EngineBinarySearch, LowestSetBit)
{
    EXPECT_EQ(32u, mdb_bsf(0));
    EXPECT_EQ(31u, mdb_bsf(0x80000000u));
    EXPECT_EQ(2u, mdb_bsf(12));
    EXPECT_EQ(0u, mdb_bsf(0xFFFFFFFFu));
    for (std::uint32_t k = 0; k < 32; ++k)
        EXPECT_EQ(k, mdb_bsf((std::uint32_t{1} << k) | 0x80000000u)) << k;
}
