#pragma once
// The value of the track table: trackpoints held in chunks of at most 100 points, the
// track's own attributes and the values derived from its points, cached behind valid flags
// and recomputed on first use, also from const members.
//
// Chunks: every chunk after the first begins with a continuation copy of the last point of
// the chunk before it, so that each chunk is a closed piece of line for its statistics. The
// track's points are the first chunk's points followed by every later chunk's points without
// its first. Appending a point that starts a new segment begins a new chunk with such a copy
// too; the segment start is the chunk's second point and keeps its flag. Iterators never
// stand on a continuation copy.
//
// Points are loaded lazily: a track read from a document with a folder keeps only its
// display line (the positions) until its points are needed, then reads the rest from its
// segment file "TrackSegments/<GUID>" beside the document, or rebuilds positions-only points
// from the line when the file is missing or does not match.
//
// Record form: docs/geographic-records.md.

#include "GEO/geo_Box.h"
#include "GEO/geo_Position.h"
#include "GEO/geo_Vector.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/core/odb_Links.h"
#include "ODB/tracks/odb_DeviceTrackStats.h"
#include "ODB/tracks/odb_TrackLine.h"
#include "ODB/tracks/odb_TrackSegment.h"
#include "ODB/tracks/odb_Trackpoint.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace thr
{
class CancelRequested_t;
class Progress_t;
} // namespace thr

namespace odb
{
class HeightIntf_t;
class Track100to143_t;
class TrackFilterIntf_t;
enum SegmentHandling_t : std::int32_t;

// Display colour of routes and tracks, 0 to 17; 0 is unset and stands for the default 9.
using Color_t = std::int32_t;
inline constexpr Color_t gcDefaultColor = 9;
inline constexpr Color_t gcLastColor = 17;

class Track_t
{
public:
    using Chunks_t = std::list<TrackSegment_t>;
    using StartingLine_t = std::pair<geo::Position_t, geo::Position_t>;
    enum TrackZoomLevel_t
    {
        eZoomNear,
        eZoomMiddle,
        eZoomFar,
        eZoomLevels
    };
    // What ClosestPoint found in a circle.
    enum TrackSelection
    {
        ePointInCircle = 0,
        eLegStart = 1,
        eLegEnd = 2
    };
    // How a reduction to a point count went.
    struct ReductionReport_t
    {
        unsigned mPasses = 0;
        // Greatest number of spans waiting at once.
        std::size_t mDepth = 0;
        // Distance tolerance of the last pass, metres.
        double mDistanceTolerance = 0;
    };

    template <class ChunkIt_t, class PointIt_t, class Chunks_p> class BasicIterator_t
    {
    public:
        BasicIterator_t() = default;
        BasicIterator_t(Chunks_p chunks, const Track_t* track, ChunkIt_t chunk, PointIt_t point)
            : mChunks(chunks), mTrack(track), mChunk(chunk), mPoint(point)
        {
        }
        // A const iterator from a plain one.
        template <class C, class P, class Q>
        BasicIterator_t(const BasicIterator_t<C, P, Q>& other)
            : mChunks(other.mChunks), mTrack(other.mTrack), mChunk(other.mChunk),
              mPoint(other.mPoint)
        {
        }

        auto& operator*() const { return *mPoint; }
        auto* operator->() const { return &*mPoint; }
        BasicIterator_t& operator++();
        BasicIterator_t& operator--();
        BasicIterator_t operator+(unsigned long n) const;
        BasicIterator_t operator-(unsigned long n) const;
        bool Equals(const BasicIterator_t& other) const;
        bool operator==(const BasicIterator_t& other) const { return Equals(other); }
        bool IsEnd() const { return mChunk == mChunks->end(); }

        ChunkIt_t Chunk() const { return mChunk; }
        PointIt_t Point() const { return mPoint; }
        const Track_t* Owner() const { return mTrack; }

    private:
        template <class C, class P, class Q> friend class BasicIterator_t;
        Chunks_p mChunks = nullptr;
        const Track_t* mTrack = nullptr;
        ChunkIt_t mChunk{};
        PointIt_t mPoint{};
    };
    using iterator = BasicIterator_t<Chunks_t::iterator, TrackSegment_t::iterator, Chunks_t*>;
    using const_iterator =
        BasicIterator_t<Chunks_t::const_iterator, TrackSegment_t::const_iterator, const Chunks_t*>;

    Track_t();
    // Takes the old track's chunks over.
    explicit Track_t(const Track100to143_t& old);
    Track_t(const Track_t& other);
    Track_t& operator=(const Track_t& other);
    Track_t(Track_t&& other) noexcept;
    Track_t& operator=(Track_t&& other) noexcept;
    ~Track_t();

