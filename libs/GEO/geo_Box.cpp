/*
 * Treats latitudes as plain ordered numbers and longitudes as eastward distances on a circle of
 * 2^32 units. Subtracting two longitudes gives the distance east from the second to the first, and
 * LonContains builds on this. LonOverlaps, Overlaps, Contains, Union and Intersect in turn rest on
 * LonContains, so none of them has a special case for the 180 degree meridian. The polyline
 * constructor grows a box by joining one minimized segment box after another.
 */
#include "GEO/geo_Box.h"

#include "GEO/geo_Polyline.h"

#include "GLO/glo_Exception.h"

#include <algorithm>

namespace geo
{
namespace
{
// 2^30 units are 90 degrees, as 2^32 units make the full circle.
constexpr std::int64_t scMaxLat = 1073741824;
constexpr std::uint64_t scFullCircle = std::uint64_t(1) << 32;

// Reduces modulo 2^32, so one unit past the eastern limit, 2147483647 + 1, becomes -2147483648.
Semicircle_t Wrap(std::int64_t value)
{
    return Semicircle_t(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Takes 64 bits so that the caller's sum of a latitude and an extent cannot overflow before it is
// limited.
Semicircle_t ClampLat(std::int64_t value)
{
    return Semicircle_t(static_cast<std::int32_t>(std::clamp(value, -scMaxLat, scMaxLat)));
}

// The whole circle: west -2^31, east 2^31 - 1.
Box_t WholeCircle(const Semicircle_t& north, const Semicircle_t& south)
{
    return Box_t(Position_t(north, gcMaxLon), Position_t(south, gcMinLon));
}
} // namespace

// Takes the corners as given; Minimize is the step that puts swapped corners in order.
Box_t::Box_t(const Position_t& ne, const Position_t& sw) : mEmpty(false), mNE(ne), mSW(sw) {}

Box_t::Box_t(const BoxWithAlt_t& box) : mEmpty(box.IsEmpty())
{
    // The corner accessors throw on an empty box, so they may only be called behind this test.
    if (!mEmpty)
    {
        mNE = box.NE();
        mSW = box.SW();
    }
}

Box_t::Box_t(const Polyline_t& polyline)
{
    // Null until the first point has been seen. That point then forms a segment with itself, so a
    // polyline of one point gives a non-empty box of no extent.
    const Position_t* previous = nullptr;
    for (const Position_t& position : polyline)
    {
        Box_t segment(previous ? *previous : position, position);
        segment.Minimize();
        *this = Union(segment);
        previous = &position;
    }
}

const Position_t& Box_t::NE() const
{
    if (mEmpty)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return mNE;
}

const Position_t& Box_t::SW() const
{
    if (mEmpty)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return mSW;
}

std::pair<Semidiff_t, Semidiff_t> Box_t::Size() const
{
    // The width is taken round the circle: west 170 and east -170 degrees give 20, not -340.
    return {North() - South(), East() - West()};
}

Position_t Box_t::Center() const
{
    // Half the width is added to the west edge because averaging the edges fails across 180
    // degrees: for 170 to -170 it would give 0, while 170 + 10 gives 180.
    const auto [height, width] = Size();
    return Position_t(Semicircle_t(South().Value() + static_cast<std::int32_t>(height.Value() / 2)),
                      Wrap(std::int64_t(West().Value()) + width.Value() / 2));
}

bool Box_t::LonContains(const Semicircle_t& lon) const
{
    // Compares distances east of the west edge. In a box from 170 to -170 degrees, 20 wide,
    // longitude -175 lies 15 along and is inside; 160 lies 350 along and is outside.
    return (lon - mSW.Lon()).Value() <= (mNE.Lon() - mSW.Lon()).Value();
}

void Box_t::InitBox(const Position_t& centre, const Semidiff_t& lonExtent,
                    const Semidiff_t& latExtent)
{
    const std::int64_t lat = centre.Lat().Value();
    const std::int64_t lon = centre.Lon().Value();
    // The extents run from the centre to an edge, so the box spans twice each of them.
    mNE = Position_t(ClampLat(lat + latExtent.Value()), Wrap(lon + lonExtent.Value()));
    mSW = Position_t(ClampLat(lat - latExtent.Value()), Wrap(lon - lonExtent.Value()));
}

void Box_t::Expand(const Semidiff_t& latExtent, const Semidiff_t& lonExtent)
{
    if (mEmpty)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    const Semicircle_t north = ClampLat(std::int64_t(mNE.Lat().Value()) + latExtent.Value());
    const Semicircle_t south = ClampLat(std::int64_t(mSW.Lat().Value()) - latExtent.Value());
    const std::int64_t east = mNE.Lon().Value();
    const std::int64_t west = mSW.Lon().Value();
    const std::uint64_t span = (mNE.Lon() - mSW.Lon()).Value();
    // Summed in 64 bits, as the total can pass 2^32. A span of 350 degrees widened by 5 on both
    // sides reaches 360 and takes this branch.
    if (span + 2 * std::uint64_t(lonExtent.Value()) >= scFullCircle)
    {
        // The whole circle around the former edges.
        const std::int32_t middle = Wrap(east + west).Value() / 2;
        // The two edges end up 2^32 - 1 units apart, which leaves west one unit east of east, the
        // form that stands for the whole circle.
        mNE = Position_t(north, Wrap(std::int64_t(middle) + 2147483647));
        mSW = Position_t(south, Wrap(std::int64_t(middle) - 2147483648));
    }
    else
    {
        mNE = Position_t(north, Wrap(east + lonExtent.Value()));
        mSW = Position_t(south, Wrap(west - lonExtent.Value()));
    }
}

void Box_t::Minimize()
{
    if (mEmpty)
        return;
    if (mNE.Lat() < mSW.Lat())
    {
        // Copied before mSW is overwritten, since the old south value becomes the new north.
        const Semicircle_t north = mSW.Lat();
        mSW = Position_t(mNE.Lat(), mSW.Lon());
        mNE = Position_t(north, mNE.Lon());
    }
    // Swaps the edges when the arc outside the box is shorter: west 20 and east 10 span 350
    // degrees, the other way only 10. Equal arcs stay as they are.
    if ((mSW.Lon() - mNE.Lon()).Value() < (mNE.Lon() - mSW.Lon()).Value())
    {
        const Semicircle_t east = mSW.Lon();
        mSW = Position_t(mSW.Lat(), mNE.Lon());
        mNE = Position_t(mNE.Lat(), east);
    }
}

Box_t Box_t::Union(const Box_t& other) const
{
    if (mEmpty)
        return other;
    if (other.mEmpty)
        return *this;
    const Semicircle_t north = std::max(mNE.Lat(), other.mNE.Lat());
    const Semicircle_t south = std::min(mSW.Lat(), other.mSW.Lat());
    const Semicircle_t& w1 = mSW.Lon();
    const Semicircle_t& e1 = mNE.Lon();
    const Semicircle_t& w2 = other.mSW.Lon();
    const Semicircle_t& e2 = other.mNE.Lon();
    Semicircle_t west = w1;
    Semicircle_t east = e1;
    // Arcs that hold each other's edges are either identical or close the circle together, as 0 to
    // 200 and 190 to 10 degrees do.
    if (LonContains(w2) && LonContains(e2) && other.LonContains(w1) && other.LonContains(e1))
    {
        if (w1 != w2 || e1 != e2)
            return WholeCircle(north, south);
    }
    else if (LonOverlaps(other))
    {
        // If the other west edge lies inside this arc, this arc starts first and keeps its west
        // edge; the east edge follows the same reasoning.
        west = LonContains(w2) ? w1 : w2;
        east = LonContains(e2) ? e1 : e2;
    }
    else if ((w2 - e1).Value() < (w1 - e2).Value())
    {
        // Bridge the shorter gap; a tie goes the other way.
        east = e2;
    }
    else
    {
        // Reached when the gap from the other box east to this one is no longer than the opposite
        // gap: 30 to 40 joined with 0 to 10 becomes 0 to 40.
        west = w2;
    }
    return Box_t(Position_t(north, east), Position_t(south, west));
}

Box_t Box_t::Intersect(const Box_t& other) const
{
    // Touching edges count as overlapping, so the result can be non-empty with no width or height.
    if (!Overlaps(other))
        return Box_t();
    const Semicircle_t north = std::min(mNE.Lat(), other.mNE.Lat());
    const Semicircle_t south = std::max(mSW.Lat(), other.mSW.Lat());
    const Semicircle_t& w2 = other.mSW.Lon();
    const Semicircle_t& e2 = other.mNE.Lon();
    Semicircle_t west = mSW.Lon();
    Semicircle_t east = mNE.Lon();
    // When each arc holds both edges of the other they may meet in two pieces; this arc is kept.
    if (!(LonContains(w2) && LonContains(e2) && other.LonContains(west) && other.LonContains(east)))
    {
        // LonContains reads the members, not the local edges, so replacing west here does not
        // affect the test for e2.
        if (LonContains(w2))
            west = w2;
        if (LonContains(e2))
            east = e2;
    }
    return Box_t(Position_t(north, east), Position_t(south, west));
}

bool Box_t::Contains(const Position_t& position) const
{
    return !mEmpty && mSW.Lat() <= position.Lat() && position.Lat() <= mNE.Lat() &&
           LonContains(position.Lon());
}

bool Box_t::Contains(const Box_t& other) const
{
    // The empty test is needed because an empty box keeps its corners at (0, 0), which a box
    // around that point would otherwise contain.
    return !other.mEmpty && Contains(other.mNE) && Contains(other.mSW);
}

bool Box_t::Overlaps(const Box_t& other) const
{
    return !mEmpty && !other.mEmpty && mNE.Lat() >= other.mSW.Lat() &&
           other.mNE.Lat() >= mSW.Lat() && LonOverlaps(other);
}

bool Box_t::LonOverlaps(const Box_t& other) const
{
    // Both directions are tested because an arc lying wholly inside a longer one holds neither of
    // the longer one's edges.
    return !mEmpty && !other.mEmpty &&
           (LonContains(other.mNE.Lon()) || LonContains(other.mSW.Lon()) ||
            other.LonContains(mNE.Lon()) || other.LonContains(mSW.Lon()));
}

bool Box_t::Equals(const Box_t& other) const
{
    // Two empty boxes do not count as equal.
    return !mEmpty && !other.mEmpty && mNE == other.mNE && mSW == other.mSW;
}

BoxWithAlt_t::BoxWithAlt_t(const PositionWithAlt_t& ne, const PositionWithAlt_t& sw)
    : mEmpty(false), mNE(ne), mSW(sw)
{
}

BoxWithAlt_t::BoxWithAlt_t(const Box_t& box) : mEmpty(box.IsEmpty())
{
    if (!mEmpty)
    {
        mNE = PositionWithAlt_t(box.NE(), glo::Optional_t<double>());
        mSW = PositionWithAlt_t(box.SW(), glo::Optional_t<double>());
    }
}

const PositionWithAlt_t& BoxWithAlt_t::NE() const
{
    if (mEmpty)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return mNE;
}

const PositionWithAlt_t& BoxWithAlt_t::SW() const
{
    if (mEmpty)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return mSW;
}
} // namespace geo
