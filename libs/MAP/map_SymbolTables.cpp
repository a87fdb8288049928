/*
 * Turns a point's type and subtype, or a map's local symbol number, into an image index through
 * constant rows that are loaded into look-up tables on first use. The style sets have two levels:
 * the type picks an inner table and the subtype picks the image in it, with a default at both
 * levels. The default, NOAA and IALA sets share one builder and differ in their rows alone. The
 * override table is flat, and its default 0 tells LookupSymbolImage to go on to its next rule.
 */
#include "MAP/map_SymbolTables.h"

#include "GLO/glo_LookupTable.h"

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace map
{
namespace
{
using SubStyle_t = std::pair<unsigned char, int>;
using InnerStyles_t = glo::LookupTable_t<unsigned char, int>;
using PointStyles_t = glo::LookupTable_t<unsigned short, InnerStyles_t>;

// Types of one row share their default image and sub-style set (none: every subtype takes
// the default).
struct StyleRow_t
{
    // The outer key. Several rows may name the same sub-style array, as 0x16 to 0x1b do, and each
    // row still gets an inner table of its own.
    unsigned short mType;
    // Given for a subtype that mSubStyles does not list; with an empty span that is every subtype.
    int mDefaultImage;
    // A view, not a copy: the arrays it points to are constants at namespace scope and so outlive
    // every table built from them.
    std::span<const SubStyle_t> mSubStyles;
};

// A type the table does not list: image 1 for every subtype.
constexpr int gcUnlistedTypeImage = 1;

// Subtypes 1 to 22 follow the rule image = 40 + subtype, so 5 gives 45. Subtype 0 and those from
// 23 up take the rows' default 47, the same image as subtype 7.
constexpr SubStyle_t gcNAUTSubStyles[] = {
    {1, 41},  {2, 42},  {3, 43},  {4, 44},  {5, 45},  {6, 46},  {7, 47},  {8, 48},
    {9, 49},  {10, 50}, {11, 51}, {12, 52}, {13, 53}, {14, 54}, {15, 55}, {16, 56},
    {17, 57}, {18, 58}, {19, 59}, {20, 60}, {21, 61}, {22, 62}};
// Subtypes 0 and 7 name 69, which is also the default of type 0x1c, so subtypes from 11 up look
// the same as these two.
constexpr SubStyle_t gcWRX_OBSTRUCTIONSSubStyles[] = {{0, 69}, {1, 65}, {2, 66}, {3, 67},
                                                      {4, 72}, {5, 68}, {6, 68}, {7, 69},
                                                      {8, 73}, {9, 70}, {10, 71}};
// Used by types 0x2c and 0x10d. Subtypes 0, 9, 11 to 16 and those above 22 are left out and give
// the default 76.
constexpr SubStyle_t gcBUS_ATTRACTIONSubStyles[] = {
    {1, 9},    {2, 18},  {3, 24},   {4, 144},  {5, 21},  {6, 5},   {7, 23},  {8, 145},
    {10, 151}, {17, 18}, {18, 144}, {19, 145}, {20, 21}, {21, 21}, {22, 145}};
constexpr SubStyle_t gcBUS_ENTERTAINSubStyles[] = {
    {1, 13}, {2, 6},  {3, 17}, {5, 32},  {7, 146}, {10, 147}, {12, 6},
    {13, 6}, {14, 6}, {15, 6}, {16, 17}, {17, 13}, {18, 32},  {19, 147}};
// The list has gaps: 13, 14, 16 to 21 and 23 to 27, for example, fall to the default 76 of types
// 0x2f and 0x110.
constexpr SubStyle_t gcBUS_SERVICESubStyles[] = {
    {1, 14},   {2, 11},  {3, 10},  {4, 8},   {5, 20},   {6, 12},  {7, 149}, {8, 26}, {9, 2},
    {10, 150}, {11, 34}, {12, 33}, {15, 79}, {22, 137}, {28, 33}, {29, 12}, {30, 12}};
// Belongs to type 0x137 alone. The numbering is separate from that of the set above: subtype 1 is
// image 26 here and 14 there.
constexpr SubStyle_t gcBUS_SERVICE_EXTSubStyles[] = {{1, 26}, {6, 34}, {7, 34}, {12, 33}};
constexpr SubStyle_t gcBUS_EMERGENCYSubStyles[] = {{2, 4}, {3, 148}};
constexpr SubStyle_t gcBUS_LODGINGSubStyles[] = {{3, 3}, {5, 3}, {6, 3}, {7, 147}};
constexpr SubStyle_t gcBUS_SHOPPINGSubStyles[] = {{1, 22}, {5, 19}, {6, 14}};
constexpr SubStyle_t gcAIRPORTSubStyles[] = {{4, 81}};
// The images run against the subtypes: 0 gives 162 and 1 gives 161. Other subtypes of type 0x72
// give image 1.
constexpr SubStyle_t gcAIRPORT_DGMSubStyles[] = {{0, 162}, {1, 161}};
constexpr SubStyle_t gcGPN_MANMADESubStyles[] = {{14, 5}};
constexpr SubStyle_t gcGPN_LANDSubStyles[] = {{22, 143}};
constexpr SubStyle_t gcFHS_POINTSubStyles[] = {{2, 77}, {3, 78}};
// Subtypes 0 to 24 are all listed; from 25 up the default 88 of type 0x102 applies. The NOAA and
// IALA sets further down cover the same 25 subtypes with other images.
constexpr SubStyle_t gcMARINE_BUOYSubStyles[] = {
    {0, 88},  {1, 88},  {2, 88},  {3, 88},   {4, 88},  {5, 88},  {6, 83},  {7, 98},  {8, 88},
    {9, 90},  {10, 93}, {11, 88}, {12, 100}, {13, 95}, {14, 83}, {15, 83}, {16, 83}, {17, 83},
    {18, 83}, {19, 85}, {20, 86}, {21, 83},  {22, 95}, {23, 92}, {24, 97}};
// The 0 for subtypes 1 and 2 is a real entry that selects image 0. Without it they would take the
// default 87 of type 0x103, as subtypes 0, 3 and 5 do.
constexpr SubStyle_t gcHEIGHT_DEPTHSubStyles[] = {{1, 0},    {2, 0},    {4, 110}, {6, 111},
                                                  {10, 120}, {12, 141}, {13, 142}};
// Subtype 2 gives image 133, the one symbol number that DangerPixel treats apart for code 2. If
// the number changes here, gcDangerAllHidden in map_SymbolRecolour.cpp has to follow.
constexpr SubStyle_t gcISOLATED_DGRSubStyles[] = {
    {1, 129}, {2, 133}, {3, 104},  {4, 132},  {5, 107},  {6, 102},  {7, 105},
    {8, 131}, {9, 112}, {10, 130}, {11, 122}, {12, 103}, {13, 130}, {14, 136}};
// Subtype 13 is left out and gives image 1. For map series 29 and 31 LookupSymbolImage answers
// subtypes 3 and 13 of type 0x107 before it reaches this set, with 270 and 232. Subtypes 14 and 15
// share 291, the last index of the image list.
constexpr SubStyle_t gcMISC_POINTSubStyles[] = {
    {1, 109}, {2, 125}, {3, 134},  {4, 124},  {5, 121},  {6, 123},  {7, 126},
    {8, 127}, {9, 82},  {10, 128}, {11, 106}, {12, 108}, {14, 291}, {15, 291}};
// Subtypes 0 and 1 select image 0, while any other subtype of type 0x13b gets the row's default,
// image 1.
constexpr SubStyle_t gcCNTR_LABELSubStyles[] = {{0, 0}, {1, 0}};

// Each entry equals the default 271 of its row, so all subtypes of a NOAA light give the same
// image.
constexpr SubStyle_t gcNoaaLightSubStyles[] = {{0, 271}, {1, 271}, {2, 271}, {3, 271},
                                               {4, 271}, {5, 271}, {6, 271}, {7, 271},
                                               {8, 271}, {9, 271}, {10, 271}};
// Subtypes 23 and 24 keep images 92 and 97 of the default set; the other listed subtypes have
// images from 272 up.
constexpr SubStyle_t gcNoaaBuoySubStyles[] = {{0, 276},  {1, 276},  {2, 276},  {3, 276},  {4, 276},
                                              {5, 276},  {6, 272},  {7, 273},  {8, 276},  {9, 290},
                                              {10, 276}, {11, 276}, {12, 276}, {13, 277}, {14, 272},
                                              {15, 272}, {16, 272}, {17, 272}, {18, 272}, {19, 274},
                                              {20, 275}, {21, 272}, {22, 278}, {23, 92},  {24, 97}};
constexpr SubStyle_t gcIalaLightSubStyles[] = {{0, 271}, {1, 271}, {2, 271}, {3, 271},
                                               {4, 271}, {5, 271}, {6, 271}, {7, 271},
                                               {8, 271}, {9, 271}, {10, 271}};
// Differs from the NOAA set in these places: 152 stands wherever that set lists 276, subtypes 19
// and 20 give 272 instead of 274 and 275, and subtype 22 gives 160 instead of 278.
constexpr SubStyle_t gcIalaBuoySubStyles[] = {{0, 152},  {1, 152},  {2, 152},  {3, 152},  {4, 152},
                                              {5, 152},  {6, 272},  {7, 273},  {8, 152},  {9, 290},
                                              {10, 152}, {11, 152}, {12, 152}, {13, 277}, {14, 272},
                                              {15, 272}, {16, 272}, {17, 272}, {18, 272}, {19, 272},
                                              {20, 272}, {21, 272}, {22, 160}, {23, 92},  {24, 97}};

// Several types get another image from LookupSymbolImage for map series 29 and 31, which is
// decided before this table is asked. Type 0x12 is 135 here but 223 there, and type 0x108 is 113
// here but 222 there. Type 0x1d is 80 here for every subtype; in those series subtypes 0 to 8
// split between 258 and 192, and from 9 up they come back to this row.
constexpr StyleRow_t gcDefaultStyleRows[] = {{0x16, 47, gcNAUTSubStyles},
                                             {0x17, 47, gcNAUTSubStyles},
                                             {0x18, 47, gcNAUTSubStyles},
                                             {0x19, 47, gcNAUTSubStyles},
                                             {0x1a, 47, gcNAUTSubStyles},
                                             {0x1b, 47, gcNAUTSubStyles},
                                             {0x12, 135, {}},
                                             {0x14, 0, {}},
                                             {0x15, 0, {}},
                                             {0x1e, 0, {}},
                                             {0x1f, 0, {}},
                                             {0x28, 0, {}},
                                             {0x105, 0, {}},
                                             {0x106, 0, {}},
                                             {0x1d, 80, {}},
                                             {0x1c, 69, gcWRX_OBSTRUCTIONSSubStyles},
                                             {0x20, 64, {}},
                                             {0x21, 64, {}},
                                             {0x23, 64, {}},
                                             {0x26, 64, {}},
                                             {0x27, 64, {}},
                                             {0x22, 33, {}},
                                             {0x4e, 33, {}},
                                             {0x24, 74, {}},
                                             {0x25, 75, {}},
                                             {0x29, 76, {}},
                                             {0x31, 76, {}},
                                             {0x65, 76, {}},
                                             {0x2c, 76, gcBUS_ATTRACTIONSubStyles},
                                             {0x10d, 76, gcBUS_ATTRACTIONSubStyles},
                                             {0x2d, 76, gcBUS_ENTERTAINSubStyles},
                                             {0x10e, 76, gcBUS_ENTERTAINSubStyles},
                                             {0x2f, 76, gcBUS_SERVICESubStyles},
                                             {0x110, 76, gcBUS_SERVICESubStyles},
                                             {0x137, 76, gcBUS_SERVICE_EXTSubStyles},
                                             {0x30, 76, gcBUS_EMERGENCYSubStyles},
                                             {0x111, 76, gcBUS_EMERGENCYSubStyles},
                                             {0x2a, 15, {}},
                                             {0x45, 15, {}},
                                             {0x10b, 15, {}},
                                             {0x135, 15, {}},
                                             {0x136, 15, {}},
                                             {0x2b, 16, gcBUS_LODGINGSubStyles},
                                             {0x10c, 16, gcBUS_LODGINGSubStyles},
                                             {0x2e, 7, gcBUS_SHOPPINGSubStyles},
                                             {0x10f, 7, gcBUS_SHOPPINGSubStyles},
                                             {0x40, 32, {}},
                                             {0x41, 31, {}},
                                             {0x42, 39, {}},
                                             {0x43, 2, {}},
                                             {0x44, 14, {}},
                                             {0x46, 6, {}},
                                             {0x47, 27, {}},
                                             {0x48, 3, {}},
                                             {0x49, 5, {}},
                                             {0x4a, 25, {}},
                                             {0x4b, 4, {}},
                                             {0x4c, 63, {}},
                                             {0x4d, 34, {}},
                                             {0x4f, 37, {}},
                                             {0x50, 30, {}},
                                             {0x51, 35, {}},
                                             {0x52, 36, {}},
                                             {0x53, 38, {}},
                                             {0x54, 40, {}},
                                             {0x55, 28, {}},
                                             {0x57, 29, {}},
                                             {0x59, 8, gcAIRPORTSubStyles},
                                             {0x72, 1, gcAIRPORT_DGMSubStyles},
                                             {0x5d, 45, {}},
                                             {0x5e, 44, {}},
                                             {0x64, 76, gcGPN_MANMADESubStyles},
                                             {0x66, 76, gcGPN_LANDSubStyles},
                                             {0x109, 1, gcFHS_POINTSubStyles},
                                             {0x101, 114, {}},
                                             {0x102, 88, gcMARINE_BUOYSubStyles},
                                             {0x103, 87, gcHEIGHT_DEPTHSubStyles},
                                             {0x104, 129, gcISOLATED_DGRSubStyles},
                                             {0x107, 1, gcMISC_POINTSubStyles},
                                             {0x108, 113, {}},
                                             {0x13b, 1, gcCNTR_LABELSubStyles}};

// The key is a map's local symbol number and starts at 0, so local symbol 0 is an ordinary entry
// with image 167. An entry with image 0, such as 7 or 9, acts the same as a number that is not
// listed, such as 96 or 97: LookupSymbolImage takes no override from it and goes on. Several
// numbers may share an image, as 103 to 106 share 257.
constexpr std::pair<unsigned int, int> gcOverrideStyles[] = {
    {0, 167},   {1, 168},   {2, 216},   {3, 193},   {4, 175},   {5, 199},   {6, 207},   {7, 0},
    {8, 247},   {9, 0},     {10, 277},  {11, 244},  {12, 259},  {13, 235},  {14, 171},  {15, 4},
    {16, 263},  {17, 206},  {18, 188},  {19, 237},  {20, 218},  {21, 235},  {22, 250},  {23, 179},
    {24, 266},  {25, 252},  {26, 177},  {27, 187},  {28, 196},  {29, 211},  {30, 224},  {31, 264},
    {32, 246},  {33, 203},  {34, 189},  {35, 229},  {36, 227},  {37, 183},  {38, 202},  {39, 195},
    {40, 208},  {41, 0},    {42, 255},  {43, 219},  {44, 284},  {45, 287},  {46, 283},  {47, 256},
    {48, 233},  {49, 133},  {50, 133},  {51, 279},  {52, 104},  {53, 249},  {54, 262},  {55, 4},
    {56, 231},  {57, 265},  {58, 214},  {59, 200},  {60, 251},  {61, 220},  {62, 243},  {63, 238},
    {64, 269},  {65, 242},  {66, 215},  {67, 182},  {68, 181},  {69, 180},  {70, 201},  {71, 173},
    {72, 174},  {73, 241},  {74, 248},  {75, 240},  {76, 236},  {77, 236},  {78, 185},  {79, 230},
    {80, 236},  {81, 264},  {82, 172},  {83, 190},  {84, 253},  {85, 0},    {86, 236},  {87, 0},
    {88, 288},  {89, 261},  {90, 213},  {91, 254},  {92, 226},  {93, 289},  {94, 197},  {95, 246},
    {98, 217},  {99, 235},  {100, 171}, {101, 176}, {102, 186}, {103, 257}, {104, 257}, {105, 257},
    {106, 257}, {107, 225}, {108, 177}, {109, 184}, {110, 212}, {111, 191}, {112, 177}, {113, 177},
    {114, 266}, {115, 225}, {116, 0},   {117, 165}, {118, 267}, {119, 221}, {120, 221}, {121, 0},
    {122, 204}, {123, 104}, {124, 104}, {125, 0},   {126, 249}, {127, 269}, {128, 277}};

// Just two types are listed, so this set answers image 1 for any other type and does not fall back
// to the default rows.
constexpr StyleRow_t gcNoaaStyleRows[] = {{0x101, 271, gcNoaaLightSubStyles},
                                          {0x102, 276, gcNoaaBuoySubStyles}};
// The buoy default (subtypes 25 and above) is the NOAA one, 276.
constexpr StyleRow_t gcIalaStyleRows[] = {{0x101, 271, gcIalaLightSubStyles},
                                          {0x102, 276, gcIalaBuoySubStyles}};

// Makes one inner table per row, then wraps them in an outer table keyed by type. An empty
// sub-style span passes a count of 0, which leaves the inner table with nothing but its default.
PointStyles_t BuildPointStyles(std::span<const StyleRow_t> rows)
{
    std::vector<std::pair<unsigned short, InnerStyles_t>> types;
    types.reserve(rows.size());
    for (const StyleRow_t& row : rows)
        types.emplace_back(row.mType, InnerStyles_t(row.mDefaultImage, row.mSubStyles.data(),
                                                    row.mSubStyles.size()));
    // The outer default is itself a table without entries, so the second search works for an
    // unlisted type too: type 0x13 with subtype 5 finds this table, and that gives image 1.
    return PointStyles_t(InnerStyles_t(gcUnlistedTypeImage, nullptr, 0), types.data(),
                         types.size());
}

const PointStyles_t& PointStyles()
{
    // Being local to the function, the table is built on the first call and not during static
    // initialisation, so code that runs early in another source file can still use it. Later calls
    // return the same object.
    static const PointStyles_t styles = BuildPointStyles(gcDefaultStyleRows);
    return styles;
}

const glo::LookupTable_t<unsigned int, int>& OverrideStyles()
{
    // One level is enough here because a local symbol number has no subtype. The first argument,
    // 0, is the answer for a number that is not listed.
    static const glo::LookupTable_t<unsigned int, int> styles(0, gcOverrideStyles,
                                                              std::size(gcOverrideStyles));
    return styles;
}

const PointStyles_t& NoaaPointStyles()
{
    static const PointStyles_t styles = BuildPointStyles(gcNoaaStyleRows);
    return styles;
}

const PointStyles_t& IALAPointStyles()
{
    // InitializeSymbolTables does not call this function, so the first IALA look-up pays for the
    // building.
    static const PointStyles_t styles = BuildPointStyles(gcIalaStyleRows);
    return styles;
}
} // namespace

int LookupOverrideSymbolImage(unsigned int symbol)
{
    return OverrideStyles().find(symbol);
}

int LookupDefaultSymbolImage(std::uint16_t type, std::uint8_t subtype)
{
    // Both searches fall back on their own. For type 0x2c, subtype 4 gives 144 and the unlisted
    // subtype 9 gives the type's default 76.
    return PointStyles().find(type).find(subtype);
}

int LookupNoaaSymbolImage(std::uint16_t type, std::uint8_t subtype)
{
    // For example, type 0x102 with subtype 19 gives 274, with subtype 30 the row's default 276,
    // and type 0x104 gives 1 whatever its subtype.
    return NoaaPointStyles().find(type).find(subtype);
}

int LookupIALASymbolImage(std::uint16_t type, std::uint8_t subtype)
{
    // The same two steps on the IALA rows: type 0x102 with subtype 19 gives 272 here.
    return IALAPointStyles().find(type).find(subtype);
}

void InitializeSymbolTables()
{
    // The returned references are dropped, since the call itself does the building. A repeated
    // call finds the tables made and changes nothing.
    PointStyles();
    OverrideStyles();
    NoaaPointStyles();
}
} // namespace map
