#pragma once
// Sets of (key, value) pairs ordered by key, then by value, each pair held once: one pair is
// found, added or removed by a look-up, and the pairs of one key lie together. The keys' and
// values' own operator< orders them (equivalent keys are one key). A probe, a pair of
// references, stands for one pair and a bare key for the range of its pairs (find,
// equal_range, lower_bound), so that look-ups copy nothing.

#include <set>
#include <utility>

namespace glo
{
template <class Key, class Value> struct PairOrder_t
{
    using is_transparent = void;
    using Pair_t = std::pair<Key, Value>;
    using Probe_t = std::pair<const Key&, const Value&>;

    bool operator()(const Pair_t& a, const Pair_t& b) const { return Less(a, b); }
    bool operator()(const Pair_t& a, const Probe_t& b) const { return Less(a, b); }
    bool operator()(const Probe_t& a, const Pair_t& b) const { return Less(a, b); }
    bool operator()(const Pair_t& a, const Key& b) const { return a.first < b; }
    bool operator()(const Key& a, const Pair_t& b) const { return a < b.first; }

private:
    template <class A, class B> static bool Less(const A& a, const B& b)
    {
        return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
    }
};

template <class Key, class Value>
using PairSet_t = std::set<std::pair<Key, Value>, PairOrder_t<Key, Value>>;

// The pair, found without copying its parts; the end when the set does not hold it.
template <class Key, class Value>
typename PairSet_t<Key, Value>::const_iterator FindPair(const PairSet_t<Key, Value>& set,
                                                        const Key& key, const Value& value)
{
    return set.find(typename PairOrder_t<Key, Value>::Probe_t(key, value));
}

// Adds the pair unless the set holds it; whether it was added.
template <class Key, class Value>
bool InsertPair(PairSet_t<Key, Value>& set, const Key& key, const Value& value)
{
    const typename PairOrder_t<Key, Value>::Probe_t probe(key, value);
    const auto at = set.lower_bound(probe);
    if (at != set.end() && !set.key_comp()(probe, *at))
        return false;
    set.emplace_hint(at, key, value);
    return true;
}

// Removes the pair when the set holds it. The key and value may be those held.
template <class Key, class Value>
void ErasePair(PairSet_t<Key, Value>& set, const Key& key, const Value& value)
{
    const auto found = FindPair(set, key, value);
    if (found != set.end())
        set.erase(found);
}

// Removes every pair of the key.
template <class Key, class Value> void EraseKey(PairSet_t<Key, Value>& set, const Key& key)
{
    const auto [first, last] = set.equal_range(key);
    set.erase(first, last);
}
} // namespace glo
