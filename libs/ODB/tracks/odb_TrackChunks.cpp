/*
 * Keeps a track's points in chunks of even size and builds the line drawn from them. Each chunk
 * after the first opens with a copy of the last point of the chunk before, so every leg lies whole
 * within one chunk; erasing and repacking both restore that copy. The line is built from the
 * chunks on first use and kept, cut into blocks that each carry a box.
 */
#include "ODB/settings/odb_Registry.h"
#include "ODB/tracks/odb_Track.h"

#include <cmath>

namespace odb
{
namespace
{
constexpr std::size_t gcChunkSize = 100;
constexpr double gcDeFragThreshold = 0.2;

void FinishBlock(TrackLine_t& line)
{
    TrackLinePointBlock_t& block = line.mSegments.back().mBlocks.back();
    if (!block.mPolyline.empty())
        block.mBox = geo::Box_t(block.mPolyline);
}

void StartLineSegment(TrackLine_t& line)
{
    line.push_back(TrackLineSegment_t());
    line.mSegments.back().CreatePointBlock();
}
} // namespace

Track_t::iterator Track_t::ErasePoints(iterator first, iterator last)
{
    const bool atBegin = first == begin();
    iterator before = first;
    if (!atBegin)
        --before;
    if (first == last)
        return last;
    // last stays in this chunk, so the chunk's last point survives and the copy opening the next
    // chunk still matches.
    if (!last.IsEnd() && first.Chunk() == last.Chunk())
        first.Chunk()->erase(first.Point(), last.Point());
    else
    {
        const Chunks_t::iterator a = first.Chunk();
        const Chunks_t::iterator b = last.Chunk();
        a->erase(first.Point(), a->end());
        mChunks.erase(std::next(a), b);
        if (!last.IsEnd())
            b->erase(b->begin(), last.Point());
        Chunks_t::iterator keeper = a;
        // A later chunk left with just its copy is dropped. before may stand on that copy, so it
        // moves to the same point at the end of the previous chunk.
        if (a->size() <= 1 && a != mChunks.begin())
        {
            keeper = std::prev(a);
            mChunks.erase(a);
            before = iterator(&mChunks, this, keeper, std::prev(keeper->end()));
        }
        if (!last.IsEnd())
        {
            // b now starts with last; repeating that point at the end of keeper makes b's first
            // point the copy.
            keeper->push_back(*b->begin());
            if (b->size() < 2)
                mChunks.erase(b);
        }
    }
    return atBegin ? begin() : ++before;
}

bool Track_t::DeFragNeeded() const
{
    return DeFragNeeded(Registry().SegmentHandling());
}

bool Track_t::DeFragNeeded(SegmentHandling_t handling) const
{
    if (handling == eKeepSegments || mChunks.empty())
        return false;
    double sum = 0;
    // Mean relative deviation from 100: chunks of 100 and 50 give (0 + 0.5) / 2 = 0.25, above the
    // threshold, while 100, 100 and 50 give 0.17.
    for (const TrackSegment_t& chunk : mChunks)
        sum += std::fabs(static_cast<double>(chunk.size()) - gcChunkSize) / gcChunkSize;
    return sum / static_cast<double>(mChunks.size()) > gcDeFragThreshold;
}

void Track_t::DeFrag()
{
    DeFrag(Registry().SegmentHandling());
}

void Track_t::DeFrag(SegmentHandling_t handling)
{
    if (handling == eKeepSegments)
        return;
    for (auto k = mChunks.begin(); k != mChunks.end(); ++k)
    {
        auto n = std::next(k);
        // The excess moves to the next chunk, whose old copy is replaced by k's new last point. A
        // lone chunk of 250 becomes 100 and 151, then 100, 100 and 52.
        if (k->size() > gcChunkSize)
        {
            if (n == mChunks.end())
                n = mChunks.emplace(n);
            else
                n->pop_front();
            n->splice(n->begin(), *k, std::next(k->begin(), gcChunkSize), k->end());
            n->push_front(k->back());
        }
        // With 60 and 80 points the copy goes, 40 of the remaining 79 move over, and 39 plus a new
        // copy leave 100 and 40.
        while (k->size() < gcChunkSize && n != mChunks.end())
        {
            n->pop_front();
            const std::size_t take = std::min(gcChunkSize - k->size(), n->size());
            k->splice(k->end(), *n, n->begin(), std::next(n->begin(), static_cast<long>(take)));
            if (n->empty())
                n = mChunks.erase(n);
            else
                n->push_front(k->back());
        }
    }
}

const TrackLine_t& Track_t::TrackLine() const
{
    if (mTrackLine.empty())
        UpdateTrackLine();
    return mTrackLine;
}

void Track_t::UpdateTrackLine() const
{
    mTrackLine.clear();
    if (mPointCount != 0)
        LazyLoadSegments();
    ForEachPoint(mChunks,
                 [this](const Trackpoint_t& point)
                 {
                     TrackLine_t& line = mTrackLine;
                     if (point.mNewSegment)
                     {
                         if (!line.empty())
                             FinishBlock(line);
                         StartLineSegment(line);
                     }
                     else if (line.empty())
                         StartLineSegment(line);
                     else if (line.mSegments.back().mBlocks.back().mPolyline.size() >=
                              gcTrackLineBlockSize)
                     {
                         // The next block repeats the last position, so the leg between the blocks
                         // is not lost.
                         FinishBlock(line);
                         const geo::Position_t repeat =
                             *std::prev(line.mSegments.back().mBlocks.back().mPolyline.end());
                         line.mSegments.back().CreatePointBlock(repeat);
                     }
                     line.mSegments.back().mBlocks.back().mPolyline.push_back(point.Position());
                 });
    if (!mTrackLine.empty())
        FinishBlock(mTrackLine);
}
} // namespace odb
