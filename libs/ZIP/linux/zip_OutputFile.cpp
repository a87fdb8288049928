/*
 * Walks from the output folder's descriptor down to an entry's file one name at a time, opening
 * each name relative to the folder before it, so that a link put in place between two calls is
 * still refused by the open itself. OpenFile gives the caller a raw descriptor, which WriteFile
 * fills and CloseFile ends; the folder descriptors belong to Folder_t and are closed even when an
 * exception leaves.
 */
#include "ZIP/linux/zip_OutputFile.h"

#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"
#include "WIN/win_SafeReplace.h"
#include "ZIP/zip_Exception.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace zip::detail
{
namespace
{
constexpr int gcFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string Narrow(const std::wstring& text)
{
    return glo::string(text, win::Utf8Encoding());
}

// Owns a descriptor of a folder on the way down.
class Folder_t
{
public:
    explicit Folder_t(int fd) : mFd(fd) {}
    Folder_t(const Folder_t&) = delete;
    Folder_t& operator=(const Folder_t&) = delete;
    ~Folder_t()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    int Get() const { return mFd; }
    void Reset(int fd)
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = fd;
    }

private:
    int mFd;
};

bool IsLink(int folder, const std::string& name)
{
    struct stat status = {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(status.st_mode);
}
} // namespace

// Opened without O_NOFOLLOW: the output folder itself may be a link, only the names below it may
// not.
OutputFolder_t::OutputFolder_t(const std::wstring& folder)
    : mFolder(folder), mFd(::open(Narrow(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (mFd < 0)
        throw InvalidOutputDirectoryException_t(__FILE__, __LINE__, folder);
}

OutputFolder_t::~OutputFolder_t()
{
    ::close(mFd);
}

int OutputFolder_t::OpenFile(const EntryPath_t& path) const
{
    // A duplicate, because Folder_t closes what it holds and mFd must outlive the call.
    Folder_t current(::dup(mFd));
    std::wstring reached = mFolder;
    for (const std::wstring& name : path.mFolders)
    {
        reached += L"/" + name;
        const std::string narrow = Narrow(name);
        // EEXIST is no failure: the open below finds out whether the name is a folder.
        if (::mkdirat(current.Get(), narrow.c_str(), 0777) != 0 && errno != EEXIST)
            throw CreateDirectoryException_t(__FILE__, __LINE__, reached);
        const int next = ::openat(current.Get(), narrow.c_str(), gcFolderFlags);
        if (next < 0)
        {
            // The open has failed already; this only picks the exception.
            if (IsLink(current.Get(), narrow))
                throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
            throw CreateDirectoryException_t(__FILE__, __LINE__, reached);
        }
        current.Reset(next);
    }
    if (path.mName.empty())
        return -1;
    const std::string narrow = Narrow(path.mName);
    struct stat status = {};
    if (::fstatat(current.Get(), narrow.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(status.st_mode))
        return -1;
    const int fd = ::openat(current.Get(), narrow.c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
    {
        // Saved first, since the fstatat in IsLink may overwrite errno.
        const int error = errno;
        if (IsLink(current.Get(), narrow))
            throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
        if (error == EROFS)
            throw win::FileWriteProtectError_t(__FILE__, __LINE__, reached + L"/" + path.mName);
        throw win::FileError_t(__FILE__, __LINE__, reached + L"/" + path.mName);
    }
    return fd;
}

void WriteFile(int fd, const void* data, std::size_t length, const std::wstring& path)
{
    win::WriteAll(fd, std::string_view(static_cast<const char*>(data), length), path);
}

void CloseFile(int fd, const std::wstring& path)
{
    // On Linux the descriptor is gone even when close reports an error, so it must not be closed
    // again.
    if (::close(fd) != 0)
        throw win::FileError_t(__FILE__, __LINE__, path);
}
} // namespace zip::detail
