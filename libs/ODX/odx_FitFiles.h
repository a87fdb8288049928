#pragma once
// FIT files received from fitness devices (saved locations, activities, courses) read into a
// database through fitex::ReadFitFiles_t, from the file open on the descriptor, which each
// takes over (the caller opened and checked it: a regular file reached through no link); the
// path names it. Each answers false, after a line in the debug log,
// for a file that gave nothing because it could not be opened, failed its integrity check
// or failed to decode (a location file keeps the waypoints read before a decoding failure);
// other failures, of the database for one, pass on. The cancellation test and the progress
// are not consulted: one file reads at once.

#include "WIN/win_Descriptor.h"

#include <string>

namespace odb
{
class Database_t;
}
namespace thr
{
class CancelRequested_t;
class Progress_t;
} // namespace thr

namespace odx
{
// Each location with a position becomes a waypoint, its name made unique.
bool ReadFitLocations(const thr::CancelRequested_t& cancel, thr::Progress_t& progress,
                      win::Descriptor_t file, const std::wstring& path, odb::Database_t& database);
// The records with a position become one track named after the first record's time.
bool ReadFitActivities(const thr::CancelRequested_t& cancel, thr::Progress_t& progress,
                       win::Descriptor_t file, const std::wstring& path, odb::Database_t& database);
// The same, named after the course when the file names it.
bool ReadFitCourses(const thr::CancelRequested_t& cancel, thr::Progress_t& progress,
                    win::Descriptor_t file, const std::wstring& path, odb::Database_t& database);
} // namespace odx
