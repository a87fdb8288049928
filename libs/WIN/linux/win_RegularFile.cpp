#include "WIN/win_RegularFile.h"

#include "GLO/glo_String.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win
{
int OpenRegularFile(const char* path, std::uint64_t& size, int flags)
{
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | flags);
    if (fd < 0)
        return -1;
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
