// The data store's side files: removing those nothing names, and re-importing JNX files the
// database lost.

#include "OFI/ofi_AppDatabase.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "JNX/jnx_Utilities.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/workspace/odb_GeotaggedPhotos.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "OFI/ofi_List.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_WPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ofi
{
namespace
{
// Files dropped into the JNX folder are read only when they are regular files, not links.
bool IsRegularFile(const std::wstring& path)
{
    // The descriptor is opened just for the test and closed at once; the size is required by the
    // call and not used. O_NOFOLLOW makes the open fail when the last part of the path is a
    // symbolic link, even one that points to a regular file.
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size, O_NOFOLLOW);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::wstring WithSlash(const std::wstring& path)
{
    // An empty path stays empty, since a slash added to it would name the root folder.
    return path.empty() || path.back() == L'/' ? path : path + L"/";
}
} // namespace

// The set must be complete before the call: with an empty set, every file the search finds is
// deleted.
void AppDatabase_t::CleanUpUnusedDataFiles(const std::set<std::wstring>& names,
                                           const std::wstring& folder)
{
    for (const std::wstring& path : win::RecursiveFindFile(
             WithSlash(folder), glo::Optional_t<std::wstring>(), 1, win::SystemFolderNameIgnores()))
    {
        // Only the name with its extension is compared, so "a/b/x.dat" is kept by "x.dat" in the
        // set.
        if (names.count(win::WPath_t(path).BaseExtension()) != 0)
            continue;
        // The try stands inside the loop so that one file error does not end the sweep; an
        // exception of another type still does.
        try
        {
            win::RemoveFile(path);
        }
        catch (const glo::FileError_t& e)
        {
            win::Log(e.Reason());
        }
    }
}

void AppDatabase_t::CleanupTrackSegmentFiles()
{
    // The segment file id is matched as a whole file name, so it has to carry the extension the
    // file has on disk.
    std::set<std::wstring> names;
    for (auto track = AllData().trk_begin(); track != AllData().trk_end(); ++track)
        names.insert(glo::FromUtf8(track->second.SegmentFileId()));
    CleanUpUnusedDataFiles(names, odb::SegmentsFolder(CurrentVersionPath()));
}

void AppDatabase_t::CleanupGeocacheLogFiles()
{
    // Waypoints without geocache data return null here and name no log file.
    std::set<std::wstring> names;
    for (auto wpt = AllData().wpt_begin(); wpt != AllData().wpt_end(); ++wpt)
        if (wpt->second.GeocacheData() != nullptr)
            names.insert(glo::FromUtf8(wpt->second.GeocacheData()->LogsFileName()));
    CleanUpUnusedDataFiles(names, odb::LogsFolder(CurrentVersionPath()));
}

void AppDatabase_t::CleanupGeotaggedPhotos()
{
    // Photo paths are cut down to name and extension because the sweep compares nothing else. A
    // photo named by a waypoint of another type does not keep its file in this folder.
    std::set<std::wstring> names;
    for (auto wpt = AllData().wpt_begin(); wpt != AllData().wpt_end(); ++wpt)
        if (wpt->first.Type().IsGeotaggedPhoto() && wpt->second.HasPhoto())
            names.insert(win::WPath_t(wpt->second.PhotoPath()).BaseExtension());
    CleanUpUnusedDataFiles(names, odb::GeoTaggedPhotosFilePath());
}

void AppDatabase_t::RecoverJnxData()
{
    // Holds full paths, compared as text with folder + name below. The folder must therefore end
    // in a slash, as names are appended to it directly.
    std::set<std::wstring> known;
    for (auto jovl = AllData().jovl_begin(); jovl != AllData().jovl_end(); ++jovl)
        if (jovl->second.JnxFilePath().IsKnown())
            known.insert(jovl->second.JnxFilePath().Value());

    const std::wstring folder = odb::JnxFilesPath();
    const std::wstring displayName =
        win::WResourceString_t(win::ResourceId_t(L"Corvaine Imagery", L"ODB"), __FILE__, __LINE__)
            .Str();
    // The walk ends before the first import, so nothing an import does to the folder or the
    // overlays can disturb it.
    std::vector<std::wstring> files;
    for (win::FoundFile_t entry(folder + L"*"); entry.IsValid(); ++entry)
        if (!entry.IsDirectory() && known.count(folder + entry.Name()) == 0 &&
            IsRegularFile(folder + entry.Name()))
            files.push_back(folder + entry.Name());

    JnxOverlayIds_t recovered;
    for (const std::wstring& path : files)
    {
        const glo::Optional_t<odb::JnxOverlayDataId_t> id =
            jnx::ImportJnxFile(path, AllData(), jnx::ImportJnxFilePath(path, folder),
                               glo::Optional_t<std::wstring>(displayName));
        // A file that fails to import is logged and left out of the list; the others go on.
        if (id.IsKnown())
            recovered.insert(id.Value());
        else
            win::Log(L"Failed to recover file in JNX list: " + path + L"\n");
    }
    // Without this return, a run that recovers nothing would still add an empty list.
    if (recovered.empty())
        return;
    std::wstring name =
        win::WResourceString_t(win::ResourceId_t(L"Recovered Corvaine Data", L"OFI"), __FILE__,
                               __LINE__)
            .Str();
    // Takes the name by reference and may change it, so it has to run before the list is built
    // from it.
    UniqueListName(name);
    const std::int32_t list = AddList(List_t(odb::Name_t(name), List_t::ePlain));
    AddJovlsToList(recovered, list);
    // Called once, after the list and its overlays are both in place.
    TransactionComplete();
}
} // namespace ofi
