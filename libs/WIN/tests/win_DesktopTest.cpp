/*
 * Checks which links, mails and files are handed to the desktop, and in what form. A launch hook
 * records each command in a global list instead of starting it, and the fixture installs the hook
 * and removes it around each test. The last test takes the hook away and puts a script named
 * xdg-open first in PATH, to see the arguments a real process receives.
 */
#include "WIN/win_Desktop.h"
#include "WIN/win_FsPath.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// Global because the hook is a plain function with no access to the fixture; it is emptied before
// each test.
std::vector<std::vector<std::string>> gLaunched;

bool Record(const std::vector<std::string>& command)
{
    gLaunched.push_back(command);
    return true;
}

class Desktop : public testing::Test
{
protected:
    void SetUp() override
    {
        gLaunched.clear();
        win::SetLaunchHook(Record);
    }
    // The hook outlives the fixture, so it is removed here to keep later tests from recording.
    void TearDown() override { win::SetLaunchHook(nullptr); }

    tst::ScratchFolder_t mScratch;
    // Initialised from mScratch, which must therefore be declared first.
    fs::path mFolder = mScratch.Path();
};

TEST_F(Desktop, OpensOnlyWebAndMailLinks)
{
    const std::pair<std::wstring, std::string> opened[] = {
        {L"www.example.org/a?b=c&d", "http://www.example.org/a?b=c&d"},
        {L"https://example.org/caf\u00e9", "https://example.org/caf\xc3\xa9"},
        {L"HTTP://EXAMPLE.ORG", "HTTP://EXAMPLE.ORG"},
        {L"MailTo:someone@example.org", "MailTo:someone@example.org"},
    };
    for (const auto& [text, url] : opened)
    {
        SCOPED_TRACE(text);
        gLaunched.clear();
        EXPECT_TRUE(win::OpenLink(text));
        EXPECT_EQ(gLaunched, (std::vector<std::vector<std::string>>{{"xdg-open", url}}));
    }
    gLaunched.clear();
    // The scheme alone does not decide: an http address with a space or a line break in it is
    // refused too.
    for (const std::wstring text : {L"file:///etc/passwd", L"smb://host/share", L"javascript://x",
                                    L"x-app://run", L"http://a b", L"http://a\nb", L"-x://y"})
        EXPECT_FALSE(win::OpenLink(text)) << text;
    EXPECT_EQ(gLaunched.size(), 0u);
}

TEST_F(Desktop, EncodesAddressSubjectAndBodyEachOnItsOwn)
{
    // Each field holds characters that separate mail fields. Encoded, they stay part of their own
    // field, so "cc=" in the address or the body adds no recipient. The @ is kept in the address
    // but becomes %40 in the body.
    EXPECT_TRUE(
        win::SendEmail(L"a&b@example.org?cc=x@y", L"Hi & bye?", L"line\nbcc=x@y&cc=z \u00e9"));
    ASSERT_EQ(gLaunched.size(), 1u);
    EXPECT_EQ(gLaunched[0][1], "mailto:a%26b@example.org%3Fcc%3Dx@y?subject=Hi%20%26%20bye%3F"
                               "&body=line%0Abcc%3Dx%40y%26cc%3Dz%20%C3%A9");
}

TEST_F(Desktop, OpensReadableFilesByTheirAbsolutePath)
{
    std::ofstream(mFolder / "a b.txt") << "x";
    const std::string path = (mFolder / "a b.txt").string();
    EXPECT_TRUE(win::OpenFile(win::WidePath(fs::path(path)), L"", true));
    EXPECT_TRUE(win::OpenFile(win::WidePath(fs::path(path)), L"viewer", false));
    EXPECT_FALSE(win::OpenFile(win::WidePath(mFolder / "missing"), L"", true));
    ASSERT_EQ(gLaunched.size(), 2u);
    // Without a named program the file goes out as a file URL with its space encoded; a named
    // viewer gets the plain path.
    EXPECT_EQ(gLaunched[0][1].rfind("file:///", 0), 0u);
    EXPECT_EQ(gLaunched[0][1].substr(gLaunched[0][1].size() - 10), "/a%20b.txt");
    EXPECT_EQ(gLaunched[1], (std::vector<std::string>{"viewer", path}));

    std::ofstream(mFolder / "-v") << "x";
    const fs::path previous = fs::current_path();
    fs::current_path(mFolder);
    // Passed as it stands, "-v" would look like an option to the viewer; the absolute path
    // prevents that.
    EXPECT_TRUE(win::OpenFile(L"-v", L"viewer", true));
    fs::current_path(previous);
    // The working folder as the system resolves it, which a linked TMPDIR does not spell.
    EXPECT_EQ(gLaunched[2][1], (fs::canonical(mFolder) / "-v").string());
}

TEST_F(Desktop, StartsTheDesktopOpenerWithoutAShell)
{
    win::SetLaunchHook(nullptr);
    const fs::path opener = mFolder / "xdg-open";
    const fs::path out = mFolder / "args";
    // Writes each argument followed by "|" to a temporary file and then renames it, so the wait
    // below never sees a half-written result.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << out.string() << ".tmp'\nmv '"
                          << out.string() << ".tmp' '" << out.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string previousPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (mFolder.string() + ":" + previousPath).c_str(), 1);
    const bool started = win::OpenLink(L"https://example.org/$(touch%20x);echo`id`");
    ::setenv("PATH", previousPath.c_str(), 1);
    ASSERT_TRUE(started);
    // The opener runs on its own after OpenLink returns, so its output is awaited for about 5 s
    // (500 times 10 ms).
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string arguments;
    std::getline(in, arguments);
    // A single "|" at the end shows that the address arrived as one argument, with its shell
    // characters untouched.
    EXPECT_EQ(arguments, "https://example.org/$(touch%20x);echo`id`|");
    EXPECT_FALSE(fs::exists(mFolder / "x"));
}
} // namespace
