// Where a track is: nearest points and legs, circles, time offsets and distances into the
// track, counts between iterators, the zoom lines and heights from a source. Chunk and
// block boxes keep the queries to the parts of the track that can matter.

#include "ODB/tracks/odb_Track.h"

#include "GEO/geo_FilteredPolyline.h"
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GLO/glo_Assert.h"
#include "ODB/tracks/odb_HeightIntf.h"

#include <array>
#include <cmath>
#include <iterator>
#include <vector>

namespace odb
{
namespace
{
// In semicircle units. ClosestPoints halves what it is given, and the overload that searches a
// given list halves this itself, so both use the same box.
constexpr std::uint32_t gcClosestExtent = 2679;
constexpr double gcSameOffset = 0.0001;
// Both arrays are indexed by zoom level and must keep the same order: TrackLine picks the level by
// scale and UpdateZoomLine takes the spacing for it.
constexpr std::array<double, Track_t::eZoomLevels> gcZoomSpacing{10.0, 100.0, 800.0};
constexpr std::array<double, Track_t::eZoomLevels> gcZoomScale{800.0, 2500.0, 8000.0};

double RadiusMetres(const geo::Circle_t& circle)
{
    return circle.Radius().Value() * geo::gcMetresPerSemicircle;
}

geo::Box_t BoxAround(const geo::Position_t& centre, const geo::Semidiff_t& extent)
{
    geo::Box_t box(centre, centre);
    box.InitBox(centre, extent, extent);
    return box;
}

// Whether the foot of the centre on the leg lies on it within the circle.
bool LegCrosses(const geo::Position_t& a, const geo::Position_t& b, const geo::Circle_t& circle,
                double& crossTrack)
{
    geo::Position_t foot;
    geo::Line_t::Relation_t relation = geo::Line_t::Before;
    geo::Line_t(a, b).Project(circle.Centre(), crossTrack, foot, relation);
    crossTrack = std::fabs(crossTrack);
    // A centre that projects beyond either end is no crossing, even if that end is inside the
    // circle; callers test the points themselves.
    return relation == geo::Line_t::Within && crossTrack <= RadiusMetres(circle);
}

// Offsets of the points of a chunk from its first point with a time.
class ChunkClock_t
{
public:
    explicit ChunkClock_t(double before) : mBefore(before) {}
    double Offset(const Trackpoint_t& point)
    {
        // The first point asked about sets the zero, so points must come in order and have a known
        // time. With before at 600, a point 30 seconds after the first gives 630.
        if (!mStart.IsKnown())
            mStart = point.mTime;
        return mBefore + (point.mTime.Value() - mStart.Value()).Seconds();
    }

private:
    double mBefore;
    glo::Optional_t<glo::Time_t> mStart;
};

// From the chunk given on, the first with a known elapsed time that reaches past the offset;
// before grows by the elapsed times of the chunks passed over. end() when none does.
Track_t::Chunks_t::const_iterator ChunkAtOffset(const Track_t::Chunks_t& chunks,
                                                Track_t::Chunks_t::const_iterator chunk,
                                                double offset, double& before)
{
    for (; chunk != chunks.end(); ++chunk)
    {
        const glo::Optional_t<glo::TimeSpan_t>& elapsed = chunk->Stats().mElapsedTime;
        if (!elapsed.IsKnown())
            continue;
        // Strictly less: with two chunks of 60 seconds, offset 60 goes to the second with before
        // at 60. That chunk opens with a copy of the first one's last point, so the moment is
        // still found.
        if (offset < before + elapsed.Value().Seconds())
            return chunk;
        before += elapsed.Value().Seconds();
    }
    return chunks.end();
}

// The chunk after one that held no answer, with its elapsed time added to before.
Track_t::Chunks_t::const_iterator NextChunkAtOffset(const Track_t::Chunks_t& chunks,
                                                    Track_t::Chunks_t::const_iterator chunk,
                                                    double offset, double& before)
{
    before += chunk->Stats().mElapsedTime.Value().Seconds();
    return ChunkAtOffset(chunks, std::next(chunk), offset, before);
}

// Full blocks of at most 100 positions, each new block beginning with a repeat.
void AppendBlocked(TrackLineSegment_t& segment, const geo::Position_t& position)
{
    if (segment.mBlocks.empty())
        segment.CreatePointBlock();
    else if (segment.mBlocks.back().mPolyline.size() >= gcTrackLineBlockSize)
    {
        TrackLinePointBlock_t& full = segment.mBlocks.back();
        full.mBox = geo::Box_t(full.mPolyline);
        const geo::Position_t repeat = *std::prev(full.mPolyline.end());
        segment.CreatePointBlock(repeat);
    }
    segment.mBlocks.back().mPolyline.push_back(position);
}
} // namespace

// Moves an iterator off the copy that opens each chunk but the first, onto the original at the end
// of the chunk before. Searches that walk the chunks directly pass their result through it, so
// that a point has one position for Equals and distance to work with.
template <class It_t> It_t Track_t::OffCopy(It_t it) const
{
    if (it.IsEnd() || it.Chunk() == mChunks.begin() || it.Point() != it.Chunk()->begin())
        return it;
    const auto before = std::prev(it.Chunk());
    return It_t(&mChunks, this, before, std::prev(before->end()));
}

// Counts the steps from a to b without the copies that open later chunks. In chunks of 100, with a
// at index 98 of the first and b at index 3 of the second, 2 points remain in a's chunk and 3 - 1
// = 2 follow, so 4. a must not come after b: across chunks the count would run on to the track's
// end.
template <class It_t> int Track_t::DistanceImpl(const It_t& a, const It_t& b) const
{
    if (a.IsEnd())
        return 0;
    if (!b.IsEnd() && a.Chunk() == b.Chunk())
        return static_cast<int>(std::distance(a.Point(), b.Point()));
    long count = 0;
    auto chunk = a.Chunk();
    if (a.Point() != chunk->begin())
    {
        count += std::distance(a.Point(), chunk->end());
        ++chunk;
    }
    for (; chunk != mChunks.end() && chunk != b.Chunk(); ++chunk)
        count += static_cast<long>(chunk->size()) - (chunk == mChunks.begin() ? 0 : 1);
    if (!b.IsEnd() && chunk != mChunks.end())
        count += std::distance(chunk->begin(), b.Point()) - 1;
    return static_cast<int>(count);
}

int Track_t::distance(const iterator& a, const iterator& b) const
{
    return DistanceImpl(a, b);
}

int Track_t::distance(const const_iterator& a, const const_iterator& b) const
{
    return DistanceImpl(a, b);
}

// Returns whole chunks whose box meets the search box, not points. The list can be handed to the
// ClosestPoint overload that takes one, for repeated lookups. It holds iterators into mChunks,
// which go stale when DeFrag or an erase removes a chunk.
std::vector<Track_t::Chunks_t::const_iterator> Track_t::ClosestPoints(const geo::Position_t& pos,
                                                                      geo::Semidiff_t extent) const
{
    const geo::Box_t box = BoxAround(pos, geo::Semidiff_t(extent.Value() / 2));
    std::vector<Chunks_t::const_iterator> chunks;
    for (auto chunk = Chunks().begin(); chunk != mChunks.end(); ++chunk)
        if (chunk->Stats().mBox.Overlaps(box))
            chunks.push_back(chunk);
    return chunks;
}

namespace
{
// The point of the chunk's first leg whose times hold t: of a leg that t falls strictly
// inside, the end nearer the position in whole metres (the first on a tie); of a leg that
// starts at t, its end. The chunk's end when no leg holds it.
TrackSegment_t::const_iterator PointAtTime(const TrackSegment_t& chunk, const geo::Position_t& pos,
                                           glo::Time_t t)
{
    if (chunk.size() < 2)
        return chunk.end();
    for (auto a = chunk.begin(), b = std::next(a); b != chunk.end(); ++a, ++b)
    {
        if (!a->mTime.IsKnown() || !b->mTime.IsKnown())
            continue;
        if (a->mTime.Value() < t && t < b->mTime.Value())
        {
            // Distances of 12.9 and 12.1 both become 12, so the first end is taken.
            const double toA = std::trunc(geo::Distance(a->Position(), pos));
            const double toB = std::trunc(geo::Distance(b->Position(), pos));
            return toB < toA ? b : a;
        }
        // The time of the chunk's last point is not matched here; the next chunk opens with a copy
        // of that point and can match it as the start of a leg.
        if (a->mTime.Value() == t)
            return b;
    }
    return chunk.end();
}
} // namespace

// The position only narrows the search to nearby chunks; the time picks the leg. The first of
// those chunks in track order with a leg for t wins, even if a later one passes closer.
Track_t::const_iterator Track_t::ClosestPoint(const geo::Position_t& pos, glo::Time_t t) const
{
    for (const Chunks_t::const_iterator chunk :
         ClosestPoints(pos, geo::Semidiff_t(gcClosestExtent)))
    {
        const auto found = PointAtTime(*chunk, pos, t);
        if (found != chunk->end())
            return OffCopy(const_iterator(&mChunks, this, chunk, found));
    }
    return end();
}

Track_t::const_iterator
Track_t::ClosestPoint(const geo::Position_t& pos, glo::Time_t t,
                      const std::vector<Chunks_t::const_iterator>& among) const
{
    const geo::Box_t box = BoxAround(pos, geo::Semidiff_t(gcClosestExtent / 2));
    for (const Chunks_t::const_iterator chunk : among)
    {
        if (!chunk->Stats().mBox.Overlaps(box))
            continue;
        const auto found = PointAtTime(*chunk, pos, t);
        if (found != chunk->end())
            return OffCopy(const_iterator(&mChunks, this, chunk, found));
    }
    return end();
}

Track_t::const_iterator Track_t::ClosestPoint(const geo::Circle_t& circle) const
{
    return const_cast<Track_t*>(this)->ClosestPoint(circle, nullptr);
}

// Finds the nearest among the points inside the circle and the ends of legs that cross it. Such an
// end may lie outside: with a radius of 50, ends 80 and 60 away and the leg passing at 30, the end
// at 60 wins unless a nearer point turns up. selection is left untouched when nothing is found.
Track_t::iterator Track_t::ClosestPoint(const geo::Circle_t& circle, TrackSelection* selection)
{
    LazyLoadSegments();
    const geo::Box_t box = BoxAround(circle.Centre(), circle.Radius());
    const double radius = RadiusMetres(circle);
    iterator result = end();
    double best = 0;
    const auto offer = [&](Chunks_t::iterator chunk, TrackSegment_t::iterator point,
                           double distance, TrackSelection kind)
    {
        // The first offer is taken as it is, later ones only when strictly nearer, so a tie keeps
        // the earlier point.
        if (!result.IsEnd() && !(distance < best))
            return;
        result = iterator(&mChunks, this, chunk, point);
        best = distance;
        if (selection != nullptr)
            *selection = kind;
    };
    for (auto chunk = mChunks.begin(); chunk != mChunks.end(); ++chunk)
    {
        if (!chunk->Stats().mBox.Overlaps(box))
            continue;
        for (auto a = chunk->begin(); a != chunk->end(); ++a)
        {
            const double d = geo::Distance(a->Position(), circle.Centre());
            if (d < radius)
            {
                offer(chunk, a, d, ePointInCircle);
                // The leg from here needs no test: its end is either inside and offered in its own
                // turn, or farther away than this point.
                continue;
            }
            const auto b = std::next(a);
            // The leg onward from a chunk's last point is tested in the next chunk, from the copy
            // that opens it.
            if (b == chunk->end())
                break;
            double crossTrack = 0;
            if (LegCrosses(a->Position(), b->Position(), circle, crossTrack))
            {
                offer(chunk, a, d, eLegStart);
                offer(chunk, b, geo::Distance(b->Position(), circle.Centre()), eLegEnd);
            }
        }
    }
    return OffCopy(result);
}

std::pair<Track_t::const_iterator, double> Track_t::ClosestLine(const geo::Circle_t& circle) const
{
    const auto found = const_cast<Track_t*>(this)->ClosestLine(circle);
    return {found.first, found.second};
}

// Returns the start of the nearest leg and the distance to it in metres. Without a hit the
// iterator is end() and the distance 0, so callers must test the iterator.
std::pair<Track_t::iterator, double> Track_t::ClosestLine(const geo::Circle_t& circle)
{
    LazyLoadSegments();
    const geo::Box_t box = BoxAround(circle.Centre(), circle.Radius());
    const double radius = RadiusMetres(circle);
    iterator result = end();
    double best = 0;
    for (auto chunk = mChunks.begin(); chunk != mChunks.end(); ++chunk)
    {
        if (chunk->size() < 2 || !chunk->Stats().mBox.Overlaps(box))
            continue;
        for (auto a = chunk->begin(), b = std::next(a); b != chunk->end(); ++a, ++b)
        {
            double crossTrack = 0;
            double candidate = -1;
            if (LegCrosses(a->Position(), b->Position(), circle, crossTrack))
                candidate = crossTrack;
            else
            {
                // When the foot is off the leg the nearer end counts: ends 70 and 45 away with a
                // radius of 50 give 45.
                const double h = std::min(geo::Distance(a->Position(), circle.Centre()),
                                          geo::Distance(b->Position(), circle.Centre()));
                if (h <= radius)
                    candidate = h;
            }
            if (candidate >= 0 && (result.IsEnd() || candidate < best))
            {
                result = iterator(&mChunks, this, chunk, a);
                best = candidate;
            }
        }
    }
    return {OffCopy(result), best};
}

// Tests the drawn line instead of the chunks, skipping whole blocks by their box. Each block
// repeats the last position of the one before, so legs between blocks are covered, while the gap
// between two segments belongs to neither and is not tested.
bool Track_t::IntersectsWith(const geo::Circle_t& circle) const
{
    const geo::Box_t box = BoxAround(circle.Centre(), circle.Radius());
    const double radius = RadiusMetres(circle);
    for (const TrackLineSegment_t& segment : TrackLine().mSegments)
        for (const TrackLinePointBlock_t& block : segment.mBlocks)
        {
            if (!block.mBox.Overlaps(box))
                continue;
            for (auto p = block.mPolyline.begin(); p != block.mPolyline.end(); ++p)
            {
                if (geo::Distance(*p, circle.Centre()) < radius)
                    return true;
                double crossTrack = 0;
                const auto next = std::next(p);
                if (next != block.mPolyline.end() && LegCrosses(*p, *next, circle, crossTrack))
                    return true;
            }
        }
    return false;
}

Track_t::const_iterator Track_t::PointAtOrGreaterThanTimeOffset(const glo::TimeSpan_t& offset) const
{
    glo::TimeSpan_t found;
    return PointAtOrGreaterThanTimeOffset(offset, found);
}

// Offsets add up the elapsed times of the chunks, and the clock restarts from before in each. With
// 60 seconds in the first chunk and points at 60, 70 and 80 in the second, offset 75 gives the
// point at 80. found is set only on success.
Track_t::const_iterator Track_t::PointAtOrGreaterThanTimeOffset(const glo::TimeSpan_t& offset,
                                                                glo::TimeSpan_t& found) const
{
    double before = 0;
    for (auto chunk = ChunkAtOffset(Chunks(), mChunks.begin(), offset.Seconds(), before);
         chunk != mChunks.end();
         chunk = NextChunkAtOffset(mChunks, chunk, offset.Seconds(), before))
    {
        ChunkClock_t clock(before);
        for (auto point = chunk->begin(); point != chunk->end(); ++point)
        {
            if (!point->mTime.IsKnown())
                continue;
            const double at = clock.Offset(*point);
            if (at >= offset.Seconds())
            {
                found = glo::TimeSpan_t(at);
                return OffCopy(const_iterator(&mChunks, this, chunk, point));
            }
        }
    }
    return end();
}

Track_t::const_iterator Track_t::PointAtOrLessThanTimeOffset(const glo::TimeSpan_t& offset) const
{
    glo::TimeSpan_t found;
    return PointAtOrLessThanTimeOffset(offset, found);
}

Track_t::const_iterator Track_t::PointAtOrLessThanTimeOffset(const glo::TimeSpan_t& offset,
                                                             glo::TimeSpan_t& found) const
{
    if (offset.Seconds() < 0)
        return end();
    double before = 0;
    for (auto chunk = ChunkAtOffset(Chunks(), mChunks.begin(), offset.Seconds(), before);
         chunk != mChunks.end();
         chunk = NextChunkAtOffset(mChunks, chunk, offset.Seconds(), before))
    {
        ChunkClock_t clock(before);
        auto previous = chunk->begin();
        double previousAt = before;
        for (auto point = chunk->begin(); point != chunk->end(); ++point)
        {
            if (!point->mTime.IsKnown())
                continue;
            const double at = clock.Offset(*point);
            // Checked ahead of the comparison below, so a point that rounding puts just past the
            // offset is still returned instead of the one before it.
            if (std::fabs(at - offset.Seconds()) < gcSameOffset)
            {
                found = glo::TimeSpan_t(at);
                return OffCopy(const_iterator(&mChunks, this, chunk, point));
            }
            // previous is the last timed point not past the offset: with points at 60, 70 and 80,
            // offset 75 gives 70.
            if (at > offset.Seconds())
            {
                found = glo::TimeSpan_t(previousAt);
                return OffCopy(const_iterator(&mChunks, this, chunk, previous));
            }
            previous = point;
            previousAt = at;
        }
    }
    return end();
}

glo::Optional_t<glo::TimeSpan_t> Track_t::FindTimeIntoTrackByDistance(double metres) const
{
    if (metres == 0)
        return glo::TimeSpan_t(0);
    double before = 0;
    auto chunk = Chunks().begin();
    // Chunks that end short of the distance are skipped whole; a distance past the track's end
    // gives no time.
    for (; chunk != mChunks.end() && before + chunk->Stats().mDistance < metres; ++chunk)
        before += chunk->Stats().mDistance;
    if (chunk == mChunks.end())
        return {};
    double s = before;
    double c = before;
    auto e = chunk->begin();
    // Leaves e on the end of the leg that reaches the distance, with c the distance at e and s the
    // distance at the leg's start.
    for (auto next = std::next(e); c < metres && next != chunk->end(); ++next)
    {
        s = c;
        c += geo::Semidiff_t(e->Position(), next->Position()).Value() * geo::gcMetresPerSemicircle;
        e = next;
    }
    // A range leaves out its end, so the one up to atE stops at the start of the leg, and afterE
    // is needed to take in e itself.
    const const_iterator atE = OffCopy(const_iterator(&mChunks, this, chunk, e));
    const_iterator afterE = atE;
    ++afterE;
    const_iterator legStart = atE;
    if (!legStart.Equals(begin()))
        --legStart;
    // One point has taken no time, though its range statistics know none.
    const glo::Optional_t<glo::TimeSpan_t> t1 =
        legStart.Equals(begin()) && legStart->mTime.IsKnown()
            ? glo::Optional_t<glo::TimeSpan_t>(glo::TimeSpan_t(0))
            : Stats(begin(), atE).mElapsedTime;
    const glo::Optional_t<glo::TimeSpan_t> t2 = Stats(begin(), afterE).mElapsedTime;
    if (!t1.IsKnown() || !t2.IsKnown())
        return {};
    // A leg of no length ends where it starts: the time at its end.
    const double w = c == s ? 1.0 : (metres - s) / (c - s);
    // For 130 m on a leg from 100 m at 20 s to 150 m at 30 s, w is 0.6 and the result 0.4 * 20 +
    // 0.6 * 30 = 26 s.
    return glo::TimeSpan_t((1 - w) * t1.Value().Seconds() + w * t2.Value().Seconds());
}

// True only when a comes strictly before b on the same track; equal iterators, an end or different
// owners give false. It walks forward from a, so the cost grows with the points or chunks passed.
bool Track_t::InOrder(const const_iterator& a, const const_iterator& b)
{
    if (a.Owner() != b.Owner() || a.IsEnd() || b.IsEnd() || a.Equals(b))
        return false;
    if (a.Chunk() == b.Chunk())
    {
        for (auto point = a.Point(); point != a.Chunk()->end(); ++point)
            if (point == b.Point())
                return true;
        return false;
    }
    for (auto chunk = std::next(a.Chunk()); chunk != a.Owner()->mChunks.end(); ++chunk)
        if (chunk == b.Chunk())
            return true;
    return false;
}

std::optional<geo::Vector_t> Track_t::LegVector(const_iterator it) const
{
    glo::Assert(!it.IsEnd(), __FILE__, __LINE__);
    const_iterator next = it;
    ++next;
    if (next.IsEnd())
        return std::nullopt;
    return geo::Vector_t(geo::Line_t(it->Position(), next->Position()));
}

void Track_t::StartingLine(const StartingLine_t& line)
{
    mStartingLine = line;
    if (!mSummaryValid)
        return;
    geo::Box_t box(line.first, line.second);
    box.Minimize();
    mBoundingBox = mBoundingBox.Union(box);
}

const TrackLine_t& Track_t::TrackLine(const double& scale) const
{
    // From the coarsest level down, the first threshold below the scale wins: 3000 misses 8000 but
    // passes 2500, which gives the spacing of 100. A scale of 800 or less gets the full line.
    for (int level = eZoomFar; level >= eZoomNear; --level)
        if (scale > gcZoomScale[level])
        {
            if (mZoomLines[level].empty())
                UpdateZoomLine(static_cast<TrackZoomLevel_t>(level));
            return mZoomLines[level];
        }
    return TrackLine();
}

void Track_t::UpdateZoomLine(TrackZoomLevel_t level) const
{
    glo::Assert(level < eZoomLevels, __FILE__, __LINE__);
    TrackLine_t& zoom = mZoomLines[level];
    zoom.clear();
    for (const TrackLineSegment_t& full : TrackLine().mSegments)
    {
        // Each segment has its own filter, so thinning does not join two segments, while the
        // blocks of one segment run through it as a single line.
        geo::FilteredPolyline_t filtered(gcZoomSpacing[level]);
        bool firstBlock = true;
        for (const TrackLinePointBlock_t& block : full.mBlocks)
        {
            auto position = block.mPolyline.begin();
            // Later blocks open with a repeat of the position before, which must not enter the
            // filter twice.
            if (!firstBlock && position != block.mPolyline.end())
                ++position;
            firstBlock = false;
            for (; position != block.mPolyline.end(); ++position)
                filtered.push_back(*position);
        }
        if (filtered.size() >= gcTrackLineBlockSize)
        {
            TrackLineSegment_t segment;
            for (const geo::Position_t& position : filtered)
                AppendBlocked(segment, position);
            // AppendBlocked sets the box of a block only when it begins the next one, so the last
            // block gets its box here.
            TrackLinePointBlock_t& last = segment.mBlocks.back();
            last.mBox = geo::Box_t(last.mPolyline);
            zoom.push_back(segment);
        }
        else
            zoom.push_back(TrackLineSegment_t(filtered));
    }
}

void Track_t::SetTrackToMapElevation(const HeightIntf_t& height)
{
    LazyLoadSegments();
    // Every point of every chunk, continuation copies too: they take the same values as the
    // points they repeat, and each chunk's statistics are recomputed once.
    for (TrackSegment_t& chunk : mChunks)
    {
        for (Trackpoint_t& point : chunk)
        {
            const glo::Optional_t<double> depth = height.Depth(point.Position());
            // Depth wins: a point with a known depth loses its altitude. Where the source knows
            // neither, the point keeps its old values.
            const glo::Optional_t<double> altitude =
                depth.IsKnown() ? glo::Optional_t<double>() : height.Elevation(point.Position());
            if (!depth.IsKnown() && !altitude.IsKnown())
                continue;
            point.mDepth = depth;
            point.mAltitude = altitude;
        }
        chunk.RecalcStats();
    }
    InvalidateTrackLines();
    mSegmentsChanged = true;
    // The chunks' statistics are already current at this point, ahead of the track's own.
    RecalcStats();
    mMetaValid = false;
}
} // namespace odb
