/*
 * Checks boxes on the longitude circle, where a box runs eastwards from its west edge to its east
 * edge and may cross 180 degrees. Most expectations are exact semicircle values, because wrapping,
 * ties and clamping are decided by single units. The helpers take degrees in the order north,
 * east, south, west, while ExpectLons takes west before east.
 */
#include "GEO/geo_Box.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

namespace
{
geo::Semicircle_t BoxDeg(double degrees)
{
    return geo::ToSemicircle(degrees, 360.0, geo::gcSemicirclesPerDegree);
}

geo::Position_t BoxAt(double lat, double lon)
{
    return geo::Position_t(BoxDeg(lat), BoxDeg(lon));
}

// A box from its edges in degrees.
geo::Box_t BoxBox(double north, double east, double south, double west)
{
    return geo::Box_t(BoxAt(north, east), BoxAt(south, west));
}

// The emptiness check comes first because West and East throw on an empty box. A failed ASSERT
// leaves only this helper; the calling test goes on.
void ExpectLons(const geo::Box_t& box, geo::Semicircle_t west, geo::Semicircle_t east)
{
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.West().Value(), west.Value());
    EXPECT_EQ(box.East().Value(), east.Value());
}

// The box runs from 170 east over 180 to -170, 20 degrees wide. Taken as a plain numeric range
// from -170 to 170 it would hold longitude 0 and miss 175.
TEST(BoxBox, ArcAcross180Degrees)
{
    const geo::Box_t box = BoxBox(10, -170, -10, 170);
    EXPECT_TRUE(box.Contains(geo::Position_t(BoxDeg(0), geo::gcMinLon)));
    EXPECT_TRUE(box.Contains(BoxAt(0, 175)));
    EXPECT_TRUE(box.Contains(BoxAt(10, -170)));
    EXPECT_FALSE(box.Contains(BoxAt(0, 0)));
    EXPECT_FALSE(box.Contains(BoxAt(11, 175)));
    // A degree is not a whole number of semicircles, so rounding the edges may move the width by
    // one unit.
    EXPECT_NEAR(box.Width().Value(), 20 * geo::gcSemicirclesPerDegree, 1);
    EXPECT_EQ(box.Center().Lon().Value(), geo::gcMinLon.Value());
    EXPECT_TRUE(box.Overlaps(BoxBox(5, -175, 0, -176)));
    EXPECT_FALSE(box.Overlaps(BoxBox(5, 160, 0, 150)));
    EXPECT_TRUE(box.Contains(BoxBox(5, -175, 0, 179)));
}

TEST(BoxBox, UnionBridgesTheShorterGap)
{
    // Equal gaps of 170 degrees: the tie goes to the other box's west edge.
    ExpectLons(BoxBox(10, -170, -10, 170).Union(BoxBox(0, 0, 0, 0)), BoxDeg(0), BoxDeg(-170));
    // Two boxes of zero width, 10 degrees apart: the union spans these 10 degrees and not the
    // other 350, whichever box comes first.
    ExpectLons(BoxBox(0, 10, 0, 10).Union(BoxBox(0, 20, 0, 20)), BoxDeg(10), BoxDeg(20));
    ExpectLons(BoxBox(0, 20, 0, 20).Union(BoxBox(0, 10, 0, 10)), BoxDeg(10), BoxDeg(20));
    // Overlapping arcs join.
    ExpectLons(BoxBox(0, 30, 0, 10).Union(BoxBox(0, 40, 0, 20)), BoxDeg(10), BoxDeg(40));
    // Arcs that hold each other's edges cover the circle.
    ExpectLons(BoxBox(0, -90, 0, 0).Union(BoxBox(0, 90, 0, 180)), geo::gcMinLon, geo::gcMaxLon);
    // Equal arcs hold each other's edges too, yet their union must stay at 270 degrees and not
    // grow to the whole circle.
    ExpectLons(BoxBox(0, -90, 0, 0).Union(BoxBox(0, -90, 0, 0)), BoxDeg(0), BoxDeg(-90));

    // The latitudes -10 to 10 and 5 to 20 join to -10 to 20. An empty box on either side leaves
    // the other unchanged.
    const geo::Box_t joined = BoxBox(10, 5, -10, 0).Union(BoxBox(20, 5, 5, 0));
    EXPECT_EQ(joined.North().Value(), BoxDeg(20).Value());
    EXPECT_EQ(joined.South().Value(), BoxDeg(-10).Value());
    EXPECT_TRUE(geo::Box_t().Union(joined).Equals(joined));
    EXPECT_TRUE(joined.Union(geo::Box_t()).Equals(joined));
}

