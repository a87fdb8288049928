#include "ODX/odx_DeviceXfer.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_CopyFile.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "GLO/glo_String.h"
#include "MPL/media/mpl_FileMedia.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_WriteAccess.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_Error.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FileTimes.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_ResourceString.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace odx
{
namespace
{
const std::wstring gcDeviceXferTable = L"ODX";
const std::wstring gcFileDidNotExist = L"File did not exist";

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool AsciiNoCaseEqual(const std::wstring& a, std::size_t at, const std::wstring& b)
{
    return a.size() >= at + b.size() &&
           std::equal(b.begin(), b.end(), a.begin() + static_cast<std::ptrdiff_t>(at),
                      [](wchar_t x, wchar_t y) { return AsciiLower(x) == AsciiLower(y); });
}

bool EndsWithNoCase(const std::wstring& text, const std::wstring& suffix)
{
    return text.size() >= suffix.size() &&
           AsciiNoCaseEqual(text, text.size() - suffix.size(), suffix);
}

std::wstring XferText(const std::wstring& text)
{
    return win::WResourceString_t(win::ResourceId_t(text, gcDeviceXferTable), __FILE__, __LINE__)
        .Str();
}

// A file or a folder (win::FileExists answers for files only).
bool Exists(const std::wstring& path)
{
    return win::FileExists(path) || win::DirectoryExists(path);
}

CommunicationsError_t Missing(std::uint16_t line)
{
    return CommunicationsError_t(__FILE__, line, XferText(gcFileDidNotExist));
}

CommunicationsError_t NotAFile(std::uint16_t line, const std::wstring& path)
{
    return CommunicationsError_t(__FILE__, line, XferText(L"Not a file: ") + path);
}

// The size of the regular file at the path; none for anything else, a link included. Opened
// without blocking, so that a named pipe or a device node on a volume cannot hang the caller.
std::optional<std::uint64_t> RegularFileSize(const std::wstring& path)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size, O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return size;
}

// A regular file, itself no link; nothing is opened.
bool IsRegularEntry(const std::wstring& path)
{
    struct stat status = {};
    return ::lstat(glo::Utf8(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
} // namespace

glo::Optional_t<std::wstring> ResolvedBelowRoot(const std::wstring& rest)
{
    std::vector<std::wstring> names;
    std::size_t start = rest.starts_with(L'/') ? 1 : 0;
    while (start < rest.size())
    {
        const std::size_t slash = std::min(rest.find(L'/', start), rest.size());
        const std::wstring name = rest.substr(start, slash - start);
        if (name == L"..")
        {
            if (names.empty())
                return {};
            names.pop_back();
        }
        else if (!name.empty() && name != L".")
            names.push_back(name);
        start = slash + 1;
    }
    std::wstring joined = rest.starts_with(L'/') ? L"/" : L"";
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? L"" : L"/") + names[i];
    if (!names.empty() && (rest.ends_with(L'/') || rest.ends_with(L"/.") || rest.ends_with(L"/..")))
        joined += L'/';
    return joined;
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    return AsciiNoCaseEqual(text, 0, prefix);
}

std::wstring JoinedBelowRoot(const std::wstring& root, const std::wstring& path,
                             const std::wstring& device)
{
    const std::wstring normalRoot = win::NormalizePath(root);
    const std::wstring normal = win::NormalizePath(path);
    const bool below = StartsWithNoCase(normal, normalRoot);
    std::wstring rest;
    if (below)
        rest = normal.substr(normalRoot.size());
    else
        rest = !path.empty() && (path[0] == L'/' || path[0] == L'\\') ? normal.substr(1) : normal;
    const glo::Optional_t<std::wstring> inside = ResolvedBelowRoot(rest);
    if (!inside.IsKnown())
        throw OutsideRootError(__FILE__, __LINE__, path, device);
    return (below ? normal.substr(0, normalRoot.size()) : normalRoot) + inside.Value();
}

CommunicationsError_t OutsideRootError(const char* file, std::uint16_t line,
                                       const std::wstring& path, const std::wstring& device)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"The path %1$@ leads outside the Orvelt device %2$@.",
                          gcDeviceXferTable),
        __FILE__, __LINE__);
    return CommunicationsError_t(file, line, text.Replace({path, device}, __FILE__, __LINE__));
}

