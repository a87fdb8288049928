/*
 * Drives FoundItems_t with a small source that allocates every match and counts its calls.
 * Multiples ties a divisor to First and Next; iterating then calls back into the source, and a
 * null item marks the end. The call counts show when the range searches again and when it reuses
 * what it has.
 */
#include "GLO/glo_SearchIter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// Finds the multiples of a divisor among its numbers; counts its calls.
class Numbers_t
{
public:
    explicit Numbers_t(std::vector<int> values) : numbers(std::move(values)) {}

    std::vector<int> numbers;
    // Mutable because First and Next are const and still have to count.
    mutable int firstCalls = 0;
    mutable int nextCalls = 0;

    int* First(std::size_t& search, const int& divisor) const
    {
        ++firstCalls;
        // Kept for Next, which is not given the divisor. Each First overwrites it, so walks with
        // different divisors on one source must not be interleaved.
        mDivisor = divisor;
        search = 0;
        return Scan(search);
    }

    void Next(int*& item, std::size_t& search) const
    {
        ++nextCalls;
        // Steps past the last match, which Scan would otherwise find again.
        ++search;
        int* found = Scan(search);
        // The old item was allocated by Scan and is released here; the caller's pointer then takes
        // the new match, or null at the end.
        delete item;
        item = found;
    }

    glo::FoundItems_t<int, std::size_t, int, Numbers_t> Multiples(int divisor) const
    {
        // The range calls back into this very object, as the counters show, so the source has to
        // outlive it.
        return {divisor, *this, &Numbers_t::First, &Numbers_t::Next};
    }

private:
    int* Scan(std::size_t& search) const
    {
        // Leaves search at the match. For 2, 3, 4, 5, 6 and divisor 2 it stops at 0, 2 and 4, then
        // at 5, the size, and returns null.
        for (; search < numbers.size(); ++search)
            if (numbers[search] % mDivisor == 0)
                return new int(numbers[search]);
        return nullptr;
    }

    mutable int mDivisor = 1;
};

std::vector<int> Walk(const glo::FoundItems_t<int, std::size_t, int, Numbers_t>& items)
{
    std::vector<int> walked;
    for (auto it = items.begin(); it != items.end(); ++it)
        walked.push_back(*it);
    return walked;
}
} // namespace

TEST(SearchIterTest, NoMatchGivesAnEmptyRange)
{
    const Numbers_t source{{1, 3, 5}};
    const auto items = source.Multiples(2);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(items.begin(), items.end());
}

TEST(SearchIterTest, RangeWalksTwiceWithoutSearchingTheFirstItemAgain)
{
    const Numbers_t source{{2, 3, 4, 5, 6}};
    const auto items = source.Multiples(2);
    EXPECT_FALSE(items.empty());
    EXPECT_EQ(Walk(items), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(Walk(items), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(source.firstCalls, 1);
    // Three calls per walk: from 2 to 4, from 4 to 6 and from 6 to the end.
    EXPECT_EQ(source.nextCalls, 6);
}

TEST(SearchIterTest, EndIteratorStaysAtTheEndWithoutCallingTheSource)
{
    const Numbers_t source{{2}};
    const auto items = source.Multiples(2);
    auto it = items.begin();
    ++it;
    EXPECT_EQ(it, items.end());
    ++it;
    EXPECT_EQ(it, items.end());
    EXPECT_EQ(source.nextCalls, 1);
}

TEST(SearchIterTest, CopiesAndAssignmentsOwnTheirItems)
{
    const Numbers_t source{{2, 4}};
    const auto items = source.Multiples(2);
    auto it = items.begin();
    auto& self = it;
    // Self-assignment must not delete the item before copying it.
    it = self;
    EXPECT_EQ(*it, 2);
    auto copy = it;
    // Moving the copy replaces its own item; a shared one would be deleted under the original
    // iterator.
    ++copy;
    EXPECT_EQ(*copy, 4);
    EXPECT_EQ(*it, 2);
    copy = items.end();
    EXPECT_EQ(copy, items.end());
}
