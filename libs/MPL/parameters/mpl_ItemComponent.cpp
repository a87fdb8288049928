/*
 * Gives composites and leaves of the category tree their shared state and default answers. The
 * label text is fetched once, at construction, and a node later copies it into a row for the
 * pinned or the sorted list. Composite() and Leaf() both answer null here and each kind overrides
 * its own, so callers tell the kinds apart by the non-null one.
 */
#include "MPL/parameters/mpl_ItemComponent.h"

#include "GLO/glo_Assert.h"
#include "WIN/win_ResourceString.h"

namespace mpl
{
ItemComponent_t::ItemComponent_t(Items_t id, ItemType_t type,
                                 const glo::Optional_t<win::ResourceId_t>& label, bool listed,
                                 bool sorted, ItemClass_t itemClass)
    : mId(id), mType(type), mListed(listed), mSorted(sorted), mItemClass(itemClass)
{
    // With no label resource given, mLabel stays empty.
    if (label.IsKnown())
        mLabel = win::WResourceString_t(label.Value(), __FILE__, __LINE__).Str();
}

ItemComponent_t::~ItemComponent_t() = default;

void ItemComponent_t::Add(const ItemComponent_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

ItemLabel_t ItemComponent_t::LabelRow() const
{
    return ItemLabel_t{mId, mLabel, mItemClass};
}

void ItemComponent_t::AppendSearchLabel(std::vector<ItemLabel_t>& pinned,
                                        std::vector<ItemLabel_t>& sorted) const
{
    if (mListed && Searchable())
        (mSorted ? sorted : pinned).push_back(LabelRow());
}

void ItemComponent_t::AppendDisplayFilterLabel(std::vector<ItemLabel_t>& pinned,
                                               std::vector<ItemLabel_t>& sorted) const
{
    if (mListed && Displayable())
        (mSorted ? sorted : pinned).push_back(LabelRow());
}

const ItemComposite_t* ItemComponent_t::Composite() const
{
    return nullptr;
}

const ItemLeaf_t* ItemComponent_t::Leaf() const
{
    return nullptr;
}
} // namespace mpl
