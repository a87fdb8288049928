// Symbols and sounds beside a source: the bitmap check, the caps and the WAV test.

#include "poi_TestFixtures.h"

#include "POI/poi_Companions.h"
#include "POI/poi_Exception.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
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

// Whatever stands at a companion's name and cannot serve is named with its reason, a link to
// nothing too; only a name where nothing stands gives nothing.
TEST(Companions, WhatCannotServeIsNamedWithItsReason)
{
    const tst::ScratchFolder_t outside;
    outside.Write("secret.wav", Wav(1, 1, 16));
    struct Case_t
    {
        const char* name;
        const char* file; // beside a.csv
        std::function<void(const tst::ScratchFolder_t&, const std::filesystem::path&)> make;
        std::wstring reason;
    };
    const auto link = [](const std::filesystem::path& target)
    {
        return [target](const tst::ScratchFolder_t&, const std::filesystem::path& path)
        { std::filesystem::create_symlink(target, path); };
    };
    const auto write = [](const std::string& bytes)
    {
        return [bytes](const tst::ScratchFolder_t& folder, const std::filesystem::path& path)
        { folder.Write(path.filename().string(), bytes); };
    };
    const Case_t cases[] = {
        {"not a bitmap", "a.bmp", write("BMnot a bitmap"), L"the symbol is not a bitmap"},
        {"over its cap", "a.bmp", write(Bmp2x2() + std::string(gcMaxSymbolBytes, 'x')),
         L"the file is larger than 1048576 bytes"},
        {"a link out of the folder", "a.wav", link(outside.Path("secret.wav")),
         L"the file links outside its folder"},
        {"a link inside the folder", "a.wav", link("b.wav"),
         L"the file is a link (links are not followed)"},
        {"a link to nothing", "a.wav", link("missing.wav"),
         L"the file does not exist (or is a link to nothing)"},
        {"a link to nothing outside", "a.bmp", link(outside.Path("missing.bmp")),
         L"the file does not exist (or is a link to nothing)"},
        {"a link to itself", "a.bmp", link("a.bmp"), L"the file is a loop of links"},
        {"a loop of two links", "a.wav",
         [](const tst::ScratchFolder_t& folder, const std::filesystem::path& path)
         {
             std::filesystem::create_symlink("c.wav", path);
             std::filesystem::create_symlink(path.filename(), folder.Path("c.wav"));
         },
         L"the file is a loop of links"},
        {"a pipe", "a.wav",
         [](const tst::ScratchFolder_t&, const std::filesystem::path& path)
         { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         L"not a file"},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        const tst::ScratchFolder_t folder;
        const std::wstring source = folder.Write("a.csv", "");
        folder.Write("b.wav", Wav(1, 1, 16));
        c.make(folder, folder.Path(c.file));
        const auto read = std::string(c.file).ends_with(".bmp") ? &ReadSymbol : &ReadSound;
        try
        {
            read(source);
            ADD_FAILURE();
        }
        catch (const Exception_t& error)
        {
            EXPECT_EQ(error.Reason(), folder.W(c.file) + L": " + c.reason);
        }
    }
}

// A companion changed again and again while it is read: what comes back is bytes the file
// held at one moment (for a symbol, the very bytes checked as a bitmap), or the file is told as
// changed while it was read, never as a file that cannot be read.
TEST(Companions, ACompanionChangedWhileItIsReadGivesOnlyBytesItHeldOrSaysSo)
{
    const std::string bitmap = Bmp2x2();
    const std::string text(bitmap.size(), 'x');
    const std::string sound = Wav(1, 1, 16) + std::string(64 * 1024, 's');
    const Bytes_t soundBytes = AsBytes(sound);
    const auto writeOver = [](int fd, const std::string& bytes)
    { return ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()); };
    struct Case_t
    {
        const char* name;
        const char* file;
        std::string first;                              // written before the reads
        std::function<bool(int fd, unsigned i)> change; // the i-th change; false to stop
        std::function<bool(const Bytes_t&)> held;       // whether the file held the bytes read
        std::wstring otherReason;                       // besides "changed while it was read"
    };
    const Case_t cases[] = {
        {"a symbol written over", "a.bmp", text,
         [&](int fd, unsigned i) { return writeOver(fd, i % 2 == 0 ? bitmap : text); },
         [&](const Bytes_t& bytes) { return bytes == AsBytes(bitmap); },
         L"the symbol is not a bitmap"},
        // Cut after its open, before or while it is read; a write that grows it again passes
        // through every length between.
        {"a sound cut and written again", "a.wav", sound,
         [&](int fd, unsigned i)
         { return i % 2 == 0 ? ::ftruncate(fd, 100) == 0 : writeOver(fd, sound); },
         [&](const Bytes_t& bytes)
         {
             return bytes.size() >= 100 && bytes.size() <= sound.size() &&
                    std::equal(bytes.begin(), bytes.end(), soundBytes.begin());
         },
         L""},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        const tst::ScratchFolder_t folder;
        const std::wstring source = folder.Write("a.csv", "");
        folder.Write(c.file, c.first);
        const int fd = ::open(folder.Path(c.file).c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        std::atomic<bool> stop{false};
        std::thread writer(
            [&]
            {
                for (unsigned i = 0; !stop && c.change(fd, i); ++i)
                {
                }
            });
        const std::wstring path = folder.W(c.file);
        const std::vector<std::wstring> refusals = {path + L": changed while it was read",
                                                    path + L": " + c.otherReason};
        const auto read = std::string(c.file).ends_with(".bmp") ? &ReadSymbol : &ReadSound;
        glo::Optional_t<Bytes_t> slipped;
        std::wstring otherRefusal;
        for (int i = 0; i < 3000 && !slipped.IsKnown() && otherRefusal.empty(); ++i)
        {
            try
            {
                if (const Bytes_t bytes = read(source).Value(); !c.held(bytes))
                    slipped = bytes;
            }
            catch (const Exception_t& error)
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
}
} // namespace
