/*
 * Serves the files of one host folder as a maps database. The constructor lists the folder once
 * into a sorted vector, and the look-ups, the lists by kind and the check for combined maps work
 * from that vector, not from the disk. Reading and copying go through HostPath, which turns a name
 * into a path only after finding it in the list. A file added to the folder later is therefore not
 * found, while one removed later is still listed and fails only when it is opened.
 */
#include "MPL/databases/mpl_FolderMapsDatabase.h"

#include "MPL/databases/mpl_MapsDatabaseNames.h"

#include "DSK/dsk_File.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_MemoryReadFile.h"
#include "FIL/fil_Path.h"
#include "WIN/win_FsPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace mpl
{
FolderMapsDatabase_t::FolderMapsDatabase_t(const std::wstring& folder) : mFolder(folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(win::FsPath(folder), error);
    if (error || !fs::is_directory(win::FsPath(folder), error))
        throw fil::FileNotFound_t(__FILE__, __LINE__, folder);
    // is_regular_file follows links, so a link to a regular file passes it and needs the second
    // test to be left out.
    for (const fs::directory_entry& entry : entries)
        if (entry.is_regular_file(error) && !entry.is_symlink(error))
            if (win::ListedPath(entry.path()))
                mFiles.push_back(win::WidePath(entry.path().filename()));
    // FileExists searches by halves, so the list must be in ascending wstring order; a name out of
    // place could be missed.
    SortFileNames(mFiles);
    mCompressed = HasCombinedMaps(mFiles);
}

std::wstring FolderMapsDatabase_t::HostPath(const std::wstring& name) const
{
    if (!FileExists(name))
        throw fil::FileNotFound_t(__FILE__, __LINE__, fil::PathInFolder(name, mFolder));
    return fil::PathInFolder(name, mFolder);
}

void FolderMapsDatabase_t::CopyFile(const std::wstring& name,
                                    const dsk::DirectoryPtr_t& directory) const
{
    // Resolved before the target is opened for writing, so an unknown name throws without touching
    // the directory.
    const std::wstring source = HostPath(name);
    dsk::File_t target(name, directory, dsk::File_t::eWrite, glo::SmartPtr_t<dsk::Disk_t>());
    dsk::CopyDskFile(source, target);
}

void FolderMapsDatabase_t::ExtractFile(const std::wstring& name,
                                       const std::wstring& destination) const
{
    ExtractDatabaseFile(*this, name, destination);
}

bool FolderMapsDatabase_t::FileExists(const std::wstring& name) const
{
    return IsPlainFileName(name) && std::binary_search(mFiles.begin(), mFiles.end(), name);
}

std::vector<std::wstring> FolderMapsDatabase_t::FindAllMaps() const
{
    return MapNamesOf(mFiles);
}

std::vector<std::wstring> FolderMapsDatabase_t::FindAllDirectories() const
{
    return FileNamesWithExtension(mFiles, L"MDR");
}

std::vector<std::wstring> FolderMapsDatabase_t::FindAllSort() const
{
    return FileNamesWithExtension(mFiles, L"SRT");
}

std::wstring FolderMapsDatabase_t::FindBestMap(unsigned int productId,
                                               const geo::Position_t& position, unsigned char) const
{
    // The resolution has no influence on the choice.
    return FirstMapHolding(*this, productId, position);
}

glo::SmartPtr_t<fil::FileIntf_t> FolderMapsDatabase_t::OpenFile(const std::wstring& name) const
{
    // A file swapped for a link or a folder since the listing is refused as well.
    return fil::OpenMemoryReadFile(HostPath(name));
}
} // namespace mpl
