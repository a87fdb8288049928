/*
 * Builds small transit files in memory with MmrBuilder_t, opens them as a workspace and checks the
 * steps read from them. The first fixture goes from the bottom up: one segment, one access point,
 * one timetable, then RTE_get_multimodal_adjs, which combines them under a query and a transfer
 * context. The second adds reverse segments and two timetables, for departures forwards and
 * backwards and for the next departure over several days. Timetables count in minutes, while the
 * wait and departure of a step are in seconds. Status 0 is success, 3 nothing found, 2 too little
 * room and 1 bad input.
 */
#include "UNT/MDB/transit/mdb_TransitAdj.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/transit/mdb_TransitPoi.h"

#include "mapwriter/mdbw_Mmr.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr std::int32_t kAdjLat = 0x10000000;
constexpr std::int32_t kAdjLon = 0x02000000;
// About 100 m north.
constexpr std::int32_t kAdjNorth100 = 10752;
// A day mask, not a day number: day n sets bit n - 1, so day 2 happens to give the value 2 as
// well.
constexpr std::uint8_t kAdjMonday = 2;

// Stop 1 has four segments (a timed ride to stop 2, a walk to stop 3 measured on the map, a
// walk to stop 3 with its stored length kept, and a last one to access point 1), then a
// segment after the last that must not be read. Stops 2 and 3 have none.
class TransitAdjTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mdbw::MmrBuilder_t b;
        b.fwd_seg_stride = 6;
        // The third value is the number of the stop's first forward segment, counted from 1, with
        // 0 for none. The list then runs on to the first segment with flag 0x08.
        b.AddStop({kAdjLat, kAdjLon, 1, 0x10, 0});
        b.AddStop({kAdjLat, kAdjLon + 0x1000, 0, 0x20, 0});
        b.AddStop({kAdjLat + kAdjNorth100, kAdjLon, 0, 0x30, 0});
        b.AddAccess({0x0161, 2, 90, 0x11, kAdjLat, kAdjLon + 0x800});
        b.AddMap({100, 0, 3u * b.StopRecSize(), 0, b.AccessRecSize()});
        // Flag 0x04 gives the ride a timetable offset, 0x02 marks the walks between stops, 0x20
        // keeps a stored length, 0x01 leads to an access point and 0x08 ends the list. The fifth
        // record looks like an ordinary ride, so reading past the fourth would show up as an extra
        // step.
        b.fwd_segs = mdbw::MmrSegments({{0x04, 2, 7, 3, 5, 0},
                                        {0x02, 3, 0, 1, 99, 0},
                                        {0x22, 3, 0, 1, 40, 0},
                                        {0x19, 1, 0, 1, 45, 0},
                                        {0x00, 2, 7, 3, 5, 0}});
        mSchedA = 0;
        // The first mask is for the timetable as a whole. It holds Monday alone, so bit 4 gets no
        // service although an interval and a list carry it. The two Monday lists share 610 and the
        // second is out of order, so the reader has to merge and sort them.
        b.scheds = mdbw::MmrSchedule(
            kAdjMonday, {{kAdjMonday, 480, 4, 15}, {4, 300, 10, 10}},
            {{kAdjMonday, {600, 610, 5000}}, {4, {700}}, {kAdjMonday, {610, 590}}});
        // Segments name a timetable by its byte offset in the joined data, so this one must be
        // taken before the second timetable is appended.
        mSchedB = static_cast<std::uint32_t>(b.scheds.size());
        std::vector<std::uint16_t> many(65);
        for (std::uint16_t i = 0; i < 65; ++i)
            many[i] = static_cast<std::uint16_t>(i);
        const mdbw::Bytes_t over = mdbw::MmrSchedule(kAdjMonday, {}, {{kAdjMonday, many}});
        b.scheds.insert(b.scheds.end(), over.begin(), over.end());
        mBytes = b.Build();
        mWa.file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 32);
        ASSERT_EQ(MDB_open_multimodal_wa(&mWa), 0);
    }
    void TearDown() override { EXPECT_EQ(MDB_close_multimodal_wa(&mWa), 0); }

    // Uses EXPECT because a failing ASSERT returns without a value and so works only in functions
    // that return void.
    _MDB_multi_stop_node_type Stop(std::uint32_t id)
    {
        _MDB_multi_stop_node_type stop{};
        EXPECT_EQ(RTE_get_stop_info(&mWa, id, 100, &stop), 0);
        return stop;
    }

    mdbw::Bytes_t mBytes;
    _MDB_multi_nod_wa_type mWa{};
    std::uint32_t mSchedA = 0, mSchedB = 0;
};

