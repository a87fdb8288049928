// The marine category table: the reworked and added categories, the service masks of the
// offshore services, find-only inland services and display-only marine lines.
#include "MPL/parameters/mpl_MarineSearchParameters.h"

#include "MPL/filter/mpl_MdrFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Accepts everything, so picker positions depend on the tree alone.
struct MarineAccept_t : mpl::ItemFilterFunctorIntf_t
{
    bool operator()(mpl::Items_t) const override { return true; }
};

// Looks for the id at any position, since these tests mostly care whether a label is listed and
// not where.
bool MarineHas(const std::vector<mpl::ItemLabel_t>& labels, int id)
{
    return std::any_of(labels.begin(), labels.end(),
                       [id](const mpl::ItemLabel_t& label) { return label.id == id; });
}
} // namespace

TEST(MarineSearchParameters, TopLevelReplacesMarineAndOtherAndAddsThree)
{
    const mpl::OutdoorSearchParameters_t outdoor;
    const mpl::MarineSearchParameters_t p;
    const mpl::MarineSearchParameters_t second;
    // Of the 24 land categories 22 are shared; 226 and 234 are replaced under the same ids, and
    // 236, 243 and 244 are new: 22 + 5 = 27.
    ASSERT_EQ(27u, p.Root().Children().size());
    for (const auto& [id, child] : p.Root().Children())
    {
        // Compares node addresses: two instances refer to the same nodes, so changing a node
        // through one would show in the other.
        EXPECT_EQ(child, second.Root().Children().at(id)) << id;
        const bool marine = id == 226 || id == 234 || id == 236 || id == 243 || id == 244;
        // The count is tested first because at() throws for 236, 243 and 244, which the land table
        // lacks.
        EXPECT_EQ(!marine, outdoor.Root().Children().count(id) == 1 &&
                               outdoor.Root().Children().at(id) == child)
            << id;
    }
    // The outdoor instance is left as it was.
    EXPECT_EQ(24u, outdoor.Root().Children().size());
    // The same pair of ids answers differently in each table, so stored ids have meaning only
    // together with the table they came from.
    EXPECT_TRUE(outdoor.MatchTypes(0x47, 0, 226, 327));
    EXPECT_FALSE(p.MatchTypes(0x47, 0, 226, 327));
    EXPECT_FALSE(p.MatchTypes(0x2F, 0x09, 234, 0));
    EXPECT_TRUE(p.MatchTypes(0x2F, 0x09, 244, 343));

    std::vector<mpl::ItemLabel_t> pinned, sorted;
    p.GetSearchLabels(pinned, sorted);
    // 244 is for finding only and 236 for display only, so each appears in just one of the two
    // lists.
    EXPECT_TRUE(MarineHas(sorted, 244));
    EXPECT_FALSE(MarineHas(sorted, 236));
    pinned.clear();
    sorted.clear();
    p.GetDisplayFilterLabels(pinned, sorted);
    EXPECT_TRUE(MarineHas(sorted, 236));
    EXPECT_FALSE(MarineHas(sorted, 244));
    // Inland services are not displayed as a category, but their leaves still give a
    // display filter.
    EXPECT_TRUE(p.GenerateDisplayFilter(244, 401).has(0x47, 3));
    EXPECT_TRUE(p.GenerateFindFilter(236, 378).empty());
    EXPECT_TRUE(p.GenerateDisplayFilter(236, 378).has(0x41, 9));
}

TEST(MarineSearchParameters, ServiceMasksOnlyForOffshoreServices)
{
    const mpl::MarineSearchParameters_t p;
    // A mask can hold several bits: 0x180 is bits 7 and 8, 0x6 is bits 1 and 2, 0x2000 is bit 13
    // alone.
    EXPECT_EQ(0x180u, p.GenerateFilterMask(243, 394).Value());
    EXPECT_EQ(0x6u, p.GenerateFilterMask(243, 399).Value());
    EXPECT_EQ(0x2000u, p.GenerateFilterMask(243, 397).Value());
    EXPECT_FALSE(p.GenerateFilterMask(243, 271).IsKnown());
    // The unknown 9999 falls back to the first child, 271, which is a composite and has no mask;
    // hence unknown instead of a halt.
    EXPECT_FALSE(p.GenerateFilterMask(243, 9999).IsKnown());
    EXPECT_FALSE(p.GenerateFilterMask(244, 401).IsKnown());
    EXPECT_FALSE(p.GenerateFilterMask(226, 326).IsKnown());

    // The services differ only by their masks: each finds every marine service point.
    for (const int subcategory : {271, 394, 395, 396, 397, 398, 399})
    {
        // This filter alone cannot separate fuel from repairs; a search also needs the value of
        // GenerateFilterMask.
        const mpl::Filter_t filter = p.GenerateFindFilter(243, subcategory);
        EXPECT_FALSE(filter.exclusive());
        ASSERT_EQ(1u, filter.size()) << subcategory;
        EXPECT_EQ(0x12, filter.begin()->Type());
        EXPECT_EQ(0xFFFFFFFFu, filter.begin()->Mask());
    }
}

