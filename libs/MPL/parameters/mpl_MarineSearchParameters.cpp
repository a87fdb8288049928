/*
 * Puts the marine categories into the category tree of each parameters object. Constant rows are
 * turned into leaf lists, the lists are wrapped in static category nodes, and the constructor
 * hangs those nodes under the object's own root. Lists and nodes are built once and shared by
 * every object, since the trees hold only pointers to them. Labels are therefore looked up during
 * the first construction, and later objects show the same texts even if the language has changed
 * since.
 */
#include "MPL/parameters/mpl_MarineSearchParameters.h"

#include "MPL/parameters/mpl_CategoryTable.h"

namespace mpl
{
namespace marine_table
{
using category_table::E;
using category_table::gcAll;
using category_table::Row_t;
using category_table::Sub;
using Leaves_t = ItemComposite_t::Leaves_t;

// The rows keep a subcategory and its entries together.
// clang-format off
// Subcategory lists, in their order of building.
constexpr Row_t gcMarineRows[] = {
    Sub(ItemChartPoint, L"Chart Point"), E(0x105, gcAll), E(0x106, gcAll), E(0x107, gcAll),
        E(0x108, gcAll),
    Sub(ItemDepth, L"Depth"), E(0x62, gcAll), E(0x103, 0x01), E(0x103, 0x02),
    Sub(ItemFishing, L"Fishing"), E(0x41, gcAll), E(0x109, gcAll),
    Sub(ItemNavigationAid, L"Navigation Aid"), E(0x16, gcAll), E(0x17, gcAll), E(0x18, gcAll),
        E(0x19, gcAll), E(0x1A, gcAll), E(0x1B, gcAll), E(0x5B, gcAll), E(0x5D, gcAll),
        E(0x5E, gcAll), E(0x6E, gcAll), E(0x6F, gcAll), E(0x101, gcAll), E(0x102, gcAll),
    Sub(ItemObstructionDanger, L"Obstruction/Danger"), E(0x1C, gcAll), E(0x70, gcAll),
        E(0x104, gcAll), E(0x42, gcAll),
    Sub(ItemOtherMarine, L"Other"), E(0x13, gcAll), E(0x5C, gcAll), E(0x71, gcAll),
    Sub(ItemTideStation, L"Tide Station"), E(0x1D, 0x00), E(0x1D, 0x01), E(0x1D, 0x02),
        E(0x1D, 0x06), E(0x1D, 0x03),
    Sub(ItemCurrentStation, L"Current Station"), E(0x1D, 0x04), E(0x1D, 0x05), E(0x1D, 0x07),
        E(0x1D, 0x08),
    Sub(ItemPhotoPoint, L"Photo Point"), E(0x107, 0x0D),
};

// All six services cover type 0x12 with every subtype, so the type alone cannot tell them apart: a
// lookup for 0x12 matches each of them. The difference is the mask, which GenerateFilterMask
// returns for the chosen leaf, for example 0x180 for Fuel and 0x40 for Repairs. A new service
// added here needs its own mask.
constexpr Row_t gcOffshoreMarineServicesRows[] = {
    Sub(ItemMarineFuel, L"Fuel"), E(0x12, gcAll, 0x180),
    Sub(ItemMarineRepairs, L"Repairs"), E(0x12, gcAll, 0x40),
    Sub(ItemMarineGrocery, L"Grocery"), E(0x12, gcAll, 0x200),
    Sub(ItemMarineRestrooms, L"Restrooms"), E(0x12, gcAll, 0x2000),
    Sub(ItemMarineRamp, L"Ramp"), E(0x12, gcAll, 0x20),
    Sub(ItemSlipsAndMoorings, L"Slips & Moorings"), E(0x12, gcAll, 0x6),
};

constexpr Row_t gcInlandMarineServicesRows[] = {
    Sub(ItemMileMarker, L"Mile Marker"), E(0x5A, gcAll),
    Sub(ItemRamp, L"Ramp"), E(0x47, gcAll),
    Sub(ItemMarinaRepairAndStorage, L"Marina/Repair and Storage"), E(0x2F, 0x09), E(0x110, 0x09),
        E(0x43, gcAll),
};

// The list is built as display-only, so its leaf adds nothing to search filters and yields no
// filter mask.
constexpr Row_t gcMarineLineRows[] = {
    Sub(ItemChartBorder, L"Chart Border"), E(0x41, 0x09),
};

// Types 0x2F and 0x110 are separate entries even where they share a subtype: 0x2F with 0x12 alone
// would not cover 0x110 with 0x12. In a directory filter 0x110 enters as 0x10.
constexpr Row_t gcOtherRows[] = {
    Sub(ItemBusinessService, L"Business Service"), E(0x2F, 0x11), E(0x110, 0x11), E(0x2F, 0x1B),
        E(0x110, 0x1B),
    Sub(ItemCommunications, L"Communications"), E(0x2F, 0x12), E(0x110, 0x12),
    Sub(ItemOrveltDealer, L"ORVELT Dealer"), E(0x2F, 0x0F), E(0x110, 0x0F),
    Sub(ItemPersonalService, L"Personal Service"), E(0x2F, 0x10), E(0x110, 0x10), E(0x2F, 0x19),
        E(0x110, 0x19), E(0x2F, 0x1C), E(0x110, 0x1C), E(0x137, 0x0B),
    Sub(ItemRepairService, L"Repair Service"), E(0x2F, 0x13), E(0x110, 0x13),
    Sub(ItemSocialService, L"Social Service"), E(0x2F, 0x14), E(0x110, 0x14),
    Sub(ItemOtherService, L"Other"), E(0x2F, 0x00), E(0x110, 0x00), E(0x2F, 0x1B), E(0x110, 0x1B),
        E(0x137, 0x0C), E(0x137, 0x0D), E(0x137, 0x18), E(0x137, 0x16), E(0x137, 0x17),
        E(0x137, 0x19), E(0x137, 0x1A),
};

// clang-format on

// Each list is built on its first call; composites point into the returned vector.
const Leaves_t& MarineList()
{
    // The static is initialized once, even with concurrent first calls, and is never resized.
    // Returning a reference matters: a category and its "All Subcategories" composite both keep
    // pointers to these elements, which a returned copy would not keep alive.
    static const Leaves_t sList =
        category_table::Leaves(gcMarineRows, ItemComponent_t::SearchAndDisplay, ItemClass_t::Point);
    return sList;
}
const Leaves_t& OffshoreMarineServicesList()
{
    static const Leaves_t sList = category_table::Leaves(
        gcOffshoreMarineServicesRows, ItemComponent_t::SearchAndDisplay, ItemClass_t::Point);
    return sList;
}
const Leaves_t& InlandMarineServicesList()
{
    static const Leaves_t sList = category_table::Leaves(
        gcInlandMarineServicesRows, ItemComponent_t::SearchAndDisplay, ItemClass_t::Point);
    return sList;
}
const Leaves_t& MarineLineList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcMarineLineRows, ItemComponent_t::Display, ItemClass_t::Line);
    return sList;
}
const Leaves_t& OtherList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcOtherRows, ItemComponent_t::SearchAndDisplay, ItemClass_t::Point);
    return sList;
}
} // namespace marine_table

