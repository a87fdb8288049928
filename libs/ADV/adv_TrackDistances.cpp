#include "ADV/adv_TrackDistances.h"

#include "GEO/geo_Box.h"
#include "ODB/odb_Database.h"
#include "ODB/odb_Track.h"
#include "ODB/odb_TrackId.h"
#include "ODB/odb_Waypoint.h"

#include <limits>

namespace adv
{
namespace
{
// Metres from the first point to the point before the given one.
double LengthBefore(const odb::Track_t& track, const odb::Track_t::const_iterator& point)
{
    return track.Stats(track.begin(), point).Length();
}

// The fraction cut off; a length beyond the 32-bit range (a track read from a file can wind
// round the earth many times) stays at its top.
std::uint32_t WholeMetres(double metres)
{
    constexpr double scTop = std::numeric_limits<std::uint32_t>::max();
    return metres >= scTop ? std::numeric_limits<std::uint32_t>::max()
                           : static_cast<std::uint32_t>(metres);
}
} // namespace

std::uint32_t FindDistanceIntoTrack(const odb::Waypoint_t& waypoint, const odb::Track_t& track)
{
    const std::uint32_t byTime = FindDistanceIntoTrackByTime(waypoint, track);
    return byTime != 0 ? byTime : FindDistanceIntoTrackByLocation(waypoint.Position(), track);
}

std::uint32_t FindDistanceIntoTrackByTime(const odb::Waypoint_t& waypoint,
                                          const odb::Track_t& track)
{
    if (!waypoint.CreationTime().IsKnown())
        return 0;
    const odb::Track_t::const_iterator found =
        track.ClosestPoint(waypoint.Position(), waypoint.CreationTime().Value());
    if (found.IsEnd())
        return 0;
    return WholeMetres(LengthBefore(track, found));
}

std::uint32_t FindDistanceIntoTrackByLocation(const geo::Position_t& position,
                                              const odb::Track_t& track)
{
    const geo::Circle_t circle(position, geo::Semidiff_t(gcLocationSearchRadius));
    return WholeMetres(LengthBefore(track, track.ClosestPoint(circle)));
}

glo::Optional_t<double> FindDistanceIntoMainTrackByTime(const odb::Database_t& database,
                                                        const odb::TrackId_t& mainTrackId,
                                                        const glo::TimeSpan_t& offset)
{
    const auto track = database.trk_find(mainTrackId);
    if (track == database.trk_end())
        return {};
    const odb::Track_t::const_iterator found = track->second.PointAtOrGreaterThanTimeOffset(offset);
    if (found.IsEnd())
        return {};
    return LengthBefore(track->second, found);
}

glo::Optional_t<glo::TimeSpan_t> FindTimeIntoMainTrackByDistance(const odb::Database_t& database,
                                                                 const odb::TrackId_t& mainTrackId,
                                                                 double metres)
{
    const auto track = database.trk_find(mainTrackId);
    if (track == database.trk_end())
        return {};
    return track->second.FindTimeIntoTrackByDistance(metres);
}
} // namespace adv
