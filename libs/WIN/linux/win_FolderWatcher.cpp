#include "WIN/win_FolderWatcher.h"

#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

#include <array>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win
{
namespace
{
constexpr std::uint32_t gcWatchMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB |
                                      IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF |
                                      IN_DELETE_SELF;

// Reads every pending event; true when there was one.
bool DrainEvents(int events)
{
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool any = false;
    while (::read(events, buffer.data(), buffer.size()) > 0)
        any = true;
    return any;
}

// Where the folder open as `descriptor` is now; empty when it is gone or unknown.
std::string CurrentPath(int descriptor)
{
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || status.st_nlink == 0)
        return {};
    std::array<char, PATH_MAX> buffer;
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) == buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}
} // namespace

FolderWatcher_t::FolderWatcher_t(FolderWatcherDelegateIntf_t* delegate, const std::wstring& path,
                                 std::chrono::milliseconds latency)
    : mPath(path), mDelegate(delegate)
{
    const std::string utf8 = glo::string(path, Utf8Encoding());
    mFileDescriptor = ::open(utf8.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mFileDescriptor < 0)
        return;
    mEvents = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mEvents < 0 || ::inotify_add_watch(mEvents, utf8.c_str(), gcWatchMask) < 0)
        return;
    mRunLoop = thr::RunLoop_t::Current();
    mTimer =
        mRunLoop->AddTimer(thr::RunLoop_t::Clock_t::now() + latency, latency, [this] { Poll(); });
}

FolderWatcher_t::~FolderWatcher_t()
{
    Shutdown();
    if (mEvents >= 0)
        ::close(mEvents);
    if (mFileDescriptor >= 0)
        ::close(mFileDescriptor);
}

void FolderWatcher_t::Shutdown()
{
    if (mRunLoop == nullptr)
        return;
    mRunLoop->RemoveTimer(mTimer);
    mRunLoop.reset();
}

void FolderWatcher_t::Poll()
{
    if (!DrainEvents(mEvents) || mDelegate == nullptr)
        return;
    const std::string current = CurrentPath(mFileDescriptor);
    if (current.empty())
        return;
    std::error_code error;
    const std::filesystem::path watched = std::filesystem::weakly_canonical(
        std::filesystem::path(glo::string(mPath, Utf8Encoding())), error);
    const std::wstring currentPath = glo::wstring(current, Utf8Encoding());
    if (!error && watched.string() == current)
        mDelegate->FolderContentsChanged(*this);
    else
        mDelegate->FolderMoved(*this, currentPath);
}
} // namespace win
