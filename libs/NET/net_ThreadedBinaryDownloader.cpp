#include "NET/net_ThreadedBinaryDownloader.h"

#include "GLO/glo_Assert.h"
#include "NET/net_BinaryDownloaderWorker.h"
#include "THR/thr_ProgressReporter.h"
#include "THR/thr_RunLoop.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace net
{
namespace
{
// How long destruction waits for the workers' threads, and how often it looks.
constexpr std::chrono::seconds gcWorkerEndWait{5};
constexpr std::chrono::milliseconds gcWorkerEndSlice{10};

void Erase(std::vector<Download_t>& downloads, const Download_t& download)
{
    const auto found = std::find_if(downloads.begin(), downloads.end(),
                                    [&](const Download_t& d) { return d.Equals(download); });
    if (found != downloads.end())
        downloads.erase(found);
}
} // namespace

ThreadedBinaryDownloader_t::ThreadedBinaryDownloader_t(unsigned int workers)
    : mWorkerCount(workers), mAlive(std::make_shared<std::atomic<int>>(0))
{
    AddReference(std::make_unique<ThreadedBinaryDownloaderRef_t>(*this));
    for (unsigned int i = 0; i < workers; ++i)
        BinaryDownloaderWorker_t::StartThread(*this, mAlive);
}

ThreadedBinaryDownloader_t::~ThreadedBinaryDownloader_t()
{
    Shutdown();
    // Their threads end once these proxies are gone; a worker that registers meanwhile is
    // let go at once.
    mParticipants.clear();
    mWorkers.clear();
    const auto limit = std::chrono::steady_clock::now() + gcWorkerEndWait;
    while (*mAlive > 0 && std::chrono::steady_clock::now() < limit)
    {
        thr::ProcessMessageUntil(std::chrono::steady_clock::now() + gcWorkerEndSlice);
        mWorkers.clear();
    }
}

void ThreadedBinaryDownloader_t::Pop(thr::Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void ThreadedBinaryDownloader_t::Canceled() const
{
    for (const auto& worker : mWorkers)
        worker->Cancel();
}

void ThreadedBinaryDownloader_t::AddListener(DownloadObserver_t& observer)
{
    mListener = &observer;
}

void ThreadedBinaryDownloader_t::RemoveListener(DownloadObserver_t&)
{
    mListener = nullptr;
}

void ThreadedBinaryDownloader_t::Shutdown()
{
    if (mShutDown)
        return;
    mShutDown = true;
    mListener = nullptr;
    for (const auto& worker : mWorkers)
        worker->Cancel();
}

void ThreadedBinaryDownloader_t::QueueDownloads(
    const std::vector<Download_t>& downloads,
    const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress)
{
    if (downloads.empty() || mShutDown)
        return;
    // A queue without workers keeps its jobs.
    if (mBusy || mWorkers.empty() || mWorkers.size() < mWorkerCount)
    {
        mQueued.emplace_back(downloads, progress);
        return;
    }
    StartJob(Job_t(downloads, progress));
}

void ThreadedBinaryDownloader_t::StartJob(const Job_t& job)
{
    mBusy = true;
    mProgress = job.second;
    mUnsettled = job.first;
    mParticipants.clear();
    std::vector<std::vector<Download_t>> shares(mWorkers.size());
    for (std::size_t i = 0; i < job.first.size(); ++i)
        shares[i % shares.size()].push_back(job.first[i]);
    for (std::size_t i = 0; i < shares.size(); ++i)
    {
        if (shares[i].empty())
            continue;
        mParticipants.push_back(mWorkers[i]);
        ++mRunning;
        mWorkers[i]->QueueDownloads(shares[i], mProgress);
    }
}

void ThreadedBinaryDownloader_t::StartNextJob()
{
    mBusy = false;
    mCancelling = false;
    mCancellations.clear();
    mUnsettled.clear();
    if (mShutDown || mQueued.empty() || mWorkers.empty() || mWorkers.size() < mWorkerCount)
        return;
    const Job_t job = mQueued.front();
    mQueued.erase(mQueued.begin());
    StartJob(job);
}

void ThreadedBinaryDownloader_t::CancelDownloads(const std::vector<Download_t>& downloads)
{
    for (Job_t& job : mQueued)
        RemoveDownloadsFromDownloadList(downloads, job.first);
    std::erase_if(mQueued, [](const Job_t& job) { return job.first.empty(); });
    if (!mBusy)
        return;
    if (!mCancelling)
    {
        mCancelling = true;
        for (const auto& worker : mParticipants)
            worker->Cancel();
    }
    mCancellations.push_back(downloads);
}

void ThreadedBinaryDownloader_t::RegisternetBinaryDownloaderWorker(
    glo::SmartPtr_t<BinaryDownloaderWorkerIntf_t>& worker)
{
    mWorkers.push_back(worker);
    if (mShutDown)
        worker->Cancel();
    else if (mWorkers.size() == mWorkerCount && !mBusy)
        StartNextJob();
}

void ThreadedBinaryDownloader_t::Settled(const Download_t& download)
{
    Erase(mUnsettled, download);
}

void ThreadedBinaryDownloader_t::FinishedDownload(const Download_t& download)
{
    Settled(download);
    if (mListener != nullptr)
        mListener->FinishedDownload(download);
}

void ThreadedBinaryDownloader_t::FinishedDownloadWithError(const Download_t& download,
                                                           const unsigned int& status)
{
    Settled(download);
    if (mListener != nullptr)
        mListener->FinishedDownloadWithError(download, status);
}

void ThreadedBinaryDownloader_t::StartedDownload(const Download_t& download)
{
    if (mListener != nullptr)
        mListener->StartedDownload(download);
}

void ThreadedBinaryDownloader_t::DownloadListCompleted()
{
    if (--mRunning > 0 || mShutDown)
        return;
    StartNextJob();
}

void ThreadedBinaryDownloader_t::DownloadsCancelled()
{
    if (--mRunning > 0 || mShutDown)
        return;
    if (!mCancellations.empty())
    {
        std::vector<Download_t> cancelled;
        for (const auto& list : mCancellations)
            cancelled.insert(cancelled.end(), list.begin(), list.end());
        mCancellations.clear();
        mCancelling = false;
        for (const Download_t& download : cancelled)
            Erase(mUnsettled, download);
        for (const auto& worker : mParticipants)
        {
            ++mRunning;
            worker->CancelDownloadsAndResume(cancelled, mProgress);
        }
        if (mListener != nullptr)
            mListener->CancelledDownloads(cancelled);
        return;
    }
    // The job was stopped as a whole: what it has not ended fails, and the queue goes on.
    const std::vector<Download_t> unsettled = mUnsettled;
    for (const Download_t& download : unsettled)
        if (mListener != nullptr)
            mListener->FinishedDownloadWithError(download, 0);
    StartNextJob();
}

void ThreadedBinaryDownloaderProxy_t::RegisternetBinaryDownloaderWorker(
    glo::SmartPtr_t<BinaryDownloaderWorkerIntf_t>& worker)
{
    thr::Stack_t stack;
    stack << worker;
    CallSync(eRegisternetBinaryDownloaderWorker, stack);
}

void ThreadedBinaryDownloaderProxy_t::FinishedDownload(const Download_t& download)
{
    thr::Stack_t stack;
    stack << download;
    CallAsync(eFinishedDownload, stack);
}

void ThreadedBinaryDownloaderProxy_t::FinishedDownloadWithError(const Download_t& download,
                                                                const unsigned int& status)
{
    thr::Stack_t stack;
    stack << download << status;
    CallAsync(eFinishedDownloadWithError, stack);
}

void ThreadedBinaryDownloaderProxy_t::StartedDownload(const Download_t& download)
{
    thr::Stack_t stack;
    stack << download;
    CallAsync(eStartedDownload, stack);
}

void ThreadedBinaryDownloaderProxy_t::DownloadsCancelled()
{
    thr::Stack_t stack;
    CallAsync(eDownloadsCancelled, stack);
}

void ThreadedBinaryDownloaderProxy_t::DownloadListCompleted()
{
    thr::Stack_t stack;
    CallAsync(eDownloadListCompleted, stack);
}

void ThreadedBinaryDownloaderRef_t::Call(const thr::Function_t& function, thr::Stack_t& stack)
{
    switch (function)
    {
    case ThreadedBinaryDownloaderIntf_t::eDownloadListCompleted:
        RequireEmpty(stack, __FILE__, __LINE__);
        mQueue.DownloadListCompleted();
        break;
    case ThreadedBinaryDownloaderIntf_t::eDownloadsCancelled:
        RequireEmpty(stack, __FILE__, __LINE__);
        mQueue.DownloadsCancelled();
        break;
    case ThreadedBinaryDownloaderIntf_t::eFinishedDownload:
    case ThreadedBinaryDownloaderIntf_t::eStartedDownload:
    {
        Download_t download;
        stack >> download;
        RequireEmpty(stack, __FILE__, __LINE__);
        if (function == ThreadedBinaryDownloaderIntf_t::eFinishedDownload)
            mQueue.FinishedDownload(download);
        else
            mQueue.StartedDownload(download);
        break;
    }
    case ThreadedBinaryDownloaderIntf_t::eFinishedDownloadWithError:
    {
        unsigned int status = 0;
        Download_t download;
        stack >> status >> download;
        RequireEmpty(stack, __FILE__, __LINE__);
        mQueue.FinishedDownloadWithError(download, status);
        break;
    }
    case ThreadedBinaryDownloaderIntf_t::eRegisternetBinaryDownloaderWorker:
    {
        glo::SmartPtr_t<BinaryDownloaderWorkerIntf_t> worker(new BinaryDownloaderWorkerProxy_t);
        stack >> worker;
        RequireEmpty(stack, __FILE__, __LINE__);
        mQueue.RegisternetBinaryDownloaderWorker(worker);
        break;
    }
    default:
        throw thr::Exception_t(__FILE__, __LINE__);
    }
}
} // namespace net
