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
    // The number each file name goes on from: the names it numbered before stay taken, and
    // many photos of one name would otherwise probe them all again each.
    std::map<std::wstring, unsigned, glo::WNoCaseLessThan_t> next;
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
        unsigned& number = next.emplace(file, 2).first->second;
        while (!taken.insert(name).second)
            name = stem + L"-" + std::to_wstring(number++) + extension;
        names.emplace(waypoint->first, name);
    }
    return names;
}
} // namespace adv
