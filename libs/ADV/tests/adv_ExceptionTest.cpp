// The reasons of the adventure exceptions, and what their line in the application's debug log
// carries.
#include "ADV/adv_Exception.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace
{
// The application's debug log is on, in the test tree, before its first use.
class DebugLogOn_t : public ::testing::Environment
{
public:
    // The setting is stored and flushed before the first call of DebugServer(), and the test tree
    // is set up before both. GoogleTest runs this ahead of the first test.
    void SetUp() override
    {
        win::test::TestTree();
        win::Registry().mShowDebug.Set(true);
        win::Registry().mShowDebug.Flush();
        win::DebugServer();
    }
};
// Registered while the program's globals are initialised, hence before the tests are run.
// GoogleTest takes ownership of the object and deletes it.
const auto* const gcDebugLogOn = ::testing::AddGlobalTestEnvironment(new DebugLogOn_t);

// The rest of the debug log's line of the exception thrown at file and line, after its
// place: " SubId: " and the reason.
std::string LoggedAfterPlace(const std::string& file, int line)
{
    // Reads the whole log anew on each call, so that it includes the line written just before.
    std::ifstream stream(win::FsPath(win::DebugServer().Path()));
    std::stringstream log;
    log << stream.rdbuf();
    const std::string place = "Error: " + file + " " + std::to_string(line);
    // Searches from the end, so the latest line of a place counts. Nothing marks the end of the
    // line number, and "read.cpp 1" would also match "read.cpp 11"; the cases avoid this with
    // distinct two-digit numbers.
    const std::size_t at = log.str().rfind(place);
    // A text no log line yields, so that a missing line is not mistaken for an empty reason.
    if (at == std::string::npos)
        return "<no line>";
    const std::size_t start = at + place.size();
    // If the last line has no newline yet, find gives npos and substr simply stops at the end of
    // the log.
    return log.str().substr(start, log.str().find('\n', start) - start);
}

TEST(AdventureExceptions, ReasonsAndLogLines)
{
    const struct
    {
        const char* what;
        // Makes the exception only when its case runs. The return type is the base class, so the
        // derived part is cut off and the checks see what the base itself carries.
        std::function<glo::Exception_t()> make;
        std::wstring reason;
        // The debug log's line, after the place.
        std::string logged;
    } cases[] = {
        {"read, no reason",
         [] { return adv::FailedRead_t("read.cpp", 11, L"/p/a.adb/metadata.adv", L""); },
         L"Failed to read adventure from /p/a.adb/metadata.adv", " SubId:  "},
        {"read with a reason",
         [] { return adv::FailedRead_t("read.cpp", 12, L"/p/data.odb", L"disk gone"); },
         L"Failed to read adventure from /p/data.odb\n    Reason: disk gone", " SubId:  "},
        {"write, no reason",
         [] { return adv::FailedWrite_t("write.cpp", 21, "abc", L"/x/data.odb", L""); },
         L"abc: failed to write to \"/x/data.odb\"", " SubId:  "},
        {"write with a reason and a non-ASCII id",
         [] {
             // The id is given as UTF-8 bytes and must arrive in the wide reason as U+00FC and
             // U+65E5.
             return adv::FailedWrite_t("write.cpp", 22, "Gr\xc3\xbcn \xe6\x97\xa5", L"/x", L"full");
         },
         L"Gr\u00fcn \u65e5: failed to write to \"/x\"\n    Reason: full", " SubId:  "},
        {"resample", [] { return adv::ResampleException_t("photo.cpp", 31, L"IMG_1.jpg"); },
         L"Failed to resample IMG_1.jpg", " SubId:  "},
        {"resample, empty name", [] { return adv::ResampleException_t("photo.cpp", 32, L""); },
         L"Failed to resample ", " SubId:  "},
        {"main track",
         [] { return adv::CannotRemoveMainTrack_t("track.cpp", 41, L"the main track"); },
         L"the main track", " SubId:  the main track"},
        {"main track, no reason", [] { return adv::CannotRemoveMainTrack_t("track.cpp", 42, L""); },
         L"", " SubId:  "},
        {"key not found", [] { return adv::KeyNotFound_t("Gr\xc3\xbcn", "actions.cpp", 51); },
         L"Gr\u00fcn does not exist.", " SubId:  Gr\xc3\xbcn does not exist."},
        {"key exists", [] { return adv::KeyExists_t("Gr\xc3\xbcn", "manager.cpp", 52); },
         L"Gr\u00fcn already exists.", " SubId:  Gr\xc3\xbcn already exists."},
    };
    for (const auto& c : cases)
    {
        // Nothing is thrown here: making the exception is enough to write its log line, which the
        // last check of the loop looks up by file and line.
        const glo::Exception_t e = c.make();
        EXPECT_EQ(e.Reason(), c.reason) << c.what;
        EXPECT_TRUE(e.SubId().empty()) << c.what;
        EXPECT_TRUE(e.CallStack().empty()) << c.what;
        EXPECT_EQ(LoggedAfterPlace(e.File(), e.Line()), c.logged) << c.what;
    }
}

TEST(AdventureExceptions, TheResampledPhotoKeepsItsNameAndCopiesKeepEveryField)
{
    try
    {
        // Really thrown and caught as its own type, since Name() belongs to the derived class and
        // would be lost in a copy of the base.
        throw adv::ResampleException_t("photo.cpp", 7, L"Summit.jpg");
    }
    catch (const adv::ResampleException_t& e)
    {
        const adv::ResampleException_t copy(e);
        EXPECT_EQ(copy.Name(), L"Summit.jpg");
        EXPECT_EQ(copy.Reason(), L"Failed to resample Summit.jpg");
        EXPECT_EQ(copy.File(), "photo.cpp");
        EXPECT_EQ(copy.Line(), 7);
        EXPECT_STREQ(copy.what(), "Failed to resample Summit.jpg");
    }
    // An empty reason stays empty; what() then names the place, as for every exception.
    const adv::CannotRemoveMainTrack_t empty("track.cpp", 9, L"");
    EXPECT_TRUE(empty.Reason().empty());
    EXPECT_STREQ(empty.what(), "Error at track.cpp, line 9");
}
} // namespace
