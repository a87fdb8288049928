#include "app_SlowWrites.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace app::test
{
namespace
{
// Set while no write is slowed: the folder is read only once a delay says it stands.
std::string gFolder;
std::atomic<long> gDelayMs{0};
std::atomic<bool> gFail{false};

using Write_t = ssize_t (*)(int, const void*, size_t);

Write_t SystemWrite()
{
    static const auto write = reinterpret_cast<Write_t>(::dlsym(RTLD_NEXT, "write"));
    return write;
}

// Whether the descriptor names a file below the folder.
bool Slowed(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target);
    return length > 0 && static_cast<std::size_t>(length) > gFolder.size() &&
           std::string(target, static_cast<std::size_t>(length)).starts_with(gFolder + "/");
}

// For the library preloaded into the program.
[[gnu::constructor]] void FromTheEnvironment()
{
    const char* folder = std::getenv("KELVANE_SLOW_WRITES_BELOW");
    const char* delay = std::getenv("KELVANE_SLOW_WRITES_MS");
    if (folder != nullptr && delay != nullptr)
        SlowWritesBelow(folder, std::chrono::milliseconds(std::atol(delay)));
}
} // namespace

void SlowWritesBelow(const std::filesystem::path& folder, std::chrono::milliseconds delay)
{
    gDelayMs = 0;
    gFolder = folder.empty() ? std::string() : std::filesystem::weakly_canonical(folder).string();
    if (!gFolder.empty())
        gDelayMs = static_cast<long>(delay.count());
}
void FailSlowedWrites()
{
    gFail = true;
}
} // namespace app::test

extern "C" ssize_t write(int fd, const void* data, size_t count)
{
    using namespace app::test;
    if (const long delay = gDelayMs; delay > 0 && Slowed(fd))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        if (gFail)
        {
            errno = ENOSPC;
            return -1;
        }
    }
    return SystemWrite()(fd, data, count);
}
