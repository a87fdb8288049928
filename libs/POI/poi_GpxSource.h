#pragma once
// The GPX source reader: the waypoints of a GPX 1.0 or 1.1 file as points.

#include "POI/poi_Point.h"

#include <cstdint>
#include <string>

namespace poi
{
// A GPX file is read whole into memory: larger files are refused before reading.
inline constexpr std::uint64_t gcMaxGpxBytes = 256 * 1024 * 1024;

// Adds each waypoint of the file: position, name, comment (the waypoint's comment, else its
// description), proximity (the waypoint extension v2, else v3), street address and phone
// numbers (v3). Throws SourceError_t naming the file when it is larger than gcMaxGpxBytes,
// does not read as GPX, or holds more than gcMaxPointsPerFile waypoints.
void ReadGpxSource(const std::wstring& path, PointListIntf_t& points);
} // namespace poi