    // Stored fields.
    bool Display() const { return mDisplay; }
    void Display(bool display) { mDisplay = display; }
    Color_t Color() const { return mColor; }
    // 0 stands for the default.
    void Color(Color_t color);
    const std::wstring& Notes() const { return mNotes; }
    void Notes(const std::wstring& notes) { mNotes = notes; }
    const Links_t& Links() const { return mLinks; }
    Links_t& Links() { return mLinks; }
    const glo::Optional_t<std::wstring>& RecordingDevName() const { return mRecordingDevName; }
    void RecordingDevName(const glo::Optional_t<std::wstring>& name) { mRecordingDevName = name; }
    const glo::Optional_t<std::wstring>& RecordingDevPartNumber() const
    {
        return mRecordingDevPartNumber;
    }
    void RecordingDevPartNumber(const glo::Optional_t<std::wstring>& number)
    {
        mRecordingDevPartNumber = number;
    }
    const glo::Optional_t<std::wstring>& FurtherText() const { return mFurtherText; }
    void FurtherText(const glo::Optional_t<std::wstring>& text) { mFurtherText = text; }
    const glo::Optional_t<StartingLine_t>& StartingLine() const { return mStartingLine; }
    const glo::Optional_t<std::wstring>& SonarFileName() const { return mSonarFileName; }
    void SonarFileName(const std::wstring& name) { mSonarFileName = name; }
    const glo::Optional_t<DeviceTrackStats_t>& DeviceStats() const { return mDeviceStats; }
    void DeviceStats(const glo::Optional_t<DeviceTrackStats_t>& stats) { mDeviceStats = stats; }
    const std::string& SegmentFileId() const { return mSegmentFileId; }
    const std::wstring& SegmentFilePath() const { return mSegmentFilePath; }
    // Segment files that writes beside a database file stopped naming (changed points go
    // under a new name); the database's save deletes them once its file is in place.
    const std::vector<std::wstring>& DroppedSegmentFiles() const { return mDroppedSegmentFiles; }
    void ForgetDroppedSegmentFiles() const;

    // Summary values, recomputed when stale.
    double Length() const;
    const geo::Box_t& BoundingBox() const;
    const glo::Optional_t<glo::Time_t>& StartTime() const;
    const glo::Optional_t<glo::TimeSpan_t>& ElapsedTime() const;
    glo::Optional_t<glo::Time_t> EndTime() const;
    const glo::Optional_t<double>& Ascent() const;
    const glo::Optional_t<double>& Descent() const;
    std::size_t size() const { return mPointCount; }
    bool empty() const { return mPointCount == 0; }

    // Whether some point has the value.
    bool ContainsAnyDepthInfo() const { return MetaFlag(eDepth); }
    bool ContainsAnyAltitudeInfo() const { return MetaFlag(eAltitude); }
    bool ContainsAnyTimeInfo() const { return MetaFlag(eTime); }
    bool ContainsAnyTempInfo() const { return MetaFlag(eTemperature); }
    bool ContainsAnyHeartRateInfo() const { return MetaFlag(eHeartRate); }
    bool ContainsAnyCadenceInfo() const { return MetaFlag(eCadence); }
    bool ContainsAnyAmibentPressureInfo() const { return MetaFlag(eAmbientPressure); }
    bool ContainsAnyBarometricPressureInfo() const { return MetaFlag(eBarometricPressure); }

    // Iteration; loads the points.
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    const Trackpoint_t& operator[](unsigned long index) const;
    void ValidateSegments() const { LazyLoadSegments(); }
    const Chunks_t& Chunks() const;

    // Editing.
    void push_back(const Trackpoint_t& point);
    iterator insert(iterator pos, const Trackpoint_t& point);
    void update(iterator pos, const Trackpoint_t& point);
    iterator erase(iterator first, iterator last);
    void splice(iterator pos, Track_t& other, iterator first, iterator last);
    void reverse();
    void clear();
    void RemoveLinks(const Links_t& links);

    // Caches.
    void PositionDataChanged();
    void InvalidateTrackLines() const;
    void RecalcMetaData() const;
    void UpdateMetaData(const Trackpoint_t& point) const;
    void UpdateMetaData(const_iterator first, const_iterator last) const;

    // Statistics.
    void RecalcStats() const;
    const TrackSegment_t::Stats_t& Stats() const;
    const TrackSegment_t::Stats_t& StatsNoRecalc() const;
    TrackSegment_t::Stats_t Stats(const_iterator first, const_iterator last) const;
    TrackSegment_t::Stats_t Stats(const_iterator it) const;
    bool AscentDescent(const_iterator first, const_iterator last, double& ascent,
                       double& descent) const;
    void RecalcAscentDescent() const;

