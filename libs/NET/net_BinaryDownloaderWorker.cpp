#include "NET/net_BinaryDownloaderWorker.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_ReportError.h"
#include "NET/net_ThreadedBinaryDownloader.h"
#include "THR/thr_ProgressReporter.h"
#include "THR/thr_ProgressReporterAdapter.h"
#include "THR/thr_Thread.h"

#include <memory>

namespace net
{
BinaryDownloaderWorker_t::BinaryDownloaderWorker_t(
    const glo::SmartPtr_t<ThreadedBinaryDownloaderIntf_t>& queue)
    : mQueue(queue)
{
    AddReference(std::make_unique<BinaryDownloaderWorkerRef_t>(*this));
}

// The list goes first: its temporary files with it.
BinaryDownloaderWorker_t::~BinaryDownloaderWorker_t()
{
    mList.reset();
}

void BinaryDownloaderWorker_t::StartThread(const ThreadedBinaryDownloaderIntf_t& queue,
                                           const Alive_t& alive)
{
    ++*alive;
    thr::Stack_t stack;
    // The count travels as a pointer to a copy that the thread takes over.
    stack << queue << new Alive_t(alive);
    thr::StartThread(&ThreadEntryPoint, stack);
}

void BinaryDownloaderWorker_t::ThreadEntryPoint(thr::Stack_t& stack)
{
    Alive_t* alive = nullptr;
    stack >> alive;
    // First, so the count falls after the worker and the queue's proxy are gone.
    const std::unique_ptr<Alive_t, void (*)(Alive_t*)> ending(alive,
                                                              [](Alive_t* count)
                                                              {
                                                                  --**count;
                                                                  delete count;
                                                              });
    glo::SmartPtr_t<ThreadedBinaryDownloaderIntf_t> queue(new ThreadedBinaryDownloaderProxy_t);
    stack >> *queue;
    glo::SmartPtr_t<BinaryDownloaderWorker_t> worker(new BinaryDownloaderWorker_t(queue));
    glo::SmartPtr_t<BinaryDownloaderWorkerIntf_t> registered(worker);
    queue->RegisternetBinaryDownloaderWorker(registered);
    // Until the queue lets go of its proxy.
    worker->RunLoop();
}

void BinaryDownloaderWorker_t::Pop(thr::Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void BinaryDownloaderWorker_t::QueueDownloads(
    const std::vector<Download_t>& downloads,
    const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress)
{
    mList.reset(new BinaryDownloader_t(downloads));
    mList->AddListener(*this);
    Run(progress, [this](thr::PhasedProgress_t<Phase_t>* adapter)
        { mList->RetrieveDownloads(Functor(), adapter, glo::Optional_t<unsigned char>()); });
}

void BinaryDownloaderWorker_t::CancelDownloadsAndResume(
    const std::vector<Download_t>& downloads,
    const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress)
{
    if (mList.get() == nullptr)
    {
        mQueue->DownloadListCompleted();
        return;
    }
    mList->RemoveDownloads(downloads);
    Run(progress, [this](thr::PhasedProgress_t<Phase_t>* adapter)
        { mList->ResumeDownloads(Functor(), adapter); });
}

void BinaryDownloaderWorker_t::Run(const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress,
                                   const std::function<void(thr::PhasedProgress_t<Phase_t>*)>& run)
{
    std::unique_ptr<thr::ProgressReporterAdapterProxy_t<Phase_t>> adapter;
    if (progress.Get() != nullptr)
        adapter = std::make_unique<thr::ProgressReporterAdapterProxy_t<Phase_t>>(progress);
    try
    {
        run(adapter.get());
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        // A cancel, too little room or a failure of the list: logged, and the list ends.
        mQueue->DownloadsCancelled();
        return;
    }
    mQueue->DownloadListCompleted();
}

void BinaryDownloaderWorker_t::FinishedDownload(const Download_t& download)
{
    mQueue->FinishedDownload(download);
}

void BinaryDownloaderWorker_t::FinishedDownloadWithError(const Download_t& download,
                                                         unsigned int status)
{
    mQueue->FinishedDownloadWithError(download, status);
}

void BinaryDownloaderWorker_t::StartedDownload(const Download_t& download)
{
    mQueue->StartedDownload(download);
}

void BinaryDownloaderWorkerProxy_t::CancelDownloadsAndResume(
    const std::vector<Download_t>& downloads,
    const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress)
{
    thr::Stack_t stack;
    stack << downloads << progress;
    CallAsync(eCancelDownloadsAndResume, stack);
}

void BinaryDownloaderWorkerProxy_t::QueueDownloads(
    const std::vector<Download_t>& downloads,
    const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& progress)
{
    thr::Stack_t stack;
    stack << downloads << progress;
    CallAsync(eQueueDownloads, stack);
}

void BinaryDownloaderWorkerRef_t::Call(const thr::Function_t& function, thr::Stack_t& stack)
{
    switch (function)
    {
    case BinaryDownloaderWorkerIntf_t::eCancelDownloadsAndResume:
    case BinaryDownloaderWorkerIntf_t::eQueueDownloads:
    {
        glo::SmartPtr_t<thr::ProgressReporterIntf_t> progress(new thr::ProgressReporterProxy_t);
        std::vector<Download_t> downloads;
        stack >> progress >> downloads;
        RequireEmpty(stack, __FILE__, __LINE__);
        if (function == BinaryDownloaderWorkerIntf_t::eQueueDownloads)
            mWorker.QueueDownloads(downloads, progress);
        else
            mWorker.CancelDownloadsAndResume(downloads, progress);
        break;
    }
    default:
        throw thr::Exception_t(__FILE__, __LINE__);
    }
}
} // namespace net
