// The land category table and the search parameters read over it: its top level, the
// subcategories that share ids, overlapping types, the "All Subcategories" items, the engine
// filters for a pair of ids and the pickers' positions.
#include "MPL/parameters/mpl_OutdoorSearchParameters.h"

#include "MPL/filter/mpl_MdrFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Rejects one id and records what it was asked, so tests can check both the answer and the order
// of the questions.
struct OutdoorAccept_t : mpl::ItemFilterFunctorIntf_t
{
    explicit OutdoorAccept_t(int rejected = 0) : rejected(rejected) {}
    bool operator()(mpl::Items_t item) const override
    {
        // Recorded before the decision, so a rejected id appears in the list too.
        asked.push_back(item);
        return item != rejected;
    }
    int rejected;
    // Mutable because the interface's call operator is const. The list grows over the functor's
    // life, so a test that compares it uses a functor of its own.
    mutable std::vector<int> asked;
};

// The children are ordered by id, so the result is ascending and can be compared with a plain
// list.
std::vector<int> OutdoorIds(const mpl::ItemComposite_t& composite)
{
    std::vector<int> ids;
    for (const auto& [id, child] : composite.Children())
        ids.push_back(id);
    return ids;
}

// Both ends of the range count as "All Subcategories" ids.
bool OutdoorIsAll(int id)
{
    return id >= mpl::gcFirstAllSubcategories && id <= mpl::gcLastAllSubcategories;
}
} // namespace

TEST(OutdoorSearchParameters, TopLevelEntriesAndTheirLabels)
{
    const mpl::OutdoorSearchParameters_t p;
    EXPECT_EQ((std::vector<int>{201, 202, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229,
                                230, 231, 232, 233, 234, 235, 237, 238, 239, 240, 241, 242}),
              OutdoorIds(p.Root()));

    std::vector<mpl::ItemLabel_t> pinned, sorted;
    p.GetSearchLabels(pinned, sorted);
    ASSERT_EQ(1u, pinned.size());
    // 202 is the one pinned entry, so it is missing from the sorted counts below.
    EXPECT_EQ(L"All Points of Interest", pinned[0].name);
    // Points and survey areas are found; lines are only shown.
    EXPECT_EQ(17u, sorted.size());
    for (const mpl::ItemLabel_t& label : sorted)
        EXPECT_NE(mpl::ItemClass_t::Line, label.itemClass) << label.id;

    pinned.clear();
    sorted.clear();
    p.GetDisplayFilterLabels(pinned, sorted);
    // 23 sorted labels and the pinned one make up the 24 entries: everything can be displayed,
    // while six of them cannot be searched for.
    EXPECT_EQ(23u, sorted.size());
    // Two "Transportation" and two "Other", told apart by id and class.
    EXPECT_EQ(p.FindLabel(233), p.FindLabel(239));
    EXPECT_EQ(L"Other", p.FindLabel(234));
    EXPECT_EQ(L"Other", p.FindLabel(237));
    // Reads the class from the label list, since the two entries named "Transportation" cannot be
    // told apart by name.
    const auto classOf = [&](int id)
    {
        for (const mpl::ItemLabel_t& label : sorted)
            if (label.id == id)
                return label.itemClass;
        // Records the failure and carries on; the Point returned after it only satisfies the
        // return type.
        ADD_FAILURE() << id;
        return mpl::ItemClass_t::Point;
    };
    EXPECT_EQ(mpl::ItemClass_t::Point, classOf(233));
    EXPECT_EQ(mpl::ItemClass_t::Line, classOf(239));
    EXPECT_EQ(mpl::ItemClass_t::Area, classOf(235));
    EXPECT_EQ(L"", p.FindLabel(9999));
}

