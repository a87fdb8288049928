#include "ODX/odx_UserDataFileKind.h"

#include "ODX/odx_XferTypes.h"
#include "WIN/win_WPath.h"

#include <algorithm>

namespace odx
{
namespace
{
bool SameAscii(const std::wstring& text, const std::wstring& lower)
{
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(),
                      [](wchar_t a, wchar_t b)
                      { return (a >= L'A' && a <= L'Z' ? a - L'A' + L'a' : a) == b; });
}
} // namespace

UserDataFileKind_t UserDataFileKind(const std::wstring& path)
{
    const std::wstring extension = win::WPath_t(path).Extension();
    if (SameAscii(extension, L".gpx"))
        return UserDataFileKind_t::eGpx;
    if (SameAscii(extension, L".adm"))
        return UserDataFileKind_t::eAdm;
    return UserDataFileKind_t::eOther;
}

bool HoldsUserData(const XferTypes_t& types)
{
    return types.Waypoints() || types.Routes() || types.Tracks();
}
} // namespace odx
