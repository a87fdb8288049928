/*
 * Rates a track together with its database's waypoints by adding two independent parts.
 * DatabaseScore finds the track and adds the results of TrackScore and WaypointScore. Each of
 * these keeps its own cap of 50, which is what holds the sum within 100.
 */
#include "ADV/adv_DatabaseScore.h"

#include "GEO/geo_GreatCircle.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_TrackId.h"

#include <algorithm>

namespace adv
{
namespace
{
constexpr std::uint32_t scPartCap = 50;
constexpr double scMinLengthMetres = 1700;
constexpr double scMinAreaSquareMetres = 10000;

// Square metres of the track's box; 0 for a track without points, whose box is empty.
double BoxArea(const odb::Track_t& track)
{
    const geo::Box_t& box = track.BoundingBox();
    if (box.IsEmpty())
        return 0;
    const double width = box.Width().Value();
    const double height = box.Height().Value();
    // Both sides are in semicircles, so the conversion to metres applies twice, once for each
    // side.
    return width * height * geo::gcMetresPerSemicircle * geo::gcMetresPerSemicircle;
}

std::uint32_t ElapsedTimePoints(const glo::Optional_t<glo::TimeSpan_t>& elapsed)
{
    if (!elapsed.IsKnown())
        return 0;
    const double minutes = elapsed.Value().Minutes();
    // Tested from the longest down, each bound strict: exactly 60 minutes gives 20 points and
    // exactly 15 gives none.
    if (minutes > 60)
        return 30;
    if (minutes > 30)
        return 20;
    return minutes > 15 ? 5 : 0;
}

std::uint32_t TrackScore(const odb::Track_t& track)
{
    std::uint32_t score = 0;
    if (track.Length() > scMinLengthMetres && BoxArea(track) > scMinAreaSquareMetres)
        score += 10;
    if (track.ContainsAnyAltitudeInfo())
        score += 10;
    score += ElapsedTimePoints(track.ElapsedTime());
    if (!track.Links().Vector().empty())
        score += 5;
    if (!track.Notes().empty())
        score += 5;
    // All the parts together reach 10 + 10 + 30 + 5 + 5 = 60, so the cap does take effect.
    return std::min(score, scPartCap);
}

std::uint32_t WaypointScore(const odb::Database_t& database)
{
    std::uint32_t score = 0;
    bool firstPhoto = true;
    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
    {
        switch (entry->first.Type().Value())
        {
        case odb::WaypointType_t::Annotation:
            score += 2;
            break;
        case odb::WaypointType_t::GeotaggedPhoto:
            // Three photos give 10 + 3 + 3 = 16, wherever they stand among the other waypoints.
            score += firstPhoto ? 10 : 3;
            firstPhoto = false;
            break;
        case odb::WaypointType_t::Video:
            score += 11;
            break;
        case odb::WaypointType_t::Geocache:
            score += 5;
            break;
        default:
            score += 1;
            break;
        }
        // Four videos make 44 and a fifth 55, which returns 50. Leaving here also keeps the sum
        // small however many waypoints follow.
        if (score > scPartCap)
            return scPartCap;
    }
    return score;
}
} // namespace

std::uint32_t DatabaseScore(const odb::Database_t& database, const odb::TrackId_t& trackId)
{
    const auto track = database.trk_find(trackId);
    // A missing track costs only its own part; the waypoints still count.
    const std::uint32_t trackScore = track == database.trk_end() ? 0 : TrackScore(track->second);
    return trackScore + WaypointScore(database);
}
} // namespace adv
