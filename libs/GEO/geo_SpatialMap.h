#pragma once
// A keyed table that can also be asked which of its entries lie in a box: an ordered map and
// a spatial index over the map's own iterators, kept in step. The box functor turns a value
// into its BoundingBox_t. A value whose box changes is erased and inserted anew.

#include "GEO/geo_SpatialIndex.h"

#include "GLO/glo_AutoPtr.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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

    // The box of the value an iterator points at.
    struct FunctorIndirector_t
    {
        BoundingBox_t operator()(const const_iterator& iterator) const
        {
            return functor(iterator->second);
        }

        BoxFunctor functor;
    };
    using SpatialIndex = SpatialIndex_t<const_iterator, FunctorIndirector_t>;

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
    // Grows with every new key, erase, clear and Modifiable, so a cache of what the values
    // hold can tell that it is out of date; a copy starts at 0.
    std::uint64_t Changes() const { return mChanges; }

    const_iterator find(const Key& key) const { return mMap.find(key); }
    const_iterator begin() const { return mMap.begin(); }
    const_iterator end() const { return mMap.end(); }
    std::size_t size() const { return mMap.size(); }
    bool empty() const { return mMap.empty(); }

    const SpatialIndex& Index() const { return mIndex; }

    // The entries thinned and grouped by the R-tree's subtrees; the distance is in semicircles,
    // compared with the latitude and the longitude extents alike.
    glo::AutoPtr<std::list<const_iterator>> FilterByMinDistance(std::int32_t minDist) const;
    glo::AutoPtr<std::vector<std::list<const_iterator>>>
    GroupByMinDistance(std::int32_t minDist) const;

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
        mIndex.Insert(entry);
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
SpatialMap_t<Key, Value, BoxFunctor, Less>::Index(
    std::pair<typename Map_t::iterator, bool> inserted)
{
    const auto [position, isNew] = inserted;
    if (isNew)
    {
        try
        {
            mIndex.Insert(position);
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
    mIndex.Remove(position);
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
glo::AutoPtr<std::list<typename SpatialMap_t<Key, Value, BoxFunctor, Less>::const_iterator>>
SpatialMap_t<Key, Value, BoxFunctor, Less>::FilterByMinDistance(std::int32_t minDist) const
{
    return glo::AutoPtr<std::list<const_iterator>>(
        new std::list<const_iterator>(mIndex.Tree().ValuesFilteredByMinDist(minDist)));
}

template <class Key, class Value, class BoxFunctor, class Less>
glo::AutoPtr<
    std::vector<std::list<typename SpatialMap_t<Key, Value, BoxFunctor, Less>::const_iterator>>>
SpatialMap_t<Key, Value, BoxFunctor, Less>::GroupByMinDistance(std::int32_t minDist) const
{
    auto groups = mIndex.Tree().ValuesGroupedByMinDist(minDist);
    glo::AutoPtr<std::vector<std::list<const_iterator>>> result(
        new std::vector<std::list<const_iterator>>);
    result->reserve(groups.size());
    for (auto& group : groups)
        result->push_back(std::move(group));
    return result;
}
} // namespace geo
