// The category tree on a small tree of its own: label lists, find, display and directory
// filters, service masks, look-ups by type and positions in the pickers.
#include "MPL/parameters/mpl_ItemComposite.h"

#include "MPL/filter/mpl_Filter.h"
#include "MPL/filter/mpl_MdrFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using ItemTreeComponent_t = mpl::ItemComponent_t;

glo::Optional_t<win::ResourceId_t> ItemTreeLabel(const wchar_t* key)
{
    return glo::Optional_t<win::ResourceId_t>(win::ResourceId_t(key, L"MPL"));
}

// The two true flags make the leaf listed and sorted, that is, not pinned. The entries are a
// by-value parameter, so the pointers into them are good only during the call; a leaf may be used
// later only because its constructor does not hold on to them.
mpl::ItemLeaf_t ItemTreeLeaf(int id, const wchar_t* key, std::vector<mpl::Category_t> entries,
                             ItemTreeComponent_t::ItemType_t type)
{
    return mpl::ItemLeaf_t(static_cast<mpl::Items_t>(id), ItemTreeLabel(key), entries.data(),
                           entries.data() + entries.size(), true, true, type,
                           mpl::ItemClass_t::Point);
}

// Root 200: leaf 201 "Top" (01:*), category 220 "Cat" holding its pinned "All Subcategories"
// 250 and the leaves 300 "alpha" (find only: 110:09, 110:03), 301 "Zeta" (2A:*) and 302
// "Mid" (display only: 30:02).
struct ItemTree_t
{
    // The composites take iterators into the leaves, so the leaves have to exist first. Each
    // composite receives the same three leaves, which is why "All Subcategories" covers exactly
    // what its category covers.
    ItemTree_t()
        : leaves{ItemTreeLeaf(301, L"Zeta", {{0x2A, 0xFF}}, ItemTreeComponent_t::SearchAndDisplay),
                 ItemTreeLeaf(300, L"alpha", {{0x110, 9}, {0x110, 3}}, ItemTreeComponent_t::Search),
                 ItemTreeLeaf(302, L"Mid", {{0x30, 2}}, ItemTreeComponent_t::Display)},
          top(ItemTreeLeaf(201, L"Top", {{0x01, 0xFF}}, ItemTreeComponent_t::SearchAndDisplay)),
          all(mpl::ItemAllAutoServices, ItemTreeLabel(L"All Subcategories"), leaves.begin(),
              leaves.end(), true, false, ItemTreeComponent_t::SearchAndDisplay,
              mpl::ItemClass_t::Point),
          category(static_cast<mpl::Items_t>(220), ItemTreeLabel(L"Cat"), leaves.begin(),
                   leaves.end(), true, true, ItemTreeComponent_t::SearchAndDisplay,
                   mpl::ItemClass_t::Point),
          root(mpl::ItemRoot, {}, true, true, ItemTreeComponent_t::SearchAndDisplay,
               mpl::ItemClass_t::Point)
    {
        // Children are kept as pointers to these members, so a copy of the fixture would still
        // refer to the nodes of the original.
        category.Add(all);
        root.Add(category);
        root.Add(top);
    }
    // Members are initialised in the order of declaration, whatever the initialiser list says;
    // moving this one below the composites would give them iterators of a container not yet built.
    mpl::ItemComposite_t::Leaves_t leaves;
    mpl::ItemLeaf_t top;
    mpl::ItemComposite_t all;
    mpl::ItemComposite_t category;
    mpl::ItemComposite_t root;
};

// Keeps the order of the labels, so that comparisons also check the order in which they were
// appended.
std::vector<int> ItemTreeIds(const std::vector<mpl::ItemLabel_t>& labels)
{
    std::vector<int> ids;
    for (const mpl::ItemLabel_t& label : labels)
        ids.push_back(label.id);
    return ids;
}

// Rejects a single id. The default 0 belongs to no item of the tree, so a default functor accepts
// everything.
struct ItemTreeAccept_t : mpl::ItemFilterFunctorIntf_t
{
    explicit ItemTreeAccept_t(int rejected = 0) : rejected(rejected) {}
    bool operator()(mpl::Items_t item) const override { return item != rejected; }
    int rejected;
};
} // namespace

