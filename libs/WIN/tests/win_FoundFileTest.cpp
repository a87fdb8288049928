/*
 * Looks up files by wildcard pattern with win::FoundFile_t and checks the names, kinds, sizes and
 * dates it reports. A search is opened with a pattern, stepped with ++ while IsValid() holds, and
 * may be reopened or closed. The fixture supplies a folder with mixed-case, hidden and non-ASCII
 * names and with a working and a broken link.
 */
#include "WIN/win_FoundFile.h"
#include "WIN/win_FsPath.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

class FoundFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each file holds five bytes, which the size check relies on.
        for (const char* name : {"a.csv", "B.Csv", "x.gpx", "xy.gpx", ".hidden", "caf\xc3\xa9.TXT"})
            std::ofstream(mFolder / name) << "12345";
        fs::create_directory(mFolder / "sub");
        fs::create_directory_symlink(mFolder / "sub", mFolder / "link");
        fs::create_symlink(mFolder / "missing", mFolder / "dangling");
    }

    std::wstring Pattern(const std::wstring& last) const
    {
        return win::WidePath(mFolder) + L"/" + last;
    }

    // Steps the search to its end, so it is no longer valid afterwards. The set makes the
    // comparison independent of the order in which the folder is read.
    static std::set<std::wstring> Names(win::FoundFile_t& found)
    {
        std::set<std::wstring> names;
        for (; found.IsValid(); ++found)
            names.insert(found.Name());
        return names;
    }

    tst::ScratchFolder_t mScratch;
    // Initialised from mScratch, so it must stay declared after it.
    fs::path mFolder = mScratch.Path();
};

TEST_F(FoundFile, MatchesStarAndQuestionMarkWithoutRegardToCase)
{
    // The star also takes in hidden names, links and folders, but not the entries "." and "..". A
    // question mark stands for exactly one character, so "?.gpx" finds x.gpx and not xy.gpx.
    // Ignoring case covers accented letters too.
    const std::pair<std::wstring, std::set<std::wstring>> cases[] = {
        {L"*",
         {L"a.csv", L"B.Csv", L"x.gpx", L"xy.gpx", L".hidden", L"caf\u00e9.TXT", L"sub", L"link",
          L"dangling"}},
        {L"*.CSV", {L"a.csv", L"B.Csv"}},
        {L"?.gpx", {L"x.gpx"}},
        {L"x*x", {L"x.gpx", L"xy.gpx"}},
        {L"*y*", {L"xy.gpx"}},
        {L"CAF\u00c9*", {L"caf\u00e9.TXT"}},
        {L"B.CSV", {L"B.Csv"}},
        {L"?", {}},
        {L"nothing*", {}},
    };
    for (const auto& [pattern, expected] : cases)
    {
        win::FoundFile_t found(Pattern(pattern));
        EXPECT_EQ(Names(found), expected) << pattern;
    }
}

