/*
 * Tests image loading, saving, cropping and measuring, with pictures made in memory or written to
 * a temporary folder. Three kinds of failure are kept apart: a stream whose byte count is wrong,
 * data that does not decode, and an operation on an image that cannot be carried out. The loaders
 * that return pointers answer undecodable data with an empty pointer where the constructors throw.
 * The PNG helpers here read and patch chunks directly, so that tests can check what was written or
 * forge a header.
 */
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_Exception.h"

#include "gdi_TestImages.h"

#include "BIN/bin_memstream.h"
#include "BIN/bin_stringstream.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cstring>
#include <string>
#include <vector>

using namespace gdi;
using namespace gdi::test;

namespace
{
// A format name for the Qt writer and the file ending that goes with it.
struct Format_t
{
    const char* format;
    const char* suffix;
};

const Format_t gcFormats[] = {{"PNG", "png"}, {"JPEG", "jpg"}, {"BMP", "bmp"}, {"TIFF", "tiff"}};

// GIF is read, not written, by the platform: one transparent pixel, written byte by byte.
const char gcOnePixelGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                             "!\xF9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                             "\x02\x02\x44\x01\x00;";

// The size checks are fatal, so the loops never ask for a pixel outside a smaller image.
// QImage::pixel returns 32-bit ARGB values as stored, so a translucent colour would differ between
// a plain and a premultiplied image.
void ExpectSamePixels(const QImage& expected, const CoreGraphicsImage_t& image)
{
    ASSERT_EQ(static_cast<unsigned>(expected.width()), image.Width());
    ASSERT_EQ(static_cast<unsigned>(expected.height()), image.Height());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            EXPECT_EQ(expected.pixel(x, y), image.Image().pixel(x, y)) << x << "," << y;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit: the register starts as all ones and is
// inverted at the end. The expression 0 - (crc & 1) is a mask of all ones or all zeros, so the
// polynomial is applied only when the lowest bit is set.
std::uint32_t Crc32(const unsigned char* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::uint32_t BigEndian(const unsigned char* p)
{
    // Each byte is widened to unsigned before its shift; a byte of 0x80 or more shifted by 24 as
    // an int would reach the sign bit.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void PutBigEndian(unsigned char* p, std::uint32_t value)
{
    // The highest byte goes first: 50000, or 0x0000C350, becomes 00 00 C3 50.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// The data of the PNG's first chunk of that type; empty when there is none.
std::vector<unsigned char> PngChunk(const std::vector<unsigned char>& png, const char* type)
{
    // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, the data
    // and a 4-byte checksum, so the next one is 12 + length further on: a header chunk of 13 bytes
    // at 8 leads to 33.
    for (std::size_t at = 8; at + 12 <= png.size();)
    {
        const std::uint32_t length = BigEndian(&png[at]);
        if (std::memcmp(&png[at + 4], type, 4) == 0)
            return std::vector<unsigned char>(png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    return {};
}
} // namespace

TEST(CoreGraphicsImage, LoadsEveryFormatAtFullOrReducedSize)
{
    const TestFolder_t folder;
    for (const Format_t& format : gcFormats)
    {
        SCOPED_TRACE(format.format);
        const std::wstring wide = Save(folder, Filled(400, 300, Qt::darkCyan),
                                       std::string("wide.") + format.suffix, format.format);
        const std::wstring tall = Save(folder, Filled(300, 400, Qt::darkCyan),
                                       std::string("tall.") + format.suffix, format.format);
        // A size is the side of a square the image must fit into, and 0 means full size. At 128
        // the scale is 128 / 400 = 0.32, so the other side is 96; at 1 the shorter side, 0.75,
        // rounds to 1; at 1000 nothing is enlarged.
        const struct
        {
            const std::wstring& path;
            unsigned size;
            unsigned width;
            unsigned height;
        } cases[] = {{wide, 128, 128, 96},   {wide, 0, 400, 300},  {wide, 400, 400, 300},
                     {wide, 1000, 400, 300}, {tall, 128, 96, 128}, {tall, 1, 1, 1}};
        for (const auto& c : cases)
        {
            const CoreGraphicsImage_t image(c.path, c.size);
            EXPECT_EQ(c.width, image.Width()) << c.size;
            EXPECT_EQ(c.height, image.Height()) << c.size;
        }
        const Size_t size = ImageDimensions(wide);
        EXPECT_EQ(400.0f, size.width);
        EXPECT_EQ(300.0f, size.height);
        // The same from the file's bytes.
        const std::vector<unsigned char> bytes =
            Encoded(Filled(400, 300, Qt::darkCyan), format.format);
        EXPECT_EQ(128u, CoreGraphicsImage_t(bytes, 128).Width());
        EXPECT_EQ(300u, CoreGraphicsImage_t(bytes, 0).Height());
        EXPECT_EQ(300.0f, ImageDimensions(bytes).height);
    }
    // The explicit length keeps the zero bytes inside the data, and the 1 taken off is the
    // literal's closing zero.
    const std::wstring gif =
        MakeFile(folder, "pixel.gif", std::string(gcOnePixelGif, sizeof gcOnePixelGif - 1));
    EXPECT_EQ(1u, CoreGraphicsImage_t(gif, 128).Width());
    EXPECT_EQ(1.0f, ImageDimensions(gif).height);
}

TEST(CoreGraphicsImage, KeepsThePixelsOfALosslessFile)
{
    const TestFolder_t folder;
    // Only lossless formats can be compared pixel by pixel; JPEG changes colours slightly.
    ExpectSamePixels(Corners(), CoreGraphicsImage_t(Save(folder, Corners(), "c.png", "PNG"), 0));
    ExpectSamePixels(Corners(), CoreGraphicsImage_t(Save(folder, Corners(), "c.bmp", "BMP"), 0));
}

TEST(CoreGraphicsImage, FilesThatAreNoImagesThrowInvalidImage)
{
    const TestFolder_t folder;
    const std::wstring text = MakeFile(folder, "notes.png", "These are notes, not a picture.\n");
    const std::wstring empty = MakeFile(folder, "empty.jpg", "");
    // A reduced size takes a different path through decoding, so each bad file is tried with and
    // without one.
    for (const std::wstring& path : {text, empty, folder.Path("missing.png"), folder.Path("")})
    {
        EXPECT_THROW(CoreGraphicsImage_t(path, 0), InvalidImage_t);
        EXPECT_THROW(CoreGraphicsImage_t(path, 128), InvalidImage_t);
        EXPECT_THROW(ImageDimensions(path), InvalidImage_t);
    }
    for (const std::string& text : {std::string("These are notes.\n"), std::string()})
    {
        const std::vector<unsigned char> bytes(text.begin(), text.end());
        EXPECT_THROW(CoreGraphicsImage_t(bytes, 0), InvalidImage_t);
        EXPECT_THROW(CoreGraphicsImage_t(bytes, 128), InvalidImage_t);
        EXPECT_THROW(ImageDimensions(bytes), InvalidImage_t);
    }
}

TEST(CoreGraphicsImage, PngStreamRoundTripsWithItsLengthAt72Dpi)
{
    CoreGraphicsImage_t original;
    original.SetImage(Corners());
    bin::stringstream stream;
    original.ImageToPngStream(stream, true);
    ASSERT_TRUE(stream.good());

    const std::vector<unsigned char>& bytes = stream.Buffer();
    ASSERT_GT(bytes.size(), 4u);
    // The count before the PNG has its lowest byte first, unlike the numbers inside the PNG, and
    // leaves out its own four bytes.
    const std::uint32_t length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
    EXPECT_EQ(bytes.size() - 4, length);
    const std::vector<unsigned char> png(bytes.begin() + 4, bytes.end());
    EXPECT_EQ(0, std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8));
    // The resolution chunk holds 9 bytes: dots per unit across, dots per unit down, and a unit
    // byte that is 1 for the metre.
    const std::vector<unsigned char> physical = PngChunk(png, "pHYs");
    ASSERT_EQ(9u, physical.size());
    EXPECT_EQ(2835u, BigEndian(&physical[0])); // 72 dots per inch in dots per metre
    EXPECT_EQ(2835u, BigEndian(&physical[4]));
    EXPECT_EQ(1, physical[8]);

    ExpectSamePixels(Corners(), CoreGraphicsImage_t(stream));

    bin::stringstream bare;
    original.ImageToPngStream(bare, false);
    // Without the flag the stream holds the same PNG bytes and no count.
    EXPECT_EQ(png, bare.Buffer());
}

TEST(CoreGraphicsImage, JpegStreamDecodes)
{
    CoreGraphicsImage_t original;
    original.SetImage(Filled(40, 30, Qt::red));
    bin::stringstream stream;
    original.ImageToJpgStream(stream, false);
    const glo::SmartPtr_t<CoreGraphicsImage_t> jpeg = LoadJpgImage(stream.Buffer());
    ASSERT_NE(nullptr, jpeg.Get());
    EXPECT_EQ(40u, jpeg->Width());
    EXPECT_EQ(30u, jpeg->Height());
    // JPEG is lossy, so only the size is compared above. The PNG loader must refuse the same bytes
    // rather than detect the format itself.
    EXPECT_EQ(nullptr, LoadPngImage(stream.Buffer()).get());
}

TEST(CoreGraphicsImage, EmptyImagesAreNotEncoded)
{
    bin::stringstream stream;
    EXPECT_THROW(CoreGraphicsImage_t().ImageToPngStream(stream, true), RenderFailed_t);
    EXPECT_THROW(CoreGraphicsImage_t().ImageToJpgStream(stream, false), RenderFailed_t);
    // Both calls must fail before they write anything, the count included.
    EXPECT_TRUE(stream.Buffer().empty());
}

TEST(CoreGraphicsImage, BadStreamsThrowAndNeverCrash)
{
    const std::vector<unsigned char> png = Encoded(Corners(), "PNG");
    const std::vector<unsigned char> garbage(64, 0x5A);
    // The count still states the full PNG size while the last 10 bytes are gone.
    std::vector<unsigned char> truncated = Embedded(static_cast<std::int32_t>(png.size()), png);
    truncated.resize(truncated.size() - 10);
    // The count decides which exception is due. A missing or negative count, or one larger than
    // what follows, is a bad stream; a count that can be met but covers bytes that do not decode,
    // even zero bytes, is an invalid image.
    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
        bool bad; // BadImageStream_t, else InvalidImage_t
    } cases[] = {
        {"no count", {1, 2}, true},
        {"negative count", Embedded(-1, png), true},
        {"most negative count", Embedded(INT32_MIN, png), true},
        {"count past the end", Embedded(static_cast<std::int32_t>(png.size() + 1), png), true},
        {"huge count", Embedded(INT32_MAX, png), true},
        {"bytes cut short", truncated, true},
        {"zero count", Embedded(0, png), false},
        {"garbage", Embedded(64, garbage), false},
        {"half an image", Embedded(static_cast<std::int32_t>(png.size() / 2), png), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bin::stringstream stream(c.bytes);
        if (c.bad)
            EXPECT_THROW(CoreGraphicsImage_t{stream}, BadImageStream_t);
        else
            EXPECT_THROW(CoreGraphicsImage_t{stream}, InvalidImage_t);
    }
}

TEST(CoreGraphicsImage, ImageFromStreamReadsTheGivenCount)
{
    const std::vector<unsigned char> png = Encoded(Corners(), "PNG");
    std::vector<unsigned char> bytes = png;
    // This extra byte shows that the read stops exactly at the count: it must be the next byte in
    // the stream afterwards.
    bytes.push_back(0x42);

    bin::stringstream stream(bytes);
    // A count of 0 means no image here and consumes nothing, as the full PNG is read from the same
    // stream next. The stream constructor, in contrast, throws for a zero count.
    EXPECT_EQ(nullptr, ImageFromStream(stream, 0).Get());
    const glo::SmartPtr_t<CoreGraphicsImage_t> image =
        ImageFromStream(stream, static_cast<std::uint32_t>(png.size()));
    ExpectSamePixels(Corners(), *image);
    EXPECT_EQ(0x42, stream.get());

    // This stream is given only a start address, so the count alone tells where the image ends.
    bin::imemstream memory(png.data());
    EXPECT_EQ(4u, ImageFromStream(memory, static_cast<std::uint32_t>(png.size()))->Width());

    bin::stringstream shorter(png);
    EXPECT_THROW(ImageFromStream(shorter, static_cast<std::uint32_t>(png.size() + 1)),
                 BadImageStream_t);
    bin::stringstream garbage(std::vector<unsigned char>(16, 0xFF));
    EXPECT_THROW(ImageFromStream(garbage, 16), InvalidImage_t);
}

TEST(CoreGraphicsImage, AnImageClaimingHugeSizeIsRefused)
{
    // A valid PNG whose header claims 50000 × 50000 pixels (10 GB decoded).
    std::vector<unsigned char> png = Encoded(Filled(2, 2, Qt::blue), "PNG");
    // The header chunk comes first in a PNG: its type is at 12, the width at 16, the height at 20
    // and the checksum at 29.
    ASSERT_EQ(0, std::memcmp(&png[12], "IHDR", 4));
    PutBigEndian(&png[16], 50000);
    PutBigEndian(&png[20], 50000);
    // The checksum covers the 4 type bytes and 13 data bytes, so it is computed after both sides
    // are patched. With the old one the file could be refused as damaged and the size limit would
    // go untested.
    PutBigEndian(&png[29], Crc32(&png[12], 17));

    EXPECT_EQ(nullptr, LoadPngImage(png).get());
    bin::stringstream stream(Embedded(static_cast<std::int32_t>(png.size()), png));
    EXPECT_THROW(CoreGraphicsImage_t{stream}, InvalidImage_t);
    const TestFolder_t folder;
    const std::wstring path = MakeFile(folder, "huge.png", std::string(png.begin(), png.end()));
    EXPECT_THROW(CoreGraphicsImage_t(path, 0), InvalidImage_t);
    // Asking for a small result does not get the image past the limit.
    EXPECT_THROW(CoreGraphicsImage_t(path, 128), InvalidImage_t);
    EXPECT_THROW(CoreGraphicsImage_t(png, 0), InvalidImage_t);
    EXPECT_THROW(CoreGraphicsImage_t(png, 128), InvalidImage_t);
}

TEST(CoreGraphicsImage, CropKeepsTheAskedRectangle)
{
    CoreGraphicsImage_t image;
    image.SetImage(Corners());
    image.Crop(Rect_t(1, 1, 3, 2));
    ExpectSamePixels(Corners().copy(1, 1, 3, 2), image);

    CoreGraphicsImage_t clipped;
    clipped.SetImage(Corners());
    // Across, 2.5 to 12.5 widens to 2 to 13 and is cut to columns 2 and 3; down, -1 to 1 is cut to
    // row 0.
    clipped.Crop(Rect_t(2.5f, -1, 10, 2)); // widened to whole pixels, cut at the edges
    ExpectSamePixels(Corners().copy(2, 0, 2, 1), clipped);

    // The image is now 2 × 1, so this rectangle misses it entirely; the failed crop must leave it
    // unchanged.
    EXPECT_THROW(clipped.Crop(Rect_t(5, 5, 2, 2)), RenderFailed_t);
    EXPECT_EQ(2u, clipped.Width());
}

TEST(CoreGraphicsImage, DecodersGiveEmptyPointersForOtherData)
{
    const std::vector<unsigned char> png = Encoded(Corners(), "PNG");
    ExpectSamePixels(Corners(), *LoadPngImage(png));
    EXPECT_EQ(nullptr, LoadJpgImage(png).Get());
    EXPECT_EQ(nullptr, LoadPngImage({}).get());
    // These are the first bytes of a real JPEG with nothing after them, so a check of the
    // signature alone would not be enough.
    EXPECT_EQ(nullptr, LoadJpgImage({0xFF, 0xD8, 0xFF}).Get());
}
