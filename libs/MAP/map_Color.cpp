/*
 * Defines the palette as constant colours and builds from it a table that turns map colour codes
 * into colours. LookupColor reads the table through DayColorTable, which fills it on the first
 * call and returns the same map afterwards; InitializeColorTables just makes that first call
 * early. The palette is set during static initialisation, so a static initialiser in another
 * source file must not call either of them: the table could copy colours that are not set yet and
 * would keep them.
 */
#include "MAP/map_Color.h"

#include "GLO/glo_Assert.h"

#include <map>

namespace map
{
// The arguments are alpha, red, green and blue. Alpha 255 is opaque, and every entry before
// gcSelectionGray has it.
const gdi::Color_t gcBlack(255, 0, 0, 0);
const gdi::Color_t gcBlue(255, 0, 0, 255);
const gdi::Color_t gcBrown(255, 150, 115, 70);
const gdi::Color_t gcCyan(255, 0, 255, 255);
const gdi::Color_t gcDarkGray(255, 64, 64, 64);
const gdi::Color_t gcDarkGreen(255, 0, 96, 0);
const gdi::Color_t gcDarkBlue(255, 0, 0, 128);
const gdi::Color_t gcLightBlue(255, 140, 177, 215);
const gdi::Color_t gcLightBrown(255, 185, 148, 102);
const gdi::Color_t gcLightGray(255, 192, 192, 192);
const gdi::Color_t gcLightGreen(255, 185, 215, 170);
const gdi::Color_t gcLightRed(255, 255, 200, 200);
const gdi::Color_t gcLightYellow(255, 255, 255, 230);
const gdi::Color_t gcMediumBlue(255, 60, 157, 255);
const gdi::Color_t gcMediumDarkBlue(255, 0, 128, 255);
const gdi::Color_t gcMediumGray(255, 128, 128, 128);
const gdi::Color_t gcRed(255, 255, 0, 0);
const gdi::Color_t gcVeryLightGray(255, 235, 235, 235);
const gdi::Color_t gcWhite(255, 255, 255, 255);
const gdi::Color_t gcYellow(255, 255, 255, 0);
const gdi::Color_t gcPeach(255, 255, 240, 210);
// Green at full strength, so it is brighter than gcMarineMapGreen, whose green is 200.
const gdi::Color_t gcMediumGreen(255, 0, 255, 0);
// The five steps get lighter from 1 to 5: blue stays at 255 while red rises from 0 to 206 and
// green from 191 to 255.
const gdi::Color_t gcBlueDepth1(255, 0, 191, 255);
const gdi::Color_t gcBlueDepth2(255, 85, 213, 255);
const gdi::Color_t gcBlueDepth3(255, 123, 232, 255);
const gdi::Color_t gcBlueDepth4(255, 165, 243, 255);
const gdi::Color_t gcBlueDepth5(255, 206, 255, 255);
const gdi::Color_t gcDarkBlueDepth1(255, 51, 51, 204);
const gdi::Color_t gcDarkBlueDepth2(255, 0, 0, 204);
const gdi::Color_t gcDarkBlueDepth3(255, 51, 51, 153);
const gdi::Color_t gcDarkBlueDepth4(255, 0, 51, 153);
const gdi::Color_t gcDarkBlueDepth5(255, 0, 0, 153);
const gdi::Color_t gcG2Intertidal(255, 152, 192, 100);
// Red and green rise together by 16 a step, from 160 to 224, with blue held at 255, so a higher
// number is a paler blue.
const gdi::Color_t gcG2IsoDepth1(255, 160, 160, 255);
const gdi::Color_t gcG2IsoDepth2(255, 176, 176, 255);
const gdi::Color_t gcG2IsoDepth3(255, 192, 192, 255);
const gdi::Color_t gcG2IsoDepth4(255, 208, 208, 255);
const gdi::Color_t gcG2IsoDepth5(255, 224, 224, 255);
const gdi::Color_t gcG2DarkIntertidal(255, 90, 106, 66);
// This series runs the other way from gcG2IsoDepth: all three components fall at each step, so a
// higher number is darker.
const gdi::Color_t gcG2DarkIsoDepth1(255, 139, 157, 203);
const gdi::Color_t gcG2DarkIsoDepth2(255, 111, 130, 177);
const gdi::Color_t gcG2DarkIsoDepth3(255, 90, 109, 155);
const gdi::Color_t gcG2DarkIsoDepth4(255, 73, 91, 135);
const gdi::Color_t gcG2DarkIsoDepth5(255, 54, 72, 116);
const gdi::Color_t gcG2StillWater(255, 173, 193, 232);
// The gcMarineMap colours fill codes 0 to 14 of the day table, except code 8, which is black;
// gcMarineMapPurple has no code. The light and buoy tables also use gcMarineMapGreen, so a change
// to it shows there too.
const gdi::Color_t gcMarineMapGrey(255, 200, 200, 200);
const gdi::Color_t gcMarineMapBlue(255, 0, 144, 252);
const gdi::Color_t gcMarineMapGreen(255, 0, 200, 0);
// Three similar names in order of paleness, by their red component: LightBlue 120, LighterBlue
// 160, LightestBlue 200.
const gdi::Color_t gcMarineMapLighterBlue(255, 160, 240, 252);
const gdi::Color_t gcMarineMapRed(255, 252, 56, 64);
const gdi::Color_t gcMarineMapMagenta(255, 228, 0, 228);
const gdi::Color_t gcMarineMapYellow(255, 252, 220, 0);
const gdi::Color_t gcMarineMapOrange(255, 252, 104, 0);
const gdi::Color_t gcMarineMapLightBlue(255, 120, 228, 252);
const gdi::Color_t gcMarineMapDarkBrown(255, 120, 68, 0);
const gdi::Color_t gcMarineMapLightestBlue(255, 200, 252, 252);
const gdi::Color_t gcMarineMapLightGreen(255, 192, 240, 188);
const gdi::Color_t gcMarineMapLightMagenta(255, 252, 180, 252);
const gdi::Color_t gcMarineMapLightBrown(255, 220, 212, 148);
const gdi::Color_t gcMarineMapPurple(255, 185, 0, 170);
const gdi::Color_t gcMarineGray(255, 90, 90, 90);
const gdi::Color_t gcMarineResidential(255, 0, 128, 0);
const gdi::Color_t gcMarineContour(255, 144, 112, 0);
const gdi::Color_t gcMarineLand(255, 232, 224, 100);
const gdi::Color_t gcMarineLandUrban(255, 216, 168, 80);
const gdi::Color_t gcMarineBridge(255, 128, 112, 64);
const gdi::Color_t gcMarineFishingContour(255, 135, 164, 164);
const gdi::Color_t gcMarineNightGray(255, 59, 59, 59);
const gdi::Color_t gcMarineResidentialNight(255, 0, 83, 0);
const gdi::Color_t gcMarineLandNight(255, 116, 106, 50);
const gdi::Color_t gcMarineLandUrbanNight(255, 97, 69, 38);
const gdi::Color_t gcMarineBridgeNight(255, 60, 52, 28);
const gdi::Color_t gcDarkDarkGreen(255, 0, 90, 0);
const gdi::Color_t gcLightBlueGreen(255, 0, 128, 128);
const gdi::Color_t gcLightBlueGray(255, 145, 177, 196);
const gdi::Color_t gcOrange(255, 255, 128, 0);
const gdi::Color_t gcMediumLightYellow(255, 255, 255, 176);
const gdi::Color_t gcMediumDarkGreen(255, 0, 160, 0);
const gdi::Color_t gcViolet(255, 128, 64, 192);
const gdi::Color_t gcAmber(255, 192, 144, 64);
const gdi::Color_t gcGold(255, 250, 170, 45);
const gdi::Color_t gcPastelYellow(255, 255, 245, 120);
const gdi::Color_t gcPastelRed(255, 255, 128, 128);
// Black with alpha 150, not a gray: the gray appears when it is blended. Over white, each
// component becomes 255 * (1 - 150 / 255) = 105.
const gdi::Color_t gcSelectionGray(150, 0, 0, 0);
const gdi::Color_t gcSelectionBlue(255, 56, 117, 215);
const gdi::Color_t gcSubselectionColor(225, 255, 144, 0);
// Alpha 64 of 255 is about a quarter, so the map stays visible under the fill.
const gdi::Color_t gcMeasurementAreaFill(64, 255, 192, 255);
const gdi::Color_t gcMeasurementClosingLine(224, 220, 180, 220);
const gdi::Color_t gcOverlaySelectionClosingLine(128, 128, 192, 255);
const gdi::Color_t gcMiscAreaColor(255, 100, 119, 134);
const gdi::Color_t gcMiscAreaNightColor(255, 63, 72, 90);
const gdi::Color_t gcNamedTrailColor(255, 40, 0, 175);
const gdi::Color_t gcBubbleBackgroundFillColor(192, 255, 192, 255);

namespace
{
// Ties a code to a palette entry by address. The address is fixed before the colour object is
// constructed, so the rows can be set up at any time; only reading through them has to wait.
struct DayColorRow_t
{
    unsigned char mCode;
    // Must not be null, as the build of the table dereferences it unchecked.
    const gdi::Color_t* mColor;
};

const std::map<unsigned char, gdi::Color_t>& DayColorTable()
{
    // The rows point at the palette, so the table copies the colours only when it is built,
    // after static initialisation.
    static const DayColorRow_t rows[] = {{0, &gcMarineMapGrey},
                                         {1, &gcMarineMapBlue},
                                         {2, &gcMarineMapGreen},
                                         {3, &gcMarineMapLighterBlue},
                                         {4, &gcMarineMapRed},
                                         {5, &gcMarineMapMagenta},
                                         {6, &gcMarineMapYellow},
                                         {7, &gcMarineMapOrange},
                                         {8, &gcBlack},
                                         {9, &gcMarineMapLightBlue},
                                         {10, &gcMarineMapDarkBrown},
                                         {11, &gcMarineMapLightestBlue},
                                         {12, &gcMarineMapLightGreen},
                                         {13, &gcMarineMapLightMagenta},
                                         {14, &gcMarineMapLightBrown},
                                         {15, &gcWhite},
                                         {16, &gcBlack},
                                         {17, &gcBlue},
                                         {18, &gcBlue},
                                         {19, &gcBlue},
                                         {20, &gcWhite}};
    // A local static is initialised once, even when several threads make the first call together.
    // The map is only read after that, so look-ups need no lock.
    static const std::map<unsigned char, gdi::Color_t> table = []
    {
        std::map<unsigned char, gdi::Color_t> built;
        // emplace leaves an existing key alone, so of two rows with the same code the first would
        // count and the second would be dropped without notice.
        for (const DayColorRow_t& row : rows)
            built.emplace(row.mCode, *row.mColor);
        return built;
    }();
    return table;
}
} // namespace

// The colour is returned by value, so a caller can change its copy without touching the table.
// Code 17, for example, finds gcBlue, while code 21 is past the last row and throws.
gdi::Color_t LookupColor(unsigned char code)
{
    const auto& table = DayColorTable();
    const auto found = table.find(code);
    if (found == table.end())
        throw glo::Assert_t(__FILE__, __LINE__);
    return found->second;
}

gdi::Color_t AlphaColor(unsigned char alpha, gdi::Color_t colour)
{
    // AlphaColor(64, gcRed) gives 64, 255, 0, 0. An alpha already in the colour is replaced, not
    // multiplied.
    return gdi::Color_t(alpha, colour.GetRed(), colour.GetGreen(), colour.GetBlue());
}

void InitializeColorTables()
{
    // The returned map is not needed here. A repeated call finds the table built and does nothing
    // more.
    DayColorTable();
}
} // namespace map
