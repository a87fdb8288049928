/*
 * Answers a light or buoy colour code with the set of colour values to paint into a template
 * image. Constant rows of palette addresses are turned into two maps, each built on its first use
 * and only read afterwards. The look-ups return references into these maps, and an unknown code
 * gets the entry of code 0, so row 0 must stay in both tables. ColorReplacementTable_t has no data
 * of its own; its methods read the shared maps. The first use must come after static
 * initialisation, because building copies the palette colours.
 */
#include "MAP/map_ColorReplacementTable.h"

#include "MAP/map_Color.h"

#include "ERR/err_NonFatalError.h"

#include <map>
#include <string>

namespace map
{
namespace
{
struct LightColorRow_t
{
    unsigned char mCode;
    // In the order of the template's key colours: magenta, blue, dark red. Codes 1 to 8 differ in
    // the first colour alone, the other two being black and white; code 1 paints magenta red, blue
    // black and dark red white.
    const gdi::Color_t* mColors[3];
};

struct BuoyColorRow_t
{
    unsigned char mCode;
    // In the order yellow, cyan, red, green. The order carries the pattern: code 13 paints yellow
    // and green black, and cyan and red yellow.
    const gdi::Color_t* mColors[4];
};

// The rows point at the palette; the tables copy the colours when they are built.
const LightColorRow_t gcLightColorRows[] = {
    {0, {&gcTransparent, &gcTransparent, &gcTransparent}},
    {1, {&gcRed, &gcBlack, &gcWhite}},
    {2, {&gcMarineMapGreen, &gcBlack, &gcWhite}},
    {3, {&gcWhite, &gcBlack, &gcWhite}},
    {4, {&gcBlue, &gcBlack, &gcWhite}},
    {5, {&gcYellow, &gcBlack, &gcWhite}},
    {6, {&gcViolet, &gcBlack, &gcWhite}},
    {7, {&gcAmber, &gcBlack, &gcWhite}},
    {8, {&gcOrange, &gcBlack, &gcWhite}},
};

// Codes may share their colours, so a code cannot be told from its colours: 0, 4 and 26 are all
// white, and 15 and 20 are equal. Code 45 is the only row with three different colours.
const BuoyColorRow_t gcBuoyColorRows[] = {
    {0, {&gcWhite, &gcWhite, &gcWhite, &gcWhite}},
    {1, {&gcRed, &gcRed, &gcRed, &gcRed}},
    {2, {&gcMarineMapGreen, &gcMarineMapGreen, &gcMarineMapGreen, &gcMarineMapGreen}},
    {3, {&gcYellow, &gcYellow, &gcYellow, &gcYellow}},
    {4, {&gcWhite, &gcWhite, &gcWhite, &gcWhite}},
    {5, {&gcBlack, &gcBlack, &gcBlack, &gcBlack}},
    {6, {&gcBlack, &gcBlack, &gcYellow, &gcYellow}},
    {7, {&gcWhite, &gcWhite, &gcRed, &gcRed}},
    {8, {&gcBlack, &gcBlack, &gcRed, &gcRed}},
    {9, {&gcWhite, &gcWhite, &gcMarineMapGreen, &gcMarineMapGreen}},
    {10, {&gcRed, &gcRed, &gcYellow, &gcYellow}},
    {11, {&gcRed, &gcRed, &gcMarineMapGreen, &gcMarineMapGreen}},
    {12, {&gcOrange, &gcOrange, &gcOrange, &gcOrange}},
    {13, {&gcBlack, &gcYellow, &gcYellow, &gcBlack}},
    {14, {&gcYellow, &gcYellow, &gcBlack, &gcBlack}},
    {15, {&gcYellow, &gcBlack, &gcBlack, &gcYellow}},
    {16, {&gcRed, &gcRed, &gcWhite, &gcWhite}},
    {17, {&gcMarineMapGreen, &gcRed, &gcRed, &gcMarineMapGreen}},
    {18, {&gcRed, &gcMarineMapGreen, &gcMarineMapGreen, &gcRed}},
    {19, {&gcBlack, &gcRed, &gcRed, &gcBlack}},
    {20, {&gcYellow, &gcBlack, &gcBlack, &gcYellow}},
    {21, {&gcMarineMapGreen, &gcMarineMapGreen, &gcRed, &gcRed}},
    {22, {&gcBlack, &gcBlack, &gcWhite, &gcWhite}},
    {23, {&gcWhite, &gcWhite, &gcOrange, &gcOrange}},
    {24, {&gcOrange, &gcOrange, &gcWhite, &gcWhite}},
    {25, {&gcMarineMapGreen, &gcMarineMapGreen, &gcWhite, &gcWhite}},
    {26, {&gcWhite, &gcWhite, &gcWhite, &gcWhite}},
    {27, {&gcOrange, &gcOrange, &gcBlack, &gcBlack}},
    {28, {&gcBlue, &gcBlue, &gcBlue, &gcBlue}},
    {29, {&gcBlue, &gcBlue, &gcWhite, &gcWhite}},
    {30, {&gcRed, &gcYellow, &gcYellow, &gcRed}},
    {31, {&gcRed, &gcOrange, &gcOrange, &gcRed}},
    {32, {&gcYellow, &gcYellow, &gcRed, &gcRed}},
    {33, {&gcWhite, &gcMarineMapGreen, &gcMarineMapGreen, &gcWhite}},
    {34, {&gcRed, &gcWhite, &gcWhite, &gcRed}},
    {35, {&gcMarineMapGreen, &gcWhite, &gcWhite, &gcMarineMapGreen}},
    {36, {&gcWhite, &gcWhite, &gcBlack, &gcBlack}},
    {37, {&gcWhite, &gcRed, &gcRed, &gcWhite}},
    {38, {&gcBlack, &gcBlack, &gcOrange, &gcOrange}},
    {39, {&gcRed, &gcRed, &gcBlack, &gcBlack}},
    {40, {&gcMarineMapGreen, &gcMarineMapGreen, &gcYellow, &gcYellow}},
    {41, {&gcBlack, &gcBlack, &gcMarineMapGreen, &gcMarineMapGreen}},
    {42, {&gcBlack, &gcWhite, &gcWhite, &gcBlack}},
    {43, {&gcWhite, &gcBlack, &gcBlack, &gcWhite}},
    {44, {&gcYellow, &gcYellow, &gcWhite, &gcWhite}},
    {45, {&gcRed, &gcMarineMapGreen, &gcMarineMapGreen, &gcYellow}},
    {46, {&gcLightGray, &gcLightGray, &gcLightGray, &gcLightGray}},
    {47, {&gcOrange, &gcOrange, &gcYellow, &gcYellow}},
};

using LightColorTable_t = std::map<unsigned char, ColorReplacementTable_t::LightColors_t>;
using BuoyColorTable_t = std::map<unsigned char, ColorReplacementTable_t::BouyColors_t>;

// Built by the first caller, with any other thread waiting until it is complete. Nothing changes
// the map later, so references to its entries stay valid until the program's statics are
// destroyed.
const LightColorTable_t& LightColorTable()
{
    static const LightColorTable_t table = []
    {
        LightColorTable_t built;
        // The palette is read here, through the row's pointers; the map then holds plain values
        // and no longer depends on the palette objects.
        for (const LightColorRow_t& row : gcLightColorRows)
            built.emplace(row.mCode, ColorReplacementTable_t::LightColors_t(
                                         *row.mColors[0], *row.mColors[1], *row.mColors[2]));
        return built;
    }();
    return table;
}

// Works as LightColorTable does, with four colours to a row.
const BuoyColorTable_t& BuoyColorTable()
{
    static const BuoyColorTable_t table = []
    {
        BuoyColorTable_t built;
        for (const BuoyColorRow_t& row : gcBuoyColorRows)
            built.emplace(row.mCode,
                          ColorReplacementTable_t::BouyColors_t(*row.mColors[0], *row.mColors[1],
                                                                *row.mColors[2], *row.mColors[3]));
        return built;
    }();
    return table;
}

// Must name a row of the light table: the fallback look-up is dereferenced without a second check.
constexpr unsigned char gcUnlitLightCode = 0;
constexpr unsigned char gcFallbackBuoyCode = 0;
} // namespace

// Keeps packed values instead of colour objects: gcMarineMapGreen (255, 0, 200, 0) becomes
// 0xFF00C800, and gcTransparent becomes 0.
ColorReplacementTable_t::LightColors_t::LightColors_t(gdi::Color_t first, gdi::Color_t second,
                                                      gdi::Color_t third)
    : mValues{first.GetValue(), second.GetValue(), third.GetValue()}
{
}

ColorReplacementTable_t::BouyColors_t::BouyColors_t(gdi::Color_t first, gdi::Color_t second,
                                                    gdi::Color_t third, gdi::Color_t fourth)
    : mValues{first.GetValue(), second.GetValue(), third.GetValue(), fourth.GetValue()}
{
}

const ColorReplacementTable_t::LightColors_t&
ColorReplacementTable_t::LightColors(unsigned char code) const
{
    const LightColorTable_t& table = LightColorTable();
    auto found = table.find(code);
    // Code 9, for example, is reported and then answered with the entry of code 0, so the caller
    // gets a valid reference for every code.
    if (found == table.end())
    {
        // Drawing goes on with the light unlit.
        err::NonFatalError_t::Report(__FILE__, __LINE__,
                                     L"Unknown light color. Substituting unlit.", std::string());
        found = table.find(gcUnlitLightCode);
    }
    return found->second;
}

const ColorReplacementTable_t::BouyColors_t&
ColorReplacementTable_t::BouyColors(unsigned char code) const
{
    const BuoyColorTable_t& table = BuoyColorTable();
    const auto found = table.find(code);
    // Code 48 ends up at code 0, for example. at throws if the fallback row is gone, where
    // operator[] would not compile on the const map.
    return found == table.end() ? table.at(gcFallbackBuoyCode) : found->second;
}

const ColorReplacementTable_t& ColorReplacementTable()
{
    static const ColorReplacementTable_t table;
    return table;
}

void InitializeColorReplacementTable()
{
    // The order of these three calls does not matter, since none of them uses another's result. A
    // repeated call builds nothing again.
    LightColorTable();
    BuoyColorTable();
    ColorReplacementTable();
}
} // namespace map
