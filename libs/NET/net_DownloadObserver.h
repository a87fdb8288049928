#pragma once
// Listeners of download lists and of the download queue, and the set of them a list tells.
#include "NET/net_Download.h"

#include <set>
#include <vector>

namespace net
{
class DownloadObserver_t
{
public:
    virtual ~DownloadObserver_t() = default;
    virtual void FinishedDownload(const Download_t& download) = 0;
    // The status of the last attempt (0 when none was read); the kind is download.mError.
    virtual void FinishedDownloadWithError(const Download_t& download, unsigned int status) = 0;
    // Once per attempt.
    virtual void StartedDownload(const Download_t& download) = 0;
    // Raised by the download queue only.
    virtual void CancelledDownloads(const std::vector<Download_t>&) {}
};

// Observers are not owned. Attach and Detach during a notification (also from an observer)
// take effect with the next one. A notification inside another on the same broadcaster halts
// (glo::Assert).
class DownloadBroadcaster_t
{
public:
    void Attach(DownloadObserver_t& observer);
    void Detach(DownloadObserver_t& observer);

    void StartedDownload(const Download_t& download);
    void FinishedDownload(const Download_t& download);
    void FinishedDownloadWithError(const Download_t& download, unsigned int status);

private:
    template <typename Call_t> void Notify(const Call_t& call);

    std::set<DownloadObserver_t*> mObservers;
    std::set<DownloadObserver_t*> mToAdd;
    std::set<DownloadObserver_t*> mToRemove;
    bool mNotifying = false;
};
} // namespace net
