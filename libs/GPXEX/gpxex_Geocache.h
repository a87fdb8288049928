#pragma once
// Geocache data of a waypoint through GPX: the geocache 1.0 "cache" element and the
// opencaching "opencaching" element, read into odb::GeocacheData_t and written from it.

#include "XML/xml_XercesFwd.h"

#include "GLO/glo_PointerVector.h"

#include <string>

namespace gpxgc10
{
class cache;
} // namespace gpxgc10

namespace ocx1
{
class opencaching;
} // namespace ocx1

namespace odb
{
class GeocacheData_t;
class Links_t;
class Waypoint_t;
} // namespace odb

namespace gpxex
{
// Looked for, lower case, in a geocache's links: a hit marks data from the opencaching site.
inline constexpr wchar_t gcOpenCachingDomain[] = L"opencaching.example";

// Gives the waypoint new geocache data built from the element, replacing what it had. Texts
// are kept as read; ratings are the leading number of their text (0, unknown, when there is
// none); a log_wpt without both "lat" and "lon" is dropped. Sets the opencaching flag when a
// link of the waypoint holds gcOpenCachingDomain in any case. Throws glo::OutOfRange_t for a
// log_wpt latitude outside -90 to 90 degrees, and for a coordinate that is not finite ("nan")
// or beyond the turns geo::Position_t takes.
void AddCacheExtToWpt(odb::Waypoint_t& waypoint, const gpxgc10::cache& cache);
// Merges the element into the waypoint's geocache data, which must exist (halts otherwise):
// its ratings replace the stored ones, its tags are appended, and the opencaching flag is
// set as by AddCacheExtToWpt.
void AddOpenCachingExtToWpt(odb::Waypoint_t& waypoint, const ocx1::opencaching& opencaching);

// Appends the data's "cache" element (prefix "groundspeak", ratings rounded to the nearest
// half, unknown ones left out), then, when the opencaching flag is set and the data has a
// rating or a tag, its "opencaching" element (prefix "opencaching", ratings unrounded), each
// as a document of its own. Loads the logs from their side file when needed.
void AppendGeocacheDocuments(const odb::GeocacheData_t& data,
                             glo::PointerVector_t<xercesc::DOMDocument>& documents);
} // namespace gpxex