CommunicationsError_t WriteProtectedError(const char* file, std::uint16_t line,
                                          const std::wstring& path, const std::wstring& device)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"The file %1$@ could not be written.\n\nPlease check to make sure "
                          L"that the Orvelt device %2$@ is not write-protected.",
                          gcDeviceXferTable),
        __FILE__, __LINE__);
    return CommunicationsError_t(file, line, text.Replace({path, device}, __FILE__, __LINE__));
}

DeviceXfer_t::DeviceXfer_t(const std::wstring& root, const std::wstring& displayName)
    : mRoot(root), mDisplayName(displayName)
{
}

std::wstring DeviceXfer_t::AbsolutePath(const std::wstring& path) const
{
    return JoinedBelowRoot(mRoot, path, mDisplayName);
}

std::wstring DeviceXfer_t::RelativePath(const std::wstring& absolute) const
{
    const std::wstring root = win::NormalizePath(mRoot);
    const std::wstring normal = win::NormalizePath(absolute);
    return StartsWithNoCase(normal, root) ? normal.substr(root.size()) : normal;
}

std::wstring DeviceXfer_t::DiskPath(const std::wstring& path) const
{
    const std::wstring absolute = AbsolutePath(path);
    if (Exists(absolute))
        return absolute;
    const std::wstring root = win::NormalizePath(mRoot);
    const std::wstring rest = absolute.substr(root.size());
    std::wstring resolved = root;
    std::size_t start = 0;
    while (start < rest.size())
    {
        const std::size_t slash = std::min(rest.find(L'/', start), rest.size());
        const std::wstring name = rest.substr(start, slash - start);
        std::wstring candidate = resolved + name;
        // The look-up reads "*" and "?" as wildcards: such names are taken as given.
        const bool lookUp = !name.empty() && name.find_first_of(L"*?") == std::wstring::npos;
        if (lookUp && !Exists(candidate))
        {
            try
            {
                candidate = win::GetFilenameOnDisk(candidate);
            }
            catch (const win::FileNotFound_t&)
            {
                return resolved + rest.substr(start);
            }
        }
        resolved = candidate;
        if (slash < rest.size())
            resolved += L'/';
        start = slash + 1;
    }
    return resolved;
}

void DeviceXfer_t::Write(const std::wstring& absolute, const std::function<void()>& write) const
{
    try
    {
        if (!IsWritable(absolute))
            throw win::FileWriteProtectError_t(__FILE__, __LINE__, absolute);
        write();
    }
    catch (const win::FileWriteProtectError_t&)
    {
        throw WriteProtectedError(__FILE__, __LINE__, absolute, mDisplayName);
    }
    catch (const win::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, error);
    }
    catch (const glo::FileError_t&)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    }
}

void DeviceXfer_t::CreateDirectory(const std::wstring& path) const
{
    const std::wstring absolute = DiskPath(path);
    Write(absolute, [&absolute] { win::EnsureValidPath(absolute); });
}

std::wstring DeviceXfer_t::DisplayName() const
{
    return mDisplayName;
}

bool DeviceXfer_t::FileExists(const std::wstring& path) const
{
    return Exists(DiskPath(path));
}

bool DeviceXfer_t::FileExists(const std::wstring& path, const thr::CancelRequested_t&) const
{
    return FileExists(path);
}

bool DeviceXfer_t::IsDirectory(const std::wstring& path) const
{
    return win::IsDirectory(DiskPath(path));
}

std::uint64_t DeviceXfer_t::FileSize(const std::wstring& path) const
{
    const std::wstring absolute = DiskPath(path);
    if (!Exists(absolute))
        throw Missing(__LINE__);
    const std::optional<std::uint64_t> size = RegularFileSize(absolute);
    if (!size)
        throw NotAFile(__LINE__, absolute);
    return *size;
}

