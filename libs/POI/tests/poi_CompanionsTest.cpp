// Symbols and sounds beside a source: the bitmap check, the caps and the WAV test.

#include "poi_TestFixtures.h"

#include "POI/poi_Companions.h"
#include "POI/poi_Exception.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace poi;
using namespace poi::test;

Bytes_t AsBytes(const std::string& text)
{
    return Bytes_t(text.begin(), text.end());
}

TEST(Companions, OnlySixteenBitPcmMonoCountsAsPlayable)
{
    EXPECT_TRUE(IsPlayableWav(AsBytes(Wav(1, 1, 16))));
    EXPECT_FALSE(IsPlayableWav(AsBytes(Wav(1, 2, 8))));
    EXPECT_FALSE(IsPlayableWav(AsBytes(Wav(1, 2, 16))));
    EXPECT_FALSE(IsPlayableWav(AsBytes(Wav(1, 1, 8))));
    EXPECT_FALSE(IsPlayableWav(AsBytes(Wav(3, 1, 16))));
    EXPECT_FALSE(IsPlayableWav(Bytes_t()));
    EXPECT_FALSE(IsPlayableWav(AsBytes(std::string("RIFF\x10\0\0\0WAVEfmt ", 16))));
    // Cut inside the format chunk, and a chunk before it that claims more than there is.
    EXPECT_FALSE(IsPlayableWav(AsBytes(Wav(1, 1, 16).substr(0, 30))));
    std::string skipped = Wav(1, 1, 16);
    skipped.insert(12, std::string("LIST\x02\0\0\0ab", 10));
    EXPECT_TRUE(IsPlayableWav(AsBytes(skipped)));
    skipped[16] = '\x7F';
    EXPECT_FALSE(IsPlayableWav(AsBytes(skipped)));
}

TEST(Companions, SymbolAndSoundShareTheSourcesWholeBaseName)
{
    const tst::ScratchFolder_t folder;
    const std::wstring source = folder.Write("Cameras_50kmh.csv", "1,2,A\n");
    EXPECT_FALSE(ReadSymbol(source).IsKnown());
    EXPECT_FALSE(ReadSound(source).IsKnown());
    folder.Write("Cameras_50kmh.bmp", Bmp2x2());
    folder.Write("Cameras_50kmh.wav", Wav(1, 2, 8));
    EXPECT_EQ(ReadSymbol(source).Value(), AsBytes(Bmp2x2()));
    EXPECT_EQ(ReadSound(source).Value(), AsBytes(Wav(1, 2, 8)));
}

TEST(Companions, RefusesABadBitmapAFileOverItsCapAndALinkOutOfTheFolder)
{
    const tst::ScratchFolder_t outside;
    const tst::ScratchFolder_t folder;
    const std::wstring source = folder.Write("a.csv", "");
    const std::wstring bitmap = folder.Write("a.bmp", "BMnot a bitmap");
    EXPECT_THROW(ReadSymbol(source), SourceError_t);
    folder.Write("a.bmp", Bmp2x2() + std::string(gcMaxSymbolBytes, 'x'));
    try
    {
        ReadSymbol(source);
        ADD_FAILURE();
    }
    catch (const SourceError_t& error)
    {
        EXPECT_EQ(error.Reason(), bitmap + L": the file is larger than 1048576 bytes");
    }
    std::filesystem::create_symlink(outside.Path("secret.wav"), folder.Path("a.wav"));
    outside.Write("secret.wav", Wav(1, 1, 16));
    EXPECT_THROW(ReadSound(source), SourceError_t);
}

// A symbol written over again and again while it is read: what comes back is a bitmap, the
// very bytes that were checked, never the text that stood there a moment before.
TEST(Companions, ASymbolWrittenOverWhileItIsReadGivesOnlyCheckedBytes)
{
    const tst::ScratchFolder_t folder;
    const std::wstring source = folder.Write("a.csv", "");
    const std::string bitmap = Bmp2x2();
    const std::string text(bitmap.size(), 'x');
    folder.Write("a.bmp", text);
    const int fd = ::open(folder.Path("a.bmp").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::atomic<bool> stop{false};
    std::thread writer(
        [&]
        {
            for (unsigned i = 0; !stop; ++i)
            {
                const std::string& bytes = i % 2 == 0 ? bitmap : text;
                if (::pwrite(fd, bytes.data(), bytes.size(), 0) !=
                    static_cast<ssize_t>(bytes.size()))
                    break;
            }
        });
    const std::wstring path = folder.W("a.bmp");
    const std::vector<std::wstring> refusals = {path + L": the symbol is not a bitmap",
                                                path + L": changed while it was read"};
    glo::Optional_t<Bytes_t> slipped;
    std::wstring otherRefusal;
    for (int i = 0; i < 3000 && !slipped.IsKnown() && otherRefusal.empty(); ++i)
    {
        try
        {
            if (const Bytes_t bytes = ReadSymbol(source).Value(); bytes != AsBytes(bitmap))
                slipped = bytes;
        }
        catch (const SourceError_t& error)
        {
            if (std::find(refusals.begin(), refusals.end(), error.Reason()) == refusals.end())
                otherRefusal = error.Reason();
        }
    }
    stop = true;
    writer.join();
    ::close(fd);
    EXPECT_FALSE(slipped.IsKnown());
    EXPECT_EQ(otherRefusal, L"");
}
} // namespace
