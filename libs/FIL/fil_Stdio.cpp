/*
 * Wraps stdio streams for wide paths and 64-bit positions. Opening by path goes through a
 * replaceable opener shared by the whole process, while adopting a descriptor and reopening a
 * stream bypass it.
 */
#include "FIL/fil_Stdio.h"

#include "GLO/glo_String.h"

#include <unistd.h>

#include <atomic>
#include <limits>
#include <string>

namespace fil::detail
{
namespace
{
std::atomic<StdioOpener_t> gOpener{nullptr};
} // namespace

std::FILE* OpenStdio(const std::wstring& path, const char* mode)
{
    const std::string utf8 = glo::string(path, win::gcEncodingUtf8);
    const StdioOpener_t opener = gOpener.load();
    return opener ? opener(utf8.c_str(), mode) : std::fopen(utf8.c_str(), mode);
}

std::FILE* AdoptStdio(int fd, const char* mode)
{
    std::FILE* file = ::fdopen(fd, mode);
    // A failed fdopen leaves the descriptor open, and the caller has given it up, so it is closed
    // here.
    if (file == nullptr)
        ::close(fd);
    return file;
}

std::FILE* ReopenStdioForRead(std::FILE* file)
{
    // The descriptor's entry under /proc names the open file itself, not a path to it.
    return std::fopen(("/proc/self/fd/" + std::to_string(::fileno(file))).c_str(), "rb");
}

bool SeekStdio(std::FILE* file, std::uint64_t position)
{
    // The range is checked first because a position above the largest off_t would turn negative in
    // the cast.
    return position <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) &&
           fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

std::optional<std::uint64_t> SeekStdioEnd(std::FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return std::nullopt;
    const off_t end = ftello(file);
    if (end < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(end);
}

void SetStdioOpener(StdioOpener_t opener)
{
    gOpener.store(opener);
}
} // namespace fil::detail
