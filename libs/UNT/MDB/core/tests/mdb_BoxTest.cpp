#include "UNT/MDB/core/mdb_Box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr std::int32_t gcBoxTestDegree = 11930465; // semicircles, rounded
constexpr std::int32_t gcBoxTestMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t gcBoxTestMax = std::numeric_limits<std::int32_t>::max();
} // namespace

void PrintTo(const MDB_bbox_type& b, std::ostream* os)
{
    *os << "N " << b.north << " E " << b.east << " S " << b.south << " W " << b.west;
}

TEST(EngineBoxes, SearchBoxStopsAtThePoleAndWidensLongitudeByTheCosine)
{
    MDB_bbox_type box{};
    const scposn_type nearPole{89 * gcBoxTestDegree, 0};
    MDB_calc_srch_bbox(&nearPole, 2 * gcBoxTestDegree, MTH_fixd_cos_s32(nearPole.lat), &box);
    EXPECT_EQ(0x40000000, box.north);
    EXPECT_EQ(87 * gcBoxTestDegree, box.south);

    // At 60 degrees a degree of radius is two degrees of longitude.
    const scposn_type sixty{60 * gcBoxTestDegree, 10 * gcBoxTestDegree};
    MDB_calc_srch_bbox(&sixty, gcBoxTestDegree, MTH_fixd_cos_s32(sixty.lat), &box);
    EXPECT_NEAR(12 * gcBoxTestDegree, box.east, 4);
    EXPECT_NEAR(8 * gcBoxTestDegree, box.west, 4);

    // Across the 180-degree meridian the edges wrap.
    const scposn_type dateLine{0, gcBoxTestMax};
    MDB_calc_srch_bbox(&dateLine, 100, 0x7FFFFFFF, &box);
    EXPECT_EQ(gcBoxTestMin + 99, box.east);
    EXPECT_EQ(gcBoxTestMax - 100, box.west);
    EXPECT_TRUE(box.Contains({0, gcBoxTestMin + 50}));

    // Near the pole a circle of 2 degrees reaches round the pole: every longitude is in.
    MDB_calc_srch_bbox(&nearPole, 2 * gcBoxTestDegree, MTH_fixd_cos_s32(nearPole.lat), &box);
    EXPECT_EQ(gcBoxTestMin, box.west);
    EXPECT_EQ(gcBoxTestMax, box.east);
}

TEST(EngineBoxes, IntersectionAndUnionFollowTheWrapOfLongitudes)
{
    struct Case_t
    {
        const char* name;
        MDB_bbox_type a, b, intersection, sum;
    };
    const Case_t cases[] = {
        {"overlapping", {10, 10, 0, 0}, {15, 20, 5, 5}, {10, 10, 5, 5}, {15, 20, 0, 0}},
        {"one inside the other", {10, 10, 0, 0}, {8, 6, 2, 4}, {8, 6, 2, 4}, {10, 10, 0, 0}},
        {"across the date line",
         {10, gcBoxTestMin + 100, 0, gcBoxTestMax - 100},
         {10, gcBoxTestMin + 500, 0, gcBoxTestMin + 50},
         {10, gcBoxTestMin + 100, 0, gcBoxTestMin + 50},
         {10, gcBoxTestMin + 500, 0, gcBoxTestMax - 100}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        MDB_bbox_type out{};
        MDB_combine_bbxs(&out, &c.a, &c.b);
        EXPECT_EQ(c.intersection, out);
        MDB_combine_bbxs(&out, &c.b, &c.a);
        EXPECT_EQ(c.intersection, out);
        MDB_add_bbxs(&out, &c.a, &c.b);
        EXPECT_EQ(c.sum, out);
    }

    // The out box may be an input.
    MDB_bbox_type grown{10, 10, 0, 0};
    const MDB_bbox_type other{15, 20, 5, 5};
    MDB_add_bbxs(&grown, &grown, &other);
    EXPECT_EQ((MDB_bbox_type{15, 20, 0, 0}), grown);

    MDB_bbox_type box{10, 10, 0, 0};
    const scposn_type southWest{-5, -20};
    EXPECT_EQ(&box, MDB_update_bbox(&box, &southWest));
    EXPECT_EQ((MDB_bbox_type{10, 10, -5, -20}), box);
    EXPECT_EQ(nullptr, MDB_update_bbox(nullptr, &southWest));
    EXPECT_EQ(&box, MDB_update_bbox(&box, nullptr));
}

TEST(EngineBoxes, RoughBoxOfALegHoldsTheDetourEllipse)
{
    const scposn_type p1{0, 0};
    const scposn_type p2{0, 100000};
    MDB_bbox_type box{};

    // No width, or a leg longer than the width: the box of the two points.
    MDB_calc_rough_bbox(&p2, &p1, 0, &box);
    EXPECT_EQ((MDB_bbox_type{0, 100000, 0, 0}), box);
    MDB_calc_rough_bbox(&p1, &p2, 50000, &box);
    EXPECT_EQ((MDB_bbox_type{0, 100000, 0, 0}), box);

    // A width of 2 legs: the ellipse reaches half a leg beyond either end and sqrt(3)/2 legs
    // to either side, plus the margin.
    MDB_calc_rough_bbox(&p1, &p2, 200000, &box);
    EXPECT_NEAR(-50000 - 512, box.west, 4);
    EXPECT_NEAR(150000 + 512, box.east, 4);
    EXPECT_NEAR(86603 + 512, box.north, 4);
    EXPECT_NEAR(-86603 - 512, box.south, 4);

    // A leg shorter than 256: a square of half the width.
    const scposn_type close{100, 0};
    MDB_calc_rough_bbox(&p1, &close, 1000, &box);
    EXPECT_EQ((MDB_bbox_type{50 + 500 + 512, 500 + 512, 50 - 500 - 512, -500 - 512}), box);
}

TEST(EngineBoxes, TighteningNarrowsToTheCircleUnlessItReachesRoundTheWorld)
{
    const MDB_bbox_type world{0x40000000, gcBoxTestMax, -0x40000000, gcBoxTestMin};
    const scposn_type centre{0, 1000};

    MDB_bbox_type box = world;
    MDB_tighten_bbx(&box, &centre, 0x7FFFFFFF, 100);
    EXPECT_EQ((MDB_bbox_type{100, 1100, -100, 900}), box);

    // A radius whose longitude span would reach 180 degrees leaves the box as it was.
    box = world;
    MDB_tighten_bbx(&box, &centre, MTH_fixd_cos_s32(80 * gcBoxTestDegree), 20 * gcBoxTestDegree);
    EXPECT_EQ(world, box);
}

TEST(EngineBoxes, SideOfALineCountsCollinearPointsAsLeft)
{
    const scposn_type p{0, 0};
    const scposn_type q{10, 10};
    const scposn_type onLine{20, 20};
    const scposn_type north{20, 0};
    const scposn_type south{0, 20};
    EXPECT_EQ(1, mdb_get_side(&p, &q, &onLine));
    EXPECT_EQ(0, mdb_get_side(&p, &q, &north));
    EXPECT_EQ(1, mdb_get_side(&p, &q, &south));
    // Far apart across the date line: differences the short way round, products in 64 bits.
    const scposn_type east{0x3FFFFFFF, gcBoxTestMin + 10};
    const scposn_type west{-0x3FFFFFFF, gcBoxTestMax - 10};
    EXPECT_EQ(1, mdb_get_side(&west, &east, &east));
}
