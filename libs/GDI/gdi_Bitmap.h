#pragma once
// A bitmap to draw into: 8 bits per component, 32 bits per pixel, premultiplied alpha first
// in 32-bit little-endian order (each pixel is the bytes blue, green, red, alpha), rows of
// exactly width × 4 bytes, row 0 at the top.

#include <memory>

class QImage;

namespace gdi
{
// Holds the pixels of a Bitmap_t.
class CoreGraphicsBitmap_t
{
public:
    // Throws RenderFailed_t when the pixels cannot get their memory.
    CoreGraphicsBitmap_t(unsigned long width, unsigned long height);
    CoreGraphicsBitmap_t(const CoreGraphicsBitmap_t&) = delete;
    CoreGraphicsBitmap_t& operator=(const CoreGraphicsBitmap_t&) = delete;
    ~CoreGraphicsBitmap_t();

    // The pixel bytes, row after row; null for a 0 × 0 bitmap.
    unsigned char* RasterData();
    const unsigned char* RasterData() const;

    // The pixels as an image of the platform, for the graphics layer's own drawing code.
    QImage& Image();
    const QImage& Image() const;

private:
    std::unique_ptr<QImage> mImage;
};

class Bitmap_t
{
public:
    // All bytes 0. Throws RenderFailed_t when the pixels cannot get their memory.
    Bitmap_t(unsigned long width, unsigned long height);
    Bitmap_t(const Bitmap_t&) = delete;
    Bitmap_t& operator=(const Bitmap_t&) = delete;

    unsigned long Width() const { return mWidth; }
    unsigned long Height() const { return mHeight; }
    CoreGraphicsBitmap_t& CoreGraphicsBitmap() { return mBitmap; }
    const CoreGraphicsBitmap_t& CoreGraphicsBitmap() const { return mBitmap; }

private:
    unsigned long mWidth;
    unsigned long mHeight;
    CoreGraphicsBitmap_t mBitmap;
};
} // namespace gdi
