/*
 * Checks how a column is decoded from a stream built in memory: header, samples, derived depths
 * and position, and the refusal of damaged input. Each test encodes a header from a small
 * description, places it behind a few foreign bytes and compares what the column reports.
 */
#include "SNR/snr_Column.h"
#include "SNR/snr_BadRsdFile.h"
#include "SNR/tests/snr_RsdBytes.h"

#include "BIN/bin_stringstream.h"
#include "GLO/glo_SmartPtr.h"

#include <gtest/gtest.h>

using namespace snrtest;

namespace
{
// A stream of a few bytes before the column, the column, and what follows.
struct Stream_t
{
    // The three leading bytes make the column start at 3, so a reader that assumed position 0
    // would fail.
    explicit Stream_t(const Bytes_t& column, const Bytes_t& after = {})
        : stream(Cat({Bytes_t{0xEE, 0xEE, 0xEE}, column, after}))
    {
        stream.seekg(3);
    }
    bin::stringstream stream;
};

// Depths are given in millimetres and come back in metres: 100 is read as 0.1.
SonarData_t Depths(std::int32_t first, std::int32_t last, std::uint32_t samples)
{
    SonarData_t d;
    d.firstSampleDepth = first;
    d.lastSampleDepth = last;
    d.sampleCnt = samples;
    return d;
}
} // namespace

TEST(SnrColumn, ReadsTheHeaderAndItsSamples)
{
    SonarData_t d = Depths(100, 100, 3);
    d.bottomDepth = 100;
    const Bytes_t header = SonarData(d);
    ASSERT_EQ(header.size(), 40u);
    const Bytes_t samples{0x02, 0x01, 0x04, 0x03, 0x06, 0x05};

    glo::SmartPtr_t<snr::Column_t> column(new snr::Column_t);
    Stream_t whole(header, Cat({samples, Bytes_t(80, 0xCC)}));
    column->Read(whole.stream);
    // 40 header bytes and three samples of two bytes make 46; the 80 bytes behind them must stay
    // unread.
    EXPECT_EQ(whole.stream.tellg(), 3u + 46u);
    EXPECT_EQ(column->Size(), 3u);
    // Samples are little-endian: the bytes 04 03 give 0x0304.
    EXPECT_EQ(column->Sample(1), 0x0304u);
    // An index beyond the end answers with the last sample.
    EXPECT_EQ(column->Sample(10), 0x0506u);

    snr::Column_t headerOnly;
    Stream_t head(header, Cat({samples, Bytes_t(80, 0xCC)}));
    headerOnly.ReadHeader(head.stream);
    EXPECT_EQ(head.stream.tellg(), 3u + 40u);
    // Reading the header alone leaves the sample count at 0, although the header announces three.
    EXPECT_EQ(headerOnly.Size(), 0u);
    EXPECT_EQ(headerOnly.FirstSampleDepth().Value(), 0.1);

    // At the very end of the stream, and with samples missing: those stay 0.
    d.sampleCnt = 5;
    snr::Column_t atEnd;
    // Five samples are announced, but four bytes supply just the first two.
    Stream_t shortStream(SonarData(d), Bytes_t(samples.begin(), samples.begin() + 4));
    atEnd.Read(shortStream.stream);
    EXPECT_EQ(atEnd.Size(), 5u);
    EXPECT_EQ(atEnd.Sample(1), 0x0304u);
    EXPECT_EQ(atEnd.Sample(2), 0u);
    EXPECT_EQ(atEnd.Sample(4), 0u);
}

TEST(SnrColumn, MetresPerSampleAndDepths)
{
    const struct
    {
        std::int32_t first;
        std::int32_t last;
        std::uint32_t samples;
        double perSample;
    } cases[] = {
        {0, 20000, 500, 0.04}, {30000, 0, 300, 0.1}, {0, 7620, 254, 0.03}, {0, 5000, 0, 0.0}};
    // The step is the distance between the two depths divided by the count: 20,000 mm over 500
    // samples is 0.04 m. A reversed range still gives a positive step, and a count of 0 gives 0
    // instead of a division by zero.
    for (const auto& c : cases)
    {
        snr::Column_t column;
        Stream_t stream(SonarData(Depths(c.first, c.last, c.samples)));
        column.Read(stream.stream);
        EXPECT_NEAR(column.MetersPerSample(), c.perSample, 1e-12) << c.samples;
        // Depth is the index times the step and leaves out the first sample's depth: in the case
        // starting at 30 m, index 7 gives 0.7 m.
        EXPECT_NEAR(column.Depth(7).Value(), 7 * c.perSample, 1e-12);
    }
    snr::Column_t column;
    Stream_t stream(SonarData(Depths(0, 20000, 500)));
    column.Read(stream.stream);
    EXPECT_NEAR(column.Depth(250).Value(), 10.0, 1e-12);
    EXPECT_EQ(column.Sample(0), 0u);
}