TEST(MarineSearchParameters, SubcategoryLabelsAndFirstSubcategories)
{
    const mpl::MarineSearchParameters_t p;
    // Under 243 and 244 "All Subcategories" is sorted with the others; elsewhere pinned.
    for (const auto& [category, all, isSorted] :
         {std::tuple{243, 271, true}, std::tuple{244, 272, true}, std::tuple{226, 262, false},
          std::tuple{234, 255, false}})
    {
        // New lists for each category, since labels are appended and earlier ones would spoil the
        // checks.
        std::vector<mpl::ItemLabel_t> pinned, sorted;
        p.GetSubtypeSearchLabels(category, pinned, sorted);
        EXPECT_EQ(isSorted, MarineHas(sorted, all)) << category;
        EXPECT_EQ(!isSorted, MarineHas(pinned, all)) << category;
    }
    std::vector<mpl::ItemLabel_t> pinned, sorted;
    p.GetSubtypeDisplayFilterLabels(236, pinned, sorted);
    EXPECT_TRUE(MarineHas(pinned, 266));
    pinned.clear();
    sorted.clear();
    p.GetSubtypeDisplayFilterLabels(244, pinned, sorted);
    EXPECT_TRUE(pinned.empty());
    std::vector<int> ids;
    for (const mpl::ItemLabel_t& label : sorted)
        ids.push_back(label.id);
    // The children are listed although 244 itself is not displayed; its "All Subcategories", 272,
    // is absent from the display list.
    EXPECT_EQ((std::vector<int>{343, 400, 401}), ids);

    // The first child is the one with the lowest id, and each "All Subcategories" id lies below
    // the ids of the subcategories.
    const std::pair<int, int> firsts[] = {
        {226, 262}, {234, 255}, {236, 266}, {243, 271}, {244, 272}};
    for (const auto& [category, first] : firsts)
        EXPECT_EQ(first, p.GetFirstSubtypeIndex(category)) << category;
    // "All Subcategories" of 243 sorts by name among the services.
    EXPECT_EQ(0, p.GetSubtypeSelectionIndex(243, 271, MarineAccept_t()));
    EXPECT_EQ(1, p.GetSubtypeSelectionIndex(243, 394, MarineAccept_t()));
}

TEST(MarineSearchParameters, TypeLookUpsIgnoreMasksAndClasses)
{
    const mpl::MarineSearchParameters_t p;
    // The full mask asks for every subtype. Eleven items result: two categories, their two "All
    // Subcategories", the line "Road" and six services, points and lines mixed.
    EXPECT_EQ(
        (std::set<mpl::Items_t>{mpl::ItemTransportationLines, mpl::ItemOffshoreMarineServices,
                                mpl::ItemAllTransportationLines, mpl::ItemAllOffshoreMarineServices,
                                mpl::ItemRoad, mpl::ItemMarineFuel, mpl::ItemMarineRepairs,
                                mpl::ItemMarineGrocery, mpl::ItemMarineRestrooms,
                                mpl::ItemMarineRamp, mpl::ItemSlipsAndMoorings}),
        p.GetItems(0x12, 0xFFFFFFFFu));
    std::wstring category, subcategory;
    // The first covering leaf in id order wins, so the line category hides the offshore services,
    // which have higher ids.
    p.GetTypeStrings(0x12, 0, category, subcategory);
    EXPECT_EQ(L"Transportation", category);
    EXPECT_EQ(L"Road", subcategory);

    EXPECT_EQ((std::set<mpl::Items_t>{mpl::ItemInlandMarineServices,
                                      mpl::ItemAllInlandMarineServices, mpl::ItemRamp}),
              p.GetItems(0x47, 0xFFFFFFFFu));
    EXPECT_EQ((std::set<mpl::Items_t>{mpl::ItemMarine, mpl::ItemAllMarine, mpl::ItemFishing}),
              mpl::OutdoorSearchParameters_t().GetItems(0x47, 0xFFFFFFFFu));
    p.GetTypeStrings(0x47, 0, category, subcategory);
    EXPECT_EQ(L"Inland Marine Services", category);
    EXPECT_EQ(L"Ramp", subcategory);
}

TEST(MarineSearchParameters, DepthDirectoryFilterKeepsTheLowByteOfExtendedTypes)
{
    const mpl::MarineSearchParameters_t p;
    mpl::MdrFilter_t directory;
    // The component belongs to the tree and is not to be freed. A wrong subcategory id would give
    // the first child here, not null, and show up as a different filter.
    p.GetSubtypeComponent(226, 326)->GenerateMdrSearchFilter(directory);
    ASSERT_EQ(2u, directory.size());
    EXPECT_EQ(0x03, directory.begin()->Type());
    // 0x6 is bits 1 and 2, so just these two subtypes. Elements are ordered by the shortened type,
    // 03 before 62.
    EXPECT_EQ(0x6u, directory.begin()->Subtypes());
    EXPECT_EQ(0x62, std::next(directory.begin())->Type());
    EXPECT_EQ(0xFFFFFFFFu, std::next(directory.begin())->Subtypes());
}