TEST(OutdoorSearchParameters, EveryCategoryHoldsItsListAndOneAllSubcategoriesOverIt)
{
    const mpl::OutdoorSearchParameters_t p;
    const mpl::OutdoorSearchParameters_t second;
    // Counted over the whole loop and checked at its end, so that an entry lost from the table is
    // noticed even if the remaining ones are consistent.
    int composites = 0, leaves = 0, topLeaves = 0;
    for (const auto& [id, child] : p.Root().Children())
    {
        // A second instance points at the same nodes.
        EXPECT_EQ(child, second.Root().Children().at(id)) << id;
        // Null for a leaf category, which has no subcategories to compare.
        const mpl::ItemComposite_t* category = child->Composite();
        if (category == nullptr)
        {
            ++topLeaves;
            std::vector<mpl::ItemLabel_t> pinned, sorted;
            // Both calls append to the same lists, so one check afterwards covers finding and
            // display.
            p.GetSubtypeSearchLabels(id, pinned, sorted);
            p.GetSubtypeDisplayFilterLabels(id, pinned, sorted);
            EXPECT_TRUE(pinned.empty() && sorted.empty()) << id;
            EXPECT_EQ(0, p.GetFirstSubtypeIndex(id));
            continue;
        }
        ++composites;
        // Children are ordered by id, so "All Subcategories" has to come first;
        // GetFirstSubtypeIndex and the fallback of GetSubtypeComponent depend on that.
        const auto all = category->Children().begin();
        ASSERT_TRUE(OutdoorIsAll(all->first)) << id;
        EXPECT_EQ(L"All Subcategories", all->second->Label());
        EXPECT_EQ(all->first, p.GetFirstSubtypeIndex(id));
        EXPECT_FALSE(all->second->Sorted());
        // One set of filters gathers the category's leaves one by one, the other is filled by "All
        // Subcategories" in a single call; the two have to agree.
        mpl::Filter_t union_(mpl::Filter_t::Inclusive), display(mpl::Filter_t::Inclusive);
        mpl::MdrFilter_t directoryUnion, directory;
        for (auto leaf = std::next(all); leaf != category->Children().end(); ++leaf)
        {
            // These assertions stop the test before the later steps use a child that is not a
            // subcategory leaf.
            ASSERT_GE(leaf->first, mpl::gcFirstSubcategory);
            ASSERT_NE(nullptr, leaf->second->Leaf());
            EXPECT_EQ(child->Type(), leaf->second->Type());
            EXPECT_EQ(child->Class(), leaf->second->Class());
            leaf->second->GenerateMdbDisplayFilter(union_);
            leaf->second->GenerateMdrSearchFilter(directoryUnion);
            // The "All Subcategories" holds the very same leaves.
            EXPECT_EQ(leaf->second, all->second->Composite()->Children().at(leaf->first));
            ++leaves;
        }
        // The category has one child more, namely "All Subcategories" itself.
        EXPECT_EQ(category->Children().size() - 1, all->second->Composite()->Children().size());
        all->second->GenerateMdbDisplayFilter(display);
        all->second->GenerateMdrSearchFilter(directory);
        EXPECT_TRUE(display.Equals(union_)) << id;
        // Without this, two empty filters would pass the comparison above.
        EXPECT_FALSE(display.empty());
        // For the directory just the number of elements is compared, not their types or subtypes.
        EXPECT_EQ(directoryUnion.size(), directory.size());
    }
    EXPECT_EQ(17, composites);
    // Leaves are counted once per category, so an id shared by two categories, such as 352 under
    // 221 and 230, counts twice. The 17 composites and 7 leaves give the 24 top-level entries.
    EXPECT_EQ(117, leaves);
    EXPECT_EQ(7, topLeaves);
}

