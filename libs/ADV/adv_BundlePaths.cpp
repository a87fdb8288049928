/*
 * Computes bundle paths by joining a folder, an adventure id and the bundle extension. Both
 * overloads check the id before it enters a path, then share BundleUnder.
 */
#include "ADV/adv_BundlePaths.h"

#include "ADV/adv_AdventureId.h"
#include "ADV/adv_VersionFolder.h"
#include "GLO/glo_String.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathNames.h"

namespace adv
{
namespace
{
// The id is checked first, so it is one plain component in ASCII.
std::wstring BundleUnder(const std::wstring& folder, const std::string& adventureId)
{
    // The added slash doubles the one that ends the root folder path but is needed for a parent
    // without one; NormalizePath evens this out.
    return win::NormalizePath(folder + L"/" + glo::FromUtf8(adventureId) + L".adb/");
}
} // namespace

const std::wstring& RootAdventuresFolderPath()
{
    static const std::wstring scPath = win::NormalizePath(CurrentVersionPath() + L"/Adventures/");
    return scPath;
}

std::wstring HollowmereAdventureBundlePath(const std::string& adventureId)
{
    CheckAdventureId(adventureId, __FILE__, __LINE__);
    return BundleUnder(RootAdventuresFolderPath(), adventureId);
}

std::wstring HollowmereAdventureBundlePath(const std::wstring& parent,
                                           const std::string& adventureId)
{
    // Checked before the parent is looked at, so a bad id throws whatever the parent is.
    CheckAdventureId(adventureId, __FILE__, __LINE__);
    if (!win::IsDirectory(parent))
        return HollowmereAdventureBundlePath(adventureId);
    return BundleUnder(parent, adventureId);
}
} // namespace adv
