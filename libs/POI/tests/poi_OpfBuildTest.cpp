// The written POI file is read back before it replaces the destination.

#include "POI/poi_OpfBuild.h"
#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace
{
using namespace poi;

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A category of two points, written; the summary says what was written.
OpfSummary_t WriteTwoPoints(bin::ostream& out)
{
    Category_t category;
    category.mName = L"Cafes";
    category.mPoints->Add(Point_t());
    category.mPoints->Add(Point_t());
    OpfWriter_t writer(out);
    writer.Add(category, [](std::uint32_t) {});
    writer.Finish();
    OpfSummary_t written;
    written.mHeader.mCategoryCount = 1;
    written.mHeader.mPointCount = 2;
    written.mCategories = {{L"Cafes", 2}};
    return written;
}

struct Case_t
{
    const char* name;
    std::function<OpfSummary_t(bin::ostream&)> write;
    const wchar_t* message;
};

TEST(ReplaceCheckedOpfFile, AFileThatFailsItsReadBackLeavesTheDestinationUntouched)
{
    const Case_t cases[] = {
        {"counts differ",
         [](bin::ostream& out)
         {
             OpfSummary_t claimed = WriteTwoPoints(out);
             claimed.mCategories[0].second = 3;
             return claimed;
         },
         L"The POI file failed its check: it does not hold what was built."},
        {"not a POI file",
         [](bin::ostream& out)
         {
             out << std::string("not a POI file");
             return OpfSummary_t();
         },
         L"The POI file failed its check: Invalid POI file: not a POI file"},
        {"damaged",
         [](bin::ostream& out)
         {
             OpfSummary_t written = WriteTwoPoints(out);
             out.seekp(out.tellp() - 1);
             out << 'X';
             return written;
         },
         L"The POI file failed its check: Invalid POI file: end record missing"},
    };
    const tst::ScratchFolder_t folder;
    const std::wstring destination = folder.Write("built.opf", "the file of the last build");
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            ReplaceCheckedOpfFile(destination, c.write, [](std::uint32_t) {});
            ADD_FAILURE();
        }
        catch (const Exception_t& error)
        {
            EXPECT_EQ(error.Reason().rfind(c.message, 0), 0u) << glo::Utf8(error.Reason());
        }
        EXPECT_EQ(Contents(win::FsPath(destination)), "the file of the last build");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }

    std::uint32_t checked = 0;
    ReplaceCheckedOpfFile(destination, &WriteTwoPoints,
                          [&](std::uint32_t points) { checked += points; });
    EXPECT_EQ(checked, 2u);
    const OpfContents_t read = ReadOpfFile(destination, false);
    EXPECT_EQ(read.mHeader.mPointCount, 2u);
    EXPECT_EQ(read.mHeader.mCategoryCount, 1u);
    EXPECT_EQ(std::filesystem::status(win::FsPath(destination)).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
// The lines skipped are all counted, and listed as far as the list's cap, in the order of the
// files and lines.
TEST(BuildOpfFile, CountsEverySkippedLineAndListsTheFirst)
{
    const tst::ScratchFolder_t folder;
    std::string lines = "1,2,A\n";
    for (std::size_t i = 0; i < gcMaxLinesSkippedListed; ++i)
        lines += "1,x,B\n";
    const std::wstring first = folder.Write("a.csv", lines);
    const std::wstring second = folder.Write("b.csv", "1,2,C\n3,x,D\n");
    thr::PhasedProgress_t<BuildPhase_t> progress;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    const BuildResult_t result =
        BuildOpfFile({FileInfoFromName(first), FileInfoFromName(second)}, folder.W("out.opf"),
                     progress, cancel, [](const std::wstring&) {});
    EXPECT_EQ(result.mPoints, 2u);
    EXPECT_EQ(result.mLinesSkippedCount, gcMaxLinesSkippedListed + 1);
    ASSERT_EQ(result.mLinesSkipped.size(), gcMaxLinesSkippedListed);
    EXPECT_EQ(result.mLinesSkipped.front(), first + L":2: the latitude is not a number: \"x\"");
    EXPECT_EQ(result.mLinesSkipped.back(), first + L":" +
                                               std::to_wstring(gcMaxLinesSkippedListed + 1) +
                                               L": the latitude is not a number: \"x\"");
    EXPECT_TRUE(result.mLeftOut.empty());
}
} // namespace
