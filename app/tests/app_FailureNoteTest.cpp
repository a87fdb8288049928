// The note of a failure no one read, kept for the next start: what cannot be read at its name
// is named in the box and left as it is.

#include "app_FailureNote.h"
#include "app_Fakes.h"

#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace app::test
{
namespace
{
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
} // namespace

TEST(FailureNote, WhatCannotBeReadAtItsNameIsNamedAndLeftAsItIs)
{
    const std::filesystem::path note = win::FsPath(FailureNotePath());
    ASSERT_FALSE(note.empty());
    std::filesystem::create_directories(note.parent_path());
    const struct
    {
        const char* what;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"a link to a note",
         [&]
         {
             WriteFile(note.string() + ".target", "The POI file could not be saved.");
             std::filesystem::create_symlink(note.string() + ".target", note);
         },
         "it is not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(note); }, "it is not a regular file"},
        {"one byte over the limit",
         [&] { WriteFile(note, std::string(gcFailureNoteLimit + 1, 'a')); },
         "it is larger than 64 KiB"},
        {"no UTF-8", [&] { WriteFile(note, "The file \xff could not be written."); },
         "it holds no text Kelvane wrote"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.make();
        struct stat before = {};
        ASSERT_EQ(::lstat(note.c_str(), &before), 0);
        // Each start names it again: it stays for the user to move.
        for (int start = 0; start < 2; ++start)
        {
            FakeDialogs_t dialogs;
            TellFailureOfLastRun(dialogs);
            ASSERT_EQ(dialogs.mTold.size(), 1u);
            EXPECT_THAT(
                glo::Utf8(dialogs.mTold[0]),
                testing::AllOf(testing::HasSubstr(note.string()), testing::HasSubstr(c.why)));
        }
        struct stat after = {};
        ASSERT_EQ(::lstat(note.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        std::filesystem::remove_all(note);
        std::filesystem::remove(note.string() + ".target");
    }
    // At the limit it is read, told once and removed.
    const std::string text =
        "The POI file could not be saved.\n\n" + std::string(gcFailureNoteLimit - 34, 'a');
    WriteFile(note, text);
    FakeDialogs_t dialogs;
    TellFailureOfLastRun(dialogs);
    ASSERT_EQ(dialogs.mTold.size(), 1u);
    EXPECT_TRUE(glo::Utf8(dialogs.mTold[0]).ends_with("\n\n" + text));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(note)));
}
} // namespace app::test
