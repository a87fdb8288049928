// One source read as a build reads it, and the check up to its first point: both give the
// build's own reason for a source that gives nothing.

#include "POI/poi_ReadSource.h"

#include "GLO/glo_Exception.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace poi;

const char gcGpx[] = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">\n";

TEST(ReadSource, TheCheckAndTheReadGiveTheSameReasons)
{
    const tst::ScratchFolder_t folder;
    struct Case_t
    {
        std::wstring path;
        std::wstring why; // after the path
        bool unreadable;  // not read whole, as against read whole without a point
    };
    const auto link = [&](const char* name, const char* target)
    {
        std::filesystem::create_symlink(folder.Path(target), folder.Path(name));
        return folder.W(name);
    };
    const Case_t cases[] = {
        {folder.Write("Empty.csv", ""), L" is empty", false},
        {folder.Write("Empty.gpx", ""), L" is empty", false},
        {folder.Write("Header.csv", "lon,lat,name\n\n"), L": no points", false},
        {folder.Write("AllBad.csv", "lon,lat\n1,\n2,x\n"), L":2: the latitude is empty", false},
        {folder.Write("Route.gpx", std::string(gcGpx) + "<rte><rtept lat=\"1\" lon=\"2\"/>"
                                                        "<rtept lat=\"3\" lon=\"4\"/></rte></gpx>"),
         L": holds a route (2 points) but no waypoints", false},
        {folder.Write("Broken.gpx", std::string(gcGpx) + "<wpt"),
         L":2: the XML is not well-formed (Couldn't find end of Start Tag wpt)", true},
        {folder.W("Missing.csv"), L": the file does not exist (or is a link to nothing)", true},
        // A link is never followed, even to a good source beside it.
        {link("Link.csv", "Good.csv"), L": the file is a link (links are not followed)", true},
        {link("Gone.csv", "Missing.csv"), L": the file does not exist (or is a link to nothing)",
         true},
        {link("Loop.csv", "Loop.csv"), L": the file is a loop of links", true},
        {folder.Write("Good.csv", "3,91,C\n1,2,A\n"), L"", false},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        const std::wstring why = c.why.empty() ? std::wstring() : c.path + c.why;
        const NoPoint_t checked = WhyNoPoint(c.path, {});
        EXPECT_EQ(checked.mReason, why);
        EXPECT_EQ(checked.mUnreadable, c.unreadable);
        PointList_t points;
        const NoPoint_t read = ReadSource(c.path, points, {}, {});
        EXPECT_EQ(read.mReason, why);
        EXPECT_EQ(read.mUnreadable, c.unreadable);
    }
}

TEST(ReadSource, EveryBadLineIsToldAndTheReadGoesOn)
{
    const tst::ScratchFolder_t folder;
    const std::string text = "1,2,A\n3,91,B\n5,6,\"C\"x\n7,8,D\n";
    const std::wstring path = folder.Write("Mixed.csv", text);
    PointList_t points;
    std::vector<std::wstring> skipped;
    std::uint64_t bytes = 0;
    EXPECT_EQ(ReadSource(
                  path, points, [&](const std::wstring& line) { skipped.push_back(line); },
                  [&](std::uint64_t read) { bytes = read; })
                  .mReason,
              L"");
    EXPECT_EQ(points.Count(), 2u);
    EXPECT_EQ(skipped,
              (std::vector<std::wstring>{path + L":2: the latitude 91 is outside -90 to 90",
                                         path + L":3: text after a closing quote"}));
    EXPECT_EQ(bytes, text.size());
}

// The check stops at the first point: a fault further on is the build's to find.
TEST(ReadSource, TheCheckStopsAtTheFirstPoint)
{
    const tst::ScratchFolder_t folder;
    const std::wstring path =
        folder.Write("Broken.gpx", std::string(gcGpx) + "<wpt lat=\"1\" lon=\"2\"/>" +
                                       std::string(256 * 1024, ' ') + "\n<wpt></gpx>");
    EXPECT_EQ(WhyNoPoint(path, {}).mReason, L"");
    PointList_t points;
    EXPECT_EQ(
        ReadSource(path, points, {}, {}).mReason.rfind(path + L":3: the XML is not well-formed", 0),
        0u);
}

// A stop asked for through the progress is no reason of the source's.
TEST(ReadSource, AStopGoesThrough)
{
    const tst::ScratchFolder_t folder;
    const std::wstring path = folder.Write("Bad.csv", std::string(70000, '\n') + "1,x,A\n");
    EXPECT_THROW(
        WhyNoPoint(path, [](std::uint64_t) { throw glo::Terminate_t(__FILE__, __LINE__); }),
        glo::Terminate_t);
}
} // namespace
