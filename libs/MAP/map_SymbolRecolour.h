#pragma once
// The pixel rules by which the symbol image list composes marine symbols from their templates
// (docs/map-symbol-images.md): a pixel whose red, green and blue (0xRRGGBB, alpha ignored) is a
// key colour becomes the whole 32-bit replacement, alpha included; every other pixel stays as
// it is. Pixels are 0xAARRGGBB, premultiplied.

#include "MAP/map_ColorReplacementTable.h"

#include "GDI/gdi_CoreGraphicsImage.h"
#include "GLO/glo_AutoPtr.h"

#include <cstdint>
#include <functional>

namespace map
{
// Magenta, blue and dark red become the light's first, second and third colour.
std::uint32_t LightPixel(std::uint32_t pixel, const ColorReplacementTable_t::LightColors_t& light);
// As LightPixel, and yellow, cyan, red and green become the buoy's four colours.
std::uint32_t BuoyPixel(std::uint32_t pixel, const ColorReplacementTable_t::LightColors_t& light,
                        const ColorReplacementTable_t::BouyColors_t& buoy);
// Blue, green and red become opaque black or transparent by the danger code (and, for code 2,
// whether the base symbol is image 133).
std::uint32_t DangerPixel(std::uint32_t pixel, std::uint8_t code, int symbol);

// A new image of the image's size with each pixel through the rule. Throws gdi::RenderFailed_t
// when the pixels cannot get their memory.
glo::AutoPtr<gdi::CoreGraphicsImage_t>
RecolourImage(const gdi::CoreGraphicsImage_t& image,
              const std::function<std::uint32_t(std::uint32_t)>& rule);
} // namespace map