MarineSearchParameters_t::MarineSearchParameters_t()
{
    using category_table::CategoryPair_t;
    using namespace marine_table;
    constexpr ItemComponent_t::ItemType_t both = ItemComponent_t::SearchAndDisplay;
    constexpr ItemClass_t point = ItemClass_t::Point;

    // Each static is built once, on the first construction, in this order.
    static const CategoryPair_t sMarine(ItemMarine, L"Marine", ItemAllMarine, MarineList(), both,
                                        point);
    // The offshore services' "All Subcategories" is a leaf: every marine service point,
    // whatever it offers, without a mask; it is sorted with the services.
    static const ItemLeaf_t sOffshoreMarineServiceAll(
        ItemAllOffshoreMarineServices,
        win::ResourceId_t(category_table::gcAllSubcategoriesKey, L"MPL"),
        Category_t(0x12, Category_t::gcAllSubtypes), true, true, both, point);
    // CategoryPair_t does not fit here, as it builds its "All Subcategories" item as a composite
    // over the list. The single leaf is passed in instead, and must be declared first because the
    // composite refers to it.
    static const category_table::Composite_t sOffshoreMarineServices(
        ItemOffshoreMarineServices, L"Offshore Marine Services", OffshoreMarineServicesList(),
        sOffshoreMarineServiceAll, both, point);
    // Inland services are found, not shown: the whole category is find-only, and its "All
    // Subcategories" is sorted with the services.
    static const CategoryPair_t sInlandMarineServices(
        ItemInlandMarineServices, L"Inland Marine Services", ItemAllInlandMarineServices,
        InlandMarineServicesList(), ItemComponent_t::Search, point, true);
    // List and category are both display-only, so their labels appear in the display-filter picker
    // and not in the search picker.
    static const CategoryPair_t sMarineLine(ItemMarineLines, L"Marine Lines", ItemAllMarineLines,
                                            MarineLineList(), ItemComponent_t::Display,
                                            ItemClass_t::Line);
    static const CategoryPair_t sOther(ItemOtherPoints, L"Other", ItemAllOtherPoints, OtherList(),
                                       both, point);

    // The root belongs to this object, while the nodes added below are shared statics that outlive
    // the call.
    ItemComposite_t& root = MutableRoot();
    // Add keeps a child already present under an id. Without these removals, an existing Marine or
    // Other category would stay and the one built here would be ignored. Remove drops only the
    // root's pointer, not the node.
    root.Remove(ItemMarine);
    root.Remove(ItemOtherPoints);
    // The order of these calls does not affect the tree, because the root keeps its children by
    // ascending id. For a pair only the category is added; its "All Subcategories" item is reached
    // through it.
    root.Add(sMarine.category);
    root.Add(sOffshoreMarineServices);
    root.Add(sInlandMarineServices.category);
    root.Add(sOther.category);
    root.Add(sMarineLine.category);
}

MarineSearchParameters_t::~MarineSearchParameters_t() = default;
} // namespace mpl
