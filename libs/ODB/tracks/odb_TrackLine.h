#pragma once
// The display line of a track: one line segment per track segment, each cut into blocks of
// at most 100 positions with their bounding boxes. A full block is followed by one that
// begins with a repeat of its last position; the first block of a line segment does not.
// Leaving those repeats out, the positions of the full-detail line are the positions of the
// track's points in order: the track record stores its positions here.
//
// Record forms: a block is its box, then its polyline; a line segment a count of blocks,
// then the blocks; a line from data version 1.55 a count of line segments, then each; at
// 1.44 to 1.54 a count of blocks forming one line segment. Writing needs 1.55 or later.
// Reading is all or nothing at every level.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Box.h"
#include "GEO/geo_Polyline.h"

#include <functional>
#include <vector>

namespace odb
{
inline constexpr std::size_t gcTrackLineBlockSize = 100;

class TrackLinePointBlock_t
{
public:
    TrackLinePointBlock_t() = default;
    explicit TrackLinePointBlock_t(const geo::Polyline_t& polyline);
    // One position and an empty box.
    explicit TrackLinePointBlock_t(const geo::Position_t& position);

    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

    geo::Box_t mBox;
    geo::Polyline_t mPolyline;
};

class TrackLineSegment_t
{
public:
    TrackLineSegment_t() = default;
    explicit TrackLineSegment_t(const geo::Polyline_t& polyline);

    void CreatePointBlock();
    void CreatePointBlock(const geo::Position_t& position);

    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

    std::vector<TrackLinePointBlock_t> mBlocks;
};

class TrackLine_t
{
public:
    void push_back(const TrackLineSegment_t& segment) { mSegments.push_back(segment); }
    bool empty() const { return mSegments.empty(); }
    void clear() { mSegments.clear(); }

    // The positions of the points in order, the repeats at the heads of blocks left out.
    void ForEachPosition(const std::function<void(const geo::Position_t&)>& visit) const;

    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

    std::vector<TrackLineSegment_t> mSegments;
};
} // namespace odb
