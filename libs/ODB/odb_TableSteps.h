#pragma once
// The table changes that the keyed tables of a database share. A spatially indexed table
// files a record by its key and box: a new key or a new box means erasing the entry and
// inserting it again.

#include "GLO/glo_Assert.h"

namespace odb::steps
{
// Inserts a record whose key the caller has checked to be free (an assertion).
template <class Table, class Key, class Value>
typename Table::const_iterator Inserted(Table& table, const Key& key, const Value& value)
{
    const auto [entry, inserted] = table.insert(key, value);
    glo::Assert(inserted, __FILE__, __LINE__);
    return entry;
}

// The entry's record filed under the new key; the new entry. The key may be the entry's own.
template <class Table, class Key>
typename Table::const_iterator Rekeyed(Table& table, typename Table::const_iterator entry,
                                       const Key& key)
{
    const Key newKey(key);
    const auto value = entry->second;
    table.erase(entry);
    return table.insert(newKey, value).first;
}

// The record replaced in place when its box stays, else filed anew under the entry's key;
// the entry after it.
template <class Table, class Value>
typename Table::const_iterator Replaced(Table& table, typename Table::const_iterator entry,
                                        const Value& value, bool sameBox)
{
    if (sameBox)
    {
        table.Modifiable(entry) = value;
        return entry;
    }
    const auto key = entry->first;
    table.erase(entry);
    return table.insert(key, value).first;
}
} // namespace odb::steps