TEST(ItemTree, LabelListsFollowListedSearchableAndDisplayable)
{
    ItemTree_t t;
    std::vector<mpl::ItemLabel_t> pinned, sorted;
    t.root.GetSearchLabels(pinned, sorted);
    // The labels come in id order, not by name: 201 "Top" stands before 220 "Cat".
    EXPECT_EQ((std::vector<int>{201, 220}), ItemTreeIds(sorted));
    EXPECT_TRUE(pinned.empty());

    pinned.clear();
    sorted.clear();
    t.category.GetSearchLabels(pinned, sorted);
    EXPECT_EQ((std::vector<int>{250}), ItemTreeIds(pinned));
    // 302 "Mid" is missing because it is display only.
    EXPECT_EQ((std::vector<int>{300, 301}), ItemTreeIds(sorted));
    EXPECT_EQ(L"Zeta", sorted[1].name);

    // The lists are deliberately not cleared: the call appends, so 250 appears twice and 301,
    // which is both searchable and displayable, follows itself.
    t.category.GetDisplayFilterLabels(pinned, sorted);
    EXPECT_EQ((std::vector<int>{250, 250}), ItemTreeIds(pinned));
    EXPECT_EQ((std::vector<int>{300, 301, 301, 302}), ItemTreeIds(sorted));

    // A composite that is not listed yields nothing, although its children are listed.
    const mpl::ItemComposite_t hidden(
        static_cast<mpl::Items_t>(221), ItemTreeLabel(L"Hidden"), t.leaves.begin(), t.leaves.end(),
        false, true, ItemTreeComponent_t::SearchAndDisplay, mpl::ItemClass_t::Point);
    std::vector<mpl::ItemLabel_t> none1, none2;
    hidden.GetSearchLabels(none1, none2);
    hidden.GetDisplayFilterLabels(none1, none2);
    EXPECT_TRUE(none1.empty() && none2.empty());
    // A leaf has no children.
    t.top.GetSearchLabels(none1, none2);
    EXPECT_TRUE(none1.empty() && none2.empty());
}

TEST(ItemTree, FiltersTakeEachLeafsOwnSide)
{
    ItemTree_t t;
    mpl::Filter_t find(mpl::Filter_t::Inclusive);
    // 302 adds nothing here, being display only, which leaves two elements. They are ordered by
    // type, so 2A of leaf 301 precedes 110 of leaf 300.
    t.category.GenerateMdbSearchFilter(find);
    ASSERT_EQ(2u, find.size());
    EXPECT_EQ(0x2A, find.begin()->Type());
    // The subtype FF stands for every subtype and sets all 32 bits.
    EXPECT_EQ(0xFFFFFFFFu, find.begin()->Mask());
    EXPECT_EQ(0x110, std::next(find.begin())->Type());
    // The two entries of "alpha" share a type and merge into one element with the mask 0x200 | 0x8
    // = 0x208.
    EXPECT_EQ((1u << 9) | (1u << 3), std::next(find.begin())->Mask());

    // Starting from an exclusive filter shows that generating adds elements without changing the
    // kind of the filter.
    mpl::Filter_t display(mpl::Filter_t::Exclusive);
    t.category.GenerateMdbDisplayFilter(display);
    EXPECT_TRUE(display.exclusive());
    ASSERT_EQ(2u, display.size());
    EXPECT_EQ(0x30, std::next(display.begin())->Type());
    EXPECT_EQ(1u << 2, std::next(display.begin())->Mask());

    // The directory keeps the low byte of a type.
    mpl::MdrFilter_t directory;
    t.category.GenerateMdrSearchFilter(directory);
    ASSERT_EQ(2u, directory.size());
    // 0x110 becomes 0x10 and therefore now sorts before 0x2A, the reverse of the order in the
    // engine filter above.
    EXPECT_EQ(0x10, directory.begin()->Type());
    EXPECT_EQ((1u << 9) | (1u << 3), directory.begin()->Subtypes());
    EXPECT_EQ(0x2A, std::next(directory.begin())->Type());

    // One side only: the other side's filters stay as they were.
    mpl::Filter_t untouched(mpl::FilterElement_t(0x99, 1), mpl::Filter_t::Inclusive);
    mpl::MdrFilter_t untouchedDirectory;
    // Indices follow the fixture's list and not the ids: leaves[2] is 302, display only, and
    // leaves[1] is 300, find only.
    t.leaves[2].GenerateMdbSearchFilter(untouched);
    t.leaves[2].GenerateMdrSearchFilter(untouchedDirectory);
    t.leaves[1].GenerateMdbDisplayFilter(untouched);
    EXPECT_EQ(1u, untouched.size());
    EXPECT_TRUE(untouchedDirectory.empty());
}

