/*
 * Writes small address number streams with the map writer, reads them back one item at a time and
 * compares the numbers, parities and flags. Start puts the bytes into a memory file and resets
 * both the reader state and the buffered reader; Next then fetches one item and flattens the state
 * into a comparable struct. The state carries a number cursor for each side from call to call, so
 * an expected item depends on the items before it and the order of calls matters. In the expected
 * values parity 1 is even, 2 odd, 3 every number and 0 no numbers. The two range helpers are
 * tested on plain integers, without a stream.
 */
#include "UNT/MDB/search/mdb_AdrStream.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_AddressNumber.h"

#include "mapwriter/mdbw_AdrStream.h"
#include "mdb_AdrTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One item as the tests compare it.
struct AdrStreamItem_t
{
    // Plain ints, so that a byte-sized parity prints as a number and not as a character.
    int start_a, end_a, parity_a, start_b, end_b, parity_b;
    bool operator==(const AdrStreamItem_t&) const = default;
};

// GoogleTest picks this up by argument-dependent lookup, so it has to stay in the same namespace
// as the struct; without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& os, const AdrStreamItem_t& i)
{
    return os << i.start_a << ".." << i.end_a << "/" << i.parity_a << " " << i.start_b << ".."
              << i.end_b << "/" << i.parity_b;
}

class AdrStreamTest : public ::testing::Test
{
protected:
    // Starts a reader on the stream with default parities a and b.
    void Start(const mdbw::Bytes_t& bytes, std::uint8_t a = 2, std::uint8_t b = 1)
    {
        // The memory file keeps its own copy of the bytes, so a temporary such as w.Bytes() may be
        // passed. A second Start in one test closes the earlier file here, which is why the reader
        // is set up again below.
        mFile = std::make_unique<mdbt::AdrMemoryFile_t>(bytes);
        mState = {};
        mState.bytes_left = static_cast<std::uint16_t>(bytes.size());
        mState.default_parity_a = a;
        mState.default_parity_b = b;
        mState.label_count = 2;
        // The buffer holds 16 bytes, so longer streams, such as the 64 bytes of noise, have to
        // refill it. A failing ASSERT leaves only Start, not the test that called it.
        ASSERT_EQ(mdb_fbuf_init(&mReader, mFile->Get(), 0, mBuffer, sizeof mBuffer), 0);
    }
    AdrStreamItem_t Next(std::uint8_t point = 0)
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has
        // a result. After a failure the state is still returned and compared.
        EXPECT_EQ(mdb_get_nxt_anum_rng(mWa.Get(), &mState, &mReader, point), MDB_STATUS_SUCCESS);
        return {mState.start_a, mState.end_a, mState.parity_a,
                mState.start_b, mState.end_b, mState.parity_b};
    }

    mdbt::AdrWorkArea_t mWa;
    std::unique_ptr<mdbt::AdrMemoryFile_t> mFile;
    mdb_strm_state_type mState{};
    mdb_fbuf_type mReader{};
    std::uint8_t mBuffer[16]{};
};
} // namespace

TEST(AdrStreamEndsTest, MakesEndsInclusiveWithTheirParity)
{
    struct Case_t
    {
        int parity, start, end, want_start, want_end;
    };
    // The end that goes in is exclusive, and both ends move inwards to numbers of the right
    // parity. Even 3..11 starts at 4 and ends at 10; descending 12..2 stops at 4, since 2 itself
    // is excluded. Equal ends mean a single number and stay as they are, and parity 0 clears both
    // ends.
    const Case_t cases[] = {
        {1, 3, 11, 4, 10}, {2, 2, 10, 3, 9},  {3, 5, 5, 5, 5},  {2, 5, 5, 5, 5},
        {3, 11, 3, 11, 4}, {1, 12, 2, 12, 4}, {0, 3, 11, 0, 0}, {2, -3, 3, -3, 1},
    };
    for (const Case_t& c : cases)
    {
        std::int32_t start = c.start, end = c.end;
        make_ends_inclusive(static_cast<std::uint8_t>(c.parity), &start, &end);
        EXPECT_EQ(start, c.want_start) << c.parity << " " << c.start << ".." << c.end;
        EXPECT_EQ(end, c.want_end) << c.parity << " " << c.start << ".." << c.end;
    }
}

