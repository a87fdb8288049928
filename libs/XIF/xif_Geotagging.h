#pragma once
// Photos and positions together: where a photo was taken by its time on a track, a
// waypoint's values written into a photo, a geotagged-photo waypoint made from a photo.
#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace xif
{
class Image_t;

// A position and an altitude, either unknown.
using PhotoPosition_t = std::pair<glo::Optional_t<geo::Position_t>, glo::Optional_t<double>>;

// The consecutive pairs of timed points of a track, in track order, for matching many photo
// times against one track: a binary search when the times never fall, else a walk. Holds
// pointers into the track, which must outlive it unchanged.
class TrackTimes_t
{
public:
    explicit TrackTimes_t(const odb::Track_t& track);

    // The position and altitude on the track at the time (see TrackMatch).
    PhotoPosition_t Match(const glo::Time_t& time) const;

    struct Pair_t
    {
        std::int32_t mTime1;
        std::int32_t mTime2;
        const odb::Trackpoint_t* mPoint1;
        const odb::Trackpoint_t* mPoint2;
    };

private:
    std::vector<Pair_t> mPairs;
    bool mSorted = true;
};

// The photo's own GPS values; what is missing of them comes from TrackMatch.
PhotoPosition_t GetPhotoPosition(const Image_t& image, const odb::Track_t& track,
                                 glo::Optional_t<glo::Time_t> time);
// The position and altitude on the track at the time (the photo's capture time when the time
// is unknown): between two consecutive timed points, interpolated, longitudes the shorter way
// round; at a point's time, that point. Nothing before the first or after the last timed
// point, across a point without time, or on a track of fewer than two points.
PhotoPosition_t TrackMatch(const Image_t& image, const odb::Track_t& track,
                           glo::Optional_t<glo::Time_t> time);
PhotoPosition_t TrackMatch(const Image_t& image, const TrackTimes_t& track,
                           glo::Optional_t<glo::Time_t> time);

// Writes the position (and its datum label), a known altitude and a description that is not
// empty into the photo; false on any failure.
bool UpdatePhotoExifData(const geo::Position_t& position, const glo::Optional_t<double>& altitude,
                         const std::wstring& description, const std::wstring& path);
bool UpdatePhotoExifData(const odb::Waypoint_t& waypoint, const std::wstring& path);
// The same into the photo held, a photo in memory keeping them in its bytes.
bool UpdatePhotoExifData(const odb::Waypoint_t& waypoint, Image_t& image);

// Inserts a geotagged-photo waypoint named after the file (without extension), dated with
// the photo's capture time, and writes the values into the photo as UpdatePhotoExifData. The
// waypoint is inserted even when the photo cannot be read or written. Only the database's
// failures pass.
odb::WaypointId_t CreateGeotaggedPhoto(const geo::Position_t& position,
                                       const glo::Optional_t<double>& altitude,
                                       const std::wstring& description, const std::wstring& path,
                                       odb::Database_t& database);

// The capture time; unknown on any failure.
glo::Optional_t<glo::Time_t> GetPhotoCreationTime(const std::wstring& path);
} // namespace xif
