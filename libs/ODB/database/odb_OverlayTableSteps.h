#pragma once
// The steps the KML and the JNX overlay tables share: look-ups that throw for a missing key,
// new and unique names, the rename check, replacing a record (re-filed when its box
// changes), dropping one owner from a child index, and the text search.

#include "GLO/glo_Case.h"
#include "ODB/core/odb_Key.h"
#include "ODB/database/odb_TableSteps.h"
#include "ODB/overlays/odb_OverlayIds.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace odb::overlays
{
// Equal by name order: the names differ at most in letter case.
inline bool SameOrder(const NamedOverlayId_t& a, const NamedOverlayId_t& b)
{
    return !a.LessThan(b) && !b.LessThan(a);
}

template <class Table, class Id>
typename Table::const_iterator Stored(const Table& table, const Id& id)
{
    const auto entry = table.find(id);
    if (entry == table.end())
        throw KeyNotFound_t(id.String(), __FILE__, __LINE__);
    return entry;
}

// The counter in decimal, advanced past the names the table holds.
template <class Table, class Id> void NewKey(const Table& table, Id& id, std::uint32_t& counter)
{
    do
        id.SetName(std::to_wstring(counter++));
    while (table.find(id) != table.end());
}

// The id numbered from 1 (Alps 1, Alps 2) while taken says so.
template <class Id, class Taken, class Numbered>
void NumberWhileTaken(Id& id, Taken taken, Numbered numbered)
{
    Id candidate(id);
    for (int number = 1; taken(candidate); ++number)
        candidate = numbered(id, number);
    id = candidate;
}

// Whether a rename goes ahead: not for the same name; a taken new name throws
// odb::KeyExists_t unless only the letter case changes.
template <class Table, class Id>
bool RenameGoesAhead(const Table& table, const Id& from, const Id& to)
{
    if (SameOrder(from, to))
        return from.Name() != to.Name();
    if (table.find(to) != table.end())
        throw KeyExists_t(to, __FILE__, __LINE__);
    return true;
}

// The record replaced in place when its box stays, else filed anew; the entry after it.
template <class Table, class Value>
typename Table::const_iterator Replace(Table& table, typename Table::const_iterator entry,
                                       const Value& value)
{
    return steps::Replaced(table, entry, value, entry->second.Box().Equals(value.Box()));
}

// Drops the owner's first entry for the child; throws odb::KeyNotFound_t when the child has
// none at all. Whether other owners remain.
template <class Index, class Child, class Owner>
bool DropOwner(Index& index, const Child& child, const Owner& owner)
{
    const auto [first, last] = index.equal_range(child);
    if (first == last)
        throw KeyNotFound_t(child.String(), __FILE__, __LINE__);
    for (auto entry = first; entry != last; ++entry)
        if (SameOrder(entry->second, owner))
        {
            index.erase(entry);
            break;
        }
    return index.count(child) != 0;
}

// The owners of the child.
template <class Ids, class Index, class Child> Ids Owners(const Index& index, const Child& child)
{
    Ids owners;
    const auto [first, last] = index.equal_range(child);
    for (auto entry = first; entry != last; ++entry)
        owners.insert(entry->second);
    return owners;
}

// The candidates still stored whose name, or the id of one of their children that is
// stored, contains the text upper-cased; all of them for an empty text.
template <class Ids, class Table, class Children, class ChildTable>
Ids SearchFor(const std::wstring& text, const Ids& candidates, const Table& table,
              Children children, const ChildTable& childTable)
{
    const auto contains =
        [needle = glo::toupperstr(text, win::SystemEncoding())](const std::wstring& name)
    { return glo::toupperstr(name, win::SystemEncoding()).find(needle) != std::wstring::npos; };
    Ids found;
    for (const auto& id : candidates)
    {
        const auto entry = table.find(id);
        if (entry == table.end())
            continue;
        bool taken = text.empty() || contains(entry->first.Name());
        for (const auto& child : children(entry->second))
            taken = taken || (childTable.find(child) != childTable.end() && contains(child.Name()));
        if (taken)
            found.insert(entry->first);
    }
    return found;
}

// The keys of a table in order, taken before a walk that changes the table.
template <class Iterator> auto KeysOf(Iterator first, Iterator last)
{
    std::vector<std::remove_const_t<typename Iterator::value_type::first_type>> keys;
    for (; first != last; ++first)
        keys.push_back(first->first);
    return keys;
}
} // namespace odb::overlays
