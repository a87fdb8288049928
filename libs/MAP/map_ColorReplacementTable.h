#pragma once
// The colours that repaint the key colours of the marine light and buoy template images, by
// the colour code that the map data gives the light or the buoy. Every code that map data can
// carry has an answer.

#include "GDI/gdi_Color.h"

#include <array>
#include <cstdint>

namespace map
{
class ColorReplacementTable_t
{
public:
    // Colour values (0xAARRGGBB) for a light template's magenta, blue and dark red.
    struct LightColors_t
    {
        LightColors_t(gdi::Color_t first, gdi::Color_t second, gdi::Color_t third);
        bool operator==(const LightColors_t&) const = default;

        std::array<std::uint32_t, 3> mValues;
    };

    // Colour values for a buoy or beacon template's yellow, cyan, red and green.
    struct BouyColors_t
    {
        BouyColors_t(gdi::Color_t first, gdi::Color_t second, gdi::Color_t third,
                     gdi::Color_t fourth);
        bool operator==(const BouyColors_t&) const = default;

        std::array<std::uint32_t, 4> mValues;
    };

    // Codes 0 (unlit) to 8. Any other code logs "Unknown light color. Substituting unlit."
    // and answers the unlit colours (all transparent).
    const LightColors_t& LightColors(unsigned char code) const;
    // Codes 0 to 47. Any other code answers code 0 (all white), silently.
    const BouyColors_t& BouyColors(unsigned char code) const;
};

// The process-wide table, built on first use; any thread may read it.
const ColorReplacementTable_t& ColorReplacementTable();
// Builds the light table, the buoy table and the process-wide object now.
void InitializeColorReplacementTable();
} // namespace map