// A subcategory id means something only together with its category: 286 takes 2C:00 under 220 but
// 2C:06 under 232. Looking up by the subcategory alone would mix the two.
TEST(OutdoorSearchParameters, SharedIdsCoverDifferentTypesUnderEachCategory)
{
    const mpl::OutdoorSearchParameters_t p;
    // Truck Stop 352 under Auto Services and under Fuel, with both "All Subcategories"; the
    // line "Other" of Transportation lines takes every 2F.
    EXPECT_EQ((std::set<mpl::Items_t>{mpl::ItemAutoServices, mpl::ItemFuel,
                                      mpl::ItemTransportationLines, mpl::ItemAllAutoServices,
                                      mpl::ItemAllFuel, mpl::ItemAllTransportationLines,
                                      mpl::ItemTruckStop, mpl::ItemOtherRoad}),
              p.GetItems(0x2F, 1u << 0x16));

    struct Case_t
    {
        std::uint16_t type;
        std::uint8_t subtype;
        int category, subcategory;
        bool match;
    };
    // The false rows matter as much as the true ones: they show that a type listed for a shared id
    // under one category does not leak into the other. Subcategory 0 asks about the category as a
    // whole.
    const Case_t cases[] = {
        {0x2D, 0x08, 220, 280, true},
        {0x10E, 0x08, 220, 280, true},
        {0x2D, 0x08, 232, 280, false},
        {0x2C, 0x00, 220, 286, true},
        {0x10D, 0x00, 232, 286, false},
        {0x2C, 0x06, 232, 286, true},
        {0x2C, 0x13, 220, 281, true},
        {0x10D, 0x16, 232, 281, false},
        {0x2C, 0x08, 232, 281, true},
        {0x2F, 0x16, 221, 352, true},
        {0x2F, 0x16, 230, 352, true},
        {0x2F, 0x16, 230, 357, false},
        // 4B: lines 02 to 04 are boundaries, 01 is Other; every point 4B is Hospital.
        {0x4B, 0x02, 238, 0, true},
        {0x4B, 0x04, 238, 0, true},
        {0x4B, 0x01, 238, 0, false},
        {0x4B, 0x01, 237, 0, true},
        {0x4B, 0x05, 237, 0, false},
        {0x4B, 0x05, 231, 0, true},
        {0x114, 0x03, 201, 0, true},
        {0x0E, 0x00, 201, 0, false},
        {0x6D, 0x1F, 240, 0, true},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(c.match, p.MatchTypes(c.type, c.subtype, c.category, c.subcategory))
            << c.category << "/" << c.subcategory << " " << c.type << ":" << int(c.subtype);

    // Man Made 64:* overlaps the single subtypes that other subcategories name.
    const std::pair<std::uint8_t, mpl::Items_t> overlaps[] = {{0x04, mpl::ItemPlaceOfWorship},
                                                              {0x08, mpl::ItemHospital},
                                                              {0x0E, mpl::ItemParkGarden},
                                                              {0x0F, mpl::ItemPostOffice},
                                                              {0x10, mpl::ItemSchool}};
    for (const auto& [subtype, other] : overlaps)
    {
        // The mask has one bit per subtype, so 0x04 becomes 1 << 4 = 0x10. GetItems collects each
        // covering item, unlike GetTypeStrings, which stops at the first, and so overlaps are
        // visible here.
        const std::set<mpl::Items_t> items = p.GetItems(0x64, 1u << subtype);
        EXPECT_EQ(1u, items.count(mpl::ItemManMade)) << int(subtype);
        EXPECT_EQ(1u, items.count(other)) << int(subtype);
        EXPECT_EQ(0u, items.count(mpl::ItemRoot));
    }

    // The marker "kept" proves that a leaf category empties the subcategory instead of leaving it
    // as it was.
    std::wstring category, subcategory = L"kept";
    p.GetTypeStrings(0x03, 0, category, subcategory);
    EXPECT_EQ(L"Cities", category);
    EXPECT_EQ(L"", subcategory);
    p.GetTypeStrings(0x2A, 0x02, category, subcategory);
    EXPECT_EQ(L"Food and Drink", category);
    EXPECT_EQ(L"Asian Food", subcategory);
}

TEST(OutdoorSearchParameters, EngineFiltersForAPairOfIds)
{
    const mpl::OutdoorSearchParameters_t p;
    // The subcategories 0 and 5 give the same result, because 202 is handled before any
    // subcategory is looked up.
    for (const mpl::Filter_t& all : {p.GenerateFindFilter(202, 0), p.GenerateDisplayFilter(202, 5)})
    {
        EXPECT_FALSE(all.exclusive());
        // 323 elements running from type 1 to type 323 leave no room for a gap.
        ASSERT_EQ(323u, all.size());
        EXPECT_EQ(1, all.begin()->Type());
        EXPECT_EQ(323, std::prev(all.end())->Type());
        for (const mpl::FilterElement_t& element : all)
            EXPECT_EQ(0xFFFFFFFFu, element.Mask());
    }

    // A subcategory the category lacks falls back to its first child, "All Subcategories".
    EXPECT_EQ(mpl::ItemAllFoodAndDrink, p.GetSubtypeComponent(223, 9999)->Id());
    // A leaf category is its own component, whatever the subcategory.
    EXPECT_EQ(mpl::ItemCities, p.GetSubtypeComponent(201, 9999)->Id());
    // 9999 leads to 259, the first child of 223, so the search widens to the whole category.
    const mpl::Filter_t food = p.GenerateFindFilter(223, 9999);
    EXPECT_TRUE(food.Equals(p.GenerateFindFilter(223, 259)));
    EXPECT_TRUE(food.has(0x136, 0x12));

    const mpl::Filter_t asian = p.GenerateFindFilter(223, 305);
    EXPECT_EQ(4u, asian.size());
    // A display-only category yields an empty inclusive find filter.
    const mpl::Filter_t highway = p.GenerateFindFilter(239, 389);
    EXPECT_TRUE(highway.empty());
    EXPECT_FALSE(highway.exclusive());
    // The same pair has seven display elements; only its find side is empty.
    EXPECT_EQ(7u, p.GenerateDisplayFilter(239, 389).size());

    // Masks exist for category 243 alone, which the land table does not have.
    for (const auto& [category, subcategory] :
         {std::pair{221, 333}, std::pair{226, 330}, std::pair{202, 0}})
        EXPECT_FALSE(p.GenerateFilterMask(category, subcategory).IsKnown());
}

TEST(OutdoorSearchParameters, ValidationAndPickerPositions)
{
    const mpl::OutdoorSearchParameters_t p;
    const OutdoorAccept_t everything;
    EXPECT_TRUE(p.ValidateTypes(223, 304, everything));
    EXPECT_TRUE(p.ValidateTypes(223, 259, everything));
    // The four refusals differ: 223 has no child 9999, 9999 is no category, 200 is the root itself
    // and 150 lies below it.
    EXPECT_FALSE(p.ValidateTypes(223, 9999, everything));
    EXPECT_FALSE(p.ValidateTypes(9999, 304, everything));
    EXPECT_FALSE(p.ValidateTypes(200, 0, everything));
    EXPECT_FALSE(p.ValidateTypes(150, 0, everything));
    // A leaf category hands the subcategory to the filter unchecked.
    const OutdoorAccept_t leafCheck;
    // With a leaf category the answer for 12345 is the filter's alone, so a filter that accepts
    // everything lets any number through.
    EXPECT_TRUE(p.ValidateTypes(201, 12345, leafCheck));
    EXPECT_EQ((std::vector<int>{201, 12345}), leafCheck.asked);
    // The subcategory is asked only once the category is accepted.
    const OutdoorAccept_t noFood(223);
    EXPECT_FALSE(p.ValidateTypes(223, 304, noFood));
    EXPECT_EQ((std::vector<int>{223}), noFood.asked);
    // Here the category passes and the filter turns down the subcategory.
    EXPECT_FALSE(p.ValidateTypes(223, 304, OutdoorAccept_t(304)));
    // The qualified call skips the override and its test for ids up to 200; the base still answers
    // false, as the root is not its own child.
    EXPECT_FALSE(p.SearchParameters_t::ValidateTypes(200, 0, everything));

    // The category picker: "All Points of Interest" pinned, then the categories by name.
    EXPECT_EQ(0, p.GetTypeSelectionIndex(202, everything));
    EXPECT_EQ(1, p.GetTypeSelectionIndex(220, everything));
    EXPECT_EQ(2, p.GetTypeSelectionIndex(221, everything));
    // A rejected category takes up no position, so 221 moves from 2 to 1. Positions hold only for
    // the filter they were computed with.
    EXPECT_EQ(1, p.GetTypeSelectionIndex(221, OutdoorAccept_t(220)));
    // Subcategories: "All Subcategories" first, then by name.
    EXPECT_EQ(0, p.GetSubtypeSelectionIndex(223, 259, everything));
    EXPECT_EQ(1, p.GetSubtypeSelectionIndex(223, 304, everything));
    EXPECT_EQ(2, p.GetSubtypeSelectionIndex(223, 305, everything));
    // A leaf category has no subcategory picker, so the answer is 0 and 9999 is not looked up.
    EXPECT_EQ(0, p.GetSubtypeSelectionIndex(201, 9999, everything));

    // Ids the tree lacks halt where ValidateTypes answers false.
    EXPECT_DEATH(static_cast<void>(p.GenerateFindFilter(9999, 0)), "mpl_SearchParameters.cpp");
    // The same pair 223/9999 is accepted by GenerateFindFilter, which falls back to the first
    // child; a position has no such fallback and halts.
    EXPECT_DEATH(static_cast<void>(p.GetSubtypeSelectionIndex(223, 9999, everything)),
                 "mpl_SearchParameters.cpp");
}
