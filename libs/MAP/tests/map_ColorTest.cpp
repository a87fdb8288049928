/*
 * Pins the map palette and the conversion between detail levels and positions. Colours are
 * compared as 32-bit values with alpha in the top byte, then red, green and blue. The detail tests
 * go through the conversion in both directions, including the numbers that belong to no level, and
 * then check the table of names.
 */
#include "MAP/map_Color.h"
#include "MAP/map_Constants.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct DayColorCase_t
{
    unsigned char mCode;
    std::uint32_t mValue;
};

TEST(MapColor, DayColorCodesGiveTheirPaletteColours)
{
    const DayColorCase_t cases[] = {{0, 0xFFC8C8C8},  // marine grey 200, 200, 200
                                    {1, 0xFF0090FC},  // marine blue
                                    {8, 0xFF000000},  // black
                                    {14, 0xFFDCD494}, // marine light brown
                                    {16, 0xFF000000}, {17, 0xFF0000FF}, {18, 0xFF0000FF},
                                    {19, 0xFF0000FF}, {20, 0xFFFFFFFF}};
    // The code is a byte, so without the cast a failure would print it as a character.
    for (const DayColorCase_t& c : cases)
        EXPECT_EQ(map::LookupColor(c.mCode).GetValue(), c.mValue) << int(c.mCode);
}

TEST(MapColor, AnUndefinedColourCodeHalts)
{
    // In this style the child process starts the test program afresh instead of going on from a
    // fork, which holds up when other threads exist. 21 is the first code past the last defined
    // one, 20.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(map::LookupColor(21), "");
    EXPECT_DEATH(map::LookupColor(255), "");
}

TEST(MapColor, AlphaColorReplacesOnlyTheAlpha)
{
    // Opaque red 0xFFFF0000 keeps its red under alpha 0. In the next line alpha 200 is 0xC8 over
    // black.
    EXPECT_EQ(map::AlphaColor(0, map::gcRed).GetValue(), 0x00FF0000u);
    EXPECT_EQ(map::AlphaColor(200, map::gcSelectionGray).GetValue(), 0xC8000000u);
}

TEST(MapColor, PaletteTakesAlphaApartFromRedGreenBlue)
{
    EXPECT_EQ(map::gcTransparent.GetValue(), 0x00000000u);
    EXPECT_EQ(map::gcSubselectionColor.GetValue(), 0xE1FF9000u);
    // This fill and the bubble background share the colour FFC0FF and differ in alpha only: 0x40
    // is 64 and 0xC0 is 192.
    EXPECT_EQ(map::gcMeasurementAreaFill.GetValue(), 0x40FFC0FFu);
    EXPECT_EQ(map::gcBubbleBackgroundFillColor.GetValue(), 0xC0FFC0FFu);
    EXPECT_EQ(map::gcSelectionGray.GetValue(), map::gcOverlaySelectionStroke.GetValue());
    EXPECT_EQ(map::gcOverlaySelectionFill.GetValue(),
              map::gcOverlaySelectionClosingLine.GetValue());
    EXPECT_EQ(map::gcOverlayCoverageFill.GetValue(), 0x204A0000u);
    const gdi::Color_t* isoDepths[] = {&map::gcG2IsoDepth1, &map::gcG2IsoDepth2,
                                       &map::gcG2IsoDepth3, &map::gcG2IsoDepth4,
                                       &map::gcG2IsoDepth5};
    for (int n = 1; n <= 5; ++n)
    {
        // Red and green rise by 16 per depth, 160, 176, 192, 208 and 224, with blue held at 255. n
        // counts from 1, hence the n - 1 here and in the array index.
        const unsigned char step = static_cast<unsigned char>(160 + 16 * (n - 1));
        EXPECT_EQ(isoDepths[n - 1]->GetValue(), gdi::Color_t(step, step, 255).GetValue()) << n;
    }
}

TEST(MapDetail, PositionsAndLevelsConvertBothWays)
{
    // Pairs of level and position. Positions run from -3 to 3 without a gap, while levels jump, so
    // neither can be worked out from the other by an offset.
    const std::vector<std::pair<int, int>> levels = {{-4, -3}, {-2, -2}, {-1, -1}, {0, 0},
                                                     {2, 1},   {4, 2},   {7, 3}};
    for (const auto& [level, position] : levels)
    {
        EXPECT_EQ(map::MapDetailByIndex(position), level);
        EXPECT_EQ(map::IndexForMapDetail(static_cast<map::MapDetailLevels_t>(level)), position);
    }
    // A position that is no level's, or a level that is no position's, gives the middle.
    for (const int position : {-4, 4, 7, -1000})
        EXPECT_EQ(map::MapDetailByIndex(position), map::MapDetailMedium) << position;
    // These are the numbers between the levels and one past the highest. 7 is absent because it is
    // a level, although the loop above treats it as an unknown position.
    for (const int level : {-3, 1, 3, 5, 6, 8})
        EXPECT_EQ(map::IndexForMapDetail(static_cast<map::MapDetailLevels_t>(level)), 0) << level;
}

TEST(MapDetail, TableNamesTheSevenLevelsInOrder)
{
    // Copied into a vector so that one comparison covers order, numbers and names.
    std::vector<std::pair<int, std::wstring>> entries(map::MapDetailTable().begin(),
                                                      map::MapDetailTable().end());
    const std::vector<std::pair<int, std::wstring>> expected = {
        {-4, L"Lowest"}, {-2, L"Lower"}, {-1, L"Low"},   {0, L"Medium"},
        {2, L"High"},    {4, L"Higher"}, {7, L"Highest"}};
    EXPECT_EQ(entries, expected);
}
} // namespace
