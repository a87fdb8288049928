/*
 * Checks the way from a map point to its transit stop, and from the stop to its departures and
 * lines. Both fixtures write transit data with the builder, open it from memory in SetUp and close
 * it in TearDown. The first works without a map tile, on departures made by hand; the second adds
 * a tile, so that points, labels and timetables take part. Stop ids count from 1 in the order of
 * the AddStop calls and line references grow in the order of the AddLine calls, so moving either
 * changes the expected values. The calls report 2 when room runs out and 3 when something is not
 * found.
 */
#include "UNT/MDB/transit/mdb_TransitPoi.h"

#include "UNT/MDB/core/mdb_Status.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include "mapwriter/mdbw_Mmr.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Map 100 has stops with keys 0x10, 0x20, 0x20, 0x30 (ids 1-4), map 200 keys 0x05, 0x40
// (ids 5-6). Line B (with a company and a system) is written before line A, so it has the
// lower reference; strands 1 and 3 ride line A, strand 2 line B.
class TransitPoiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mdbw::MmrBuilder_t b;
        const std::uint32_t label = b.AddLabel("B");
        const std::uint32_t company = b.AddCompany({{1, label}}, std::nullopt);
        const std::uint32_t system = b.AddSystem({{1, label}}, company);
        mdbw::MmrLine_t line_b;
        line_b.kind = 2;
        line_b.names = {{1, label}};
        line_b.company_ref = company;
        line_b.system_ref = system;
        mLineB = b.AddLine(line_b);
        mLineA = b.AddLine({});
        for (std::uint32_t key : {0x10u, 0x20u, 0x20u, 0x30u, 0x05u, 0x40u})
            b.AddStop({0, 0, 0, key, 0});
        const std::uint32_t s = b.StopRecSize();
        // A map owns a byte range of the stop table: map 100 has the first four records, map 200
        // the two that start at 4 * s. Keys ascend within a range but not across the two (0x30 is
        // followed by 0x05), so a search has to stay inside its map's range.
        b.AddMap({100, 0, 4 * s, 0, 0});
        b.AddMap({200, 4 * s, 2 * s, 0, 0});
        mStrand1 = b.AddStrand(mLineA, {1, 2});
        mStrand2 = b.AddStrand(mLineB, {1, 3});
        mStrand3 = b.AddStrand(mLineA, {1, 4});
        mCompany = company;
        mSystem = system;
        mBytes = b.Build();
        mWa.file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 32);
        ASSERT_EQ(MDB_open_multimodal_wa(&mWa), 0);
    }
    void TearDown() override { EXPECT_EQ(MDB_close_multimodal_wa(&mWa), 0); }

    // The stop and the day are fixed, so departures made here differ by strand and time alone
    // unless a test changes them.
    static MDB_multi_stop_poi_adj_type Departure(std::uint32_t strand, std::int16_t hours,
                                                 std::uint8_t minutes)
    {
        MDB_multi_stop_poi_adj_type d{};
        d.stop_id = 2;
        d.strand_ofs = strand;
        d.dep_date = {12, 18, 2026};
        d.dep_time = {hours, minutes, 0};
        return d;
    }

    mdbw::Bytes_t mBytes;
    _MDB_multi_nod_wa_type mWa{};
    std::uint32_t mLineA = 0, mLineB = 0, mStrand1 = 0, mStrand2 = 0, mStrand3 = 0, mCompany = 0,
                  mSystem = 0;
};

TEST_F(TransitPoiTest, StopsAreFoundByTheirPointsKey)
{
    struct Row_t
    {
        std::uint32_t key, map_id;
        int status;
        std::uint32_t stop_id;
    };
    // Key 0x20 belongs to stops 2 and 3, and the first of them is expected. Key 0x40 exists in map
    // 200 only, so map 100 gives 3 for it, as it does for 0x15, which lies between two stored
    // keys. Map 300 is not in the data at all.
    const Row_t rows[] = {
        {0x10, 100, 0, 1}, {0x20, 100, 0, 2}, {0x30, 100, 0, 4}, {0x05, 200, 0, 5},
        {0x40, 200, 0, 6}, {0x40, 100, 3, 0}, {0x15, 100, 3, 0}, {0x10, 300, 3, 0},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.key);
        _MDB_multi_stop_node_type stop{};
        ASSERT_EQ(RTE_get_stop_info_by_poi(&mWa, row.key, row.map_id, &stop), row.status);
        if (row.status == 0)
        {
            EXPECT_EQ(stop.stop_id, row.stop_id);
            EXPECT_EQ(stop.map_id, row.map_id);
            EXPECT_EQ(stop.poi_key, row.key);
        }
    }
}

