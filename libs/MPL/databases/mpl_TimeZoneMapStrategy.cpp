/*
 * Opens the map an IMG image lists first: the path is checked, the image opened as a database, its
 * maps listed, and the front name goes to Map_t with a freshly initialised sort work area.
 */
#include "MPL/databases/mpl_TimeZoneMapStrategy.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_ImgMapsDatabase.h"
#include "MPL/map/mpl_Map.h"

#include "FIL/fil_Exception.h"
#include "WIN/win_FsPath.h"

#include <filesystem>
#include <system_error>

namespace mpl
{
Map_t TimeZoneMapStrategy_t::OpenTimeZoneMap(const std::wstring& name) const
{
    std::error_code error;
    // symlink_status does not follow links, so a link to an image is refused too; the error code
    // keeps a failed lookup from throwing filesystem_error.
    if (name.empty() || !std::filesystem::is_regular_file(
                            std::filesystem::symlink_status(win::FsPath(name), error)))
        throw fil::FileNotFound_t(__FILE__, __LINE__, name);
    const MapsDatabase_t database(ImgMapsDatabase_t::OpenImage(name));
    const std::vector<std::wstring> maps = database.FindAllMaps();
    if (maps.empty())
        throw MapException_t(__FILE__, __LINE__, L"No map in the time-zone image " + name + L"\n");
    MDB_srt_wa_tag_type noSort;
    MDB_init_srt_work_area(&noSort);
    return Map_t(0, database, maps.front(), noSort);
}
} // namespace mpl
