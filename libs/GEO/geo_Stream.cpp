/*
 * Writes and reads positions, boxes and polylines field by field, so each reader must mirror its
 * writer exactly. The document operators for values with altitudes turn the header version into a
 * placeholder flag for the shared Write and Read helpers; those for plain streams pass false.
 * Readers fill locals first and report trouble through the stream's state. Positions and polylines
 * are assigned only after a whole read, a box that is not empty once both corners have been tried.
 */
#include "GEO/geo_Stream.h"

#include <cstdint>
#include <vector>

namespace geo
{
namespace
{
// The first header version without a placeholder after an unknown altitude.
constexpr std::uint16_t scHeaderVersionWithoutPlaceholder = 102;

// Version 101 gives true, 102 false. Writer and reader must ask the same question, or the values
// after an unknown altitude would be read 8 bytes off.
bool HasPlaceholder(const doc::Info_t& info)
{
    return info.HeaderVersion().Value() < scHeaderVersionWithoutPlaceholder;
}

// Both poles themselves pass. Readers ask this before building a position, because the constructor
// throws for a latitude beyond the poles.
bool IsLatitude(std::int32_t lat)
{
    return lat >= gcMinLat.Value() && lat <= gcMaxLat.Value();
}

void Write(bin::ostream& out, const PositionWithAlt_t& position, bool placeholder)
{
    out << position.Position();
    const bool known = position.Altitude().IsKnown();
    // An unknown altitude ends the position here at 9 bytes (4 + 4 + 1); with the placeholder it
    // takes 17, as a known one does.
    out << known;
    if (known)
        out << position.Altitude().Value();
    else if (placeholder)
        out << 0.0;
}

void Read(bin::istream& in, PositionWithAlt_t& position, bool placeholder)
{
    if (in.fail())
        return;
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    in >> lat >> lon;
    bool known = false;
    if (!in.fail())
        in >> known;
    glo::Optional_t<double> altitude;
    // The placeholder has to be consumed even though its value is dropped, or the next read would
    // start 8 bytes early.
    if (!in.fail() && (known || placeholder))
    {
        double value = 0;
        in >> value;
        if (known)
            altitude.Value(value);
    }
    // One test here covers all the reads above; position is still untouched.
    if (in.fail())
        return;
    if (!IsLatitude(lat))
    {
        in.setstate(bin::ios::gcBad);
        return;
    }
    position = PositionWithAlt_t(Semicircle_t(lat), Semicircle_t(lon), altitude);
}

void Write(bin::ostream& out, const BoxWithAlt_t& box, bool placeholder)
{
    out << box.IsEmpty();
    if (box.IsEmpty())
        return;
    Write(out, box.NE(), placeholder);
    Write(out, box.SW(), placeholder);
}

void Read(bin::istream& in, BoxWithAlt_t& box, bool placeholder)
{
    bool empty = false;
    in >> empty;
    if (in.fail())
        return;
    if (empty)
    {
        box = BoxWithAlt_t();
        return;
    }
    PositionWithAlt_t ne;
    PositionWithAlt_t sw;
    // The order is that of Write. If the stream fails in the first corner, the second Read returns
    // at once and sw keeps its default.
    Read(in, ne, placeholder);
    Read(in, sw, placeholder);
    box = BoxWithAlt_t(ne, sw);
}
// Sending the positions through the document, not through its stream, lets the overload for
// altitudes choose the placeholder by the header version.
template <class Polyline> void WriteVertices(doc::Output_t& out, const Polyline& polyline)
{
    out.Stream() << static_cast<std::uint32_t>(polyline.size());
    for (const auto& position : polyline)
        out << position;
}

// The count comes from the file: the list grows with what is really read, never reserved.
template <class Vertex> bool ReadVertices(doc::Input_t& in, std::vector<Vertex>& vertices)
{
    bin::istream& stream = in.Stream();
    std::uint32_t count = 0;
    stream >> count;
    // With a count of 1000 in a stream that ends after 3 vertices, the fourth read fails, the loop
    // ends and the result is false.
    for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
    {
        Vertex vertex;
        in >> vertex;
        if (!stream.fail())
            vertices.push_back(vertex);
    }
    // A count of 0 is a success too, and so empties the target polyline.
    return !stream.fail();
}
} // namespace

bin::ostream& operator<<(bin::ostream& out, const Position_t& position)
{
    return out << position.Lat().Value() << position.Lon().Value();
}

bin::istream& operator>>(bin::istream& in, Position_t& position)
{
    if (in.fail())
        return in;
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    in >> lat >> lon;
    if (in.fail())
        return in;
    if (!IsLatitude(lat))
        in.setstate(bin::ios::gcBad);
    else
        position = Position_t(Semicircle_t(lat), Semicircle_t(lon));
    return in;
}

doc::Output_t& operator<<(doc::Output_t& out, const Position_t& position)
{
    out.Stream() << position;
    return out;
}

doc::Input_t& operator>>(doc::Input_t& in, Position_t& position)
{
    in.Stream() >> position;
    return in;
}

bin::ostream& operator<<(bin::ostream& out, const PositionWithAlt_t& position)
{
    // A plain stream has no header version to ask, so an unknown altitude takes just its presence
    // byte.
    Write(out, position, false);
    return out;
}

bin::istream& operator>>(bin::istream& in, PositionWithAlt_t& position)
{
    Read(in, position, false);
    return in;
}

doc::Output_t& operator<<(doc::Output_t& out, const PositionWithAlt_t& position)
{
    Write(out.Stream(), position, HasPlaceholder(out.Info()));
    return out;
}

doc::Input_t& operator>>(doc::Input_t& in, PositionWithAlt_t& position)
{
    Read(in.Stream(), position, HasPlaceholder(in.Info()));
    return in;
}

bin::ostream& operator<<(bin::ostream& out, const Box_t& box)
{
    out << box.IsEmpty();
    if (!box.IsEmpty())
        out << box.NE() << box.SW();
    return out;
}

bin::istream& operator>>(bin::istream& in, Box_t& box)
{
    bool empty = false;
    in >> empty;
    if (in.fail())
        return in;
    if (empty)
    {
        box = Box_t();
        return in;
    }
    Position_t ne;
    Position_t sw;
    in >> ne >> sw;
    box = Box_t(ne, sw);
    return in;
}

doc::Output_t& operator<<(doc::Output_t& out, const Box_t& box)
{
    out.Stream() << box;
    return out;
}

doc::Input_t& operator>>(doc::Input_t& in, Box_t& box)
{
    in.Stream() >> box;
    return in;
}

bin::ostream& operator<<(bin::ostream& out, const BoxWithAlt_t& box)
{
    Write(out, box, false);
    return out;
}

bin::istream& operator>>(bin::istream& in, BoxWithAlt_t& box)
{
    Read(in, box, false);
    return in;
}

doc::Output_t& operator<<(doc::Output_t& out, const BoxWithAlt_t& box)
{
    Write(out.Stream(), box, HasPlaceholder(out.Info()));
    return out;
}

doc::Input_t& operator>>(doc::Input_t& in, BoxWithAlt_t& box)
{
    Read(in.Stream(), box, HasPlaceholder(in.Info()));
    return in;
}

doc::Output_t& operator<<(doc::Output_t& out, const Polyline_t& polyline)
{
    WriteVertices(out, polyline);
    return out;
}

doc::Input_t& operator>>(doc::Input_t& in, Polyline_t& polyline)
{
    std::vector<Position_t> vertices;
    // The swap comes only after success, so the old vertices survive a failed read; otherwise they
    // go away with the local list.
    if (ReadVertices(in, vertices))
        polyline.mVertices.swap(vertices);
    return in;
}

doc::Output_t& operator<<(doc::Output_t& out, const PolylineWithAlt_t& polyline)
{
    WriteVertices(out, polyline);
    return out;
}

doc::Input_t& operator>>(doc::Input_t& in, PolylineWithAlt_t& polyline)
{
    std::vector<PositionWithAlt_t> vertices;
    // As for the plain polyline, but an altitude cut short also counts as a failure and keeps the
    // old vertices.
    if (ReadVertices(in, vertices))
        polyline.mVertices.swap(vertices);
    return in;
}
} // namespace geo
