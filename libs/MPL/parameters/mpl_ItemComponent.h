#pragma once
// A node of the category tree that turns what a user picks ("Food and Drink" / "Asian Food")
// into the feature-type filters of the map engine and of the map directory. Composites
// (mpl_ItemComposite.h) hold categories, leaves (mpl_ItemLeaf.h) hold the feature types of a
// subcategory. Each node knows whether it takes part in finding, in the display filter or in
// both, and whether its label is listed, pinned (shown first, in id order) or sorted by name.
//
// The tree is built once by the built-in tables and only read afterwards; any number of
// threads may read it. Nothing is cached: every answer walks the part of the tree it needs.
// Contract violations (Add on a leaf, Distance of a child that is not there, a present-only
// value read while absent) halt through glo::Assert.

#include "MPL/parameters/mpl_ItemLabel.h"
#include "MPL/parameters/mpl_Items.h"

#include "GLO/glo_Optional.h"
#include "WIN/win_ResourceId.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mpl
{
class Filter_t;
class MdrFilter_t;
class ItemComposite_t;
class ItemLeaf_t;

class ItemComponent_t
{
public:
    enum ItemType_t : std::int32_t
    {
        // Search labels, find filter, directory filter and filter mask.
        Search = 0,
        // Display-filter labels and display filter.
        Display = 1,
        SearchAndDisplay = 2
    };

    // The label text is looked up at once in the label's string table (the key itself when
    // the table has no text for it), so it keeps the language of the moment it was built.
    ItemComponent_t(Items_t id, ItemType_t type, const glo::Optional_t<win::ResourceId_t>& label,
                    bool listed, bool sorted, ItemClass_t itemClass);
    virtual ~ItemComponent_t();

    Items_t Id() const { return mId; }
    ItemType_t Type() const { return mType; }
    const std::wstring& Label() const { return mLabel; }
    bool Listed() const { return mListed; }
    bool Sorted() const { return mSorted; }
    ItemClass_t Class() const { return mItemClass; }
    bool Searchable() const { return mType == Search || mType == SearchAndDisplay; }
    bool Displayable() const { return mType == Display || mType == SearchAndDisplay; }

    // Only a composite takes children: halts here.
    virtual void Add(const ItemComponent_t& component);
    // This node's label, when it is listed and searchable (displayable), into sorted or
    // pinned by its sorted flag.
    virtual void AppendSearchLabel(std::vector<ItemLabel_t>& pinned,
                                   std::vector<ItemLabel_t>& sorted) const;
    virtual void AppendDisplayFilterLabel(std::vector<ItemLabel_t>& pinned,
                                          std::vector<ItemLabel_t>& sorted) const;
    // The labels of a listed composite's children (one level), appended unsorted.
    virtual void GetSearchLabels(std::vector<ItemLabel_t>& pinned,
                                 std::vector<ItemLabel_t>& sorted) const = 0;
    virtual void GetDisplayFilterLabels(std::vector<ItemLabel_t>& pinned,
                                        std::vector<ItemLabel_t>& sorted) const = 0;
    // Add the feature types of the searchable (displayable) leaves at and below this node;
    // the filter's mode stays the caller's. A directory filter keeps the low 8 bits of a type.
    virtual void GenerateMdbSearchFilter(Filter_t& filter) const = 0;
    virtual void GenerateMdbDisplayFilter(Filter_t& filter) const = 0;
    virtual void GenerateMdrSearchFilter(MdrFilter_t& filter) const = 0;
    // A searchable leaf's first service mask; unknown otherwise.
    virtual glo::Optional_t<std::uint32_t> GenerateFilterMask() const = 0;
    // The label of this node or of its first descendant (in id order) with the id; label is
    // untouched when there is none.
    virtual bool FindLabel(Items_t id, std::wstring& label) const = 0;
    virtual const ItemComposite_t* Composite() const;
    virtual const ItemLeaf_t* Leaf() const;
    // A leaf's id when one of its entries covers the type with a subtype of the mask.
    virtual glo::Optional_t<Items_t> GetItem(std::uint16_t type,
                                             std::uint32_t subtypeMask) const = 0;
    // Every composite (the root excepted) and leaf below this node that covers the type.
    virtual void GetItems(std::uint16_t type, std::uint32_t subtypeMask,
                          std::set<Items_t>& items) const = 0;

protected:
    ItemComponent_t(const ItemComponent_t&) = default;
    ItemComponent_t& operator=(const ItemComponent_t&) = default;

private:
    ItemLabel_t LabelRow() const;

    Items_t mId;
    ItemType_t mType;
    std::wstring mLabel;
    bool mListed;
    bool mSorted;
    ItemClass_t mItemClass;
};
} // namespace mpl
