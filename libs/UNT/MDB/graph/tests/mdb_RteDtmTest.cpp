/*
 * Builds date and time lists with the test writer, decodes them from a memory file and checks the
 * stored fields, the matching rules, batched reading and the entry cap. The helpers form one path:
 * an entry is built, a list of entries becomes bytes, the bytes are decoded, and the result is
 * held against a date and an optional time. A range test answers 0 for no match, 1 for a match and
 * 2 for an exclusion; a prior result of 3 marks the first batch. The last two tests need no list:
 * they cover speed codes and rotated offsets.
 */
#include "UNT/MDB/graph/mdb_RteDtm.h"

#include "mapwriter/mdbw_NodRestr.h"
#include "mapwriter/mdbw_TileHost.h"

#include "UNT/MDB/core/mdb_Hooks.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
// A list written by the test writer, decoded through a file handle.
struct DtmTestList_t
{
    int status = 1;
    std::vector<MDB_dtm_type> entries;
    // pos and bit go in as the start of the list and come back as the place where reading stopped,
    // so pos * 8 + bit is the number of bits consumed.
    std::uint32_t pos = 0;
    std::uint8_t bit = 0;
};

// The vector gets its full room first because the decoder writes through a plain pointer, and is
// then cut to the reported count, so entries.size() is the number decoded even when the status is
// not 0.
DtmTestList_t DtmTestDecode(const mdbw::Bytes_t& bytes, std::uint32_t room = 16)
{
    MDB_file_hndl_type file =
        mdbw::OpenMemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 64);
    DtmTestList_t r;
    r.entries.resize(room);
    std::uint32_t count = 0;
    r.status = mdb_get_date_time_mods_bitoff(file, &r.pos, &r.bit, r.entries.data(), room, &count);
    r.entries.resize(count);
    mdb_fclose(&file);
    return r;
}

// Without a time a null pointer is passed, which is not the same as midnight: time windows are
// then ignored. The sunrise and sunset cases depend on the fixed hours 7:00 and 17:00. A list of
// more than 16 entries overfills the default room and fails the status check.
int DtmTestRange(const std::vector<mdbw::DtmEntry_t>& list, date_type date,
                 std::optional<time_type> from = {}, int prior = 3)
{
    const DtmTestList_t l = DtmTestDecode(mdbw::DtmList(list));
    EXPECT_EQ(l.status, 0);
    const time_type sunrise{7, 0, 0}, sunset{17, 0, 0};
    return mdb_is_time_in_dtm_range(&date, from ? &*from : nullptr, nullptr, &sunrise, &sunset,
                                    l.entries.data(), static_cast<std::uint32_t>(l.entries.size()),
                                    prior);
}

mdbw::DtmEntry_t DtmTestEntry(std::uint8_t type, std::uint32_t start = 0,
                              std::optional<std::uint32_t> end = {})
{
    mdbw::DtmEntry_t e;
    e.range_type = type;
    e.range_start = start;
    e.range_end = end;
    return e;
}

// Dates are written month, day, year. December 18, 2026 is a Friday, which the weekday mask cases
// rely on.
constexpr date_type kDtmFriday{12, 18, 2026};
constexpr date_type kDtmOctober{10, 7, 2026};
constexpr date_type kDtmMarch{3, 7, 2026};
} // namespace

TEST(RteDtm, StoredFieldsDecode)
{
    // Start time with an hour and minute byte, end time as a whole hour, an extension of
    // ext1 (two bytes) and ext2 (one byte) padded to five bytes, then a second entry.
    mdbw::DtmEntry_t first = DtmTestEntry(3, 5, 9);
    // Bit 7 of the hour byte announces a minute byte, so these two bytes give 7 * 60 + 30 = 450.
    // The end time 18 lacks the bit, takes one byte and gives 1080.
    first.start_time = {0x80 | 7, 30};
    first.end_time = {18};
    first.exclusion = true;
    // ext1 is stored low byte first: 0x34, 0x12 reads as 0x1234. The last byte carries no value
    // but must be skipped, or the second entry would be read from the wrong place.
    first.ext = {0x05, 0x34, 0x12, 0x56, 0};
    mdbw::DtmEntry_t second = DtmTestEntry(8, 2);
    second.start_time = {0x20};
    const mdbw::Bytes_t bytes = mdbw::DtmList({first, second});
    const DtmTestList_t l = DtmTestDecode(bytes);
    ASSERT_EQ(l.status, 0);
    ASSERT_EQ(l.entries.size(), 2u);
    const MDB_dtm_type& a = l.entries[0];
    EXPECT_EQ(a.range_type, 3);
    EXPECT_EQ(a.range_start, 5u);
    EXPECT_EQ(a.range_end, 9u);
    EXPECT_EQ(a.start_minute, 7 * 60 + 30);
    EXPECT_EQ(a.end_minute, 18 * 60);
    EXPECT_EQ(a.exclusion, 1);
    EXPECT_EQ(a.has_ext, 1);
    EXPECT_EQ(a.ext1, 0x1234u);
    EXPECT_EQ(a.ext2, 0x56u);
    // The sunrise code of a start time without an end time.
    EXPECT_EQ(l.entries[1].start_minute, gcMdbDtmSunrise);
    EXPECT_EQ(l.entries[1].end_minute, gcMdbDtmSunset);
    // The first entry takes 96 bits and the second 32, 128 in all. A field read with the wrong
    // width shows up here.
    EXPECT_EQ(l.pos * 8 + l.bit, 2 * 16 + 8 + 8 + 16 + 8 + 40 + 8 + 8u);

    // A full buffer answers 2 and the position of the next entry; the rest reads on from it.
    const DtmTestList_t part = DtmTestDecode(bytes, 1);
    EXPECT_EQ(part.status, 2);
    EXPECT_EQ(part.pos * 8 + part.bit, 16 + 8 + 8 + 16 + 8 + 40u);
}