std::uint64_t DeviceXfer_t::DirectorySize(const std::wstring& path) const
{
    return win::DirectorySize(DiskPath(path));
}

void DeviceXfer_t::Find(const std::wstring& pattern, unsigned depth,
                        std::vector<std::wstring>& found) const
{
    const std::wstring absolute = AbsolutePath(pattern);
    const std::size_t star = absolute.find(L'*');
    if (star == std::wstring::npos)
    {
        if (FileExists(pattern))
            found.push_back(pattern);
        return;
    }
    // The text before the "*" up to its last "/" is the folder; what follows that "/" must
    // begin the rest of the path, the text after the "*" must end it.
    const std::wstring before = DiskPath(absolute.substr(0, star));
    const std::wstring folder = before.substr(0, before.rfind(L'/') + 1);
    const std::wstring ending = absolute.substr(star + 1);
    const bool anyEnding = ending.empty() || ending == L".*";
    // The folder lies below the root as spelled on disk: what follows the root is the
    // device path.
    const std::size_t rootSize = win::NormalizePath(mRoot).size();
    for (const std::wstring& file :
         win::RecursiveFindFile(folder, {}, depth, win::SystemFolderNameIgnores()))
        if (StartsWithNoCase(file, before) && (anyEnding || EndsWithNoCase(file, ending)) &&
            IsRegularEntry(file))
            found.push_back(file.substr(rootSize));
}

void DeviceXfer_t::FindFiles(const std::wstring& pattern, std::vector<std::wstring>& found) const
{
    Find(pattern, gcFindDepth, found);
}

void DeviceXfer_t::RecursiveFindFiles(const std::wstring& pattern,
                                      std::vector<std::wstring>& found) const
{
    Find(pattern, gcRecursiveFindDepth, found);
}

void DeviceXfer_t::RecursiveFindFiles(const std::wstring& pattern, const thr::CancelRequested_t&,
                                      std::vector<std::wstring>& found) const
{
    RecursiveFindFiles(pattern, found);
}

std::uint64_t DeviceXfer_t::FreeSpace() const
{
    try
    {
        return win::GetFreeDiskSpace(mRoot);
    }
    catch (const win::Error_t&)
    {
        return 0;
    }
    catch (const win::FileNotFound_t&)
    {
        return 0;
    }
}

std::uint64_t DeviceXfer_t::FreeSpace(const std::wstring& path) const
{
    const std::wstring absolute = DiskPath(path);
    const bool file = win::FileExists(absolute);
    return FreeSpace() + (file ? win::FileSize(absolute) : 0);
}

glo::SmartPtr_t<dsk::Media_t> DeviceXfer_t::MediaPointer(const std::wstring& path, bool readOnly,
                                                         const std::wstring&,
                                                         const thr::CancelRequested_t& cancel) const
{
    const std::wstring absolute = DiskPath(path);
    // As for every other read: a link (which could lead off the volume) or anything but a
    // regular file is no image; a missing file is left to the medium, which names it.
    if (Exists(absolute) && !RegularFileSize(absolute))
        throw NotAFile(__LINE__, absolute);
    try
    {
        return glo::SmartPtr_t<dsk::Media_t>(new mpl::FileMedia_t(absolute, readOnly, cancel));
    }
    catch (const fil::FileNotFound_t&)
    {
        throw FileNotFound_t(__FILE__, __LINE__, L"");
    }
    catch (const win::FileNotFound_t&)
    {
        throw FileNotFound_t(__FILE__, __LINE__, L"");
    }
    catch (const win::Error_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, error);
    }
    catch (const fil::FileError_t&)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, L"");
    }
}

glo::Time_t DeviceXfer_t::ModificationDate(const std::wstring& path) const
{
    const std::wstring absolute = DiskPath(path);
    if (!Exists(absolute))
        throw Missing(__LINE__);
    return win::FileModificationDate(absolute);
}

