#include "GLO/glo_CrashFile.h"

#include "GLO/glo_ReportError.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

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

std::filesystem::path WriteCrashFile(const std::string& text) noexcept
{
    try
    {
        const std::filesystem::path folder = CrashFolder();
        if (folder.empty())
            return {};
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path path = folder / CrashFileName();
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return {};
        const bool written = WriteAll(fd, text);
        if (close(fd) != 0 || !written)
            return {};
        return path;
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        return {};
    }
}
} // namespace glo