TEST(BoxBox, Intersect)
{
    // Edges belong to the box: arcs that meet only at 20 degrees share a box of zero width, which
    // is not empty.
    const geo::Box_t touching = BoxBox(10, 20, 0, 10).Intersect(BoxBox(5, 30, -5, 20));
    ExpectLons(touching, BoxDeg(20), BoxDeg(20));
    EXPECT_EQ(touching.North().Value(), BoxDeg(5).Value());
    EXPECT_EQ(touching.South().Value(), BoxDeg(0).Value());
    EXPECT_EQ(touching.Width().Value(), 0u);

    ExpectLons(BoxBox(10, -170, -10, 170).Intersect(BoxBox(10, -160, -10, 175)), BoxDeg(175),
               BoxDeg(-170));
    EXPECT_TRUE(BoxBox(10, 20, 0, 10).Intersect(BoxBox(10, 40, 0, 30)).IsEmpty());
    EXPECT_TRUE(BoxBox(10, 20, 0, 10).Intersect(geo::Box_t()).IsEmpty());
}

TEST(BoxBox, EmptyBoxesHoldNothingAndHaveNoEdges)
{
    const geo::Box_t empty;
    // An empty box equals nothing, not even another empty box, so emptiness has to be tested with
    // IsEmpty.
    EXPECT_FALSE(empty.Equals(geo::Box_t()));
    EXPECT_FALSE(empty.Contains(geo::Position_t()));
    EXPECT_FALSE(empty.Overlaps(BoxBox(1, 1, 0, 0)));
    EXPECT_FALSE(BoxBox(1, 1, 0, 0).Contains(empty));
    EXPECT_THROW(empty.NE(), glo::OutOfRange_t);
    EXPECT_THROW(empty.West(), glo::OutOfRange_t);
    EXPECT_THROW(empty.Size(), glo::OutOfRange_t);
    EXPECT_THROW(empty.Center(), glo::OutOfRange_t);
    // Expand throws on an empty box, whereas Minimize accepts it and leaves it empty.
    geo::Box_t expanded;
    EXPECT_THROW(expanded.Expand(geo::Semidiff_t(1), geo::Semidiff_t(1)), glo::OutOfRange_t);
    expanded.Minimize();
    EXPECT_TRUE(expanded.IsEmpty());
}

TEST(BoxBox, MinimizeTakesTheShorterArc)
{
    // The corners are given the wrong way round: from 10 east to 5 is 355 degrees, so the
    // longitudes swap to the 5 degree arc, and the latitudes swap as well.
    geo::Box_t box = BoxBox(-10, 5, 10, 10);
    box.Minimize();
    ExpectLons(box, BoxDeg(5), BoxDeg(10));
    EXPECT_EQ(box.North().Value(), BoxDeg(10).Value());
    EXPECT_EQ(box.South().Value(), BoxDeg(-10).Value());

    // Both arcs measure 180 degrees here, and the edges stay as given.
    geo::Box_t half = BoxBox(0, 180, 0, 0);
    half.Minimize();
    ExpectLons(half, BoxDeg(0), geo::gcMinLon);
}

