#pragma once
// Questions about installed products: the map tiles a line crosses, the installed tiles, a
// notice file in the user's language, the report of installed products, and whether a
// family has a named-trails database.

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace geo
{
class Polyline_t;
}

namespace tdb
{
class Product_t;

// Appends the ids of the product's installed tiles that a segment of the line touches, then
// sorts `out` (what the caller had put there too) and drops duplicates. A line of fewer than
// two points halts the program.
void GetIntersectingRegions(const geo::Polyline_t& line, const Product_t& product,
                            std::vector<unsigned int>& out);
// Appends the ids of the product's installed tiles in ascending order.
void GetRegions(const Product_t& product, std::vector<unsigned int>& out);

// "<folder>lang/<code>/<name>" for the user's language code when that file exists, else the
// path itself.
std::wstring FindNoticeFile(const std::wstring& path);

// The report of the installed products for error reports and support: a heading, then one
// block per product of tdb::ProductDirWithoutHandler() but the no-map product. Never throws
// and never ends the program: "None specified by application" when a file is missing, and
// "None" for any other failure (no product installed, a bad installation).
std::wstring GetProductsString();

// False when the product directory has no family of the product; otherwise whether the
// family lists a named-trails database.
bool SupportsNamedTrails(const unsigned int& productId);
// The named-trails database of the product's family when it resolves (links followed) to a
// regular file inside the folder of the product's maps, or, for a product not installed, of
// the family's first product installed; unknown otherwise, and for a family that is not
// installed or has no product installed. A family's path comes from its product files (on a
// card, from the card), so it may name no other file of the computer.
glo::Optional_t<std::wstring> NamedTrailsFileOf(std::uint32_t productId);

// Whether a custom draw-type file is open for the family. The map library answers; until it
// installs its query, none is.
using CustomDrawTypesOpenQuery_t = bool (*)(std::uint16_t familyId);
// Null restores the default.
void SetCustomDrawTypesOpenQuery(CustomDrawTypesOpenQuery_t query);
bool CustomDrawTypesOpen(std::uint16_t familyId);
} // namespace tdb