TEST_F(TransitPoiTest, OnlyTheLatestDepartureOfAStopAndStrandRemains)
{
    std::vector<MDB_multi_stop_poi_adj_type> d = {
        Departure(mStrand1, 8, 5), Departure(mStrand2, 7, 0), Departure(mStrand1, 8, 20)};
    // The next day's early departure is later than this day's evening one.
    MDB_multi_stop_poi_adj_type next_day = Departure(mStrand2, 0, 10);
    next_day.dep_date = {12, 19, 2026};
    d.push_back(next_day);
    // Comes after the next day's 0:10 in the array and has the larger time of day, so neither the
    // last entry nor the clock time alone may decide; the date must be compared first.
    d.push_back(Departure(mStrand2, 23, 50));
    ASSERT_EQ(mdb_multi_keep_latest_departures(d.data(), static_cast<std::uint32_t>(d.size())), 2u);
    EXPECT_EQ(d[0].strand_ofs, mStrand1);
    EXPECT_EQ(d[0].dep_time.minutes, 20);
    EXPECT_EQ(d[1].dep_date.day, 19);
    // A non-zero second counts as the following minute.
    MDB_multi_stop_poi_adj_type a = Departure(mStrand1, 8, 5);
    MDB_multi_stop_poi_adj_type b = Departure(mStrand1, 8, 6);
    // 8:05:01 therefore ranks equal to 8:06:00.
    a.dep_time.seconds = 1;
    EXPECT_EQ(compare_poi_adjs(&a, &b), 0);
}

TEST_F(TransitPoiTest, LinesOfDepartures)
{
    // Strand 3 comes first and strand 1 second, so line A is met twice before line B is met at
    // all.
    const std::vector<MDB_multi_stop_poi_adj_type> all = {
        Departure(mStrand3, 9, 0), Departure(mStrand1, 8, 0), Departure(mStrand2, 8, 0)};
    const std::vector<MDB_multi_stop_poi_adj_type> line_a = {Departure(mStrand1, 8, 0),
                                                             Departure(mStrand3, 9, 0)};
    struct Row_t
    {
        const char* name;
        const std::vector<MDB_multi_stop_poi_adj_type>* departures;
        std::uint32_t capacity;
        int status;
        std::vector<std::uint32_t> lines;
    };
    // Lines come out by ascending reference, B before A, but room is given out in the order the
    // departures are met. With room for one, line A of strand 3 is kept and line B causes status
    // 2. A line already listed takes no further room.
    const Row_t rows[] = {
        {"two lines by reference", &all, 4, 0, {mLineB, mLineA}},
        {"a second line does not fit", &all, 1, 2, {mLineA}},
        {"one line on two strands fits in one", &line_a, 1, 0, {mLineA}},
        {"no room at all", &all, 0, 2, {}},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Caller memory that the lines must not keep.
        std::vector<MDB_multi_line_info_type> lines(4);
        for (MDB_multi_line_info_type& l : lines)
            l.company_ref = l.system_ref = 0xABCD;
        // Starts at a wrong value, so the row with no room shows that the count is set to 0 on
        // failure too.
        std::uint32_t count = 99;
        EXPECT_EQ(mdb_multi_lines_of_departures(&mWa, row.departures->data(),
                                                static_cast<std::uint32_t>(row.departures->size()),
                                                lines.data(), row.capacity, &count),
                  row.status);
        ASSERT_EQ(count, row.lines.size());
        for (std::uint32_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(lines[i].line_ref, row.lines[i]);
            const bool b = lines[i].line_ref == mLineB;
            // Line A was added without a company or system, so both references must be replaced by
            // gcMdbMultiNone.
            EXPECT_EQ(lines[i].company_ref, b ? mCompany : gcMdbMultiNone);
            EXPECT_EQ(lines[i].system_ref, b ? mSystem : gcMdbMultiNone);
            EXPECT_EQ(lines[i].kind, b ? 2 : 0);
        }
    }
}
} // namespace

