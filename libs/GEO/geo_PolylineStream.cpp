/*
 * Stores a polyline as a 32-bit count followed by its positions, and reads it back, with one pair
 * of templates serving the lists with and without altitudes. Reading fills a local list that is
 * swapped in only on success, so a failed read leaves the polyline as it was.
 */
#include "GEO/geo_PolylineStream.h"

#include "GEO/geo_Stream.h"

#include <cstdint>
#include <vector>

namespace geo
{
namespace
{
template <class Polyline> void Write(doc::Output_t& out, const Polyline& polyline)
{
    out.Stream() << static_cast<std::uint32_t>(polyline.size());
    // The element's own operator sets the layout, so a list must be read back as the type it was
    // written from.
    for (const auto& position : polyline)
        out << position;
}

// The count comes from the file: the list grows with what is really read, never reserved.
template <class Vertex> bool Read(doc::Input_t& in, std::vector<Vertex>& vertices)
{
    bin::istream& stream = in.Stream();
    std::uint32_t count = 0;
    stream >> count;
    // Stops at the first failure, so a huge count in a short file costs no more than the data
    // present.
    for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
    {
        Vertex vertex;
        in >> vertex;
        // Drops the vertex whose read failed.
        if (!stream.fail())
            vertices.push_back(vertex);
    }
    return !stream.fail();
}
} // namespace

doc::Output_t& operator<<(doc::Output_t& out, const Polyline_t& polyline)
{
    Write(out, polyline);
    return out;
}

doc::Input_t& operator>>(doc::Input_t& in, Polyline_t& polyline)
{
    std::vector<Position_t> vertices;
    // A failure is reported only through the stream's state, which the caller must test.
    if (Read(in, vertices))
        polyline.mVertices.swap(vertices);
    return in;
}

doc::Output_t& operator<<(doc::Output_t& out, const PolylineWithAlt_t& polyline)
{
    Write(out, polyline);
    return out;
}

doc::Input_t& operator>>(doc::Input_t& in, PolylineWithAlt_t& polyline)
{
    std::vector<PositionWithAlt_t> vertices;
    if (Read(in, vertices))
        polyline.mVertices.swap(vertices);
    return in;
}
} // namespace geo
