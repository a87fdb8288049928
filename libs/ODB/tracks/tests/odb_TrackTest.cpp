/*
 * Checks that a track, which keeps its points in chunks, still behaves as one plain sequence when
 * it is built, edited, written, read and measured. Points are generated from their number alone,
 * so a test can rebuild the expected point after a reverse, erase, splice or file trip. A chunk
 * that continues another begins with a copy of that chunk's last point, and sizes, iterators and
 * statistics must not count this copy as a further point. The fixture tests also store points in a
 * segment file beside the record, tied to it by an id.
 */
#include "ODB/tracks/odb_Track.h"

#include "BIN/bin_stringstream.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/tracks/odb_TrackUtilities.h"
#include "ODB/tracks/tests/odb_TestTracks.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

namespace odb
{
namespace
{
using test::PointAt;
using test::Points;

// Point i of a test track: times and altitudes on some points only, segment starts at 120
// and 250.
Trackpoint_t Numbered(int i)
{
    // The gaps follow i alone: point 0 has a heart rate but neither time nor altitude, point 1 has
    // time 1010 and altitude 101, and point 12 lacks all three. At the first chunk edge point 99
    // has no time and point 100 no altitude, so unknown values meet known ones there.
    Trackpoint_t p = PointAt(i * 1000, i * 500);
    if (i % 3 != 0)
        p.mTime = glo::Time_t(1000 + i * 10);
    if (i % 4 != 0)
        p.mAltitude = 100.0 + i;
    if (i % 5 == 0)
        p.mHeartRate = std::uint8_t(100 + i % 50);
    // With both flags a 300-point track falls into segments 0 to 119, 120 to 249 and 250 to 299.
    p.mNewSegment = i == 120 || i == 250;
    return p;
}

// Numbers run from `from` up to `from + count - 1`, so NumberedTrack(10, 1) holds points 1 to 10.
// Starting at zero, a count of 120 or less contains no segment start.
Track_t NumberedTrack(int count, int from = 0)
{
    Track_t track;
    for (int i = from; i < from + count; ++i)
        track.push_back(Numbered(i));
    return track;
}

// Every field of every point, the flag included.
void ExpectPoints(const Track_t& track, int count, int from = 0)
{
    const std::vector<Trackpoint_t> points = Points(track);
    // Stops here on a mismatch, because the loop below indexes points up to count. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    ASSERT_EQ(static_cast<std::size_t>(count), points.size());
    EXPECT_EQ(static_cast<std::size_t>(count), track.size());
    for (int i = 0; i < count; ++i)
    {
        EXPECT_TRUE(Numbered(from + i) == points[i]) << i;
        // Compared apart because operator== of a point ignores the segment flag.
        EXPECT_EQ(Numbered(from + i).mNewSegment, points[i].mNewSegment) << i;
    }
}

// An empty track has no chunk to fall back on: the end time is unknown rather than zero, and
// indexing throws instead of returning a blank point.
TEST(Track, EmptyTrack)
{
    const Track_t track;
    EXPECT_TRUE(track.begin() == track.end());
    EXPECT_EQ(0u, track.size());
    EXPECT_FALSE(track.EndTime().IsKnown());
    EXPECT_THROW(track[0], glo::OutOfRange_t);
    EXPECT_EQ(gcDefaultColor, track.Color());
}

TEST(Track, ChunksOfAHundredWithContinuationCopies)
{
    const Track_t track = NumberedTrack(101);
    ASSERT_EQ(2u, track.Chunks().size());
    EXPECT_EQ(100u, track.Chunks().front().size());
    // Point 100 alone would give one entry; the second is the copy of point 99 in front of it. The
    // chunks hold 102 entries while size() still reports 101.
    EXPECT_EQ(2u, track.Chunks().back().size());
    EXPECT_TRUE(track.Chunks().back().front() == Numbered(99));
    ExpectPoints(track, 101);
    EXPECT_TRUE(track[100] == Numbered(100));
    // Iterator steps must pass over the copy. Counting it would put begin() + 100 on point 99
    // again, one short of the last point.
    EXPECT_TRUE((track.begin() + 100) == --track.end());
    EXPECT_TRUE((track.end() - 101) == track.begin());
    // Steps beyond either end stop at that end: 500 ahead in 101 points gives end(), and 1000 back
    // from point 99 gives begin().
    EXPECT_TRUE((track.begin() + 500).IsEnd());
    EXPECT_TRUE((track.begin() + 99) - 1000 == track.begin());
}

TEST(Track, SegmentStartsBeginChunksAfterACopy)
{
    const Track_t track = NumberedTrack(300);
    ExpectPoints(track, 300);
    // These numbers lie just before, on and after the two segment starts, plus the last point,
    // where an index that miscounts chunk copies would be off by one.
    for (unsigned long i : {119ul, 120ul, 121ul, 249ul, 250ul, 299ul})
        EXPECT_TRUE(track[i] == Numbered(static_cast<int>(i))) << i;
    EXPECT_TRUE(track[120].mNewSegment);
    // Display line: three line segments holding every point once.
    const TrackLine_t& line = track.TrackLine();
    ASSERT_EQ(3u, line.mSegments.size());
    std::size_t positions = 0;
    line.ForEachPosition([&](const geo::Position_t&) { ++positions; });
    EXPECT_EQ(300u, positions);
    // The first segment has points 0 to 119 in two blocks. Both contain the point where they meet,
    // so their sizes add up to 121 and one is taken off.
    EXPECT_EQ(120u, line.mSegments[0].mBlocks[0].mPolyline.size() +
                        line.mSegments[0].mBlocks[1].mPolyline.size() - 1);
}

// No folder is involved here, so times, altitudes and heart rates have to travel in the record
// itself. The 320 points cover two segment starts and several chunks, and the length must come out
// the same after reading. Depth was never set and must stay unknown.
TEST(Track, InlineRecordRoundTripsEveryPoint)
{
    const Track_t track = NumberedTrack(320);
    Track_t read;
    ASSERT_TRUE(test::RoundTrip(track, read, 182));
    ExpectPoints(read, 320);
    EXPECT_DOUBLE_EQ(track.Length(), read.Length());
    EXPECT_TRUE(read.ContainsAnyHeartRateInfo());
    EXPECT_FALSE(read.ContainsAnyDepthInfo());
}

TEST(Track, OlderRecordsComputeAscentAndDescent)
{
    Track_t track;
    for (int i = 0; i < 3; ++i)
    {
        Trackpoint_t p = PointAt(i * 1000, 0);
        // Altitudes run 10, 20, 10, which makes one climb of 10 and one drop of 10. Both versions
        // must deliver these sums after reading.
        p.mAltitude = i == 1 ? 20.0 : 10.0;
        track.push_back(p);
    }
    for (std::uint16_t version : {168, 169})
    {
        Track_t read;
        ASSERT_TRUE(test::RoundTrip(track, read, version));
        ASSERT_TRUE(read.Ascent().IsKnown()) << version;
        EXPECT_NEAR(10.0, read.Ascent().Value(), 1e-9) << version;
        EXPECT_NEAR(10.0, read.Descent().Value(), 1e-9) << version;
    }
}

TEST(Track, ColourRules)
{
    Track_t track = NumberedTrack(3);
    track.Color(0);
    // Colour 0 is not kept as given: it comes back as 9, both through the setter and, further
    // down, when the record holds a 0.
    EXPECT_EQ(9, track.Color());
    test::Bytes_t bytes = test::Written(track, 182);
    // The test patches the colour in place at index 1. The value 18 is refused as a whole record,
    // and the two points already in the target must survive the failed read.
    bytes[1] = 18;
    Track_t read = NumberedTrack(2);
    EXPECT_FALSE(test::ReadWhole(read, bytes, 182));
    EXPECT_EQ(2u, read.size());
    bytes[1] = 0;
    ASSERT_TRUE(test::ReadWhole(read, bytes, 182));
    EXPECT_EQ(9, read.Color());
}

TEST(Track, CutRecordsLeaveTheTrackUnchanged)
{
    // The target starts with two points and the record holds five, so a size of 2 after a failed
    // read shows that nothing was taken over from the cut record.
    test::ExpectCutBodiesFail<Track_t>(NumberedTrack(5), NumberedTrack(2), 182,
                                       [](const Track_t& t) { return t.size() == 2; });
}

// Puts three values in turn into each byte of a 150-point record. The read may fail or succeed;
// what counts is that it returns, and that a track it accepts is consistent in itself.
TEST(Track, DamagedBytesNeverCrash)
{
    const test::Bytes_t bytes = test::Written(NumberedTrack(150), 182);
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (unsigned char value : {0x00, 0x7f, 0xff})
        {
            test::Bytes_t damaged = bytes;
            damaged[at] = value;
            Track_t read;
            if (test::ReadWhole(read, damaged, 182))
            {
                // size() and a walk over the points reach the count in different ways, so a
                // damaged chunk or count would make them disagree.
                EXPECT_EQ(read.size(), Points(read).size()) << at;
            }
        }
}

TEST(Track, UpdateOfAChunkEndRefreshesTheNextChunksCopy)
{
    Track_t track = NumberedTrack(150);
    Trackpoint_t moved = PointAt(-5000, -5000);
    moved.mTime = glo::Time_t(5);
    // Point 99 is stored twice, as the end of the first chunk and as the front of the second. An
    // update of only the first would leave the second chunk measuring its first leg from the old
    // position, so the copy, the chunk's statistics and the total length are all checked.
    track.update(track.begin() + 99, moved);
    EXPECT_TRUE(std::next(track.Chunks().begin())->front() == moved);
    EXPECT_EQ(150u, Points(track).size());
    EXPECT_EQ(150u, track.size());
    Track_t fresh = NumberedTrack(150);
    // The new position lies far off the line through points 98 and 100, so the way there and back
    // must lengthen the track.
    EXPECT_GT(track.Length(), fresh.Length());
    TrackSegment_t::Stats_t second = std::next(track.Chunks().begin())->Stats();
    EXPECT_TRUE(second.mFirstPoint.Value() == moved);
}

TEST(Track, ReverseClearsTheSummary)
{
    Track_t track = NumberedTrack(10, 1);
    // Asking for the start time before the reverse matters: a summary kept from this call would
    // still answer 1010 afterwards. The reversed track starts with point 10, whose time is 1000 +
    // 10 * 10 = 1100.
    ASSERT_EQ(1010, track.StartTime().Value().Get());
    track.reverse();
    EXPECT_EQ(1100, track.StartTime().Value().Get());
    EXPECT_TRUE(track[0] == Numbered(10));
}

// Reversing cannot simply carry each flag along with its point. Old point 250 opened a segment but
// now ends one, so the flag has to move to old point 249, which lands at index 50. In the same way
// old point 119 takes over from 120 and lands at index 180.
TEST(Track, ReverseStartsEachSegmentAtItsOldLastPoint)
{
    Track_t track = NumberedTrack(300);
    track.reverse();
    const std::vector<Trackpoint_t> points = Points(track);
    ASSERT_EQ(300u, points.size());
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // This comparison does not see the flags, which is why their indexes are collected
        // separately.
        EXPECT_TRUE(points[i] == Numbered(299 - static_cast<int>(i))) << i;
        if (points[i].mNewSegment)
            starts.push_back(i);
    }
    // Segments of 120, 130 and 50 points become 50, 130 and 120: no gap drawn as a leg.
    EXPECT_EQ((std::vector<std::size_t>{50, 180}), starts);
    std::vector<std::size_t> lengths;
    for (const auto& segment : track.TrackLine().mSegments)
    {
        std::size_t length = 0;
        for (const auto& block : segment.mBlocks)
            length += block.mPolyline.size();
        // Neighbouring blocks share one point, so a segment of n blocks counts n - 1 points twice.
        lengths.push_back(length - (segment.mBlocks.size() - 1));
    }
    EXPECT_EQ((std::vector<std::size_t>{50, 130, 120}), lengths);
    // A second reverse must restore the flags at 120 and 250 as well as the order, which
    // ExpectPoints compares.
    track.reverse();
    ExpectPoints(track, 300);
}

TEST(Track, EraseAcrossChunksKeepsThePoints)
{
    Track_t track = NumberedTrack(250);
    // Removes points 50 to 179, which takes in the chunk edge after 99 and the segment start at
    // 120. The 130 removed points leave 120, and the returned iterator stands on the first point
    // kept behind the gap.
    const Track_t::iterator after = track.erase(track.begin() + 50, track.begin() + 180);
    EXPECT_TRUE(*after == Numbered(180));
    const std::vector<Trackpoint_t> points = Points(track);
    ASSERT_EQ(120u, points.size());
    EXPECT_EQ(120u, track.size());
    EXPECT_TRUE(points[49] == Numbered(49));
    EXPECT_TRUE(points[50] == Numbered(180));
    EXPECT_TRUE(points[119] == Numbered(249));
    // Erasing the full range must leave a track that looks like a new one, with begin() equal to
    // end().
    track.erase(track.begin(), track.end());
    EXPECT_EQ(0u, track.size());
    EXPECT_TRUE(track.begin() == track.end());
}

TEST(Track, DeFragRepacks)
{
    Track_t track = NumberedTrack(150);
    // The insert goes into a chunk that already holds a hundred points, and the points behind it
    // move up by one.
    track.insert(track.begin() + 10, PointAt(1, 1));
    EXPECT_EQ(151u, track.size());
    EXPECT_TRUE(track[10] == PointAt(1, 1));
    EXPECT_TRUE(track[11] == Numbered(10));
    track.DeFrag();
    ASSERT_EQ(2u, track.Chunks().size());
    EXPECT_EQ(100u, track.Chunks().front().size());
    // 151 points need 152 entries in two chunks: 100 in the first, then the copy of its last point
    // and the remaining 51.
    EXPECT_EQ(52u, track.Chunks().back().size());
    EXPECT_EQ(151u, Points(track).size());
}

TEST(Track, SpliceMovesARange)
{
    Track_t source = NumberedTrack(250);
    Track_t target = NumberedTrack(5);
    // Takes the 100 points from 150 to 249 out of the source and adds them behind the five of the
    // target. The old chunk copies must not come along as points, or the target would exceed 105.
    target.splice(target.end(), source, source.begin() + 150, source.end());
    EXPECT_EQ(150u, source.size());
    EXPECT_EQ(105u, target.size());
    EXPECT_EQ(150u, Points(source).size());
    EXPECT_TRUE(target[5] == Numbered(150));
    Track_t middle = NumberedTrack(250);
    Track_t other;
    // A range from the middle leaves two loose ends in the source. They have to be joined so that
    // point 180 follows point 49, at index 50 of the 120 that remain.
    other.splice(other.end(), middle, middle.begin() + 50, middle.begin() + 180);
    EXPECT_EQ(130u, other.size());
    const std::vector<Trackpoint_t> rest = Points(middle);
    ASSERT_EQ(120u, rest.size());
    EXPECT_TRUE(rest[50] == Numbered(180));
}

// Adds a view of the segment files on disk to the folder helper, so tests can count, delete or
// date them between a write and a read.
class TrackFiles : public ::testing::Test, protected test::TrackFolder_t
{
protected:
    std::vector<std::filesystem::path> SegmentFiles(const char* name = "db") const
    {
        std::vector<std::filesystem::path> files;
        // A missing directory gives an empty list instead of an exception. The order of directory
        // entries is unspecified, so index 0 is meaningful only while there is exactly one file.
        if (std::filesystem::exists(Path(name) / "TrackSegments"))
            for (const auto& entry :
                 std::filesystem::directory_iterator(Path(name) / "TrackSegments"))
                files.push_back(entry.path());
        return files;
    }
};

TEST_F(TrackFiles, SegmentFileRoundTripsAndIsNotRewritten)
{
    const std::wstring folder = Folder();
    const Track_t track = NumberedTrack(320);
    const test::Bytes_t bytes = Write(track, folder);
    auto files = SegmentFiles();
    ASSERT_EQ(1u, files.size());
    EXPECT_EQ(track.SegmentFileId(), files[0].filename().string());

    Track_t read;
    ASSERT_TRUE(Read(bytes, read, folder));
    EXPECT_EQ(320u, read.size());
    ExpectPoints(read, 320);

    const auto written = std::filesystem::last_write_time(files[0]);
    // Setting the file an hour back makes a rewrite visible even if it happens within the
    // resolution of the file clock.
    std::filesystem::last_write_time(files[0], written - std::chrono::hours(1));
    Track_t unloaded;
    ASSERT_TRUE(Read(bytes, unloaded, folder));
    // Two cases must both leave the file alone: a track whose points were never asked for after
    // reading, and one whose points ExpectPoints has walked.
    Write(unloaded, folder);
    Write(read, folder);
    EXPECT_EQ(written - std::chrono::hours(1), std::filesystem::last_write_time(files[0]));
}

TEST_F(TrackFiles, DeletedSegmentFileLeavesPositionsAndIsWrittenAgain)
{
    const std::wstring folder = Folder();
    const test::Bytes_t bytes = Write(NumberedTrack(150), folder);
    // With the segment file gone, the record alone has to supply the points. It still gives all
    // 150 positions, but point 1 has lost the time 1010 it was written with.
    std::filesystem::remove(SegmentFiles()[0]);
    Track_t read;
    ASSERT_TRUE(Read(bytes, read, folder));
    const std::vector<Trackpoint_t> points = Points(read);
    ASSERT_EQ(150u, points.size());
    EXPECT_EQ(Numbered(149).Position(), points[149].Position());
    EXPECT_FALSE(points[1].mTime.IsKnown());
    // The next write must notice that the file is missing and create it, even though the track has
    // been read from a record that refers to one.
    Write(read, folder);
    EXPECT_EQ(1u, SegmentFiles().size());
}

TEST_F(TrackFiles, UnloadedTrackSavedElsewhereTakesItsPointsAlong)
{
    const std::wstring first = Folder("one");
    const std::wstring second = Folder("two");
    const test::Bytes_t bytes = Write(NumberedTrack(300), first);
    Track_t read;
    ASSERT_TRUE(Read(bytes, read, first));
    // Nothing has touched the points since the read, so this write has to fetch them from the
    // first folder itself. Passing on just the id would leave the second folder without a file.
    const test::Bytes_t moved = Write(read, second);
    ASSERT_EQ(1u, SegmentFiles("two").size());
    // Removing the first folder ensures that the last read can draw on the second folder only.
    std::filesystem::remove_all(Path("one"));
    Track_t again;
    ASSERT_TRUE(Read(moved, again, second));
    ExpectPoints(again, 300);
}

TEST_F(TrackFiles, IdThatIsNoGuidNamesNoFile)
{
    const std::wstring folder = Folder();
    const Track_t track = NumberedTrack(20);
    test::Bytes_t bytes = Write(track, folder);
    // Removed so that the single file found at the end can only be the one written under the new
    // id.
    std::filesystem::remove(SegmentFiles()[0]);
    const std::string id = track.SegmentFileId();
    const auto at = std::search(bytes.begin(), bytes.end(), id.begin(), id.end());
    ASSERT_NE(bytes.end(), at);
    const std::string evil = "../x";
    // The erase below invalidates `at`, so the position is kept as a number and turned into an
    // iterator again for the insert.
    const auto offset = at - bytes.begin();
    bytes.erase(at, at + static_cast<long>(id.size()));
    bytes.insert(bytes.begin() + offset, evil.begin(), evil.end());
    Track_t read;
    ASSERT_TRUE(Read(bytes, read, folder));
    // A text that is not a proper id is dropped, while the read itself succeeds with the 20 points
    // of the record. The write that follows must then pick a new id and store the file under it.
    EXPECT_TRUE(read.SegmentFileId().empty());
    EXPECT_EQ(20u, Points(read).size());
    Write(read, folder);
    // Joined to the TrackSegments directory, "../x" would name db/x, so this is where a file would
    // appear if the text were used as a name.
    EXPECT_FALSE(std::filesystem::exists(Path("db") / "x"));
    ASSERT_EQ(1u, SegmentFiles().size());
    EXPECT_EQ(read.SegmentFileId(), SegmentFiles()[0].filename().string());
}

TEST_F(TrackFiles, DuplicateGetsAFileOfItsOwn)
{
    const std::wstring folder = Folder();
    const Track_t track = NumberedTrack(10);
    Write(track, folder);
    Track_t copy = track;
    // Gives the copy a file separate from the original's; the write then brings the count to two,
    // and Cleanup takes it back to one.
    copy.Duplicate();
    Write(copy, folder);
    EXPECT_EQ(2u, SegmentFiles().size());
    copy.Cleanup();
    EXPECT_EQ(1u, SegmentFiles().size());
}

Trackpoint_t Sensor(std::int32_t lat, int seconds, int heartRate)
{
    Trackpoint_t p = PointAt(lat, 0);
    p.mTime = glo::Time_t(seconds);
    p.mHeartRate = std::uint8_t(heartRate);
    return p;
}

TEST(TrackStats, HeartRateSamplesAppendedAndRecalculated)
{
    TrackSegment_t chunk;
    for (int i = 0; i < 5; ++i)
        chunk.push_back(Sensor(i, i, 100 + 10 * i));
    // Samples come in pairs: two for the first point and two for each of the four legs. The sum is
    // 2 * 100 for the first point plus the legs 210, 230, 250 and 270, which makes 1160.
    EXPECT_EQ(10u, chunk.Stats().mHeartRateSamples.Value());
    EXPECT_EQ(1160u, chunk.Stats().mHeartRateSum.Value());
    EXPECT_EQ(116.0, chunk.Stats().AverageHeartRate().Value());
    chunk.RecalcStats();
    // Recalculating gives another sum over the same ten samples: the legs still add up to 960, but
    // it is the last point that counts twice more, 2 * 140, which makes 1240.
    EXPECT_EQ(1240u, chunk.Stats().mHeartRateSum.Value());
    EXPECT_EQ(124.0, chunk.Stats().AverageHeartRate().Value());
    // A lone point has no leg and still yields two samples, hence 240 for a rate of 120.
    const TrackSegment_t single(Sensor(0, 0, 120));
    EXPECT_EQ(1u, single.Stats().mCount);
    EXPECT_EQ(240u, single.Stats().mHeartRateSum.Value());
}

TEST(TrackStats, MovingAndStoppedLegs)
{
    // About 1 and 3 metres north.
    const struct
    {
        std::int32_t lat;
        double moving;
    } cases[] = {{107, 0}, {322, 10}};
    // Over 10 seconds the two legs are about 0.1 and 0.3 metres per second, on either side of the
    // limit for moving. A leg's time goes wholly to one side, and without moving time there is no
    // moving speed.
    for (const auto& c : cases)
    {
        const TrackSegment_t::Stats_t leg(Sensor(0, 0, 1), Sensor(c.lat, 10, 1));
        EXPECT_EQ(c.moving, leg.mMovingTime.Value().Seconds()) << c.lat;
        EXPECT_EQ(10 - c.moving, leg.mStoppedTime.Value().Seconds()) << c.lat;
        EXPECT_EQ(c.moving == 0, !leg.MovingSpeed().IsKnown());
    }
    // Two positions at the same second: the distance is real but the time is zero, so speeds stay
    // unknown instead of being divided by zero.
    const TrackSegment_t::Stats_t still(Sensor(0, 5, 1), Sensor(100, 5, 1));
    EXPECT_EQ(0, still.mElapsedTime.Value().Seconds());
    EXPECT_FALSE(still.mMaxSpeed.IsKnown());
    EXPECT_FALSE(still.AverageSpeed().IsKnown());
}

TEST(TrackStats, AreaOfASquareEitherWay)
{
    const std::int32_t corners[][2] = {{-500, -500}, {-500, 500}, {500, 500}, {500, -500}};
    TrackSegment_t forward;
    TrackSegment_t backward;
    for (int i = 0; i < 4; ++i)
    {
        forward.push_back(PointAt(corners[i][0], corners[i][1]));
        // Index 3 - i walks the same corners the other way round. The direction must not show as a
        // negative area, and neither track repeats its first corner to close the square.
        backward.push_back(PointAt(corners[3 - i][0], corners[3 - i][1]));
    }
    // The scale factor enters once per axis: a side of 1000 becomes about 9.33, and the area about
    // 87.06.
    const double expected = 1000.0 * 1000.0 * 0.5 * 2 * 0.009330691929342794 * 0.009330691929342794;
    EXPECT_NEAR(expected, forward.Stats().Area(), 1e-9);
    EXPECT_NEAR(expected, backward.Stats().Area(), 1e-9);
}

// A box with south and north both at a pole: their sum leaves 32 bits (a fault only the
// sanitizers see, since the wrapped middle has the same cosine).
TEST(TrackStats, AreaOfASegmentOnAPole)
{
    for (const std::int32_t pole : {1 << 30, -(1 << 30)})
    {
        TrackSegment_t segment;
        for (const std::int32_t lon : {0, 1 << 20, 1 << 21})
            segment.push_back(PointAt(pole, lon));
        // All points share one latitude, so the shape has no height and its area is zero up to
        // rounding.
        EXPECT_NEAR(0.0, segment.Stats().Area(), 1e-3) << pole;
    }
}

TEST(TrackStats, WholeTrackAndRanges)
{
    const Track_t track = NumberedTrack(320);
    EXPECT_EQ(320u, track.Stats().mCount);
    const TrackSegment_t::Stats_t whole = track.Stats(track.begin(), track.end());
    EXPECT_EQ(track.Stats().mCount, whole.mCount);
    EXPECT_DOUBLE_EQ(track.Length(), whole.mDistance);
    // Covers points 10 to 259, which includes chunk edges and both segment starts. The end is
    // exclusive, so the last point is 259 and the count 250.
    const TrackSegment_t::Stats_t range = track.Stats(track.begin() + 10, track.begin() + 260);
    EXPECT_EQ(250u, range.mCount);
    EXPECT_TRUE(range.mFirstPoint.Value() == Numbered(10));
    EXPECT_TRUE(range.mLastPoint.Value() == Numbered(259));
    const TrackSegment_t::Stats_t one = track.Stats(track.begin() + 5, track.begin() + 6);
    EXPECT_EQ(1u, one.mCount);
    // A range of one point is counted but has no leg, and its first point stays unknown.
    EXPECT_FALSE(one.mFirstPoint.IsKnown());
    EXPECT_EQ(1u, track.Stats(--track.end()).mCount);
}

TEST(TrackStats, DeviceValuesOverride)
{
    Track_t track = NumberedTrack(10);
    DeviceTrackStats_t device;
    device.Distance = 1234.0;
    device.TotalElapsedTime = 99u;
    // Values set here replace the computed ones, both for the whole track and for a range that
    // runs from begin() to end().
    track.DeviceStats(device);
    EXPECT_EQ(1234.0, track.Stats().mDistance);
    EXPECT_EQ(99.0, track.Stats(track.begin(), track.end()).mElapsedTime.Value().Seconds());
    DeviceTrackStats_t read;
    ASSERT_TRUE(test::RoundTrip(device, read, 101));
    EXPECT_EQ(99u, read.TotalElapsedTime.Value());
    EXPECT_FALSE(read.Calories.IsKnown());
}

TEST(Track, HeadersBefore102FollowAnAbsentStartingLineWithTwoPositions)
{
    const Track_t without = NumberedTrack(5);
    Track_t with = without;
    with.StartingLine(Track_t::StartingLine_t());
    // Headers of version 101 take the same space with or without a starting line, so the two
    // positions are written even when there is none. The reader must still consume them;
    // ExpectPoints would fail if the rest of the record were read out of step.
    EXPECT_EQ(test::Written(with, gcCurrentDataVersion, 101).size(),
              test::Written(without, gcCurrentDataVersion, 101).size());
    Track_t read;
    ASSERT_TRUE(test::RoundTrip(without, read, gcCurrentDataVersion, 101));
    EXPECT_FALSE(read.StartingLine().IsKnown());
    ExpectPoints(read, 5);
}

TEST(TrackStats, AscentDescentProfiles)
{
    Track_t none;
    for (int i = 0; i < 4; ++i)
        none.push_back(PointAt(i * 1000, 0));
    double ascent = 0;
    double descent = 0;
    // Without one known altitude there is no profile, which is reported by the return value.
    EXPECT_FALSE(none.AscentDescent(none.begin(), none.end(), ascent, descent));

    // Known altitudes at one distance around an unknown one: no division by zero.
    Track_t same;
    // The -1.0 only marks the point to leave without altitude. Filling that gap by distance would
    // divide zero by zero; the known values 10, 20, 30 give an ascent of 20.
    for (double altitude : {10.0, 20.0, -1.0, 30.0})
    {
        Trackpoint_t p = PointAt(0, 0);
        if (altitude >= 0)
            p.mAltitude = altitude;
        same.push_back(p);
    }
    ASSERT_TRUE(same.AscentDescent(same.begin(), same.end(), ascent, descent));
    EXPECT_TRUE(std::isfinite(ascent));
    EXPECT_EQ(20.0, ascent);
    EXPECT_EQ(0.0, descent);

    Track_t filled;
    for (int i = 0; i < 3; ++i)
    {
        Trackpoint_t p = PointAt(i * 1000, 0);
        // The unknown altitude lies halfway between 0 and 10, and the gap must not cost any of the
        // rise.
        if (i != 1)
            p.mAltitude = i == 0 ? 0.0 : 10.0;
        filled.push_back(p);
    }
    ASSERT_TRUE(filled.AscentDescent(filled.begin(), filled.end(), ascent, descent));
    EXPECT_NEAR(10.0, ascent, 1e-9);
}

TEST(TrackStats, Interpolation)
{
    Track_t track;
    for (int i = 0; i < 3; ++i)
    {
        Trackpoint_t p = Sensor(i * 1000, i * 10, 100 + i * 10);
        p.mAltitude = 10.0 * i;
        p.mPower = std::uint16_t(200 + i);
        track.push_back(p);
    }
    const Track_t::const_iterator a = track.begin();
    Track_t::const_iterator b = a;
    ++b;
    const InterpolatedTrackStats_t start = InterpolatedTrackStats(track, a, b, 0);
    EXPECT_EQ(0, start.mPosition.Lat().Value());
    EXPECT_EQ(100, start.mHeartRate.Value());
    EXPECT_EQ(0, start.mTime.Value().Get());
    // Halfway between latitudes 0 and 1000, altitudes 0 and 10 and times 0 and 10 gives 500, 5 and
    // 5.
    const InterpolatedTrackStats_t half = InterpolatedTrackStats(track, a, b, 0.5f);
    EXPECT_EQ(500, half.mPosition.Lat().Value());
    EXPECT_EQ(5.0, half.mAltitude.Value());
    EXPECT_EQ(5, half.mTime.Value().Get());
    const InterpolatedTrackStats_t end = InterpolatedTrackStats(track, a, b, 1);
    EXPECT_EQ(1000, end.mPosition.Lat().Value());
    EXPECT_EQ(201, end.mPower.Value());
    // Fractions outside the leg are refused, not extrapolated; 0 and 1 themselves are valid and
    // give the two end points.
    EXPECT_THROW(InterpolatedTrackStats(track, a, b, 1.5f), glo::OutOfRange_t);
}
} // namespace
} // namespace odb