TEST(RteDtm, UnreadableListsFail)
{
    mdbw::DtmEntry_t type11 = DtmTestEntry(11, 1);
    mdbw::DtmEntry_t type0_end = DtmTestEntry(0);
    // An end of 0 is still a stored end, unlike an absent one, and type 0 takes none.
    type0_end.range_end = 0;
    // ext1 of four bytes does not fit a two-byte extension.
    mdbw::DtmEntry_t long_ext = DtmTestEntry(3, 1);
    long_ext.ext = {0x03, 0xFF};
    mdbw::Bytes_t cut = mdbw::DtmList({DtmTestEntry(1, 0x7EA0C12)});
    // The start is a packed date, 0x7EA0C12 being year 2026, month 12, day 18. Three bytes keep
    // the 16-bit header and one byte of it, so the list breaks off inside a field.
    cut.resize(3);
    for (const mdbw::Bytes_t& bytes :
         {mdbw::DtmList({type11}), mdbw::DtmList({type0_end}), mdbw::DtmList({long_ext}), cut})
        EXPECT_NE(DtmTestDecode(bytes).status, 0);
}

TEST(RteDtm, RangeTests)
{
    struct Case_t
    {
        const char* what;
        std::vector<mdbw::DtmEntry_t> list;
        date_type date;
        std::optional<time_type> from;
        // prior is the result carried over from earlier batches.
        int prior, expected;
    };
    mdbw::DtmEntry_t october = DtmTestEntry(8, 3, 3);
    // Counted from the end December is month 1, so month 3 is 12 - 3 + 1 = 10.
    october.from_end = true;
    mdbw::DtmEntry_t not_january = DtmTestEntry(8, 1);
    not_january.exclusion = true;
    mdbw::DtmEntry_t day = DtmTestEntry(0);
    // 0x20 is the sunrise code and 0x40 the sunset code; without an end time the window runs to
    // the other of the two. A miss differs between them: at 20:00 the day window answers 0, but at
    // noon the night window answers 2, as an exclusion would.
    day.start_time = {0x20};
    mdbw::DtmEntry_t night = DtmTestEntry(0);
    night.start_time = {0x40};
    // The year starts at bit 12, the month at bit 8, and the day is in the low bits. The end
    // leaves its month 0, which is filled from the start, so the span is December 1 to 31, 2026.
    mdbw::DtmEntry_t span = DtmTestEntry(1, 2026u << 12 | 12u << 8 | 1, (2026u << 12) | 31);
    // Without a time the weekday mask does not rule the date out, so the Saturday bit gives 1 on a
    // Friday and 0 once 9:00 is passed. An unmatched exclusion means a match only in the first
    // batch: after a prior 0 the answer stays 0. A prior 2 outlasts even a type 0 entry.
    const Case_t cases[] = {
        {"type 0 always", {DtmTestEntry(0)}, kDtmFriday, time_type{3, 0, 0}, 3, 1},
        {"Saturday mask, Friday, no window", {DtmTestEntry(10, 0x01)}, kDtmFriday, {}, 3, 1},
        {"Saturday mask, Friday, window",
         {DtmTestEntry(10, 0x01)},
         kDtmFriday,
         time_type{9, 0, 0},
         3,
         0},
        {"Friday bit", {DtmTestEntry(10, 0x02)}, kDtmFriday, time_type{9, 0, 0}, 3, 1},
        {"month 3 from the end is October", {october}, kDtmOctober, {}, 3, 1},
        {"month 3 from the end is not March", {october}, kDtmMarch, {}, 3, 0},
        {"exclusion unmatched, first batch", {not_january}, kDtmFriday, {}, 3, 1},
        {"exclusion unmatched, later batch", {not_january}, kDtmFriday, {}, 0, 0},
        {"exclusion matched", {not_january}, date_type{1, 5, 2026}, {}, 3, 2},
        {"prior exclusion stands", {DtmTestEntry(0)}, kDtmFriday, {}, 2, 2},
        {"sunrise to sunset, noon", {day}, kDtmFriday, time_type{12, 0, 0}, 3, 1},
        {"sunrise to sunset, evening", {day}, kDtmFriday, time_type{20, 0, 0}, 3, 0},
        {"sunset to sunrise, noon", {night}, kDtmFriday, time_type{12, 0, 0}, 3, 2},
        {"sunset to sunrise, evening", {night}, kDtmFriday, time_type{20, 0, 0}, 3, 1},
        {"end date's zero year and month take the start's", {span}, kDtmFriday, {}, 3, 1},
        {"after the end date", {span}, date_type{1, 1, 2027}, {}, 3, 0},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(DtmTestRange(c.list, c.date, c.from, c.prior), c.expected) << c.what;
}

TEST(RteDtm, ReversedRangesAndWindowsNeverMatch)
{
    // Days 20 to 10 of the month, and a window from 22:00 to 06:00, are compared as stored.
    mdbw::DtmEntry_t days = DtmTestEntry(3, 20, 10);
    // Day 25 passes the start 20 but not the end 10, and day 5 the other way round, so no day can
    // match.
    EXPECT_EQ(DtmTestRange({days}, date_type{12, 25, 2026}), 0);
    EXPECT_EQ(DtmTestRange({days}, date_type{12, 5, 2026}), 0);
    mdbw::DtmEntry_t nights = DtmTestEntry(0);
    nights.start_time = {22};
    nights.end_time = {6};
    for (const std::int16_t hour : {23, 3, 12})
        EXPECT_EQ(DtmTestRange({nights}, kDtmFriday, time_type{hour, 0, 0}), 0) << hour;
    // Without a time the window is not looked at.
    EXPECT_EQ(DtmTestRange({nights}, kDtmFriday), 1);
}

TEST(RteDtm, ReadAndTestInBatches)
{
    // Thirteen entries that do not match, then an exclusion that does: two batches.
    std::vector<mdbw::DtmEntry_t> list(13, DtmTestEntry(8, 5));
    mdbw::DtmEntry_t december = DtmTestEntry(8, 12);
    december.exclusion = true;
    list.push_back(december);
    const date_type friday = kDtmFriday;
    // Returns the status of the whole read: 0 when the date matches, 3 when it does not. A matched
    // exclusion and a plain miss both come out as 3.
    const auto run = [&friday](const mdbw::Bytes_t& bytes)
    {
        MDB_file_hndl_type file =
            mdbw::OpenMemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 64);
        const int status =
            mdb_read_time_in_dtm_range(&friday, nullptr, nullptr, nullptr, nullptr, 0, 0, file);
        mdb_fclose(&file);
        return status;
    };
    EXPECT_EQ(run(mdbw::DtmList(list)), 3);
    // The exclusion no longer matches, yet the answer stays 3: the second batch starts from the
    // first one's miss, so an unmatched exclusion cannot turn it into a match.
    list.back().range_start = 11;
    EXPECT_EQ(run(mdbw::DtmList(list)), 3);
    list.push_back(DtmTestEntry(8, 12));
    EXPECT_EQ(run(mdbw::DtmList(list)), 0);
}