bool DeviceXfer_t::ModificationDate(const std::wstring& path, const glo::Time_t& time) const
{
    const std::wstring absolute = DiskPath(path);
    if (!Exists(absolute))
        throw Missing(__LINE__);
    return win::SetFileWriteTimeStamp(absolute, time);
}

glo::Time_t DeviceXfer_t::CreationDate(const std::wstring& path) const
{
    const std::wstring absolute = DiskPath(path);
    if (!Exists(absolute) || absolute.find_first_of(L"*?") != std::wstring::npos)
        throw Missing(__LINE__);
    const win::FoundFile_t entry(absolute);
    if (!entry.IsValid())
        throw Missing(__LINE__);
    return entry.CreationDate().Value();
}

bool DeviceXfer_t::CreationDate(const std::wstring& path, const glo::Time_t& time) const
{
    const std::wstring absolute = DiskPath(path);
    if (!Exists(absolute))
        throw Missing(__LINE__);
    return win::SetFileCreationTimeStamp(absolute, time);
}

void DeviceXfer_t::ReceiveFile(const std::wstring& devicePath, const std::wstring& localPath,
                               XferProgress_t& progress, thr::CancelRequested_t& cancel) const
{
    const std::wstring absolute = DiskPath(devicePath);
    if (!RegularFileSize(absolute))
        throw Exists(absolute) ? NotAFile(__LINE__, absolute) : Missing(__LINE__);
    try
    {
        fil::File_t source(absolute, fil::File_t::eRead, fil::File_t::eShareRead);
        // The progress counts in 32 bits: a larger file fills the bar before its end.
        const std::uint64_t total =
            std::min<std::uint64_t>(source.Size() + 2, std::numeric_limits<std::uint32_t>::max());
        progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(total));
        win::EnsureValidPath(localPath);
        fil::File_t target(localPath, fil::File_t::eWrite, fil::File_t::eShareNone);
        fil::CopyFile(source, target, progress, cancel, gcBlockSize);
        target.Close();
    }
    catch (const fil::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, error.Reason());
    }
    catch (const win::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, error.Reason());
    }
}

void DeviceXfer_t::ReceiveFileIfNeeded(const std::wstring&, XferProgress_t&,
                                       thr::CancelRequested_t&) const
{
}

void DeviceXfer_t::RemoveFile(const std::wstring& path) const
{
    const std::wstring absolute = DiskPath(path);
    Write(absolute, [&absolute] { win::RemoveFile(absolute); });
}

void DeviceXfer_t::RemoveFolderAndContents(const std::wstring& path) const
{
    const std::wstring absolute = DiskPath(path);
    Write(absolute, [&absolute] { win::RemoveFolderAndContents(absolute); });
}

void DeviceXfer_t::SendFile(fil::File_t& source, const std::wstring& path, XferProgress_t& progress,
                            thr::CancelRequested_t& cancel) const
{
    CreateDirectory(path);
    const std::wstring absolute = DiskPath(path);
    try
    {
        fil::File_t target(absolute, fil::File_t::eWrite, fil::File_t::eShareNone);
        fil::CopyFile(source, target, progress, cancel, gcBlockSize);
        target.Close();
    }
    catch (const fil::FileWriteProtectError_t& error)
    {
        throw WriteProtectedError(__FILE__, __LINE__, error.Path(), mDisplayName);
    }
    catch (const fil::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, error.Reason());
    }
}

glo::SmartPtr_t<fil::FileIntf_t> DeviceXfer_t::OpenReadOnlyFile(const std::wstring& path) const
{
    const std::wstring absolute = DiskPath(path);
    if (!RegularFileSize(absolute))
        return glo::SmartPtr_t<fil::FileIntf_t>();
    return glo::SmartPtr_t<fil::FileIntf_t>(
        new fil::CachedReadFile_t(absolute, fil::CachedReadFile_t::gcDefaultPages));
}
} // namespace odx
