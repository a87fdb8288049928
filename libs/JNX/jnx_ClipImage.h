#pragma once
// Cutting a tile image to a box.

#include "GEO/geo_Box.h"

#include <cstdint>
#include <string>

namespace bin
{
class ostream;
}

namespace jnx
{
// Loads the image, cuts it to the part of the image box that the target box covers and writes
// that part as JPEG to the stream; gives the cut image's width and height. Throws Exception_t
// when the image cannot be loaded, cut or encoded, or the cut lies outside the image.
void ClipImage(const std::wstring& imagePath, bin::ostream& out, const geo::Box_t& imageBox,
               const geo::Box_t& targetBox, std::uint16_t& width, std::uint16_t& height);
} // namespace jnx
