#pragma once
// The side files that the waypoints of a table name: photos by path, thumbnails and geocache
// logs by file name and by path. The database keeps one, built on demand, so that discarding
// many erased waypoints asks it once per file instead of walking the table each time.

#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/workspace/odb_Thumbnail.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace odb
{
class WaypointFileUse_t
{
public:
    WaypointFileUse_t() = default;
    // A copy starts unbuilt: it belongs to another table.
    WaypointFileUse_t(const WaypointFileUse_t&) {}
    WaypointFileUse_t& operator=(const WaypointFileUse_t&)
    {
        Forget();
        return *this;
    }

    // Empties the sets and marks them unbuilt.
    void Forget();
    void Add(const Waypoint_t& wpt);
    // Marks the sets complete for the table at that change count.
    void Built(std::uint64_t changes) { mBuiltAt = changes; }
    bool BuiltAt(std::uint64_t changes) const { return mBuiltAt == changes; }

    // Empty names and paths are never in use.
    bool PhotoUsed(const std::wstring& path) const;
    bool ThumbnailUsed(const Thumbnail_t& thumbnail) const;
    bool LogsUsed(const GeocacheData_t* data) const;

private:
    std::unordered_set<std::wstring> mPaths;
    std::unordered_set<std::string> mNames;
    std::optional<std::uint64_t> mBuiltAt;
};
} // namespace odb
