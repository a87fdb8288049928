#include "ODB/tracks/odb_TrackLine.h"

#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"

namespace odb
{
namespace
{
constexpr std::uint16_t gcLineSegmentsVersion = 155;
// An empty box (its flag alone) and an empty polyline.
constexpr std::uint32_t gcBlockBytes = 5;
constexpr std::uint32_t gcLineSegmentBytes = 4;

void ReadBlocks(doc::Input_t& in, std::uint32_t count, std::vector<TrackLinePointBlock_t>& blocks)
{
    for (std::uint32_t i = 0; i < count && !in.Stream().fail(); ++i)
    {
        blocks.emplace_back();
        blocks.back().Read(in);
    }
}
} // namespace

TrackLinePointBlock_t::TrackLinePointBlock_t(const geo::Polyline_t& polyline)
    : mBox(polyline), mPolyline(polyline)
{
}

TrackLinePointBlock_t::TrackLinePointBlock_t(const geo::Position_t& position)
{
    mPolyline.push_back(position);
}

void TrackLinePointBlock_t::Read(doc::Input_t& in)
{
    geo::Box_t box;
    geo::Polyline_t polyline;
    in >> box >> polyline;
    if (in.Stream().fail())
        return;
    mBox = box;
    mPolyline = polyline;
}

void TrackLinePointBlock_t::Write(doc::Output_t& out) const
{
    out << mBox << mPolyline;
}

TrackLineSegment_t::TrackLineSegment_t(const geo::Polyline_t& polyline)
{
    mBlocks.emplace_back(polyline);
}

void TrackLineSegment_t::CreatePointBlock()
{
    mBlocks.emplace_back();
}

void TrackLineSegment_t::CreatePointBlock(const geo::Position_t& position)
{
    mBlocks.emplace_back(position);
}

void TrackLineSegment_t::Read(doc::Input_t& in)
{
    glo::Assert(DataVersion(in) >= gcLineSegmentsVersion, __FILE__, __LINE__);
    std::uint32_t count = 0;
    if (!ReadCount(in.Stream(), count, gcBlockBytes))
        return;
    std::vector<TrackLinePointBlock_t> blocks;
    ReadBlocks(in, count, blocks);
    if (!in.Stream().fail())
        mBlocks = std::move(blocks);
}

void TrackLineSegment_t::Write(doc::Output_t& out) const
{
    glo::Assert(DataVersion(out) >= gcLineSegmentsVersion, __FILE__, __LINE__);
    out.Stream() << static_cast<std::uint32_t>(mBlocks.size());
    for (const TrackLinePointBlock_t& block : mBlocks)
        block.Write(out);
}

void TrackLine_t::ForEachPosition(const std::function<void(const geo::Position_t&)>& visit) const
{
    for (const TrackLineSegment_t& segment : mSegments)
    {
        bool firstBlock = true;
        for (const TrackLinePointBlock_t& block : segment.mBlocks)
        {
            auto position = block.mPolyline.begin();
            if (!firstBlock && position != block.mPolyline.end())
                ++position;
            for (; position != block.mPolyline.end(); ++position)
                visit(*position);
            firstBlock = false;
        }
    }
}

void TrackLine_t::Read(doc::Input_t& in)
{
    const bool lineSegments = DataVersion(in) >= gcLineSegmentsVersion;
    std::uint32_t count = 0;
    if (!ReadCount(in.Stream(), count, lineSegments ? gcLineSegmentBytes : gcBlockBytes))
        return;
    std::vector<TrackLineSegment_t> segments;
    if (lineSegments)
    {
        for (std::uint32_t i = 0; i < count && !in.Stream().fail(); ++i)
        {
            segments.emplace_back();
            segments.back().Read(in);
        }
    }
    else
    {
        segments.emplace_back();
        ReadBlocks(in, count, segments.back().mBlocks);
    }
    if (!in.Stream().fail())
        mSegments = std::move(segments);
}

void TrackLine_t::Write(doc::Output_t& out) const
{
    glo::Assert(DataVersion(out) >= gcLineSegmentsVersion, __FILE__, __LINE__);
    out.Stream() << static_cast<std::uint32_t>(mSegments.size());
    for (const TrackLineSegment_t& segment : mSegments)
        segment.Write(out);
}
} // namespace odb
