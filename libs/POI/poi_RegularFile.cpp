#include "POI/poi_RegularFile.h"

#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"
#include "POI/poi_Localized.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace poi
{
namespace
{
std::wstring OpenFailure(int error)
{
    switch (error)
    {
    case ENOENT:
        return L"the file does not exist (or is a link to nothing)";
    case EACCES:
    case EPERM:
        return L"the file cannot be read (permission denied)";
    case ELOOP:
        return L"the file is a loop of links";
    default:
        return L"the file cannot be opened";
    }
}

// Why a symbolic link at the path was refused; empty when there is none. Links are never
// followed, to a file or not.
std::wstring LinkFailure(const std::wstring& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file = win::FsPath(path);
    if (!fs::is_symlink(fs::symlink_status(file, error)))
        return std::wstring();
    if (!fs::exists(fs::status(file, error)))
        return OpenFailure(ENOENT);
    return L"the file is a link (links are not followed)";
}
} // namespace

RegularFile_t::RegularFile_t(const std::wstring& path) : mPath(path)
{
    mFd = win::OpenRegularFile(path, mSize);
    if (mFd == win::gcNotRegularFile)
    {
        const std::wstring link = LinkFailure(path);
        if (!link.empty())
            throw SourceError_t(__FILE__, __LINE__, path, 0, link);
        throw Exception_t(__FILE__, __LINE__, win::NameForMessage(path) + L" is not a file");
    }
    if (mFd < 0)
        throw SourceError_t(__FILE__, __LINE__, path, 0, OpenFailure(errno));
    // The size and the time of one look, which RequireUnchanged compares.
    struct stat status = {};
    if (::fstat(mFd, &status) != 0)
    {
        ::close(mFd);
        throw SourceError_t(__FILE__, __LINE__, path, 0, L"the file cannot be read");
    }
    mSize = static_cast<std::uint64_t>(status.st_size);
    mModifiedSeconds = status.st_mtim.tv_sec;
    mModifiedNanoseconds = status.st_mtim.tv_nsec;
}

RegularFile_t::~RegularFile_t()
{
    ::close(mFd);
}

std::wstring RegularFile_t::OpenPath() const
{
    return L"/proc/self/fd/" + std::to_wstring(mFd);
}

std::size_t RegularFile_t::Read(char* bytes, std::size_t count)
{
    for (;;)
    {
        const ssize_t read = ::read(mFd, bytes, count);
        if (read >= 0)
            return static_cast<std::size_t>(read);
        if (errno != EINTR)
            throw SourceError_t(__FILE__, __LINE__, mPath, 0, L"the file cannot be read");
    }
}

void RegularFile_t::RequireUnchanged() const
{
    // Of the descriptor, not the path: a file put in its place by a rename leaves the one
    // read as it was. Its change time is not asked, as such a rename changes that too.
    struct stat status = {};
    if (::fstat(mFd, &status) != 0 || static_cast<std::uint64_t>(status.st_size) != mSize ||
        status.st_mtim.tv_sec != mModifiedSeconds || status.st_mtim.tv_nsec != mModifiedNanoseconds)
        throw SourceError_t(__FILE__, __LINE__, mPath, 0, Localized(L"changed while it was read"));
}
} // namespace poi
