/*
 * Checks the text log: when its file is made, how lines are stamped, what a reset keeps, and which
 * errors leave a line in it. The first tests drive logs of their own through a fixture that
 * removes earlier files. The later ones examine the application's log, which needs a fresh process
 * because it is created once with the setting of that moment. They provoke an error, read the file
 * back and compare the text after the time stamp.
 */
#include "WIN/win_DebugServer.h"
#include "WIN/win_FsPath.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "TST/tst_FreshProcess.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_Registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
using namespace win;
namespace fs = std::filesystem;

// Reads in binary mode so that line ends and bytes are compared as written. A missing file gives
// an empty string.
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A named log of its own for each test, in the test tree's cache folder.
class DebugServer : public ::testing::Test
{
protected:
    DebugServer()
    {
        win::test::TestTree();
        name = glo::FromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        path = win::FsPath(DebugFilePath(L"", name));
        // Both files may be left from an earlier run, and a log appends to what it finds, so an
        // old one would spoil the patterns. Removing a file that is not there is no error.
        fs::remove(path);
        fs::remove(path.string() + ".previous");
    }

    std::wstring name;
    fs::path path;
};

// Two lines open every run: a stamped one with 17 and 28 asterisks around the title, then the
// version without a stamp. [^\n]+ keeps the stamp's match within one line.
const std::string gcBanner =
    "[^\n]+ \\*{17} New Run \\*{28}\nApplication Version: [0-9.]+ [A-Za-z]*\n";
const std::string gcStamp = "[^\n]+: ";

TEST_F(DebugServer, ADisabledLogNeverMakesItsFile)
{
    // The path is known and its folder exists even though the log stays off; the log file alone
    // must be absent.
    EXPECT_EQ(win::FsPath(DebugFileDirectory()) / win::FsPath(name + L".log"), path);
    EXPECT_TRUE(fs::is_directory(win::FsPath(DebugFileDirectory())));
    DebugServer_t log(name, false);
    log.PrintStr("text\n");
    log.PrintData(5);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(DebugServer, LinesGetOneTimeStampAndRunsAppendBanners)
{
    // The log is destroyed at the end of each pass, so the second one opens an existing file and
    // must append to it, which is why the pattern is the same run twice.
    for (int run = 0; run < 2; ++run)
    {
        DebugServer_t log(name, true);
        // Two calls make up one line: the stamp is written at the start of a line, not for each
        // call. Wide text ends up as UTF-8.
        log.PrintStr("a");
        log.PrintStr(L"b\u00e9\n");
        log.PrintStr("count ");
        log.PrintData(42);
        log.PrintData(' ');
        log.PrintData(true);
        // The pieces join without separators: 42, a space, true as 1, and 1500 ms as 1.5 seconds,
        // which reads "42 11.5".
        log.PrintData(Duration_t(1500));
        log.PrintStr("\n");
    }
    const std::string run = gcBanner + gcStamp + "ab\xC3\xA9\n" + gcStamp + "count 42 11.5\n";
    EXPECT_TRUE(std::regex_match(Contents(path), std::regex(run + run))) << Contents(path);
    struct stat status = {};
    stat(path.c_str(), &status);
    // The file may be read and written by its owner alone.
    EXPECT_EQ(0600u, status.st_mode & 0777);
}

TEST_F(DebugServer, ResetKeepsThePreviousFile)
{
    DebugServer_t log(name, true);
    log.PrintStr("old\n");
    // The file written so far moves to the name ending in ".previous", and the next one starts
    // with a banner of its own.
    log.Reset();
    log.PrintStr("new\n");
    EXPECT_TRUE(std::regex_match(Contents(path.string() + ".previous"),
                                 std::regex(gcBanner + gcStamp + "old\n")));
    EXPECT_TRUE(std::regex_match(Contents(path), std::regex(gcBanner + gcStamp + "new\n")));
}

TEST_F(DebugServer, ALogFileThatIsALinkIsNotWrittenThrough)
{
    const fs::path other = path.string() + ".other";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // log is opened.
    std::ofstream(other) << "kept\n";
    fs::create_symlink(other, path);
    {
        DebugServer_t log(name, true);
        log.PrintStr("line\n");
        log.PrintData(1);
        log.PrintStr("\n");
    }
    // The output is dropped: the link's target keeps its text, and the link itself is not replaced
    // by a new file.
    EXPECT_EQ("kept\n", Contents(other));
    EXPECT_TRUE(fs::is_symlink(path));
    fs::remove(path);
    fs::remove(other);
}

TEST_F(DebugServer, ThreadsWriteWholeLinesInTurn)
{
    // Declared before the threads, which hold it by reference, and they are joined before the file
    // is read.
    DebugServer_t log(name, true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&log]
            {
                for (int i = 0; i < 200; ++i)
                    log.PrintStr("0123456789\n");
            });
    for (std::thread& thread : threads)
        thread.join();
    // Line by line: one pattern over the whole file recurses too deep in std::regex.
    std::istringstream contents(Contents(path));
    std::string first, second, line;
    // The two banner lines are taken off first; getline drops their line ends, so they are put
    // back for the pattern.
    std::getline(contents, first);
    std::getline(contents, second);
    EXPECT_TRUE(std::regex_match(first + "\n" + second + "\n", std::regex(gcBanner)));
    const std::regex written(gcStamp + "0123456789");
    int lines = 0;
    while (std::getline(contents, line))
    {
        EXPECT_TRUE(std::regex_match(line, written)) << line;
        ++lines;
    }
    // 4 threads of 200 lines each. A line torn by another thread would fail the pattern, and a
    // lost one would change this count.
    EXPECT_EQ(800, lines);
}

