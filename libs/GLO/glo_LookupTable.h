#pragma once
// A fixed key-sorted table with a default value for keys it does not hold. The value may be
// a table itself, for two-level lookups.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace glo
{
template <class Key, class Value> class LookupTable_t
{
public:
    using Pair_t = std::pair<Key, Value>;

    // Orders pairs by their key alone.
    struct less
    {
        bool operator()(const Pair_t& a, const Pair_t& b) const { return a.first < b.first; }
    };

    LookupTable_t(const Value& defaultValue, const Pair_t* array, std::size_t count)
        : mDefault(defaultValue), mPairs(array, array + count)
    {
        std::sort(mPairs.begin(), mPairs.end(), less());
    }

    // The value of the first pair with `key`, or the default value.
    const Value& find(const Key& key) const
    {
        const auto found =
            std::lower_bound(mPairs.begin(), mPairs.end(), key,
                             [](const Pair_t& pair, const Key& k) { return pair.first < k; });
        return found == mPairs.end() || key < found->first ? mDefault : found->second;
    }

private:
    Value mDefault;
    std::vector<Pair_t> mPairs;
};
} // namespace glo
