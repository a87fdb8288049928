#pragma once
// The category tree's readers: a root (id 200) whose children the built-in tables
// (mpl_OutdoorSearchParameters.h, mpl_MarineSearchParameters.h) fill, and the questions of
// the category pickers and the searches for a (category, subcategory) pair of ids.
//
// The operations that look a category up halt (glo::Assert) when the root has no child of
// that id, and GetSubtypeSelectionIndex also when a composite category lacks the
// subcategory: the ids are the caller's to know. Ids from elsewhere (settings, other
// programs) go through ValidateTypes first, which answers false instead of halting.
// Read-only once built: any thread may read.

#include "MPL/filter/mpl_Filter.h"
#include "MPL/parameters/mpl_ItemComposite.h"

#include <memory>

namespace mpl
{
class SearchParameters_t
{
public:
    SearchParameters_t();
    virtual ~SearchParameters_t();
    SearchParameters_t(const SearchParameters_t&) = delete;
    SearchParameters_t& operator=(const SearchParameters_t&) = delete;

    // False when the category is not a child of the root, or is a composite without the
    // subcategory; otherwise whether the filter accepts the category and then the
    // subcategory (a leaf category hands the subcategory to the filter as it is).
    virtual bool ValidateTypes(int category, int subcategory,
                               const ItemFilterFunctorIntf_t& filter) const;
    // The listed, searchable (displayable) top-level categories; the labels of a category's
    // children (none for a leaf category). Appended, the sorted list unsorted.
    virtual void GetSearchLabels(std::vector<ItemLabel_t>& pinned,
                                 std::vector<ItemLabel_t>& sorted) const;
    virtual void GetSubtypeSearchLabels(int category, std::vector<ItemLabel_t>& pinned,
                                        std::vector<ItemLabel_t>& sorted) const;
    virtual void GetDisplayFilterLabels(std::vector<ItemLabel_t>& pinned,
                                        std::vector<ItemLabel_t>& sorted) const;
    virtual void GetSubtypeDisplayFilterLabels(int category, std::vector<ItemLabel_t>& pinned,
                                               std::vector<ItemLabel_t>& sorted) const;

    // A composite category's lowest child id (its "All Subcategories"); 0 for a leaf.
    int GetFirstSubtypeIndex(int category) const;
    // Positions in the category and subcategory pickers (ItemComposite_t::Distance); 0 for
    // the subcategory of a leaf category.
    int GetTypeSelectionIndex(int category, const ItemFilterFunctorIntf_t& filter) const;
    int GetSubtypeSelectionIndex(int category, int subcategory,
                                 const ItemFilterFunctorIntf_t& filter) const;
    // The label of the item anywhere in the tree; empty when there is none.
    std::wstring FindLabel(int item) const;
    // Every category, "All Subcategories" and subcategory covering the type with a subtype of
    // the mask (service masks and item classes play no part).
    std::set<Items_t> GetItems(std::uint16_t type, std::uint32_t subtypeMask) const;
    // A leaf category itself; of a composite the child with the subcategory id, else its
    // first child.
    const ItemComponent_t* GetSubtypeComponent(int category, int subcategory) const;
    void GetTypeStrings(std::uint16_t type, std::uint8_t subtype, std::wstring& category,
                        std::wstring& subcategory) const;
    bool MatchTypes(std::uint16_t type, std::uint8_t subtype, int category, int subcategory) const;

    const ItemComposite_t& Root() const { return *mRoot; }

protected:
    ItemComposite_t& MutableRoot() { return *mRoot; }

private:
    ItemComposite_t::Children_t::const_iterator Category(int category) const;

    std::unique_ptr<ItemComposite_t> mRoot;
};

// The filters of the map engine (MDB) for a pair of ids.
class MdbSearchParameters_t : public SearchParameters_t
{
public:
    // "All Points of Interest" and every other point type.
    static constexpr std::uint16_t gcLastPointOfInterestType = 323;

    // False for a category id of 200 (the root) or less; otherwise the base's answer.
    bool ValidateTypes(int category, int subcategory,
                       const ItemFilterFunctorIntf_t& filter) const override;
    // Inclusive filters: for "All Points of Interest" (202) every type from 1 to 323 with
    // every subtype, else the find (display) types of GetSubtypeComponent's component.
    Filter_t GenerateFindFilter(int category, int subcategory) const;
    Filter_t GenerateDisplayFilter(int category, int subcategory) const;
    // The service mask of an offshore marine service (category 243); unknown otherwise.
    glo::Optional_t<std::uint32_t> GenerateFilterMask(int category, int subcategory) const;
};
} // namespace mpl