TEST(ItemTree, FilterMaskIsTheFirstMaskOfASearchableLeaf)
{
    // The first entry has no mask and is passed over; the answer is the next one's 0x40, not the
    // last mask 0x80 and not the combination 0xC0.
    const std::vector<mpl::Category_t> entries = {
        {0x12, 0xFF}, {0x12, 0xFF, 0x40u}, {0x12, 0xFF, 0x80u}};
    const auto leaf = [&](ItemTreeComponent_t::ItemType_t type)
    {
        return mpl::ItemLeaf_t(static_cast<mpl::Items_t>(395), ItemTreeLabel(L"Repairs"),
                               entries.data(), entries.data() + entries.size(), true, true, type,
                               mpl::ItemClass_t::Point);
    };
    EXPECT_EQ(0x40u, leaf(ItemTreeComponent_t::Search).GenerateFilterMask().Value());
    EXPECT_EQ(0x40u, leaf(ItemTreeComponent_t::SearchAndDisplay).GenerateFilterMask().Value());
    EXPECT_FALSE(leaf(ItemTreeComponent_t::Display).GenerateFilterMask().IsKnown());
    // A composite gives no mask of its own. The temporary tree lives until the end of the
    // statement, long enough for the call.
    EXPECT_FALSE(ItemTree_t().category.GenerateFilterMask().IsKnown());
}

TEST(ItemTree, FirstChildOfAnIdStaysAndLabelsFallBackToTheirKeys)
{
    ItemTree_t t;
    const mpl::ItemLeaf_t other =
        ItemTreeLeaf(301, L"Other", {{0x77, 0xFF}}, ItemTreeComponent_t::SearchAndDisplay);
    // Id 301 is taken by "Zeta", so this Add changes nothing, and neither does removing the absent
    // 999: the children remain 250, 300, 301 and 302.
    t.category.Add(other);
    t.category.Remove(static_cast<mpl::Items_t>(999));
    EXPECT_EQ(4u, t.category.Children().size());
    std::wstring label = L"before";
    EXPECT_TRUE(t.root.FindLabel(static_cast<mpl::Items_t>(301), label));
    EXPECT_EQ(L"Zeta", label);
    EXPECT_TRUE(t.root.FindLabel(mpl::ItemAllAutoServices, label));
    EXPECT_EQ(L"All Subcategories", label);
    // A failed look-up returns false and leaves the output string alone, so a caller can preset a
    // default.
    label = L"before";
    EXPECT_FALSE(t.root.FindLabel(static_cast<mpl::Items_t>(999), label));
    EXPECT_EQ(L"before", label);

    t.category.Remove(static_cast<mpl::Items_t>(301));
    EXPECT_EQ(3u, t.category.Children().size());
}

TEST(ItemTree, GetItemsReportsCategoriesAndAllSubcategoriesButNeverTheRoot)
{
    ItemTree_t t;
    std::set<mpl::Items_t> items;
    t.root.GetItems(0x110, 1u << 9, items);
    // A match in leaf 300 is reported together with the composites that lead to it, 220 and 250;
    // the leaf is reached through both but the set holds it once.
    EXPECT_EQ((std::set<mpl::Items_t>{static_cast<mpl::Items_t>(220), mpl::ItemAllAutoServices,
                                      static_cast<mpl::Items_t>(300)}),
              items);
    items.clear();
    t.root.GetItems(0x01, 1u << 4, items);
    EXPECT_EQ((std::set<mpl::Items_t>{mpl::ItemCities}), items);
    items.clear();
    // Subtype 4 is neither 9 nor 3, so no leaf matches and the composites above stay out as well.
    t.root.GetItems(0x110, 1u << 4, items);
    // Asked directly, a leaf adds nothing, even though 301 covers 2A:00. GetItem on a composite is
    // likewise unknown although a leaf below matches.
    t.leaves[0].GetItems(0x2A, 1u, items);
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(t.all.GetItem(0x2A, 1u).IsKnown());
    // Subtype 33 is bit 1 of the mask.
    const mpl::ItemLeaf_t one =
        ItemTreeLeaf(303, L"One", {{0x44, 33}}, ItemTreeComponent_t::Display);
    // Bit 1 also stands for subtype 1, so a mask cannot tell 1 and 33 apart.
    EXPECT_EQ(303, one.GetItem(0x44, 1u << 1).Value());
}

