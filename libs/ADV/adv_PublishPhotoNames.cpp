#include "ADV/adv_PublishPhotoNames.h"

#include "GLO/glo_NoCaseCompare.h"
#include "WIN/win_WPath.h"

#include <set>

namespace adv
{
std::map<odb::WaypointId_t, std::wstring> PublishPhotoNames(const odb::Database_t& database)
{
    std::map<odb::WaypointId_t, std::wstring> names;
    std::set<std::wstring, glo::WNoCaseLessThan_t> taken;
    for (auto waypoint = database.wpt_begin(); waypoint != database.wpt_end(); ++waypoint)
    {
        if (!waypoint->first.Type().IsGeotaggedPhoto() || waypoint->second.PhotoPath().empty())
            continue;
        const std::wstring file = win::WPath_t(waypoint->second.PhotoPath()).BaseExtension();
        std::wstring name = file;
        const std::size_t dot = file.rfind(L'.');
        const std::wstring stem = dot == std::wstring::npos ? file : file.substr(0, dot);
        const std::wstring extension =
            dot == std::wstring::npos ? std::wstring() : file.substr(dot);
        for (unsigned n = 2; !taken.insert(name).second; ++n)
            name = stem + L"-" + std::to_wstring(n) + extension;
        names.emplace(waypoint->first, name);
    }
    return names;
}
} // namespace adv
