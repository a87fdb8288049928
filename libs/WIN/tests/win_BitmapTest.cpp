/*
 * Checks the splitting of a bitmap into its information header and its pixels, once from a file
 * and once from bytes already in memory. A small well-formed image is built byte by byte, and the
 * damaged variants are made by patching single fields or cutting the end off. Both entry points
 * must agree on good input and refuse the same bad input with an error carrying the name they were
 * given.
 */
#include "WIN/win_Bitmap.h"

#include "GLO/glo_Exception.h"
#include "TST/tst_LeBytes.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using win::test::ScratchFolder_t;

// "BM", the declared file size, the pixel offset after a 40-byte information header, then
// the information header and 16 pixel bytes.
constexpr std::uint32_t gcBitmapSize = 14 + 40 + 16;

// From offset 14 on, each byte holds its own offset as its value, so a test can tell from a value
// where a slice began: 14 opens the information header, 54 the pixels, and 69 is the last byte.
tst::LeBytes_t BitmapBytes()
{
    tst::LeBytes_t bytes;
    // The pixel offset 54 is the 14-byte file header plus the 40-byte information header.
    bytes.Text("BM").U32(gcBitmapSize).U32(0).U32(54);
    for (std::uint32_t i = 14; i < gcBitmapSize; ++i)
        bytes.U8(static_cast<std::uint8_t>(i));
    return bytes;
}

std::string Bitmap()
{
    return BitmapBytes().Str();
}

TEST(Bitmap, ReadsTheHeadersAndThePixels)
{
    ScratchFolder_t scratch;
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> pixels;
    // The declared size is 70, so the eight bytes of "trailing" lie beyond it and must not be
    // counted as pixels: 70 - 54 leaves 16.
    win::OpenBitmap(scratch.Write("good.bmp", Bitmap() + "trailing"), header, pixels);
    ASSERT_EQ(40u, header.size());
    EXPECT_EQ(14, header.front());
    ASSERT_EQ(16u, pixels.size());
    EXPECT_EQ(54, pixels.front());
    EXPECT_EQ(69, pixels.back());

    const std::string bytes = Bitmap() + "trailing";
    std::vector<std::uint8_t> heldHeader;
    std::vector<std::uint8_t> heldPixels;
    win::SplitBitmap(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), L"held", heldHeader,
                     heldPixels);
    EXPECT_EQ(heldHeader, header);
    EXPECT_EQ(heldPixels, pixels);
}

TEST(Bitmap, DamagedFilesThrowFileErrorNamingThePath)
{
    struct Case_t
    {
        const char* what;
        std::string bytes;
    };
    // Patch positions: byte 1 is the second letter of the signature, 2 starts the declared size
    // and 10 the pixel offset.
    const std::string notBm = BitmapBytes().PatchU8(1, 'A').Str();
    const std::string hugeSize = BitmapBytes().PatchU32(2, 0xFFFFFFFF).Str();
    const std::string sizeBeyondFile = BitmapBytes().PatchU32(2, gcBitmapSize + 1).Str();
    // 13 is one less than the length of the file header, so the pixels would begin inside it.
    const std::string offsetInHeader = BitmapBytes().PatchU32(10, 13).Str();
    const std::string offsetBeyondSize = BitmapBytes().PatchU32(10, gcBitmapSize + 1).Str();
    // The declared size is raised as well, so that the offset 0xFFFFFFF0 still lies below it and
    // comparing those two fields alone would not refuse the file.
    const std::string hugeOffset =
        BitmapBytes().PatchU32(10, 0xFFFFFFF0).PatchU32(2, 0xFFFFFFFF).Str();

    ScratchFolder_t scratch;
    // The cuts leave a file header one byte short (13 of 14) and 6 of the 16 pixel bytes (60 -
    // 54).
    for (const Case_t& c :
         {Case_t{"empty", ""}, Case_t{"short header", Bitmap().substr(0, 13)},
          Case_t{"truncated pixels", Bitmap().substr(0, 60)}, Case_t{"not BM", notBm},
          Case_t{"oversized", hugeSize}, Case_t{"size beyond file", sizeBeyondFile},
          Case_t{"offset in header", offsetInHeader},
          Case_t{"offset beyond size", offsetBeyondSize}, Case_t{"huge offset", hugeOffset}})
    {
        const std::wstring path = scratch.Write("bad.bmp", c.bytes);
        std::vector<std::uint8_t> header;
        std::vector<std::uint8_t> pixels;
        try
        {
            win::OpenBitmap(path, header, pixels);
            // Reached when nothing was thrown; an exception of another type passes the handler
            // below and fails the test too.
            ADD_FAILURE() << c.what;
        }
        catch (const glo::FileError_t& e)
        {
            EXPECT_EQ(path, e.FileName()) << c.what;
        }
        // The same bytes held in memory fail the same checks.
        try
        {
            win::SplitBitmap(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()), L"held",
                             header, pixels);
            ADD_FAILURE() << c.what;
        }
        catch (const glo::FileError_t& e)
        {
            EXPECT_EQ(L"held", e.FileName()) << c.what;
        }
    }
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> pixels;
    EXPECT_THROW(win::OpenBitmap(scratch.W("missing.bmp"), header, pixels), glo::FileError_t);
}
} // namespace
