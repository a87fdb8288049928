#pragma once
// Where a waypoint lies along a track, and distance against elapsed time on an adventure's
// main track. Distances are metres along the track from its first point: whole metres (the
// fraction cut off) for the placement of waypoints, which orders an adventure's waypoints;
// double metres and seconds from the track's start for playing an adventure back.
//
// The found point itself is not part of a placement: it is the length from the first point
// to the point before the one found, so the first and the second point both give 0. Stored
// orders ("DistanceFromOrigin") rely on this.

#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_TimeSpan.h"

#include <cstdint>
#include <memory>

namespace odb
{
class Database_t;
class Track_t;
class TrackId_t;
class Waypoint_t;
} // namespace odb

namespace adv
{
// Radius of the search round a waypoint's position: 1,000 km.
inline constexpr std::uint32_t gcLocationSearchRadius = 107173187;

// The placement by time; when that gives 0, the placement by the waypoint's position.
std::uint32_t FindDistanceIntoTrack(const odb::Waypoint_t& waypoint, const odb::Track_t& track);
// Up to the point the track passes at the waypoint's creation time near its position; 0 when
// the waypoint has no time or no pair of timed points brackets it.
std::uint32_t FindDistanceIntoTrackByTime(const odb::Waypoint_t& waypoint,
                                          const odb::Track_t& track);
// Up to the point nearest the position within the search radius; the whole length when no
// point lies within it.
std::uint32_t FindDistanceIntoTrackByLocation(const geo::Position_t& position,
                                              const odb::Track_t& track);

// Places many waypoints along one track, each exactly as FindDistanceIntoTrack does, with the
// track's points indexed once (a k-d tree of their unit vectors): a placement by position
// then costs a few exact distances instead of one per point. The lengths up to each point are
// kept too, summed in the order the track's own statistics sum them, so they are the same
// doubles. The track must outlive the placement and stay unchanged while it is used.
class TrackPlacement_t
{
public:
    explicit TrackPlacement_t(const odb::Track_t& track);
    ~TrackPlacement_t();
    TrackPlacement_t(const TrackPlacement_t&) = delete;
    TrackPlacement_t& operator=(const TrackPlacement_t&) = delete;

    const odb::Track_t& Track() const { return mTrack; }
    // FindDistanceIntoTrack(waypoint, Track()).
    std::uint32_t Distance(const odb::Waypoint_t& waypoint) const;

private:
    class Index_t;
    class Lengths_t;
    class Times_t;
    const odb::Track_t& mTrack;
    std::unique_ptr<Index_t> mIndex;
    std::unique_ptr<Lengths_t> mLengths;
    std::unique_ptr<Times_t> mTimes;
};

// Metres up to the first point at or after the offset from the start of the database's track
// of that key; unknown when no point is that late or the database lacks the track.
glo::Optional_t<double> FindDistanceIntoMainTrackByTime(const odb::Database_t& database,
                                                        const odb::TrackId_t& mainTrackId,
                                                        const glo::TimeSpan_t& offset);
// The elapsed time at which that track reaches the distance, interpolated between the points
// around it; unknown without times there, beyond its end, or when the database lacks it.
glo::Optional_t<glo::TimeSpan_t> FindTimeIntoMainTrackByDistance(const odb::Database_t& database,
                                                                 const odb::TrackId_t& mainTrackId,
                                                                 double metres);
} // namespace adv
