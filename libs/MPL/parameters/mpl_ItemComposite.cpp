/*
 * Answers picker, filter and lookup questions for a node by walking its children, which it holds
 * as plain pointers in a map ordered by id. Labels go one level down, filters and label lookups go
 * all the way, and the type lookups meant for the root look at most two levels down. Children are
 * told apart by asking for Leaf() or Composite(). A composite decides nothing about feature types
 * itself: each such answer comes from a leaf below it.
 */
#include "MPL/parameters/mpl_ItemComposite.h"

#include "GLO/glo_Assert.h"

#include <algorithm>

namespace mpl
{
ItemComposite_t::ItemComposite_t(Items_t id, const glo::Optional_t<win::ResourceId_t>& label,
                                 bool listed, bool sorted, ItemType_t type, ItemClass_t itemClass)
    : ItemComponent_t(id, type, label, listed, sorted, itemClass)
{
}

ItemComposite_t::ItemComposite_t(Items_t id, const glo::Optional_t<win::ResourceId_t>& label,
                                 Leaves_t::const_iterator first, Leaves_t::const_iterator last,
                                 bool listed, bool sorted, ItemType_t type, ItemClass_t itemClass)
    : ItemComposite_t(id, label, listed, sorted, type, itemClass)
{
    // Add stores the address of each element, so the range must be the lasting vector itself; a
    // temporary copy, or a later reallocation, would leave dangling pointers.
    for (; first != last; ++first)
        Add(*first);
}

ItemComposite_t::~ItemComposite_t() = default;

void ItemComposite_t::Add(const ItemComponent_t& component)
{
    // emplace does not overwrite, so replacing the child of an id takes Remove first and Add
    // second.
    mChildren.emplace(component.Id(), &component);
}

void ItemComposite_t::Remove(Items_t id)
{
    mChildren.erase(id);
}

void ItemComposite_t::GetSearchLabels(std::vector<ItemLabel_t>& pinned,
                                      std::vector<ItemLabel_t>& sorted) const
{
    // Only this node's listed flag is tested here; each child then tests its own flags and picks
    // the list it goes into.
    if (Listed())
        for (const auto& [id, child] : mChildren)
            child->AppendSearchLabel(pinned, sorted);
}

void ItemComposite_t::GetDisplayFilterLabels(std::vector<ItemLabel_t>& pinned,
                                             std::vector<ItemLabel_t>& sorted) const
{
    if (Listed())
        for (const auto& [id, child] : mChildren)
            child->AppendDisplayFilterLabel(pinned, sorted);
}

void ItemComposite_t::GenerateMdbSearchFilter(Filter_t& filter) const
{
    // This node's own type is not consulted: each leaf decides by its own type whether its entries
    // go in.
    for (const auto& [id, child] : mChildren)
        child->GenerateMdbSearchFilter(filter);
}

void ItemComposite_t::GenerateMdbDisplayFilter(Filter_t& filter) const
{
    for (const auto& [id, child] : mChildren)
        child->GenerateMdbDisplayFilter(filter);
}

void ItemComposite_t::GenerateMdrSearchFilter(MdrFilter_t& filter) const
{
    for (const auto& [id, child] : mChildren)
        child->GenerateMdrSearchFilter(filter);
}

glo::Optional_t<std::uint32_t> ItemComposite_t::GenerateFilterMask() const
{
    return {};
}

bool ItemComposite_t::FindLabel(Items_t id, std::wstring& label) const
{
    if (id == Id())
    {
        label = Label();
        return true;
    }
    // The search is depth-first: a child's whole subtree is tried before the next id, and the
    // first hit ends it.
    for (const auto& [childId, child] : mChildren)
        if (child->FindLabel(id, label))
            return true;
    return false;
}

const ItemComposite_t* ItemComposite_t::Composite() const
{
    return this;
}

glo::Optional_t<Items_t> ItemComposite_t::GetItem(std::uint16_t, std::uint32_t) const
{
    return {};
}

void ItemComposite_t::GetItems(std::uint16_t type, std::uint32_t subtypeMask,
                               std::set<Items_t>& items) const
{
    for (const auto& [id, child] : mChildren)
    {
        if (const ItemComposite_t* composite = child->Composite())
        {
            // A nested composite enters its own id when one of its direct leaves matches, so
            // nothing is inserted for it here.
            composite->GetItems(type, subtypeMask, items);
            continue;
        }
        const ItemLeaf_t* leaf = child->Leaf();
        glo::Assert(leaf != nullptr, __FILE__, __LINE__);
        const glo::Optional_t<Items_t> item = leaf->GetItem(type, subtypeMask);
        if (!item.IsKnown())
            continue;
        // The composite's id goes in beside the leaf's. If a category holds a matching leaf
        // directly and again through its "All Subcategories" composite, the set ends up with three
        // ids: category, "All Subcategories" item and leaf, the leaf's second insert changing
        // nothing.
        if (Id() != ItemRoot)
            items.insert(Id());
        items.insert(item.Value());
    }
}

void ItemComposite_t::GetTypeStrings(std::uint16_t type, std::uint8_t subtype,
                                     std::wstring& category, std::wstring& subcategory) const
{
    for (const auto& [id, child] : mChildren)
    {
        if (const ItemLeaf_t* leaf = child->Leaf())
        {
            if (leaf->Covers(type, subtype))
            {
                subcategory.clear();
                category = leaf->Label();
                return;
            }
            continue;
        }
        const ItemComposite_t* composite = child->Composite();
        if (composite == nullptr)
            continue;
        // Only direct leaves are examined. An "All Subcategories" composite among them answers
        // null to Leaf() and is passed over, so its label is not reported as the subcategory.
        for (const auto& [grandchildId, grandchild] : composite->mChildren)
        {
            const ItemLeaf_t* leaf = grandchild->Leaf();
            if (leaf != nullptr && leaf->Covers(type, subtype))
            {
                subcategory = leaf->Label();
                category = composite->Label();
                return;
            }
        }
    }
}

bool ItemComposite_t::MatchTypes(std::uint16_t type, std::uint8_t subtype, Items_t category,
                                 Items_t subcategory) const
{
    // For example, subcategory 0 or 260 accepts every leaf of the category, while another id
    // outside 250 to 273 must equal the leaf's id.
    const bool anySubcategory = subcategory == 0 || (subcategory >= gcFirstAllSubcategories &&
                                                     subcategory <= gcLastAllSubcategories);
    const auto found = mChildren.find(category);
    if (found == mChildren.end())
        return false;
    if (const ItemLeaf_t* leaf = found->second->Leaf())
        return (anySubcategory || subcategory == leaf->Id()) && leaf->Covers(type, subtype);
    const ItemComposite_t* composite = found->second->Composite();
    if (composite == nullptr)
        return false;
    for (const auto& [id, child] : composite->mChildren)
    {
        const ItemLeaf_t* leaf = child->Leaf();
        if (leaf != nullptr && (anySubcategory || id == subcategory) && leaf->Covers(type, subtype))
            return true;
    }
    return false;
}

int ItemComposite_t::Distance(Children_t::const_iterator child,
                              const ItemFilterFunctorIntf_t& filter) const
{
    glo::Assert(child != mChildren.end(), __FILE__, __LINE__);
    const auto candidate = [](const ItemComponent_t& c) { return c.Listed() && c.Searchable(); };
    // A pinned child's position depends only on the pinned children with smaller ids, so neither
    // names nor the filter are needed.
    if (!child->second->Sorted())
    {
        int before = 0;
        for (auto it = mChildren.begin(); it != child; ++it)
        {
            glo::Assert(it != mChildren.end(), __FILE__, __LINE__);
            if (candidate(*it->second) && !it->second->Sorted())
                ++before;
        }
        return before;
    }
    // For example, take listed, searchable children 1 and 3 pinned, 2 sorted as "Ramp" and 4
    // sorted as "Fuel", all accepted by the filter. Child 3 gets 1; child 4 gets 2 pinned + 0 = 2,
    // and child 2 gets 2 + 1 = 3.
    int pinned = 0;
    std::vector<ItemLabel_t> pinnedLabels;
    std::vector<ItemLabel_t> sortedLabels;
    for (const auto& [id, c] : mChildren)
    {
        if (!candidate(*c))
            continue;
        // Pinned children count even when the filter would reject them; it is asked about sorted
        // ones only.
        if (!c->Sorted())
            ++pinned;
        else if (filter(id))
            c->AppendSearchLabel(pinnedLabels, sortedLabels);
    }
    std::sort(sortedLabels.begin(), sortedLabels.end(), ItemLabel_t::CompareLabelName_t());
    const auto at = std::find_if(sortedLabels.begin(), sortedLabels.end(),
                                 ItemLabel_t::CompareLabelEnum_t(child->first));
    // A sorted child that is unlisted, not searchable or rejected by the filter was not collected
    // above and halts here.
    glo::Assert(at != sortedLabels.end(), __FILE__, __LINE__);
    return pinned + static_cast<int>(at - sortedLabels.begin());
}
} // namespace mpl
