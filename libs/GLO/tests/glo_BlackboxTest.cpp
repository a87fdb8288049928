#include "GLO/glo_Blackbox.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_CrashFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

TEST(Blackbox, KeepsTheSnapshotNoteBehindTheHistory)
{
    glo::Blackbox_t box;
    box.Add("a");
    box.Snapshot("s");
    box.Add("b");
    EXPECT_EQ(box.CurrentText(), "ab\nSnapshot: s");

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
    EXPECT_EQ(box.CurrentText(), std::string(9999, 'x'));

    box.Add("more");
    EXPECT_EQ(box.CurrentText(), std::string(9999, 'x'));

    box.Update(std::string(9990, 'y'));
    EXPECT_EQ(box.CurrentText(), std::string(9990, 'y') + "\nSnapshot");
}

TEST(Blackbox, OutOfRangeLeavesItsPlaceAndReasonButACopyDoesNot)
{
    const glo::OutOfRange_t e("range.cpp", 7, L"index caf\u00e9");
    const std::string expected = "File: range.cpp Line: 7\nindex caf\xe9";
    std::string text = glo::Blackbox().CurrentText();
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);

    const glo::OutOfRange_t copy(e);
    EXPECT_EQ(glo::Blackbox().CurrentText(), text);
    EXPECT_EQ(copy.Reason(), e.Reason());
}

TEST(AssertDeathTest, TrueConditionHasNoEffect)
{
    const std::string before = glo::Blackbox().CurrentText();
    glo::Assert(true, "x.cpp", 1);
    EXPECT_EQ(glo::Blackbox().CurrentText(), before);
}

TEST(AssertDeathTest, FalseConditionWritesTheBlackBoxAndHalts)
{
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

    struct stat info
    {
    };
    ASSERT_EQ(stat(crashFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
