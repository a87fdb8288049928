#pragma once
// One source file read as a build reads it, and the question the wizard asks before a build:
// does the source give a point, and if not, why.

#include "POI/poi_CsvReader.h"
#include "POI/poi_GpxSource.h"
#include "POI/poi_Point.h"

#include <string>

namespace poi
{
// Why a source gives a build no point.
struct NoPoint_t
{
    // Empty when the source gives a point.
    std::wstring mReason;
    // The source could not be used as a whole (it cannot be opened or read, is damaged, or
    // changed while it was read), as against one read whole that holds no point.
    bool mUnreadable = false;
};

// Reads the source into points: a ".gpx" file with ReadGpxSource, any other as CSV through
// RegularFile_t and CsvReader_t in pieces of 64 KiB, each CSV line that cannot be read told
// to skip (which may be empty). progress (which may be empty) is told the bytes read.
// Returns an empty reason when the source gave a point; otherwise why a build leaves it out,
// naming the file. Read whole: "<file> is empty", "<file>: no points", "<file>: holds a route
// (12 points) but no waypoints" (WhyNoWaypoints), the first skipped line of a CSV file none of
// whose lines can be read. Unreadable: the reason of a source that cannot be opened or read
// (the readers' Exception_t; "<file>: changed while it was read" for one whose bytes read are
// not the file's at the end, RegularFile_t::RequireUnchanged), whose points given before are
// not to be used. What skip, progress or points throw goes through unchanged
// (glo::Terminate_t from progress stops the read).
NoPoint_t ReadSource(const std::wstring& path, PointListIntf_t& points,
                     const CsvReader_t::SkipLine_t& skip, const ReadProgress_t& progress);

// Whether the source gives a build a point: reads it as ReadSource does up to its first point
// only. Returns an empty reason when it gives one, else ReadSource's. A source whose fault
// lies after its first point (XML broken further on, too many points) passes here; the build
// leaves it out.
NoPoint_t WhyNoPoint(const std::wstring& path, const ReadProgress_t& progress);
} // namespace poi
