#include "app_BuildLeftovers.h"
#include "WIN/win_FsPath.h"

#include <sys/types.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace app
{
namespace
{
// Process ids have at most this many digits.
constexpr std::size_t gcMaxPidDigits = 10;

// The process whose build the name belongs to; none for another name.
std::optional<pid_t> BuildFileProcess(std::string_view name)
{
    if (name.starts_with('.'))
        name.remove_prefix(1);
    if (!name.starts_with("opf"))
        return std::nullopt;
    name.remove_prefix(3);
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > gcMaxPidDigits || !name.substr(digits).starts_with(".opf"))
        return std::nullopt;
    const long long pid = std::strtoll(std::string(name.substr(0, digits)).c_str(), nullptr, 10);
    if (pid <= 0 || pid != static_cast<pid_t>(pid))
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

bool IsRunning(pid_t pid)
{
    // EPERM: it runs, as another user's process.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}
} // namespace

void RemoveBuildLeftovers(const std::wstring& folder, bool ownToo)
{
    namespace fs = std::filesystem;
    const pid_t self = ::getpid();
    std::error_code error;
    for (fs::directory_iterator entry(win::FsPath(folder), error), end; !error && entry != end;
         entry.increment(error))
    {
        const std::optional<pid_t> pid = BuildFileProcess(entry->path().filename().native());
        if (!pid || (*pid == self ? !ownToo : IsRunning(*pid)))
            continue;
        // A link or anything else of such a name is not ours.
        std::error_code ignored;
        if (fs::is_regular_file(entry->symlink_status(ignored)))
            fs::remove(entry->path(), ignored);
    }
}
} // namespace app
