#pragma once
// A category-tree node with children: the root, a category, or a category's "All
// Subcategories" item. Children are kept by ascending id, at most one per id (the first one
// added stays), and are not owned: they are the built-in tables' static nodes, which outlive
// every composite. A composite's filters are the union of its children's.

#include "MPL/parameters/mpl_ItemComponent.h"
#include "MPL/parameters/mpl_ItemLeaf.h"

#include <map>

namespace mpl
{
class ItemComposite_t : public ItemComponent_t
{
public:
    using Children_t = std::map<Items_t, const ItemComponent_t*>;
    using Leaves_t = std::vector<ItemLeaf_t>;

    // Without children.
    ItemComposite_t(Items_t id, const glo::Optional_t<win::ResourceId_t>& label, bool listed,
                    bool sorted, ItemType_t type, ItemClass_t itemClass);
    // Adds every leaf of [first, last), which must outlive the composite.
    ItemComposite_t(Items_t id, const glo::Optional_t<win::ResourceId_t>& label,
                    Leaves_t::const_iterator first, Leaves_t::const_iterator last, bool listed,
                    bool sorted, ItemType_t type, ItemClass_t itemClass);
    ~ItemComposite_t() override;
    ItemComposite_t(const ItemComposite_t&) = delete;
    ItemComposite_t& operator=(const ItemComposite_t&) = delete;

    // The component must outlive the composite; an id already present changes nothing.
    void Add(const ItemComponent_t& component) override;
    // An absent id changes nothing.
    void Remove(Items_t id);
    const Children_t& Children() const { return mChildren; }

    void GetSearchLabels(std::vector<ItemLabel_t>& pinned,
                         std::vector<ItemLabel_t>& sorted) const override;
    void GetDisplayFilterLabels(std::vector<ItemLabel_t>& pinned,
                                std::vector<ItemLabel_t>& sorted) const override;
    void GenerateMdbSearchFilter(Filter_t& filter) const override;
    void GenerateMdbDisplayFilter(Filter_t& filter) const override;
    void GenerateMdrSearchFilter(MdrFilter_t& filter) const override;
    // Always unknown.
    glo::Optional_t<std::uint32_t> GenerateFilterMask() const override;
    bool FindLabel(Items_t id, std::wstring& label) const override;
    const ItemComposite_t* Composite() const override;
    // Always unknown.
    glo::Optional_t<Items_t> GetItem(std::uint16_t type, std::uint32_t subtypeMask) const override;
    void GetItems(std::uint16_t type, std::uint32_t subtypeMask,
                  std::set<Items_t>& items) const override;

    // On the root: the labels of the category and subcategory of the first leaf (children in
    // id order, then a category's leaves in id order; "All Subcategories" items skipped) with
    // an entry of the type and subtype. For a top-level leaf the subcategory is cleared; with
    // no such leaf both are untouched.
    void GetTypeStrings(std::uint16_t type, std::uint8_t subtype, std::wstring& category,
                        std::wstring& subcategory) const;
    // On the root: whether the category, and the subcategory in it, cover the type and
    // subtype. Subcategory 0 or an "All Subcategories" id (250 to 273) stands for any.
    bool MatchTypes(std::uint16_t type, std::uint8_t subtype, Items_t category,
                    Items_t subcategory) const;
    // The position of the child in this composite's picker list: the listed, searchable
    // pinned children in id order, then those sorted ones that the filter accepts, by name.
    // The child must be one of the children, and a sorted one must be in that list (halts
    // otherwise).
    int Distance(Children_t::const_iterator child, const ItemFilterFunctorIntf_t& filter) const;

private:
    Children_t mChildren;
};
} // namespace mpl