TEST(RteDtm, ListsEndWithinTheEntryCap)
{
    struct Row_t
    {
        // Entries written, and whether the last one carries the end bit.
        std::uint32_t entries;
        bool ended;
        std::uint32_t batch;
        int status;
        std::uint32_t seen;
    };
    // A list of exactly the cap is read; one entry more fails, but only after the callback has
    // received gcMdbDtmMaxEntries entries. A batch of 0 or above gcMdbDtmBatch is refused before
    // the callback runs, hence seen is 0.
    const std::vector<Row_t> rows = {
        {gcMdbDtmMaxEntries, true, gcMdbDtmBatch, 0, gcMdbDtmMaxEntries},
        {gcMdbDtmMaxEntries, true, 1, 0, gcMdbDtmMaxEntries},
        {gcMdbDtmMaxEntries + 1, true, gcMdbDtmBatch, 1, gcMdbDtmMaxEntries},
        {4000, false, gcMdbDtmBatch, 1, gcMdbDtmMaxEntries},
        {3, true, 0, 1, 0},
        {3, true, gcMdbDtmBatch + 1, 1, 0},
    };
    for (const Row_t& row : rows)
    {
        // Entries of type 0 without fields: a 16-bit header each, bit 15 the end bit.
        mdbw::Bytes_t bytes(2 * row.entries, 0);
        // Headers are stored low byte first, so bit 15 of the last one is the top bit of the last
        // byte.
        if (row.ended)
            bytes.back() = 0x80;
        MDB_file_hndl_type file =
            mdbw::OpenMemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 64);
        std::uint32_t seen = 0;
        EXPECT_EQ(mdb_for_each_dtm_batch(file, 0, 0, row.batch,
                                         [&seen](const MDB_dtm_type*, std::uint32_t count)
                                         {
                                             seen += count;
                                             return true;
                                         }),
                  row.status)
            << row.entries << " " << row.batch;
        EXPECT_EQ(seen, row.seen) << row.entries << " " << row.batch;
        mdb_fclose(&file);
    }
}