TEST(AdrStreamEndsTest, CountsTheNumbersOfARange)
{
    std::int32_t count = -1;
    // Here both ends are inclusive: 2, 4, 6, 8, 10 make 5, and 10 down to 2 makes 9. Parities 0
    // and 4 must give 0, and as count still holds 9 from the call before, the 0 has to be written.
    mdb_get_point_addr_rng_cnt(2, 10, 1, &count);
    EXPECT_EQ(count, 5);
    mdb_get_point_addr_rng_cnt(10, 2, 3, &count);
    EXPECT_EQ(count, 9);
    mdb_get_point_addr_rng_cnt(10, 2, 0, &count);
    EXPECT_EQ(count, 0);
    mdb_get_point_addr_rng_cnt(10, 2, 4, &count);
    EXPECT_EQ(count, 0);
    // The full 32-bit range has 2^32 numbers, more than the signed result can hold, so the count
    // stops at the largest value.
    mdb_get_point_addr_rng_cnt(-0x7FFFFFFF - 1, 0x7FFFFFFF, 3, &count);
    EXPECT_EQ(count, 0x7FFFFFFF);
}

TEST_F(AdrStreamTest, ReadsRangesOfBothSidesAndTheirCodes)
{
    mdbw::AdrStream_t w({.start = 1});
    // Side A odd 1..9 and side B even 2..10 from the shared start 1 (B skips 1).
    w.RangeBoth(std::nullopt, 9, 1, mdbw::AdrLengthB_t::SameAsA);
    // Both continue with the last lengths; B skips 2 (13..21, even 14..20).
    w.RangeBoth(std::nullopt, std::nullopt, 2, mdbw::AdrLengthB_t::LastOfB);
    // Cursor A copied into B (19), then a length of B of its own (19..24, even 20..24).
    w.RangeBoth(0, 4, std::nullopt, mdbw::AdrLengthB_t::Value, 6, 1);
    Start(w.Bytes());
    // A runs from 1 to the exclusive end 1 + 9 = 10, so its last odd number is 9; B runs from 2 to
    // 11, so its last even number is 10. The cursors stay at 10 and 11, not at the rounded ends,
    // and the next item starts from them: A covers 10 to 19, which gives odd 11..17.
    EXPECT_EQ(Next(), (AdrStreamItem_t{1, 9, 2, 2, 10, 1}));
    EXPECT_EQ(Next(), (AdrStreamItem_t{11, 17, 2, 14, 20, 1}));
    EXPECT_EQ(Next(), (AdrStreamItem_t{19, 21, 2, 20, 24, 1}));
    EXPECT_EQ(mState.item_complete, 1);
}

TEST_F(AdrStreamTest, ReadsOneSidedDescendingAndSingleNumberRanges)
{
    mdbw::AdrStream_t w({.skip = {5, 2}, .length = {4, 1}, .start = 50});
    w.Parity(3, 0);
    // A descending range of every number: 50 down to 41, stored end 40.
    w.RangeOne(std::nullopt, -10);
    // A single number: skip 3 and length 0.
    w.RangeOne(3, 0);
    w.Parity(0, 2);
    // Side A unnumbered; side B goes on from its cursor 43, odd, down by 7.
    w.RangeOne(std::nullopt, -7);
    Start(w.Bytes());
    EXPECT_EQ(Next(), (AdrStreamItem_t{50, 41, 3, 0, 0, 0}));
    EXPECT_EQ(Next(), (AdrStreamItem_t{43, 43, 3, 0, 0, 0}));
    // 43 - 7 = 36 is the exclusive end, so the last odd number is 37. B was unnumbered in the two
    // items before, yet it starts at 43 and not at 50: a one-sided range moves the cursor of the
    // other side along.
    EXPECT_EQ(Next(), (AdrStreamItem_t{0, 0, 0, 43, 37, 2}));
}

