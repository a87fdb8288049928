/*
 * Keeps pairs in a vector in insertion order and finds one by either half, through std::find_if
 * and a predicate holding the wanted value. InsertRange runs both searches before it stores a
 * pair, so a value occurs at most once on its side and a search has at most one match. A miss is
 * the end() iterator, which a caller must rule out before reading the pair.
 */
#pragma once
// A fixed one-to-one table of value pairs, searched linearly from either side.

#include "GLO/glo_Assert.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace glo
{
template <class First, class Second, class FirstEqual = std::equal_to<First>,
          class SecondEqual = std::equal_to<Second>>
class TwoWayLookupTable_t
{
public:
    using Pair_t = std::pair<First, Second>;
    using const_iterator = typename std::vector<Pair_t>::const_iterator;

    class FirstPredicate_t
    {
    public:
        explicit FirstPredicate_t(const First& value) : mValue(value) {}
        bool operator()(const Pair_t& pair) const { return FirstEqual()(pair.first, mValue); }

    private:
        First mValue;
    };

    class SecondPredicate_t
    {
    public:
        explicit SecondPredicate_t(const Second& value) : mValue(value) {}
        bool operator()(const Pair_t& pair) const { return SecondEqual()(pair.second, mValue); }

    private:
        Second mValue;
    };

    virtual ~TwoWayLookupTable_t() = default;

    // Appends the pairs of [first, last); a value already in the table on either side halts.
    void InsertRange(const Pair_t* first, const Pair_t* last)
    {
        for (; first != last; ++first)
        {
            // Pairs go in one at a time, so a repeat within the range is caught too: after {1, a},
            // the pair {2, a} halts on its second value.
            const bool duplicate =
                FindByFirst(first->first) != end() || FindBySecond(first->second) != end();
            Assert(!duplicate, __FILE__, __LINE__);
            mPairs.push_back(*first);
        }
    }

    const_iterator FindByFirst(const First& value) const
    {
        return std::find_if(mPairs.begin(), mPairs.end(), FirstPredicate_t(value));
    }
    const_iterator FindBySecond(const Second& value) const
    {
        return std::find_if(mPairs.begin(), mPairs.end(), SecondPredicate_t(value));
    }

    const_iterator begin() const { return mPairs.begin(); }
    const_iterator end() const { return mPairs.end(); }

private:
    // Growth may move the pairs, so iterators taken before an InsertRange must not be used after
    // it.
    std::vector<Pair_t> mPairs;
};
} // namespace glo
