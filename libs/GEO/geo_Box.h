#pragma once
// A latitude and longitude box. Its longitude side is the arc running eastward from the west
// edge to the east edge, worked on with 32-bit modular arithmetic: east below west means the
// box crosses 180 degrees, east equal to west is one meridian wide, and west one unit east of
// east is the whole circle.

#include "GEO/geo_PositionWithAlt.h"

#include <utility>

namespace geo
{
class BoxWithAlt_t;
class Polyline_t;

class Box_t
{
public:
    // Empty: holds nothing, and its corners stay at (0, 0).
    Box_t() = default;
    // A non-empty box from its north-east and south-west corners.
    Box_t(const Position_t& ne, const Position_t& sw);
    // Drops the altitudes.
    Box_t(const BoxWithAlt_t& box);
    // The bounding box of a polyline, each segment taking the shorter longitude arc between
    // its ends (a segment of exactly 180 degrees runs east from its later end); empty for an
    // empty polyline.
    explicit Box_t(const Polyline_t& polyline);

    bool IsEmpty() const { return mEmpty; }

    // Sets the corners around a centre, clamping latitudes at the poles; the empty flag stays.
    // Note the order: longitude extent first.
    void InitBox(const Position_t& centre, const Semidiff_t& lonExtent,
                 const Semidiff_t& latExtent);
    // Widens the box on every side (latitude extent first), clamping at the poles; a widened
    // arc that reaches round the circle becomes the whole circle.
    void Expand(const Semidiff_t& latExtent, const Semidiff_t& lonExtent);
    // Puts north above south and takes the shorter of the two arcs between the longitudes.
    void Minimize();

    Box_t Union(const Box_t& other) const;
    Box_t Intersect(const Box_t& other) const;

    // All tests are false when either box is empty.
    bool Contains(const Position_t& position) const;
    bool Contains(const Box_t& other) const;
    bool Overlaps(const Box_t& other) const;
    bool LonOverlaps(const Box_t& other) const;
    bool Equals(const Box_t& other) const;

    // The accessors below throw glo::OutOfRange_t on an empty box.
    const Position_t& NE() const;
    const Position_t& SW() const;
    const Semicircle_t& North() const { return NE().Lat(); }
    const Semicircle_t& East() const { return NE().Lon(); }
    const Semicircle_t& South() const { return SW().Lat(); }
    const Semicircle_t& West() const { return SW().Lon(); }
    // Latitude extent, then longitude extent.
    std::pair<Semidiff_t, Semidiff_t> Size() const;
    Semidiff_t Height() const { return Size().first; }
    Semidiff_t Width() const { return Size().second; }
    Position_t Center() const;

private:
    // Whether a longitude lies in the arc of this (non-empty) box, edges included.
    bool LonContains(const Semicircle_t& lon) const;

    bool mEmpty = true;
    Position_t mNE;
    Position_t mSW;
};

// A box whose corners carry optional altitudes.
class BoxWithAlt_t
{
public:
    BoxWithAlt_t() = default;
    BoxWithAlt_t(const PositionWithAlt_t& ne, const PositionWithAlt_t& sw);
    // The corners with unknown altitudes.
    BoxWithAlt_t(const Box_t& box);

    bool IsEmpty() const { return mEmpty; }
    // Both throw glo::OutOfRange_t on an empty box.
    const PositionWithAlt_t& NE() const;
    const PositionWithAlt_t& SW() const;

private:
    bool mEmpty = true;
    PositionWithAlt_t mNE;
    PositionWithAlt_t mSW;
};

// A centre with a radius in semicircles of arc.
class Circle_t
{
public:
    Circle_t(const Position_t& centre, const Semidiff_t& radius) : mCentre(centre), mRadius(radius)
    {
    }

    const Position_t& Centre() const { return mCentre; }
    const Semidiff_t& Radius() const { return mRadius; }

private:
    Position_t mCentre;
    Semidiff_t mRadius;
};
} // namespace geo