// Runs the body with the application's log switched on, in a process of its own: that log is
// made once per process, on or off as the setting is then, whichever test made it first.
template <class Body> void WithTheApplicationLogOn(Body body)
{
    tst::InFreshProcess(
        [&]
        {
            // The setting has to be stored before the first call of DebugServer() in this process,
            // since that call fixes whether the log is on.
            Registry().mShowDebug.Set(true);
            ASSERT_TRUE(win::DebugServer().Enabled());
            body();
        });
}

TEST_F(DebugServer, EveryExceptionAndEveryErrorReportLeavesItsLineInTheApplicationLog)
{
    WithTheApplicationLogOn(
        []
        {
            EXPECT_EQ(win::FsPath(DebugFileDirectory()) /
                          win::FsPath(AppMetaData().ProductName() + L".log"),
                      win::FsPath(win::DebugServer().Path()));
            // Neither exception is thrown: constructing one is enough to write its line. U+1F600
            // is expected as the four UTF-8 bytes F0 9F 98 80.
            const glo::Exception_t thrown("file.cpp", 12, std::wstring(L"reason \U0001F600"), "sub",
                                          true);
            const glo::InvalidInput_t input(L"message", "input.cpp", 7);
            EXPECT_FALSE(thrown.CallStack().empty());
            glo::ReportError("Error: reported");
            try
            {
                // A lone 0xE9 before "s" is not UTF-8, so the log shows it as the four characters
                // \xE9 instead of the raw byte.
                throw std::runtime_error("Caf\xE9s.csv cannot be read");
            }
            catch (...)
            {
                glo::ReportCaughtException("here.cpp", 9);
            }
            const std::string contents = Contents(win::FsPath(win::DebugServer().Path()));
            EXPECT_NE(std::string::npos, contents.find(": Error: reported\n"));
            EXPECT_NE(
                std::string::npos,
                contents.find(": Exception caught at here.cpp, 9: Caf\\xE9s.csv cannot be read\n"));
            EXPECT_NE(std::string::npos,
                      contents.find(": Error: file.cpp 12 SubId: sub reason \xF0\x9F\x98\x80\n"));
            // With no sub-identifier its place stays empty, which leaves two spaces before the
            // message.
            EXPECT_NE(std::string::npos, contents.find(": Error: input.cpp 7 SubId:  message\n"));
        });
}

// A file error's line names its path; a name that is not UTF-8 leaves one line, whether it is
// refused or left out of a listing.
TEST_F(DebugServer, APathThatIsNotUtf8IsNamedOnceInTheLog)
{
    WithTheApplicationLogOn(
        []
        {
            // The log's opening lines are written before the lines counted.
            glo::ReportError("Paths not UTF-8");
            const win::test::ScratchFolder_t scratch;
            const fs::path bad = scratch.Path() / "Caf\xE9s.csv";
            const std::string shown = scratch.Path().native() + "/Caf\\xE9s.csv";
            // Returns the lines that the work added to the log, by remembering the file's length
            // and reading what lies beyond it. Each stamp is cut off at the first ": ", so the
            // text compared starts after it.
            const auto linesAdded = [](const std::function<void()>& work)
            {
                const std::string before = Contents(win::FsPath(win::DebugServer().Path()));
                work();
                std::istringstream added(
                    Contents(win::FsPath(win::DebugServer().Path())).substr(before.size()));
                std::vector<std::string> lines;
                for (std::string line; std::getline(added, line);)
                    lines.push_back(line.substr(line.find(": ") + 2));
                return lines;
            };

            EXPECT_EQ(linesAdded([] { const win::FileError_t error("file.cpp", 3, L"/x/\u00e9"); }),
                      std::vector<std::string>{"Error: file.cpp 3 SubId:  Path: /x/\xC3\xA9"});
            // The refusal must write a single line. The source line number is matched by a
            // pattern, so edits in that source do not break the test.
            const std::vector<std::string> refused =
                linesAdded([&] { EXPECT_THROW(win::WidePath(bad), win::FileNameNotUtf8_t); });
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_TRUE(
                std::regex_match(refused[0], std::regex("Error: \\S*win_FsPath\\.cpp [0-9]+ "
                                                        "SubId:  Path: .*")))
                << refused[0];
            EXPECT_TRUE(refused[0].ends_with(" Path: " + shown)) << refused[0];
            // Listing takes the milder way: the result is empty, nothing is thrown, and the line
            // says that the name was left out.
            EXPECT_EQ(linesAdded([&] { EXPECT_FALSE(win::ListedPath(bad)); }),
                      std::vector<std::string>{"Left out, as its name is not UTF-8: " + shown});
        });
}

