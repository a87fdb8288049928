#include "ODX/odx_RegionFile.h"

#include "BIN/bin_ifstream.h"
#include "BIN/bin_stringstream.h"
#include "GLO/glo_String.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
std::string U16(std::uint16_t value)
{
    return tst::LeBytes_t().U16(value).Str();
}

std::string U32(std::uint32_t value)
{
    return tst::LeBytes_t().U32(value).Str();
}

std::string Record(char type, const std::string& body)
{
    return U32(static_cast<std::uint32_t>(body.size())) + type + body;
}

// The 'R' record's length is not read: give it a wrong one to show that.
std::string Region(std::uint16_t region, std::uint32_t delay, const std::string& data)
{
    return U32(0xFFFF) + 'R' + U16(region) + U32(delay) +
           U32(static_cast<std::uint32_t>(data.size())) + data;
}

const std::string gcHeader = std::string("ZtWv") + U16(100) + Record('D', U16(100) + "rest");

bin::stringstream Stream(const std::string& bytes)
{
    return bin::stringstream(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::vector<odx::RegionRecord_t> List(const std::string& bytes)
{
    bin::stringstream in = Stream(bytes);
    return odx::ReadRegionList(in);
}

TEST(RegionFile, ListsRegionsAndLeavesTheStreamAtTheirData)
{
    const std::string bytes = gcHeader + Region(3, 0, "abc") + Record('X', "skip me") +
                              Region(0, 0, "zero") + Region(5, 250, "");
    EXPECT_EQ(std::vector<odx::RegionRecord_t>({{3, 0, 3}, {0, 0, 4}, {5, 250, 0}}), List(bytes));

    bin::stringstream in = Stream(bytes);
    odx::ReadRegionFileHeader(in);
    ASSERT_EQ(odx::RegionRecord_t({3, 0, 3}), odx::ReadRegionRecord(in));
    std::string data(3, '\0');
    in.read(data.data(), 3);
    EXPECT_EQ("abc", data);
    ASSERT_EQ(odx::RegionRecord_t({0, 0, 4}), odx::ReadRegionRecord(in));
    in.ignore(4);
    ASSERT_EQ(odx::RegionRecord_t({5, 250, 0}), odx::ReadRegionRecord(in));
    EXPECT_FALSE(odx::ReadRegionRecord(in).has_value());
}

TEST(RegionFile, HeaderOnlyFileHasNoRegions)
{
    EXPECT_TRUE(List(gcHeader).empty());
}

TEST(RegionFile, DamagedFilesAreRefused)
{
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"wrong magic", std::string("ZtWw") + U16(100) + Record('D', U16(100))},
        {"magic as the number 0x7247704B", U32(0x7247704B) + U16(100) + Record('D', U16(100))},
        {"version 101", std::string("ZtWv") + U16(101) + Record('D', U16(100))},
        {"no first record", std::string("ZtWv") + U16(100)},
        {"first record not D", std::string("ZtWv") + U16(100) + Region(1, 0, "a")},
        {"D version 101", std::string("ZtWv") + U16(100) + Record('D', U16(101))},
        {"D without its version", std::string("ZtWv") + U16(100) + Record('D', "\x64")},
        {"D longer than the file", std::string("ZtWv") + U16(100) + U32(10) + 'D' + U16(100)},
        {"region larger than the bytes present", gcHeader + Region(1, 0, "abc").substr(0, 17)},
        {"region header cut short", gcHeader + Region(1, 0, "").substr(0, 9)},
        {"skipped record longer than the file", gcHeader + U32(100) + 'X' + "short"},
        {"record header cut short", gcHeader + Region(1, 0, "a") + "\x01\x00"},
        {"a delay beyond the longest", gcHeader + Region(1, odx::gcMaxRegionDelay + 1, "a")},
    };
    for (const auto& c : cases)
        EXPECT_THROW(List(c.bytes), odx::BadRegionFile_t) << c.name;
    EXPECT_EQ(List(gcHeader + Region(1, odx::gcMaxRegionDelay, "a")).size(), 1u);
}

TEST(RegionFile, OpenReadsTheHeaderOfAFile)
{
    const tst::ScratchFolder_t folder;
    bin::ifstream in;
    odx::OpenRegionFile(in, folder.Write("update.rgn", gcHeader + Region(2, 0, "data")));
    EXPECT_EQ(odx::RegionRecord_t({2, 0, 4}), odx::ReadRegionRecord(in));

    // Missing, a link to a good file, a named pipe (which would block the read).
    const std::string link = glo::Utf8(folder.W("link.rgn"));
    ASSERT_EQ(::symlink(glo::Utf8(folder.W("update.rgn")).c_str(), link.c_str()), 0);
    const std::string pipe = glo::Utf8(folder.W("pipe.rgn"));
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::wstring& path :
         {folder.W("missing.rgn"), glo::FromUtf8(link), glo::FromUtf8(pipe)})
    {
        bin::ifstream unreadable;
        EXPECT_THROW(odx::OpenRegionFile(unreadable, path), odx::BadRegionFile_t)
            << glo::Utf8(path);
    }
    bin::ifstream wrong;
    EXPECT_THROW(odx::OpenRegionFile(wrong, folder.Write("bad.rgn", "ZtWv")), odx::BadRegionFile_t);
}
} // namespace