TEST(SnrColumn, PositionsAndUnreadColumns)
{
    const struct
    {
        std::int32_t lat;
        std::int32_t lon;
        bool known;
    } cases[] = {{1000, gcNoPosition, false}, {gcNoPosition, 1000, false}, {1 << 30, -5, true}};
    // One missing coordinate is enough to make the position unknown. A latitude of 1 << 30
    // semicircles is exactly 90 degrees, the last valid value.
    for (const auto& c : cases)
    {
        SonarData_t d;
        d.lat = c.lat;
        d.lon = c.lon;
        snr::Column_t column;
        Stream_t stream(SonarData(d));
        column.ReadHeader(stream.stream);
        ASSERT_EQ(column.Position().IsKnown(), c.known) << c.lat;
        if (c.known)
        {
            EXPECT_EQ(column.Position().Value(),
                      geo::Position_t(geo::Semicircle_t(c.lat), geo::Semicircle_t(c.lon)));
        }
    }
    SonarData_t beyond;
    // One semicircle beyond the pole. The header itself still reads; the error is raised when the
    // position is asked for.
    beyond.lat = 0x40000001;
    snr::Column_t column;
    Stream_t stream(SonarData(beyond));
    column.ReadHeader(stream.stream);
    EXPECT_THROW(column.Position(), glo::OutOfRange_t);

    // A column that was never read counts as data with zero values, unlike padding, whose values
    // are unknown.
    snr::Column_t unread;
    ASSERT_TRUE(unread.Position().IsKnown());
    EXPECT_EQ(unread.Position().Value(), geo::Position_t());
    EXPECT_EQ(unread.BottomDepth().Value(), 0.0);
    EXPECT_EQ(unread.Sample(3), 0u);

    snr::Column_t padding;
    padding.Type(snr::PaddingColumn);
    EXPECT_FALSE(padding.Position().IsKnown());
    EXPECT_FALSE(padding.FirstSampleDepth().IsKnown());
    EXPECT_FALSE(padding.LastSampleDepth().IsKnown());
    EXPECT_FALSE(padding.BottomDepth().IsKnown());
    EXPECT_FALSE(padding.DrawnBottomDepth().IsKnown());
    EXPECT_EQ(padding.MetersPerSample(), 0.0);
    EXPECT_EQ(padding.Depth(5).Value(), 0.0);
    EXPECT_EQ(padding.GainOffset(), 0u);
}

TEST(SnrColumn, DamagedHeadersAndCountsRaise)
{
    // Leaves out one header field at a time, so each of the twelve proves to be required.
    for (int omitted = 0; omitted < 12; ++omitted)
    {
        SonarData_t d;
        d.omitField = omitted;
        snr::Column_t column;
        Stream_t stream(SonarData(d));
        EXPECT_THROW(column.ReadHeader(stream.stream), snr::BadRsdFile_t) << omitted;
    }
    // The samples share a chunk's 65,535 data bytes with the header.
    const Bytes_t header = SonarData(Depths(0, 0, 0));
    // With a 40-byte header this is (65,535 - 40) / 2 = 32,747 samples, the odd byte being
    // dropped.
    const std::uint32_t largest = (65535 - static_cast<std::uint32_t>(header.size())) / 2;
    for (const std::uint32_t count : {largest + 1, 0xFFFFFFFFu})
    {
        snr::Column_t column;
        Stream_t stream(SonarData(Depths(0, 0, count)));
        EXPECT_THROW(column.Read(stream.stream), snr::BadRsdFile_t) << count;
        EXPECT_EQ(column.Size(), 0u);
    }
    snr::Column_t column;
    // No sample bytes follow, yet the largest count is accepted: the limit concerns the announced
    // number, not what the stream holds.
    Stream_t stream(SonarData(Depths(0, 0, largest)));
    column.Read(stream.stream);
    EXPECT_EQ(column.Size(), largest);
}
