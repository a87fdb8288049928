/*
 * Builds category items from flat row tables. A row with a key heads a leaf, and the keyless rows
 * after it are that leaf's category entries, up to the next key or the end of the table. Leaves
 * walks a table of many heads, TopLeaf takes a table of exactly one, and the composites group
 * finished leaves under a label of their own.
 */
#include "MPL/parameters/mpl_CategoryTable.h"

#include "GLO/glo_Assert.h"

#include <algorithm>
#include <vector>

namespace mpl::category_table
{
namespace
{
// The position is the caller's and moves past the rows consumed, stopping on the next head or at
// the end. A head directly followed by another head gives an empty list.
std::vector<Category_t> CategoryTableEntries(std::span<const Row_t> rows, std::size_t& at)
{
    std::vector<Category_t> entries;
    for (; at < rows.size() && rows[at].key == nullptr; ++at)
    {
        const Row_t& row = rows[at];
        // A mask of 0 in the row means no mask, and becomes an unknown optional instead of a known
        // zero.
        entries.emplace_back(row.type, row.subtype,
                             row.mask != 0 ? glo::Optional_t<std::uint32_t>(row.mask)
                                           : glo::Optional_t<std::uint32_t>());
    }
    return entries;
}
} // namespace

glo::Optional_t<win::ResourceId_t> KeyLabel(const wchar_t* key)
{
    return glo::Optional_t<win::ResourceId_t>(win::ResourceId_t(key, L"MPL"));
}

ItemComposite_t::Leaves_t Leaves(std::span<const Row_t> rows, ItemComponent_t::ItemType_t type,
                                 ItemClass_t itemClass)
{
    ItemComposite_t::Leaves_t leaves;
    // Each keyed row makes one leaf, so counting them sizes the vector in one go.
    leaves.reserve(static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const Row_t& row) { return row.key; })));
    std::size_t at = 0;
    while (at < rows.size())
    {
        const Row_t& head = rows[at++];
        // Only the first row can fail here, since reading the entries stops at a keyed row or the
        // end. Rows key, none, none, key, none give two leaves, with two entries and one.
        glo::Assert(head.key != nullptr, __FILE__, __LINE__);
        const std::vector<Category_t> entries = CategoryTableEntries(rows, at);
        leaves.emplace_back(head.id, KeyLabel(head.key), entries.data(),
                            entries.data() + entries.size(), true, true, type, itemClass);
    }
    return leaves;
}

ItemLeaf_t TopLeaf(std::span<const Row_t> rows, bool sorted, ItemComponent_t::ItemType_t type,
                   ItemClass_t itemClass)
{
    glo::Assert(!rows.empty() && rows[0].key != nullptr, __FILE__, __LINE__);
    std::size_t at = 1;
    const std::vector<Category_t> entries = CategoryTableEntries(rows, at);
    // A second keyed row would stop the reading early, so a table with more than one head halts
    // here.
    glo::Assert(at == rows.size(), __FILE__, __LINE__);
    return ItemLeaf_t(rows[0].id, KeyLabel(rows[0].key), entries.data(),
                      entries.data() + entries.size(), true, sorted, type, itemClass);
}

Composite_t::Composite_t(Items_t id, const wchar_t* key, const Leaves_t& leaves,
                         const ItemComponent_t& all, ItemType_t type, ItemClass_t itemClass)
    : ItemComposite_t(id, KeyLabel(key), leaves.begin(), leaves.end(), true, true, type, itemClass)
{
    // The item for the whole group joins after the base has taken the leaves.
    Add(all);
}

// Uses one fixed label key for every group; only the id, leaves, sorting, type and class vary.
AllComposite_t::AllComposite_t(Items_t id, const Leaves_t& leaves, bool sorted, ItemType_t type,
                               ItemClass_t itemClass)
    : ItemComposite_t(id, KeyLabel(gcAllSubcategoriesKey), leaves.begin(), leaves.end(), true,
                      sorted, type, itemClass)
{
}
} // namespace mpl::category_table
