#pragma once
// The GPX source reader: the waypoints of a GPX file as points, read as people's programs
// write them. The file is streamed, not validated: elements the reader does not know, their
// order among a waypoint's children and stray text are ignored.

#include "POI/poi_Point.h"

#include <cstdint>
#include <functional>
#include <string>

namespace poi
{
// Told the bytes read so far, now and then; it may throw (glo::Terminate_t to stop).
using ReadProgress_t = std::function<void(std::uint64_t bytes)>;

// What a GPX source holds beside its waypoints (children of the root "gpx").
struct GpxSourceContents_t
{
    std::uint64_t mRoutes = 0;
    std::uint64_t mRoutePoints = 0;
    std::uint64_t mTracks = 0;
};

// Adds each waypoint (a "wpt" child of the root "gpx", GPX 1.0 or 1.1): position, name,
// comment (its "cmt", else its "desc"), proximity (the waypoint extension v2, else v3),
// street address and phone numbers (v3). Throws Exception_t "<path>: not a file" for
// anything but a regular file, "<path> is empty" for a file of no bytes, SourceError_t
// "<path>:<line>: <reason>" for a file that cannot be opened or read, is not well-formed XML,
// is no GPX, holds a waypoint without a valid position or a text longer than
// gcMaxCsvRecordBytes, or holds more than gcMaxPointsPerFile waypoints, and "<path>: changed
// while it was read" when the bytes read are not the file's at the end of the read (or at its
// fault): RegularFile_t::RequireUnchanged.
GpxSourceContents_t ReadGpxSource(const std::wstring& path, PointListIntf_t& points,
                                  const ReadProgress_t& progress = {});

// Why a GPX source without waypoints gave no point, in the user's words: "holds a route
// (12 points) but no waypoints", "holds 2 tracks but no waypoints", "holds a route (3 points)
// and a track but no waypoints"; "no points" when it holds neither.
std::wstring WhyNoWaypoints(const GpxSourceContents_t& contents);
} // namespace poi