TEST_F(TransitAdjTest, SegmentsOfAStopUpToTheLastOne)
{
    const _MDB_multi_stop_node_type stop = Stop(1);
    // Holds the place in the list between calls, so the same iter has to serve the whole loop. The
    // second argument, set for i == 0 alone, starts it.
    RTE_multimodal_seg_iter_type iter{};
    _RTE_multimodal_adj_type adj{};
    std::uint32_t sched = 0;
    struct Want_t
    {
        std::uint8_t kind;
        std::uint32_t node, line, travel, sched;
        std::uint8_t side;
    };
    // Five stored minutes become 300 seconds. The first walk gives the 100 m measured between the
    // stops, not its stored 99, and the second its stored 40. A timetable may lie at offset 0, as
    // that of the ride does, so having none is told by gcMdbMultiNone.
    const Want_t wants[] = {
        {RTE_MULTIMODAL_STOP, 2, 7, 300, 0, 0},
        {RTE_MULTIMODAL_STOP, 3, 0, 100, gcMdbMultiNone, 1},
        {RTE_MULTIMODAL_STOP, 3, 0, 40, gcMdbMultiNone, 1},
        {RTE_MULTIMODAL_ACCESS, 1, gcMdbMultiNone, 45, gcMdbMultiNone, 0},
    };
    for (std::size_t i = 0; i < std::size(wants); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(get_next_adjacency_segment(&mWa, i == 0, &stop, 0, 1 << 30, &iter, &adj, &sched),
                  0);
        EXPECT_EQ(adj.kind, wants[i].kind);
        EXPECT_EQ(adj.node_id, wants[i].node);
        EXPECT_EQ(adj.line_id, wants[i].line);
        EXPECT_EQ(adj.travel, wants[i].travel);
        EXPECT_EQ(sched, wants[i].sched);
        EXPECT_EQ(adj.side, wants[i].side);
        EXPECT_EQ(adj.map_id, 100u);
        EXPECT_EQ(adj.flags >> 8, 2);
    }
    EXPECT_EQ(adj.lon, kAdjLon + 0x800);
    EXPECT_EQ(get_next_adjacency_segment(&mWa, 0, &stop, 0, 1 << 30, &iter, &adj, &sched), 3);
}

TEST_F(TransitAdjTest, StopsWithoutSegmentsEndAtOnce)
{
    RTE_multimodal_seg_iter_type iter{};
    _RTE_multimodal_adj_type adj{};
    std::uint32_t sched = 0;
    const _MDB_multi_stop_node_type two = Stop(2);
    // Stop 2 has 0 as its first segment, so the very first call has to report the end.
    EXPECT_EQ(get_next_adjacency_segment(&mWa, 1, &two, 0, 1 << 30, &iter, &adj, &sched), 3);
    // Backwards in a file without a reverse index.
    const _MDB_multi_stop_node_type one = Stop(1);
    EXPECT_EQ(get_next_adjacency_segment(&mWa, 1, &one, 1, 1 << 30, &iter, &adj, &sched), 3);
}

TEST_F(TransitAdjTest, AnAccessPointLeadsToItsStop)
{
    _RTE_multimodal_adj_type adj{};
    ASSERT_EQ(get_adjacency_access(&mWa, 1, 100, &adj), 0);
    EXPECT_EQ(adj.kind, RTE_MULTIMODAL_STOP);
    EXPECT_EQ(adj.node_id, 2u);
    EXPECT_EQ(adj.line_id, gcMdbMultiNone);
    EXPECT_EQ(adj.mode, gcRteMultimodalWalkMode);
    EXPECT_EQ(adj.walk_a, 90u);
    // Access flags 0x161: bits 6-8 (5) to bits 1-3, bit 5 to bit 4, bit 0 to bit 7.
    EXPECT_EQ(adj.flags, 0x29A);
    EXPECT_EQ(adj.lon, kAdjLon + 0x1000);
    EXPECT_EQ(get_adjacency_access(&mWa, 1, 200, &adj), 3);
}

