// The elevation line decoder against hand-worked streams and the tests' encoder.
#include "UNT/MDB/sidefiles/mdb_Jls.h"

#include "mapwriter/mdbw_Jls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// Takes the place of a compressed file: the read callback reaches it through the state's user
// pointer, and the count of reads shows whether the decoder went back to the stream.
struct JlsTestStream_t
{
    std::vector<std::uint8_t> bytes;
    int reads = 0;
};

// Hands out what is left of the stream, up to count bytes, and moves the position by that amount.
// At the end it copies nothing and still returns 0, so running out shows as an unmoved position,
// not as an error; the malformed cases rely on this.
int JlsTestRead(std::uint8_t* block, std::uint32_t count, std::uint32_t* position, void* user)
{
    auto* stream = static_cast<JlsTestStream_t*>(user);
    ++stream->reads;
    const auto size = static_cast<std::uint32_t>(stream->bytes.size());
    const std::uint32_t n = *position < size ? std::min(count, size - *position) : 0;
    std::copy_n(stream->bytes.begin() + *position, n, block);
    *position += n;
    return 0;
}

class JlsTestDecoder_t
{
public:
    // Both line buffers lie in one vector, each of width + 3 entries: one before the samples, the
    // samples at 1 to width, and two after. The 0xEEEE filling makes later writes visible. The
    // state and the line pointers refer to members of this object, so it must stay where it was
    // built.
    JlsTestDecoder_t(std::vector<std::uint8_t> bytes, std::uint32_t width, std::uint32_t height,
                     std::uint32_t maxval, std::uint32_t near = 0)
        : mLines(2 * (width + 3), 0xEEEE)
    {
        mStream.bytes = std::move(bytes);
        mState.width = width;
        mState.height = height;
        mState.maxval = maxval;
        mState.near_value = near;
        mState.read = JlsTestRead;
        mState.user = &mStream;
        mState.lines_decoded = gcJlsRestart;
        mPrevious = mLines.data();
        mCurrent = mLines.data() + width + 3;
    }

    // The samples of lines 0 .. height - 1, read in order.
    std::vector<std::uint16_t> All()
    {
        std::vector<std::uint16_t> out;
        for (std::uint32_t line = 0; line < mState.height; ++line)
        {
            // The line pointers go in by address, so the two buffers may trade places; after the
            // call mCurrent is the line asked for, wherever it lies in mLines.
            EXPECT_EQ(0, UTL_jls_read_to_line(&mPrevious, &mCurrent, &mState, line));
            out.insert(out.end(), mCurrent + 1, mCurrent + 1 + mState.width);
        }
        return out;
    }

    UTL_jls_expand_type mState{};
    JlsTestStream_t mStream;
    std::vector<std::uint16_t> mLines;
    std::uint16_t* mPrevious;
    std::uint16_t* mCurrent;
};

struct JlsHandTile_t
{
    const char* name;
    std::uint16_t maxval;
    std::vector<std::uint16_t> samples;
    std::vector<std::uint8_t> stream;
};

// Worked by hand from the coder's rules. The first: runs reaching the line's end exactly (line
// 0, the run index rises) and cut by it (line 2), interruptions of type 1, regular samples with
// negative errors and a reduction past MAXVAL. The second: interruptions of both types, a run
// of one sample then an interruption, and the inverted error mapping (k 0, 2B <= -N).
const JlsHandTile_t gcJlsHandTiles[] = {
    {"runs", 3, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 3, 0}, {0xF3, 0xBE, 0x6D}},
    {"interruptions",
     1,
     {1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0},
     {0x5D, 0x6B, 0x6D, 0xB0}},
};

TEST(JlsTest, HandWorkedTilesDecodeAndEncode)
{
    for (const JlsHandTile_t& tile : gcJlsHandTiles)
    {
        SCOPED_TRACE(tile.name);
        JlsTestDecoder_t decoder(tile.stream, 4, 4, tile.maxval);
        EXPECT_EQ(tile.samples, decoder.All());
        EXPECT_EQ(tile.stream, mdbw::JlsEncode({4, 4, tile.maxval, 0, tile.samples}));
    }
}

