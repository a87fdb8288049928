#pragma once
// A worker of the download queue: on its own thread it runs its share of a job as a download
// list and tells the queue of every start and end.
#include "GLO/glo_AutoPtr.h"
#include "NET/net_BinaryDownloader.h"
#include "NET/net_Download.h"
#include "NET/net_DownloadObserver.h"
#include "THR/thr_Interface.h"
#include "THR/thr_LocalReference.h"
#include "THR/thr_Object.h"
#include "THR/thr_Proxy.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace thr
{
class ProgressReporterIntf_t;
}

namespace net
{
class ThreadedBinaryDownloaderIntf_t;

class BinaryDownloaderWorkerIntf_t : public thr::Interface_t
{
public:
    enum Operation_t : thr::Function_t
    {
        eCancelDownloadsAndResume = 4,
        eQueueDownloads
    };

    // Drops the transfers from the last share and runs what is left of it.
    virtual void
    CancelDownloadsAndResume(const std::vector<Download_t>& downloads,
                             const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress) = 0;
    virtual void QueueDownloads(const std::vector<Download_t>& downloads,
                                const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress) = 0;
};

class BinaryDownloaderWorker_t : public BinaryDownloaderWorkerIntf_t,
                                 public thr::Object_t,
                                 public DownloadObserver_t
{
public:
    explicit BinaryDownloaderWorker_t(const glo::SmartPtr_t<ThreadedBinaryDownloaderIntf_t>& queue);
    ~BinaryDownloaderWorker_t() override;

    // The number of worker threads of one queue that have not ended yet.
    using Alive_t = std::shared_ptr<std::atomic<int>>;

    // Starts a thread that makes a worker and registers it with the queue; the count grows
    // by one and falls again when the thread's worker is gone.
    static void StartThread(const ThreadedBinaryDownloaderIntf_t& queue, const Alive_t& alive);

    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    // Halts: a worker is never popped into.
    void Pop(thr::Stack_t& stack) override;

    void
    CancelDownloadsAndResume(const std::vector<Download_t>& downloads,
                             const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress) override;
    void QueueDownloads(const std::vector<Download_t>& downloads,
                        const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress) override;

    void FinishedDownload(const Download_t& download) override;
    void FinishedDownloadWithError(const Download_t& download, unsigned int status) override;
    void StartedDownload(const Download_t& download) override;

private:
    static void ThreadEntryPoint(thr::Stack_t& stack);
    // Runs the list with the reporter's progress and tells the queue how it ended.
    void Run(const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress,
             const std::function<void(thr::PhasedProgress_t<Phase_t>*)>& run);

    glo::SmartPtr_t<ThreadedBinaryDownloaderIntf_t> mQueue;
    glo::AutoPtr<BinaryDownloader_t> mList;
};

class BinaryDownloaderWorkerProxy_t : public BinaryDownloaderWorkerIntf_t, public thr::Proxy_t
{
public:
    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override { PopOffStack(stack); }

    void
    CancelDownloadsAndResume(const std::vector<Download_t>& downloads,
                             const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress) override;
    void QueueDownloads(const std::vector<Download_t>& downloads,
                        const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress) override;
};

class BinaryDownloaderWorkerRef_t : public thr::LocalReference_t
{
public:
    explicit BinaryDownloaderWorkerRef_t(BinaryDownloaderWorker_t& worker)
        : thr::LocalReference_t(worker), mWorker(worker)
    {
    }
    void Call(const thr::Function_t& function, thr::Stack_t& stack) override;
    std::string Name() const override { return "net::BinaryDownloaderWorkerRef_t"; }

private:
    BinaryDownloaderWorker_t& mWorker;
};
} // namespace net
