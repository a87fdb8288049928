/*
 * Maps photo paths onto the workspace's geotagged-photos folder and tests whether a path names an
 * entry of it.
 */
#include "ODB/workspace/odb_GeotaggedPhotos.h"

#include "WIN/win_FileOperations.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_WPath.h"

namespace odb
{
glo::Optional_t<std::wstring> AdjustGeotaggedPhotoPath(const std::wstring& path)
{
    if (path.empty())
        return glo::Optional_t<std::wstring>();
    // Only the file name survives: "/old/trip/a.jpg" is looked up as "a.jpg" in the folder.
    const std::wstring candidate = GeoTaggedPhotosFilePath() + win::WPath_t(path).BaseExtension();
    if (!win::FileExists(candidate))
        return glo::Optional_t<std::wstring>();
    return candidate;
}

bool IsInGeoTaggedPhotosFolder(const std::wstring& path)
{
    const std::wstring folder = win::NormalizePath(GeoTaggedPhotosFilePath());
    const std::wstring normalized = win::NormalizePath(path);
    // A path no longer than the folder's cannot name an entry, so the folder itself gives false.
    if (normalized.size() <= folder.size() || normalized.compare(0, folder.size(), folder) != 0)
        return false;
    const std::wstring name = normalized.substr(folder.size());
    // Only direct entries count: a remainder such as "sub/a.jpg" holds a slash and is refused.
    return name != L"." && name != L".." && name.find(L'/') == std::wstring::npos;
}
} // namespace odb
