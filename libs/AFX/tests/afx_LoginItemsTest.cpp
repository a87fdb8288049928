// Login items: the autostart desktop entry of this program.

#include "AFX/afx_LoginItems.h"

#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using afx::AFX_LoginItems;
namespace fs = std::filesystem;

// Every test begins without an autostart entry and leaves none behind, because both the
// constructor and the destructor remove it. The tests therefore do not depend on their order or on
// an earlier run that was cut short.
class LoginItems : public ::testing::Test
{
protected:
    LoginItems()
        : entry(win::test::TestTree().Root() / "config" / "autostart" /
                "com.orvelt.Kelvane.desktop")
    {
        fs::remove(entry);
    }
    ~LoginItems() override { fs::remove(entry); }

    void WriteEntry(const std::string& text)
    {
        fs::create_directories(entry.parent_path());
        // The stream is a temporary that is closed at the end of the statement, so the text is in
        // the file before the next check reads it.
        std::ofstream(entry) << text;
    }
    std::string ReadEntry()
    {
        std::ostringstream text;
        // A file that cannot be opened gives no characters, so a missing entry reads as an empty
        // string.
        text << std::ifstream(entry).rdbuf();
        return text.str();
    }
    static std::string ThisProgram() { return fs::read_symlink("/proc/self/exe").string(); }

    fs::path entry;
};

TEST_F(LoginItems, AddThenRemove)
{
    EXPECT_FALSE(AFX_LoginItems::isOpenAtLogin());
    EXPECT_FALSE(AFX_LoginItems::removeApplication()) << "nothing to remove";
    EXPECT_FALSE(fs::exists(entry));

    ASSERT_TRUE(AFX_LoginItems::addApplication());
    EXPECT_TRUE(AFX_LoginItems::isOpenAtLogin());
    const std::string text = ReadEntry();
    EXPECT_EQ(0u, text.find("[Desktop Entry]\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nType=Application\n")) << text;
    // The searched text has no line end after the program, so arguments may follow it in the
    // entry.
    EXPECT_NE(std::string::npos,
              text.find("\nExec=" + afx::detail::DesktopExecValue(ThisProgram())))
        << text;
    EXPECT_TRUE(AFX_LoginItems::addApplication()) << "adding again replaces the entry";

    EXPECT_TRUE(AFX_LoginItems::removeApplication());
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(AFX_LoginItems::isOpenAtLogin());
}

TEST_F(LoginItems, OnlyAVisibleEntryForThisProgramCounts)
{
    // The added argument shows that the comparison takes the program out of the Exec value and
    // ignores what follows.
    const std::string exec = "Exec=" + afx::detail::DesktopExecValue(ThisProgram()) + " --quiet\n";
    struct Case_t
    {
        std::string text;
        bool counts;
    };
    // Only the first case counts. The others fail by another program, a hidden entry, the wrong
    // group, an empty Exec value and a bare file name without its directory.
    const Case_t cases[] = {
        {"[Desktop Entry]\nType=Application\n" + exec, true},
        {"[Desktop Entry]\nExec=/usr/bin/other-program\n", false},
        {"[Desktop Entry]\nHidden=true\n" + exec, false},
        {"[Desktop Action Open]\n" + exec, false},
        {"[Desktop Entry]\nExec=\n", false},
        {"[Desktop Entry]\nExec=" + fs::path(ThisProgram()).filename().string() + "\n", false},
    };
    for (const Case_t& c : cases)
    {
        WriteEntry(c.text);
        EXPECT_EQ(c.counts, AFX_LoginItems::isOpenAtLogin()) << c.text;
    }

    // The entry of another program must survive removal with its text unchanged.
    WriteEntry("[Desktop Entry]\nExec=/usr/bin/other-program\n");
    EXPECT_FALSE(AFX_LoginItems::removeApplication());
    EXPECT_EQ("[Desktop Entry]\nExec=/usr/bin/other-program\n", ReadEntry()) << "left alone";
}

TEST(LoginItemExec, QuotesAndEscapesPathsThatNeedIt)
{
    struct Case_t
    {
        std::string program;
        std::string value;
    };
    // Quoting and string escaping add up: inside quotes a double quote, dollar or backtick gets
    // two backslashes before it, and one backslash becomes four. A percent sign is doubled but
    // needs no quotes.
    const Case_t cases[] = {
        {"/opt/kelvane/bin/kelvane", "/opt/kelvane/bin/kelvane"},
        {"/home/a b/kelvane", "\"/home/a b/kelvane\""},
        {"/x/100%/kelvane", "/x/100%%/kelvane"},
        {"/x/\"q\"$`\\/k", "\"/x/\\\\\"q\\\\\"\\\\$\\\\`\\\\\\\\/k\""},
        {"/x/tab\there", "\"/x/tab\\there\""},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(c.value, afx::detail::DesktopExecValue(c.program)) << c.program;
        // The way back must undo the escapes and stop at the end of the program, leaving out the
        // field code after it.
        EXPECT_EQ(c.program, afx::detail::DesktopExecProgram(c.value + " %U")) << c.value;
    }
    EXPECT_EQ("/home/a b/k", afx::detail::DesktopExecProgram("\"/home/a\\sb/k\"")) << "\\s";
    EXPECT_EQ("", afx::detail::DesktopExecProgram("\"/unterminated"));
    EXPECT_EQ("", afx::detail::DesktopExecProgram("   "));
}
} // namespace
