/*
 * Represents areas as contours in a plane with longitude as x and latitude as y, both in
 * semicircles, and leaves the clipping to glo::RegionBase_t. The plane is a strip one turn wide,
 * so boxes and polylines that cross 180 degrees are split at its edges on the way in. Vertices
 * read back are clamped to the strip before they become integer positions. The bounding box is a
 * cache beside the contours: some constructors store a known box, set operations mark it stale,
 * and CalculateBoundingBox rebuilds it.
 */
#include "GEO/geo_Region.h"

#include <algorithm>
#include <cstdint>

namespace geo
{
namespace
{
// A full turn is 2^32 semicircles. The right edge is 2^31 - 1, the largest value a signed 32-bit
// longitude can hold, so it lies one unit short of a full turn from the left edge.
constexpr double scFullTurn = 4294967296.0;
constexpr double scLeftEdge = -2147483648.0;
constexpr double scRightEdge = 2147483647.0;

// The result points into the vector's own storage, so it is valid only while the vector lives and
// is not resized.
glo::gpc_vertex_list List(std::vector<glo::gpc_vertex>& vertices)
{
    return {static_cast<std::int32_t>(vertices.size()), vertices.data()};
}

void AddVertices(glo::RegionBase_t& region, std::vector<glo::gpc_vertex> vertices)
{
    if (vertices.empty())
        return;
    // Repeats the first vertex to close the ring; callers reserve one extra element so that this
    // does not reallocate.
    vertices.push_back(vertices.front());
    region.AddContour(List(vertices));
}

// The polyline's vertices with the longitudes the shift function gives.
template <class Shift>
void AddPolyline(glo::RegionBase_t& region, const Polyline_t& polyline, Shift shift)
{
    std::vector<glo::gpc_vertex> vertices;
    vertices.reserve(polyline.size() + 1);
    for (const Position_t& p : polyline)
        vertices.push_back({shift(double(p.Lon().Value())), double(p.Lat().Value())});
    AddVertices(region, std::move(vertices));
}

// A plane vertex as a map engine position, limited to the valid latitudes and to the strip.
scposn_type ToPosition(const glo::gpc_vertex& v)
{
    // Latitude comes first here although it is y in the plane. Clamping must precede the casts,
    // since converting a double outside the 32-bit range is undefined; the cast then drops any
    // fraction towards zero.
    return {static_cast<std::int32_t>(
                std::clamp(v.y, double(gcMinLat.Value()), double(gcMaxLat.Value()))),
            static_cast<std::int32_t>(std::clamp(v.x, scLeftEdge, scRightEdge))};
}

// The contour as closed list of positions.
std::vector<scposn_type> ClosedPositions(const glo::RegionBase_t::polyline_iterator& contour)
{
    std::vector<scposn_type> positions;
    positions.reserve(std::size_t(contour.VertexListSize()) + 1);
    for (auto v = contour.VertexListBegin(); v != contour.VertexListEnd(); ++v)
        positions.push_back(ToPosition(*v));
    if (!positions.empty())
        positions.push_back(positions.front());
    return positions;
}

const Region_t& TheWorld()
{
    // Built on first use. The box constructor adds its rectangles directly and never calls this
    // function, so the initialisation cannot recurse.
    static const Region_t theWorld(
        Box_t(Position_t(gcMaxLat, gcMaxLon), Position_t(gcMinLat, gcMinLon)));
    return theWorld;
}
} // namespace

Region_t::Region_t(const Box_t& box) : mBoundingBox(box)
{
    if (box.IsEmpty())
        return;
    const double north = box.North().Value();
    const double south = box.South().Value();
    const double east = box.East().Value();
    const double west = box.West().Value();
    // East below west means that the box crosses 180 degrees. With west at 170 and east at -170
    // degrees, one rectangle runs from the left edge to -170 and the other from 170 to the right
    // edge.
    if (box.East() >= box.West())
    {
        std::vector<glo::gpc_vertex> vertices{
            {east, north}, {east, south}, {west, south}, {west, north}};
        RegionBase_t::AddContour(List(vertices));
        return;
    }
    std::vector<glo::gpc_vertex> eastSide{
        {east, north}, {east, south}, {scLeftEdge, south}, {scLeftEdge, north}};
    std::vector<glo::gpc_vertex> westSide{
        {scRightEdge, north}, {scRightEdge, south}, {west, south}, {west, north}};
    RegionBase_t::AddContour(List(eastSide));
    RegionBase_t::AddContour(List(westSide));
}

Region_t::Region_t(const Polyline_t& polyline) : Region_t(polyline, Box_t(polyline)) {}

Region_t::Region_t(const Polyline_t& polyline, const Box_t& box) : mBoundingBox(box)
{
    AddContour(polyline, box);
}

// Longitudes are taken as they stand, with no split at 180 degrees. The box is left for later
// because none is supplied.
Region_t::Region_t(const std::vector<scposn_type>& positions) : mBoundingBoxStale(true)
{
    std::vector<glo::gpc_vertex> vertices;
    vertices.reserve(positions.size() + 1);
    for (const scposn_type& p : positions)
        vertices.push_back({double(p.lon), double(p.lat)});
    AddVertices(*this, std::move(vertices));
}

// The copy starts with a reference count of its own, as the count belongs to the object and not to
// the area. A stale box is not worth copying, so only the flag goes across.
Region_t::Region_t(const Region_t& other)
    : RegionBase_t(other), RefCounter_t(), mBoundingBoxStale(other.mBoundingBoxStale)
{
    if (!other.mBoundingBoxStale)
        mBoundingBox = other.mBoundingBox;
}

Region_t::Region_t(const Region_t& a, const Region_t& b, RegionOperation_t op)
    : RegionBase_t(a, b, op), mBoundingBoxStale(true)
{
}

Region_t& Region_t::operator=(const Region_t& other)
{
    if (&other == this)
        return *this;
    Assign(other);
    mBoundingBoxStale = other.mBoundingBoxStale;
    if (!other.mBoundingBoxStale)
        mBoundingBox = other.mBoundingBox;
    return *this;
}

void Region_t::AddContour(const Polyline_t& polyline, const Box_t& box)
{
    // Without a crossing the longitudes already run continuously from west to east, so one
    // unshifted copy is enough.
    if (box.IsEmpty() || box.East() >= box.West())
    {
        AddPolyline(*this, polyline, [](double lon) { return lon; });
        return;
    }
    // Two copies a full turn apart: within the strip the first gives the part east of the
    // west edge, the second the part west of the east edge.
    const double west = box.West().Value();
    const double east = box.East().Value();
    // With west at 170 and east at -170 degrees, vertices at 175 and -175 become 175 and 185 in
    // this copy, and -185 and -175 in the next. Neither copy then has an edge running the long way
    // round the strip.
    AddPolyline(*this, polyline,
                [west](double lon) { return lon < west ? lon + scFullTurn : lon; });
    AddPolyline(*this, polyline,
                [east](double lon) { return lon > east ? lon - scFullTurn : lon; });
    // Cuts off what the shifted copies have beyond the strip; in the example 175 to 180 and -180
    // to -175 remain.
    Intersect(TheWorld());
}

Region_t Region_t::operator+(const Region_t& other) const
{
    return Region_t(*this, other, eUnion);
}

Region_t Region_t::operator-(const Region_t& other) const
{
    return Region_t(*this, other, eDifference);
}

Region_t Region_t::operator&(const Region_t& other) const
{
    return Region_t(*this, other, eIntersection);
}

Region_t& Region_t::operator+=(const Region_t& other)
{
    Union(other);
    // The contours have changed, so the cached box no longer describes them; the other compound
    // operators do the same.
    mBoundingBoxStale = true;
    return *this;
}

Region_t& Region_t::operator-=(const Region_t& other)
{
    Subtract(other);
    mBoundingBoxStale = true;
    return *this;
}

Region_t& Region_t::operator&=(const Region_t& other)
{
    Intersect(other);
    mBoundingBoxStale = true;
    return *this;
}

bool Region_t::Contains(const Position_t& position) const
{
    return !IsNull() &&
           RegionBase_t::Contains({double(position.Lon().Value()), double(position.Lat().Value())});
}

bool Region_t::Contains(const Box_t& box) const
{
    // Decides by the four corners alone, and the first one found outside ends the test.
    return Contains(box.NE()) && Contains(box.SW()) &&
           Contains(Position_t(box.North(), box.West())) &&
           Contains(Position_t(box.South(), box.East()));
}

bool Region_t::BoxIntersectsRegion(const Box_t& box) const
{
    // Turning the box into a region first means that one crossing 180 degrees is tested as two
    // rectangles. The clipped result is a temporary and this region stays unchanged.
    return !RegionBase_t(Region_t(box), *this, eIntersection).IsNull();
}

// Const because it changes only the cached box and its flag. Each contour gets its own box, and
// Box_t::Union merges them, starting from a default box that is also the result when there are no
// contours.
void Region_t::CalculateBoundingBox() const
{
    mBoundingBox = Box_t();
    mBoundingBoxStale = false;
    for (auto contour = begin(); contour != end(); ++contour)
    {
        auto v = contour.VertexListBegin();
        if (v == contour.VertexListEnd())
            continue;
        // Starting both extremes at a real vertex avoids sentinel values, which is why contours
        // without vertices are skipped first.
        glo::gpc_vertex least = *v;
        glo::gpc_vertex greatest = *v;
        for (; v != contour.VertexListEnd(); ++v)
        {
            least = {std::min(least.x, v->x), std::min(least.y, v->y)};
            greatest = {std::max(greatest.x, v->x), std::max(greatest.y, v->y)};
        }
        // The greatest x and y form the north-east corner and the least the south-west one, the
        // order Box_t takes.
        const Box_t box{Position_t(ToPosition(greatest)), Position_t(ToPosition(least))};
        mBoundingBox = mBoundingBox.Union(box);
    }
}

glo::AutoPtr<Region_t::PolylineList_t> Region_t::CreatePolylineList() const
{
    glo::AutoPtr<PolylineList_t> list(new PolylineList_t);
    for (auto contour = begin(); contour != end(); ++contour)
    {
        const std::vector<scposn_type> positions = ClosedPositions(contour);
        // The flag beside each polyline keeps the contour's sign, which the positions alone do not
        // state.
        list->push_back(
            std::pair(Polyline_t(positions.begin(), positions.end()), contour.Positive()));
    }
    return list;
}

// Gives the same closed rings as CreatePolylineList, but as plain position lists without the sign.
glo::AutoPtr<Region_t::MdbPolylineList_t> Region_t::CreateMdbPolylineList() const
{
    glo::AutoPtr<MdbPolylineList_t> list(new MdbPolylineList_t);
    for (auto contour = begin(); contour != end(); ++contour)
        list->push_back(ClosedPositions(contour));
    return list;
}
} // namespace geo
