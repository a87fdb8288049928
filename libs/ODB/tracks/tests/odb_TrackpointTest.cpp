/*
 * Checks how single track points and display lines compare and how they survive being written and
 * read in several record versions. One point with its optional fields filled in serves as the
 * source, so a field that an older version drops shows up as unknown after reading. Hand-built
 * byte records cover input that the writer would not produce from that point. Cut records must
 * fail and leave the target as it was.
 */
#include "ODB/tracks/odb_Trackpoint.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/tracks/odb_TrackLine.h"
#include "ODB/tracks/tests/odb_TestTracks.h"

#include <gtest/gtest.h>

#include <bit>

namespace odb
{
namespace
{
// The acceleration offsets are entered as 5 and then 2, out of order, so a round trip cannot rely
// on the order of insertion.
Trackpoint_t FullPoint()
{
    Trackpoint_t p = test::PointAt(100, 200);
    p.mAltitude = 12.5;
    p.mTime = glo::Time_t(1000);
    p.mDepth = 3.0;
    p.mTemperature = 20.0;
    p.mWaterTemperature = 15.0;
    p.mAirTemperature = 18.0;
    p.mHeartRate = std::uint8_t(120);
    p.mCadence = std::uint8_t(80);
    p.mNewSegment = true;
    p.mAmbientPressure = 101325.0;
    p.mBarometricPressure = 101000.0;
    p.mAccelerations[5] = {1, 2, 3};
    p.mAccelerations[2] = {4, 5, 6};
    p.mPower = std::uint16_t(250);
    return p;
}

TEST(Trackpoint, EqualityTolerances)
{
    const Trackpoint_t a = FullPoint();
    Trackpoint_t b = a;
    // A difference of 0.5 still counts as equal, one of 1.5 does not, and a known altitude never
    // equals an unknown one.
    b.mAltitude = 13.0;
    EXPECT_TRUE(a == b);
    b.mAltitude = 14.0;
    EXPECT_FALSE(a == b);
    b.mAltitude.MakeUnknown();
    EXPECT_FALSE(a == b);
    b = a;
    // Power, accelerations and the segment flag take no part in equality, so tests that care about
    // them must compare them separately.
    b.mPower = std::uint16_t(1);
    b.mAccelerations.clear();
    b.mNewSegment = false;
    EXPECT_TRUE(a == b);
    // Latitude moves from 100 to 425. A difference of 325 is the largest that FuzzyEquals accepts,
    // 326 is too much, and operator== already refuses 325.
    b.mPosition = geo::Position_t(geo::Semicircle_t(425), geo::Semicircle_t(200));
    EXPECT_TRUE(a.FuzzyEquals(b));
    EXPECT_FALSE(a == b);
    b.mPosition = geo::Position_t(geo::Semicircle_t(426), geo::Semicircle_t(200));
    EXPECT_FALSE(a.FuzzyEquals(b));
}

TEST(Trackpoint, DisplayTemperature)
{
    Trackpoint_t p = test::PointAt(0, 0);
    // Values are added from the lowest rank to the highest: air temperature wins over water, and
    // the general temperature over both.
    p.mWaterTemperature = 10.0;
    EXPECT_EQ(10.0, p.DisplayTemperature().Value());
    p.mAirTemperature = 12.0;
    EXPECT_EQ(12.0, p.DisplayTemperature().Value());
    p.mTemperature = 14.0;
    EXPECT_EQ(14.0, p.DisplayTemperature().Value());
}

TEST(Trackpoint, RecordRoundTripsAndKeepsThePosition)
{
    Trackpoint_t read = test::PointAt(7, 8);
    ASSERT_TRUE(test::RoundTrip(FullPoint(), read, 182));
    // Version 182 does not carry the position in the point's record, so the target keeps its own 7
    // and 8. The expected point borrows that position before the comparison.
    EXPECT_EQ(7, read.Position().Lat().Value());
    Trackpoint_t expected = FullPoint();
    expected.mPosition = read.mPosition;
    EXPECT_TRUE(expected == read);
    // These fields are outside operator== and would otherwise go unchecked.
    EXPECT_EQ(expected.mAccelerations, read.mAccelerations);
    EXPECT_EQ(250, read.mPower.Value());
    EXPECT_TRUE(read.mNewSegment);
}

TEST(Trackpoint, OlderVersionsCarryFewerFields)
{
    Trackpoint_t read;
    ASSERT_TRUE(test::RoundTrip(FullPoint(), read, 118));
    // Unlike version 182, version 118 does store the position, so here it replaces the default
    // one.
    EXPECT_EQ(100, read.Position().Lat().Value());
    EXPECT_EQ(12.5, read.mAltitude.Value());
    EXPECT_TRUE(read.mDepth.IsKnown());
    EXPECT_FALSE(read.mWaterTemperature.IsKnown());
    EXPECT_FALSE(read.mHeartRate.IsKnown());
    EXPECT_FALSE(read.mCadence.IsKnown());
    ASSERT_TRUE(test::RoundTrip(FullPoint(), read, 156));
    EXPECT_TRUE(read.mNewSegment);
    EXPECT_FALSE(read.mAmbientPressure.IsKnown());
    ASSERT_TRUE(test::RoundTrip(FullPoint(), read, 180));
    // Version 180 still lacks accelerations and power, which come through in 182.
    EXPECT_TRUE(read.mAccelerations.empty());
    EXPECT_FALSE(read.mPower.IsKnown());
}

TEST(Trackpoint, NegativeTimeBecomesZeroAndARepeatedOffsetIsDropped)
{
    test::LeBytes_t record;
    // The second flag announces a time, here -5, which the reader raises to 0.
    record.U8(false).U8(true).I32(-5);
    for (int i = 0; i < 6; ++i)
        record.U8(false);
    record.U8(false).U8(false).U8(false).U32(2);
    // Both entries use offset 3, with x of 1 and 2. The first is kept and the second dropped, but
    // its bytes must still be consumed for the record to end where it should.
    for (float x : {1.0f, 2.0f})
        record.U16(3).U32(std::bit_cast<std::uint32_t>(x)).U32(0).U32(0);
    record.U8(false);
    Trackpoint_t read;
    ASSERT_TRUE(test::ReadWhole(read, record.Vector(), 182));
    EXPECT_EQ(0, read.mTime.Value().Get());
    ASSERT_EQ(1u, read.mAccelerations.size());
    EXPECT_EQ(1.0f, read.mAccelerations.at(3).x);
}

TEST(Trackpoint, CutRecordLeavesThePointUnchanged)
{
    // The target has no time and the source has one, so a time appearing after a failed read would
    // betray a partly filled point.
    test::ExpectCutBodiesFail<Trackpoint_t>(FullPoint(), test::PointAt(5, 5), 182,
                                            [](const Trackpoint_t& p)
                                            { return !p.mTime.IsKnown(); });
}

TEST(TrackLine, OldLinesAreOneSegmentAndCutLinesChangeNothing)
{
    test::LeBytes_t old;
    old.U32(2);
    // Version 150 lists blocks without any segment level. Both blocks, each with a single
    // position, therefore end up in one segment.
    for (int block = 0; block < 2; ++block)
        old.U8(false).I32(block).I32(block).I32(block).I32(block).U32(1).I32(block).I32(block);
    TrackLine_t line;
    ASSERT_TRUE(test::ReadWhole(line, old.Vector(), 150));
    ASSERT_EQ(1u, line.mSegments.size());
    EXPECT_EQ(2u, line.mSegments[0].mBlocks.size());

    // The new line has two segments while the target `line` has one, which is how the check tells
    // an untouched target from a partly read one.
    TrackLine_t full;
    full.push_back(TrackLineSegment_t(geo::Polyline_t()));
    full.mSegments[0].CreatePointBlock(geo::Position_t(geo::Semicircle_t(1), geo::Semicircle_t(2)));
    full.push_back(TrackLineSegment_t());
    test::ExpectCutBodiesFail<TrackLine_t>(
        full, line, 182, [](const TrackLine_t& l) { return l.mSegments.size() == 1; });
    TrackLine_t read;
    ASSERT_TRUE(test::RoundTrip(full, read, 155));
    // The second segment has no blocks and still has to survive the trip in version 155.
    EXPECT_EQ(2u, read.mSegments.size());
}
} // namespace
} // namespace odb
