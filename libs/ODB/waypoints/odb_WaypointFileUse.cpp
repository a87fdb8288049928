#include "ODB/waypoints/odb_WaypointFileUse.h"

namespace odb
{
namespace
{
template <class Text> bool Holds(const std::unordered_set<Text>& set, const Text& text)
{
    return !text.empty() && set.count(text) != 0;
}

template <class Text> void Put(std::unordered_set<Text>& set, const Text& text)
{
    if (!text.empty())
        set.insert(text);
}
} // namespace

// Photos, thumbnails and logs share one set of paths and one of names: a path names one file
// whichever field holds it, and the GUID names of thumbnails and logs never meet.
void WaypointFileUse_t::Forget()
{
    mPaths.clear();
    mNames.clear();
    mBuiltAt.reset();
}

void WaypointFileUse_t::Add(const Waypoint_t& wpt)
{
    Put(mPaths, wpt.PhotoPath());
    Put(mNames, wpt.Thumbnail().FileKey());
    Put(mPaths, wpt.Thumbnail().ImagePath());
    if (const GeocacheData_t* data = wpt.GeocacheData())
    {
        Put(mNames, data->LogsFileName());
        Put(mPaths, data->LogsPath());
    }
}

bool WaypointFileUse_t::PhotoUsed(const std::wstring& path) const
{
    return Holds(mPaths, path);
}

bool WaypointFileUse_t::ThumbnailUsed(const Thumbnail_t& thumbnail) const
{
    return Holds(mNames, thumbnail.FileKey()) || Holds(mPaths, thumbnail.ImagePath());
}

bool WaypointFileUse_t::LogsUsed(const GeocacheData_t* data) const
{
    return data != nullptr &&
           (Holds(mNames, data->LogsFileName()) || Holds(mPaths, data->LogsPath()));
}
} // namespace odb
