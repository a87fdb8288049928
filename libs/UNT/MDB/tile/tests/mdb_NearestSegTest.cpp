#include "UNT/MDB/tile/mdb_NearestSeg.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace
{
// The Q31 one is 1 - 2^-31: a scaled longitude difference loses a unit to truncation.
constexpr MDB_q31_type gcNearestSegOne = 0x7FFFFFFF;

// A line owning its shape points.
struct NearestSegLine
{
    MDB_uline_type line{};
    NearestSegLine(std::initializer_list<scposn_type> points, bool oneWay = false)
    {
        MDB_init_line(&line, 0x00010001);
        line.link_id = 42;
        line.one_way = oneWay ? 1 : 0;
        line.ual.type = 6;
        for (const scposn_type& p : points)
            EXPECT_EQ(0, mdb_posn_list_append(&line.ual.points, p));
    }
    ~NearestSegLine() { mdb_free_ual(&line.ual); }
    NearestSegLine(const NearestSegLine&) = delete;
    NearestSegLine& operator=(const NearestSegLine&) = delete;
};

// A square walked clockwise from its south-west corner.
NearestSegLine* NearestSegSquare(bool oneWay)
{
    return new NearestSegLine({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, oneWay);
}
} // namespace

TEST(NearestSegment, ProjectsOntoTheSegmentOrClampsToItsEnds)
{
    struct Case
    {
        scposn_type position;
        scposn_type nearest;
        std::uint32_t dist;
    } cases[] = {
        {{300, 50}, {300, 0}, 49},      // beside the segment
        {{-30, 40}, {0, 0}, 49},        // before its start
        {{1300, -400}, {1000, 0}, 499}, // beyond its end
        {{0, 0}, {0, 0}, 0},            // on its first point
    };
    const scposn_type a{0, 0}, b{1000, 0};
    for (const Case& c : cases)
    {
        scposn_type nearest{};
        EXPECT_EQ(c.dist, mdb_nearest_segpnt(&a, &b, &c.position, &nearest, gcNearestSegOne));
        EXPECT_EQ(c.nearest.lat, nearest.lat);
        EXPECT_EQ(c.nearest.lon, nearest.lon);
    }
}

TEST(NearestSegment, ACosineOfOneLetsLongitudesCountAsNothing)
{
    // Near the pole the callers use the factor 1 (2^-31): longitude differences vanish.
    const scposn_type a{0, 0}, b{0, 100000};
    const scposn_type position{70, 50000};
    scposn_type nearest{};
    EXPECT_EQ(70u, mdb_nearest_segpnt(&a, &b, &position, &nearest, 1));
    EXPECT_EQ(0, nearest.lat);
}

TEST(NearestSegment, SegmentAcrossTheDateLineIsTakenTheShortWay)
{
    const scposn_type a{0, 0x7FFFFF00}, b{0, static_cast<std::int32_t>(0x80000100)};
    const scposn_type position{10, static_cast<std::int32_t>(0x80000000)};
    scposn_type nearest{};
    EXPECT_EQ(10u, mdb_nearest_segpnt(&a, &b, &position, &nearest, gcNearestSegOne));
    EXPECT_LE(
        static_cast<std::uint32_t>(position.lon) - static_cast<std::uint32_t>(nearest.lon) + 1, 2u);
}

TEST(NearestLine, ReportsShapePointsWithTheirEndCodes)
{
    NearestSegLine l({{0, 0}, {1000, 0}, {1000, 1000}});
    MDB_nrst_linfo_type r{};
    struct Case
    {
        scposn_type position;
        std::uint16_t segment;
        std::uint8_t endCode;
    } cases[] = {{{0, 0}, 0, gcMdbEndFirst},
                 {{1000, 1000}, 1, gcMdbEndLast},
                 {{1000, 0}, 0, gcMdbEndInside},
                 {{500, 20}, 0, gcMdbEndInside}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(1, MDB_get_nrst_linfo(&c.position, gcNearestSegOne, nullptr, &l.line, &r));
        EXPECT_EQ(c.segment, r.seg_idx);
        EXPECT_EQ(c.endCode, r.end_code);
    }
    EXPECT_EQ(19u, r.dist);
    EXPECT_EQ(42u, r.lnk_id);
    EXPECT_EQ(0x00010001u, r.line_id);
    EXPECT_EQ(6, r.type);
    EXPECT_EQ(gcMdbDirTwoWay, r.dir);
}

TEST(NearestLine, LinesWithoutASegmentOrOutsideTheBoxYieldNothing)
{
    const scposn_type position{5, 5};
    MDB_nrst_linfo_type r{};
    NearestSegLine empty({});
    NearestSegLine single({{5, 5}});
    EXPECT_EQ(0, MDB_get_nrst_linfo(&position, gcNearestSegOne, nullptr, &empty.line, &r));
    EXPECT_EQ(gcMdbNoDistance, r.dist);
    EXPECT_EQ(0, MDB_get_nrst_linfo(&position, gcNearestSegOne, nullptr, &single.line, &r));
    EXPECT_EQ(gcMdbNoDistance, r.dist);

    NearestSegLine l({{0, 0}, {1000, 0}});
    const MDB_bbox_type far{5000, 5000, 4000, 4000};
    EXPECT_EQ(0, MDB_get_nrst_linfo(&position, gcNearestSegOne, &far, &l.line, &r));
    EXPECT_EQ(gcMdbNoDistance, r.dist);
    const MDB_bbox_type near{100, 100, -100, -100};
    EXPECT_EQ(1, MDB_get_nrst_linfo(&position, gcNearestSegOne, &near, &l.line, &r));
}

TEST(NearestLine, TiesKeepTheLowerSegmentAndSideFollowsTravel)
{
    std::unique_ptr<NearestSegLine> square(NearestSegSquare(false));
    // The centre is as far from the west side as from the east one.
    const scposn_type centre{500, 500};
    MDB_nrst_linfo_type r{};
    ASSERT_EQ(1, MDB_get_nrst_linfo(&centre, gcNearestSegOne, nullptr, &square->line, &r));
    EXPECT_EQ(0, r.seg_idx);
    EXPECT_EQ(499u, r.dist);
    // Walking north along the west side, the centre lies to the right.
    EXPECT_EQ(1, r.side);
    const scposn_type outside{500, -10};
    ASSERT_EQ(1, MDB_get_nrst_linfo(&outside, gcNearestSegOne, nullptr, &square->line, &r));
    EXPECT_EQ(0, r.side);
}

TEST(NearestLine, OneWayLinesReportTheCompassOctantOfTheNearestSegment)
{
    std::unique_ptr<NearestSegLine> square(NearestSegSquare(true));
    struct Case
    {
        scposn_type position;
        std::uint8_t dir;
    } cases[] = {{{500, -10}, 2}, {{1010, 500}, 4}, {{500, 1010}, 6}, {{-10, 500}, 8}};
    MDB_nrst_linfo_type r{};
    for (const Case& c : cases)
    {
        ASSERT_EQ(1, MDB_get_nrst_linfo(&c.position, gcNearestSegOne, nullptr, &square->line, &r));
        EXPECT_EQ(c.dir, r.dir);
    }
    NearestSegLine diagonal({{0, 0}, {1000, 1000}}, true);
    ASSERT_EQ(1,
              MDB_get_nrst_linfo(&cases[0].position, gcNearestSegOne, nullptr, &diagonal.line, &r));
    EXPECT_EQ(3, r.dir);
    NearestSegLine stuck({{7, 7}, {7, 7}}, true);
    ASSERT_EQ(1, MDB_get_nrst_linfo(&cases[0].position, gcNearestSegOne, nullptr, &stuck.line, &r));
    EXPECT_EQ(gcMdbDirNone, r.dir);
}

TEST(NearestLineBearing, PrefersAnAgreeingSegmentOnOneWayLinesOnly)
{
    // South, a short step east, then north; the position lies nearest the north-bound segment.
    const scposn_type position{1500, 1105};
    const std::uint32_t south = 0x80000000;
    const std::initializer_list<scposn_type> shape{
        {1200, 1000}, {1000, 1000}, {1000, 1100}, {2000, 1100}};
    MDB_nrst_linfo_type r{};
    NearestSegLine oneWay(shape, true);
    ASSERT_EQ(1, MDB_get_nrst_linfo_brg(&position, south, gcNearestSegOne, 400, &oneWay.line, &r));
    EXPECT_EQ(0, r.seg_idx);
    EXPECT_EQ(gcMdbDirNone, r.dir);

    NearestSegLine twoWay(shape);
    ASSERT_EQ(1, MDB_get_nrst_linfo_brg(&position, south, gcNearestSegOne, 400, &twoWay.line, &r));
    EXPECT_EQ(2, r.seg_idx);

    // Only the north-bound segment lies within the radius: it is taken against the bearing.
    ASSERT_EQ(1, MDB_get_nrst_linfo_brg(&position, south, gcNearestSegOne, 100, &oneWay.line, &r));
    EXPECT_EQ(2, r.seg_idx);
    EXPECT_EQ(4u, r.dist);
    // Nothing within the radius.
    EXPECT_EQ(0, MDB_get_nrst_linfo_brg(&position, south, gcNearestSegOne, 3, &oneWay.line, &r));
    EXPECT_EQ(gcMdbNoDistance, r.dist);
}