TEST_F(TransitAdjTest, TimetablesOfADay)
{
    struct Row_t
    {
        const char* name;
        std::uint8_t day_bit, backwards;
        std::uint16_t minute;
        int status;
        std::uint32_t intervals;
        std::vector<std::uint16_t> times;
    };
    // The interval runs 480, 495, 510, 525: asked at 500 it still has trips ahead, at 530 none,
    // and backwards from 605 it has already started. Of the listed minutes, forwards keeps the
    // later ones and backwards the earlier ones, in rising order and with the doubled 610 once.
    const Row_t rows[] = {
        {"forwards before everything", kAdjMonday, 0, 500, 0, 1, {590, 600, 610, 5000}},
        {"forwards after the interval", kAdjMonday, 0, 530, 0, 0, {590, 600, 610, 5000}},
        {"odd count: the last minute is 16 bits", kAdjMonday, 0, 4000, 0, 0, {5000}},
        {"backwards", kAdjMonday, 1, 605, 0, 1, {590, 600}},
        {"a day without service", 4, 0, 0, 3, 0, {}},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        _rte_interval_frequency intervals[gcRteMaxSchedules];
        std::uint16_t times[gcRteMaxSchedules];
        std::uint32_t ni = 0, nt = 0;
        EXPECT_EQ(read_adjacency_schedules(&mWa, mSchedA, row.backwards, row.day_bit, row.minute,
                                           intervals, &ni, times, &nt),
                  row.status);
        EXPECT_EQ(ni, row.intervals);
        EXPECT_EQ(std::vector<std::uint16_t>(times, times + nt), row.times);
        if (ni > 0)
        {
            EXPECT_EQ(intervals[0].start, 480);
            EXPECT_EQ(intervals[0].headway, 15);
            EXPECT_EQ(intervals[0].trips, 4);
        }
    }
    _rte_interval_frequency intervals[gcRteMaxSchedules];
    std::uint16_t times[gcRteMaxSchedules];
    std::uint32_t ni = 0, nt = 0;
    EXPECT_EQ(read_adjacency_schedules(&mWa, mSchedB, 0, kAdjMonday, 0, intervals, &ni, times, &nt),
              2);
    EXPECT_EQ(nt, gcRteMaxSchedules);
    // An offset equal to the size is the first one outside the timetables and has to be refused.
    EXPECT_EQ(read_adjacency_schedules(&mWa, mWa.sched_size, 0, kAdjMonday, 0, intervals, &ni,
                                       times, &nt),
              1);
}

