#pragma once
// The track record of documents of data versions 1.00 to 1.43: the points stored flat in the
// record, held as the current track holds them, in chunks of at most 100 points where every
// later chunk begins with a copy of the last point of the chunk before.
//
// Stream form: display flag, colour (int32), point count (u32), the points (each with its
// position), links; from 1.12 the notes. Reading or writing at data version 1.44 or above is
// an assertion.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/core/odb_Links.h"
#include "ODB/tracks/odb_TrackSegment.h"

#include <cstdint>
#include <list>
#include <string>

namespace odb
{
class Track_t;

class Track100to143_t
{
public:
    using Chunks_t = std::list<TrackSegment_t>;

    static constexpr std::int32_t gcDefaultColor = 9;
    static constexpr std::int32_t gcLastColor = 17;

    Track100to143_t() = default;
    // Loads the track's points when needed.
    explicit Track100to143_t(const Track_t& track);

    const Chunks_t& Segments() const { return mSegments; }
    std::uint32_t PointCount() const { return mPointCount; }

    // Reads into a fresh track and assigns it only when the stream has not failed; a colour
    // outside 0..17 fails the stream, 0 reads as 9.
    void Read(doc::Input_t& in);
    // Every point once; colour 0, and below 1.06 colour 17, written as 9.
    void Write(doc::Output_t& out) const;

    bool display = true;
    std::int32_t color = gcDefaultColor;
    std::wstring notes;
    Links_t links;

private:
    void Append(const Trackpoint_t& point);

    Chunks_t mSegments;
    std::uint32_t mPointCount = 0;
};
} // namespace odb