    // Chunk upkeep.
    void InitFilter();
    iterator ErasePoints(iterator first, iterator last);
    iterator erase(iterator pos);
    // Under the SegmentHandling setting, or the one given.
    bool DeFragNeeded() const;
    bool DeFragNeeded(SegmentHandling_t handling) const;
    void DeFrag();
    void DeFrag(SegmentHandling_t handling);

    // Append filters and Douglas-Peucker reductions (odb_TrackReduction.cpp). A cancelled
    // reduction throws glo::Terminate_t and leaves the track consistent, with the points
    // erased so far gone.
    void ChangeFilter(const TrackFilterIntf_t& filter);
    bool FilteredAppend(const Trackpoint_t& point);
    // To at most count points from first to last, both included; last must not be end().
    // Passes with rising tolerances (the distance's from distanceTolerance, the altitude's
    // from 1.5 m, each the smallest deviation that split plus a step) until at most count
    // points are left; every pass cuts the one ranking of the points as they were, and the
    // points left out are erased once, at the end. The ranking holds about a hundred bytes per
    // point while it lasts.
    void DouglasFilter(iterator first, iterator last, unsigned count, thr::Progress_t& progress,
                       const thr::CancelRequested_t& cancel, const double& distanceTolerance,
                       ReductionReport_t* report = nullptr);
    // One pass with fixed tolerances.
    void DouglasFilter(iterator first, iterator last, const double& distanceTolerance,
                       const double& altitudeTolerance, const double& speedTolerance,
                       thr::Progress_t& progress, const thr::CancelRequested_t& cancel);
    // One pass over first to last; last follows the points erased. The minimums are the
    // smallest deviations that split, kept the number of points kept between the ends.
    void DouglasFilterRec(iterator first, iterator& last, double distanceTolerance,
                          double altitudeTolerance, double speedTolerance, double& minDistance,
                          double& minAltitude, double& minSpeed, unsigned& kept,
                          thr::Progress_t& progress, const thr::CancelRequested_t& cancel,
                          std::size_t* depth = nullptr);
    // Deviations of the points strictly between first and last from the chord: metres
    // across it, metres above the altitude chord, metres per second off the average speed.
    void CalcMaxDistanceFromLine(iterator first, iterator last, double& distance, double& altitude,
                                 double& speed, iterator& farthest) const;

    // Geometry and time queries (odb_TrackGeometry.cpp). None returns an iterator on a
    // continuation copy.
    const_iterator ClosestPoint(const geo::Position_t& pos, glo::Time_t t) const;
    // The same search over only the chunks given, in track order: the same answer when they
    // hold every chunk whose points' known times span t.
    const_iterator ClosestPoint(const geo::Position_t& pos, glo::Time_t t,
                                const std::vector<Chunks_t::const_iterator>& among) const;
    std::vector<Chunks_t::const_iterator> ClosestPoints(const geo::Position_t& pos,
                                                        geo::Semidiff_t extent) const;
    const_iterator ClosestPoint(const geo::Circle_t& circle) const;
    iterator ClosestPoint(const geo::Circle_t& circle, TrackSelection* selection);
    std::pair<const_iterator, double> ClosestLine(const geo::Circle_t& circle) const;
    std::pair<iterator, double> ClosestLine(const geo::Circle_t& circle);
    bool IntersectsWith(const geo::Circle_t& circle) const;
    const_iterator PointAtOrGreaterThanTimeOffset(const glo::TimeSpan_t& offset) const;
    const_iterator PointAtOrGreaterThanTimeOffset(const glo::TimeSpan_t& offset,
                                                  glo::TimeSpan_t& found) const;
    const_iterator PointAtOrLessThanTimeOffset(const glo::TimeSpan_t& offset) const;
    const_iterator PointAtOrLessThanTimeOffset(const glo::TimeSpan_t& offset,
                                               glo::TimeSpan_t& found) const;
    glo::Optional_t<glo::TimeSpan_t> FindTimeIntoTrackByDistance(double metres) const;
    static bool InOrder(const const_iterator& a, const const_iterator& b);
    std::optional<geo::Vector_t> LegVector(const_iterator it) const;
    // Points from a up to but not including b.
    int distance(const iterator& a, const iterator& b) const;
    int distance(const const_iterator& a, const const_iterator& b) const;
    // Joins the line into the bounding box while the summary is current.
    void StartingLine(const StartingLine_t& line);
    void SetTrackToMapElevation(const HeightIntf_t& height);

    // The full-detail display line, built when empty.
    const TrackLine_t& TrackLine() const;
    void UpdateTrackLine() const;
    // The zoom line for a scale above 800 (thresholds 800, 2500, 8000), else the full line.
    const TrackLine_t& TrackLine(const double& scale) const;
    void UpdateZoomLine(TrackZoomLevel_t level) const;