namespace
{
// A map whose subdivision 2 has two points labelled 5 and 6, and transit data of that map:
// stops for both points and for a point the map does not have, and an access point at the
// second point. Stop 1 has two rides to stop 2 on a strand of line A (at 08:05 and at 08:20)
// and one to stop 3 on a strand of line B (at 24:10: 00:10 of the next day); line B has a
// company.
class TransitPointsTest : public ::testing::Test
{
protected:
    // The tile is opened in SetUp, since ASSERT_EQ returns from its function and cannot be used in
    // a constructor.
    TransitPointsTest() : mTile(TransitPointsTile(), false) {}

    // Static because it runs while mTile is being initialised, before the members declared after
    // it exist.
    static mdbw::Tile_t TransitPointsTile()
    {
        std::vector<mdbw::SubdivSpec_t> s(3);
        s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
        s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
        s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
        // The specs count from 0 but subdivisions from 1, so s[1] is subdivision 2 and its two
        // points have the references 0x20001 and 0x20002.
        s[1].sections[0] = mdbw::Concat(
            {mdbw::PointRecord(0x10, 5, 0, 0), mdbw::PointRecord(0x11, 6, 0x10, -0x10)});
        // This is point 0x30001: it is on the map but gets no stop, for the tests of status 3.
        s[2].sections[0] = mdbw::PointRecord(0x10, 1, 0, 0);
        mdbw::TileValues_t v;
        v.levels = {{0, 24, 0}, {1, 22, 0}};
        mdbw::PutSubdivisions(v, s);
        v.type_lists[2] = {0x10, 0, 0, 0x11, 0, 0};
        return mdbw::MakeTile(v);
    }

    void SetUp() override
    {
        ASSERT_EQ(mTile.Open(), 0);
        mdbw::MmrBuilder_t b;
        const std::uint32_t label = b.AddLabel("B");
        mCompany = b.AddCompany({{1, label}}, std::nullopt);
        mdbw::MmrLine_t line_b;
        line_b.company_ref = mCompany;
        mLineB = b.AddLine(line_b);
        mLineA = b.AddLine({});
        const auto strand_a = static_cast<std::uint8_t>(b.AddStrand(mLineA, {1, 2}));
        const auto strand_b = static_cast<std::uint8_t>(b.AddStrand(mLineB, {1, 3}));
        mStrandA = strand_a;
        std::uint8_t at[3] = {};
        for (std::size_t i = 0; i < 3; ++i)
        {
            // Minutes after midnight: 485 is 8:05 and 500 is 8:20. 1450 is past the 1440 minutes
            // of a day, so it has to come out as 0:10 with the date moved on by one.
            const std::uint16_t minutes[] = {485, 500, 1450};
            // Taken before the schedule is appended, so it is the offset of its first byte. The
            // cast keeps one byte, so each schedule has to start below offset 256.
            at[i] = static_cast<std::uint8_t>(b.scheds.size());
            const mdbw::Bytes_t sched = mdbw::MmrSchedule(0x7F, {}, {{0x7F, {minutes[i]}}});
            b.scheds.insert(b.scheds.end(), sched.begin(), sched.end());
        }
        b.fwd_seg_stride = 6;
        // These are the rides of stop 1. Bit 3, set in 0x1C but not in 0x14, marks the last one
        // and ends the list. The first two differ only in their schedule, which gives two
        // departures for the same stop and strand.
        b.fwd_segs = mdbw::MmrSegments({{0x14, 2, strand_a, 3, 90, at[0]},
                                        {0x14, 2, strand_a, 3, 90, at[1]},
                                        {0x1C, 3, strand_b, 3, 90, at[2]}});
        // The third value is the stop's first forward segment, counted from 1; 0 means no rides,
        // so only stop 1 has departures.
        for (std::uint32_t ref : {0x20001u, 0x20002u, 0x20009u})
            b.AddStop(
                {0x100000, 0x200000, ref == 0x20001 ? 1u : 0u, mdb_mmr_poi_key_from_ref(ref), 0});
        // Shares its key with stop 2 but has another position, so the latitude tells which of the
        // two a call has read.
        b.AddAccess({0x0FFF, 1, 30, mdb_mmr_poi_key_from_ref(0x20002), 0x300000, 0x400000});
        // The id is read from the tile, which must be open by now. The calls that take the tile
        // look for stops under this id.
        mMapId = mTile.Wa()->id.map_id;
        b.AddMap({mMapId, 0, 3u * b.StopRecSize(), 0, b.AccessRecSize()});
        mBytes = b.Build();
        mWa.file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 32);
        ASSERT_EQ(MDB_open_multimodal_wa(&mWa), 0);
    }
    void TearDown() override { EXPECT_EQ(MDB_close_multimodal_wa(&mWa), 0); }

