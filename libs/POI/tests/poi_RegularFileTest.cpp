// A file of the user's read once: a change while it is read is told exactly when the bytes read
// are not the file's at the end.

#include "POI/poi_RegularFile.h"

#include "poi_TestFixtures.h"

#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace poi;
using test::WriteOver;

TEST(RegularFile, AChangeIsToldExactlyWhenTheBytesReadAreNotTheFiles)
{
    const std::string text(200000, 'a');
    struct Case_t
    {
        const char* name;
        std::size_t readBefore; // bytes read before the change
        std::function<void(const tst::ScratchFolder_t&, const std::filesystem::path&)> change;
        bool readToEnd; // after the change, as a CSV reader does; else the reader stops
        bool told;
    };
    const auto over = [](std::uint64_t offset, const std::string& bytes, bool keepTime)
    {
        return [=](const tst::ScratchFolder_t&, const std::filesystem::path& path)
        { WriteOver(path, offset, bytes, keepTime); };
    };
    const auto append = [](const tst::ScratchFolder_t&, const std::filesystem::path& path)
    { std::ofstream(path, std::ios::app | std::ios::binary) << "more"; };
    // One byte, as far as the look past the end reaches.
    const auto appendOne = [](const tst::ScratchFolder_t&, const std::filesystem::path& path)
    { std::ofstream(path, std::ios::app | std::ios::binary) << "0"; };
    const Case_t cases[] = {
        {"written over where read, at the same size and time", 1000, over(10, "b", true), true,
         true},
        {"written over where read, then back", 1000,
         [&](const tst::ScratchFolder_t&, const std::filesystem::path& path)
         {
             WriteOver(path, 10, "b", false);
             WriteOver(path, 10, "a", false);
         },
         true, false},
        {"written over where not yet read", 1000, over(150000, "b", false), true, false},
        {"written over where the reader never went", 1000, over(150000, "b", false), false, false},
        {"cut", 1000,
         [](const tst::ScratchFolder_t&, const std::filesystem::path& path)
         { std::filesystem::resize_file(path, 500); },
         true, true},
        {"grown, and read to its new end", 1000, append, true, false},
        {"grown after its end was read", text.size(), append, false, true},
        {"grown by one byte after its end was read", text.size(), appendOne, false, true},
        {"grown by one byte while the reader had stopped", 1000, appendOne, false, true},
        {"grown by one byte, and read to its new end", 1000, appendOne, true, false},
        {"grown while the reader had stopped", 1000, append, false, true},
        {"another file renamed over it", 1000,
         [](const tst::ScratchFolder_t& folder, const std::filesystem::path& path)
         {
             folder.Write("other", "other");
             std::filesystem::rename(folder.Path("other"), path);
         },
         true, false},
        {"left as it was, the reader stopped", 1000,
         [](const tst::ScratchFolder_t&, const std::filesystem::path&) {}, false, false},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        const tst::ScratchFolder_t folder;
        const std::wstring path = folder.Write("source.csv", text);
        RegularFile_t file(path);
        std::vector<char> bytes(c.readBefore);
        std::size_t got = 0;
        for (std::size_t n = 1; got < bytes.size() && n > 0; got += n)
            n = file.Read(bytes.data() + got, bytes.size() - got);
        ASSERT_EQ(got, c.readBefore);
        c.change(folder, folder.Path("source.csv"));
        std::vector<char> piece(64 * 1024);
        while (c.readToEnd && file.Read(piece.data(), piece.size()) > 0)
        {
        }
        try
        {
            file.RequireUnchanged();
            EXPECT_FALSE(c.told);
        }
        catch (const SourceError_t& error)
        {
            EXPECT_TRUE(c.told) << glo::Utf8(error.Reason());
            EXPECT_EQ(error.Reason(), path + L": changed while it was read");
        }
    }
}
} // namespace