TEST(RteDtm, SpeedLimits)
{
    std::uint8_t speed = 0;
    ASSERT_EQ(MDB_get_speed_lmt(5, 2, 0, &speed), 0);
    EXPECT_EQ(speed, 100);
    ASSERT_EQ(MDB_get_speed_lmt(5, 2, 1, &speed), 0);
    EXPECT_EQ(speed, 65);
    for (const std::uint8_t unit : {0, 1})
    {
        ASSERT_EQ(MDB_get_speed_lmt(7, 6, unit, &speed), 0);
        EXPECT_EQ(speed, 254);
    }
    // A refused code must leave the output untouched, which the 9 proves after the calls below.
    speed = 9;
    EXPECT_NE(MDB_get_speed_lmt(8, 0, 0, &speed), 0);
    EXPECT_NE(MDB_get_speed_lmt(3, 7, 0, &speed), 0);
    EXPECT_NE(MDB_get_speed_lmt(200, 0, 0, &speed), 0);
    EXPECT_NE(MDB_get_speed_lmt(3, 0, 0, nullptr), 0);
    EXPECT_EQ(speed, 9);

    // Ranges of whole categories, and a report with restriction and administrative limits.
    struct Case_t
    {
        MDB_speed_class_type link;
        std::uint8_t min, max;
    };
    // A second value of 7 asks for the whole category, with both bounds included. Other values
    // give a single speed, such as 60 to 60, except that the 254 of category 7 becomes an upper
    // bound above 0. Category 8, refused by MDB_get_speed_lmt, is accepted here and gives 0 to
    // 255; category 9 fails in both the sense of range and status.
    const Case_t ranges[] = {{{4, 7, 1}, 41, 54},  {{4, 7, 0}, 71, 90}, {{0, 7, 1}, 0, 5},
                             {{7, 7, 1}, 81, 254}, {{5, 7, 1}, 55, 64}, {{8, 0, 0}, 0, 255},
                             {{7, 6, 0}, 0, 254},  {{3, 2, 0}, 60, 60}};
    const MDB_speed_class_type none{8, 7, 0};
    for (const Case_t& c : ranges)
    {
        MDB_speed_lmt_info_type info{};
        ASSERT_EQ(get_speed_lmt_info(&c.link, &none, &none, &info), 0);
        EXPECT_EQ(info.min_speed, c.min) << int{c.link.category};
        EXPECT_EQ(info.max_speed, c.max) << int{c.link.category};
        EXPECT_EQ(info.restr_speed, 255);
        EXPECT_EQ(info.admin_speed, 255);
    }
    MDB_speed_lmt_info_type info{};
    const MDB_speed_class_type link{5, 7, 0}, restr{3, 1, 1}, admin{6, 0, 0}, bad{9, 0, 0};
    ASSERT_EQ(get_speed_lmt_info(&link, &restr, &admin, &info), 0);
    EXPECT_EQ(info.restr_speed, 35);
    EXPECT_EQ(info.restr_unit_mph, 1);
    EXPECT_EQ(info.admin_speed, 100);
    EXPECT_NE(get_speed_lmt_info(&bad, &none, &none, &info), 0);
}

TEST(RteDtm, RotatedOffsetToPosition)
{
    // A quarter turn: (a, b) = (100, 0) with (c, d) = (0, 1) moves north by 100; the
    // longitude factor one half doubles an eastward move.
    const scposn_type origin{1000, -2000};
    scposn_type p{};
    mdb_fxd_rot_to_latlon(&origin, 100, 0, 0, 1, 1, 0x7FFFFFFF, &p);
    EXPECT_EQ(p.lat, 1100);
    EXPECT_EQ(p.lon, -2000);
    // The offset is 100 * 2 / 2 = 100 to the east. 0x40000000 is half of 2^31, so the longitude
    // moves by 100 / 0.5 = 200, from -2000 to -1800.
    mdb_fxd_rot_to_latlon(&origin, 100, 0, 2, 0, 2, 0x40000000, &p);
    EXPECT_EQ(p.lat, 1000);
    EXPECT_EQ(p.lon, -1800);
}