    mdbt::OpenedTile_t mTile;
    mdbw::Bytes_t mBytes;
    _MDB_multi_nod_wa_type mWa{};
    std::uint32_t mMapId = 0;
    std::uint32_t mCompany = 0, mLineA = 0, mLineB = 0, mStrandA = 0;
};

TEST_F(TransitPointsTest, TheStopOfAMapPoint)
{
    MDB_multi_stop_poi_type stop{};
    ASSERT_EQ(MDB_get_multi_stop_for_poi(mTile.Wa(), 0x20002, &mWa, &stop), 0);
    EXPECT_EQ(stop.stop_id, 2u);
    EXPECT_EQ(stop.lat, 0x100000);
    EXPECT_EQ(stop.lbl, 6u);
    EXPECT_EQ(stop.point_ref, 0x20002u);
    EXPECT_EQ(MDB_get_multi_stop_for_poi(mTile.Wa(), 0x30001, &mWa, &stop), 3)
        << "a point that is not a stop";
}

TEST_F(TransitPointsTest, StopsAndAccessPointsWithTheirLabels)
{
    MDB_multi_node_info_type info{};
    // The last argument chooses the table: with 0 the id 1 is a stop, with 1 it is an access
    // point.
    ASSERT_EQ(MDB_get_multi_node_info(mTile.Wa(), 1, mMapId, &mWa, &info, 0), 0);
    EXPECT_EQ(info.lbl, 5u);
    EXPECT_EQ(info.point_ref, 0x20001u);
    EXPECT_EQ(info.access_flags, 0);
    ASSERT_EQ(MDB_get_multi_node_info(mTile.Wa(), 1, mMapId, &mWa, &info, 1), 0);
    EXPECT_EQ(info.lbl, 6u);
    // The data was written with 0x0FFF; only the low nine bits are reported.
    EXPECT_EQ(info.access_flags, 0x1FF);
    EXPECT_EQ(info.lat, 0x300000);
    // A stop whose point the map does not have: the point's status, the rest filled.
    EXPECT_EQ(MDB_get_multi_node_info(mTile.Wa(), 3, mMapId, &mWa, &info, 0), 3);
    EXPECT_EQ(info.id, 3u);
    EXPECT_EQ(info.lon, 0x200000);
    EXPECT_EQ(info.point_ref, 0x20009u);
    // info still held label 6 from the access point, so this shows that the label is reset when
    // the point is not found.
    EXPECT_EQ(info.lbl, gcMdbMultiNone);
}
} // namespace

