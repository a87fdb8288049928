/*
 * Keeps the set of device volume paths that a sandboxed run may search. The constructor fills it
 * with the default paths inside a sandbox, and addDeviceUrl adds to it under the same condition,
 * so outside one it stays empty.
 */
#include "Pentavel/pv_PVSandboxBookmarks.h"

#include "WIN/win_Utilities.h"

#include <cwctype>

namespace pv
{
namespace
{
const std::wstring gcVolumesFolder = L"/Volumes";
// The set compares paths exactly, so each spelling is an entry of its own.
const wchar_t* const gcDefaultDevicePaths[] = {
    L"/Volumes/Orvelt",   L"/Volumes/ORVELT",   L"/Volumes/Orvelt 1", L"/Volumes/ORVELT 1",
    L"/Volumes/Orvelt 2", L"/Volumes/ORVELT 2", L"/Volumes/Orvelt 3", L"/Volumes/ORVELT 3",
    L"/Volumes/Orvelt 4", L"/Volumes/ORVELT 4", L"/Volumes/Orvelt 5", L"/Volumes/ORVELT 5"};

bool StartsWithNoCase(const std::wstring& text, const std::wstring& start)
{
    // Keeps text[i] in range below; an empty start matches any text.
    if (text.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (std::towlower(text[i]) != std::towlower(start[i]))
            return false;
    return true;
}
} // namespace

PVSandboxBookmarks& PVSandboxBookmarks::sharedBookmarks()
{
    static PVSandboxBookmarks instance;
    return instance;
}

PVSandboxBookmarks::PVSandboxBookmarks()
{
    if (win::IsAppSandboxed())
        mDevicePaths.insert(std::begin(gcDefaultDevicePaths), std::end(gcDefaultDevicePaths));
}

void PVSandboxBookmarks::addDeviceUrl(const std::wstring& path)
{
    if (win::IsAppSandboxed() && StartsWithNoCase(path, gcVolumesFolder))
        mDevicePaths.insert(path);
}
} // namespace pv