    bool equal(const Track_t& other) const;
    bool FuzzyEquals(const Track_t& other) const;

    // Fails the stream on bad data and leaves the track as it was.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;
    void LazyLoadSegments() const;
    void Duplicate();
    void Cleanup();
    // Deletes the named sonar recording when it lies inside the workspace's sonar folder.
    void CleanupSonarFile();

private:
    enum MetaFlag_t
    {
        eDepth,
        eAltitude,
        eTime,
        eTemperature,
        eHeartRate,
        eCadence,
        eAmbientPressure,
        eBarometricPressure,
        eMetaFlags
    };

    bool MetaFlag(MetaFlag_t flag) const;
    // Loads the points; whether there is a first one. Throws when points are counted but
    // none could be loaded.
    bool HasFirstPoint() const;
    void PointsChanged();
    void AfterRangeChange();
    // Mends the chunks of a track whose points from first's chunk up to last have moved.
    void RejoinAfterMove(Chunks_t::iterator first, iterator last);
    void WriteSegmentFile(const std::wstring& path) const;
    void ReadBody(doc::Input_t& in);
    bool ProfileAscentDescent(const_iterator first, const_iterator last, double& ascent,
                              double& descent) const;
    // The last steps of a reduction: lines, statistics and metadata brought up to date.
    void AfterReduction();
    template <class It_t> int DistanceImpl(const It_t& a, const It_t& b) const;
    // The point itself, moved off a continuation copy onto the chunk before.
    template <class It_t> It_t OffCopy(It_t it) const;

    bool mDisplay = true;
    Color_t mColor = gcDefaultColor;
    std::wstring mNotes;
    Links_t mLinks;
    glo::Optional_t<std::wstring> mRecordingDevName;
    glo::Optional_t<std::wstring> mRecordingDevPartNumber;
    glo::Optional_t<std::wstring> mFurtherText;
    glo::Optional_t<StartingLine_t> mStartingLine;
    mutable double mArea = 0;
    mutable glo::Optional_t<double> mAverageSpeed;
    mutable geo::Box_t mBoundingBox;
    mutable glo::Optional_t<glo::TimeSpan_t> mElapsedTime;
    mutable double mLength = 0;
    mutable std::uint32_t mPointCount = 0;
    mutable glo::Optional_t<glo::Time_t> mStartTime;
    mutable bool mMetaValid = false;
    mutable std::array<bool, eMetaFlags> mMeta{};
    mutable bool mSummaryValid = false;
    mutable bool mStatsValid = false;
    mutable TrackSegment_t::Stats_t mStats;
    mutable TrackLine_t mTrackLine;
    mutable std::vector<TrackLine_t> mZoomLines = std::vector<TrackLine_t>(eZoomLevels);
    mutable Chunks_t mChunks;
    mutable std::string mSegmentFileId;
    mutable bool mSegmentsChanged = false;
    mutable std::wstring mSegmentFilePath;
    mutable std::vector<std::wstring> mDroppedSegmentFiles;
    std::unique_ptr<TrackFilterIntf_t> mFilter;
    glo::Optional_t<DeviceTrackStats_t> mDeviceStats;
    glo::Optional_t<std::wstring> mSonarFileName;
    mutable glo::Optional_t<double> mAscent;
    mutable glo::Optional_t<double> mDescent;
};

// The folder followed by "TrackSegments/"; the folder ends with a separator.
std::wstring SegmentsFolder(const std::wstring& base);
std::wstring MakeSegmentsPath(const std::wstring& base, const std::string& id);
// Reads the point records of a segment list, taking the positions from the line; the number
// read, 0 on any failure.
std::uint32_t ReadSegments(doc::Input_t& in, const TrackLine_t& line, Track_t::Chunks_t& chunks);
// Positions-only points from the line; their number.
std::uint32_t RecreateSegments(const TrackLine_t& line, Track_t::Chunks_t& chunks);
// Visits the points of the chunks in track order, continuation copies left out.
template <class Visit_t> void ForEachPoint(const Track_t::Chunks_t& chunks, Visit_t&& visit)
{
    bool firstChunk = true;
    for (const TrackSegment_t& chunk : chunks)
    {
        auto point = chunk.begin();
        if (!firstChunk && point != chunk.end())
            ++point;
        firstChunk = false;
        for (; point != chunk.end(); ++point)
            visit(*point);
    }
}
// Appends a point to packed chunks of 100 with continuation copies.
void AppendPacked(Track_t::Chunks_t& chunks, const Trackpoint_t& point);
} // namespace odb
