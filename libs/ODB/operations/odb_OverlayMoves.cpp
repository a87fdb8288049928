/*
 * Relocates the files behind JNX and KML overlays to another folder and points the database
 * records at the copies. The two database-wide functions walk the overlay keys, build each target
 * path from the overlay's name, have the files copied by the helpers, and only then update the
 * record. The helpers return changed copies of the data and leave the database alone. Old files
 * are copied, not deleted.
 */
#include "ODB/operations/odb_OverlayMoves.h"

#include "ODB/database/odb_OverlayTableSteps.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_WPath.h"

#include <exception>
#include <vector>

namespace odb
{
namespace
{
// Where a file of the old overlay folder goes in the new one: below the new folder as it lay
// below the old, or directly in the new folder when it lay elsewhere.
std::wstring MovedPath(const std::wstring& oldPath, const std::wstring& oldFolder,
                       const std::wstring& newFolder)
{
    // With old folder C:/a/ and new folder D:/b/, C:/a/x/p.png keeps its tail x/p.png and becomes
    // D:/b/x/p.png. The tail is appended without a separator, so both folders must agree on the
    // trailing slash. An empty old folder would match at position 0 of every path, hence the
    // separate test.
    const std::size_t at = oldFolder.empty() ? std::wstring::npos : oldPath.find(oldFolder);
    const std::wstring path =
        at != std::wstring::npos
            ? win::NormalizePath(newFolder + oldPath.substr(at + oldFolder.size()))
            : win::NormalizePath(newFolder + L"/" +
                                 FileNameOf(win::WPath_t(oldPath).BaseExtension()));
    return CheckedInside(newFolder, path);
}

// Copies the file to where MovedPath puts it; the new path when the copy succeeded.
glo::Optional_t<std::wstring> CopyMoved(const std::wstring& oldPath, const std::wstring& oldFolder,
                                        const std::wstring& newFolder)
{
    // An unknown result covers an empty path, a file already in place and a failed copy alike; the
    // caller then keeps the old path.
    if (oldPath.empty())
        return glo::Optional_t<std::wstring>();
    const std::wstring newPath = MovedPath(oldPath, oldFolder, newFolder);
    if (newPath == oldPath)
        return glo::Optional_t<std::wstring>();
    win::EnsureValidPath(newPath);
    if (!win::CopyFile(oldPath, newPath))
        return glo::Optional_t<std::wstring>();
    return newPath;
}
} // namespace

std::wstring JnxFilePath(const JnxOverlayDataId_t& id, const std::wstring& drive,
                         const std::wstring& folder, const std::wstring& extension)
{
    return win::NormalizePath(drive + folder + L"/" + FileNameOf(id.Name(), extension));
}

std::wstring KmlOverlayPath(const KmlOverlayDataId_t& id, const std::wstring& drive,
                            const std::wstring& folder)
{
    // The closing slash marks a folder and lets file tails be appended directly when the overlay
    // is moved.
    return win::NormalizePath(drive + folder + L"/" + FileNameOf(id.Name()) + L"/");
}

// The part of the folder path before the overlay's own folder: for the name Map, D:/ovl/Map/ gives
// D:/ovl/. When the name does not occur, find returns npos and substr yields the whole path.
std::wstring KmlOverlayFolderPath(const KmlOverlayDataId_t& id, const KmlOverlayData_t& data)
{
    const std::wstring& folder = data.FolderPath();
    return folder.substr(0, folder.find(id.Name() + L"/"));
}

// The data comes back with its new path only after a successful copy; on failure the flag is false
// and the data is default-constructed, so the flag must be read first.
std::pair<bool, JnxOverlayData_t> MoveJnx(const JnxOverlayData_t& data, const std::wstring& oldPath,
                                          const std::wstring& newPath)
{
    win::EnsureValidPath(newPath);
    if (!win::CopyFile(oldPath, newPath))
        return {false, JnxOverlayData_t()};
    JnxOverlayData_t moved(data);
    moved.JnxFilePath(newPath);
    return {true, moved};
}

// The result's flag says that the folder changed, not that each file was copied.
MovedKmlOverlay_t MoveKmlOverlay(const KmlOverlayData_t& data, const GroundOverlayMap_t& govls,
                                 const std::wstring& oldFolder, const std::wstring& newFolder)
{
    MovedKmlOverlay_t result;
    if (data.FolderPath() == newFolder)
        return result;
    win::EnsureValidPath(newFolder);
    result.moved = true;
    result.data = data;
    result.data.FolderPath(newFolder);
    for (const auto& [gid, govl] : govls)
    {
        KmlGroundOverlay_t copy(govl);
        const glo::Optional_t<std::wstring> file =
            CopyMoved(win::NormalizePath(govl.FilePath()), oldFolder, newFolder);
        if (file.IsKnown())
            copy.FilePath(file.Value());
        const glo::Optional_t<std::wstring> image =
            CopyMoved(win::NormalizePath(govl.ImagePath()), oldFolder, newFolder);
        if (image.IsKnown())
            copy.ImagePath(image.Value(), false, false);
        // Stored even when neither file was copied, so the result has an entry for every ground
        // overlay passed in, with old paths where nothing moved.
        result.govls.emplace(gid, copy);
    }
    return result;
}

bool MoveJovl(Database_t& database, const std::wstring& newFolder)
{
    bool moved = false;
    // An exception ends the walk quietly. Overlays updated before it keep their new paths, and the
    // result still reports them, so true means at least one moved.
    try
    {
        const std::wstring folder = win::WPath_t(newFolder).Folder();
        for (const JnxOverlayDataId_t& id :
             overlays::KeysOf(database.jovl_begin(), database.jovl_end()))
        {
            const JnxOverlayData_t& data = database.jovl_find(id)->second;
            if (!data.JnxFilePath().IsKnown())
                continue;
            const std::wstring oldPath = win::NormalizePath(data.JnxFilePath().Value());
            const std::wstring newPath = CheckedInside(
                folder, JnxFilePath(id, std::wstring(), folder, win::WPath_t(oldPath).Extension()));
            if (newPath == oldPath)
                continue;
            const auto [copied, movedData] = MoveJnx(data, oldPath, newPath);
            // The record keeps its old path when the copy failed, and the walk goes on with the
            // next overlay.
            if (!copied)
                continue;
            database.jovl_update(id, movedData, true);
            moved = true;
        }
    }
    catch (const std::exception&)
    {
    }
    return moved;
}

bool MoveKovl(Database_t& database, const std::wstring& newRoot)
{
    bool moved = false;
    try
    {
        for (const KmlOverlayDataId_t& id :
             overlays::KeysOf(database.kovl_begin(), database.kovl_end()))
        {
            const KmlOverlayData_t& data = database.kovl_find(id)->second;
            const std::wstring newFolder = CheckedInside(
                win::NormalizePath(newRoot), KmlOverlayPath(id, std::wstring(), newRoot));
            // The overlay's current folder serves as the old folder, so files below it keep their
            // relative place under the new one.
            const MovedKmlOverlay_t result =
                MoveKmlOverlay(data, database.GovlsFromKovl(data), data.FolderPath(), newFolder);
            if (!result.moved)
                continue;
            database.kovl_update_path(id, newFolder, true);
            for (const auto& [gid, govl] : result.govls)
            {
                // Ground overlays are stored in a table of their own; an id without an entry there
                // is passed over.
                if (database.govl_find(gid) == database.govl_end())
                    continue;
                database.govl_update_file_path(gid, govl.FilePath(), true);
                database.govl_update_image_path(gid, govl.ImagePath(), false, true);
            }
            moved = true;
        }
    }
    catch (const std::exception&)
    {
    }
    return moved;
}
} // namespace odb