TEST_F(TransitAdjTest, StepsOutOfAStop)
{
    const RTE_multimodal_adj_source source{&mWa, 1 << 30};
    const RTE_multimodal_node_type stop1{1, 100, RTE_MULTIMODAL_STOP};
    _RTE_multimodal_adj_type adjs[8];
    std::uint32_t count = 0;
    // With room for all four steps nothing is merged, so both walks to stop 3 stay.
    ASSERT_EQ(RTE_get_multimodal_adjs(&source, &stop1, nullptr, nullptr, adjs, 8, &count), 0);
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(adjs[1].travel, 100u) << "reading order";

    // A full array drops the dearer of the two walks to stop 3 and takes the last step.
    ASSERT_EQ(RTE_get_multimodal_adjs(&source, &stop1, nullptr, nullptr, adjs, 3, &count), 0);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(adjs[0].node_id, 2u);
    EXPECT_EQ(adjs[1].node_id, 3u);
    EXPECT_EQ(adjs[1].travel, 40u);
    EXPECT_EQ(adjs[2].kind, RTE_MULTIMODAL_ACCESS);
    // The ride to stop 2 and a walk to stop 3 are no duplicates of each other, so two places
    // cannot be freed any further and status 2 reports the cut list.
    EXPECT_EQ(RTE_get_multimodal_adjs(&source, &stop1, nullptr, nullptr, adjs, 2, &count), 2);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(RTE_get_multimodal_adjs(&source, &stop1, nullptr, nullptr, adjs, 0, &count), 2);

    RTE_multimodal_adj_query query{};
    // One bit per mode number: bit 3 lets the ride through and drops the walks and the access
    // point, which are stored with mode 1.
    query.mode_mask = 1 << 3;
    query.want_segments = 1;
    ASSERT_EQ(RTE_get_multimodal_adjs(&source, &stop1, &query, nullptr, adjs, 8, &count), 0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(adjs[0].line_id, 7u);
    const std::uint32_t target = 3;
    query.mode_mask = 0xFFFF;
    query.want_target = &target;
    ASSERT_EQ(RTE_get_multimodal_adjs(&source, &stop1, &query, nullptr, adjs, 8, &count), 0);
    EXPECT_EQ(count, 2u);
    query.want_segments = 0;
    EXPECT_EQ(RTE_get_multimodal_adjs(&source, &stop1, &query, nullptr, adjs, 8, &count), 3);

    const RTE_multimodal_node_type stop2{2, 100, RTE_MULTIMODAL_STOP};
    EXPECT_EQ(RTE_get_multimodal_adjs(&source, &stop2, nullptr, nullptr, adjs, 8, &count), 3);
}

TEST_F(TransitAdjTest, TransferContextGivesWalkingTimesAndWaits)
{
    const RTE_multimodal_adj_source source{&mWa, 1 << 30};
    RTE_multimodal_transfer_ctx ctx{};
    ctx.line = gcMdbMultiNone;
    // Both times are in minutes and come back in wait as seconds: 2 gives 120 and 1 gives 60.
    ctx.entry_time = 2;
    ctx.same_line_stop_time = 1;
    for (RTE_multimodal_speed_type& s : ctx.speeds)
        s = {140, 100};
    _RTE_multimodal_adj_type adjs[8];
    std::uint32_t count = 0;
    // Into the station: 90 m at 1.4 m/s, then the entry time.
    const RTE_multimodal_node_type entrance{1, 100, RTE_MULTIMODAL_ENTRANCE};
    ASSERT_EQ(RTE_get_multimodal_adjs(&source, &entrance, nullptr, &ctx, adjs, 8, &count), 0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(adjs[0].node_id, 2u);
    // 9000 cm at 140 cm/s are 64.28 seconds, cut to 64.
    EXPECT_EQ(adjs[0].travel, 64u);
    EXPECT_EQ(adjs[0].wait, 120u);
    // Staying on strand 7 at stop 1: the same-line stop time for the ride on it.
    ctx.line = 7;
    const RTE_multimodal_node_type stop1{1, 100, RTE_MULTIMODAL_STOP};
    ASSERT_EQ(RTE_get_multimodal_adjs(&source, &stop1, nullptr, &ctx, adjs, 8, &count), 0);
    EXPECT_EQ(adjs[0].wait, 60u);
}

TEST_F(TransitAdjTest, DepartureQuestionsWalkAsTheSearchDoes)
{
    // The search walks at 134 cm/s; the departure questions' traveller must take as long.
    RTE_multimodal_transfer_ctx ctx;
    mdb_multi_stop_transfer_ctx(&ctx);
    const RTE_multimodal_adj_source source{&mWa, 1 << 30};
    const RTE_multimodal_node_type entrance{1, 100, RTE_MULTIMODAL_ENTRANCE};
    _RTE_multimodal_adj_type adj{};
    std::uint32_t count = 0;
    ASSERT_EQ(RTE_get_multimodal_adjs(&source, &entrance, nullptr, &ctx, &adj, 1, &count), 0);
    // Checked against the shared formula and then as a number, 9000 / 134 cut to 67, so that a
    // change of the speed or of the formula shows up.
    EXPECT_EQ(adj.travel, rte_multimodal_walk_seconds(90, 134, 100));
    EXPECT_EQ(adj.travel, 67u);
}

TEST(TransitAdjOrderTest, DuplicatesKeepTheCheapest)
{
    auto adj = [](std::uint32_t node, std::uint32_t line, std::uint32_t travel, std::uint32_t wait)
    {
        _RTE_multimodal_adj_type a{};
        a.node_id = node;
        a.line_id = line;
        a.mode = 3;
        a.travel = travel;
        a.wait = wait;
        return a;
    };
    _RTE_multimodal_adj_type adjs[] = {adj(5, 1, 100, 50), adj(5, 1, 90, 0), adj(5, 2, 10, 0),
                                       adj(4, gcMdbMultiNone, 10, 0), adj(5, 1, 80, 70)};
    // The array is compacted in place and ordered by node, then by line; the returned count tells
    // how much of it still holds results.
    ASSERT_EQ(rte_multimodal_dedupe(adjs, 5), 3u);
    EXPECT_EQ(adjs[0].node_id, 4u);
    EXPECT_EQ(adjs[1].line_id, 1u);
    EXPECT_EQ(adjs[1].travel, 90u);
    EXPECT_EQ(adjs[2].line_id, 2u);
}
} // namespace

namespace
{
// Stop 1 rides to stop 2 (strand of line A, 90 s, timetable "all days" at 00:20, 08:05,
// 08:20 and 24:10) and to stop 3 (strand of line B, 40 minutes, a timetable of one other day
// at 10:00). The reverse lists of stops 2 and 3 hold the same rides back to stop 1.
class TransitTimedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mdbw::MmrBuilder_t b;
        b.stop_codes = 0x15;
        b.fwd_seg_stride = 6;
        b.rev_seg_stride = 6;
        const std::uint32_t line_a = b.AddLine({});
        const std::uint32_t line_b = b.AddLine({});
        b.AddStop({kAdjLat, kAdjLon, 1, 0x10, 0});
        // The last value is the number of the first reverse segment, counted from 1 like the
        // forward one.
        b.AddStop({kAdjLat, kAdjLon + 0x1000, 0, 0x20, 1});
        b.AddStop({kAdjLat, kAdjLon + 0x2000, 0, 0x30, 2});
        b.AddMap({100, 0, 3u * b.StopRecSize(), 0, 0});
        mStrandA = b.AddStrand(line_a, {1, 2});
        mStrandB = b.AddStrand(line_b, {1, 3});
        const auto a = static_cast<std::uint8_t>(mStrandA);
        const auto bb = static_cast<std::uint8_t>(mStrandB);
        // Two days after mDay, wrapped to 1 to 7: day 2 gives 4, and day 6 gives 8 and so 1.
        // NextDepartureOfAStop relies on this distance of two days.
        mOtherDay = static_cast<std::uint8_t>(mdb_get_day_of_week(&mDay) % 7 + 2);
        if (mOtherDay > 7)
            mOtherDay = static_cast<std::uint8_t>(mOtherDay - 7);
        // 0x7F sets the bits of all seven days. 1450 is past midnight but still belongs to the day
        // on which the service began.
        b.scheds = mdbw::MmrSchedule(0x7F, {}, {{0x7F, {20, 485, 500, 1450}}});
        const auto sched_b = static_cast<std::uint8_t>(b.scheds.size());
        const std::uint8_t other_bit = static_cast<std::uint8_t>(1u << (mOtherDay - 1));
        const mdbw::Bytes_t other = mdbw::MmrSchedule(other_bit, {}, {{other_bit, {600}}});
        b.scheds.insert(b.scheds.end(), other.begin(), other.end());
        // Flag 0x10 makes the stored time seconds, so 90 stays 90 seconds, while 40 without the
        // flag means minutes.
        b.fwd_segs = mdbw::MmrSegments({{0x14, 2, a, 3, 90, 0}, {0x0C, 3, bb, 3, 40, sched_b}});
        // Both reverse rides use offset 0, the timetable of all days. A 40 minute ride that is
        // missing backwards was therefore refused for its length and not for the day.
        b.rev_segs = mdbw::MmrSegments({{0x1C, 1, a, 3, 90, 0}, {0x0C, 1, bb, 3, 40, 0}});
        mBytes = b.Build();
        mWa.file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 32);
        ASSERT_EQ(MDB_open_multimodal_wa(&mWa), 0);
    }
    void TearDown() override { EXPECT_EQ(MDB_close_multimodal_wa(&mWa), 0); }

    mdbw::Bytes_t mBytes;
    _MDB_multi_nod_wa_type mWa{};
    std::uint32_t mStrandA = 0, mStrandB = 0;
    date_type mDay{12, 14, 2026};
    std::uint8_t mOtherDay = 0;
};

