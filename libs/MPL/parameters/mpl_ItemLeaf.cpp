/*
 * Turns a leaf's feature-type entries into filter elements and answers whether a type belongs to
 * the leaf. The filter and mask methods first check that the leaf is searchable or displayable and
 * otherwise contribute nothing, while the type lookups ignore that setting. Entries are tried in
 * table order and the first match ends a lookup. Nothing changes after construction.
 */
#include "MPL/parameters/mpl_ItemLeaf.h"

#include "MPL/filter/mpl_Filter.h"
#include "MPL/filter/mpl_MdrFilter.h"

namespace mpl
{
ItemLeaf_t::ItemLeaf_t(Items_t id, const glo::Optional_t<win::ResourceId_t>& label,
                       const Category_t* first, const Category_t* last, bool listed, bool sorted,
                       ItemType_t type, ItemClass_t itemClass)
    : ItemComponent_t(id, type, label, listed, sorted, itemClass), mCategories(first, last)
{
}

ItemLeaf_t::ItemLeaf_t(Items_t id, const win::ResourceId_t& label, const Category_t& entry,
                       bool listed, bool sorted, ItemType_t type, ItemClass_t itemClass)
    : ItemComponent_t(id, type, glo::Optional_t<win::ResourceId_t>(label), listed, sorted,
                      itemClass),
      mCategories(1, entry)
{
}

ItemLeaf_t::~ItemLeaf_t() = default;

void ItemLeaf_t::GetSearchLabels(std::vector<ItemLabel_t>&, std::vector<ItemLabel_t>&) const {}

void ItemLeaf_t::GetDisplayFilterLabels(std::vector<ItemLabel_t>&, std::vector<ItemLabel_t>&) const
{
}

void ItemLeaf_t::AddEntries(Filter_t& filter) const
{
    // An entry for all subtypes becomes one element widened by All(), so the 0 passed there is not
    // a request for subtype 0; other entries name their exact subtype.
    for (const Category_t& entry : mCategories)
        filter.insert(entry.AllSubtypes() ? FilterElement_t(entry.Type(), 0).All()
                                          : FilterElement_t(entry.Type(), entry.Subtype()));
}

void ItemLeaf_t::GenerateMdbSearchFilter(Filter_t& filter) const
{
    if (Searchable())
        AddEntries(filter);
}

void ItemLeaf_t::GenerateMdbDisplayFilter(Filter_t& filter) const
{
    if (Displayable())
        AddEntries(filter);
}

void ItemLeaf_t::GenerateMdrSearchFilter(MdrFilter_t& filter) const
{
    if (!Searchable())
        return;
    for (const Category_t& entry : mCategories)
    {
        // The directory numbers types in 8 bits: an extended type enters by its low byte.
        const auto type = static_cast<std::uint8_t>(entry.Type() & 0xFF);
        // For example, type 0x105 with all subtypes enters as type 0x05 with all subtypes. Types
        // that differ only above the low byte, such as 0x05 and 0x105, become the same directory
        // type.
        filter.insert(entry.AllSubtypes()
                          ? MdrFilterElement_t(type, MdrFilterElement_t::gcAllSubtypes)
                          : MdrFilterElement_t(type, entry.Subtype()));
    }
}

glo::Optional_t<std::uint32_t> ItemLeaf_t::GenerateFilterMask() const
{
    // Masks are not combined: the first entry that has one supplies the answer, so an entry with a
    // different mask further down the table has no effect.
    if (Searchable())
        for (const Category_t& entry : mCategories)
            if (entry.FilterMask().IsKnown())
                return entry.FilterMask();
    return {};
}

bool ItemLeaf_t::FindLabel(Items_t id, std::wstring& label) const
{
    if (id != Id())
        return false;
    label = Label();
    return true;
}

const ItemLeaf_t* ItemLeaf_t::Leaf() const
{
    return this;
}

glo::Optional_t<Items_t> ItemLeaf_t::GetItem(std::uint16_t type, std::uint32_t subtypeMask) const
{
    // The leaf's single id is returned however many entries match, so the first hit is enough.
    for (const Category_t& entry : mCategories)
        if (entry.MatchesMask(type, subtypeMask))
            return Id();
    return {};
}

void ItemLeaf_t::GetItems(std::uint16_t, std::uint32_t, std::set<Items_t>&) const {}

bool ItemLeaf_t::Covers(std::uint16_t type, std::uint8_t subtype) const
{
    for (const Category_t& entry : mCategories)
        if (entry.Matches(type, subtype))
            return true;
    return false;
}
} // namespace mpl
