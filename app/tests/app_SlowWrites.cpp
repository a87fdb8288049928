#include "app_SlowWrites.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <string>
#include <thread>

namespace app::test
{
namespace
{
// The files slowed and the delay. Each folder set is kept for good: a thread may be reading
// one while another sets the next.
struct Slowed_t
{
    std::deque<std::string> folders;
    std::atomic<const std::string*> folder{nullptr};
    std::atomic<long> delayMs{0};

    void Below(const std::filesystem::path& below, std::chrono::milliseconds delay)
    {
        folder = nullptr;
        if (below.empty())
            return;
        delayMs = static_cast<long>(delay.count());
        folder = &folders.emplace_back(std::filesystem::weakly_canonical(below).string());
    }
    // Waits where the descriptor names a file below the folder; true then.
    bool Wait(int fd) const
    {
        const std::string* below = folder;
        if (below == nullptr)
            return false;
        char link[64];
        char target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = ::readlink(link, target, sizeof target);
        if (length <= 0 ||
            !std::string(target, static_cast<std::size_t>(length)).starts_with(*below + "/"))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
        return true;
    }
};

Slowed_t gWrites;
Slowed_t gReads;
std::atomic<bool> gFail{false};

template <class Function_t> Function_t System(const char* name)
{
    return reinterpret_cast<Function_t>(::dlsym(RTLD_NEXT, name));
}
} // namespace

void SlowWritesBelow(const std::filesystem::path& folder, std::chrono::milliseconds delay)
{
    gWrites.Below(folder, delay);
}
void FailSlowedWrites()
{
    gFail = true;
}
void SlowReadsBelow(const std::filesystem::path& folder, std::chrono::milliseconds delay)
{
    gReads.Below(folder, delay);
}
} // namespace app::test

extern "C" ssize_t write(int fd, const void* data, size_t count)
{
    using namespace app::test;
    using Write_t = ssize_t (*)(int, const void*, size_t);
    static const auto system = System<Write_t>("write");
    if (gWrites.Wait(fd) && gFail)
    {
        errno = ENOSPC;
        return -1;
    }
    return system(fd, data, count);
}

extern "C" ssize_t read(int fd, void* data, size_t count)
{
    using namespace app::test;
    using Read_t = ssize_t (*)(int, void*, size_t);
    static const auto system = System<Read_t>("read");
    gReads.Wait(fd);
    return system(fd, data, count);
}