TEST_F(FoundFile, TellsKindSizeAndDatesThroughLinks)
{
    fs::last_write_time(mFolder / "a.csv",
                        fs::file_time_type::clock::now() - std::chrono::hours(48));
    win::FoundFile_t file(Pattern(L"a.csv"));
    ASSERT_TRUE(file.IsValid());
    EXPECT_FALSE(file.IsDirectory());
    EXPECT_EQ(file.Size(), 5u);
    const std::int32_t now = glo::Time_t().Get();
    EXPECT_NEAR(file.ModificationDate().Get(), now - 48 * 3600, 5);
    const glo::Optional_t<glo::Time_t> created = file.CreationDate();
    // Where the file system keeps no birth time (ramfs), the older of the modification and the
    // change stands for it (below).
    struct statx status = {};
    // The call can succeed without supplying a birth time, so the returned mask has to be checked
    // as well.
    const bool born =
        ::statx(AT_FDCWD, (mFolder / "a.csv").c_str(), 0, STATX_BTIME, &status) == 0 &&
        (status.stx_mask & STATX_BTIME) != 0;
    if (created.IsKnown())
    {
        // The file was made just now but its write time was set back 172800 seconds; the expected
        // date depends on which of the two is available.
        EXPECT_NEAR(created.Value().Get(), born ? now : now - 48 * 3600, 60);
    }

    win::FoundFile_t link(Pattern(L"LINK"));
    ASSERT_TRUE(link.IsValid());
    // The pattern was in capitals, but the name comes back as it is on disk.
    EXPECT_EQ(link.Name(), L"link");
    EXPECT_TRUE(link.IsDirectory());

    // The broken link is still an entry of its folder and is found, but with no target to
    // describe, its size and date are zero.
    win::FoundFile_t dangling(Pattern(L"dangling"));
    ASSERT_TRUE(dangling.IsValid());
    EXPECT_FALSE(dangling.IsDirectory());
    EXPECT_EQ(dangling.Size(), 0u);
    EXPECT_EQ(dangling.ModificationDate().Get(), 0);
}

TEST(FoundFileWithoutBirthTime, CreationDateIsTheOlderOfModificationAndChange)
{
    // procfs keeps no birth time.
    struct statx status = {};
    ASSERT_EQ(0,
              ::statx(AT_FDCWD, "/proc/self/status", 0, STATX_BASIC_STATS | STATX_BTIME, &status));
    // The fallback can only be tested where the birth time is absent.
    if (status.stx_mask & STATX_BTIME)
        GTEST_SKIP() << "this /proc keeps birth times";
    win::FoundFile_t file(L"/proc/self/status");
    ASSERT_TRUE(file.IsValid());
    const glo::Optional_t<glo::Time_t> created = file.CreationDate();
    ASSERT_TRUE(created.IsKnown());
    EXPECT_EQ(created.Value().Get(), std::min(status.stx_mtime.tv_sec, status.stx_ctime.tv_sec));
}

TEST_F(FoundFile, ATrailingSlashNamesTheFolderItself)
{
    win::FoundFile_t found(win::WidePath(mFolder) + L"/sub/");
    ASSERT_TRUE(found.IsValid());
    // The slash neither lists the content of sub nor becomes part of the name.
    EXPECT_EQ(found.Name(), L"sub");
    EXPECT_TRUE(found.IsDirectory());
}

TEST_F(FoundFile, APatternWithoutFolderListsTheCurrentFolder)
{
    // The current folder belongs to the whole process, so it is put back once the names have been
    // collected.
    const fs::path previous = fs::current_path();
    fs::current_path(mFolder);
    win::FoundFile_t found(L"*.gpx");
    const std::set<std::wstring> names = Names(found);
    fs::current_path(previous);
    EXPECT_EQ(names, (std::set<std::wstring>{L"x.gpx", L"xy.gpx"}));
}

TEST_F(FoundFile, AMissingFolderGivesNothing)
{
    win::FoundFile_t found(Pattern(L"missing/*"));
    EXPECT_FALSE(found.IsValid());
    EXPECT_TRUE(found.Name().empty());
    // An object whose search found nothing can be opened again with another pattern.
    found.Open(Pattern(L"x.gpx"));
    EXPECT_TRUE(found.IsValid());
    found.Close();
    EXPECT_FALSE(found.IsValid());
}

// GoogleTest runs suites whose names end in DeathTest before the others; the fixture is otherwise
// unchanged.
class FoundFileDeathTest : public FoundFile
{
};

TEST_F(FoundFileDeathTest, MovingPastTheLastEntryIsAProgrammingError)
{
    win::FoundFile_t found(Pattern(L"x.gpx"));
    // This step is allowed: it leaves the only match and makes the search invalid. Only a further
    // step ends the process, which EXPECT_DEATH confines to a child process.
    ++found;
    EXPECT_DEATH(++found, "");
}
} // namespace