TEST_F(AdrStreamTest, SkipCodesMakeItemsWithoutNumbers)
{
    mdbw::AdrStream_t w({.start = 10});
    // A skip code of n stands for n + 1 empty items: Skip(0) gives one, Skip(2) three and Skip(40)
    // forty-one. The cursors do not move meanwhile, so the last range goes on at 14, where the
    // first one stopped.
    w.Skip(0);
    w.RangeBoth(std::nullopt, 4, std::nullopt, mdbw::AdrLengthB_t::SameAsA);
    w.Skip(2);
    w.Skip(40);
    w.RangeBoth(std::nullopt, 4, std::nullopt, mdbw::AdrLengthB_t::SameAsA);
    Start(w.Bytes());
    const AdrStreamItem_t none{0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Next(), none);
    EXPECT_EQ(Next(), (AdrStreamItem_t{11, 13, 2, 10, 12, 1}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Next(), none) << i;
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ(Next(), none) << i;
    EXPECT_EQ(Next(), (AdrStreamItem_t{15, 17, 2, 14, 16, 1}));
    EXPECT_EQ(mState.end_of_stream, 0);
}

TEST_F(AdrStreamTest, AWidthCodeHoldsForOneCallOnly)
{
    mdbw::AdrStream_t w({.length = {4}, .start = 0});
    // A length of 1000 needs 10 bits, more than the 4 given in the header, so this code widens the
    // field for the next range. The range after it is written with the header's width again; a
    // reader that kept the 12 bits would take in bits of what follows and miss the 1007.
    w.Width(true, {12});
    w.RangeBoth(std::nullopt, 1000, std::nullopt, mdbw::AdrLengthB_t::SameAsA);
    w.RangeBoth(std::nullopt, 8, std::nullopt, mdbw::AdrLengthB_t::SameAsA);
    Start(w.Bytes(), 3, 3);
    EXPECT_EQ(Next(), (AdrStreamItem_t{0, 999, 3, 0, 999, 3}));
    EXPECT_EQ(Next(), (AdrStreamItem_t{1000, 1007, 3, 1000, 1007, 3}));
}

TEST_F(AdrStreamTest, LongStartNumbersUseTheMapsNumberWidth)
{
    // The width of a long start number is not taken from the stream alone: the reader gets it from
    // the work area, so this value and long_start_bits have to agree. 123457 needs 17 bits.
    mWa->net.road_index_bits = 20;
    mdbw::AdrStream_t w({.start = 123457, .long_start_bits = 20});
    w.RangeBoth(std::nullopt, 4, std::nullopt, mdbw::AdrLengthB_t::SameAsA);
    Start(w.Bytes(), 3, 3);
    EXPECT_EQ(Next(), (AdrStreamItem_t{123457, 123460, 3, 123457, 123460, 3}));
}

TEST_F(AdrStreamTest, KeepsSucceedingAtTheEndOfTheStream)
{
    mdbw::AdrStream_t w({.start = 1});
    w.RangeBoth(std::nullopt, 4, std::nullopt, mdbw::AdrLengthB_t::SameAsA);
    Start(w.Bytes());
    Next();
    for (int i = 0; i < 3; ++i)
    {
        // The end is not an error: further calls return success with cleared numbers and both
        // flags set, so a caller has to test end_of_stream to leave its loop.
        EXPECT_EQ(Next(), (AdrStreamItem_t{0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(mState.end_of_stream, 1);
        EXPECT_EQ(mState.item_complete, 1);
    }
    // An empty stream reads no header and ends at once.
    Start({});
    EXPECT_EQ(Next(), (AdrStreamItem_t{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mState.end_of_stream, 1);
    EXPECT_EQ(mState.skip_desc, 0);
}

TEST_F(AdrStreamTest, DamagedStreamsEndWithoutReadingPastTheirLength)
{
    // A long start number wider than the reader can take.
    mWa->net.road_index_bits = 60;
    mdbw::AdrStream_t w({.start = 1, .long_start_bits = 20});
    Start(w.Bytes());
    EXPECT_EQ(mdb_get_nxt_anum_rng(mWa.Get(), &mState, &mReader, 0), MDB_STATUS_FAILURE);
    // A stream whose stated length runs past the file: the byte reader's failure.
    mWa->net.road_index_bits = 0;
    mdbw::AdrStream_t v({.start = 1});
    v.RangeBoth(std::nullopt, 4, std::nullopt, mdbw::AdrLengthB_t::SameAsA);
    Start(v.Bytes());
    // The state now claims far more bytes than the file has, so the limit of the stream no longer
    // stops the reader and the file's own end has to. Some items may still decode first, hence the
    // loop of up to 8 calls.
    mState.bytes_left = 2000;
    int status = MDB_STATUS_SUCCESS;
    for (int i = 0; i < 8 && status == MDB_STATUS_SUCCESS; ++i)
        status = mdb_get_nxt_anum_rng(mWa.Get(), &mState, &mReader, 0);
    EXPECT_NE(status, MDB_STATUS_SUCCESS);
    // Random bytes end within a bounded number of calls.
    mdbw::Bytes_t noise(64);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // The pattern is fixed, so each run sees the same bytes. Either an error or the end of the
    // stream is accepted; only endless reading fails. The bound is well above the 64 bytes because
    // one skip code can yield many items.
    Start(noise);
    int calls = 0;
    while (mState.end_of_stream == 0 && calls < 100000)
    {
        if (mdb_get_nxt_anum_rng(mWa.Get(), &mState, &mReader, 1) != MDB_STATUS_SUCCESS)
            break;
        ++calls;
    }
    EXPECT_LT(calls, 100000);
}

TEST_F(AdrStreamTest, StepsThroughPointAddressGroups)
{
    const std::uint8_t units = mdb_adr_fmt(17, 0);
    const std::uint8_t trail = mdb_adr_fmt(17, 1);
    mdbw::AdrStream_t w({.point = true, .skip = {4}, .length = {6}, .start = 2});
    w.Parity(1, 2, units, units, 1u, 2);
    // A group of two items: 2..6 even (3 points) on A, 3..7 odd (3 points) on B, then 8..8.
    w.RangeBoth(0, 5, 1, mdbw::AdrLengthB_t::Value, 5, 0, false);
    w.RangeBoth(std::nullopt, 1, std::nullopt, mdbw::AdrLengthB_t::SameAsA, 0, 0, true);
    // A trail marker on side B.
    w.Parity(1, 2, {}, trail);
    w.RangeBoth(std::nullopt, 1, std::nullopt, mdbw::AdrLengthB_t::SameAsA, 0, 0, true);
    Start(w.Bytes());
    // t starts at 9 so that the 0 expected after the first call proves that the function wrote it.
    std::uint8_t a = 0, b = 0, t = 9;
    ASSERT_EQ(mdb_get_next_point_addr(mWa.Get(), &mReader, &mState, &a, &b, &t), 0);
    EXPECT_EQ(mState.format_a, units);
    EXPECT_EQ(mState.label_mask, 1);
    // One call steps through the whole group and leaves the state on its last item, 8..8.
    // point_index counts the points of the group before that item, 3 on A and 3 on B, while a
    // tells the points of the item itself.
    EXPECT_EQ(mState.point_index, 3 + 3);
    EXPECT_EQ(mState.start_a, 8);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(t, 0);
    ASSERT_EQ(mdb_get_next_point_addr(mWa.Get(), &mReader, &mState, &a, &b, &t), 0);
    // A trail marker is reported through t alone; its range yields no address points, so the
    // counts of both sides are 0.
    EXPECT_EQ(t, 1);
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(mState.count_a + mState.count_b, 0);
    ASSERT_EQ(mdb_get_next_point_addr(mWa.Get(), &mReader, &mState, &a, &b, &t), 0);
    EXPECT_EQ(mState.end_of_stream, 1);
    EXPECT_EQ(a + b + t, 0);
}

TEST_F(AdrStreamTest, SkipsToTheNextTrailMarker)
{
    mdbw::AdrStream_t w({.point = true, .skip = {4}, .length = {6}, .start = 2});
    w.Parity(3, 3, mdb_adr_fmt(17, 5), mdb_adr_fmt(17, 5));
    w.RangeBoth(std::nullopt, 4, std::nullopt, mdbw::AdrLengthB_t::SameAsA);
    w.Parity(3, 3, mdb_adr_fmt(17, 3));
    w.RangeBoth(std::nullopt, 4, std::nullopt, mdbw::AdrLengthB_t::SameAsA);
    w.RangeBoth(std::nullopt, 4, std::nullopt, mdbw::AdrLengthB_t::SameAsA);
    Start(w.Bytes());
    // The first range, 2..5, has a format that is no trail marker and is passed over. The call
    // stops on the second, which starts at cursor 6; had it read on to the third, start_a would be
    // 10.
    ASSERT_EQ(mdb_get_next_point_addr_trail(mWa.Get(), &mReader, &mState), 0);
    EXPECT_EQ(mState.start_a, 6);
    EXPECT_EQ(mState.end_of_stream, 0);
}
