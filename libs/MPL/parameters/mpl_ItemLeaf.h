#pragma once
// A subcategory of the category tree (or a category without subcategories): its feature-type
// entries in table order, owned and copied with the leaf.

#include "MPL/parameters/mpl_Category.h"
#include "MPL/parameters/mpl_ItemComponent.h"

#include <vector>

namespace mpl
{
class ItemLeaf_t : public ItemComponent_t
{
public:
    ItemLeaf_t(Items_t id, const glo::Optional_t<win::ResourceId_t>& label, const Category_t* first,
               const Category_t* last, bool listed, bool sorted, ItemType_t type,
               ItemClass_t itemClass);
    // A leaf of one entry.
    ItemLeaf_t(Items_t id, const win::ResourceId_t& label, const Category_t& entry, bool listed,
               bool sorted, ItemType_t type, ItemClass_t itemClass);
    ItemLeaf_t(const ItemLeaf_t&) = default;
    ItemLeaf_t& operator=(const ItemLeaf_t&) = default;
    ~ItemLeaf_t() override;

    const std::vector<Category_t>& Categories() const { return mCategories; }

    // A leaf has no children: both add nothing.
    void GetSearchLabels(std::vector<ItemLabel_t>& pinned,
                         std::vector<ItemLabel_t>& sorted) const override;
    void GetDisplayFilterLabels(std::vector<ItemLabel_t>& pinned,
                                std::vector<ItemLabel_t>& sorted) const override;
    void GenerateMdbSearchFilter(Filter_t& filter) const override;
    void GenerateMdbDisplayFilter(Filter_t& filter) const override;
    void GenerateMdrSearchFilter(MdrFilter_t& filter) const override;
    glo::Optional_t<std::uint32_t> GenerateFilterMask() const override;
    bool FindLabel(Items_t id, std::wstring& label) const override;
    const ItemLeaf_t* Leaf() const override;
    glo::Optional_t<Items_t> GetItem(std::uint16_t type, std::uint32_t subtypeMask) const override;
    // Adds nothing.
    void GetItems(std::uint16_t type, std::uint32_t subtypeMask,
                  std::set<Items_t>& items) const override;

    // Whether an entry covers the type and subtype.
    bool Covers(std::uint16_t type, std::uint8_t subtype) const;

private:
    void AddEntries(Filter_t& filter) const;

    std::vector<Category_t> mCategories;
};
} // namespace mpl
