/*
 * Checks how a track is split into chunks of at most 100 points, where each chunk after the first
 * begins with the last point of the one before. Converting a current track creates the chunks,
 * writing leaves out the repeated points, reading builds the chunks again and converting back
 * joins them. Further tests cover the fields each version can hold and damaged bodies, which must
 * leave the target track as it was.
 */
#include "ODB/legacy/odb_Track100to143.h"

#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/tests/odb_TestTracks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace odb
{
namespace
{
using test::Bytes_t;
using OldTrack_t = Track100to143_t;

// Each point differs from its neighbours, so a lost, doubled or swapped point shows up in a
// comparison.
Track_t LineOf(std::int32_t points)
{
    Track_t track;
    for (std::int32_t i = 0; i < points; ++i)
        track.push_back(test::PointAt(i, 2 * i));
    track.Color(4);
    track.Notes(L"Walk");
    track.Links() = Links_t({L"http://t.example"});
    return track;
}

std::vector<std::size_t> ChunkSizes(const OldTrack_t& track)
{
    std::vector<std::size_t> sizes;
    for (const TrackSegment_t& chunk : track.Segments())
        sizes.push_back(chunk.size());
    return sizes;
}

TEST(Track100to143Test, ChunksShareTheirBoundaryPoints)
{
    struct Case_t
    {
        std::int32_t points;
        std::vector<std::size_t> sizes;
    };
    // The first chunk takes 100 points and each later one only 99 new ones, as it repeats a point.
    // So 199 fills two chunks exactly, 200 opens a third with 2, and 250 = 100 + 99 + 51 ends with
    // a chunk of 52.
    const Case_t cases[] = {{0, {}},
                            {1, {1}},
                            {100, {100}},
                            {101, {100, 2}},
                            {199, {100, 100}},
                            {200, {100, 100, 2}},
                            {250, {100, 100, 52}}};
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.points);
        const OldTrack_t old(LineOf(c.points));
        // Shared points count once: chunks of 100, 100 and 52 hold 252 entries but 250 points.
        EXPECT_EQ(old.PointCount(), static_cast<std::uint32_t>(c.points));
        EXPECT_EQ(ChunkSizes(old), c.sizes);
        for (auto chunk = old.Segments().begin(); std::next(chunk) != old.Segments().end(); ++chunk)
            EXPECT_TRUE(std::next(chunk)->front() == chunk->back());
    }
}

TEST(Track100to143Test, EveryPointIsStoredOnce)
{
    const OldTrack_t old(LineOf(250));
    const Bytes_t body = test::Written(old, 143);
    const Bytes_t point = test::Written(test::PointAt(0, 0), 143);
    const Bytes_t links = test::Written(old.links, 143);
    // Display flag, colour, count, the points, the links and the notes.
    EXPECT_EQ(body.size(), 9 + 250 * point.size() + links.size() + sizeof "Walk");

    OldTrack_t read;
    ASSERT_TRUE(test::ReadWhole(read, body, 143));
    EXPECT_EQ(ChunkSizes(read), ChunkSizes(old));
    const Track_t back(read);
    EXPECT_EQ(back.size(), 250U);
    EXPECT_EQ(test::Points(back), test::Points(LineOf(250)));
    EXPECT_EQ(back.Color(), 4);
    EXPECT_EQ(back.Notes(), L"Walk");
    EXPECT_EQ(back.Links(), old.links);
    // A track without points: the flag, the colour, a zero count, the links and the notes.
    EXPECT_EQ(test::Written(OldTrack_t(), 143).size(), 9U + 4 + 1);
    // read still holds the 250 points from above, so the empty body also has to clear them.
    ASSERT_TRUE(test::ReadWhole(read, test::Written(OldTrack_t(), 143), 143));
    EXPECT_TRUE(read.Segments().empty());
}

TEST(Track100to143Test, FieldsAndColoursByVersion)
{
    struct Case_t
    {
        std::uint16_t version;
        std::int32_t color;
        std::int32_t stored;
        std::size_t links;
        const wchar_t* notes;
    };
    // Before 1.06 the colour in the track is not kept: 17 comes back as 9. From 1.06 on 17
    // survives, and 0 still turns into 9 even at 1.43. Links begin at 1.06 and notes at 1.12.
    const Case_t cases[] = {{105, 17, 9, 0, L""}, {105, 0, 9, 0, L""},     {106, 17, 17, 1, L""},
                            {111, 3, 3, 1, L""},  {112, 3, 3, 1, L"Walk"}, {143, 0, 9, 1, L"Walk"}};
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.version);
        OldTrack_t old(LineOf(3));
        old.color = c.color;
        old.display = false;
        OldTrack_t read;
        ASSERT_TRUE(test::RoundTrip(old, read, c.version));
        EXPECT_EQ(read.color, c.stored);
        EXPECT_FALSE(read.display);
        EXPECT_EQ(read.links.Vector().size(), c.links);
        EXPECT_EQ(read.notes, c.notes);
        EXPECT_EQ(read.PointCount(), 3U);
    }
}

TEST(Track100to143Test, DamagedBodiesLeaveTheTrackUnchanged)
{
    // In an empty track the flag is byte 0, the colour starts at byte 1 and the point count at
    // byte 5.
    const auto patched = [](std::size_t at, std::uint32_t value)
    {
        Bytes_t bytes = test::Written(OldTrack_t(), 120);
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    OldTrack_t read;
    ASSERT_TRUE(test::ReadWhole(read, patched(1, 0), 120));
    EXPECT_EQ(read.color, 9);
    const OldTrack_t before(LineOf(2));
    // Two colours out of range, a huge count, and a count of 1 with no point behind it.
    for (const Bytes_t& bad :
         {patched(1, 18), patched(1, 0xFFFFFFFF), patched(5, 0xFFFFFFFF), patched(5, 1)})
    {
        read = before;
        EXPECT_FALSE(test::ReadWhole(read, bad, 120));
        EXPECT_EQ(read.PointCount(), 2U);
    }
    // The source has 3 points and the target 2, so a count of 2 afterwards means that nothing was
    // taken over from the cut body.
    test::ExpectCutBodiesFail<OldTrack_t>(OldTrack_t(LineOf(3)), before, 120,
                                          [](const OldTrack_t& t) { return t.PointCount() == 2; });
}
} // namespace
} // namespace odb
