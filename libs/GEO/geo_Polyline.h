#pragma once
// An ordered list of positions: a track line, a route leg's path, an outline. A closed
// outline repeats its first position at the end. Derived polylines may thin the positions
// they are given: every constructor and operator+= appends through the virtual push_back.

#include "GEO/geo_Box.h"

#include <iterator>
#include <vector>

namespace doc
{
class Input_t;
}

namespace geo
{
class PolylineWithAlt_t;
class Polyline_t;

doc::Input_t& operator>>(doc::Input_t& in, Polyline_t& polyline);

class Polyline_t
{
public:
    using iterator = std::vector<Position_t>::iterator;
    using const_iterator = std::vector<Position_t>::const_iterator;

    Polyline_t() = default;
    // The closed outline of the box: (north, west), (south, west), (south, east),
    // (north, east), (north, west). Throws glo::OutOfRange_t for an empty box.
    explicit Polyline_t(const Box_t& box);
    // count points (at least 2, else the program halts) clockwise round the circle's centre,
    // from the start to the end bearing in degrees; equal bearings make a full ring whose
    // first and last points coincide. A circle of radius 0 gives an empty polyline.
    Polyline_t(const Circle_t& circle, unsigned long count, double startBearing, double endBearing);
    // The positions without their altitudes.
    explicit Polyline_t(const PolylineWithAlt_t& polyline);
    // Elements that convert to positions; a refused latitude throws glo::OutOfRange_t.
    template <std::input_iterator It> Polyline_t(It first, It last)
    {
        for (; first != last; ++first)
            push_back(Position_t(*first));
    }
    Polyline_t(const Polyline_t&) = default;
    Polyline_t& operator=(const Polyline_t&) = default;
    Polyline_t(Polyline_t&&) noexcept = default;
    Polyline_t& operator=(Polyline_t&&) noexcept = default;
    virtual ~Polyline_t() = default;

    // As the vector's range insert: no thinning. The range must not lie in this polyline.
    virtual void insert(const_iterator position, const_iterator first, const_iterator last);
    virtual void push_back(const Position_t& position);
    // Appends every position of other in order through push_back.
    virtual Polyline_t& operator+=(const Polyline_t& other);

    const_iterator begin() const { return mVertices.begin(); }
    const_iterator end() const { return mVertices.end(); }
    std::size_t size() const { return mVertices.size(); }
    bool empty() const { return mVertices.empty(); }

    void reverse();

    // Metres along the great circles between the vertices, flattening included.
    double length() const;
    // Square metres enclosed by the vertices taken as a closed ring, on a plane at the middle
    // latitude; longitudes are not unwrapped across 180 degrees. 0 without vertices.
    double Area() const;
    // The vertex nearest the circle's centre among those inside the circle and the ends of
    // segments that pass through it; end() when there is none.
    const_iterator ClosestPoint(const Circle_t& circle) const;
    // The point of the polyline nearest p: its position, the vertex just after it (where it
    // would be inserted; end() after the last vertex) and its distance in metres. False, with
    // nothing changed, for an empty polyline.
    bool ProjectedPosition(const Position_t& p, Position_t& projected, const_iterator& where,
                           double& distance) const;

protected:
    std::vector<Position_t>& MutableVertices() { return mVertices; }

private:
    // Replaces the vertices as a whole, without push_back.
    friend doc::Input_t& operator>>(doc::Input_t& in, Polyline_t& polyline);

    std::vector<Position_t> mVertices;
};
} // namespace geo
