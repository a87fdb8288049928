/*
 * Watches a folder tree with inotify, which reports on single folders, so each sub-folder gets its
 * own watch and mFolders maps that watch to a path relative to the root. A timer drains the queued
 * events; folders that appear or move away adjust the map on the way, and a batch with changes
 * leads to at most one delegate call. The root stays open as a descriptor, through which the tree
 * is still reached and its present path found after a move.
 */
#include "WIN/win_FolderWatcher.h"

#include "GLO/glo_String.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FsPath.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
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
// Sub-folders are found without following links, so a link cannot lead out of the tree.
constexpr std::uint32_t gcSubFolderMask = gcWatchMask | IN_ONLYDIR | IN_DONT_FOLLOW;

// Where the folder open as `descriptor` is now; empty when it is gone or unknown.
std::string CurrentPath(int descriptor)
{
    struct stat status
    {
    };
    // A removed folder has no links left but stays open here; its /proc link would still give a
    // text, though no longer a usable path.
    if (::fstat(descriptor, &status) != 0 || status.st_nlink == 0)
        return {};
    std::array<char, PATH_MAX> buffer;
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    // readlink cuts silently and adds no terminator, so a full buffer may hold only part of the
    // path.
    if (length <= 0 || static_cast<std::size_t>(length) == buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

// The names of the real folders (not links) in a folder.
std::vector<std::string> SubFolders(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        struct stat status
        {
        };
        if (name != "." && name != ".." &&
            ::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(status.st_mode))
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}
} // namespace

FolderWatcher_t::FolderWatcher_t(FolderWatcherDelegateIntf_t* delegate, const std::wstring& path,
                                 std::chrono::milliseconds latency)
    : mPath(path), mDelegate(delegate)
{
    const std::string utf8 = glo::string(path, Utf8Encoding());
    // Each early return below leaves mRunLoop null: no timer runs, and Shutdown has nothing to
    // undo.
    mFileDescriptor = ::open(utf8.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mFileDescriptor < 0)
        return;
    mEvents = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mEvents < 0)
        return;
    const int root = ::inotify_add_watch(mEvents, utf8.c_str(), gcWatchMask);
    if (root < 0)
        return;
    // The root's relative path is empty, so Joined gives its children plain names such as "a",
    // then "a/b".
    mFolders[root] = std::string();
    WatchBelow(std::string());
    mRunLoop = thr::RunLoop_t::Current();
    mTimer =
        mRunLoop->AddTimer(thr::RunLoop_t::Clock_t::now() + latency, latency, [this] { Poll(); });
}

FolderWatcher_t::~FolderWatcher_t()
{
    // The timer's callback captures this and reads mEvents, so it goes before the descriptors are
    // closed.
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

std::string FolderWatcher_t::OnDisk(const std::string& relative) const
{
    // Through the open folder, so that the tree is found also after the folder moved.
    return Joined("/proc/self/fd/" + std::to_string(mFileDescriptor), relative);
}

void FolderWatcher_t::Watch(const std::string& relative)
{
    const int watch = ::inotify_add_watch(mEvents, OnDisk(relative).c_str(), gcSubFolderMask);
    if (watch < 0)
    {
        // Reported once per watcher; other failures, such as a folder already gone again, pass
        // silently.
        if (errno == ENOSPC && !mLimitReached)
        {
            mLimitReached = true;
            Log(L"Folder watcher: the system's limit of inotify watches is reached; changes "
                L"deeper inside " +
                mPath + L" are no longer seen");
        }
        return;
    }
    // For a folder already watched inotify returns the same number, so this only refreshes its
    // path. The watch is set before the listing, so a sub-folder made in between is still noticed.
    mFolders[watch] = relative;
    WatchBelow(relative);
}

void FolderWatcher_t::WatchBelow(const std::string& relative)
{
    for (const std::string& name : SubFolders(OnDisk(relative)))
        Watch(Joined(relative, name));
}

void FolderWatcher_t::Forget(const std::string& relative)
{
    for (auto folder = mFolders.begin(); folder != mFolders.end();)
    {
        const std::string& watched = folder->second;
        // The slash keeps siblings apart: forgetting "a/b" also drops "a/b/c" but not "a/bc".
        if (watched == relative || watched.starts_with(relative + "/"))
        {
            ::inotify_rm_watch(mEvents, folder->first);
            folder = mFolders.erase(folder);
        }
        else
            ++folder;
    }
}

bool FolderWatcher_t::ReadEvents()
{
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool changed = false;
    // The descriptor is non-blocking, so read fails once the queue is empty and ends the loop.
    for (ssize_t length; (length = ::read(mEvents, buffer.data(), buffer.size())) > 0;)
    {
        for (ssize_t offset = 0; offset < length;)
        {
            inotify_event event;
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            const char* name = buffer.data() + offset + sizeof event;
            // len counts the name's padding too: a 16-byte header with len 16 puts the next event
            // 32 bytes on.
            offset += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW)
            {
                // Events were lost: look for folders made meanwhile.
                WatchBelow(std::string());
                changed = true;
                continue;
            }
            if (event.mask & IN_IGNORED)
            {
                // The kernel has dropped this watch, after Forget or because the folder is gone;
                // that alone is no change to report.
                mFolders.erase(event.wd);
                continue;
            }
            changed = true;
            const auto folder = mFolders.find(event.wd);
            // An event still queued for a forgotten watch finds no entry; it counts as a change
            // but has no path to follow.
            if (!(event.mask & IN_ISDIR) || event.len == 0 || folder == mFolders.end())
                continue;
            const std::string relative = Joined(folder->second, name);
            // A rename inside the tree arrives as both halves: the old path is forgotten, then the
            // new one watched with all below it.
            if (event.mask & (IN_CREATE | IN_MOVED_TO))
                Watch(relative);
            else if (event.mask & IN_MOVED_FROM)
                Forget(relative);
        }
    }
    return changed;
}

void FolderWatcher_t::Poll()
{
    // Events are read even without a delegate, so the queue does not fill up.
    if (!ReadEvents() || mDelegate == nullptr)
        return;
    const std::string current = CurrentPath(mFileDescriptor);
    if (current.empty())
        return;
    std::error_code error;
    // Links in mPath are resolved first, since the path from /proc has none; otherwise a folder
    // watched through a link would look moved.
    const std::filesystem::path watched = std::filesystem::weakly_canonical(FsPath(mPath), error);
    const std::wstring currentPath = glo::wstring(current, Utf8Encoding());
    if (!error && watched.string() == current)
        mDelegate->FolderContentsChanged(*this);
    else
        mDelegate->FolderMoved(*this, currentPath);
}
} // namespace win
