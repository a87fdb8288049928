/*
 * Presents a track's points as one sequence although they lie in chunks whose heads repeat the
 * point before, and keeps those repeats true while points are edited. Reading goes through begin()
 * and the iterator operators, which load the points on demand and step over the copies. An edit
 * changes the chunks, mends the copies at the seams, drops the display lines and deals with the
 * cached totals. push_back and reverse only mark the totals stale, so the next getter recomputes
 * them, while insert, update, erase and splice recompute at once.
 */
#include "ODB/tracks/odb_Track.h"

#include "GLO/glo_Exception.h"
#include "ODB/tracks/odb_TrackFilter.h"

#include <algorithm>

namespace odb
{
namespace
{
// Counts the continuation copy: 250 points packed without segment breaks give chunks of 100, 100
// and 52, which hold 100, 99 and 51 points of their own.
constexpr std::size_t gcTrackChunkSize = 100;

// The point after the continuation copy heading a chunk; end() when the chunk holds nothing
// else.
template <class Chunk_t> auto AfterCopy(Chunk_t& chunk)
{
    return chunk.empty() ? chunk.end() : std::next(chunk.begin());
}
} // namespace

// Moves to the next point and stays put at the end. The loop is needed because a chunk holding
// only its copy yields its end() from AfterCopy and has to be passed over as well.
template <class ChunkIt_t, class PointIt_t, class Chunks_p>
Track_t::BasicIterator_t<ChunkIt_t, PointIt_t, Chunks_p>&
Track_t::BasicIterator_t<ChunkIt_t, PointIt_t, Chunks_p>::operator++()
{
    if (IsEnd())
        return *this;
    ++mPoint;
    while (mPoint == mChunk->end())
    {
        if (++mChunk == mChunks->end())
        {
            mPoint = PointIt_t();
            return *this;
        }
        mPoint = AfterCopy(*mChunk);
    }
    return *this;
}

// Moves to the point before. At the first point it stays there, and from the end it goes to the
// last point, or stays when there is none.
template <class ChunkIt_t, class PointIt_t, class Chunks_p>
Track_t::BasicIterator_t<ChunkIt_t, PointIt_t, Chunks_p>&
Track_t::BasicIterator_t<ChunkIt_t, PointIt_t, Chunks_p>::operator--()
{
    if (IsEnd())
    {
        if (mTrack->empty())
            return *this;
        // The chunk list may still be unloaded when the count says there are points, and std::prev
        // needs a chunk to land on.
        mTrack->LazyLoadSegments();
        mChunk = std::prev(mChunks->end());
        while (mChunk->empty() && mChunk != mChunks->begin())
            --mChunk;
        if (mChunk->empty())
        {
            mChunk = mChunks->end();
            return *this;
        }
        mPoint = std::prev(mChunk->end());
        return *this;
    }
    const bool firstChunk = mChunk == mChunks->begin();
    if (firstChunk && mPoint == mChunk->begin())
        return *this;
    // Stepping back inside a later chunk is allowed only while the point before is not the copy.
    // With chunks A B C and C D E, going back from E gives D, but going back from D leaves the
    // chunk and gives the C of the first one.
    if (!firstChunk && mPoint != mChunk->begin() && std::prev(mPoint) != mChunk->begin())
    {
        --mPoint;
        return *this;
    }
    if (firstChunk)
    {
        --mPoint;
        return *this;
    }
    // Onto the point the continuation copy repeats.
    --mChunk;
    mPoint = std::prev(mChunk->end());
    return *this;
}

// Skips whole chunks instead of single points and stops at the end when n is too large. With
// chunks A B C and C D E, A + 4 finds two points after A, takes off three, jumps to C and steps to
// D, then moves the remaining one to E.
template <class ChunkIt_t, class PointIt_t, class Chunks_p>
Track_t::BasicIterator_t<ChunkIt_t, PointIt_t, Chunks_p>
Track_t::BasicIterator_t<ChunkIt_t, PointIt_t, Chunks_p>::operator+(unsigned long n) const
{
    BasicIterator_t moved = *this;
    while (n > 0 && !moved.IsEnd())
    {
        const auto after =
            static_cast<unsigned long>(std::distance(moved.mPoint, moved.mChunk->end())) - 1;
        if (n <= after)
        {
            std::advance(moved.mPoint, n);
            return moved;
        }
        // The extra one is the step over the seam, which ++ makes from the chunk's last point.
        n -= after + 1;
        moved.mPoint = std::prev(moved.mChunk->end());
        ++moved;
    }
    return moved;
}

// The mirror of operator+, except that a too large n stops at the first point. With chunks A B C
// and C D E, E - 3 has one point before it in its chunk, takes off two while crossing to C, and
// moves the last one to B.
template <class ChunkIt_t, class PointIt_t, class Chunks_p>
Track_t::BasicIterator_t<ChunkIt_t, PointIt_t, Chunks_p>
Track_t::BasicIterator_t<ChunkIt_t, PointIt_t, Chunks_p>::operator-(unsigned long n) const
{
    BasicIterator_t moved = *this;
    if (n > 0 && moved.IsEnd())
    {
        // The step from the end onto the last point uses up one of n.
        --moved;
        --n;
    }
    while (n > 0 && !moved.IsEnd())
    {
        const bool firstChunk = moved.mChunk == moved.mChunks->begin();
        const auto head = firstChunk ? moved.mChunk->begin() : AfterCopy(*moved.mChunk);
        const auto before = static_cast<unsigned long>(std::distance(head, moved.mPoint));
        if (n <= before)
        {
            std::advance(moved.mPoint, -static_cast<long>(n));
            return moved;
        }
        if (firstChunk)
        {
            moved.mPoint = head;
            return moved;
        }
        n -= before + 1;
        moved.mPoint = head;
        --moved;
    }
    return moved;
}

// All end positions are equal whatever their point iterator holds; comparing point iterators would
// be meaningless there. Both iterators must belong to a track, since IsEnd asks the chunk list.
template <class ChunkIt_t, class PointIt_t, class Chunks_p>
bool Track_t::BasicIterator_t<ChunkIt_t, PointIt_t, Chunks_p>::Equals(
    const BasicIterator_t& other) const
{
    if (IsEnd() || other.IsEnd())
        return IsEnd() == other.IsEnd();
    return mChunk == other.mChunk && mPoint == other.mPoint;
}

// The operators are defined in this source file, so both iterator kinds are instantiated here for
// other sources to link against.
template class Track_t::BasicIterator_t<Track_t::Chunks_t::iterator, TrackSegment_t::iterator,
                                        Track_t::Chunks_t*>;
template class Track_t::BasicIterator_t<Track_t::Chunks_t::const_iterator,
                                        TrackSegment_t::const_iterator, const Track_t::Chunks_t*>;

Track_t::Track_t()
{
    InitFilter();
}

// Copies the chunks as they stand without loading them; the line, file id and path come along for
// a later load. The filter is owned through a unique_ptr and has to be cloned, so other must have
// one. Stale statistics are replaced by empty ones.
Track_t::Track_t(const Track_t& other)
    : mDisplay(other.mDisplay), mColor(other.mColor), mNotes(other.mNotes), mLinks(other.mLinks),
      mRecordingDevName(other.mRecordingDevName),
      mRecordingDevPartNumber(other.mRecordingDevPartNumber), mFurtherText(other.mFurtherText),
      mStartingLine(other.mStartingLine), mArea(other.mArea), mAverageSpeed(other.mAverageSpeed),
      mBoundingBox(other.mBoundingBox), mElapsedTime(other.mElapsedTime), mLength(other.mLength),
      mPointCount(other.mPointCount), mStartTime(other.mStartTime), mMetaValid(other.mMetaValid),
      mMeta(other.mMeta), mSummaryValid(other.mSummaryValid), mStatsValid(other.mStatsValid),
      mStats(other.mStatsValid ? other.mStats : TrackSegment_t::Stats_t()),
      mTrackLine(other.mTrackLine), mZoomLines(other.mZoomLines), mChunks(other.mChunks),
      mSegmentFileId(other.mSegmentFileId), mSegmentsChanged(other.mSegmentsChanged),
      mSegmentFilePath(other.mSegmentFilePath), mDroppedSegmentFiles(other.mDroppedSegmentFiles),
      mFilter(other.mFilter->Clone()), mDeviceStats(other.mDeviceStats),
      mSonarFileName(other.mSonarFileName), mAscent(other.mAscent), mDescent(other.mDescent)
{
}

Track_t& Track_t::operator=(const Track_t& other)
{
    if (this != &other)
    {
        // All that can throw happens while the copy is made; the move after it cannot, so a failed
        // assignment leaves this track as it was.
        Track_t copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Defaulted here, where the filter type is complete, as the unique_ptr needs for deletion.
// Iterators hold the address of the chunk list, so those taken before a move still refer to the
// old track.
Track_t::Track_t(Track_t&&) noexcept = default;
Track_t& Track_t::operator=(Track_t&&) noexcept = default;
Track_t::~Track_t() = default;

// Expects the points from some point in first up to last to be gone and the chunks between to be
// erased. If A B C and C D E lose B, C and D, the second copy becomes A, giving A and A E.
void Track_t::RejoinAfterMove(Chunks_t::iterator first, iterator last)
{
    if (!last.IsEnd())
    {
        TrackSegment_t& lastChunk = *last.Chunk();
        // The copy heading last's chunk repeated a point that has moved away.
        if (first->empty())
            lastChunk.pop_front();
        else
            lastChunk.update(lastChunk.begin(), first->back());
    }
    // A later chunk left with its copy alone has no point of its own. Dropping it keeps the seam
    // true, because the next chunk's copy was just set to that same point.
    if (first->empty() || (first != mChunks.begin() && first->size() <= 1))
        mChunks.erase(first);
}

void Track_t::Color(Color_t color)
{
    mColor = color == 0 ? gcDefaultColor : color;
}

void Track_t::InitFilter()
{
    mFilter = std::make_unique<NullFilter_t>();
}

double Track_t::Length() const
{
    if (!mSummaryValid)
        RecalcStats();
    return mLength;
}

// The reference is to the cached member, so it shows later recalculations and is no snapshot.
const geo::Box_t& Track_t::BoundingBox() const
{
    if (!mSummaryValid)
        RecalcStats();
    return mBoundingBox;
}

const glo::Optional_t<glo::Time_t>& Track_t::StartTime() const
{
    if (!mSummaryValid)
        RecalcStats();
    return mStartTime;
}

const glo::Optional_t<glo::TimeSpan_t>& Track_t::ElapsedTime() const
{
    if (!mSummaryValid)
        RecalcStats();
    return mElapsedTime;
}

glo::Optional_t<glo::Time_t> Track_t::EndTime() const
{
    if (empty())
        return {};
    LazyLoadSegments();
    return mChunks.empty() ? glo::Optional_t<glo::Time_t>() : mChunks.back().EndTime();
}

const glo::Optional_t<double>& Track_t::Ascent() const
{
    if (!mSummaryValid)
        RecalcStats();
    return mAscent;
}

const glo::Optional_t<double>& Track_t::Descent() const
{
    if (!mSummaryValid)
        RecalcStats();
    return mDescent;
}

bool Track_t::MetaFlag(MetaFlag_t flag) const
{
    if (!mMetaValid)
        RecalcMetaData();
    return mMeta[flag];
}

// An empty track is answered from the count without a load. The count is read again afterwards, so
// a load that brings it to zero gives false and no exception.
bool Track_t::HasFirstPoint() const
{
    if (empty())
        return false;
    LazyLoadSegments();
    if (mChunks.empty() && !empty())
        throw glo::Exception_t(__FILE__, __LINE__, L"", "", false);
    return !mChunks.empty() && !mChunks.front().empty();
}

Track_t::iterator Track_t::begin()
{
    if (!HasFirstPoint())
        return end();
    return iterator(&mChunks, this, mChunks.begin(), mChunks.front().begin());
}

Track_t::iterator Track_t::end()
{
    LazyLoadSegments();
    return iterator(&mChunks, this, mChunks.end(), TrackSegment_t::iterator());
}

Track_t::const_iterator Track_t::begin() const
{
    if (!HasFirstPoint())
        return end();
    return const_iterator(&mChunks, this, mChunks.cbegin(), mChunks.front().begin());
}

Track_t::const_iterator Track_t::end() const
{
    LazyLoadSegments();
    return const_iterator(&mChunks, this, mChunks.cend(), TrackSegment_t::const_iterator());
}

// Walks from the first chunk on each call, so going through a track is cheaper with an iterator
// than with rising indexes.
const Trackpoint_t& Track_t::operator[](unsigned long index) const
{
    if (index >= mPointCount)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    return *(begin() + index);
}

const Track_t::Chunks_t& Track_t::Chunks() const
{
    LazyLoadSegments();
    return mChunks;
}

// Breaks chunks by size only; unlike push_back it ignores the new segment flag and touches no
// track state.
void AppendPacked(Track_t::Chunks_t& chunks, const Trackpoint_t& point)
{
    if (chunks.empty())
        chunks.emplace_back();
    else if (chunks.back().size() >= gcTrackChunkSize)
        chunks.emplace_back(chunks.back().back());
    chunks.back().push_back(point);
}

void Track_t::push_back(const Trackpoint_t& point)
{
    // Must come before InvalidateTrackLines: until the points are loaded, the display line is what
    // holds their positions.
    LazyLoadSegments();
    if (mChunks.empty())
        mChunks.emplace_back();
    else if (point.mNewSegment || mChunks.back().size() >= gcTrackChunkSize)
        mChunks.emplace_back(mChunks.back().back());
    mChunks.back().push_back(point);
    InvalidateTrackLines();
    mSegmentsChanged = true;
    UpdateMetaData(point);
    ++mPointCount;
    // Only marked stale, so that appending many points does not recompute the totals for each one.
    mSummaryValid = false;
    mStatsValid = false;
}

void Track_t::PointsChanged()
{
    InvalidateTrackLines();
    mSegmentsChanged = true;
    RecalcStats();
}

// Inserts before pos. As pos is never on a copy, the chunk keeps both its head and its last point,
// and no seam needs mending. The returned iterator stands on the new point.
Track_t::iterator Track_t::insert(iterator pos, const Trackpoint_t& point)
{
    LazyLoadSegments();
    if (pos.IsEnd())
    {
        push_back(point);
        RecalcStats();
        return --end();
    }
    const auto inserted = pos.Chunk()->insert(pos.Point(), point);
    PointsChanged();
    // A new point can only turn flags on, so the flags need no full rescan.
    UpdateMetaData(point);
    return iterator(&mChunks, this, pos.Chunk(), inserted);
}

// pos must not be the end. With chunks A B C and C D, replacing C by X has to give A B X and X D.
void Track_t::update(iterator pos, const Trackpoint_t& point)
{
    pos.Chunk()->update(pos.Point(), point);
    // The continuation copy of the next chunk repeats a chunk's last point.
    const auto next = std::next(pos.Chunk());
    if (std::next(pos.Point()) == pos.Chunk()->end() && next != mChunks.end())
        next->update(next->begin(), point);
    PointsChanged();
    // The old point may have been the last one with some value, and a flag can only be cleared by
    // a rescan.
    mMetaValid = false;
}

void Track_t::AfterRangeChange()
{
    PointsChanged();
    mMetaValid = false;
    if (DeFragNeeded())
        DeFrag();
}

// Returns the point after the erased range, or the end when nothing follows it.
Track_t::iterator Track_t::erase(iterator first, iterator last)
{
    // The device's totals override the computed ones and would go on describing the points now
    // erased.
    mDeviceStats.MakeUnknown();
    iterator after = ErasePoints(first, last);
    // Holds on to the last point kept before the gap; when the gap is at the start there is none,
    // and begin() is the answer.
    const bool atBegin = after == begin();
    if (!atBegin)
        --after;
    PointsChanged();
    mMetaValid = false;
    if (DeFragNeeded())
    {
        // Chunks move under the iterator: find its point again by its index.
        unsigned long index = 0;
        // Has to be counted before DeFrag. Erasing points 2 and 3 of five leaves after on point 1,
        // so the index is 1 and begin() + 2 is the old point 4.
        if (!atBegin)
            for (const_iterator i = begin(); !(i == const_iterator(after)); ++i)
                ++index;
        DeFrag();
        return atBegin ? begin() : begin() + index + 1;
    }
    return atBegin ? begin() : ++after;
}

// Moves the points from first up to last out of other and in front of pos. They all go into the
// one chunk of pos, however many they are; AfterRangeChange then repacks if DeFragNeeded says so.
void Track_t::splice(iterator pos, Track_t& other, iterator first, iterator last)
{
    LazyLoadSegments();
    if (other.empty() || first == last)
        return;
    if (pos.IsEnd())
    {
        if (mChunks.empty())
            mChunks.emplace_back();
        // The track's end has no chunk to splice into, so the end of the last chunk stands in for
        // it.
        pos = iterator(&mChunks, this, std::prev(mChunks.end()), mChunks.back().end());
    }
    TrackSegment_t& target = *pos.Chunk();
    const auto firstChunk = first.Chunk();
    // Here last stays behind in the chunk, so the chunk's last point and the copy of it in the
    // next chunk remain right.
    if (!last.IsEnd() && first.Chunk() == last.Chunk())
        target.splice(pos.Point(), *firstChunk, first.Point(), last.Point());
    else
    {
        auto chunk = firstChunk;
        target.splice(pos.Point(), *chunk, first.Point(), chunk->end());
        for (++chunk; chunk != last.Chunk();)
        {
            // The copy is left behind, otherwise its point would arrive twice; it goes when the
            // emptied chunk is erased.
            target.splice(pos.Point(), *chunk, AfterCopy(*chunk), chunk->end());
            chunk = other.mChunks.erase(chunk);
        }
        if (!last.IsEnd())
            target.splice(pos.Point(), *last.Chunk(), AfterCopy(*last.Chunk()), last.Point());
        other.RejoinAfterMove(firstChunk, last);
    }
    other.AfterRangeChange();
    AfterRangeChange();
}

// Rebuilds the chunks from a flat list, since every seam and copy changes. The metadata flags and
// the count stay valid because the points are the same.
void Track_t::reverse()
{
    LazyLoadSegments();
    std::vector<Trackpoint_t> points;
    points.reserve(mPointCount);
    ForEachPoint(mChunks, [&points](const Trackpoint_t& point) { points.push_back(point); });
    // Each segment now begins at what was its last point: a point takes the flag of the one
    // that followed it, and the old last point, now the first, the flag of the old first.
    if (!points.empty())
    {
        // Saved first because the loop overwrites it. If A and C start segments in A B C D, the
        // flags move to B and D, and the reversed order D C B A has the segments D C and B A.
        const bool first = points.front().mNewSegment;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            points[i].mNewSegment = points[i + 1].mNewSegment;
        points.back().mNewSegment = first;
    }
    std::reverse(points.begin(), points.end());
    mChunks.clear();
    // Follows push_back's chunking rule, but calling push_back would count the points a second
    // time.
    for (const Trackpoint_t& point : points)
    {
        if (mChunks.empty())
            mChunks.emplace_back();
        else if (point.mNewSegment || mChunks.back().size() >= gcTrackChunkSize)
            mChunks.emplace_back(mChunks.back().back());
        mChunks.back().push_back(point);
    }
    InvalidateTrackLines();
    mSegmentsChanged = true;
    // The start time and the other summary values describe the old direction.
    mSummaryValid = false;
    mStatsValid = false;
}

// Drops the points and what is derived from them; notes, links, colour and other attributes stay.
void Track_t::clear()
{
    mArea = 0;
    mAverageSpeed.MakeUnknown();
    mBoundingBox = geo::Box_t();
    mElapsedTime.MakeUnknown();
    mLength = 0;
    mPointCount = 0;
    mStartTime.MakeUnknown();
    mSummaryValid = false;
    mStatsValid = false;
    InvalidateTrackLines();
    mChunks.clear();
    mSegmentsChanged = true;
}

// Each entry removes one match at most, so a link held twice needs naming twice. The argument must
// not be this track's own list, which shrinks during the loop.
void Track_t::RemoveLinks(const Links_t& links)
{
    std::vector<std::wstring>& own = mLinks.Vector();
    for (const std::wstring& link : links.Vector())
    {
        const auto found = std::find(own.begin(), own.end(), link);
        if (found != own.end())
            own.erase(found);
    }
}

// Leaves the cached totals and their valid flags alone.
void Track_t::PositionDataChanged()
{
    InvalidateTrackLines();
    mSegmentsChanged = true;
}

// Empties the zoom lines but keeps their number, so a zoom level remains a valid index. An empty
// line is the sign to build it again.
void Track_t::InvalidateTrackLines() const
{
    mTrackLine.clear();
    for (TrackLine_t& line : mZoomLines)
        line.clear();
}

void Track_t::RecalcMetaData() const
{
    mMeta.fill(false);
    // Set before the loop, because UpdateMetaData returns at once while the flags are invalid.
    mMetaValid = true;
    for (const_iterator i = begin(); !i.IsEnd(); ++i)
        UpdateMetaData(*i);
}

// Flags only go from false to true here. While they are invalid the point can be ignored: the next
// rescan will meet it.
void Track_t::UpdateMetaData(const Trackpoint_t& point) const
{
    if (!mMetaValid)
        return;
    mMeta[eDepth] = mMeta[eDepth] || point.mDepth.IsKnown();
    mMeta[eAltitude] = mMeta[eAltitude] || point.mAltitude.IsKnown();
    mMeta[eTime] = mMeta[eTime] || point.mTime.IsKnown();
    mMeta[eTemperature] = mMeta[eTemperature] || point.mTemperature.IsKnown() ||
                          point.mWaterTemperature.IsKnown() || point.mAirTemperature.IsKnown();
    mMeta[eHeartRate] = mMeta[eHeartRate] || point.mHeartRate.IsKnown();
    mMeta[eCadence] = mMeta[eCadence] || point.mCadence.IsKnown();
    mMeta[eAmbientPressure] = mMeta[eAmbientPressure] || point.mAmbientPressure.IsKnown();
    mMeta[eBarometricPressure] = mMeta[eBarometricPressure] || point.mBarometricPressure.IsKnown();
}

void Track_t::UpdateMetaData(const_iterator first, const_iterator last) const
{
    for (; !(first == last); ++first)
        UpdateMetaData(*first);
}

// Compares chunk by chunk, so the same points cut into different chunks are unequal. Notes,
// recording device fields and device totals take no part.
bool Track_t::equal(const Track_t& other) const
{
    LazyLoadSegments();
    other.LazyLoadSegments();
    return mDisplay == other.mDisplay && mColor == other.mColor &&
           std::equal(mChunks.begin(), mChunks.end(), other.mChunks.begin(), other.mChunks.end(),
                      [](const TrackSegment_t& a, const TrackSegment_t& b)
                      { return a.equal(b); }) &&
           mLinks == other.mLinks;
}

bool Track_t::FuzzyEquals(const Track_t& other) const
{
    // Comparing the counts first settles many cases without loading either track.
    if (mPointCount != other.mPointCount)
        return false;
    LazyLoadSegments();
    other.LazyLoadSegments();
    auto theirs = other.mChunks.begin();
    for (const TrackSegment_t& chunk : mChunks)
    {
        if (theirs == other.mChunks.end() || !chunk.FuzzyEquals(*theirs))
            return false;
        ++theirs;
    }
    return mDisplay == other.mDisplay && mColor == other.mColor && mLinks == other.mLinks;
}
} // namespace odb