TEST(JlsTest, RandomTilesRoundTripLosslessAndWithinNear)
{
    // The standard fixes the output of mt19937, so seed 7 gives the same tiles in each run and a
    // failing case can be repeated.
    std::mt19937 random(7);
    struct Case_t
    {
        std::uint32_t width, height;
        std::uint16_t maxval, near;
        int smooth; // 0: noise, else a gentle slope with a few steps
    };
    const Case_t cases[] = {{1, 1, 1, 0, 0},     {7, 5, 255, 0, 0},   {33, 9, 4000, 0, 1},
                            {64, 64, 900, 0, 1}, {20, 20, 300, 2, 1}, {13, 11, 65000 / 3, 0, 0},
                            {600, 3, 50, 0, 1},  {40, 12, 1000, 5, 0}};
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " max " << c.maxval << " near " << c.near);
        mdbw::JlsTile_t tile{c.width, c.height, c.maxval, c.near, {}};
        for (std::uint32_t y = 0; y < c.height; ++y)
            for (std::uint32_t x = 0; x < c.width; ++x)
            {
                std::uint32_t v = random() % (c.maxval + 1u);
                if (c.smooth)
                    v = std::min<std::uint32_t>(c.maxval,
                                                (x + 2 * y) / 3 + (random() % 8 == 0 ? v % 40 : 0));
                tile.samples.push_back(static_cast<std::uint16_t>(v));
            }
        std::vector<std::uint16_t> expected;
        // The encoder fills expected with the samples a decoder must yield. With near above 0
        // these may differ from the tile's own, so the loop below checks separately that no sample
        // is off by more than near; with near 0 it asks for equality.
        JlsTestDecoder_t decoder(mdbw::JlsEncode(tile, &expected), c.width, c.height, c.maxval,
                                 c.near);
        const std::vector<std::uint16_t> decoded = decoder.All();
        EXPECT_EQ(expected, decoded);
        for (std::size_t i = 0; i < decoded.size(); ++i)
            ASSERT_LE(std::abs(decoded[i] - tile.samples[i]), c.near) << i;
    }
}

TEST(JlsTest, ReadToLineKeepsTwoLinesAndRestartsGoingBack)
{
    mdbw::JlsTile_t tile{5, 6, 20, 0, {}};
    for (std::uint16_t i = 0; i < 30; ++i)
        tile.samples.push_back(static_cast<std::uint16_t>(i * 7 % 21));
    JlsTestDecoder_t decoder(mdbw::JlsEncode(tile), 5, 6, 20);
    const auto line_of = [&](std::uint16_t* buffer)
    { return std::vector<std::uint16_t>(buffer + 1, buffer + 6); };
    const auto expect_line = [&](std::uint32_t line)
    {
        return std::vector<std::uint16_t>(tile.samples.begin() + 5 * line,
                                          tile.samples.begin() + 5 * line + 5);
    };

    ASSERT_EQ(0, UTL_jls_read_to_line(&decoder.mPrevious, &decoder.mCurrent, &decoder.mState, 3));
    EXPECT_EQ(expect_line(3), line_of(decoder.mCurrent));
    EXPECT_EQ(expect_line(2), line_of(decoder.mPrevious));
    EXPECT_EQ(4u, decoder.mState.lines_decoded);
    ASSERT_EQ(0, UTL_jls_read_to_line(&decoder.mPrevious, &decoder.mCurrent, &decoder.mState, 1));
    EXPECT_EQ(expect_line(1), line_of(decoder.mCurrent));
    // Going back read the stream again from its start.
    EXPECT_EQ(2, decoder.mStream.reads);
    EXPECT_EQ(3, UTL_jls_read_to_line(&decoder.mPrevious, &decoder.mCurrent, &decoder.mState, 6));
    ASSERT_EQ(0, UTL_jls_read_to_line(&decoder.mPrevious, &decoder.mCurrent, &decoder.mState, 5));
    EXPECT_EQ(1, UTL_jls_decode_nxt_line(decoder.mPrevious, decoder.mCurrent, &decoder.mState));
}

TEST(JlsTest, MalformedStreamsEndWithoutWritingPastTheLine)
{
    struct Case_t
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t maxval;
        int status;
    };
    // Zeros: a unary prefix that never ends (in line 0 the restart fails: 3). 0xE0: line 0 is
    // one run of three, then zeros. Ones: every line is one run to the line's end.
    const Case_t cases[] = {{"zeros", {}, 200, 3},
                            {"zeros after a line", {0xE0}, 200, 2},
                            {"zeros after a line, MAXVAL 1", {0xE0}, 1, 2},
                            {"ones", std::vector<std::uint8_t>(600, 0xFF), 200, 0}};
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        JlsTestDecoder_t decoder(c.bytes, 3, 4, c.maxval);
        std::uint16_t* previous = decoder.mPrevious;
        std::uint16_t* current = decoder.mCurrent;
        EXPECT_EQ(c.status, UTL_jls_read_to_line(&previous, &current, &decoder.mState, 3));
        // With width 3 a line buffer has 6 entries, so an i % 6 of 4 or 5 picks the two after the
        // samples, in both lines. They may keep the filling or be 0; no other value may land
        // there.
        for (std::size_t i = 0; i < decoder.mLines.size(); ++i)
        {
            if (i % 6 >= 4)
            {
                ASSERT_TRUE(decoder.mLines[i] == 0 || decoder.mLines[i] == 0xEEEE) << i;
            }
        }
    }
}
} // namespace
