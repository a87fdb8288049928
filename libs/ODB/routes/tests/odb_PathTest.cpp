/*
 * Checks how a path works out its length and box, reverses itself, and survives being written and
 * read at several data versions. The tests share three fixed positions and one sample path, and
 * compare whole paths through SamePath, so that a lost or changed field shows. Older bodies come
 * from the path's own writer or, in OlderForms, are put together value by value, which pins the
 * stored layout independently of the writer. Reads that fail are also checked for leaving their
 * target as it was.
 */
#include "ODB/routes/odb_Path.h"

#include "GEO/geo_Line.h"
#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace odb::test;
using Path = odb::Path_t;

// Takes raw semicircle counts, not degrees: 2^31 semicircles are 180 degrees, so 120000 is about
// 0.01 degree.
geo::Position_t P(std::int32_t lat, std::int32_t lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

geo::Polyline_t PolylineOf(const std::vector<geo::Position_t>& positions)
{
    geo::Polyline_t line;
    for (const geo::Position_t& position : positions)
        line.push_back(position);
    return line;
}

// A vector's == compares the count and then each position in order, so a reversed or shortened
// line does not pass as equal.
std::vector<geo::Position_t> PositionsOf(const geo::Polyline_t& line)
{
    return std::vector<geo::Position_t>(line.begin(), line.end());
}

// An empty box matches only another empty one, decided before Equals is asked to compare corners.
bool SameBox(const geo::Box_t& a, const geo::Box_t& b)
{
    return a.IsEmpty() ? b.IsEmpty() : a.Equals(b);
}

// Compares the properties that are stored, plus the box. Length and Vector are left out, so tests
// that care about them check them on their own.
bool SamePath(const Path& a, const Path& b)
{
    return a.Text() == b.Text() && a.Type() == b.Type() && a.LinkId() == b.LinkId() &&
           a.ExtFeatureId() == b.ExtFeatureId() && a.MapId() == b.MapId() &&
           a.LinkType() == b.LinkType() && a.Direction() == b.Direction() &&
           PositionsOf(a.Polyline()) == PositionsOf(b.Polyline()) && SameBox(a.Box(), b.Box()) &&
           a.Ascent().Equal(b.Ascent()) && a.Descent().Equal(b.Descent());
}

// About 1.1 km apart, with a point well off the line between them.
const geo::Position_t gcA = P(0, 0);
const geo::Position_t gcB = P(120000, 0);
// The detour runs two diagonals of about 84853 semicircles, 169706 in all against 120000 straight,
// a ratio near 1.41. That is what lets a test tell the two lengths apart by a factor of 1.2.
const geo::Position_t gcOff = P(60000, 60000);

// Gives each stored property a value unlike that of a new path, so a property that reading skips
// cannot pass by its default. The link type 0x0203 has two different bytes, which would show a
// value cut to one byte or read in the wrong byte order.
Path SamplePath()
{
    Path path(Path::Routed, 77,
              odb::ExtFeatureId_t(odb::ExtFeatureId_t::Bytes_t{31, 1, 2, 3, 4, 5, 6, 7}), 9, 0x0203,
              Path::Backward, PolylineOf({gcA, gcOff, gcB}));
    path.Text(L"Main Street");
    path.Ascent(12.5);
    path.Descent(3.0);
    return path;
}

TEST(Path, NewPath)
{
    // The path is const, so these getters work without changing it, even where nothing is known
    // yet.
    const Path path;
    EXPECT_EQ(path.Type(), Path::Direct);
    EXPECT_EQ(path.LinkId(), 0xFFFFFFFFu);
    EXPECT_EQ(path.ExtFeatureId(), odb::ExtFeatureId_t());
    EXPECT_EQ(path.MapId(), 0u);
    EXPECT_EQ(path.Direction(), Path::NoDirection);
    EXPECT_TRUE(path.Box().IsEmpty());
    EXPECT_FALSE(path.Ascent().IsKnown());
    EXPECT_FALSE(path.Vector().IsKnown());
    EXPECT_EQ(path.Length(), 0.0);
}

// A direct path measures the straight line between its ends, whatever its polyline holds, while a
// routed one sums up its polyline. The box follows the polyline in both cases.
TEST(Path, DirectLengthIgnoresThePointsBetween)
{
    Path direct(gcA, gcB);
    EXPECT_EQ(direct.Type(), Path::Direct);
    EXPECT_EQ(PositionsOf(direct.Polyline()).front(), gcA);
    EXPECT_EQ(PositionsOf(direct.Polyline()).back(), gcB);
    const double distance = geo::Vector_t(geo::Line_t(gcA, gcB)).Distance();
    EXPECT_DOUBLE_EQ(direct.Length(), distance);

    // Replacing the line must also renew the box, which so far covered only the two ends.
    direct.Polyline(PolylineOf({gcA, gcOff, gcB}));
    EXPECT_DOUBLE_EQ(direct.Length(), distance);
    EXPECT_TRUE(direct.Box().Contains(gcOff));
    const Path routed(Path::Routed, 1, odb::ExtFeatureId_t(), 1, 0, Path::Forward,
                      PolylineOf({gcA, gcOff, gcB}));
    EXPECT_DOUBLE_EQ(routed.Length(), routed.Polyline().length());
    EXPECT_GT(routed.Length(), distance * 1.2);
    EXPECT_TRUE(SameBox(routed.Box(), direct.Box()));
}

TEST(Path, DrawnThroughPositions)
{
    // The line passed in holds only the middle point. The constructor puts the start before it and
    // the end after it.
    const Path drawn(gcA, gcB, PolylineOf({gcOff}));
    EXPECT_EQ(drawn.Type(), Path::Drawn);
    EXPECT_EQ(drawn.Direction(), Path::Forward);
    EXPECT_EQ(drawn.LinkId(), 0xFFFFFFFFu);
    EXPECT_EQ(PositionsOf(drawn.Polyline()), (std::vector<geo::Position_t>{gcA, gcOff, gcB}));
    EXPECT_TRUE(drawn.Box().Contains(gcOff));
}

// Reversing turns the order of the points and swaps forward with backward; a path without
// direction stays without one. Doing it twice must give back the whole path, box and climb
// included.
TEST(Path, Reverse)
{
    const struct
    {
        Path::Direction_t direction;
        Path::Direction_t reversed;
    } cases[] = {{Path::NoDirection, Path::NoDirection},
                 {Path::Forward, Path::Backward},
                 {Path::Backward, Path::Forward}};
    for (const auto& c : cases)
    {
        const Path path(Path::Routed, 1, odb::ExtFeatureId_t(), 1, 0, c.direction,
                        PolylineOf({gcA, gcOff, gcB}));
        Path reversed = path;
        reversed.Reverse();
        EXPECT_EQ(reversed.Direction(), c.reversed);
        EXPECT_EQ(PositionsOf(reversed.Polyline()),
                  (std::vector<geo::Position_t>{gcB, gcOff, gcA}));
        reversed.Reverse();
        EXPECT_TRUE(SamePath(reversed, path));
    }
    // With one point there is nothing to swap, the smallest line that reversing has to cope with.
    Path single(Path::Drawn, 1, odb::ExtFeatureId_t(), 1, 0, Path::Forward, PolylineOf({gcA}));
    single.Reverse();
    EXPECT_EQ(PositionsOf(single.Polyline()), std::vector<geo::Position_t>{gcA});
}

TEST(Path, RoundTripByDataVersion)
{
    const Path sample = SamplePath();
    for (const std::uint16_t version : {151, 182})
    {
        Path read;
        ASSERT_TRUE(RoundTrip(sample, read, version)) << version;
        EXPECT_TRUE(SamePath(read, sample)) << version;
    }
    // Before 1.51 the climb is not stored; before 1.44 the line carries altitudes.
    Path withoutClimb = sample;
    // Empty braces make the climb unknown, which SamePath tells apart from a known value.
    withoutClimb.Ascent({});
    withoutClimb.Descent({});
    for (const std::uint16_t version : {108, 143, 150})
    {
        // The target starts with a known climb, so the test passes only if reading older data
        // resets the climb to unknown instead of leaving the old one standing.
        Path read = sample;
        ASSERT_TRUE(RoundTrip(sample, read, version)) << version;
        EXPECT_TRUE(SamePath(read, withoutClimb)) << version;
    }
}

TEST(Path, OlderForms)
{
    // The part that the older forms share, in stored order: text, type, link id, map id, link
    // type, direction. Only the width of the link type differs between them.
    const auto head = [](std::int32_t type, std::int32_t direction, bool byteLinkType)
    {
        LeBytes_t bytes;
        bytes.CText("Leg").I32(type).U32(77).U32(9);
        if (byteLinkType)
            bytes.U8(3);
        else
            bytes.U16(0x0203);
        return bytes.I32(direction);
    };
    Path expected(Path::Routed, 77, odb::ExtFeatureId_t(), 9, 3, Path::Forward,
                  PolylineOf({gcA, gcB}));
    expected.Text(L"Leg");

    // 1.00: a one-byte link type and a line with altitudes, no extended feature id.
    LeBytes_t at100 = head(1, 1, true);
    // Two points, each a latitude, a longitude and a flag that says whether an altitude follows.
    // The second one has 250.0, which reading must step over and drop, since the expected line has
    // positions only.
    at100.U32(2).I32(0).I32(0).U8(0).I32(120000).I32(0).U8(true).F64(250.0);
    // The box: a flag that it is not empty, then the corner with the greater latitude, then the
    // other, each with its own altitude flag.
    at100.U8(false).I32(120000).I32(0).U8(0).I32(0).I32(0).U8(0);
    Path read;
    ASSERT_TRUE(ReadWhole(read, at100.Vector(), 100));
    EXPECT_TRUE(SamePath(read, expected));

    // 1.43: the extended feature id and the empty second line follow.
    const odb::ExtFeatureId_t ext(odb::ExtFeatureId_t::Bytes_t{15, 0, 0, 0, 0, 0, 0, 1});
    LeBytes_t at143 = head(1, 1, false);
    at143.U32(2).I32(0).I32(0).U8(0).I32(120000).I32(0).U8(0);
    at143.U8(false).I32(120000).I32(0).U8(0).I32(0).I32(0).U8(0);
    // The eight raw bytes of the id, then a line of zero points and the flag of an empty box.
    at143.Text(Raw(Bytes_t{15, 0, 0, 0, 0, 0, 0, 1})).U32(0).U8(true);
    // The assignment replaces the whole path, text included, so the text has to be set again.
    expected = Path(Path::Routed, 77, ext, 9, 0x0203, Path::Forward, PolylineOf({gcA, gcB}));
    expected.Text(L"Leg");
    // A fresh target, so that nothing left from the previous form can hide a value that was not
    // read.
    read = Path();
    ASSERT_TRUE(ReadWhole(read, at143.Vector(), 143));
    EXPECT_TRUE(SamePath(read, expected));

    // 1.50: the current line form, no climb.
    LeBytes_t at150 = head(1, 1, false);
    // Here the points and the box corners carry no altitude flags, and no second line follows the
    // id.
    at150.U32(2).I32(0).I32(0).I32(120000).I32(0);
    at150.U8(false).I32(120000).I32(0).I32(0).I32(0).Text(Raw(Bytes_t{15, 0, 0, 0, 0, 0, 0, 1}));
    read = Path();
    ASSERT_TRUE(ReadWhole(read, at150.Vector(), 150));
    EXPECT_TRUE(SamePath(read, expected));
}

// Types 0 to 3 and directions 0 to 2 are accepted. The bad cases lie one step outside each end,
// with the other value kept valid, so each limit is tested alone.
TEST(Path, DamagedTypeOrDirectionKeepsTarget)
{
    const struct
    {
        std::int32_t type;
        std::int32_t direction;
        bool good;
    } cases[] = {
        {3, 2, true}, {0, 0, true}, {4, 0, false}, {-1, 0, false}, {1, 3, false}, {1, -1, false},
    };
    for (const auto& c : cases)
    {
        LeBytes_t bytes;
        bytes.CText("").I32(c.type).U32(1).U32(2).U16(3).I32(c.direction);
        // An empty line and box, the id, and two zero flags for an unknown ascent and descent.
        bytes.U32(0).U8(true).Text(Raw(Bytes_t{1, 1, 1, 1, 1, 1, 1, 1})).U8(0).U8(0);
        Path read = SamplePath();
        EXPECT_EQ(ReadWhole(read, bytes.Vector(), 182), c.good) << c.type << " " << c.direction;
        if (c.good)
        {
            EXPECT_EQ(read.Type(), c.type);
            EXPECT_EQ(read.Direction(), c.direction);
        }
        else
        {
            // The target began as the sample, so a read that stored fields before finding the bad
            // value would show here.
            EXPECT_TRUE(SamePath(read, SamplePath()));
        }
    }
    // The versions cover each of the line and climb layouts above; the last argument checks that
    // the target still equals a new path.
    for (const std::uint16_t version : {100, 143, 150, 182})
        ExpectCutBodiesFail<Path>(SamplePath(), Path(), version,
                                  [](const Path& read) { return SamePath(read, Path()); });
}
} // namespace
