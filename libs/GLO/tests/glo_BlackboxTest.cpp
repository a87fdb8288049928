/*
 * Checks the text kept by the black box, how exceptions and failed assertions write to it, and the
 * crash file left by a halt. Tests of the box itself use a local Blackbox_t; the others use the
 * one returned by glo::Blackbox(), whose text carries over from test to test within a process.
 * Halts happen in the child process of EXPECT_DEATH, so the parent can go on to inspect the files
 * left behind.
 */
#include "GLO/glo_Blackbox.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_CrashFile.h"

#include "TST/tst_ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(Blackbox, KeepsTheSnapshotNoteBehindTheHistory)
{
    glo::Blackbox_t box;
    box.Add("a");
    box.Snapshot("s");
    box.Add("b");
    EXPECT_EQ(box.CurrentText(), "ab\nSnapshot: s");

    // Update replaces the history only; the note stays until an empty snapshot removes it.
    box.Update("new");
    EXPECT_EQ(box.CurrentText(), "new\nSnapshot: s");

    box.Snapshot("");
    EXPECT_EQ(box.CurrentText(), "new");
}

TEST(Blackbox, CutsWhatDoesNotFit)
{
    glo::Blackbox_t box;
    box.Snapshot("s");
    box.Update(std::string(12000, 'x'));
    // The text holds at most 9999 characters, and the history takes them before the note does.
    EXPECT_EQ(box.CurrentText(), std::string(9999, 'x'));

    box.Add("more");
    EXPECT_EQ(box.CurrentText(), std::string(9999, 'x'));

    box.Update(std::string(9990, 'y'));
    // 9990 + 9 = 9999: the note is cut after "Snapshot", losing ": s". It reappears because the
    // cut applies to the text given out, not to the stored note.
    EXPECT_EQ(box.CurrentText(), std::string(9990, 'y') + "\nSnapshot");
}

TEST(Blackbox, OutOfRangeLeavesItsPlaceAndReasonButACopyDoesNot)
{
    const glo::OutOfRange_t e("range.cpp", 7, L"index caf\u00e9");
    const std::string expected = "File: range.cpp Line: 7\nindex caf\xe9";
    std::string text = glo::Blackbox().CurrentText();
    ASSERT_GE(text.size(), expected.size());
    // Only the tail is compared, since earlier tests may have left text in the shared box. The
    // accented letter arrives as the single byte 0xE9.
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);

    const glo::OutOfRange_t copy(e);
    EXPECT_EQ(glo::Blackbox().CurrentText(), text);
    EXPECT_EQ(copy.Reason(), e.Reason());
}

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(AssertDeathTest, TrueConditionHasNoEffect)
{
    const std::string before = glo::Blackbox().CurrentText();
    glo::Assert(true, "x.cpp", 1);
    EXPECT_EQ(glo::Blackbox().CurrentText(), before);
}

TEST(AssertDeathTest, FalseConditionWritesTheBlackBoxAndHalts)
{
    // Added in the parent, before the child is started, and expected in the child's output ahead
    // of the place of the failure.
    glo::Blackbox().Add("history");
    EXPECT_DEATH(glo::Assert(false, "the_file.cpp", 42), "history\nFile: the_file.cpp Line: 42");

    // Other death tests of this program may have left crash files beside it.
    std::filesystem::path crashFile;
    for (const auto& entry : std::filesystem::directory_iterator(glo::CrashFolder()))
    {
        std::ifstream file(entry.path());
        const std::string content{std::istreambuf_iterator<char>(file), {}};
        if (content.find("history\nFile: the_file.cpp Line: 42") != std::string::npos)
            crashFile = entry.path();
    }
    ASSERT_FALSE(crashFile.empty());

    // The keyword struct is needed because a function named stat hides the type.
    struct stat info
    {
    };
    ASSERT_EQ(stat(crashFile.c_str(), &info), 0);
    // The mask removes the file type bits; what remains must be read and write for the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The black box still reaches standard error; so does why the crash file could not be kept.
TEST(AssertDeathTest, ACrashFileThatCannotBeKeptIsToldWithItsFolderAndWhy)
{
    const tst::ScratchFolder_t scratch;
    scratch.Write("file", "");
    // Readable and searchable but not writable, so no folder can be created inside it.
    std::filesystem::create_directory(scratch.Path("closed"));
    std::filesystem::permissions(scratch.Path("closed"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
    struct Row_t
    {
        std::string cache;
        std::string home;
        std::string told;
    };
    // The first row puts a regular file where a folder is needed. The second gives relative paths
    // in both variables. An empty home leaves HOME as it is.
    std::vector<Row_t> rows = {
        {scratch.Path("file").string(), "",
         "The crash file cannot be kept in " +
             scratch.Path("file/Orvelt/com.orvelt.Kelvane").string() + ": Not a directory."},
        {"relative", "relative",
         "The crash file cannot be kept: neither XDG_CACHE_HOME nor HOME is an absolute path."},
    };
    // A folder's mode refuses no write of root's.
    if (::geteuid() != 0)
        rows.push_back({scratch.Path("closed").string(), "",
                        "The crash file cannot be kept in " +
                            scratch.Path("closed/Orvelt/com.orvelt.Kelvane").string() +
                            ": Permission denied."});
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.cache);
        // The variables are set inside the dying statement, so they change in the child only and
        // the rows do not affect each other.
        EXPECT_DEATH(
            {
                ::setenv("XDG_CACHE_HOME", row.cache.c_str(), 1);
                if (!row.home.empty())
                    ::setenv("HOME", row.home.c_str(), 1);
                glo::Assert(false, "kept.cpp", 9);
            },
            ::testing::AllOf(::testing::HasSubstr("File: kept.cpp Line: 9"),
                             ::testing::HasSubstr(row.told + "\n")));
    }
    // Reached even when a row fails, as EXPECT_DEATH does not leave the test.
    std::filesystem::permissions(scratch.Path("closed"), std::filesystem::perms::owner_all);
}
