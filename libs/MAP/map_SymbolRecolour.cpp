/*
 * Composes a marine symbol by passing each pixel of a template through a rule and writing the
 * answers to a new image of the same size. The rules are plain functions of a pixel and the chosen
 * colours or danger code, so RecolourImage can take whichever rule the caller binds. They share
 * Key to recognise the template's key colours.
 */
#include "MAP/map_SymbolRecolour.h"

#include "GDI/gdi_DibSection.h"

namespace map
{
namespace
{
constexpr std::uint32_t gcKeyMagenta = 0xFF00FF;
constexpr std::uint32_t gcKeyBlue = 0x0000FF;
constexpr std::uint32_t gcKeyDarkRed = 0x800000;
constexpr std::uint32_t gcKeyYellow = 0xFFFF00;
constexpr std::uint32_t gcKeyCyan = 0x00FFFF;
constexpr std::uint32_t gcKeyRed = 0xFF0000;
constexpr std::uint32_t gcKeyGreen = 0x00FF00;
constexpr std::uint32_t gcOpaqueBlack = 0xFF000000;
constexpr std::uint32_t gcTransparentPixel = 0x00000000;
// The danger symbol whose code-2 form hides all three keys.
constexpr int gcDangerAllHidden = 133;

// Drops the alpha byte, so 0xFFFF00FF gives 0xFF00FF and matches magenta. The match is exact: a
// premultiplied half-transparent magenta, 0x80800080, gives 0x800080 and is no key.
std::uint32_t Key(std::uint32_t pixel)
{
    return pixel & 0x00FFFFFF;
}
} // namespace

std::uint32_t LightPixel(std::uint32_t pixel, const ColorReplacementTable_t::LightColors_t& light)
{
    switch (Key(pixel))
    {
    case gcKeyMagenta:
        return light.mValues[0];
    case gcKeyBlue:
        return light.mValues[1];
    case gcKeyDarkRed:
        return light.mValues[2];
    default:
        return pixel;
    }
}

std::uint32_t BuoyPixel(std::uint32_t pixel, const ColorReplacementTable_t::LightColors_t& light,
                        const ColorReplacementTable_t::BouyColors_t& buoy)
{
    switch (Key(pixel))
    {
    case gcKeyYellow:
        return buoy.mValues[0];
    case gcKeyCyan:
        return buoy.mValues[1];
    case gcKeyRed:
        return buoy.mValues[2];
    case gcKeyGreen:
        return buoy.mValues[3];
    default:
        // The light keys are tried last; the two key sets do not overlap, so the order changes no
        // result.
        return LightPixel(pixel, light);
    }
}

std::uint32_t DangerPixel(std::uint32_t pixel, std::uint8_t code, int symbol)
{
    const std::uint32_t key = Key(pixel);
    if (key != gcKeyBlue && key != gcKeyGreen && key != gcKeyRed)
        return pixel;
    // Code 5 blackens blue and green and hides red.
    if (code == 5)
        return key == gcKeyRed ? gcTransparentPixel : gcOpaqueBlack;
    if (code == 2 && symbol == gcDangerAllHidden)
        return gcTransparentPixel;
    if (code == 2)
        return key == gcKeyGreen ? gcTransparentPixel : gcOpaqueBlack;
    // Codes other than 2 and 5 keep just the blue parts: blue turns black, green and red vanish.
    return key == gcKeyBlue ? gcOpaqueBlack : gcTransparentPixel;
}

glo::AutoPtr<gdi::CoreGraphicsImage_t>
RecolourImage(const gdi::CoreGraphicsImage_t& image,
              const std::function<std::uint32_t(std::uint32_t)>& rule)
{
    gdi::DibSection_t source;
    source.CreateFromBitmap(image);
    gdi::DibSection_t result;
    result.Create(source.Width(), source.Height());
    const unsigned long count = source.Width() * source.Height();
    // The rule sees one pixel without its position, and both sections have equal dimensions, so
    // one running index serves both.
    for (unsigned long i = 0; i < count; ++i)
        *result[i] = rule(*source[i]);
    return glo::AutoPtr<gdi::CoreGraphicsImage_t>(new gdi::CoreGraphicsImage_t(result.GetImage()));
}
} // namespace map