TEST_F(TransitTimedTest, RidesTakeTheBestDepartureOfTheirTimetable)
{
    const RTE_multimodal_adj_source source{&mWa, 1 << 30};
    RTE_multimodal_transfer_ctx change{};
    // Arriving on strand B makes a ride on strand A a change of line, which costs the 3 minutes
    // below.
    change.line = mStrandB;
    change.entry_exit_time = 3;
    struct Row_t
    {
        const char* name;
        std::uint32_t stop;
        std::uint8_t backwards;
        std::uint16_t minute;
        const RTE_multimodal_transfer_ctx* ctx;
        int status;
        std::uint32_t departure, wait;
        std::int32_t next;
    };
    // Forwards from 483 the change makes 486 the earliest minute, so 485 is missed and 500 taken,
    // while the wait still counts from 483. Backwards the 90 seconds of the ride take up 2
    // minutes: 30 - 2 - 20 leaves a wait of 8. From 24 the change leaves 24 - 2 - 3 = 19, which is
    // before the departure at 20.
    const Row_t rows[] = {
        // The ride to stop 3 runs on another day only.
        {"forwards", 1, 0, 483, nullptr, 0, 485, 2, 500},
        {"forwards after a change of line", 1, 0, 483, &change, 0, 500, 17, 1450},
        {"past midnight", 1, 0, 1430, nullptr, 0, 1450, 20, -1},
        // Backwards only departures up to the minute are read: no next one.
        {"backwards at 00:30, 90 s ride", 2, 1, 30, nullptr, 0, 20, 8, -1},
        {"backwards at 00:30, 40 minute ride", 3, 1, 30, nullptr, 3, 0, 0, 0},
        {"backwards at 00:24", 2, 1, 24, nullptr, 0, 20, 2, -1},
        {"backwards, a change of line leaves no time", 2, 1, 24, &change, 3, 0, 0, 0},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        RTE_multimodal_adj_query query{};
        query.mode_mask = 0xFFFF;
        query.minute = row.minute;
        query.day = mdb_get_day_of_week(&mDay);
        query.want_schedules = 1;
        query.want_segments = 1;
        query.backwards = row.backwards;
        const RTE_multimodal_node_type node{row.stop, 100, RTE_MULTIMODAL_STOP};
        _RTE_multimodal_adj_type adjs[4];
        std::uint32_t count = 0;
        ASSERT_EQ(RTE_get_multimodal_adjs(&source, &node, &query, row.ctx, adjs, 4, &count),
                  row.status);
        if (row.status != 0)
            continue;
        // Stop 1 has two rides, but a ride whose timetable has no departure on the day asked for
        // is left out.
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(adjs[0].first_departure, row.departure * 60);
        EXPECT_EQ(adjs[0].wait, row.wait * 60);
        EXPECT_EQ(adjs[0].next_departure, row.next < 0 ? -1 : row.next * 60);
        EXPECT_EQ(adjs[0].day, query.day);
    }
}

