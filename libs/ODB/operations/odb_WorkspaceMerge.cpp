#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_OverlayTableSteps.h"
#include "ODB/workspace/odb_GeotaggedPhotos.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FileTimes.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace odb
{
namespace
{
bool SameContent(const std::wstring& a, const std::wstring& b)
{
    std::ifstream first(glo::Utf8(a), std::ios::binary);
    std::ifstream second(glo::Utf8(b), std::ios::binary);
    if (!first || !second)
        return false;
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

// The first of folder/name<ext>, folder/name1<ext>, folder/name2<ext> ... at which no file
// lies or one the test takes as the same file.
template <class Same>
std::wstring FreeOrSame(const std::wstring& folder, const std::wstring& base,
                        const std::wstring& extension, Same same)
{
    std::wstring target = CheckedInside(folder, folder + FileNameOf(base, extension));
    for (int number = 1; win::FileExists(target) && !same(target); ++number)
        target =
            CheckedInside(folder, folder + FileNameOf(base + std::to_wstring(number), extension));
    return target;
}

// Copies the file into the folder under its base name, numbered past different files of that
// name. The path of the copy, or of the same file found there; unknown when the copy failed.
glo::Optional_t<std::wstring> CopyIn(const std::wstring& source, const std::wstring& folder,
                                     const std::wstring& base, const std::wstring& extension)
{
    const std::wstring target = FreeOrSame(folder, base, extension,
                                           [&source](const std::wstring& existing)
                                           { return SameContent(source, existing); });
    win::EnsureValidPath(target);
    win::CopyFileDontOverwrite(source, target);
    if (!win::FileExists(target))
        return glo::Optional_t<std::wstring>();
    return target;
}

// The file brought into the overlay's folder when it lies outside the workspace; else, and
// when the copy fails, the path as it was.
std::wstring Brought(const std::wstring& path, const std::wstring& workspace,
                     const std::wstring& folder)
{
    if (path.empty() || path.find(workspace) != std::wstring::npos)
        return path;
    const win::WPath_t parts(path);
    const glo::Optional_t<std::wstring> copy =
        CopyIn(path, folder, parts.Base(), parts.Extension());
    return copy.IsKnown() ? copy.Value() : path;
}
} // namespace

void Database_t::MergeOverlayImagesFromTemp()
{
    const std::wstring workspace = win::NormalizePath(win::AppWorkspace());
    bool changed = false;
    for (const JnxOverlayDataId_t& id : overlays::KeysOf(mJnxOverlays.begin(), mJnxOverlays.end()))
    {
        const JnxOverlayData_t& data = mJnxOverlays.find(id)->second;
        if (!data.JnxFilePath().IsKnown())
            continue;
        const std::wstring old = win::NormalizePath(data.JnxFilePath().Value());
        if (old.find(workspace) != std::wstring::npos)
            continue;
        const glo::Optional_t<std::wstring> copy =
            CopyIn(old, JnxFilesPath(), data.NameText(), win::WPath_t(old).Extension());
        if (!copy.IsKnown())
            continue;
        JnxOverlayData_t moved(data);
        moved.JnxFilePath(copy.Value());
        jovl_update(id, moved, true);
        changed = true;
    }
    for (const KmlOverlayDataId_t& id : overlays::KeysOf(mKmlOverlays.begin(), mKmlOverlays.end()))
    {
        const KmlOverlayData_t& data = mKmlOverlays.find(id)->second;
        if (win::NormalizePath(data.FolderPath()).find(workspace) != std::wstring::npos)
            continue;
        const std::wstring folder = CheckedInside(
            KmlFilesPath(), win::NormalizePath(KmlFilesPath() + FileNameOf(id.Name())));
        win::EnsureValidPath(folder);
        KmlOverlayData_t moved(data);
        moved.FolderPath(folder);
        kovl_update(id, moved, true);
        changed = true;
    }
    for (const auto& [id, data] : mKmlOverlays)
    {
        const std::wstring folder =
            CheckedInside(KmlFilesPath(), KmlFilesPath() + FileNameOf(id.Name())) + L"/";
        for (const KmlGroundOverlayId_t& gid : data.GroundOverlayIds())
        {
            const govl_const_iterator entry = mGroundOverlays.find(gid);
            glo::Assert(entry != mGroundOverlays.end(), __FILE__, __LINE__);
            const KmlGroundOverlay_t& govl = entry->second;
            const std::wstring image = win::NormalizePath(govl.ImagePath());
            const std::wstring file = win::NormalizePath(govl.FilePath());
            if (image.find(workspace) != std::wstring::npos &&
                file.find(workspace) != std::wstring::npos)
                continue;
            const std::wstring newImage = Brought(image, workspace, folder);
            const std::wstring newFile = Brought(file, workspace, folder);
            if (newImage == image && newFile == file)
                continue;
            govl_update(gid, KmlGroundOverlay_t(govl, newFile, newImage), true);
            changed = true;
        }
    }
    if (changed)
        transaction_complete();
}

void Database_t::MergeGeoTaggedPhotosFromTemp()
{
    const std::wstring workspace = win::NormalizePath(win::AppWorkspace());
    for (const WaypointId_t& key : overlays::KeysOf(mWaypoints.begin(), mWaypoints.end()))
    {
        const Waypoint_t& wpt = mWaypoints.find(key)->second;
        if (!wpt.HasPhoto())
            continue;
        const std::wstring photo = win::NormalizePath(wpt.PhotoPath());
        if (photo.find(workspace) != std::wstring::npos)
            continue;
        const win::WPath_t parts(photo);
        const glo::Time_t modified = win::FileModificationDate(photo);
        const std::wstring target =
            FreeOrSame(GeoTaggedPhotosFilePath(), parts.Base(), parts.Extension(),
                       [&modified](const std::wstring& existing)
                       { return win::FileModificationDate(existing) == modified; });
        win::EnsureValidPath(target);
        win::CopyFileDontOverwrite(photo, target);
        if (!win::FileExists(target))
            continue;
        Waypoint_t moved(wpt);
        moved.PhotoPath(target);
        wpt_update(key, moved, true);
    }
}
} // namespace odb
