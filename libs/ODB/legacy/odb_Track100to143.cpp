/*
 * Converts tracks between the current form and the old flat record, and streams that record.
 * Points go in through Append, both from a Track_t and from a stream, so chunks and point count
 * grow together. The Track_t constructor then takes the chunks as they are, since both classes
 * share that layout.
 */
#include "ODB/legacy/odb_Track100to143.h"

#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/tracks/odb_Track.h"

namespace odb
{
namespace
{
constexpr std::uint16_t gcColor17DataVersion = 106;
constexpr std::uint16_t gcNotesDataVersion = 112;
// A point is at least its position, an unknown altitude, time, depth and temperature.
constexpr std::uint32_t gcMinPointBytes = 12;
} // namespace

Track100to143_t::Track100to143_t(const Track_t& track)
    : display(track.Display()), color(track.Color()), notes(track.Notes()), links(track.Links())
{
    for (const Trackpoint_t& point : track)
        Append(point);
}

void Track100to143_t::Append(const Trackpoint_t& point)
{
    // The count covers track points, not the copies that open later chunks: 150 points may lie as
    // chunks of 100 and 51 entries, yet count as 150.
    AppendPacked(mSegments, point);
    ++mPointCount;
}

void Track100to143_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version < gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    Track100to143_t read;
    stream >> read.display;
    if (ReadInRange(stream, read.color, gcLastColor) && read.color == 0)
        read.color = gcDefaultColor;
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, gcMinPointBytes))
        return;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        Trackpoint_t point;
        point.Read(in);
        // Testing after each point ends the loop at the first failure, so a false count cannot add
        // further points; the record itself is still untouched.
        if (stream.fail())
            return;
        read.Append(point);
    }
    read.links.Read(in);
    if (version >= gcNotesDataVersion)
    {
        String_t text;
        text.Read(in);
        read.notes = text.Str();
    }
    if (!stream.fail())
        *this = read;
}

void Track100to143_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version < gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    const bool color17Unknown = version < gcColor17DataVersion && color == gcLastColor;
    // The count goes out ahead of the points and has to equal the number that ForEachPoint visits,
    // or a reader would lose its place.
    stream << display << (color == 0 || color17Unknown ? gcDefaultColor : color) << mPointCount;
    ForEachPoint(mSegments, [&out](const Trackpoint_t& point) { point.Write(out); });
    links.Write(out);
    if (version >= gcNotesDataVersion)
        String_t(notes).Write(out);
}

// Delegating to the default constructor gives members not set below their defaults. PointsChanged
// comes last, when chunks and count already agree.
Track_t::Track_t(const Track100to143_t& old) : Track_t()
{
    mDisplay = old.display;
    mColor = old.color;
    mNotes = old.notes;
    mLinks = old.links;
    mChunks = old.Segments();
    mPointCount = old.PointCount();
    PointsChanged();
}
} // namespace odb
