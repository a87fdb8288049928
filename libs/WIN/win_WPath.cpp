/*
 * Cuts a path at its last slash, then the remaining name at its last dot: «a.b/c.tar.gz» gives
 * «a.b/», «c.tar» and «.gz».
 */
#include "WIN/win_WPath.h"

namespace win
{
WPath_t::WPath_t(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
    {
        mBase = path;
    }
    else
    {
        mFolder = path.substr(0, slash + 1);
        mBase = path.substr(slash + 1);
    }
    const std::size_t dot = mBase.rfind(L'.');
    if (dot != std::wstring::npos)
    {
        mExtension = mBase.substr(dot);
        mBase.erase(dot);
    }
}
} // namespace win
