#pragma once
// A bitmap of 32-bit pixels read and written in place: 0xAARRGGBB values with premultiplied
// colour (in memory the bytes blue, green, red, alpha), row after row, pixel (column, row) at
// index column + row × width. Its image is made on the first GetImage and kept until a pixel
// is addressed again, since the caller may then change pixels.

#include "GDI/gdi_CoreGraphicsImage.h"

#include <cstdint>
#include <memory>

namespace gdi
{
class Bitmap_t;

class DibSection_t
{
public:
    // Empty: 0 × 0, no pixels.
    DibSection_t();
    DibSection_t(const DibSection_t&) = delete;
    DibSection_t& operator=(const DibSection_t&) = delete;
    ~DibSection_t();

    // Zeroed pixels of that size. Throws RenderFailed_t when they cannot get their memory.
    void Create(unsigned long width, unsigned long height);
    // The image's size with the image drawn into it (its pixels, alpha included).
    void CreateFromBitmap(const CoreGraphicsImage_t& image);

    // The address of a pixel; one outside the pixels halts.
    std::uint32_t* operator[](unsigned long index);
    std::uint32_t* At(unsigned long column, unsigned long row);

    // A copy of the pixels as they are now (an empty image when there are none).
    const CoreGraphicsImage_t& GetImage() const;

    unsigned long Width() const;
    unsigned long Height() const;

private:
    std::unique_ptr<Bitmap_t> mBitmap;
    mutable std::unique_ptr<CoreGraphicsImage_t> mImage;
};
} // namespace gdi
