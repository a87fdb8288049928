#pragma once
// The two tables of one kind of record that say which list holds which record: item to list,
// always current, and list to item, which may lag behind while it is marked stale and is
// then rebuilt from its twin by the next reader. Items match by their keys' order
// (case-insensitive names); each (list, item) pair is held once.

#include <cstdint>
#include <map>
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
    using ItemToList_t = std::multimap<Id, std::int32_t>;
    using ListToItem_t = std::multimap<std::int32_t, Id>;

    bool Contains(const Id& id, std::int32_t list) const
    {
        const auto range = mItemToList.equal_range(id);
        for (auto entry = range.first; entry != range.second; ++entry)
            if (entry->second == list)
                return true;
        return false;
    }

    void Insert(const Id& id, std::int32_t list)
    {
        mItemToList.emplace(id, list);
        mListToItem.emplace(list, id);
    }

    // Every entry of the pair, in both tables.
    void ErasePair(const Id& id, std::int32_t list)
    {
        const auto items = mListToItem.equal_range(list);
        for (auto entry = items.first; entry != items.second;)
            entry = SameKey(entry->second, id) ? mListToItem.erase(entry) : std::next(entry);
        const auto lists = mItemToList.equal_range(id);
        for (auto entry = lists.first; entry != lists.second;)
            entry = entry->second == list ? mItemToList.erase(entry) : std::next(entry);
    }

    // Every pair of the list, in both tables; the list-to-item table must be current.
    void EraseList(std::int32_t list)
    {
        const auto items = mListToItem.equal_range(list);
        for (auto entry = items.first; entry != items.second; ++entry)
        {
            const auto lists = mItemToList.equal_range(entry->second);
            for (auto pair = lists.first; pair != lists.second;)
                pair = pair->second == list ? mItemToList.erase(pair) : std::next(pair);
        }
        mListToItem.erase(items.first, items.second);
    }

    // The ids of the lists that hold the item, added to the set.
    void ListsOf(const Id& id, std::set<std::int32_t>& lists) const
    {
        const auto range = mItemToList.equal_range(id);
        for (auto entry = range.first; entry != range.second; ++entry)
            lists.insert(entry->second);
    }

    // The items of the list, added to the set; the list-to-item table must be current.
    void ItemsOf(std::int32_t list, std::set<Id>& items) const
    {
        const auto range = mListToItem.equal_range(list);
        for (auto entry = range.first; entry != range.second; ++entry)
            items.insert(entry->second);
    }

    // The item's entries leave the item-to-list table, whose twin goes stale; the lists they
    // named, in table order.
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
        if (!Contains(id, list))
            mItemToList.emplace(id, list);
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
    // The list-to-item table anew from its twin, one pair per entry; clears the flag.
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
    // Changes here leave the list-to-item table behind: mark it stale.
    ItemToList_t& ItemToList() { return mItemToList; }
    const ListToItem_t& ListToItem() const { return mListToItem; }
    ListToItem_t& ListToItem() { return mListToItem; }

private:
    ItemToList_t mItemToList;
    mutable ListToItem_t mListToItem;
    mutable bool mStale = false;
};
} // namespace ofi
