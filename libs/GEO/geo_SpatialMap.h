#pragma once
// A keyed table that can also be asked which of its entries lie in a box: an ordered map and
// a spatial index over the addresses of the map's entries, kept in step. The box functor turns
// a value into its BoundingBox_t. A value whose box changes is erased and inserted anew; a new
// key alone moves the entry's node within the map and leaves the index as it is.

#include "GEO/geo_SpatialIndex.h"

#include "GLO/glo_AutoPtr.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace geo
{
template <class Key, class Value, class BoxFunctor, class Less = std::less<Key>> class SpatialMap_t
{
public:
    using Map_t = std::map<Key, Value, Less>;
    using const_iterator = typename Map_t::const_iterator;
    using value_type = typename Map_t::value_type;
    // What the index holds for an entry: its address. An address stays valid while the entry's
    // node is out of the map for a new key and back, where an iterator into the map would not.
    using Entry_t = const value_type*;

    // The box of the value an entry holds.
    struct FunctorIndirector_t
    {
        BoundingBox_t operator()(const Entry_t& entry) const { return functor(entry->second); }

        BoxFunctor functor;
    };
    using SpatialIndex = SpatialIndex_t<Entry_t, FunctorIndirector_t>;

    explicit SpatialMap_t(const BoxFunctor& functor = BoxFunctor())
        : mIndex(FunctorIndirector_t{functor})
    {
    }
    // The copy's index holds the copy's own entries.
    SpatialMap_t(const SpatialMap_t& other);
    SpatialMap_t& operator=(const SpatialMap_t&) = delete;

    // A key already present keeps its value: returns its entry and false. When the functor
    // throws, the map is left as it was.
    std::pair<const_iterator, bool> insert(const value_type& entry);
    // The same, the entry built in place from copies of the key and the value.
    std::pair<const_iterator, bool> insert(const Key& key, const Value& value);
    // The same with the value moved in; it is left as it was when the key is present, and is
    // lost when the functor throws.
    std::pair<const_iterator, bool> insert(const Key& key, Value&& value);
    // The same with the key moved in too, placed at the hint when it belongs there: at the end,
    // keys that come in order are filed without a search.
    std::pair<const_iterator, bool> insert(const_iterator hint, Key&& key, Value&& value);
    // Files the entry under the key that newKey() returns, moving the map's own node: the
    // value stays at its address, and so do its rectangles in the index. newKey
    // runs while the entry is out of the map, so its old key counts as free; it may look keys
    // up, but must neither change the map nor reach the entry or the index. When that key is
    // taken, or newKey throws (passed on), the entry stays under its old key. Returns the
    // entry and whether it took the new key.
    template <class NewKey>
    std::pair<const_iterator, bool> ChangeKey(const_iterator position, NewKey&& newKey);
    // Returns 1 when an entry was erased, 0 when the key was absent.
    std::size_t erase(const Key& key);
    // The end position is ignored.
    void erase(const_iterator position);
    void clear();

    // The value of an entry, to change in place what its box does not depend on.
    Value& Modifiable(const_iterator position)
    {
        ++mChanges;
        return mMap.erase(position, position)->second;
    }
    // Grows with every new key, key change, erase, clear and Modifiable, so a cache of what the
    // values hold can tell that it is out of date; a copy starts at 0.
    std::uint64_t Changes() const { return mChanges; }

    const_iterator find(const Key& key) const { return mMap.find(key); }
    const_iterator begin() const { return mMap.begin(); }
    const_iterator end() const { return mMap.end(); }
    std::size_t size() const { return mMap.size(); }
    bool empty() const { return mMap.empty(); }

    const SpatialIndex& Index() const { return mIndex; }

    // The entries thinned and grouped by the R-tree's subtrees; the distance is in semicircles,
    // compared with the latitude and the longitude extents alike.
    glo::AutoPtr<std::list<Entry_t>> FilterByMinDistance(std::int32_t minDist) const;
    glo::AutoPtr<std::vector<std::list<Entry_t>>> GroupByMinDistance(std::int32_t minDist) const;

private:
    // Indexes a new entry; when the functor throws, the entry goes again.
    std::pair<const_iterator, bool> Index(std::pair<typename Map_t::iterator, bool> inserted);

    Map_t mMap;
    SpatialIndex mIndex;
    std::uint64_t mChanges = 0;
};

template <class Key, class Value, class BoxFunctor, class Less>
SpatialMap_t<Key, Value, BoxFunctor, Less>::SpatialMap_t(const SpatialMap_t& other)
    : mMap(other.mMap), mIndex(other.mIndex.Functor())
{
    for (auto entry = mMap.cbegin(); entry != mMap.cend(); ++entry)
        mIndex.Insert(&*entry);
}

template <class Key, class Value, class BoxFunctor, class Less>
std::pair<typename SpatialMap_t<Key, Value, BoxFunctor, Less>::const_iterator, bool>
SpatialMap_t<Key, Value, BoxFunctor, Less>::insert(const value_type& entry)
{
    return Index(mMap.insert(entry));
}

template <class Key, class Value, class BoxFunctor, class Less>
std::pair<typename SpatialMap_t<Key, Value, BoxFunctor, Less>::const_iterator, bool>
SpatialMap_t<Key, Value, BoxFunctor, Less>::insert(const Key& key, const Value& value)
{
    return Index(mMap.emplace(key, value));
}

template <class Key, class Value, class BoxFunctor, class Less>
std::pair<typename SpatialMap_t<Key, Value, BoxFunctor, Less>::const_iterator, bool>
SpatialMap_t<Key, Value, BoxFunctor, Less>::insert(const Key& key, Value&& value)
{
    return Index(mMap.try_emplace(key, std::move(value)));
}

template <class Key, class Value, class BoxFunctor, class Less>
std::pair<typename SpatialMap_t<Key, Value, BoxFunctor, Less>::const_iterator, bool>
SpatialMap_t<Key, Value, BoxFunctor, Less>::insert(const_iterator hint, Key&& key, Value&& value)
{
    const std::size_t before = mMap.size();
    const auto position = mMap.try_emplace(hint, std::move(key), std::move(value));
    return Index({position, mMap.size() != before});
}

template <class Key, class Value, class BoxFunctor, class Less>
std::pair<typename SpatialMap_t<Key, Value, BoxFunctor, Less>::const_iterator, bool>
SpatialMap_t<Key, Value, BoxFunctor, Less>::Index(
    std::pair<typename Map_t::iterator, bool> inserted)
{
    const auto [position, isNew] = inserted;
    if (isNew)
    {
        try
        {
            mIndex.Insert(&*position);
        }
        catch (...)
        {
            mMap.erase(position);
            throw;
        }
        ++mChanges;
    }
    return {position, isNew};
}

template <class Key, class Value, class BoxFunctor, class Less>
template <class NewKey>
std::pair<typename SpatialMap_t<Key, Value, BoxFunctor, Less>::const_iterator, bool>
SpatialMap_t<Key, Value, BoxFunctor, Less>::ChangeKey(const_iterator position, NewKey&& newKey)
{
    // Extracting and inserting the node keeps the entry at its address, the one the index
    // holds. The node goes back where it was unless it takes the new key; a node handle that
    // is dropped would take the entry with it and leave the index pointing at nothing.
    const const_iterator next = std::next(position);
    auto node = mMap.extract(position);
    try
    {
        Key key = newKey();
        const const_iterator at = mMap.lower_bound(key);
        if (at == mMap.end() || mMap.key_comp()(key, at->first))
        {
            node.key() = std::move(key);
            ++mChanges;
            return {mMap.insert(at, std::move(node)), true};
        }
    }
    catch (...)
    {
        mMap.insert(next, std::move(node));
        throw;
    }
    return {mMap.insert(next, std::move(node)), false};
}

template <class Key, class Value, class BoxFunctor, class Less>
std::size_t SpatialMap_t<Key, Value, BoxFunctor, Less>::erase(const Key& key)
{
    const auto position = mMap.find(key);
    if (position == mMap.end())
        return 0;
    erase(position);
    return 1;
}

template <class Key, class Value, class BoxFunctor, class Less>
void SpatialMap_t<Key, Value, BoxFunctor, Less>::erase(const_iterator position)
{
    if (position == mMap.end())
        return;
    ++mChanges;
    mIndex.Remove(&*position);
    mMap.erase(position);
}

template <class Key, class Value, class BoxFunctor, class Less>
void SpatialMap_t<Key, Value, BoxFunctor, Less>::clear()
{
    ++mChanges;
    mIndex.Clear();
    mMap.clear();
}

template <class Key, class Value, class BoxFunctor, class Less>
glo::AutoPtr<std::list<typename SpatialMap_t<Key, Value, BoxFunctor, Less>::Entry_t>>
SpatialMap_t<Key, Value, BoxFunctor, Less>::FilterByMinDistance(std::int32_t minDist) const
{
    return glo::AutoPtr<std::list<Entry_t>>(
        new std::list<Entry_t>(mIndex.Tree().ValuesFilteredByMinDist(minDist)));
}

template <class Key, class Value, class BoxFunctor, class Less>
glo::AutoPtr<std::vector<std::list<typename SpatialMap_t<Key, Value, BoxFunctor, Less>::Entry_t>>>
SpatialMap_t<Key, Value, BoxFunctor, Less>::GroupByMinDistance(std::int32_t minDist) const
{
    auto groups = mIndex.Tree().ValuesGroupedByMinDist(minDist);
    glo::AutoPtr<std::vector<std::list<Entry_t>>> result(new std::vector<std::list<Entry_t>>);
    result->reserve(groups.size());
    for (auto& group : groups)
        result->push_back(std::move(group));
    return result;
}
} // namespace geo
