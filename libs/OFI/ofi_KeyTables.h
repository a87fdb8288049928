#pragma once
// The two tables of one kind of record that say which list holds which record: item to list,
// always current, and list to item, which may lag behind while it is marked stale and is
// then rebuilt from its twin by the next reader. Each is a set of pairs ordered by its first
// member, then its second, so that one pair is found, added or removed by a look-up and the
// pairs of one item (one list) lie together. Items match by their keys' order
// (case-insensitive names); each (list, item) pair is held once (glo::PairSet_t).

#include "GLO/glo_PairSet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace ofi
{
template <class Id> bool SameKey(const Id& a, const Id& b)
{
    return !(a < b) && !(b < a);
}

template <class Id> class KeyTables_t
{
public:
    using ItemToList_t = glo::PairSet_t<Id, std::int32_t>;
    using ListToItem_t = glo::PairSet_t<std::int32_t, Id>;

    bool Contains(const Id& id, std::int32_t list) const
    {
        return glo::FindPair(mItemToList, id, list) != mItemToList.end();
    }

    // The pair joins both tables; false when it was held already.
    bool Insert(const Id& id, std::int32_t list)
    {
        if (!glo::InsertPair(mItemToList, id, list))
            return false;
        glo::InsertPair(mListToItem, list, id);
        return true;
    }

    // The pair leaves both tables. Both are found before either changes: the caller's id may
    // be a key held in them.
    void ErasePair(const Id& id, std::int32_t list)
    {
        const auto item = glo::FindPair(mListToItem, list, id);
        const auto held = glo::FindPair(mItemToList, id, list);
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
            glo::ErasePair(mItemToList, entry->second, list);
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
        glo::InsertPair(mItemToList, id, list);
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
    // The list-to-item table anew from the pairs, in bulk: sorted once unless they come in
    // order, as a saved file gives them, and entered in order. Of pairs naming one list and
    // one item, the first stays. The item-to-list table is left empty for RebuildItemToList,
    // which the reader's caller runs once over every kind.
    void Assign(std::vector<std::pair<std::int32_t, Id>> pairs)
    {
        const typename ListToItem_t::key_compare order;
        if (!std::is_sorted(pairs.begin(), pairs.end(), order))
            std::stable_sort(pairs.begin(), pairs.end(), order);
        mListToItem.clear();
        for (auto& pair : pairs)
            if (mListToItem.empty() || order(*std::prev(mListToItem.end()), pair))
                mListToItem.emplace_hint(mListToItem.end(), std::move(pair));
        mItemToList.clear();
        mStale = false;
    }
    // The item-to-list table anew from its twin, in bulk. The twin holds one run of items in
    // order per list, the lists ascending: the runs are merged two by two, which keeps the
    // pairs of one item in list order, and the result is entered in order.
    void RebuildItemToList()
    {
        using Entry_t = const typename ListToItem_t::value_type*;
        std::vector<Entry_t> entries;
        entries.reserve(mListToItem.size());
        std::vector<std::size_t> runs{0};
        for (const auto& entry : mListToItem)
        {
            if (!entries.empty() && entries.back()->first != entry.first)
                runs.push_back(entries.size());
            entries.push_back(&entry);
        }
        runs.push_back(entries.size());
        const auto byItem = [](Entry_t a, Entry_t b) { return a->second < b->second; };
        std::vector<Entry_t> merged(entries.size());
        while (runs.size() > 2)
        {
            std::vector<std::size_t> next{0};
            for (std::size_t r = 0; r + 1 < runs.size(); r += 2)
            {
                const auto first = entries.begin();
                const std::size_t end = r + 2 < runs.size() ? runs[r + 2] : runs[r + 1];
                std::merge(first + runs[r], first + runs[r + 1], first + runs[r + 1], first + end,
                           merged.begin() + runs[r], byItem);
                next.push_back(end);
            }
            entries.swap(merged);
            runs.swap(next);
        }
        mItemToList.clear();
        for (const Entry_t entry : entries)
            mItemToList.emplace_hint(mItemToList.end(), entry->second, entry->first);
    }
    void Clear()
    {
        mItemToList.clear();
        mListToItem.clear();
    }

    const ItemToList_t& ItemToList() const { return mItemToList; }
    const ListToItem_t& ListToItem() const { return mListToItem; }

private:
    ItemToList_t mItemToList;
    mutable ListToItem_t mListToItem;
    mutable bool mStale = false;
};
} // namespace ofi