TEST(ItemTree, TypeStringsOfTheFirstLeafThatCoversTheType)
{
    ItemTree_t t;
    std::wstring category = L"c", subcategory = L"s";
    t.root.GetTypeStrings(0x110, 3, category, subcategory);
    EXPECT_EQ(L"Cat", category);
    // The subcategory is the leaf's own name, not "All Subcategories", although 250 is the first
    // child and covers the type too.
    EXPECT_EQ(L"alpha", subcategory);

    t.root.GetTypeStrings(0x01, 7, category, subcategory);
    EXPECT_EQ(L"Top", category);
    // A top-level leaf has no subcategory, so the "alpha" left by the previous call is cleared.
    EXPECT_EQ(L"", subcategory);

    // Fresh markers show that a type nobody covers leaves both strings as they were.
    category = L"c";
    subcategory = L"s";
    t.root.GetTypeStrings(0x110, 4, category, subcategory);
    EXPECT_EQ(L"c", category);
    EXPECT_EQ(L"s", subcategory);
}

TEST(ItemTree, MatchTypesAdmitsAnySubcategoryForZeroAndAllSubcategoriesIds)
{
    ItemTree_t t;
    struct Case_t
    {
        std::uint16_t type;
        std::uint8_t subtype;
        int category, subcategory;
        bool match;
    };
    // Subcategory 0 and the ids 250 to 273 admit any subcategory, even 273, which is no child of
    // 220; 249 and 274 lie just outside. A leaf category also admits its own id, as in 201/201,
    // and the unknown category 999 yields false rather than a halt.
    const Case_t cases[] = {
        {0x2A, 0, 220, 0, true},    {0x2A, 0, 220, 250, true},  {0x2A, 0, 220, 273, true},
        {0x2A, 0, 220, 249, false}, {0x2A, 0, 220, 274, false}, {0x2A, 0, 220, 301, true},
        {0x2A, 0, 220, 300, false}, {0x110, 9, 220, 300, true}, {0x110, 8, 220, 0, false},
        {0x01, 3, 201, 0, true},    {0x01, 3, 201, 201, true},  {0x01, 3, 201, 274, false},
        {0x01, 3, 220, 0, false},   {0x2A, 0, 999, 0, false},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(c.match,
                  t.root.MatchTypes(c.type, c.subtype, static_cast<mpl::Items_t>(c.category),
                                    static_cast<mpl::Items_t>(c.subcategory)))
            << c.category << "/" << c.subcategory << " " << c.type << ":" << int(c.subtype);
}

TEST(ItemTree, DistanceIsThePositionInThePickerList)
{
    ItemTree_t t;
    const auto& children = t.category.Children();
    // Distance takes an iterator into the children of the same composite, so ids are looked up
    // first.
    const auto at = [&](int id) { return children.find(static_cast<mpl::Items_t>(id)); };
    const ItemTreeAccept_t everything;
    // Pinned first ("All Subcategories"), then by name without regard to case.
    EXPECT_EQ(0, t.category.Distance(at(250), everything));
    // Comparing character codes would put "Zeta" before "alpha", as capitals have lower codes.
    EXPECT_EQ(1, t.category.Distance(at(300), everything));
    // "Mid" would come between the two by name but takes no position, because it is not
    // searchable.
    EXPECT_EQ(2, t.category.Distance(at(301), everything));
    // Rejecting 300 closes the gap, so 301 moves from 2 to 1.
    EXPECT_EQ(1, t.category.Distance(at(301), ItemTreeAccept_t(300)));
    // The filter is not asked about pinned items.
    EXPECT_EQ(0, t.category.Distance(at(250), ItemTreeAccept_t(250)));
}

TEST(ItemTree, ContractViolationsHalt)
{
    ItemTree_t t;
    const auto& children = t.category.Children();
    // A leaf cannot take children. EXPECT_DEATH runs the statement in a child process, so the tree
    // here is unchanged, and it looks for the file name in the error output.
    EXPECT_DEATH(t.top.Add(t.leaves[0]), "mpl_ItemComponent.cpp");
    // A sorted child that the filter rejects is not in the picker list.
    EXPECT_DEATH(static_cast<void>(t.category.Distance(
                     children.find(static_cast<mpl::Items_t>(301)), ItemTreeAccept_t(301))),
                 "mpl_ItemComposite.cpp");
    // The end iterator names no child and so has no position.
    EXPECT_DEATH(static_cast<void>(t.category.Distance(children.end(), ItemTreeAccept_t())),
                 "mpl_ItemComposite.cpp");
    // An entry for every subtype has no single subtype to return.
    EXPECT_DEATH(static_cast<void>(mpl::Category_t(0x2A, 0xFF).Subtype()), "mpl_Category.h");
}
