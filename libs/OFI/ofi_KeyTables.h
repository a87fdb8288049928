#pragma once
// The two tables of one kind of record that say which list holds which record: item to list,
// always current, and list to item, which may lag behind while it is marked stale and is
// then rebuilt from its twin by the next reader. Each is a set of pairs ordered by its first
// member, then its second, so that one pair is found, added or removed by a look-up and the
// pairs of one item (one list) lie together. Items match by their keys' order
// (case-insensitive names); each (list, item) pair is held once.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace ofi
{
template <class Id> bool SameKey(const Id& a, const Id& b)
{
    return !(a < b) && !(b < a);
}

// Orders (key, value) pairs by key, then by value. A probe (a pair of references) stands for
// one pair and a bare key for the range of its pairs, so that look-ups copy nothing.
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
using PairTable_t = std::set<std::pair<Key, Value>, PairOrder_t<Key, Value>>;

// Adds the pair unless the table holds it; whether it was added.
template <class Key, class Value>
bool InsertPair(PairTable_t<Key, Value>& table, const Key& key, const Value& value)
{
    const typename PairOrder_t<Key, Value>::Probe_t probe(key, value);
    const auto at = table.lower_bound(probe);
    if (at != table.end() && !table.key_comp()(probe, *at))
        return false;
    table.emplace_hint(at, key, value);
    return true;
}

template <class Id> class KeyTables_t
{
public:
    using ItemToList_t = PairTable_t<Id, std::int32_t>;
    using ListToItem_t = PairTable_t<std::int32_t, Id>;

    bool Contains(const Id& id, std::int32_t list) const
    {
        return mItemToList.find(ItemProbe_t(id, list)) != mItemToList.end();
    }

    // The pair joins both tables; false when it was held already.
    bool Insert(const Id& id, std::int32_t list)
    {
        if (!InsertPair(mItemToList, id, list))
            return false;
        InsertPair(mListToItem, list, id);
        return true;
    }

    // The pair leaves both tables. Both are found before either changes: the caller's id may
    // be a key held in them.
    void ErasePair(const Id& id, std::int32_t list)
    {
        const auto item = mListToItem.find(ListProbe_t(list, id));
        const auto held = mItemToList.find(ItemProbe_t(id, list));
        if (item != mListToItem.end())
            mListToItem.erase(item);
        if (held != mItemToList.end())
            mItemToList.erase(held);
    }

    // Every pair of the list, in both tables; the list-to-item table must be current.
    void EraseList(std::int32_t list)
    {
        const auto items = mListToItem.equal_range(list);
        for (auto entry = items.first; entry != items.second; ++entry)
            if (const auto held = mItemToList.find(ItemProbe_t(entry->second, list));
                held != mItemToList.end())
                mItemToList.erase(held);
        mListToItem.erase(items.first, items.second);
    }

    // The ids of the lists that hold the item, added to the set.
    void ListsOf(const Id& id, std::set<std::int32_t>& lists) const
    {
        const auto range = mItemToList.equal_range(id);
        for (auto entry = range.first; entry != range.second; ++entry)
            lists.insert(lists.end(), entry->second);
    }

    // The items of the list, added to the set; the list-to-item table must be current.
    void ItemsOf(std::int32_t list, std::set<Id>& items) const
    {
        const auto range = mListToItem.equal_range(list);
        for (auto entry = range.first; entry != range.second; ++entry)
            items.insert(items.end(), entry->second);
    }

    // The list holds nothing; the list-to-item table must be current.
    bool ListIsEmpty(std::int32_t list) const
    {
        return mListToItem.find(list) == mListToItem.end();
    }

    // The item's pairs leave the item-to-list table, whose twin goes stale; the lists they
    // named, ascending.
    std::vector<std::int32_t> TakeItem(const Id& id)
    {
        std::vector<std::int32_t> lists;
        const auto range = mItemToList.equal_range(id);
        for (auto entry = range.first; entry != range.second; ++entry)
            lists.push_back(entry->second);
        mItemToList.erase(range.first, range.second);
        mStale = true;
        return lists;
    }
    // The pair joins the item-to-list table unless it is there; the twin goes stale.
    void InsertItem(const Id& id, std::int32_t list)
    {
        InsertPair(mItemToList, id, list);
        mStale = true;
    }
    // Empties the item-to-list table; the twin goes stale.
    void ClearItems()
    {
        mItemToList.clear();
        mStale = true;
    }

    bool Stale() const { return mStale; }
    void MarkStale() { mStale = true; }
    void RebuildIfStale() const
    {
        if (mStale)
            RebuildListToItem();
    }
    // The list-to-item table anew from its twin; clears the flag.
    void RebuildListToItem() const
    {
        mListToItem.clear();
        for (const auto& [id, list] : mItemToList)
            mListToItem.emplace(list, id);
        mStale = false;
    }
    // The item-to-list table anew from its twin.
    void RebuildItemToList()
    {
        mItemToList.clear();
        for (const auto& [list, id] : mListToItem)
            mItemToList.emplace(id, list);
    }
    void Clear()
    {
        mItemToList.clear();
        mListToItem.clear();
    }

    const ItemToList_t& ItemToList() const { return mItemToList; }
    const ListToItem_t& ListToItem() const { return mListToItem; }

private:
    using ItemProbe_t = typename PairOrder_t<Id, std::int32_t>::Probe_t;
    using ListProbe_t = typename PairOrder_t<std::int32_t, Id>::Probe_t;

    ItemToList_t mItemToList;
    mutable ListToItem_t mListToItem;
    mutable bool mStale = false;
};
} // namespace ofi
