#pragma once
// The table changes that the keyed tables of a database share. A spatially indexed table
// files a record by its key and box: a new box means erasing the entry and inserting it
// again, a new key only moves the entry within the table.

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

// The entry's record filed under the new key, which the caller has checked to be free or the
// entry's own (an assertion); the entry. The record and its box stay where they are.
template <class Table, class Key>
typename Table::const_iterator Rekeyed(Table& table, typename Table::const_iterator entry,
                                       const Key& key)
{
    // A copy: the key may be the stored one, out of reach while the entry is out of the table.
    const auto [rekeyed, filed] = table.ChangeKey(entry, [newKey = Key(key)] { return newKey; });
    glo::Assert(filed, __FILE__, __LINE__);
    return rekeyed;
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
