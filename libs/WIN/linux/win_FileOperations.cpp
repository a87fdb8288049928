#include "WIN/win_FileOperations.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Blackbox.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "THR/thr_Progress.h"
#include "WIN/linux/win_PosixFile.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_WPath.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

namespace win
{
namespace
{
namespace fs = std::filesystem;
using detail::Utf8;

constexpr mode_t gcWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool Exists(const std::wstring& path)
{
    return detail::LinkStat(path).has_value();
}

bool ChangeMode(const std::wstring& path, mode_t add, mode_t remove)
{
    const auto status = detail::Stat(path);
    return status && ::chmod(Utf8(path).c_str(), (status->st_mode & 07777 & ~remove) | add) == 0;
}

[[noreturn]] void ThrowRemoveError(const char* file, std::uint16_t line, const std::wstring& path,
                                   int error)
{
    throw glo::FileError_t(file, line, path, detail::ErrorText(error));
}

void NoteFolderFailure(int error, const std::wstring& path)
{
    const std::string utf8 = Utf8(path);
    if (error == EROFS)
        glo::Blackbox().Add("CreateDirectory Failed with VolumeReadOnlyError: " + utf8);
    else
        glo::Blackbox().Add("CreateDirectory Failed with error " + std::to_string(error) + ", '" +
                            std::generic_category().message(error) + "' for path: " + utf8);
}

bool IsDotOrDotDot(const std::wstring& name)
{
    return name == L"." || name == L"..";
}

std::wstring WithSlash(const std::wstring& folder)
{
    return !folder.empty() && folder.back() == L'/' ? folder : folder + L"/";
}

[[noreturn]] void ThrowLocalized(const char* file, std::uint16_t line, const std::wstring& text)
{
    throw glo::Exception_t(file, line,
                           WResourceString_t(ResourceId_t(text, L"WIN_linux"), file, line).Str(),
                           std::string(), false);
}

// Makes the folder and its missing parents: 0 or the errno value of the failure.
int MakeFolders(const std::wstring& path, std::wstring& failed)
{
    const std::string utf8 = Utf8(path);
    failed = path;
    for (auto slash = utf8.find('/', 1);; slash = utf8.find('/', slash + 1))
    {
        const std::string part = utf8.substr(0, slash);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
        {
            failed = glo::FromUtf8(part);
            return errno;
        }
        if (slash == std::string::npos)
            break;
    }
    return DirectoryExists(path) ? 0 : ENOTDIR;
}

// Copies a folder tree where nothing exists; a partial copy is removed again.
bool CopyTree(const std::wstring& source, const std::wstring& target, std::error_code& error)
{
    if (Exists(target))
    {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    fs::copy(Utf8(source), Utf8(target),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error)
        return true;
    std::error_code ignored;
    fs::remove_all(Utf8(target), ignored);
    return false;
}

// SafeReplaceCopy with its failure in the result.
bool CopyReplacing(const std::wstring& source, const std::wstring& target)
{
    try
    {
        SafeReplaceCopy(source, target);
        return true;
    }
    catch (const glo::Exception_t&)
    {
        return false;
    }
}

// Renames unless something is at the target: 0 or the errno value.
int RenameNoReplace(const std::wstring& source, const std::wstring& target)
{
    if (::renameat2(AT_FDCWD, Utf8(source).c_str(), AT_FDCWD, Utf8(target).c_str(),
                    RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // The file system cannot rename without replacing: test first.
    if (Exists(target))
        return EEXIST;
    return ::rename(Utf8(source).c_str(), Utf8(target).c_str()) == 0 ? 0 : errno;
}

// Moves an item, also to another file system by copying: 0 or the errno value.
int MoveItem(const std::wstring& source, const std::wstring& target)
{
    const int error = RenameNoReplace(source, target);
    if (error != EXDEV)
        return error;
    std::error_code failure;
    if (DirectoryExists(source))
    {
        if (CopyTree(source, target, failure))
            fs::remove_all(Utf8(source), failure);
        return failure.value();
    }
    if (Exists(target))
        return EEXIST;
    errno = 0;
    if (!CopyReplacing(source, target))
        return errno != 0 ? errno : EIO;
    return ::unlink(Utf8(source).c_str()) == 0 ? 0 : errno;
}
} // namespace

bool FileExists(const std::wstring& path)
{
    const auto status = detail::Stat(path);
    return status && !S_ISDIR(status->st_mode);
}

bool DirectoryExists(const std::wstring& path)
{
    const auto status = detail::Stat(path);
    return status && S_ISDIR(status->st_mode);
}

bool IsDirectory(const std::wstring& path)
{
    return DirectoryExists(path);
}

bool IsFilePathAccessible(const std::wstring& path, int mode)
{
    return ::access(Utf8(path).c_str(), mode) == 0;
}

bool IsDirectoryEmpty(const std::wstring& path)
{
    glo::Assert(!path.empty(), __FILE__, __LINE__);
    const std::wstring folder = path.back() == L'/' || path.back() == L'\\' ? path : path + L"/";
    bool empty = true;
    for (FoundFile_t found(folder + L"*"); found.IsValid(); ++found)
    {
        const std::wstring name = found.Name();
        if (IsDotOrDotDot(name))
            continue;
        // A link is not entered: it could lead back up the tree.
        const auto status = detail::LinkStat(folder + name);
        if (!found.IsDirectory() || !status || S_ISLNK(status->st_mode))
            return false;
        empty = IsDirectoryEmpty(folder + name) && empty;
    }
    return empty;
}

bool FileIsReadOnly(const std::wstring& path)
{
    const auto status = detail::LinkStat(path);
    return status && (status->st_mode & gcWriteBits) == 0;
}

bool CreateDirectory(const std::wstring& path)
{
    if (DirectoryExists(path))
        return false;
    if (::mkdir(Utf8(path).c_str(), 0777) != 0)
        detail::ThrowFileError(__FILE__, __LINE__, errno, path, FileAction_t::eMakeFolder);
    return true;
}

bool CreateDirectoryEx(const std::wstring& path)
{
    if (DirectoryExists(path))
        return false;
    std::wstring failed;
    if (const int error = MakeFolders(path, failed))
    {
        NoteFolderFailure(error, path);
        // What refused the folder that could not be made, which may lie above the path.
        FileRefusal_t refusal = detail::SeenRefusal(FileAction_t::eMakeFolder, error, failed);
        if (refusal.mAt.empty() && refusal.mPlace == RefusedPlace_t::eFolder)
        {
            refusal.mAt = FolderOf(failed);
        }
        detail::ThrowFileError(__FILE__, __LINE__, error, path, refusal);
    }
    return true;
}

bool EnsureValidPath(const std::wstring& path)
{
    if (FileExists(path))
        return true;
    const std::wstring folder = WPath_t(path).Folder();
    if (!folder.empty() && !DirectoryExists(folder))
        CreateDirectoryEx(folder);
    return false;
}

bool EnsureValidPath(const std::wstring& folder, const std::wstring& name)
{
    if (!DirectoryExists(folder))
        throw FileError_t(__FILE__, __LINE__, folder);
    const std::wstring path = folder + name;
    if (!LiesInside(folder, path))
        throw FileError_t(__FILE__, __LINE__, path);
    return EnsureValidPath(path);
}

bool TouchFile(const std::wstring& path)
{
    const std::string utf8 = Utf8(path);
    if (::utimensat(AT_FDCWD, utf8.c_str(), nullptr, 0) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    const int fd = ::open(utf8.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    return fd >= 0 && ::close(fd) == 0;
}

bool RemoveFile(const std::wstring& path)
{
    if (!FileExists(path))
        return false;
    if (::unlink(Utf8(path).c_str()) != 0)
    {
        const int error = errno;
        glo::Blackbox().Add("Error removing file: " + std::generic_category().message(error) +
                            "\n");
        ThrowRemoveError(__FILE__, __LINE__, path, error);
    }
    return true;
}

bool RemoveFile(const std::wstring& path, std::uint32_t attributes)
{
    StripFileAttributes(path, attributes);
    return RemoveFile(path);
}

bool RemoveFolderAndContents(const std::wstring& path)
{
    // Without its trailing "/", so that a link to a folder is not followed: it is no folder.
    const std::wstring folder = path.substr(0, path.find_last_not_of(L'/') + 1);
    const auto status = detail::LinkStat(folder);
    if (!status || !S_ISDIR(status->st_mode))
        return false;
    std::error_code error;
    fs::remove_all(Utf8(folder), error);
    if (error)
        ThrowRemoveError(__FILE__, __LINE__, path, error.value());
    return true;
}

bool RemoveFolderAndContents(const std::wstring& path, std::uint32_t attributes,
                             thr::Progress_t* progress)
{
    glo::Assert(!path.empty(), __FILE__, __LINE__);
    // Without its trailing "/", so that a link to a folder is not followed.
    const auto folder = detail::LinkStat(path.substr(0, path.find_last_not_of(L'/') + 1));
    if (!folder || !S_ISDIR(folder->st_mode))
        return false;
    const std::wstring folderText = WithSlash(path);
    for (FoundFile_t found(folderText + L"*"); found.IsValid(); ++found)
    {
        const std::wstring item = folderText + found.Name();
        const auto status = detail::LinkStat(item);
        if (!status)
            continue;
        if (S_ISDIR(status->st_mode))
        {
            RemoveFolderAndContents(item, attributes, progress);
            continue;
        }
        if (!S_ISLNK(status->st_mode))
            StripFileAttributes(item, attributes);
        if (::unlink(Utf8(item).c_str()) != 0)
            detail::ThrowFileError(__FILE__, __LINE__, errno, item, FileAction_t::eRemove);
        if (progress == nullptr)
            continue;
        if (status->st_size > std::numeric_limits<std::uint32_t>::max())
            throw glo::OutOfRange_t(__FILE__, __LINE__, L"File of 4 GiB or more removed: " + item);
        progress->Increment(static_cast<std::uint32_t>(status->st_size));
    }
    if (::rmdir(Utf8(path).c_str()) != 0)
        detail::ThrowFileError(__FILE__, __LINE__, errno, path, FileAction_t::eRemove);
    return true;
}

bool RemoveFolder(const std::wstring& path)
{
    return RemoveFolderAndContents(path);
}

bool RemoveFiles(const std::wstring& folder, const std::wstring& extension)
{
    glo::Assert(!folder.empty() && !extension.empty(), __FILE__, __LINE__);
    const std::wstring folderText = WithSlash(folder);
    const std::wstring pattern =
        folderText + L"*" + (extension[0] == L'.' ? L"" : L".") + extension;
    bool removedAll = true;
    for (FoundFile_t found(pattern); found.IsValid(); ++found)
    {
        const std::wstring name = found.Name();
        if (!IsDotOrDotDot(name) && !found.IsDirectory() &&
            ::unlink(Utf8(folderText + name).c_str()) != 0)
            removedAll = false;
    }
    return removedAll;
}

void StripFileAttributes(const std::wstring& path, std::uint32_t attributes)
{
    if (attributes & gcReadOnlyAttribute)
        MakeFileWritable(path);
}

void AddFileAttributes(const std::wstring& path, std::uint32_t attributes)
{
    if (attributes & gcReadOnlyAttribute)
        ChangeMode(path, 0, gcWriteBits);
}

bool MakeFileWritable(const std::wstring& path)
{
    return ChangeMode(path, S_IWUSR, 0);
}

bool CopyFile(const std::wstring& source, const std::wstring& target)
{
    if (!detail::Stat(source))
        return false;
    if (!DirectoryExists(source))
        return CopyReplacing(source, target);
    std::error_code error;
    return CopyTree(source, target, error);
}

bool CopyFileDontOverwrite(const std::wstring& source, const std::wstring& target)
{
    return !Exists(target) && CopyFile(source, target);
}

bool CopyDir(const std::wstring& source, const std::wstring& target)
{
    std::error_code error;
    if (CopyTree(source, target, error))
        return true;
    glo::ReportError("Error in win::CopyDir(): " + error.message());
    return false;
}

void CopyBundle(const std::wstring& source, const std::wstring& target)
{
    EnsureValidPath(target);
    const FoundFile_t found(source);
    if (!found.IsValid())
        ThrowLocalized(__FILE__, __LINE__,
                       L"There was a problem opening the file to be transferred to the device.");
    glo::Assert(found.IsDirectory(), __FILE__, __LINE__);
    if (!SufficientSpaceOnVolume(FileSize(source), target))
        ThrowLocalized(
            __FILE__, __LINE__,
            L"There is not enough free space on the volume to continue with the update.");
    std::error_code error;
    if (Exists(target) && (fs::remove_all(Utf8(target), error), error))
        ThrowLocalized(__FILE__, __LINE__,
                       L"There was a problem deleting a pre-existing file on the device.");
    if (!CopyTree(source, target, error))
        throw glo::Exception_t(__FILE__, __LINE__, glo::FromUtf8(error.message()), std::string(),
                               false);
}

bool MoveFile(std::wstring source, std::wstring target)
{
    const int error = MoveItem(source, target);
    if (error != 0)
        Log(L"Error moving file " + source + L" to " + target + L": " + detail::ErrorText(error));
    return error == 0;
}

bool RenameFile(std::wstring source, std::wstring target)
{
    return ::rename(Utf8(source).c_str(), Utf8(target).c_str()) == 0;
}

bool ReplaceFile(const std::wstring& source, const std::wstring& target)
{
    if (source == target)
        return true;
    if (::rename(Utf8(source).c_str(), Utf8(target).c_str()) == 0)
        return true;
    return CopyReplacing(source, target);
}
} // namespace win
