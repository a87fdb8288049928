/*
 * Checks the bitmap's memory layout, the drawing context's orientation and scaling, images taken
 * from bitmaps, and the small colour and rectangle types. Most drawing tests paint one-coloured
 * images through a context and then compare raw pixel bytes, counted from the top row whatever the
 * context's orientation. The other tests compare whole images or plain values.
 */
#include "GDI/gdi_Bitmap.h"
#include "GDI/gdi_Color.h"
#include "GDI/gdi_CoreGraphicsContext.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_Exception.h"

#include "gdi_TestImages.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <algorithm>
#include <array>

using namespace gdi;
using namespace gdi::test;

namespace
{
using Pixel_t = std::array<unsigned char, 4>;

// The bytes of the pixel at column x, row y (row 0 first in memory).
Pixel_t PixelAt(const Bitmap_t& bitmap, unsigned long x, unsigned long y)
{
    // Rows follow each other without padding: in a bitmap 4 wide, pixel (3, 2) starts at byte (2 ·
    // 4 + 3) · 4 = 44.
    const unsigned char* p =
        bitmap.CoreGraphicsBitmap().RasterData() + (y * bitmap.Width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

CoreGraphicsImage_t ImageOf(const QImage& pixels)
{
    CoreGraphicsImage_t image;
    image.SetImage(pixels);
    return image;
}

// Opaque red in memory order: blue, green, red, alpha.
const Pixel_t gcRed = {0x00, 0x00, 0xFF, 0xFF};
const Pixel_t gcClear = {0, 0, 0, 0};
} // namespace

TEST(Bitmap, StartsZeroedWithRowsOfFourBytesAPixel)
{
    const Bitmap_t bitmap(5, 3);
    EXPECT_EQ(5u, bitmap.Width());
    EXPECT_EQ(3u, bitmap.Height());
    EXPECT_EQ(20, bitmap.CoreGraphicsBitmap().Image().bytesPerLine());
    const unsigned char* bytes = bitmap.CoreGraphicsBitmap().RasterData();
    EXPECT_TRUE(std::all_of(bytes, bytes + 5 * 3 * 4, [](unsigned char b) { return b == 0; }));
}

TEST(Bitmap, PixelsAreStoredBlueGreenRedAlphaPremultiplied)
{
    Bitmap_t bitmap(2, 2);
    CoreGraphicsContext_t context(bitmap);
    context.NormalizeOrientation();
    context.DrawImage(Point_t(0, 0), ImageOf(Filled(1, 1, Qt::red)));
    context.DrawImage(Point_t(1, 0), ImageOf(Filled(1, 1, QColor(0, 255, 0, 128))));
    EXPECT_EQ(gcRed, PixelAt(bitmap, 0, 0));
    // Green 255 at alpha 128 is stored as 255 · 128 / 255 = 128, which is 0x80.
    EXPECT_EQ((Pixel_t{0x00, 0x80, 0x00, 0x80}), PixelAt(bitmap, 1, 0));
    EXPECT_EQ(gcClear, PixelAt(bitmap, 0, 1));
}

TEST(Bitmap, TooLargeABitmapThrowsRenderFailed)
{
    // With 64-bit arithmetic the product of these sides wraps to 0, so a check of the byte count
    // alone would let them pass. The next case has few pixels, but its width is one more than an
    // int can hold.
    EXPECT_THROW(Bitmap_t(1ul << 40, 1ul << 40), RenderFailed_t);
    EXPECT_THROW(Bitmap_t(1ul << 31, 1), RenderFailed_t);
    // An empty bitmap is allowed and has no pixel memory.
    const Bitmap_t empty(0, 0);
    EXPECT_EQ(nullptr, empty.CoreGraphicsBitmap().RasterData());
}

TEST(CoreGraphicsContext, YGrowsUpwardsUntilTheOrientationIsNormalized)
{
    const CoreGraphicsImage_t red = ImageOf(Filled(1, 1, Qt::red));
    Bitmap_t bitmap(4, 3);
    {
        CoreGraphicsContext_t context(bitmap);
        // With y upwards, an image one pixel high at y = 0 lands in the last of the three rows in
        // memory; after the switch the same y means row 0.
        context.DrawImage(Point_t(0, 0), red); // bottom left
        context.NormalizeOrientation();
        context.DrawImage(Point_t(3, 0), red); // top right
    }
    EXPECT_EQ(gcRed, PixelAt(bitmap, 0, 2));
    EXPECT_EQ(gcRed, PixelAt(bitmap, 3, 0));
    EXPECT_EQ(gcClear, PixelAt(bitmap, 0, 0));
    EXPECT_EQ(gcClear, PixelAt(bitmap, 3, 2));
}

TEST(CoreGraphicsContext, ImagesAreDrawnUprightEitherWay)
{
    for (const bool normalized : {false, true})
    {
        SCOPED_TRACE(normalized);
        Bitmap_t bitmap(4, 3);
        CoreGraphicsContext_t context(bitmap);
        if (normalized)
            context.NormalizeOrientation();
        context.DrawImage(Point_t(0, 0), ImageOf(Corners()));
        // QImage's comparison also looks at the format, so the drawn image is converted to plain
        // ARGB before it is compared.
        EXPECT_EQ(Corners(),
                  CoreGraphicsImage_t(bitmap).Image().convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(CoreGraphicsContext, DrawBitmapScalesIntoTheRectangle)
{
    Bitmap_t source(2, 2);
    {
        CoreGraphicsContext_t context(source);
        context.DrawImage(Point_t(0, 0), ImageOf(Filled(2, 2, Qt::red)));
    }
    Bitmap_t target(8, 8);
    CoreGraphicsContext_t context(target);
    context.NormalizeOrientation();
    // The rectangle is x, y, width, height: columns 2 to 5 and rows 2 to 7. The 2 × 2 source is
    // stretched by 2 across and by 3 down, and the pixels around it must stay clear.
    context.DrawBitmap(Rect_t(2, 2, 4, 6), source);
    for (unsigned long y = 0; y < 8; ++y)
        for (unsigned long x = 0; x < 8; ++x)
        {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 8;
            EXPECT_EQ(inside ? gcRed : gcClear, PixelAt(target, x, y)) << x << "," << y;
        }
}

TEST(CoreGraphicsImage, AnImageOfABitmapKeepsItsContentsOfThatMoment)
{
    Bitmap_t bitmap(3, 2);
    CoreGraphicsContext_t context(bitmap);
    context.DrawImage(Point_t(0, 0), ImageOf(Filled(3, 2, Qt::red)));
    const CoreGraphicsImage_t image(bitmap);
    // Changes the blue byte of the first pixel after the image was taken; if the image shared the
    // bitmap's memory, its pixel would no longer be pure red.
    bitmap.CoreGraphicsBitmap().RasterData()[0] = 0x7F;
    EXPECT_EQ(3u, image.Width());
    EXPECT_EQ(2u, image.Height());
    EXPECT_EQ(qRgb(255, 0, 0), image.Image().pixel(0, 0));
}

TEST(Color, FourConstructorsPackAlphaRedGreenBlue)
{
    // Three parts give an opaque colour; a separate alpha replaces the one inside the value (0xAB
    // becomes 0x40); of a long value only the low 32 bits count, so the last case gives 0.
    const struct
    {
        Color_t colour;
        std::uint32_t value;
    } cases[] = {
        {Color_t(0x12, 0x34, 0x56), 0xFF123456},     {Color_t(0x80, 0x12, 0x34, 0x56), 0x80123456},
        {Color_t(0xAB123456u, 0x40), 0x40123456},    {Color_t(0x01020304ul), 0x01020304},
        {Color_t(0xFFFFFFFF00000000ul), 0x00000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.colour.GetValue());
    const Color_t colour(0x80, 0x12, 0x34, 0x56);
    EXPECT_EQ(0x80, colour.GetAlpha());
    EXPECT_EQ(0x12, colour.GetRed());
    EXPECT_EQ(0x34, colour.GetGreen());
    EXPECT_EQ(0x56, colour.GetBlue());
}

TEST(Rect, RightAndBottomAddTheSize)
{
    // These numbers are exact in binary, so the float sums can be compared for equality.
    const Rect_t rectangle(1.5f, -2, 3, 4.25f);
    EXPECT_EQ(4.5f, rectangle.GetRight());
    EXPECT_EQ(2.25f, rectangle.GetBottom());
}