TEST_F(DebugServer, FailedMovesAndUnconvertibleTextLeaveTheirLines)
{
    WithTheApplicationLogOn(
        []
        {
            const win::test::ScratchFolder_t scratch;
            const std::wstring source = scratch.W("missing.txt");
            const std::wstring target = scratch.W("target.txt");
            // The source does not exist, so the move returns false, and the log names both paths
            // and the system's reason.
            EXPECT_FALSE(MoveFile(source, target));
            // 0xD800 is half of a surrogate pair and has no UTF-8 form. The text then comes back
            // unchanged, so even the "a" stays lower case, and the log lists each character as a
            // hexadecimal number.
            const std::wstring text{L'a', static_cast<wchar_t>(0xD800)};
            EXPECT_EQ(text, glo::toupperstr(text, Utf8Encoding()));

            const std::string contents = Contents(win::FsPath(win::DebugServer().Path()));
            EXPECT_NE(std::string::npos,
                      contents.find(": Log: Error moving file " +
                                    scratch.Path("missing.txt").string() + " to " +
                                    scratch.Path("target.txt").string() +
                                    ": No such file or directory\n"))
                << contents;
            EXPECT_NE(
                std::string::npos,
                contents.find(": Log: glo::toupperstr failed to convert: 0x00000061 0x0000d800 \n"))
                << contents;
        });
}
// A reason, a report and a logged text that hold line breaks and other controls each leave
// one line with its time stamp, their controls written as "\xNN" as the caught exception's line
// writes them, and no ESC reaches the file.
TEST_F(DebugServer, LinesThatNameLineBreaksAndControlsKeepToTheirLine)
{
    WithTheApplicationLogOn(
        []
        {
            glo::ReportError("Lines that name controls");
            const std::string before = Contents(win::FsPath(win::DebugServer().Path()));
            // Besides the ASCII controls the name holds U+2028 and U+0085, which some readers also
            // treat as line breaks.
            const std::wstring name = L"Evil\nLine\rCR\u2028Sep\u0085Nel\x1B[31m.csv";
            // Escaping works on UTF-8 bytes, not characters: U+2028 becomes \xE2\x80\xA8 and
            // U+0085 becomes \xC2\x85.
            const std::string shown =
                "Evil\\x0ALine\\x0DCR\\xE2\\x80\\xA8Sep\\xC2\\x85Nel\\x1B[31m.csv";
            const glo::Exception_t thrown("file\n.cpp", 12, L"cannot read " + name, "s\x1B", false);
            try
            {
                // This throws a copy of an exception that was logged when constructed; the copy
                // adds no second "Error:" line, as the expected list shows.
                throw thrown;
            }
            catch (...)
            {
                glo::ReportCaughtException("here.cpp", 9);
            }
            glo::ReportError("Left " + glo::Utf8(name) + "\nAll files were kept");
            // The final line feed ends the log line and is not escaped, unlike the U+2029 before
            // it or the line feed inside the report above.
            win::Log(L"Gone: " + name + L"\u2029\n");
            const win::FileError_t error("file.cpp", 3, L"/x/" + name);

            const std::string added =
                Contents(win::FsPath(win::DebugServer().Path())).substr(before.size());
            EXPECT_EQ(added.find('\x1B'), std::string::npos);
            std::istringstream in(added);
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);)
            {
                // A break that got through would leave the rest of its text on a line without a
                // stamp.
                EXPECT_TRUE(std::regex_search(line, std::regex("^" + gcStamp))) << line;
                lines.push_back(line.substr(line.find(": ") + 2));
            }
            // Comparing the whole list also fixes the order of the lines and rules out extra ones.
            EXPECT_EQ(lines,
                      (std::vector<std::string>{
                          "Error: file\\x0A.cpp 12 SubId: s\\x1B cannot read " + shown,
                          "Exception thrown at file\\x0A.cpp, 12; caught at here.cpp, 9: cannot "
                          "read " +
                              shown,
                          "Left " + shown + "\\x0AAll files were kept",
                          "Log: Gone: " + shown + "\\xE2\\x80\\xA9",
                          "Error: file.cpp 3 SubId:  Path: /x/" + shown,
                      }));
        });
}
} // namespace
