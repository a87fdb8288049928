#pragma once
// The map display's palette and its day colour table: the colours every table that draws
// takes its colours from (brushes, pens, the light and buoy colours, the overlay pens).

#include "GDI/gdi_Color.h"
#include "GDI/gdi_OverlayColors.h"

namespace map
{
// Each source file has its own copy; every other colour is one object of the program, made
// during static initialisation.
const gdi::Color_t gcTransparent(0, 0, 0, 0);
extern const gdi::Color_t gcBlack;
extern const gdi::Color_t gcBlue;
extern const gdi::Color_t gcBrown;
extern const gdi::Color_t gcCyan;
extern const gdi::Color_t gcDarkGray;
extern const gdi::Color_t gcDarkGreen;
extern const gdi::Color_t gcDarkBlue;
extern const gdi::Color_t gcLightBlue;
extern const gdi::Color_t gcLightBrown;
extern const gdi::Color_t gcLightGray;
extern const gdi::Color_t gcLightGreen;
extern const gdi::Color_t gcLightRed;
extern const gdi::Color_t gcLightYellow;
extern const gdi::Color_t gcMediumBlue;
extern const gdi::Color_t gcMediumDarkBlue;
extern const gdi::Color_t gcMediumGray;
extern const gdi::Color_t gcRed;
extern const gdi::Color_t gcVeryLightGray;
extern const gdi::Color_t gcWhite;
extern const gdi::Color_t gcYellow;
extern const gdi::Color_t gcPeach;
extern const gdi::Color_t gcMediumGreen;
extern const gdi::Color_t gcBlueDepth1;
extern const gdi::Color_t gcBlueDepth2;
extern const gdi::Color_t gcBlueDepth3;
extern const gdi::Color_t gcBlueDepth4;
extern const gdi::Color_t gcBlueDepth5;
extern const gdi::Color_t gcDarkBlueDepth1;
extern const gdi::Color_t gcDarkBlueDepth2;
extern const gdi::Color_t gcDarkBlueDepth3;
extern const gdi::Color_t gcDarkBlueDepth4;
extern const gdi::Color_t gcDarkBlueDepth5;
extern const gdi::Color_t gcG2Intertidal;
extern const gdi::Color_t gcG2IsoDepth1;
extern const gdi::Color_t gcG2IsoDepth2;
extern const gdi::Color_t gcG2IsoDepth3;
extern const gdi::Color_t gcG2IsoDepth4;
extern const gdi::Color_t gcG2IsoDepth5;
extern const gdi::Color_t gcG2DarkIntertidal;
extern const gdi::Color_t gcG2DarkIsoDepth1;
extern const gdi::Color_t gcG2DarkIsoDepth2;
extern const gdi::Color_t gcG2DarkIsoDepth3;
extern const gdi::Color_t gcG2DarkIsoDepth4;
extern const gdi::Color_t gcG2DarkIsoDepth5;
extern const gdi::Color_t gcG2StillWater;
extern const gdi::Color_t gcMarineMapGrey;
extern const gdi::Color_t gcMarineMapBlue;
extern const gdi::Color_t gcMarineMapGreen;
extern const gdi::Color_t gcMarineMapLighterBlue;
extern const gdi::Color_t gcMarineMapRed;
extern const gdi::Color_t gcMarineMapMagenta;
extern const gdi::Color_t gcMarineMapYellow;
extern const gdi::Color_t gcMarineMapOrange;
extern const gdi::Color_t gcMarineMapLightBlue;
extern const gdi::Color_t gcMarineMapDarkBrown;
extern const gdi::Color_t gcMarineMapLightestBlue;
extern const gdi::Color_t gcMarineMapLightGreen;
extern const gdi::Color_t gcMarineMapLightMagenta;
extern const gdi::Color_t gcMarineMapLightBrown;
extern const gdi::Color_t gcMarineMapPurple;
extern const gdi::Color_t gcMarineGray;
extern const gdi::Color_t gcMarineResidential;
extern const gdi::Color_t gcMarineContour;
extern const gdi::Color_t gcMarineLand;
extern const gdi::Color_t gcMarineLandUrban;
extern const gdi::Color_t gcMarineBridge;
extern const gdi::Color_t gcMarineFishingContour;
extern const gdi::Color_t gcMarineNightGray;
extern const gdi::Color_t gcMarineResidentialNight;
extern const gdi::Color_t gcMarineLandNight;
extern const gdi::Color_t gcMarineLandUrbanNight;
extern const gdi::Color_t gcMarineBridgeNight;
extern const gdi::Color_t gcDarkDarkGreen;
extern const gdi::Color_t gcLightBlueGreen;
extern const gdi::Color_t gcLightBlueGray;
extern const gdi::Color_t gcOrange;
extern const gdi::Color_t gcMediumLightYellow;
extern const gdi::Color_t gcMediumDarkGreen;
extern const gdi::Color_t gcViolet;
extern const gdi::Color_t gcAmber;
extern const gdi::Color_t gcGold;
extern const gdi::Color_t gcPastelYellow;
extern const gdi::Color_t gcPastelRed;
extern const gdi::Color_t gcSelectionGray;
extern const gdi::Color_t gcSelectionBlue;
extern const gdi::Color_t gcSubselectionColor;
extern const gdi::Color_t gcMeasurementAreaFill;
extern const gdi::Color_t gcMeasurementClosingLine;
// The overlay colours are those of the overlay writer (gdi_OverlayColors.h).
using gdi::gcOverlaySelectionFill;
using gdi::gcOverlaySelectionStroke;
extern const gdi::Color_t gcOverlaySelectionClosingLine;
using gdi::gcOverlayCoverageFill;
extern const gdi::Color_t gcMiscAreaColor;
extern const gdi::Color_t gcMiscAreaNightColor;
extern const gdi::Color_t gcNamedTrailColor;
extern const gdi::Color_t gcBubbleBackgroundFillColor;

// The colour of a map colour code: codes 0 to 20 of the day colour table. Any other code is
// a programming error and halts the program; map data reaches its colours through the light
// and buoy tables (map_ColorReplacementTable.h), which have fallbacks, never through here.
gdi::Color_t LookupColor(unsigned char code);
// The colour's red, green and blue with the given alpha; its own alpha is ignored.
gdi::Color_t AlphaColor(unsigned char alpha, gdi::Color_t colour);
// Builds the day colour table now rather than on the first look-up.
void InitializeColorTables();
} // namespace map
