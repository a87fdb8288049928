#pragma once
// The download queue: runs download lists on worker threads so that its owner's thread never
// blocks. Each job is dealt out over the workers in turn; further jobs wait for the running
// one; single transfers can be cancelled while the others go on. Listener calls arrive on the
// owner's thread, which must serve its run loop for them (and for the workers' registration).
#include "NET/net_Download.h"
#include "NET/net_DownloadObserver.h"
#include "THR/thr_Interface.h"
#include "THR/thr_LocalReference.h"
#include "THR/thr_Object.h"
#include "THR/thr_Proxy.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace thr
{
class ProgressReporterIntf_t;
}

namespace net
{
class BinaryDownloaderWorkerIntf_t;

class ThreadedBinaryDownloaderIntf_t : public thr::Interface_t
{
public:
    enum Operation_t : thr::Function_t
    {
        eDownloadListCompleted = 4,
        eDownloadsCancelled,
        eFinishedDownload,
        eFinishedDownloadWithError,
        eStartedDownload,
        eRegisternetBinaryDownloaderWorker
    };

    // Synchronous: a new worker waits until the queue holds it.
    virtual void
    RegisternetBinaryDownloaderWorker(glo::SmartPtr_t<BinaryDownloaderWorkerIntf_t>& worker) = 0;
    virtual void FinishedDownload(const Download_t& download) = 0;
    virtual void FinishedDownloadWithError(const Download_t& download,
                                           const unsigned int& status) = 0;
    virtual void StartedDownload(const Download_t& download) = 0;
    // A worker's share ended by a cancel or a failure of its list.
    virtual void DownloadsCancelled() = 0;
    virtual void DownloadListCompleted() = 0;
};

// On its owner's thread.
class ThreadedBinaryDownloader_t : public ThreadedBinaryDownloaderIntf_t, public thr::Object_t
{
public:
    using Job_t = std::pair<std::vector<Download_t>, glo::SmartPtr_t<thr::ProgressReporterIntf_t>>;

    // Starts the worker threads; they register as the owner's run loop serves them.
    explicit ThreadedBinaryDownloader_t(unsigned int workers);
    // Shuts down, lets the workers go and serves the run loop until their threads have
    // ended (a few seconds at most).
    ~ThreadedBinaryDownloader_t() override;

    // Asks every worker to cancel its share.
    void Canceled() const override;
    // The one listener (not owned), replacing any other.
    void AddListener(DownloadObserver_t& observer);
    void RemoveListener(DownloadObserver_t& observer);
    // Runs the list as one job now, or after the jobs before it. All workers of the job
    // report to the reporter (which may be null).
    void QueueDownloads(const std::vector<Download_t>& downloads,
                        const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress);
    // Drops the transfers from the waiting jobs; running ones stop, and once every worker has
    // stopped the listener hears CancelledDownloads and the others go on.
    void CancelDownloads(const std::vector<Download_t>& downloads);
    // Once: no listener call and no new job after it; the workers are asked to cancel.
    void Shutdown();

    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    // Halts: the queue is never popped into.
    void Pop(thr::Stack_t& stack) override;

    void RegisternetBinaryDownloaderWorker(
        glo::SmartPtr_t<BinaryDownloaderWorkerIntf_t>& worker) override;
    void FinishedDownload(const Download_t& download) override;
    void FinishedDownloadWithError(const Download_t& download, const unsigned int& status) override;
    void StartedDownload(const Download_t& download) override;
    void DownloadsCancelled() override;
    void DownloadListCompleted() override;

private:
    void StartJob(const Job_t& job);
    void StartNextJob();
    void Settled(const Download_t& download);

    std::vector<glo::SmartPtr_t<BinaryDownloaderWorkerIntf_t>> mWorkers;
    unsigned int mWorkerCount;
    std::int32_t mRunning = 0;
    DownloadObserver_t* mListener = nullptr;
    bool mBusy = false;
    bool mCancelling = false;
    bool mShutDown = false;
    std::vector<Job_t> mQueued;
    std::vector<std::vector<Download_t>> mCancellations;
    glo::SmartPtr_t<thr::ProgressReporterIntf_t> mProgress;
    // The running job's transfers that have not ended, and the workers that took part.
    std::vector<Download_t> mUnsettled;
    std::vector<glo::SmartPtr_t<BinaryDownloaderWorkerIntf_t>> mParticipants;
    // Worker threads that have not ended.
    std::shared_ptr<std::atomic<int>> mAlive;
};

// The queue as its workers see it.
class ThreadedBinaryDownloaderProxy_t : public ThreadedBinaryDownloaderIntf_t, public thr::Proxy_t
{
public:
    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override { PopOffStack(stack); }

    void RegisternetBinaryDownloaderWorker(
        glo::SmartPtr_t<BinaryDownloaderWorkerIntf_t>& worker) override;
    void FinishedDownload(const Download_t& download) override;
    void FinishedDownloadWithError(const Download_t& download, const unsigned int& status) override;
    void StartedDownload(const Download_t& download) override;
    void DownloadsCancelled() override;
    void DownloadListCompleted() override;
};

class ThreadedBinaryDownloaderRef_t : public thr::LocalReference_t
{
public:
    explicit ThreadedBinaryDownloaderRef_t(ThreadedBinaryDownloader_t& queue)
        : thr::LocalReference_t(queue), mQueue(queue)
    {
    }
    void Call(const thr::Function_t& function, thr::Stack_t& stack) override;
    std::string Name() const override { return "net::ThreadedBinaryDownloaderRef_t"; }

private:
    ThreadedBinaryDownloader_t& mQueue;
};
} // namespace net
