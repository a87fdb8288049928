/*
 * Finds where on a track a photo was taken, and writes positions, altitudes and descriptions into
 * photos. ForEachTimedPair decides which points form a pair and OnPair what a pair answers; the
 * walking TrackMatch and the prepared TrackTimes_t both rest on them and so give the same result.
 * The writing functions meet in WriteValues, which sets the values on an Image_t and then saves
 * once. They report exceptions from the photo and answer with false or carry on, while the
 * matching functions let exceptions pass.
 */
#include "XIF/xif_Geotagging.h"

#include "GLO/glo_ReportError.h"
#include "WIN/win_WPath.h"
#include "XIF/xif_Dms.h"
#include "XIF/xif_Image.h"

#include <algorithm>
#include <optional>

namespace xif
{
namespace
{

geo::Position_t FromDegrees(double latitude, double longitude)
{
    return geo::Position_t(geo::Semicircle_t(DegreesToSemicircles(latitude)),
                           geo::Semicircle_t(DegreesToSemicircles(longitude)));
}

// The altitude goes along as it is, so a hit on a point without one gives a position alone.
PhotoPosition_t AtPoint(const odb::Trackpoint_t& point)
{
    const geo::Position_t& position = point.Position();
    return {FromDegrees(position.LatDegrees(), position.LonDegrees()), point.mAltitude};
}

// Longitudes the shorter way round, the result in [-180, 180).
double InterpolateLongitude(double first, double second, double fraction)
{
    // From 170 to -170 the plain difference is -340, which becomes 20 eastward; at fraction 0.75
    // the sum is 185, brought back to -175 below.
    double east = second - first;
    if (east > 180)
        east -= 360;
    else if (east < -180)
        east += 360;
    // With both longitudes in [-180, 180] and a fraction between 0 and 1, the sum is less than one
    // turn out of range, so a single correction is enough.
    double longitude = first + east * fraction;
    if (longitude >= 180)
        longitude -= 360;
    else if (longitude < -180)
        longitude += 360;
    return longitude;
}

PhotoPosition_t Between(const odb::Trackpoint_t& first, const odb::Trackpoint_t& second,
                        double fraction)
{
    const geo::Position_t& p1 = first.Position();
    const geo::Position_t& p2 = second.Position();
    const double latitude = (p2.LatDegrees() - p1.LatDegrees()) * fraction + p1.LatDegrees();
    const double longitude = InterpolateLongitude(p1.LonDegrees(), p2.LonDegrees(), fraction);
    glo::Optional_t<double> altitude;
    // One missing altitude leaves only the altitude unknown; the position is still interpolated.
    if (first.mAltitude.IsKnown() && second.mAltitude.IsKnown())
        altitude = first.mAltitude.Value() +
                   fraction * (second.mAltitude.Value() - first.mAltitude.Value());
    return {FromDegrees(latitude, longitude), altitude};
}

// Calls the visitor with every pair of consecutive timed points in track order until it
// answers true. A pair with a point without time is skipped: a gap is never bridged.
template <class Visit_t> void ForEachTimedPair(const odb::Track_t& track, const Visit_t& visit)
{
    // The loop steps past the first point before it tests for the end, which an empty track would
    // not allow.
    if (track.size() < 2)
        return;
    auto previous = track.begin();
    auto next = previous;
    for (++next; next != track.end(); previous = next, ++next)
        if (previous->Time().IsKnown() && next->Time().IsKnown() &&
            visit(TrackTimes_t::Pair_t{previous->Time().Value().Get(), next->Time().Value().Get(),
                                       &*previous, &*next}))
            return;
}

// The answer of a pair when the time falls on it: at either point, or between them.
std::optional<PhotoPosition_t> OnPair(const TrackTimes_t::Pair_t& pair, std::int32_t t)
{
    // Testing the first point before the interpolation settles pairs of equal times: for 100 and
    // 100 the time 100 gives the first point, and the division below is reached only when mTime2
    // is greater than mTime1.
    if (t == pair.mTime1)
        return AtPoint(*pair.mPoint1);
    // In a pair from 100 to 110 the time 104 gives the fraction 0.4.
    if (pair.mTime1 < t && t < pair.mTime2)
        return Between(*pair.mPoint1, *pair.mPoint2,
                       double(t - pair.mTime1) / double(pair.mTime2 - pair.mTime1));
    // The later point matches too: the track's last point has no pair after it.
    if (t == pair.mTime2)
        return AtPoint(*pair.mPoint2);
    return std::nullopt;
}

// An unknown altitude or an empty description leaves the image's own value in place, and the save
// writes that back with the new position.
void WriteValues(Image_t& image, const geo::Position_t& position,
                 const glo::Optional_t<double>& altitude, const std::wstring& description)
{
    image.Position(position);
    if (altitude.IsKnown())
        image.Altitude(altitude);
    if (!description.empty())
        image.Description(description);
    image.SaveExifData();
}
} // namespace

// The two halves are filled separately: a photo with a position but no altitude keeps its position
// and takes just the altitude from the track.
PhotoPosition_t GetPhotoPosition(const Image_t& image, const odb::Track_t& track,
                                 glo::Optional_t<glo::Time_t> time)
{
    PhotoPosition_t result(image.Position(), image.Altitude());
    if (result.first.IsKnown() && result.second.IsKnown())
        return result;
    const PhotoPosition_t match = TrackMatch(image, track, time);
    if (!result.first.IsKnown())
        result.first = match.first;
    if (!result.second.IsKnown())
        result.second = match.second;
    return result;
}

TrackTimes_t::TrackTimes_t(const odb::Track_t& track)
{
    mPairs.reserve(track.size());
    ForEachTimedPair(track,
                     [&](const Pair_t& pair)
                     {
                         // Order must hold inside the pair and against the end of the one before:
                         // (10, 20), (30, 40) keeps mSorted, a following (35, 50) clears it for
                         // good. Match relies on this for its binary search.
                         mSorted = mSorted && pair.mTime1 <= pair.mTime2 &&
                                   (mPairs.empty() || mPairs.back().mTime2 <= pair.mTime1);
                         mPairs.push_back(pair);
                         return false;
                     });
}

PhotoPosition_t TrackTimes_t::Match(const glo::Time_t& time) const
{
    const std::int32_t t = time.Get();
    if (!mSorted)
    {
        // The first pair in track order that answers wins, as in the TrackMatch that walks the
        // track.
        for (const Pair_t& pair : mPairs)
            if (const auto found = OnPair(pair, t))
                return *found;
        return {};
    }
    // With times that never fall, the pairs in front of the first one ending at t or later
    // all end before t, and the ones behind it all begin after t unless it does.
    const auto pair =
        std::lower_bound(mPairs.begin(), mPairs.end(), t,
                         [](const Pair_t& p, std::int32_t value) { return p.mTime2 < value; });
    if (pair == mPairs.end())
        return {};
    // The pair found may still begin after t: with (10, 20), (30, 40) and t = 25 the search stops
    // at (30, 40), OnPair finds nothing, and both values stay unknown.
    return OnPair(*pair, t).value_or(PhotoPosition_t());
}

// Walks the track without storing pairs and stops at the first hit, which suits a single photo;
// for many, build one TrackTimes_t and use the other overload.
PhotoPosition_t TrackMatch(const Image_t& image, const odb::Track_t& track,
                           glo::Optional_t<glo::Time_t> time)
{
    if (!time.IsKnown())
        time = image.TimeCreated();
    if (!time.IsKnown())
        return {};
    const std::int32_t t = time.Value().Get();
    PhotoPosition_t result;
    ForEachTimedPair(track,
                     [&](const TrackTimes_t::Pair_t& pair)
                     {
                         const auto found = OnPair(pair, t);
                         if (found)
                             result = *found;
                         return found.has_value();
                     });
    return result;
}

PhotoPosition_t TrackMatch(const Image_t& image, const TrackTimes_t& track,
                           glo::Optional_t<glo::Time_t> time)
{
    if (!time.IsKnown())
        time = image.TimeCreated();
    if (!time.IsKnown())
        return {};
    return track.Match(time.Value());
}

bool UpdatePhotoExifData(const geo::Position_t& position, const glo::Optional_t<double>& altitude,
                         const std::wstring& description, const std::wstring& path)
{
    try
    {
        // Opened inside the try, because the constructor throws when the path is no readable
        // image.
        Image_t image(path);
        WriteValues(image, position, altitude, description);
        return true;
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        return false;
    }
}

bool UpdatePhotoExifData(const odb::Waypoint_t& waypoint, const std::wstring& path)
{
    return UpdatePhotoExifData(waypoint.Position(), waypoint.Altitude(), waypoint.Description(),
                               path);
}

// When the save fails, the caller's image object already holds the new values.
bool UpdatePhotoExifData(const odb::Waypoint_t& waypoint, Image_t& image)
{
    try
    {
        WriteValues(image, waypoint.Position(), waypoint.Altitude(), waypoint.Description());
        return true;
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        return false;
    }
}

odb::WaypointId_t CreateGeotaggedPhoto(const geo::Position_t& position,
                                       const glo::Optional_t<double>& altitude,
                                       const std::wstring& description, const std::wstring& path,
                                       odb::Database_t& database)
{
    odb::Waypoint_t waypoint(position);
    waypoint.UpdateTimeStamp();
    waypoint.Altitude(altitude);
    waypoint.UpdateTimeStamp();
    waypoint.DisplayMode(gcPhotoDisplayMode);
    waypoint.UpdateTimeStamp();
    waypoint.Symbol(gcPhotoSymbol);
    waypoint.UpdateTimeStamp();
    if (!description.empty())
    {
        waypoint.Description(description);
        waypoint.UpdateTimeStamp();
    }
    odb::WaypointId_t id(odb::Name_t(win::WPath_t(path).Base()),
                         odb::WaypointType_t::GeotaggedPhoto);

    // Declared outside the try and read before the write, so the capture time survives a photo
    // that can be read but not written.
    glo::Optional_t<glo::Time_t> created;
    try
    {
        Image_t image(path);
        created = image.TimeCreated();
        WriteValues(image, position, altitude, description);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    waypoint.CreationTime(created);
    waypoint.ResetPhotoImage(path);
    // The key must be settled before the insertion, and the caller gets back the id that was
    // inserted.
    database.wpt_unique_key(id);
    database.wpt_insert(id, waypoint);
    return id;
}

glo::Optional_t<glo::Time_t> GetPhotoCreationTime(const std::wstring& path)
{
    try
    {
        return Image_t(path).TimeCreated();
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        return glo::Optional_t<glo::Time_t>();
    }
}
} // namespace xif
