#pragma once
// What the built-in category tables are made of: each list of subcategories is one array of
// constant rows, a subcategory row (id and label key in the "MPL" string table) followed by
// its feature-type entries, from which the list's leaves are built once, in row order.

#include "MPL/parameters/mpl_ItemComposite.h"

#include <cstdint>
#include <span>

namespace mpl::category_table
{
struct Row_t
{
    // A subcategory row has a key; an entry row has none.
    Items_t id;
    const wchar_t* key;
    std::uint16_t type;
    std::uint8_t subtype;
    // 0: no service mask.
    std::uint32_t mask;
};

// Every subtype of the type.
inline constexpr std::uint8_t gcAll = Category_t::gcAllSubtypes;

constexpr Row_t Sub(Items_t id, const wchar_t* key)
{
    return Row_t{id, key, 0, 0, 0};
}

constexpr Row_t E(std::uint16_t type, std::uint8_t subtype, std::uint32_t mask = 0)
{
    return Row_t{ItemRoot, nullptr, type, subtype, mask};
}

// The label of a key in the "MPL" table.
glo::Optional_t<win::ResourceId_t> KeyLabel(const wchar_t* key);

// The leaves of the rows, listed and sorted, in row order; the vector has room for exactly
// them (composites point into it, so it never grows).
ItemComposite_t::Leaves_t Leaves(std::span<const Row_t> rows, ItemComponent_t::ItemType_t type,
                                 ItemClass_t itemClass);

// A top-level leaf: the rows hold one subcategory row and its entries.
ItemLeaf_t TopLeaf(std::span<const Row_t> rows, bool sorted, ItemComponent_t::ItemType_t type,
                   ItemClass_t itemClass);

// A category over its list, listed and sorted, holding also its "All Subcategories" item.
class Composite_t : public ItemComposite_t
{
public:
    Composite_t(Items_t id, const wchar_t* key, const Leaves_t& leaves, const ItemComponent_t& all,
                ItemType_t type, ItemClass_t itemClass);
};

// A category's "All Subcategories" composite over the same list, listed.
class AllComposite_t : public ItemComposite_t
{
public:
    AllComposite_t(Items_t id, const Leaves_t& leaves, bool sorted, ItemType_t type,
                   ItemClass_t itemClass);
};

// A category and its "All Subcategories" composite, built in that order (the "All
// Subcategories" item first) over the same list.
struct CategoryPair_t
{
    CategoryPair_t(Items_t id, const wchar_t* key, Items_t allId,
                   const ItemComposite_t::Leaves_t& leaves, ItemComponent_t::ItemType_t type,
                   ItemClass_t itemClass, bool allSorted = false)
        : all(allId, leaves, allSorted, type, itemClass),
          category(id, key, leaves, all, type, itemClass)
    {
    }

    AllComposite_t all;
    Composite_t category;
};

// The label key of every "All Subcategories" item.
inline constexpr const wchar_t* gcAllSubcategoriesKey = L"All Subcategories";
} // namespace mpl::category_table
