/*
 * Reads and writes file modification times through stat and utimensat; a file whose status cannot
 * be read yields 0, false or no candidate.
 */
#include "WIN/win_FileTimes.h"

#include "WIN/linux/win_PosixFile.h"

#include <fcntl.h>

#include <optional>

namespace win
{
namespace
{
bool SetModificationTime(const std::wstring& path, const timespec& time)
{
    // UTIME_OMIT leaves the access time as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    return ::utimensat(AT_FDCWD, detail::Utf8(path).c_str(), times, 0) == 0;
}
} // namespace

glo::Time_t FileModificationDate(const std::wstring& path)
{
    const auto status = detail::Stat(path);
    return glo::Time_t(status ? static_cast<long>(status->st_mtim.tv_sec) : 0L);
}

bool SetFileCreationTimeStamp(const std::wstring&, const glo::Time_t&)
{
    // Linux has no call that sets a file's birth time, so this reports failure.
    return false;
}

bool SetFileWriteTimeStamp(const std::wstring& path, const glo::Time_t& time)
{
    return SetModificationTime(path, timespec{time.Get(), 0});
}

bool CloneTimeStamps(const std::wstring& source, const std::wstring& target)
{
    const auto status = detail::Stat(source);
    return status && SetModificationTime(target, status->st_mtim);
}

std::wstring MostRecentlyEditedFile(const std::vector<std::wstring>& paths)
{
    std::wstring result;
    std::optional<timespec> best;
    for (const std::wstring& path : paths)
    {
        const auto status = detail::Stat(path);
        if (!status)
            continue;
        const timespec& time = status->st_mtim;
        // Seconds decide first, then nanoseconds. With <= a tie goes to the later path: of two
        // files both at 100 s and 5 ns, the second wins.
        if (!best || best->tv_sec < time.tv_sec ||
            (best->tv_sec == time.tv_sec && best->tv_nsec <= time.tv_nsec))
        {
            result = path;
            best = time;
        }
    }
    return result;
}
} // namespace win