TEST(BoxBox, InitBoxClampsAtThePoles)
{
    geo::Box_t box{geo::Position_t(), geo::Position_t()};
    // InitBox takes the longitude half-width first, Expand the latitude first. 89 + 2 degrees is
    // cut to the pole, while the east edge wraps: 2147483642 + 10 - 4294967296 = -2147483644.
    box.InitBox(geo::Position_t(BoxDeg(89), geo::Semicircle_t(2147483647 - 5)), geo::Semidiff_t(10),
                geo::Semidiff_t(BoxDeg(2).Value()));
    EXPECT_EQ(box.North().Value(), geo::gcMaxLat.Value());
    EXPECT_EQ(box.South().Value(), BoxDeg(89).Value() - BoxDeg(2).Value());
    ExpectLons(box, geo::Semicircle_t(2147483647 - 15), geo::Semicircle_t(-2147483647 - 1 + 4));

    geo::Box_t south{geo::Position_t(), geo::Position_t()};
    // The largest half-height from the south pole must reach the north pole. A sum wrapped to 32
    // bits would be -1073741825, below the south pole.
    south.InitBox(geo::Position_t(geo::gcMinLat, geo::gcMinLon), geo::Semidiff_t(0),
                  geo::Semidiff_t(4294967295u));
    EXPECT_EQ(south.North().Value(), geo::gcMaxLat.Value());
    EXPECT_EQ(south.South().Value(), geo::gcMinLat.Value());
}

TEST(BoxBox, Expand)
{
    geo::Box_t edge(geo::Position_t(geo::Semicircle_t(0), geo::gcMaxLon),
                    geo::Position_t(geo::Semicircle_t(0), geo::gcMaxLon));
    edge.Expand(geo::Semidiff_t(0), geo::Semidiff_t(1));
    ExpectLons(edge, geo::Semicircle_t(2147483646), geo::gcMinLon);

    geo::Box_t half = BoxBox(10, 90, -10, -90);
    // 180 degrees and 90 more on each side make the full circle, 2^32 units. The width can hold
    // one less, so the box ends one unit short of its west edge.
    half.Expand(geo::Semidiff_t(BoxDeg(85).Value()), geo::Semidiff_t(BoxDeg(90).Value()));
    EXPECT_EQ(half.Width().Value(), 4294967295u);
    ExpectLons(half, geo::gcMinLon, geo::gcMaxLon);
    EXPECT_EQ(half.North().Value(), geo::gcMaxLat.Value());
    EXPECT_EQ(half.South().Value(), geo::gcMinLat.Value());

    // The whole circle is laid round the middle of the former edges.
    geo::Box_t wide{geo::Position_t(geo::Semicircle_t(0), geo::Semicircle_t(1000)),
                    geo::Position_t(geo::Semicircle_t(0), geo::Semicircle_t(0))};
    // Twice 3000000000 plus 1000 exceeds 2^32, so the growth is capped. The middle is 500, which
    // puts the west edge half a circle from there and the east edge one unit before it.
    wide.Expand(geo::Semidiff_t(0), geo::Semidiff_t(3000000000u));
    ExpectLons(wide, geo::Semicircle_t(500 - 2147483647 - 1),
               geo::Semicircle_t(500 - 2147483647 - 2));
}
} // namespace

namespace
{
TEST(BoxWithAlt, CornersWithAndWithoutAltitudes)
{
    const geo::Box_t box = BoxBox(10, -170, -10, 170);
    const geo::BoxWithAlt_t withAlt(box);
    EXPECT_FALSE(withAlt.NE().Altitude().IsKnown());
    EXPECT_TRUE(geo::Box_t(withAlt).Equals(box));

    // Converting to a plain box drops the altitudes and keeps the corners.
    const geo::BoxWithAlt_t high(geo::PositionWithAlt_t(BoxAt(1, 2), 120.5),
                                 geo::PositionWithAlt_t(BoxAt(0, 1), 3.0));
    EXPECT_EQ(high.NE().Altitude().Value(), 120.5);
    EXPECT_TRUE(geo::Box_t(high).Equals(BoxBox(1, 2, 0, 1)));

    EXPECT_TRUE(geo::Box_t(geo::BoxWithAlt_t()).IsEmpty());
    EXPECT_TRUE(geo::BoxWithAlt_t(geo::Box_t()).IsEmpty());
    EXPECT_THROW(geo::BoxWithAlt_t().SW(), glo::OutOfRange_t);
    // 90 degrees is 2^30 = 1073741824 semicircles; this latitude is one unit beyond.
    EXPECT_THROW(geo::PositionWithAlt_t(geo::Semicircle_t(1073741825), geo::Semicircle_t(0), 1.0),
                 glo::OutOfRange_t);
}
} // namespace
