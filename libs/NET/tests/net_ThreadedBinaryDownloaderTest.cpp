#include "NET/net_ThreadedBinaryDownloader.h"

#include "GLO/glo_String.h"
#include "NET/net_BinaryHttpFile.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_ProgressReporterAdapter.h"
#include "THR/thr_RunLoop.h"
#include "TST/tst_HttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using namespace std::chrono_literals;
using net::Download_t;
using tst::HttpAnswer_t;
using tst::HttpRequest_t;

// "/slow..." answers late, everything else at once.
HttpAnswer_t ThreadedAnswer(const HttpRequest_t& request)
{
    HttpAnswer_t answer{200, {}, "body of " + request.mTarget};
    if (request.mTarget.starts_with("/slow"))
        answer.mDelay = 1500ms;
    if (request.mTarget.starts_with("/stall"))
        answer.mDelay = 20s;
    return answer;
}

// Notes "S /p", "F /p", "E /p", "C /p" (cancelled) in the order they arrive.
class Listener_t : public net::DownloadObserver_t
{
public:
    explicit Listener_t(std::string prefix) : mPrefix(std::move(prefix)) {}
    void StartedDownload(const Download_t& d) override { Note("S", d); }
    void FinishedDownload(const Download_t& d) override { Note("F", d); }
    void FinishedDownloadWithError(const Download_t& d, unsigned int) override { Note("E", d); }
    void CancelledDownloads(const std::vector<Download_t>& list) override
    {
        for (const Download_t& d : list)
            Note("C", d);
    }
    std::size_t Index(const std::string& event) const
    {
        const auto found = std::find(mEvents.begin(), mEvents.end(), event);
        EXPECT_NE(found, mEvents.end()) << event;
        return static_cast<std::size_t>(found - mEvents.begin());
    }
    bool Has(const std::string& event) const
    {
        return std::find(mEvents.begin(), mEvents.end(), event) != mEvents.end();
    }
    std::size_t Ended() const
    {
        return static_cast<std::size_t>(std::count_if(
            mEvents.begin(), mEvents.end(), [](const std::string& e) { return e[0] != 'S'; }));
    }

    std::vector<std::string> mEvents;

private:
    void Note(const char* kind, const Download_t& d)
    {
        mEvents.push_back(std::string(kind) + " " + glo::Utf8(d.mUrl).substr(mPrefix.size()));
    }
    std::string mPrefix;
};

// Serves the owner's run loop until the condition holds (20 s at most).
bool ServeUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < end)
        thr::ProcessMessageUntil(std::chrono::steady_clock::now() + 20ms);
    return done();
}

class DownloadQueue : public ::testing::Test
{
protected:
    std::vector<Download_t> List(std::initializer_list<const char*> paths) const
    {
        std::vector<Download_t> list;
        for (const char* path : paths)
            list.push_back(
                Download_t(0, glo::FromUtf8(mServer.Url(path)), {}, {}, 1, {}, {}, {}, {}, {}));
        return list;
    }

    tst::HttpServer_t mServer{&ThreadedAnswer};
    Listener_t mListener{mServer.Url("")};
    const glo::SmartPtr_t<thr::ProgressReporterIntf_t> mNoProgress;
};

TEST_F(DownloadQueue, DealsTransfersToTheWorkersInTurn)
{
    net::DownloadProgress_t progress;
    const glo::SmartPtr_t<thr::ProgressReporterIntf_t> reporter(
        new thr::ProgressReporterAdapterRef_t<net::Phase_t>(progress));
    net::ThreadedBinaryDownloader_t queue(2);
    queue.AddListener(mListener);
    // Queued before the workers have registered.
    queue.QueueDownloads(List({"/slow1", "/2", "/3", "/4", "/5"}), reporter);
    ASSERT_TRUE(ServeUntil([&] { return mListener.Ended() == 5; }));

    // The first worker waits on 1 while the second does 2 and 4; 3 and 5 follow 1.
    const auto at = [&](const char* event) { return mListener.Index(event); };
    EXPECT_LT(at("F /4"), at("F /slow1"));
    EXPECT_LT(at("F /slow1"), at("S /3"));
    EXPECT_LT(at("F /3"), at("S /5"));
    EXPECT_LT(at("F /2"), at("S /4"));
    EXPECT_EQ(progress.Phase(), net::ePhaseEnded);
}

TEST_F(DownloadQueue, RunsJobsOneAfterTheOtherAndDropsCancelledWaitingTransfers)
{
    net::ThreadedBinaryDownloader_t queue(2);
    queue.AddListener(mListener);
    queue.QueueDownloads(List({"/slow1"}), mNoProgress);
    queue.QueueDownloads(List({"/x", "/y"}), mNoProgress);
    queue.CancelDownloads(List({"/x"}));
    ASSERT_TRUE(ServeUntil([&] { return mListener.Ended() == 2; }));
    EXPECT_EQ(mListener.mEvents,
              (std::vector<std::string>{"S /slow1", "F /slow1", "S /y", "F /y"}));
}

TEST_F(DownloadQueue, CancellingARunningTransferResumesTheOthers)
{
    net::ThreadedBinaryDownloader_t queue(1);
    queue.AddListener(mListener);
    queue.QueueDownloads(List({"/1", "/stall", "/3"}), mNoProgress);
    ASSERT_TRUE(ServeUntil([&] { return mListener.Has("S /stall"); }));
    queue.CancelDownloads(List({"/stall"}));
    ASSERT_TRUE(ServeUntil([&] { return mListener.Ended() == 3; }));
    EXPECT_EQ(mListener.mEvents,
              (std::vector<std::string>{"S /1", "F /1", "S /stall", "C /stall", "S /3", "F /3"}));
    std::map<std::string, int> counts;
    for (const HttpRequest_t& request : mServer.Requests())
        ++counts[request.mTarget];
    // What completed is not fetched again; the cancel may come before "/stall" is sent.
    EXPECT_EQ(counts["/1"], 1);
    EXPECT_EQ(counts["/3"], 1);
    EXPECT_LE(counts["/stall"], 1);
}

TEST_F(DownloadQueue, AJobCancelledAsAWholeEndsItsTransfersAndFreesTheQueue)
{
    net::ThreadedBinaryDownloader_t queue(1);
    queue.AddListener(mListener);
    queue.QueueDownloads(List({"/stall", "/never"}), mNoProgress);
    queue.QueueDownloads(List({"/next"}), mNoProgress);
    ASSERT_TRUE(ServeUntil([&] { return mListener.Has("S /stall"); }));
    queue.Cancel();
    ASSERT_TRUE(ServeUntil([&] { return mListener.Has("F /next"); }));
    EXPECT_EQ(mListener.mEvents,
              (std::vector<std::string>{"S /stall", "E /stall", "E /never", "S /next", "F /next"}));
}

TEST_F(DownloadQueue, ShutdownStopsEveryListenerCall)
{
    net::ThreadedBinaryDownloader_t queue(1);
    queue.AddListener(mListener);
    queue.QueueDownloads(List({"/stall"}), mNoProgress);
    ASSERT_TRUE(ServeUntil([&] { return mListener.Has("S /stall"); }));
    queue.Shutdown();
    queue.Shutdown();
    queue.QueueDownloads(List({"/later"}), mNoProgress);
    const auto end = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < end)
        thr::ProcessMessageUntil(end);
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"S /stall"}));
}
} // namespace
