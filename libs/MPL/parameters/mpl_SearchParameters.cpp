/*
 * Answers questions about a tree of categories and subcategories, mostly by forwarding them to the
 * root composite, which derived constructors fill. Apart from ValidateTypes, methods that pick out
 * a category node do so through Category(), which asserts that the id exists, so doubtful ids
 * belong in ValidateTypes first. A category may also be a plain leaf; Composite() is then null and
 * each method handles that case itself. MdbSearchParameters_t builds its filters from the
 * component that GetSubtypeComponent selects.
 */
#include "MPL/parameters/mpl_SearchParameters.h"

#include "GLO/glo_Assert.h"

namespace mpl
{
namespace
{
// The offshore marine services, the one category with service masks.
constexpr int gcSearchParametersMaskCategory = ItemOffshoreMarineServices;
} // namespace

SearchParameters_t::SearchParameters_t()
    : mRoot(std::make_unique<ItemComposite_t>(ItemRoot, glo::Optional_t<win::ResourceId_t>(), true,
                                              true, ItemComponent_t::SearchAndDisplay,
                                              ItemClass_t::Point))
{
}

SearchParameters_t::~SearchParameters_t() = default;

// Returns the iterator rather than the component because Distance needs a position among the
// root's children. An unknown id is a caller's error, not a result.
ItemComposite_t::Children_t::const_iterator SearchParameters_t::Category(int category) const
{
    const auto found = mRoot->Children().find(static_cast<Items_t>(category));
    glo::Assert(found != mRoot->Children().end(), __FILE__, __LINE__);
    return found;
}

// A leaf category such as Bank/ATM accepts any subcategory as far as the tree is concerned, but
// the filter must still approve both ids.
bool SearchParameters_t::ValidateTypes(int category, int subcategory,
                                       const ItemFilterFunctorIntf_t& filter) const
{
    const auto found = mRoot->Children().find(static_cast<Items_t>(category));
    if (found == mRoot->Children().end())
        return false;
    if (const ItemComposite_t* composite = found->second->Composite())
        if (composite->Children().count(static_cast<Items_t>(subcategory)) == 0)
            return false;
    return filter(static_cast<Items_t>(category)) && filter(static_cast<Items_t>(subcategory));
}

void SearchParameters_t::GetSearchLabels(std::vector<ItemLabel_t>& pinned,
                                         std::vector<ItemLabel_t>& sorted) const
{
    mRoot->GetSearchLabels(pinned, sorted);
}

void SearchParameters_t::GetSubtypeSearchLabels(int category, std::vector<ItemLabel_t>& pinned,
                                                std::vector<ItemLabel_t>& sorted) const
{
    Category(category)->second->GetSearchLabels(pinned, sorted);
}

void SearchParameters_t::GetDisplayFilterLabels(std::vector<ItemLabel_t>& pinned,
                                                std::vector<ItemLabel_t>& sorted) const
{
    mRoot->GetDisplayFilterLabels(pinned, sorted);
}

void SearchParameters_t::GetSubtypeDisplayFilterLabels(int category,
                                                       std::vector<ItemLabel_t>& pinned,
                                                       std::vector<ItemLabel_t>& sorted) const
{
    Category(category)->second->GetDisplayFilterLabels(pinned, sorted);
}

// The result is the item id of the first child, not a position; 0 stands for a leaf or a category
// without children.
int SearchParameters_t::GetFirstSubtypeIndex(int category) const
{
    const ItemComposite_t* composite = Category(category)->second->Composite();
    if (composite == nullptr || composite->Children().empty())
        return 0;
    return composite->Children().begin()->first;
}

int SearchParameters_t::GetTypeSelectionIndex(int category,
                                              const ItemFilterFunctorIntf_t& filter) const
{
    return mRoot->Distance(Category(category), filter);
}

// An unknown subcategory trips the assert here, whereas GetSubtypeComponent falls back to the
// first child.
int SearchParameters_t::GetSubtypeSelectionIndex(int category, int subcategory,
                                                 const ItemFilterFunctorIntf_t& filter) const
{
    const ItemComposite_t* composite = Category(category)->second->Composite();
    if (composite == nullptr)
        return 0;
    const auto child = composite->Children().find(static_cast<Items_t>(subcategory));
    glo::Assert(child != composite->Children().end(), __FILE__, __LINE__);
    return composite->Distance(child, filter);
}

// The result stays empty if the root writes no label for the item.
std::wstring SearchParameters_t::FindLabel(int item) const
{
    std::wstring label;
    mRoot->FindLabel(static_cast<Items_t>(item), label);
    return label;
}

// Returns a set because entries overlap: in the land table, point 0x64/0x08 is listed under both
// Hospital and Man Made.
std::set<Items_t> SearchParameters_t::GetItems(std::uint16_t type, std::uint32_t subtypeMask) const
{
    std::set<Items_t> items;
    mRoot->GetItems(type, subtypeMask, items);
    return items;
}

// Leaf categories return themselves and ignore the subcategory. In a composite, an id that is not
// a child selects the first child, so a filter made from it covers that child only.
const ItemComponent_t* SearchParameters_t::GetSubtypeComponent(int category, int subcategory) const
{
    const ItemComponent_t* found = Category(category)->second;
    const ItemComposite_t* composite = found->Composite();
    if (composite == nullptr)
        return found;
    const ItemComposite_t::Children_t& children = composite->Children();
    const auto child = children.find(static_cast<Items_t>(subcategory));
    if (child != children.end())
        return child->second;
    glo::Assert(!children.empty(), __FILE__, __LINE__);
    return children.begin()->second;
}

void SearchParameters_t::GetTypeStrings(std::uint16_t type, std::uint8_t subtype,
                                        std::wstring& category, std::wstring& subcategory) const
{
    mRoot->GetTypeStrings(type, subtype, category, subcategory);
}

bool SearchParameters_t::MatchTypes(std::uint16_t type, std::uint8_t subtype, int category,
                                    int subcategory) const
{
    return mRoot->MatchTypes(type, subtype, static_cast<Items_t>(category),
                             static_cast<Items_t>(subcategory));
}

// Rejects the root's id and anything below it before the tree is searched.
bool MdbSearchParameters_t::ValidateTypes(int category, int subcategory,
                                          const ItemFilterFunctorIntf_t& filter) const
{
    return category > ItemRoot && SearchParameters_t::ValidateTypes(category, subcategory, filter);
}

// All points of interest is answered with one range of types, so neither the tree nor the
// subcategory is consulted. Other items add their own entries to a filter that starts out
// inclusive.
Filter_t MdbSearchParameters_t::GenerateFindFilter(int category, int subcategory) const
{
    if (category == ItemAllPointsOfInterest)
        return Filter_t(1, gcLastPointOfInterestType, Filter_t::Inclusive);
    Filter_t filter(Filter_t::Inclusive);
    GetSubtypeComponent(category, subcategory)->GenerateMdbSearchFilter(filter);
    return filter;
}

Filter_t MdbSearchParameters_t::GenerateDisplayFilter(int category, int subcategory) const
{
    if (category == ItemAllPointsOfInterest)
        return Filter_t(1, gcLastPointOfInterestType, Filter_t::Inclusive);
    Filter_t filter(Filter_t::Inclusive);
    // The sole difference from GenerateFindFilter: the component supplies its display entries
    // instead of its search entries.
    GetSubtypeComponent(category, subcategory)->GenerateMdbDisplayFilter(filter);
    return filter;
}

// An empty optional means that no mask applies, so callers have to test it before use. The
// category check comes first, which spares other categories the lookup and its assert.
glo::Optional_t<std::uint32_t> MdbSearchParameters_t::GenerateFilterMask(int category,
                                                                         int subcategory) const
{
    if (category != gcSearchParametersMaskCategory)
        return {};
    return GetSubtypeComponent(category, subcategory)->GenerateFilterMask();
}
} // namespace mpl
