#include "ODX/odx_WriteAccess.h"

#include "GLO/glo_String.h"

#include <sys/statvfs.h>

#include <utility>

namespace odx
{
namespace
{
WriteAccessCheck_t& Check()
{
    static WriteAccessCheck_t check;
    return check;
}
} // namespace

bool VolumeIsWritable(const std::wstring& path)
{
    std::string at = glo::Utf8(path);
    struct statvfs info = {};
    while (::statvfs(at.c_str(), &info) != 0)
    {
        // Up to the parent folder; the walk ends at "/" (or at a relative path's first name).
        if (at == "/" || at.empty())
            return true;
        const auto slash = at.find_last_of('/', at.size() > 1 ? at.size() - 2 : 0);
        if (slash == std::string::npos)
            return true;
        at.resize(slash + 1);
    }
    return (info.f_flag & ST_RDONLY) == 0;
}

bool IsWritable(const std::wstring& path)
{
    const WriteAccessCheck_t& check = Check();
    return check ? check(path) : VolumeIsWritable(path);
}

WriteAccessCheck_t SetWriteAccessCheck(WriteAccessCheck_t check)
{
    return std::exchange(Check(), std::move(check));
}
} // namespace odx
