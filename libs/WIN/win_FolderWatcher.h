#pragma once
// Watches one folder and tells a delegate that something in it, at any depth, changed or that
// the folder itself moved. Notifications come on the run loop of the thread that made the
// watcher, at most once per latency period; one period's changes make one notification.
// Every sub-folder takes one of the user's inotify watches (links are not followed); once
// the system's limit is reached, one log line says so and deeper changes go unseen.

#include "THR/thr_RunLoop.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace win
{
class FolderWatcher_t;

class FolderWatcherDelegateIntf_t
{
public:
    virtual ~FolderWatcherDelegateIntf_t() = default;
    virtual void FolderContentsChanged(FolderWatcher_t& watcher) = 0;
    virtual void FolderMoved(FolderWatcher_t& watcher, const std::wstring& newPath) = 0;
};

class FolderWatcher_t
{
public:
    static constexpr std::chrono::milliseconds gcLatency{1000};

    // The delegate is not owned. A folder that cannot be watched never notifies.
    FolderWatcher_t(FolderWatcherDelegateIntf_t* delegate, const std::wstring& path,
                    std::chrono::milliseconds latency = gcLatency);
    ~FolderWatcher_t();
    FolderWatcher_t(const FolderWatcher_t&) = delete;
    FolderWatcher_t& operator=(const FolderWatcher_t&) = delete;

    // No notification arrives afterwards.
    void Shutdown();

    // The path the folder is compared with (through links, so another spelling of the same
    // folder is no move): after a move every notification is a move until the owner sets
    // the new path.
    const std::wstring& path() const { return mPath; }
    void setPath(const std::wstring& path) { mPath = path; }
    FolderWatcherDelegateIntf_t* delegate() const { return mDelegate; }
    void setDelegate(FolderWatcherDelegateIntf_t* delegate) { mDelegate = delegate; }
    int fileDescriptor() const { return mFileDescriptor; }

private:
    void Poll();
    // Reads every pending event, following folders made, moved in, moved out and removed;
    // true when something changed.
    bool ReadEvents();
    // The path of a folder given relative to the watched one ("" for itself).
    std::string OnDisk(const std::string& relative) const;
    // Watches the folder and every folder below it.
    void Watch(const std::string& relative);
    void WatchBelow(const std::string& relative);
    // Stops watching the folder and every folder below it.
    void Forget(const std::string& relative);

    std::wstring mPath;
    FolderWatcherDelegateIntf_t* mDelegate;
    int mFileDescriptor = -1;
    int mEvents = -1;
    std::shared_ptr<thr::RunLoop_t> mRunLoop;
    thr::RunLoop_t::TimerId_t mTimer = 0;
    std::map<int, std::string> mFolders; // watch to folder relative to the watched one
    bool mLimitReached = false;
};
} // namespace win
