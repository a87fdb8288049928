/*
 * Turns constant rows of feature types and subtypes into the category tree for land maps. A Sub
 * row opens a subcategory and the E rows after it list what it covers. Tables with several
 * subcategories pass through category_table::Leaves in a function that keeps the result in a
 * static; the seven tables with one Sub row become top-level leaves through TopLeaf. The
 * constructor wraps each list in a static CategoryPair_t, then adds categories and leaves to its
 * own root. Component type and class travel beside the rows, because one type number can mean a
 * point in one table and a line in another.
 */
#include "MPL/parameters/mpl_OutdoorSearchParameters.h"

#include "MPL/parameters/mpl_CategoryTable.h"

namespace mpl
{
namespace outdoor_table
{
using category_table::E;
using category_table::gcAll;
using category_table::Row_t;
using category_table::Sub;
using Leaves_t = ItemComposite_t::Leaves_t;

// Also passed for the public land survey, whose class is Area, so the name is narrower than the
// use: it marks items that take part in both search and display.
constexpr ItemComponent_t::ItemType_t gcPoints = ItemComponent_t::SearchAndDisplay;
// Goes with every table of class Line; these items carry Display alone, without the search part.
constexpr ItemComponent_t::ItemType_t gcLines = ItemComponent_t::Display;

// The rows keep a subcategory and its entries together.
// clang-format off
// Top-level leaves.
constexpr Row_t gcCitiesRows[] = {
    Sub(ItemCities, L"Cities"), E(0x01, gcAll), E(0x02, gcAll), E(0x03, gcAll), E(0x04, gcAll),
        E(0x05, gcAll), E(0x06, gcAll), E(0x07, gcAll), E(0x08, gcAll), E(0x09, gcAll),
        E(0x0A, gcAll), E(0x0B, gcAll), E(0x0C, gcAll), E(0x0D, gcAll), E(0x114, gcAll),
};

// The 0x00 entry does not shape the filters of MdbSearchParameters_t: GenerateFindFilter and
// GenerateDisplayFilter test for this item first and return the range from 1 to
// gcLastPointOfInterestType without asking the leaf.
constexpr Row_t gcAllPointsOfInterestRows[] = {
    Sub(ItemAllPointsOfInterest, L"All Points of Interest"), E(0x00, gcAll),
};

// Many point features are listed under two type numbers 0xE1 apart with the same subtype: 0x2F +
// 0xE1 = 0x110, and likewise from 0x2A with 0x10B up to 0x30 with 0x111. When a subtype is added
// for one number, check whether its twin is wanted too, or features carrying the other number stay
// outside the category.
constexpr Row_t gcBankAtmRows[] = {
    Sub(ItemBankAtm, L"Bank/ATM"), E(0x2F, 0x06), E(0x2F, 0x1D), E(0x2F, 0x1E), E(0x110, 0x06),
        E(0x110, 0x1D), E(0x110, 0x1E),
};

// 0x4B is a whole point type here, while the 0x4B entries of the political boundaries are line
// subtypes. 0x64/0x08 is a single subtype of a type that gcGpnRows lists whole under Man Made.
constexpr Row_t gcHospitalRows[] = {
    Sub(ItemHospital, L"Hospital"), E(0x30, 0x02), E(0x111, 0x02), E(0x4B, gcAll), E(0x64, 0x08),
};

// Line type 0x4B is divided by subtype: 0x02 to 0x04 here and 0x01 in gcOtherLinesRows. Writing
// gcAll here would claim 0x01 as well.
constexpr Row_t gcPoliticalBoundariesRows[] = {
    Sub(ItemPoliticalBoundaries, L"Political Boundaries"), E(0x1C, gcAll), E(0x1D, gcAll),
        E(0x1E, gcAll), E(0x4B, 0x02), E(0x4B, 0x03), E(0x4B, 0x04),
};

// The run is unbroken from 0x4E to 0x6D, which makes 32 line types. Point tables use many of the
// same numbers, for example 0x64 for Man Made; only the class given in the constructor tells the
// two meanings apart.
constexpr Row_t gcCustomRows[] = {
    Sub(ItemCustom, L"Custom"), E(0x4E, gcAll), E(0x4F, gcAll), E(0x50, gcAll), E(0x51, gcAll),
        E(0x52, gcAll), E(0x53, gcAll), E(0x54, gcAll), E(0x55, gcAll), E(0x56, gcAll),
        E(0x57, gcAll), E(0x58, gcAll), E(0x59, gcAll), E(0x5A, gcAll), E(0x5B, gcAll),
        E(0x5C, gcAll), E(0x5D, gcAll), E(0x5E, gcAll), E(0x5F, gcAll), E(0x60, gcAll),
        E(0x61, gcAll), E(0x62, gcAll), E(0x63, gcAll), E(0x64, gcAll), E(0x65, gcAll),
        E(0x66, gcAll), E(0x67, gcAll), E(0x68, gcAll), E(0x69, gcAll), E(0x6A, gcAll),
        E(0x6B, gcAll), E(0x6C, gcAll), E(0x6D, gcAll),
};

// Several of these numbers have another meaning as points: 0x40 is then a golf course, 0x46 a bar
// and 0x45 belongs to Other food. The table must therefore stay with class Line.
constexpr Row_t gcOtherLinesRows[] = {
    Sub(ItemOtherLines, L"Other"), E(0x27, gcAll), E(0x4C, gcAll), E(0x46, gcAll), E(0x28, gcAll),
        E(0x29, gcAll), E(0x45, gcAll), E(0x19, gcAll), E(0x00, gcAll), E(0x40, gcAll),
        E(0x4B, 0x01),
};

// Subcategory lists, in their order of building.
constexpr Row_t gcAutoServiceRows[] = {
    Sub(ItemAutoClub, L"Auto Club"), E(0x2F, 0x0D), E(0x110, 0x0D),
    Sub(ItemAutoRental, L"Auto Rental"), E(0x2F, 0x02), E(0x110, 0x02),
    Sub(ItemAutoRepair, L"Auto Repair"), E(0x2F, 0x03), E(0x110, 0x03),
    Sub(ItemCarWash, L"Car Wash"), E(0x2F, 0x0E), E(0x110, 0x0E),
    Sub(ItemDealerAutoParts, L"Dealer/Auto Parts"), E(0x2F, 0x07), E(0x110, 0x07), E(0x137, 0x08),
        E(0x137, 0x0A), E(0x137, 0x09), E(0x137, 0x14), E(0x31, gcAll),
    Sub(ItemParking, L"Parking"), E(0x2F, 0x0B), E(0x110, 0x0B), E(0x2F, 0x18), E(0x110, 0x18),
        E(0x137, 0x06), E(0x137, 0x07), E(0x4D, gcAll),
    Sub(ItemRestAreaTouristInfo, L"Rest Area/Tourist Info"), E(0x2F, 0x0C), E(0x110, 0x0C),
        E(0x137, 0x0C), E(0x4C, gcAll), E(0x137, 0x0D), E(0x4E, gcAll), E(0x4F, gcAll),
        E(0x50, gcAll), E(0x51, gcAll),
    Sub(ItemTruckStop, L"Truck Stop"), E(0x2F, 0x16), E(0x110, 0x16),
    Sub(ItemWreckerService, L"Wrecker Service"), E(0x2F, 0x0A), E(0x110, 0x0A),
};

// ItemAmusementThemePark, ItemArenaTrack and ItemParkGarden return in gcRecreationRows with fewer
// entries, and ItemHallAuditorium in gcEntertainmentRows with the same ones. A subcategory id
// therefore names a set of features only together with its category, and an edit here does not
// reach the other table.
constexpr Row_t gcAttractionRows[] = {
    Sub(ItemAmusementThemePark, L"Amusement/Theme Park"), E(0x2C, 0x01), E(0x10D, 0x01),
        E(0x2D, 0x08), E(0x10E, 0x08),
    Sub(ItemArenaTrack, L"Arena/Track"), E(0x2C, 0x08), E(0x10D, 0x08), E(0x2C, 0x13),
        E(0x10D, 0x13), E(0x2C, 0x16), E(0x10D, 0x16),
    Sub(ItemHallAuditorium, L"Hall/Auditorium"), E(0x2C, 0x09), E(0x10D, 0x09),
    Sub(ItemLandmark, L"Landmark"), E(0x2C, 0x04), E(0x10D, 0x04), E(0x2C, 0x07), E(0x10D, 0x07),
        E(0x2C, 0x12), E(0x10D, 0x12), E(0x52, gcAll),
    Sub(ItemMuseumHistorical, L"Museum/Historical"), E(0x2C, 0x02), E(0x10D, 0x02), E(0x2C, 0x11),
        E(0x10D, 0x11),
    Sub(ItemParkGarden, L"Park/Garden"), E(0x2C, 0x06), E(0x10D, 0x06), E(0x2C, 0x00),
        E(0x10D, 0x00), E(0x49, gcAll), E(0x4A, gcAll), E(0x64, 0x0E),
    Sub(ItemWinery, L"Winery"), E(0x2C, 0x0A), E(0x10D, 0x0A),
};

// The three 0x64 entries (0x04, 0x0F and 0x10) pick single subtypes out of a type that Man Made in
// gcGpnRows takes whole, so a feature such as 0x64/0x10 fits both School and Man Made.
constexpr Row_t gcCommunityRows[] = {
    Sub(ItemBorderCrossing, L"Border Crossing"), E(0x30, 0x06), E(0x111, 0x06),
    Sub(ItemCityHall, L"City Hall"), E(0x30, 0x03), E(0x111, 0x03),
    Sub(ItemCommunityCenter, L"Community Center"), E(0x30, 0x05), E(0x111, 0x05), E(0x30, 0x0A),
        E(0x111, 0x0A), E(0x30, 0x0B), E(0x111, 0x0B),
    Sub(ItemCourtHouse, L"Court House"), E(0x30, 0x04), E(0x111, 0x04),
    Sub(ItemFireDepartment, L"Fire Department"), E(0x30, 0x08), E(0x111, 0x08),
    Sub(ItemGovernmentOffice, L"Government Office"), E(0x30, 0x07), E(0x111, 0x07), E(0x2F, 0x1A),
        E(0x110, 0x1A), E(0x30, 0x00), E(0x111, 0x00),
    Sub(ItemLibrary, L"Library"), E(0x2C, 0x03), E(0x10D, 0x03),
    Sub(ItemPlaceOfWorship, L"Place of Worship"), E(0x2C, 0x0B), E(0x10D, 0x0B), E(0x2C, 0x0E),
        E(0x10D, 0x0E), E(0x2C, 0x0F), E(0x10D, 0x0F), E(0x2C, 0x10), E(0x10D, 0x10), E(0x2C, 0x0D),
        E(0x10D, 0x0D), E(0x2C, 0x17), E(0x10D, 0x17), E(0x64, 0x04),
    Sub(ItemPostOffice, L"Post Office"), E(0x2F, 0x05), E(0x110, 0x05), E(0x64, 0x0F),
    Sub(ItemPoliceStation, L"Police Station"), E(0x30, 0x01), E(0x111, 0x01), E(0x30, 0x09),
        E(0x111, 0x09),
    Sub(ItemSchool, L"School"), E(0x2C, 0x05), E(0x10D, 0x05), E(0x2C, 0x15), E(0x10D, 0x15),
        E(0x2C, 0x14), E(0x10D, 0x14), E(0x64, 0x10),
    Sub(ItemUtility, L"Utility"), E(0x2F, 0x15), E(0x110, 0x15),
};

// Type 0x2D and its twin 0x10E are divided with gcRecreationRows by subtype: 0x00 to 0x04 and 0x0C
// to 0x11 are here, 0x05 to 0x0B, 0x12 and 0x13 are there. A subtype moved between the two tables
// has to move for both type numbers.
constexpr Row_t gcEntertainmentRows[] = {
    Sub(ItemBarNightclub, L"Bar/Nightclub"), E(0x2D, 0x02), E(0x10E, 0x02), E(0x2D, 0x0D),
        E(0x10E, 0x0D), E(0x2D, 0x0E), E(0x10E, 0x0E), E(0x2D, 0x0C), E(0x10E, 0x0C), E(0x2D, 0x0F),
        E(0x10E, 0x0F), E(0x46, gcAll),
    Sub(ItemCasino, L"Casino"), E(0x2D, 0x04), E(0x10E, 0x04),
    Sub(ItemHallAuditorium, L"Hall/Auditorium"), E(0x2C, 0x09), E(0x10D, 0x09),
    Sub(ItemLiveTheater, L"Live Theater"), E(0x2D, 0x01), E(0x10E, 0x01), E(0x2D, 0x11),
        E(0x10E, 0x11), E(0x2D, 0x00), E(0x10E, 0x00),
    Sub(ItemMovieTheater, L"Movie Theater"), E(0x2D, 0x03), E(0x10E, 0x03), E(0x2D, 0x10),
        E(0x10E, 0x10),
};

// The 32 subtypes of 0x2A, 0x00 to 0x1F, each sit in exactly one subcategory, and so do the 32 of
// 0x135 and the 19 of 0x136, two types that have no twin number. To keep this, a subtype moved to
// another subcategory must also leave its old one. International Food gathers the bulk of 0x135
// and 0x136.
constexpr Row_t gcFoodRows[] = {
    Sub(ItemAmericanFood, L"American Food"), E(0x2A, 0x01), E(0x10B, 0x01), E(0x2A, 0x1B),
        E(0x10B, 0x1B), E(0x135, 0x13), E(0x136, 0x0D),
    Sub(ItemAsianFood, L"Asian Food"), E(0x2A, 0x02), E(0x10B, 0x02), E(0x135, 0x1A),
        E(0x135, 0x07), E(0x135, 0x12), E(0x135, 0x17), E(0x135, 0x09), E(0x136, 0x0F),
    Sub(ItemBarbecue, L"Barbecue"), E(0x2A, 0x03), E(0x10B, 0x03),
    Sub(ItemBritishIslesFood, L"British Isles Food"), E(0x2A, 0x11), E(0x10B, 0x11), E(0x136, 0x0B),
    Sub(ItemChineseFood, L"Chinese Food"), E(0x2A, 0x04), E(0x10B, 0x04),
    Sub(ItemDeliBakery, L"Deli/Bakery"), E(0x2A, 0x05), E(0x10B, 0x05),
    Sub(ItemFastFood, L"Fast Food"), E(0x2A, 0x07), E(0x10B, 0x07),
    Sub(ItemFrenchFood, L"French Food"), E(0x2A, 0x0F), E(0x10B, 0x0F), E(0x2A, 0x18),
        E(0x10B, 0x18),
    Sub(ItemGermanFood, L"German Food"), E(0x2A, 0x10), E(0x10B, 0x10),
    Sub(ItemInternationalFood, L"International Food"), E(0x2A, 0x06), E(0x10B, 0x06), E(0x2A, 0x1E),
        E(0x10B, 0x1E), E(0x2A, 0x1C), E(0x10B, 0x1C), E(0x2A, 0x15), E(0x10B, 0x15), E(0x2A, 0x17),
        E(0x10B, 0x17), E(0x2A, 0x1F), E(0x10B, 0x1F), E(0x2A, 0x1D), E(0x10B, 0x1D), E(0x2A, 0x13),
        E(0x10B, 0x13), E(0x2A, 0x14), E(0x10B, 0x14), E(0x2A, 0x16), E(0x10B, 0x16), E(0x2A, 0x19),
        E(0x10B, 0x19), E(0x2A, 0x1A), E(0x10B, 0x1A), E(0x135, 0x00), E(0x135, 0x01),
        E(0x135, 0x02), E(0x135, 0x03), E(0x135, 0x04), E(0x135, 0x05), E(0x135, 0x06),
        E(0x135, 0x0A), E(0x135, 0x0B), E(0x135, 0x0C), E(0x135, 0x0D), E(0x135, 0x0E),
        E(0x135, 0x0F), E(0x135, 0x10), E(0x135, 0x11), E(0x135, 0x15), E(0x135, 0x16),
        E(0x135, 0x18), E(0x135, 0x1D), E(0x135, 0x1E), E(0x135, 0x1F), E(0x136, 0x00),
        E(0x136, 0x01), E(0x136, 0x02), E(0x136, 0x03), E(0x136, 0x04), E(0x136, 0x05),
        E(0x136, 0x06), E(0x136, 0x07), E(0x136, 0x08), E(0x136, 0x09), E(0x136, 0x0A),
        E(0x136, 0x0C), E(0x136, 0x0E), E(0x136, 0x10), E(0x136, 0x11), E(0x136, 0x12),
    Sub(ItemItalianFood, L"Italian Food"), E(0x2A, 0x08), E(0x10B, 0x08),
    Sub(ItemMexicanFood, L"Mexican Food"), E(0x2A, 0x09), E(0x10B, 0x09), E(0x135, 0x14),
    Sub(ItemOtherFood, L"Other"), E(0x2A, 0x00), E(0x10B, 0x00), E(0x135, 0x19), E(0x135, 0x08),
        E(0x45, gcAll),
    Sub(ItemSeafood, L"Seafood"), E(0x2A, 0x0B), E(0x10B, 0x0B),
    Sub(ItemSpecialtyFoodProducts, L"Specialty Food Products"), E(0x2A, 0x12), E(0x10B, 0x12),
    Sub(ItemSteakGrill, L"Steak/Grill"), E(0x2A, 0x0C), E(0x10B, 0x0C), E(0x135, 0x1B),
        E(0x135, 0x1C),
    Sub(ItemBagelOrDonut, L"Bagel or Donut"), E(0x2A, 0x0D), E(0x10B, 0x0D),
    Sub(ItemCafeOrDiner, L"Cafe or Diner"), E(0x2A, 0x0E), E(0x10B, 0x0E),
    Sub(ItemPizza, L"Pizza"), E(0x2A, 0x0A), E(0x10B, 0x0A),
};

// Truck Stop repeats its entries from gcAutoServiceRows, and Convenience repeats those of
// gcShoppingRows except 0x10F/0x0E, so these places can be reached through either category.
constexpr Row_t gcFuelRows[] = {
    Sub(ItemAutoFuel, L"Auto Fuel"), E(0x2F, 0x01), E(0x110, 0x01), E(0x44, gcAll),
    Sub(ItemConvenience, L"Convenience"), E(0x2E, 0x06), E(0x10F, 0x06),
    Sub(ItemTruckStop, L"Truck Stop"), E(0x2F, 0x16), E(0x110, 0x16),
};

// Each entry takes a whole type, so Man Made also covers the 0x64 subtypes that other tables pick
// out one by one, such as 0x08 under Hospital and 0x0E under Park/Garden.
constexpr Row_t gcGpnRows[] = {
    Sub(ItemLand, L"Land"), E(0x66, gcAll),
    Sub(ItemManMade, L"Man Made"), E(0x64, gcAll),
    Sub(ItemWater, L"Water"), E(0x65, gcAll),
};

// Subtype 0x00 is an entry like the others and needs a home of its own: Hotel/Motel takes it for
// 0x2B, Park/Garden for 0x2C, Live Theater for 0x2D and General Merchandise for 0x2E.
constexpr Row_t gcLodgingRows[] = {
    Sub(ItemCampgroundRVPark, L"Campground/RV Park"), E(0x2B, 0x03), E(0x10C, 0x03), E(0x2B, 0x05),
        E(0x10C, 0x05), E(0x48, gcAll),
    Sub(ItemHotelMotel, L"Hotel/Motel"), E(0x2B, 0x01), E(0x10C, 0x01), E(0x2B, 0x04),
        E(0x10C, 0x04), E(0x2B, 0x00), E(0x10C, 0x00),
    Sub(ItemLodgingPark, L"Park"), E(0x2B, 0x06), E(0x10C, 0x06),
    Sub(ItemBedAndBreakfastInn, L"Bed and Breakfast Inn"), E(0x2B, 0x02), E(0x10C, 0x02),
    Sub(ItemSportingAndInstructionalCamp, L"Sporting and Instructional Camp"), E(0x2B, 0x07),
        E(0x10C, 0x07),
};

// Tide Station and Current Station divide type 0x1D by subtype, 0x00 to 0x03 and 0x06 against
// 0x04, 0x05, 0x07 and 0x08, so gcAll in either would swallow the other. Photo Point overlaps
// instead: its 0x107/0x0D is also covered by the gcAll entry for 0x107 under Chart Point.
constexpr Row_t gcMarineRows[] = {
    Sub(ItemChartPoint, L"Chart Point"), E(0x105, gcAll), E(0x106, gcAll), E(0x107, gcAll),
        E(0x108, gcAll),
    Sub(ItemDepth, L"Depth"), E(0x62, gcAll), E(0x103, 0x01), E(0x103, 0x02),
    Sub(ItemFishing, L"Fishing"), E(0x41, gcAll), E(0x47, gcAll), E(0x109, gcAll),
    Sub(ItemNavigationAid, L"Navigation Aid"), E(0x16, gcAll), E(0x17, gcAll), E(0x18, gcAll),
        E(0x19, gcAll), E(0x1A, gcAll), E(0x1B, gcAll), E(0x5B, gcAll), E(0x5D, gcAll),
        E(0x5E, gcAll), E(0x6E, gcAll), E(0x6F, gcAll), E(0x101, gcAll), E(0x102, gcAll),
    Sub(ItemObstructionDanger, L"Obstruction/Danger"), E(0x1C, gcAll), E(0x70, gcAll),
        E(0x104, gcAll), E(0x42, gcAll),
    Sub(ItemOtherMarine, L"Other"), E(0x12, gcAll), E(0x13, gcAll), E(0x5C, gcAll), E(0x71, gcAll),
    Sub(ItemTideStation, L"Tide Station"), E(0x1D, 0x00), E(0x1D, 0x01), E(0x1D, 0x02),
        E(0x1D, 0x06), E(0x1D, 0x03),
    Sub(ItemCurrentStation, L"Current Station"), E(0x1D, 0x04), E(0x1D, 0x05), E(0x1D, 0x07),
        E(0x1D, 0x08),
    Sub(ItemPhotoPoint, L"Photo Point"), E(0x107, 0x0D),
};

// Types 0x20 to 0x25 fall into two halves, 0x20 to 0x22 topographic and 0x23 to 0x25 bathymetric.
// 0x49 and 0x4A, one on each side, are line types here; as point types the same numbers belong to
// Park/Garden.
constexpr Row_t gcContourLineRows[] = {
    Sub(ItemBathymetric, L"Bathymetric"), E(0x23, gcAll), E(0x25, gcAll), E(0x24, gcAll),
        E(0x4A, gcAll), E(0x43, gcAll),
    Sub(ItemTopographic, L"Topographic"), E(0x22, gcAll), E(0x20, gcAll), E(0x21, gcAll),
        E(0x49, gcAll),
};

// Each subcategory rests on a single whole line type, so removing an entry would leave its
// subcategory with nothing to match.
constexpr Row_t gcGeographicLineRows[] = {
    Sub(ItemIntermittentStream, L"Intermittent Stream"), E(0x26, gcAll),
    Sub(ItemRiver, L"River"), E(0x1F, gcAll),
    Sub(ItemShoreline, L"Shoreline"), E(0x15, gcAll),
    Sub(ItemStream, L"Stream"), E(0x18, gcAll),
};

// Type 0x48 is spread by subtype over four subcategories: 0x00 to 0x02, 0x07 and 0x08 are
// highways, 0x03 to 0x06 and 0x0B roads, 0x11 is Other, and 0x0C, 0x0F and 0x10 are trails. Mind
// which argument a number stands in: E(0xB, gcAll) is a whole type under Highway, while E(0x48,
// 0x0B) is one subtype under Road.
constexpr Row_t gcTransportationLineRows[] = {
    Sub(ItemHighway, L"Highway"), E(0xB, gcAll), E(0x3, gcAll), E(0x2, gcAll), E(0x1, gcAll),
        E(0x9, gcAll), E(0x8, gcAll), E(0x48, 0x02), E(0x48, 0x01), E(0x48, 0x00), E(0x48, 0x07),
        E(0x48, 0x08),
    Sub(ItemRoad, L"Road"), E(0x7, gcAll), E(0x4, gcAll), E(0x5, gcAll), E(0x6, gcAll),
        E(0xC, gcAll), E(0x48, 0x06), E(0x48, 0x03), E(0x48, 0x04), E(0x48, 0x05), E(0x48, 0x0B),
        E(0xD, gcAll), E(0xE, gcAll), E(0xF, gcAll), E(0x10, gcAll), E(0x11, gcAll), E(0x12, gcAll),
        E(0x13, gcAll),
    Sub(ItemOtherRoad, L"Other"), E(0x1A, gcAll), E(0x1B, gcAll), E(0x14, gcAll), E(0x2F, gcAll),
        E(0x48, 0x11),
    Sub(ItemTrail, L"Trail"), E(0x16, gcAll), E(0x48, 0x0C), E(0x2D, gcAll), E(0x48, 0x0F),
        E(0x2E, gcAll), E(0x48, 0x10),
    Sub(ItemUnpaved, L"Unpaved"), E(0xA, gcAll),
};

// Sports/Fitness Center holds 0x2D/0x08, which gcAttractionRows files under Amusement/Theme Park.
// The Amusement/Theme Park of this table leaves it out, so within Recreation the subtype has one
// place only.
constexpr Row_t gcRecreationRows[] = {
    Sub(ItemAmusementThemePark, L"Amusement/Theme Park"), E(0x2C, 0x01), E(0x10D, 0x01),
    Sub(ItemArenaTrack, L"Arena/Track"), E(0x2C, 0x08), E(0x10D, 0x08),
    Sub(ItemBowlingCenter, L"Bowling Center"), E(0x2D, 0x07), E(0x10E, 0x07),
    Sub(ItemGolfCourse, L"Golf Course"), E(0x2D, 0x05), E(0x10E, 0x05), E(0x2D, 0x12),
        E(0x10E, 0x12), E(0x40, gcAll),
    Sub(ItemParkGarden, L"Park/Garden"), E(0x2C, 0x06), E(0x10D, 0x06), E(0x49, gcAll),
        E(0x4A, gcAll), E(0x64, 0x0E),
    Sub(ItemPublicSportsAirport, L"Public Sports Airport"), E(0x2D, 0x0B), E(0x10E, 0x0B),
    Sub(ItemSkiingCenterResort, L"Skiing Center/Resort"), E(0x2D, 0x06), E(0x10E, 0x06),
        E(0x53, gcAll),
    Sub(ItemSportsFitnessCenter, L"Sports/Fitness Center"), E(0x2D, 0x0A), E(0x10E, 0x0A),
        E(0x2D, 0x09), E(0x10E, 0x09), E(0x2D, 0x13), E(0x10E, 0x13), E(0x2D, 0x08), E(0x10E, 0x08),
        E(0x5C, gcAll), E(0x54, gcAll),
};

// The pairing of 0x2E with 0x10F ends at subtype 0x0D. Subtypes 0x0E to 0x14 are listed for 0x10F
// alone.
constexpr Row_t gcShoppingRows[] = {
    Sub(ItemApparel, L"Apparel"), E(0x2E, 0x07), E(0x10F, 0x07),
    Sub(ItemComputerSoftware, L"Computer/Software"), E(0x2E, 0x0B), E(0x10F, 0x0B),
    Sub(ItemConvenience, L"Convenience"), E(0x2E, 0x06), E(0x10F, 0x06), E(0x10F, 0x0E),
    Sub(ItemDepartment, L"Department"), E(0x2E, 0x01), E(0x10F, 0x01),
    Sub(ItemGeneralMerchandise, L"General Merchandise"), E(0x2E, 0x03), E(0x10F, 0x03),
        E(0x2E, 0x00), E(0x10F, 0x00),
    Sub(ItemGrocery, L"Grocery"), E(0x2E, 0x02), E(0x10F, 0x02), E(0x10F, 0x13),
    Sub(ItemHomeFurnishings, L"Home Furnishings"), E(0x2E, 0x09), E(0x10F, 0x09),
    Sub(ItemHouseAndGarden, L"House and Garden"), E(0x2E, 0x08), E(0x10F, 0x08),
    Sub(ItemPharmacyChemist, L"Pharmacy/Chemist"), E(0x2E, 0x05), E(0x10F, 0x05),
    Sub(ItemShoppingCenter, L"Shopping Center"), E(0x2E, 0x04), E(0x10F, 0x04), E(0x2E, 0x0D),
        E(0x10F, 0x0D),
    Sub(ItemSpecialtyRetail, L"Specialty Retail"), E(0x2E, 0x0A), E(0x10F, 0x0A), E(0x2E, 0x0C),
        E(0x10F, 0x0C), E(0x10F, 0x0F), E(0x10F, 0x10), E(0x10F, 0x11), E(0x10F, 0x12),
        E(0x10F, 0x14),
};

// Type 0x2F is spread over six tables: bank, auto services, community, fuel, this one and other.
// The type alone does not tell the category; 0x2F/0x04 is air transportation and 0x2F/0x05 a post
// office.
constexpr Row_t gcTransportationRows[] = {
    Sub(ItemAutoRental, L"Auto Rental"), E(0x2F, 0x02), E(0x110, 0x02),
    Sub(ItemAirTransportation, L"Air Transportation"), E(0x2F, 0x04), E(0x110, 0x04),
        E(0x59, gcAll),
    Sub(ItemGroundTransportation, L"Ground Transportation"), E(0x2F, 0x08), E(0x110, 0x08),
        E(0x2F, 0x1F), E(0x110, 0x1F), E(0x137, 0x00), E(0x137, 0x01), E(0x137, 0x02),
        E(0x137, 0x03),
    Sub(ItemTransitService, L"Transit Service"), E(0x2F, 0x17), E(0x110, 0x17), E(0x137, 0x04),
        E(0x137, 0x05),
};

// 0x2F/0x1B and its twin stand under both Business Service and Other, and 0x137/0x0C and
// 0x137/0x0D stand here as well as under Rest Area/Tourist Info. One feature can thus fit several
// items, which the set returned by GetItems has room for.
constexpr Row_t gcOtherRows[] = {
    Sub(ItemBusinessService, L"Business Service"), E(0x2F, 0x11), E(0x110, 0x11), E(0x2F, 0x1B),
        E(0x110, 0x1B),
    Sub(ItemCommunications, L"Communications"), E(0x2F, 0x12), E(0x110, 0x12),
    Sub(ItemOrveltDealer, L"ORVELT Dealer"), E(0x2F, 0x0F), E(0x110, 0x0F),
    Sub(ItemMarinaRepairAndStorage, L"Marina/Repair and Storage"), E(0x2F, 0x09), E(0x110, 0x09),
        E(0x43, gcAll),
    Sub(ItemPersonalService, L"Personal Service"), E(0x2F, 0x10), E(0x110, 0x10), E(0x2F, 0x19),
        E(0x110, 0x19), E(0x2F, 0x1C), E(0x110, 0x1C), E(0x137, 0x0B),
    Sub(ItemRepairService, L"Repair Service"), E(0x2F, 0x13), E(0x110, 0x13),
    Sub(ItemSocialService, L"Social Service"), E(0x2F, 0x14), E(0x110, 0x14),
    Sub(ItemOtherService, L"Other"), E(0x2F, 0x00), E(0x110, 0x00), E(0x2F, 0x1B), E(0x110, 0x1B),
        E(0x137, 0x0C), E(0x137, 0x0D), E(0x137, 0x18), E(0x137, 0x16), E(0x137, 0x17),
        E(0x137, 0x19), E(0x137, 0x1A),
};

// All three share type 0x93 and differ by subtype alone, so gcAll would make them
// indistinguishable.
constexpr Row_t gcPublicLandSurveyRows[] = {
    Sub(ItemQuad, L"Quad"), E(0x93, 0x07),
    Sub(ItemSection, L"Section"), E(0x93, 0x09),
    Sub(ItemTownshipRange, L"Township/Range"), E(0x93, 0x08),
};

// clang-format on

// Each list is built on its first call; composites point into the returned vector.
const Leaves_t& AutoServiceList()
{
    // The language runs this initialiser once, even if several threads make the first call
    // together; the other list functions rely on the same rule.
    static const Leaves_t sList =
        category_table::Leaves(gcAutoServiceRows, gcPoints, ItemClass_t::Point);
    // Callers must keep using the reference: a category built over a copy of the vector would
    // point into the copy and dangle once that is gone.
    return sList;
}
const Leaves_t& AttractionList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcAttractionRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& CommunityList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcCommunityRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& EntertainmentList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcEntertainmentRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& FoodList()
{
    static const Leaves_t sList = category_table::Leaves(gcFoodRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& FuelList()
{
    static const Leaves_t sList = category_table::Leaves(gcFuelRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& GpnList()
{
    static const Leaves_t sList = category_table::Leaves(gcGpnRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& LodgingList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcLodgingRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& MarineList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcMarineRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& ContourLineList()
{
    // Type and class change together for line lists, and both must agree with what the constructor
    // passes for the category that holds them.
    static const Leaves_t sList =
        category_table::Leaves(gcContourLineRows, gcLines, ItemClass_t::Line);
    return sList;
}
const Leaves_t& GeographicLineList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcGeographicLineRows, gcLines, ItemClass_t::Line);
    return sList;
}
const Leaves_t& TransportationLineList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcTransportationLineRows, gcLines, ItemClass_t::Line);
    return sList;
}
const Leaves_t& RecreationList()
{
    // Builds separate leaves for ids that AttractionList also has, since the entries behind those
    // ids differ between the two tables.
    static const Leaves_t sList =
        category_table::Leaves(gcRecreationRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& ShoppingList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcShoppingRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& TransportationList()
{
    static const Leaves_t sList =
        category_table::Leaves(gcTransportationRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& OtherList()
{
    static const Leaves_t sList = category_table::Leaves(gcOtherRows, gcPoints, ItemClass_t::Point);
    return sList;
}
const Leaves_t& PublicLandSurveyList()
{
    // The one list of class Area; it still takes gcPoints, so its items are searchable, unlike the
    // lines.
    static const Leaves_t sList =
        category_table::Leaves(gcPublicLandSurveyRows, gcPoints, ItemClass_t::Area);
    return sList;
}
} // namespace outdoor_table

// Fills the root with 17 categories that have subcategories and 7 plain leaves.
// MarineSearchParameters_t derives from this class, so this body runs before the marine
// constructor's own and the land nodes are built for a marine instance too.
OutdoorSearchParameters_t::OutdoorSearchParameters_t()
{
    using category_table::CategoryPair_t;
    using category_table::TopLeaf;
    using namespace outdoor_table;
    constexpr ItemClass_t point = ItemClass_t::Point;
    constexpr ItemClass_t line = ItemClass_t::Line;

    // Each static is built once, on the first construction, in this order.
    static const CategoryPair_t sAutoServices(ItemAutoServices, L"Auto Services",
                                              ItemAllAutoServices, AutoServiceList(), gcPoints,
                                              point);
    // Evaluating AttractionList() as an argument finishes the list before the category that points
    // into it. Statics are destroyed in reverse order of completion, so at exit the category goes
    // first and its leaves after it. The same holds for the other pairs.
    static const CategoryPair_t sAttractions(ItemAttractions, L"Attractions", ItemAllAttractions,
                                             AttractionList(), gcPoints, point);
    static const CategoryPair_t sCommunity(ItemCommunity, L"Community", ItemAllCommunity,
                                           CommunityList(), gcPoints, point);
    static const CategoryPair_t sEntertainment(ItemEntertainment, L"Entertainment",
                                               ItemAllEntertainment, EntertainmentList(), gcPoints,
                                               point);
    static const CategoryPair_t sFood(ItemFoodAndDrink, L"Food and Drink", ItemAllFoodAndDrink,
                                      FoodList(), gcPoints, point);
    static const CategoryPair_t sFuel(ItemFuel, L"Fuel", ItemAllFuel, FuelList(), gcPoints, point);
    static const CategoryPair_t sGpn(ItemGeographicPlaces, L"Geographic Places",
                                     ItemAllGeographicPlaces, GpnList(), gcPoints, point);
    static const CategoryPair_t sLodging(ItemLodging, L"Lodging", ItemAllLodging, LodgingList(),
                                         gcPoints, point);
    static const CategoryPair_t sMarine(ItemMarine, L"Marine", ItemAllMarine, MarineList(),
                                        gcPoints, point);
    static const CategoryPair_t sContourLines(ItemContourLines, L"Contour", ItemAllContourLines,
                                              ContourLineList(), gcLines, line);
    static const CategoryPair_t sGeographicLines(ItemGeographicLines, L"Geographic",
                                                 ItemAllGeographicLines, GeographicLineList(),
                                                 gcLines, line);
    // Shares the label Transportation with the point category further down. Only the item id and
    // the class keep the two apart, so code should not identify a category by its label.
    static const CategoryPair_t sTransportationLines(ItemTransportationLines, L"Transportation",
                                                     ItemAllTransportationLines,
                                                     TransportationLineList(), gcLines, line);
    static const CategoryPair_t sRecreation(ItemRecreation, L"Recreation", ItemAllRecreation,
                                            RecreationList(), gcPoints, point);
    static const CategoryPair_t sShopping(ItemShopping, L"Shopping", ItemAllShopping,
                                          ShoppingList(), gcPoints, point);
    static const CategoryPair_t sTransportation(ItemTransportationPoints, L"Transportation",
                                                ItemAllTransportationPoints, TransportationList(),
                                                gcPoints, point);
    static const CategoryPair_t sOther(ItemOtherPoints, L"Other", ItemAllOtherPoints, OtherList(),
                                       gcPoints, point);
    // The class has to be Area here as well as in PublicLandSurveyList(), even though the
    // component type is that of the points.
    static const CategoryPair_t sPublicLandSurvey(ItemPublicLandSurvey, L"Public Land Survey",
                                                  ItemAllPublicLandSurvey, PublicLandSurveyList(),
                                                  gcPoints, ItemClass_t::Area);

    // TopLeaf yields a single leaf, so its table holds one Sub row, while the tables given to
    // Leaves hold several. This is the one call that passes false as the second argument.
    static const ItemLeaf_t sAllPointsOfInterest =
        TopLeaf(gcAllPointsOfInterestRows, false, gcPoints, point);
    // A top-level leaf has no children: GetFirstSubtypeIndex answers 0 for it, and
    // GetSubtypeComponent returns the leaf itself whatever subcategory is asked for.
    static const ItemLeaf_t sCities = TopLeaf(gcCitiesRows, true, gcPoints, point);
    static const ItemLeaf_t sBankAtm = TopLeaf(gcBankAtmRows, true, gcPoints, point);
    static const ItemLeaf_t sHospital = TopLeaf(gcHospitalRows, true, gcPoints, point);
    // The class decides the meaning of the numbers: 0x1C and 0x1D are boundaries as lines, but an
    // obstruction and the tide and current stations as points.
    static const ItemLeaf_t sPoliticalBoundaries =
        TopLeaf(gcPoliticalBoundariesRows, true, gcLines, line);
    static const ItemLeaf_t sCustom = TopLeaf(gcCustomRows, true, gcLines, line);
    static const ItemLeaf_t sOtherLines = TopLeaf(gcOtherLinesRows, true, gcLines, line);

    // The root belongs to this instance, so the Add calls run on every construction, while the
    // statics above are skipped after the first.
    ItemComposite_t& root = MutableRoot();
    root.Add(sCities);
    root.Add(sAllPointsOfInterest);
    // The root receives the category member of each pair, not the pair itself.
    root.Add(sAutoServices.category);
    root.Add(sAttractions.category);
    root.Add(sBankAtm);
    root.Add(sCommunity.category);
    root.Add(sEntertainment.category);
    root.Add(sFood.category);
    root.Add(sFuel.category);
    root.Add(sGpn.category);
    root.Add(sHospital);
    root.Add(sLodging.category);
    root.Add(sMarine.category);
    root.Add(sRecreation.category);
    root.Add(sShopping.category);
    root.Add(sTransportation.category);
    root.Add(sOther.category);
    root.Add(sPublicLandSurvey.category);
    // The six entries from here on are of class Line; those added before are points, or areas in
    // the case of the land survey.
    root.Add(sPoliticalBoundaries);
    root.Add(sTransportationLines.category);
    root.Add(sContourLines.category);
    root.Add(sGeographicLines.category);
    root.Add(sCustom);
    root.Add(sOtherLines);
}

// Nothing is released for the nodes, which other instances may still be using; the root goes with
// the base class.
OutdoorSearchParameters_t::~OutdoorSearchParameters_t() = default;
} // namespace mpl
