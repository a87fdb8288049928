/*
 * Builds the package operations on VolumeEntry_t, with PackageEntry as the common way in that
 * refuses a link at the entry itself. The replacing functions then write through the entry it
 * returns.
 */
#include "WIN/win_PackageFolder.h"

#include "WIN/win_FileException.h"
#include "WIN/win_SafeReplace.h"

#include <sys/stat.h>

namespace win
{
VolumeEntry_t PackageEntry(const std::wstring& root, const std::wstring& path, bool makeFolders)
{
    VolumeEntry_t entry(root, path, makeFolders, Spelling_t::eExact);
    if (entry.Kind() == EntryKind_t::eLink)
        throw LinkRefused_t(__FILE__, __LINE__, entry.Path(), FileAction_t::eOpen);
    return entry;
}

VolumeEntry_t PackageFolder(const std::wstring& root, const std::wstring& path)
{
    VolumeEntry_t entry = PackageEntry(root, path, true);
    entry.MakeFolder();
    return entry;
}

void ReplacePackageFile(const std::wstring& root, const std::wstring& path, std::string_view bytes)
{
    const VolumeEntry_t entry = PackageEntry(root, path);
    entry.Replace([&](int fd) { WriteAll(fd, bytes, entry.Path()); });
}

void CopyIntoPackage(const std::wstring& root, const std::wstring& path, int fd,
                     const std::wstring& source)
{
    // Asks the open descriptor, not the path, so the check concerns the very file that is copied.
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw FileError_t(__FILE__, __LINE__, source, 0,
                          {FileAction_t::eRead, RefusedPlace_t::eNotFile});
    const VolumeEntry_t entry = PackageEntry(root, path);
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644.
    entry.Replace(CopyWriter(fd, source, entry.Path()), status.st_mode & 07777);
}
} // namespace win
