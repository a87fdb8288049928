#include "WIN/win_Bitmap.h"

#include "GLO/glo_Exception.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

namespace
{
using win::test::ScratchFolder_t;

void PutWord(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// "BM", the declared file size, the pixel offset after a 40-byte information header, then
// the information header and 16 pixel bytes.
std::string Bitmap()
{
    std::string bytes(14 + 40 + 16, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutWord(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    PutWord(bytes, 10, 54);
    for (std::size_t i = 14; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

TEST(Bitmap, ReadsTheHeadersAndThePixels)
{
    ScratchFolder_t scratch;
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> pixels;
    win::OpenBitmap(scratch.Write("good.bmp", Bitmap() + "trailing"), header, pixels);
    ASSERT_EQ(40u, header.size());
    EXPECT_EQ(14, header.front());
    ASSERT_EQ(16u, pixels.size());
    EXPECT_EQ(54, pixels.front());
    EXPECT_EQ(69, pixels.back());
}

TEST(Bitmap, DamagedFilesThrowFileErrorNamingThePath)
{
    struct Case_t
    {
        const char* what;
        std::string bytes;
    };
    std::string notBm = Bitmap();
    notBm[1] = 'A';
    std::string hugeSize = Bitmap();
    PutWord(hugeSize, 2, 0xFFFFFFFF);
    std::string sizeBeyondFile = Bitmap();
    PutWord(sizeBeyondFile, 2, static_cast<std::uint32_t>(sizeBeyondFile.size() + 1));
    std::string offsetInHeader = Bitmap();
    PutWord(offsetInHeader, 10, 13);
    std::string offsetBeyondSize = Bitmap();
    PutWord(offsetBeyondSize, 10, static_cast<std::uint32_t>(offsetBeyondSize.size() + 1));
    std::string hugeOffset = Bitmap();
    PutWord(hugeOffset, 10, 0xFFFFFFF0);
    PutWord(hugeOffset, 2, 0xFFFFFFFF);

    ScratchFolder_t scratch;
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
            ADD_FAILURE() << c.what;
        }
        catch (const glo::FileError_t& e)
        {
            EXPECT_EQ(path, e.FileName()) << c.what;
        }
    }
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> pixels;
    EXPECT_THROW(win::OpenBitmap(scratch.W("missing.bmp"), header, pixels), glo::FileError_t);
}
} // namespace