TEST_F(TransitTimedTest, NextDepartureOfAStop)
{
    struct Row_t
    {
        const char* name;
        time_type from;
        // 0 stands for no target and is passed on as a null pointer.
        std::uint32_t target;
        int status;
        std::uint8_t days_later;
        time_type at;
    };
    // The date and time passed in also take the answer. 8:04:30 counts as 8:05 and still catches
    // that departure; 23:55 finds the 24:10 of the same service day, written as 0:10 of the next
    // date. When the status is not 0, both stay as they were.
    const Row_t rows[] = {
        {"the same day, a started minute rounded up", {8, 4, 30}, 0, 0, 0, {8, 5, 0}},
        {"late: the day's ride at 24:10", {23, 55, 0}, 2, 0, 1, {0, 10, 0}},
        {"only rides to stop 3: the day it runs", {8, 0, 0}, 3, 0, 2, {10, 0, 0}},
        {"no ride to stop 4", {8, 0, 0}, 4, 3, 0, {8, 0, 0}},
        {"a time that does not exist", {24, 0, 0}, 0, 1, 0, {24, 0, 0}},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        date_type date = mDay;
        time_type time = row.from;
        ASSERT_EQ(RTE_get_multi_adj_next_time(&mWa, &date, &time, 1, 100,
                                              row.target ? &row.target : nullptr, nullptr),
                  row.status);
        EXPECT_EQ(mdb_date_to_ad_days(&date) - mdb_date_to_ad_days(&mDay), row.days_later);
        EXPECT_EQ(time.hours, row.at.hours);
        EXPECT_EQ(time.minutes, row.at.minutes);
        EXPECT_EQ(time.seconds, row.at.seconds);
    }
    date_type no_day{13, 1, 2026};
    time_type at{8, 0, 0};
    EXPECT_EQ(RTE_get_multi_adj_next_time(&mWa, &no_day, &at, 1, 100, nullptr, nullptr), 1);
}
} // namespace