namespace
{
TEST_F(TransitPointsTest, DeparturesOfAStop)
{
    struct Want_t
    {
        std::uint32_t stop;
        std::uint8_t day, hours, minutes;
    };
    struct Row_t
    {
        const char* name;
        bool timed;
        time_type time;
        std::uint32_t capacity;
        int status;
        std::vector<Want_t> wants;
    };
    // With no date or time the departures keep the caller's date (day 1).
    const Row_t rows[] = {
        {"in reading order",
         true,
         {8, 0, 0},
         8,
         0,
         {{2, 14, 8, 5}, {2, 14, 8, 20}, {3, 15, 0, 10}}},
        {"late: only the ride after midnight", true, {23, 50, 0}, 8, 0, {{3, 15, 0, 10}}},
        {"no date or time", false, {}, 8, 0, {{2, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}}},
        {"more rides than room", true, {8, 0, 0}, 1, 2, {{2, 14, 8, 5}}},
    };
    const date_type day{12, 14, 2026};
    // At 23:50 the two morning rides are over and are not offered again for the next day, while
    // the 24:10 ride is still ahead and falls on day 15. With room for one, the first ride read is
    // kept and counted although the status is 2.
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<MDB_multi_stop_poi_adj_type> d(8);
        // A known date in each entry shows whether the call wrote one: day 1 must survive without
        // a time, and days 14 and 15 must replace it with one.
        for (MDB_multi_stop_poi_adj_type& a : d)
            a.dep_date = {1, 1, 2000};
        std::uint32_t count = 0;
        ASSERT_EQ(MDB_get_multi_stop_adj(&mWa, mTile.Wa(), 1, d.data(), row.capacity, &count,
                                         row.timed ? &day : nullptr,
                                         row.timed ? &row.time : nullptr),
                  row.status);
        ASSERT_EQ(count, row.wants.size());
        for (std::uint32_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(d[i].stop_id, row.wants[i].stop);
            EXPECT_EQ(d[i].map_id, mMapId);
            EXPECT_EQ(d[i].dep_date.day, row.wants[i].day);
            EXPECT_EQ(d[i].dep_time.hours, row.wants[i].hours);
            EXPECT_EQ(d[i].dep_time.minutes, row.wants[i].minutes);
        }
    }
    // Starts at 9 to show that the count is cleared even when the call fails.
    std::uint32_t count = 9;
    MDB_multi_stop_poi_adj_type d[2];
    EXPECT_EQ(MDB_get_multi_stop_adj(&mWa, mTile.Wa(), 2, d, 2, &count, nullptr, nullptr), 3)
        << "a stop without rides";
    EXPECT_EQ(count, 0u);
}

TEST_F(TransitPointsTest, DeparturesAndLinesOfAMapPoint)
{
    const date_type day{12, 14, 2026};
    const time_type at{8, 0, 0};
    MDB_multi_stop_poi_adj_type d[8];
    std::uint32_t count = 0;
    // MDB_get_multi_stop_adj lists all three rides of this stop; here only the latest for each
    // stop and strand is left, so 8:05 gives way to 8:20 and the ride to stop 3 stays.
    ASSERT_EQ(MDB_get_multi_stop_poi_adj(&mWa, mTile.Wa(), 0x20001, d, 8, &count, &day, &at), 0);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(d[0].strand_ofs, mStrandA);
    EXPECT_EQ(d[0].dep_time.minutes, 20) << "the latest of the two to stop 2";
    EXPECT_EQ(d[1].stop_id, 3u);

    MDB_multi_line_info_type lines[2];
    ASSERT_EQ(MDB_get_multi_stop_poi_lines(&mWa, mTile.Wa(), 0x20001, lines, 2, &count, &day, &at),
              0);
    ASSERT_EQ(count, 2u);
    // Line B leads although its ride is the later one, because the order follows the references
    // and not the departure times.
    EXPECT_EQ(lines[0].line_ref, mLineB);
    EXPECT_EQ(lines[0].company_ref, mCompany);
    EXPECT_EQ(lines[1].line_ref, mLineA);
    // With room for one of the two lines the status is 2, and the count gives the lines written,
    // not the lines found.
    EXPECT_EQ(MDB_get_multi_stop_poi_lines(&mWa, mTile.Wa(), 0x20001, lines, 1, &count, &day, &at),
              2);
    EXPECT_EQ(count, 1u);

    EXPECT_EQ(MDB_get_multi_stop_poi_adj(&mWa, mTile.Wa(), 0x30001, d, 8, &count, &day, &at), 3);
    EXPECT_EQ(MDB_get_multi_stop_poi_lines(&mWa, mTile.Wa(), 0x30001, lines, 2, &count, &day, &at),
              3);
}
} // namespace
