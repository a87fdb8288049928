#include "GLO/glo_CrashFile.h"

#include "GLO/glo_ReportError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace glo
{
namespace
{
std::filesystem::path CacheHome()
{
    // Relative values are ignored, as the base-directory rules ask.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/')
        return cache;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::filesystem::path(home) / ".cache";
    return {};
}

std::string CrashFileName()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return std::string("crash-") + stamp + "-" + std::to_string(getpid()) + ".txt";
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

std::filesystem::path CrashFolder()
{
    const std::filesystem::path cache = CacheHome();
    return cache.empty() ? cache : cache / "Orvelt" / KELVANE_BUNDLE_ID;
}

CrashFile_t WriteCrashFile(const std::string& text) noexcept
{
    CrashFile_t result;
    try
    {
        result.mFolder = CrashFolder();
        if (result.mFolder.empty())
            return result;
        std::error_code error;
        std::filesystem::create_directories(result.mFolder, error);
        const std::filesystem::path path = result.mFolder / CrashFileName();
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            // A folder that could not be made is what refused, not the file in it.
            result.mError = error ? error.value() : errno;
            return result;
        }
        const bool written = WriteAll(fd, text);
        result.mError = written ? 0 : errno;
        if (close(fd) != 0 && result.mError == 0)
            result.mError = errno;
        if (written && result.mError == 0)
            result.mPath = path;
        return result;
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        return result;
    }
}

std::string CrashFileLine(const CrashFile_t& crashFile)
{
    if (!crashFile.mPath.empty())
        return "Crash file: " + crashFile.mPath.string() + "\n";
    if (crashFile.mFolder.empty())
        return "The crash file cannot be kept: neither XDG_CACHE_HOME nor HOME is an absolute "
               "path.\n";
    return "The crash file cannot be kept in " + crashFile.mFolder.string() + ": " +
           (crashFile.mError != 0 ? std::strerror(crashFile.mError) : "nothing was written") +
           ".\n";
}
} // namespace glo
