/*
 * Tests a pixel buffer addressed by index or by column and row, and the image made from it. Each
 * test writes or loads a few pixels and reads them back through the other side.
 */
#include "GDI/gdi_DibSection.h"

#include "GDI/gdi_Exception.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

TEST(DibSection, PixelsAreValuesRowAfterRowAndTheImageIsACopyOfTheirMoment)
{
    gdi::DibSection_t pixels;
    EXPECT_TRUE(pixels.GetImage().IsEmpty());
    pixels.Create(3, 2);
    EXPECT_EQ(pixels.Width(), 3u);
    EXPECT_EQ(pixels.Height(), 2u);
    // Index = row · width + column: 1 · 3 + 2 = 5.
    EXPECT_EQ(pixels.At(2, 1), pixels[5]);
    EXPECT_EQ(*pixels[4], 0u);
    *pixels.At(1, 0) = 0x80402010;
    *pixels.At(0, 1) = 0xFF00FF00;

    const gdi::CoreGraphicsImage_t& first = pixels.GetImage();
    EXPECT_EQ(&pixels.GetImage(), &first) << "kept until a pixel is addressed";
    ASSERT_EQ(first.Width(), 3u);
    EXPECT_EQ(first.Image().pixel(1, 0), 0x80402010u);
    EXPECT_EQ(first.Image().pixel(0, 1), 0xFF00FF00u);
    EXPECT_EQ(first.Image().pixel(2, 1), 0u);

    *pixels[2] = 0xFFFFFFFF;
    // Index 2 is pixel (2, 0). The write must show in the next image, with the earlier pixels
    // still there.
    EXPECT_EQ(pixels.GetImage().Image().pixel(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixels.GetImage().Image().pixel(1, 0), 0x80402010u);
}

TEST(DibSection, FromABitmapTakesItsSizeAndPixelsAlphaIncluded)
{
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, 0x80FF0000);
    source.setPixel(1, 0, 0xFF0000FF);
    gdi::CoreGraphicsImage_t image;
    image.SetImage(source);
    gdi::DibSection_t pixels;
    pixels.CreateFromBitmap(image);
    ASSERT_EQ(pixels.Width(), 2u);
    ASSERT_EQ(pixels.Height(), 1u);
    // Red 0xFF at alpha 0x80 is stored as 0x80; the opaque blue stays as it is.
    EXPECT_EQ(*pixels[0], 0x80800000u) << "premultiplied";
    EXPECT_EQ(*pixels[1], 0xFF0000FFu);
}

TEST(DibSection, TooLargeThrowsAndAPixelOutsideHalts)
{
    gdi::DibSection_t pixels;
    EXPECT_THROW(pixels.Create(1ul << 40, 1ul << 40), gdi::RenderFailed_t);
    pixels.Create(2, 2);
    // Column 2 would give index 2, which exists as pixel (0, 1), so the column needs its own
    // check.
    EXPECT_DEATH(pixels.At(2, 0), "");
    // Four pixels have the indices 0 to 3, so this is the first one outside.
    EXPECT_DEATH(pixels[4], "");
    gdi::DibSection_t empty;
    EXPECT_DEATH(empty[0], "");
}
