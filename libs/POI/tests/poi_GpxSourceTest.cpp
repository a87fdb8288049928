// The waypoints of GPX sources as points.

#include "POI/poi_GpxSource.h"
#include "POI/poi_Exception.h"
#include "poi_TestFixtures.h"

#include "TST/tst_FreshProcess.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cwchar>
#include <fstream>

// g++ names the address sanitizer with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature is tested in an #if of its own because a preprocessor without __has_feature cannot
// parse the call, not even behind a defined() in the same condition.
#define KELVANE_ADDRESS_SANITIZER 1
#endif
#endif

namespace
{
using namespace poi;
using namespace poi::test;

TEST(GpxSource, ReadsTheWaypointsWithTheirExtensions)
{
    const tst::ScratchFolder_t folder;
    PointList_t points;
    ReadGpxSource(folder.Write("Towers.gpx", TwoWaypoints()), points);
    ASSERT_EQ(points.Count(), 2u);
    const Point_t& gate = points.Points()[0];
    EXPECT_NEAR(gate.mPosition.LatDegrees(), 52.5, 1e-7);
    EXPECT_NEAR(gate.mPosition.LonDegrees(), 13.4, 1e-7);
    EXPECT_EQ(gate.mName, L"Gate");
    EXPECT_EQ(gate.mComment, L"north side");
    EXPECT_EQ(gate.mProximity.Value(), 50.0);
    EXPECT_EQ(gate.mStreetAddress, L"1 Main St");
    EXPECT_EQ(gate.mPhones, std::vector<std::wstring>{L"+49 30 1"});
    const Point_t& tower = points.Points()[1];
    EXPECT_EQ(tower.mComment, L"only a description");
    EXPECT_EQ(tower.mProximity.Value(), 80.0);
    EXPECT_TRUE(tower.mPhones.empty());
}

// Waypoints as other programs write them: children out of the schema's order, unknown
// elements, stray text, GPX 1.0, an empty waypoint, tracks beside.
TEST(GpxSource, ReadsWaypointsWithoutHoldingThemToTheSchema)
{
    const tst::ScratchFolder_t folder;
    PointList_t points;
    // The first waypoint has its longitude before its latitude and no <cmt>, so its <desc> must
    // serve as the comment. The last has both, and there <cmt> must win. The <name> inside the
    // track point must reach no point.
    ReadGpxSource(
        folder.Write("Loose.gpx",
                     "<?xml version=\"1.0\"?>\n<gpx xmlns=\"" + U8(gpxex::gcGpx11Namespace) +
                         "\" version=\"1.1\" xmlns:gpxx=\"" + U8(gpxex::gcGpxx3Namespace) +
                         "\" xmlns:o=\"urn:other\">\n"
                         "<metadata><o:anything>x</o:anything></metadata>\n"
                         "<wpt lon=\"13.4\" lat=\"52.5\"><sym>Flag</sym><time>2020-01-01</time>"
                         "<desc>described</desc><name> Gate </name><o:rating>5</o:rating>"
                         "<extensions>stray text<o:ext>1</o:ext><gpxx:WaypointExtension>loose"
                         "<gpxx:PhoneNumber>1</gpxx:PhoneNumber><gpxx:Proximity>80"
                         "</gpxx:Proximity></gpxx:WaypointExtension>more</extensions></wpt>\n"
                         "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><name>no</name></trkpt>"
                         "</trkseg></trk>\n"
                         "<wpt lat=\"-1\" lon=\"-2\"/>\n"
                         "<wpt lat=\"3\" lon=\"4\"><cmt><![CDATA[a & b]]></cmt><desc>d</desc>"
                         "</wpt></gpx>\n"),
        points);
    // Three <wpt> elements give three points, the empty one among them; the <trkpt> gives none.
    ASSERT_EQ(points.Count(), 3u);
    const Point_t& gate = points.Points()[0];
    EXPECT_NEAR(gate.mPosition.LatDegrees(), 52.5, 1e-7);
    EXPECT_NEAR(gate.mPosition.LonDegrees(), 13.4, 1e-7);
    // The blanks around " Gate " in the file are trimmed.
    EXPECT_EQ(gate.mName, L"Gate");
    EXPECT_EQ(gate.mComment, L"described");
    EXPECT_EQ(gate.mProximity.Value(), 80.0);
    EXPECT_EQ(gate.mPhones, std::vector<std::wstring>{L"1"});
    EXPECT_EQ(points.Points()[1].mName, L"");
    EXPECT_NEAR(points.Points()[1].mPosition.LonDegrees(), -2.0, 1e-7);
    EXPECT_EQ(points.Points()[2].mComment, L"a & b");

    // GPX 1.0 has another namespace than 1.1, so a reader that matched waypoints by the 1.1
    // namespace alone would find none here.
    PointList_t old;
    ReadGpxSource(folder.Write("Old.gpx", "<gpx xmlns=\"http://www.topografix.com/GPX/1/0\" "
                                          "version=\"1.0\"><wpt lat=\"1\" lon=\"2\"><name>A"
                                          "</name></wpt></gpx>"),
                  old);
    ASSERT_EQ(old.Count(), 1u);
    EXPECT_EQ(old.Points()[0].mName, L"A");

    // An external entity is never fetched.
    const tst::ScratchFolder_t outside;
    const std::string secret = glo::Utf8(outside.Write("secret.txt", "SECRET"));
    PointList_t entities;
    ReadGpxSource(folder.Write("Entity.gpx", "<!DOCTYPE gpx [<!ENTITY e SYSTEM \"file://" + secret +
                                                 "\">]>\n<gpx><wpt lat=\"1\" lon=\"2\"><name>"
                                                 "&e;</name></wpt></gpx>"),
                  entities);
    ASSERT_EQ(entities.Count(), 1u);
    // Only the absence of the file's text is fixed here, not what the name becomes instead.
    EXPECT_EQ(entities.Points()[0].mName.find(L"SECRET"), std::wstring::npos);

    // A file with tracks alone is read without an exception and gives an empty list; saying why is
    // left to WhyNoWaypoints().
    PointList_t tracks;
    ReadGpxSource(folder.Write("Tracks.gpx", "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/>"
                                             "</trkseg></trk></gpx>"),
                  tracks);
    EXPECT_EQ(tracks.Count(), 0u);
}

// A file's text and the start of the reason its reading must fail with.
struct Unreadable_t
{
    const char* name;
    std::string text;
    const wchar_t* reason; // after "<path>:"
};

TEST(GpxSource, AFileThatCannotBeReadIsNamedWithItsLine)
{
    // The lines are counted from 1 and are those where the fault shows: in the first row <name> is
    // closed by </nam> on the third line. A missing coordinate is told in the same words as one
    // that is not a number.
    const Unreadable_t cases[] = {
        {"not well-formed", "<gpx>\n<wpt lat=\"1\" lon=\"2\">\n<name>A</nam>\n</wpt></gpx>",
         L"3: the XML is not well-formed"},
        {"only blanks", "  \n", L"1: the XML is not well-formed"},
        {"cut short", "<gpx>\n<wpt lat=\"1\" lon=\"2\">", L"2: the XML is not well-formed"},
        {"no GPX", "<?xml version=\"1.0\"?>\n<kml/>",
         L"2: not a GPX file (its root element is <kml>)"},
        {"latitude not a number", "<gpx>\n\n<wpt lat=\"north\" lon=\"2\"/></gpx>",
         L"3: the waypoint's latitude is not a number from -90 to 90"},
        {"longitude missing", "<gpx><wpt lat=\"1\"></wpt></gpx>",
         L"1: the waypoint's longitude is not a number from -180 to 180"},
    };
    const tst::ScratchFolder_t folder;
    for (const Unreadable_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        PointList_t points;
        const std::wstring path = folder.Write("bad.gpx", c.text);
        try
        {
            ReadGpxSource(path, points);
            // Reached only when the read throws nothing; without it a file wrongly accepted would
            // pass the test in silence.
            ADD_FAILURE();
        }
        catch (const SourceError_t& error)
        {
            // Only the start is compared: the path, one character for the colon, then the expected
            // reason. What follows, such as the parser's own detail after "not well-formed", may
            // differ without failing the test.
            EXPECT_EQ(error.Reason().substr(0, path.size() + 1 + std::wcslen(c.reason)),
                      path + L":" + c.reason);
        }
    }
}

TEST(GpxSource, SaysWhyAFileGivesNoPoint)
{
    const tst::ScratchFolder_t folder;
    // A file of no bytes is an exception with its own wording and no line number, unlike the
    // well-formed files below, which are read to their end and merely hold no waypoint.
    const std::wstring empty = folder.Write("Empty.gpx", "");
    PointList_t points;
    try
    {
        ReadGpxSource(empty, points);
        ADD_FAILURE();
    }
    catch (const Exception_t& error)
    {
        EXPECT_EQ(error.Reason(), empty + L" is empty");
    }

    // Routes are counted even when empty, and their points are summed: one route of one point and
    // one of none read as "2 routes (1 point)". In the last row the <rte> inside <extensions> is
    // not counted, so one route remains.
    const struct
    {
        const char* gpx;
        const wchar_t* why;
    } cases[] = {
        {"<gpx/>", L"no points"},
        {"<gpx><rte><rtept lat=\"1\" lon=\"2\"/><rtept lat=\"3\" lon=\"4\"/></rte></gpx>",
         L"holds a route (2 points) but no waypoints"},
        {"<gpx><rte><rtept lat=\"1\" lon=\"2\"/></rte><rte/></gpx>",
         L"holds 2 routes (1 point) but no waypoints"},
        {"<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>",
         L"holds a track but no waypoints"},
        {"<gpx><rte/><trk/><trk/><extensions><rte/></extensions></gpx>",
         L"holds a route (no points) and 2 tracks but no waypoints"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gpx);
        PointList_t none;
        // The reader's return value carries what it saw besides waypoints, and WhyNoWaypoints()
        // turns that into the words. The list stays empty in each row.
        EXPECT_EQ(WhyNoWaypoints(ReadGpxSource(folder.Write("None.gpx", c.gpx), none)), c.why);
        EXPECT_EQ(none.Count(), 0u);
    }
}

TEST(GpxSource, APipeNamedLikeASourceIsNoFile)
{
    const tst::ScratchFolder_t folder;
    const std::wstring path = win::WidePath(folder.Path("pipe.gpx"));
    // Opening a pipe for reading blocks until something opens it for writing, which nothing does
    // here. A reader that opened the path without looking at its type first would hang the test.
    ASSERT_EQ(::mkfifo(folder.Path("pipe.gpx").c_str(), 0600), 0);
    PointList_t points;
    try
    {
        ReadGpxSource(path, points);
        ADD_FAILURE();
    }
    catch (const Exception_t& error)
    {
        EXPECT_EQ(error.Reason(), path + L": not a file");
    }
}
// What the reader keeps of the open elements grows with the depth, not with the length of
// their names times the depth: 250 levels of 16 KiB names (an 8 MB file) read within 128 MB
// more address space, where a path per level would take 500 MB.
TEST(GpxSource, DeepNestingOfLongNamesReadsInBoundedMemory)
{
#if defined(KELVANE_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    // Made in the fresh process, which ends without ending what the test made before it.
    tst::InFreshProcess(
        []
        {
            // The waypoint stands before the nested elements, so it must survive whatever the
            // reader does with them. All levels share one name, which is why the closing tags can
            // be written in a plain loop without reversing an order.
            const tst::ScratchFolder_t folder;
            const std::string name(16 * 1024, 'n');
            std::string text = "<gpx><wpt lat=\"1\" lon=\"2\"/>";
            for (int i = 0; i < 250; ++i)
                text += "<" + name + ">";
            for (int i = 0; i < 250; ++i)
                text += "</" + name + ">";
            const std::wstring path = folder.Write("Deep.gpx", text + "</gpx>");
            long pages = 0;
            // The first number in statm is the size of the process's address space in pages, so it
            // is multiplied by the page size to get the bytes that RLIMIT_AS counts. It is taken
            // after the text is built and written, so the memory of the text is already inside the
            // cap.
            std::ifstream("/proc/self/statm") >> pages;
            const rlim_t cap = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (128 << 20);
            // The soft and the hard limit are both set, and an ordinary process cannot raise a
            // hard limit again. That is why the limit must not be set in the process that runs the
            // other tests.
            const rlimit limit{cap, cap};
            ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
            PointList_t points;
            // A full path kept for each level would need 16 KiB * (1 + 2 + ... + 250) = 16 KiB *
            // 31375, about 514 MB, and the read would fail at the cap of 128 MB more.
            ReadGpxSource(path, points);
            EXPECT_EQ(points.Count(), 1u);
        });
}
} // namespace
