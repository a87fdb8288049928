#include "WIN/win_RegularFile.h"

#include "GLO/glo_String.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace win
{
int OpenRegularFile(const char* path, std::uint64_t& size, int flags)
{
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | flags);
    if (fd < 0)
    {
        // O_NOFOLLOW answers a link at the end of the path with ELOOP, as the system answers
        // a loop of links further up; only the link itself is no regular file.
        const int error = errno;
        struct stat link = {};
        const bool isLink = error == ELOOP && ::lstat(path, &link) == 0 && S_ISLNK(link.st_mode);
        errno = error;
        return isLink ? gcNotRegularFile : -1;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
    {
        ::close(fd);
        return gcNotRegularFile;
    }
    // A regular file never blocks; reads go on as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size = static_cast<std::uint64_t>(status.st_size);
    return fd;
}

int OpenRegularFile(const std::wstring& path, std::uint64_t& size, int flags)
{
    return OpenRegularFile(glo::Utf8(path).c_str(), size, flags);
}
} // namespace win
