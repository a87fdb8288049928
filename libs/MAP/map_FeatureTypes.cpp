/*
 * Turns a (type, subtype) pair into a class number by way of three constant row arrays, one each
 * for areas, lines and points. On first use a table copies its rows into an ordered map, and
 * lookups afterwards only read that map. The shared base class does the storing and searching; the
 * derived classes supply their rows, their value for no match and the cast to their own enum.
 */
#include "MAP/map_FeatureTypes.h"

namespace map
{
namespace
{
// The rows as the map display's type tables give them, class by class.
constexpr FeatureTypeRow_t gcAreaRows[] = {
    {0, 0x0, 0},    {0, 0x80, 0},   {1, 0x1, 0},    {1, 0x2, 0},    {1, 0x3, 0},    {1, 0x88, 0},
    {2, 0x4, 0},    {2, 0x5, 0},    {2, 0x6, 0},    {2, 0x7, 0},    {2, 0x8, 0},    {2, 0x9, 0},
    {2, 0xa, 0},    {2, 0xb, 0},    {2, 0xc, 0},    {2, 0x13, 0},   {2, 0x89, 0},   {3, 0xd, 0},
    {3, 0x89, 10},  {4, 0xe, 0},    {4, 0x89, 11},  {5, 0x14, 0},   {5, 0x8a, 1},   {6, 0x15, 0},
    {6, 0x8a, 2},   {6, 0x1e, 0},   {6, 0x8a, 5},   {7, 0x16, 0},   {7, 0x8a, 3},   {7, 0x1f, 0},
    {7, 0x8a, 6},   {8, 0x20, 0},   {8, 0x8a, 7},   {9, 0x17, 0},   {9, 0x8a, 4},   {9, 0x18, 0},
    {9, 0x89, 12},  {9, 0x19, 0},   {9, 0x89, 13},  {9, 0x1a, 0},   {9, 0x89, 14},  {10, 0x89, 15},
    {11, 0x28, 0},  {11, 0x8b, 1},  {12, 0x32, 0},  {12, 0x8b, 2},  {13, 0x42, 0},  {13, 0x8b, 9},
    {14, 0x43, 0},  {14, 0x8b, 10}, {15, 0x44, 0},  {15, 0x8b, 11}, {16, 0x3c, 0},  {16, 0x8b, 3},
    {16, 0x46, 0},  {16, 0x8b, 12}, {17, 0x3d, 0},  {17, 0x8b, 4},  {17, 0x47, 0},  {17, 0x8b, 13},
    {18, 0x3e, 0},  {18, 0x8b, 5},  {18, 0x48, 0},  {18, 0x8b, 14}, {19, 0x3f, 0},  {19, 0x8b, 6},
    {19, 0x49, 0},  {19, 0x8b, 15}, {19, 0x8b, 0},  {20, 0x40, 0},  {20, 0x8b, 7},  {21, 0x41, 0},
    {21, 0x8b, 8},  {22, 0x4a, 0},  {22, 0x8d, 0},  {22, 0x4a, 0},  {22, 0x8d, 0},  {23, 0x4b, 0},
    {23, 0x8d, 1},  {24, 0x4c, 0},  {24, 0x8b, 16}, {25, 0x4d, 0},  {25, 0x8c, 0},  {26, 0x4e, 0},
    {26, 0x8c, 1},  {27, 0x4f, 0},  {27, 0x8c, 2},  {28, 0x50, 0},  {28, 0x8c, 3},  {29, 0x51, 0},
    {29, 0x8c, 4},  {30, 0x52, 0},  {30, 0x8c, 5},  {31, 0x53, 0},  {31, 0x8c, 6},  {32, 0x81, 0},
    {32, 0x54, 0},  {32, 0x8c, 7},  {33, 0x83, 0},  {34, 0x84, 0},  {35, 0x85, 0},  {36, 0x86, 0},
    {37, 0x87, 0},  {38, 0x8e, 9},  {39, 0x8e, 0},  {40, 0x8e, 1},  {41, 0x8e, 8},  {42, 0x8e, 17},
    {43, 0x8e, 11}, {44, 0x8e, 7},  {45, 0x8e, 5},  {46, 0x8e, 2},  {47, 0x8e, 3},  {48, 0x8e, 14},
    {49, 0x8e, 10}, {50, 0x8e, 15}, {51, 0x8e, 4},  {52, 0x8e, 6},  {53, 0x8e, 16}, {54, 0x8f, 0},
    {54, 0x90, 0}};

// Classes run from 0 to 46, so a new class at the end has to move NoEntry as well. The contour
// enumerators name classes by number: 21 to 26 hold the types 0x20 to 0x25 and the subtypes 0 to 5
// of 0x49. Renumbering rows without the enum would make map_FindNear.cpp take the wrong lines for
// contours. Type 0x4b has rows for subtypes 1 to 4 but none for 0, so its other subtypes give
// NoEntry.
constexpr FeatureTypeRow_t gcLineRows[] = {
    {0, 0x0, 0},   {0, 0x40, 0},   {1, 0x1, 0},    {1, 0x48, 0},   {2, 0x2, 0},    {2, 0x48, 1},
    {3, 0x3, 0},   {3, 0x48, 2},   {4, 0x4, 0},    {4, 0x48, 3},   {5, 0x5, 0},    {5, 0x48, 4},
    {6, 0x6, 0},   {6, 0x48, 5},   {7, 0x7, 0},    {7, 0x48, 6},   {8, 0x8, 0},    {8, 0x48, 7},
    {8, 0x9, 0},   {8, 0x48, 8},   {9, 0xa, 0},    {9, 0x48, 9},   {10, 0xb, 0},   {10, 0x48, 10},
    {11, 0xc, 0},  {11, 0x48, 11}, {12, 0xd, 0},   {12, 0xe, 0},   {12, 0xf, 0},   {12, 0x10, 0},
    {12, 0x11, 0}, {12, 0x12, 0},  {12, 0x13, 0},  {13, 0x14, 0},  {13, 0x4c, 0},  {14, 0x15, 0},
    {14, 0x4a, 3}, {15, 0x16, 0},  {15, 0x48, 12}, {16, 0x18, 0},  {16, 0x4a, 0},  {17, 0x19, 0},
    {17, 0x4b, 1}, {18, 0x1a, 0},  {18, 0x4c, 1},  {18, 0x1b, 0},  {18, 0x48, 13}, {19, 0x1c, 0},
    {19, 0x4b, 2}, {19, 0x1d, 0},  {19, 0x4b, 3},  {19, 0x1e, 0},  {19, 0x4b, 4},  {20, 0x1f, 0},
    {20, 0x4a, 1}, {21, 0x20, 0},  {21, 0x49, 0},  {22, 0x21, 0},  {22, 0x49, 1},  {23, 0x22, 0},
    {23, 0x49, 2}, {24, 0x23, 0},  {24, 0x49, 3},  {25, 0x24, 0},  {25, 0x49, 4},  {26, 0x25, 0},
    {26, 0x49, 5}, {27, 0x26, 0},  {27, 0x4a, 2},  {28, 0x27, 0},  {28, 0x4c, 2},  {29, 0x4d, 0},
    {30, 0x4d, 3}, {31, 0x4d, 1},  {32, 0x4d, 5},  {33, 0x4d, 2},  {34, 0x4d, 4},  {35, 0x28, 0},
    {35, 0x4c, 3}, {35, 0x29, 0},  {35, 0x4c, 4},  {36, 0x4c, 5},  {37, 0x2b, 0},  {37, 0x4a, 5},
    {38, 0x41, 0}, {39, 0x43, 0},  {40, 0x44, 0},  {41, 0x45, 0},  {42, 0x46, 0},  {43, 0x47, 0},
    {44, 0x2d, 0}, {44, 0x48, 15}, {44, 0x2e, 0},  {44, 0x48, 16}, {45, 0x2f, 0},  {45, 0x48, 17},
    {46, 0x4e, 0}, {46, 0x4f, 0},  {46, 0x50, 0},  {46, 0x51, 0},  {46, 0x52, 0},  {46, 0x53, 0},
    {46, 0x54, 0}, {46, 0x55, 0},  {46, 0x56, 0},  {46, 0x57, 0},  {46, 0x58, 0},  {46, 0x59, 0},
    {46, 0x5a, 0}, {46, 0x5b, 0},  {46, 0x5c, 0},  {46, 0x5d, 0},  {46, 0x5e, 0},  {46, 0x5f, 0},
    {46, 0x60, 0}, {46, 0x61, 0},  {46, 0x62, 0},  {46, 0x63, 0},  {46, 0x64, 0},  {46, 0x65, 0},
    {46, 0x66, 0}, {46, 0x67, 0},  {46, 0x68, 0},  {46, 0x69, 0},  {46, 0x6a, 0},  {46, 0x6b, 0},
    {46, 0x6c, 0}, {46, 0x6d, 0}};

// Classes run from 0 to 39. The row (0x114, 0) has class 13, so a subtype of 0x114 above 12 is
// counted there too. Class 38 has the single row (0x107, 16); another subtype of 0x107 finds no
// (0x107, 0) row and gives NoEntry, 40.
constexpr FeatureTypeRow_t gcPointRows[] = {
    {0, 0x0, 0},     {1, 0x1, 0},     {1, 0x114, 1},   {2, 0x2, 0},    {2, 0x114, 2},
    {3, 0x3, 0},     {3, 0x114, 3},   {4, 0x4, 0},     {4, 0x114, 4},  {5, 0x5, 0},
    {5, 0x114, 5},   {6, 0x6, 0},     {6, 0x114, 6},   {7, 0x7, 0},    {7, 0x114, 7},
    {8, 0x8, 0},     {8, 0x114, 8},   {9, 0x9, 0},     {9, 0x114, 9},  {10, 0xa, 0},
    {10, 0x114, 10}, {11, 0xb, 0},    {11, 0x114, 11}, {12, 0xc, 0},   {12, 0x114, 12},
    {13, 0xd, 0},    {13, 0x114, 0},  {14, 0x12, 0},   {15, 0x14, 0},  {16, 0x15, 0},
    {17, 0x16, 0},   {17, 0x17, 0},   {17, 0x18, 0},   {17, 0x19, 0},  {17, 0x1a, 0},
    {17, 0x1b, 0},   {18, 0x1c, 0},   {19, 0x1d, 0},   {20, 0x1e, 0},  {21, 0x1f, 0},
    {22, 0x20, 0},   {22, 0x21, 0},   {22, 0x22, 0},   {22, 0x23, 0},  {22, 0x24, 0},
    {22, 0x25, 0},   {22, 0x26, 0},   {22, 0x27, 0},   {23, 0x28, 0},  {24, 0x29, 0},
    {24, 0x2a, 0},   {24, 0x2b, 0},   {24, 0x2c, 0},   {24, 0x2d, 0},  {24, 0x2e, 0},
    {24, 0x2f, 0},   {24, 0x30, 0},   {24, 0x31, 0},   {24, 0x10b, 0}, {24, 0x10c, 0},
    {24, 0x10d, 0},  {24, 0x10e, 0},  {24, 0x10f, 0},  {24, 0x110, 0}, {24, 0x111, 0},
    {25, 0x43, 0},   {25, 0x47, 0},   {25, 0x48, 0},   {25, 0x49, 0},  {26, 0x40, 0},
    {26, 0x41, 0},   {26, 0x42, 0},   {26, 0x44, 0},   {26, 0x45, 0},  {26, 0x46, 0},
    {26, 0x4a, 0},   {26, 0x4b, 0},   {26, 0x4c, 0},   {26, 0x4d, 0},  {26, 0x4e, 0},
    {26, 0x4f, 0},   {26, 0x50, 0},   {26, 0x51, 0},   {26, 0x52, 0},  {26, 0x53, 0},
    {26, 0x54, 0},   {26, 0x55, 0},   {26, 0x56, 0},   {26, 0x57, 0},  {26, 0x58, 0},
    {26, 0x5a, 0},   {26, 0x5b, 0},   {26, 0x5c, 0},   {26, 0x5d, 0},  {26, 0x5e, 0},
    {26, 0x5f, 0},   {26, 0x60, 0},   {26, 0x61, 0},   {27, 0x59, 0},  {28, 0x62, 0},
    {29, 0x63, 0},   {30, 0x64, 0},   {30, 0x65, 0},   {30, 0x66, 0},  {31, 0x103, 0},
    {32, 0x104, 0},  {33, 0x105, 0},  {34, 0x106, 0},  {35, 0x108, 0}, {36, 0x109, 0},
    {37, 0x13b, 0},  {38, 0x107, 16}, {39, 0x115, 0},  {39, 0x116, 0}};

std::uint32_t FeatureTypeKey(std::uint16_t type, std::uint8_t subtype)
{
    // The cast comes before the shift to keep the arithmetic unsigned; a type of 0x8000 or more,
    // promoted to int, would not fit once shifted. Subtypes fill only the low 8 bits, so two
    // different pairs cannot share a key: (0x49, 3) gives 0x490003.
    return static_cast<std::uint32_t>(type) << 16 | subtype;
}
} // namespace

namespace detail
{
FeatureTypeTable_t::FeatureTypeTable_t(std::span<const FeatureTypeRow_t> rows)
{
    // Assigning through the index operator lets a later row replace an earlier one, where an
    // insert would keep the first. The map holds copies, so the span is not needed after
    // construction.
    for (const FeatureTypeRow_t& row : rows)
        mClasses[FeatureTypeKey(row.mType, row.mSubtype)] = row.mClass;
}

std::uint32_t FeatureTypeTable_t::Find(std::uint16_t type, std::uint8_t subtype,
                                       std::uint32_t noEntry) const
{
    // The exact pair is tried first, or the general row would hide a subtype's own class. Line
    // (0x49, 3) finds class 24 directly, while (0x49, 9) has no row, falls back to (0x49, 0) and
    // gives 21. With subtype 0 the second search repeats the first and changes nothing.
    auto found = mClasses.find(FeatureTypeKey(type, subtype));
    if (found == mClasses.end())
        found = mClasses.find(FeatureTypeKey(type, 0));
    return found == mClasses.end() ? noEntry : found->second;
}
} // namespace detail

MapAreas_t::MapAreas_t() : FeatureTypeTable_t(gcAreaRows) {}

MapAreas_t::AreaType_t MapAreas_t::Lookup(std::uint16_t type, std::uint8_t subtype) const
{
    // The enum has a fixed 32-bit base, so a class without an enumerator is still a valid value
    // and can be compared by number. Area (0x86, 20) has no row of its own and gives 36 from
    // (0x86, 0).
    return static_cast<AreaType_t>(Find(type, subtype, NoEntry));
}

// A view of the constant array, valid for the whole run and usable without building a table.
std::span<const FeatureTypeRow_t> MapAreas_t::LookupArray()
{
    return gcAreaRows;
}

MapLines_t::MapLines_t() : FeatureTypeTable_t(gcLineRows) {}

MapLines_t::LineType_t MapLines_t::Lookup(std::uint16_t type, std::uint8_t subtype) const
{
    return static_cast<LineType_t>(Find(type, subtype, NoEntry));
}

std::span<const FeatureTypeRow_t> MapLines_t::LookupArray()
{
    return gcLineRows;
}

MapPoints_t::MapPoints_t() : FeatureTypeTable_t(gcPointRows) {}

MapPoints_t::PointType_t MapPoints_t::Lookup(std::uint16_t type, std::uint8_t subtype) const
{
    // Two codes can share a class: (0x5, 0) and (0x114, 5) both give 5.
    return static_cast<PointType_t>(Find(type, subtype, NoEntry));
}

std::span<const FeatureTypeRow_t> MapPoints_t::LookupArray()
{
    return gcPointRows;
}

const MapAreas_t& MapAreas()
{
    // The language runs this initialisation once even when several threads arrive together, and
    // nothing changes the table afterwards, which is why readers need no lock.
    static const MapAreas_t table;
    return table;
}

const MapLines_t& MapLines()
{
    static const MapLines_t table;
    return table;
}

const MapPoints_t& MapPoints()
{
    static const MapPoints_t table;
    return table;
}
} // namespace map
