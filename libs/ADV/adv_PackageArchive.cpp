#include "ADV/adv_PackageArchive.h"

#include "GLO/glo_String.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "ZIP/zip_ZipFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace adv
{
namespace
{
// The entries of the folder as they are, links not followed, sorted by name.
std::vector<std::filesystem::directory_entry>
FolderEntriesByName(const std::filesystem::path& folder)
{
    std::error_code error;
    std::vector<std::filesystem::directory_entry> entries;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        entries.push_back(*it);
    if (error)
        throw win::FileError_t(__FILE__, __LINE__, win::PathForMessage(folder));
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b)
              { return a.path().filename() < b.path().filename(); });
    return entries;
}

void ListPackageFolder(const std::filesystem::path& folder, const std::wstring& archiveFolder,
                       zip::FileList_t& files)
{
    const std::vector<std::filesystem::directory_entry> entries = FolderEntriesByName(folder);
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::directory_entry& entry : entries)
    {
        std::error_code error;
        const std::filesystem::file_status status = entry.symlink_status(error);
        if (error)
            continue;
        // A name that is not UTF-8 has no place in the archive's list: it is left out, named.
        if (!win::ListedPath(entry.path()))
            continue;
        if (std::filesystem::is_regular_file(status))
            files.emplace_back(win::WidePath(entry.path()), archiveFolder);
        else if (std::filesystem::is_directory(status))
            folders.push_back(entry.path());
    }
    for (const std::filesystem::path& sub : folders)
        ListPackageFolder(sub, archiveFolder + win::WidePath(sub.filename()) + L"/", files);
}
} // namespace

zip::FileList_t PackageArchiveFiles(const std::wstring& folder)
{
    zip::FileList_t files;
    ListPackageFolder(win::FsPath(folder), std::wstring(), files);
    return files;
}

void WritePackageArchive(const std::wstring& archivePath, const zip::FileList_t& files)
{
    win::EnsureValidPath(archivePath);
    zip::ZipFile_t archive(archivePath);
    archive.OverwriteIfFound(true);
    archive.IgnoreMissingFiles(true);
    for (const auto& [source, folder] : files)
        archive.AddFile(source, folder);
    archive.Zip();
}
} // namespace adv
