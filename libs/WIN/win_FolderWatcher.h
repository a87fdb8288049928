#pragma once
// Watches one folder and tells a delegate that something in it changed or that the folder
// itself moved. Notifications come on the run loop of the thread that made the watcher, at
// most once per latency period; one period's changes make one notification.

#include "THR/thr_RunLoop.h"

#include <chrono>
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

    std::wstring mPath;
    FolderWatcherDelegateIntf_t* mDelegate;
    int mFileDescriptor = -1;
    int mEvents = -1;
    std::shared_ptr<thr::RunLoop_t> mRunLoop;
    thr::RunLoop_t::TimerId_t mTimer = 0;
};
} // namespace win
