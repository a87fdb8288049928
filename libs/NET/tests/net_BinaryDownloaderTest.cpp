#include "NET/net_BinaryDownloader.h"

#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "NET/tests/net_TestSupport.h"
#include "THR/thr_Stack.h"
#include "TST/tst_HttpServer.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace
{
using namespace std::chrono_literals;
using net::Download_t;
using net::test::TimedCancel_t;
using tst::HttpAnswer_t;
using tst::HttpRequest_t;

// "/a" 200 with an entity tag, "/b" 304 on its tag, "/c" 404, "/d" 200, "/e" a body cut
// short, "/empty" an empty 200, "/big" 1000 bytes (and chunked, "/big-chunked"), "/slow" a
// late answer.
HttpAnswer_t Answer(const HttpRequest_t& request)
{
    const std::string& path = request.mTarget;
    if (path == "/a")
        return {200, {{"ETag", "\"a1\""}}, "alpha"};
    if (path == "/b")
        return request.Header("If-None-Match") == "\"b1\"" ? HttpAnswer_t{304, {}, ""}
                                                           : HttpAnswer_t{200, {}, "beta"};
    if (path == "/c")
        return {404, {}, "not here"};
    if (path == "/d")
        return {200, {}, "delta"};
    if (path == "/e")
    {
        HttpAnswer_t cut{200, {}, std::string(100, 'e')};
        cut.mCloseAfter = 5;
        return cut;
    }
    if (path == "/empty")
        return {200, {}, ""};
    if (path == "/big" || path == "/big-chunked")
    {
        HttpAnswer_t big{200, {}, std::string(1000, 'b')};
        big.mChunked = path == "/big-chunked";
        return big;
    }
    if (path == "/stall")
    {
        HttpAnswer_t stalled{200, {}, std::string(100, 's')};
        stalled.mCloseAfter = 5;
        stalled.mStall = 1h;
        return stalled;
    }
    if (path == "/slow")
    {
        HttpAnswer_t late{200, {}, "late"};
        late.mDelay = 1500ms;
        return late;
    }
    return {200, {}, "post:" + request.mBody};
}

// Notes every notification as "S /a", "F /a" or "E /c 404 0" (status, error kind).
class Recorder_t : public net::DownloadObserver_t
{
public:
    explicit Recorder_t(std::string prefix) : mPrefix(std::move(prefix)) {}
    void StartedDownload(const Download_t& download) override { Note("S", download); }
    void FinishedDownload(const Download_t& download) override
    {
        Note("F", download);
        mFinished.push_back(download);
    }
    void FinishedDownloadWithError(const Download_t& download, unsigned int status) override
    {
        mEvents.push_back("E " + Path(download) + " " + std::to_string(status) + " " +
                          std::to_string(download.mError));
    }

    std::vector<std::string> mEvents;
    std::vector<Download_t> mFinished;

private:
    std::string Path(const Download_t& download) const
    {
        return glo::Utf8(download.mUrl).substr(mPrefix.size());
    }
    void Note(const char* kind, const Download_t& download)
    {
        mEvents.push_back(std::string(kind) + " " + Path(download));
    }
    std::string mPrefix;
};

Download_t Transfer(const tst::HttpServer_t& server, const std::string& path,
                    const glo::Optional_t<std::wstring>& localPath, std::uint32_t attempts = 3)
{
    return Download_t(0, glo::FromUtf8(server.Url(path)), localPath, {}, attempts, {}, {}, {}, {},
                      {});
}

std::map<std::string, int> RequestsPerPath(const tst::HttpServer_t& server)
{
    std::map<std::string, int> counts;
    for (const HttpRequest_t& request : server.Requests())
        ++counts[request.mTarget];
    return counts;
}

class DownloadList : public ::testing::Test
{
protected:
    tst::HttpServer_t mServer{&Answer};
    tst::ScratchFolder_t mFolder;
    Recorder_t mRecorder{mServer.Url("")};
    TimedCancel_t mNever;

    void Run(const std::vector<Download_t>& downloads)
    {
        net::BinaryDownloader_t list(downloads);
        list.AddListener(mRecorder);
        list.RetrieveDownloads(mNever, nullptr, {});
    }
};

TEST_F(DownloadList, RetriesFailuresAfterTheOthersAndReportsEachOnce)
{
    mFolder.Write("b", "held b");
    mFolder.Write("d", "held d");
    Download_t b = Transfer(mServer, "/b", mFolder.W("b"));
    b.mEntityTagSent.Value(L"\"b1\"");
    Download_t d = Transfer(mServer, "/d", mFolder.W("d"));
    d.mMd5.Value(L"00000000000000000000000000000000");
    Run({Transfer(mServer, "/a", mFolder.W("a")), b, Transfer(mServer, "/c", {}), d,
         Transfer(mServer, "/e", mFolder.W("e"), 2)});

    EXPECT_EQ(mRecorder.mEvents,
              (std::vector<std::string>{"S /a", "F /a", "S /b", "F /b", "S /c", "S /d", "S /e",
                                        "S /c", "S /d", "E /d 200 2", "S /e", "E /e 200 3", "S /c",
                                        "E /c 404 0"}));
    EXPECT_EQ(RequestsPerPath(mServer),
              (std::map<std::string, int>{{"/a", 1}, {"/b", 1}, {"/c", 3}, {"/d", 2}, {"/e", 2}}));
    ASSERT_EQ(mRecorder.mFinished.size(), 2U);
    EXPECT_EQ(mRecorder.mFinished[0].mEntityTagReceived.Value(), L"\"a1\"");
    EXPECT_EQ(mRecorder.mFinished[1].mEntityTagReceived.Value(), L"\"b1\"");
    EXPECT_EQ(mFolder.Read("a"), "alpha");
    // 304 keeps the caller's copy; failed transfers leave the earlier copy and make none.
    EXPECT_EQ(mFolder.Read("b"), "held b");
    EXPECT_EQ(mFolder.Read("d"), "held d");
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("e")));
}

TEST_F(DownloadList, ChecksEmptyBodiesAndTreatsZeroAttemptsAsOne)
{
    Run({Transfer(mServer, "/c", {}, 0), Transfer(mServer, "/empty", mFolder.W("x"), 1)});
    EXPECT_EQ(mRecorder.mEvents,
              (std::vector<std::string>{"S /c", "E /c 404 0", "S /empty", "E /empty 200 5"}));
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("x")));
}

TEST_F(DownloadList, AsksWithoutAnEntityTagAndHonoursTheConnectionTimeout)
{
    Download_t slow = Transfer(mServer, "/slow", {}, 1);
    slow.mConnectionTimeout.Value(200);
    Run({Transfer(mServer, "/b", mFolder.W("b")), slow});
    EXPECT_EQ(mRecorder.mEvents,
              (std::vector<std::string>{"S /b", "F /b", "S /slow", "E /slow 0 4"}));
    EXPECT_EQ(mFolder.Read("b"), "beta");
    EXPECT_FALSE(mServer.Requests()[0].HasHeader("If-None-Match"));
}

TEST_F(DownloadList, AStalledBodyTimesOutAndLeavesNoFile)
{
    mFolder.Write("s", "the caller's copy");
    Download_t stalled = Transfer(mServer, "/stall", mFolder.W("s"), 1);
    stalled.mConnectionTimeout.Value(300);
    Run({stalled});
    EXPECT_EQ(mRecorder.mEvents, (std::vector<std::string>{"S /stall", "E /stall 200 4"}));
    EXPECT_EQ(mFolder.Read("s"), "the caller's copy");
}

// A body past the transfer's cap, announced or not, fails at once without another attempt
// and leaves the caller's copy; one at the cap is taken.
TEST_F(DownloadList, ABodyPastItsCapLeavesTheCallersCopyAndIsNotAskedAgain)
{
    mFolder.Write("big", "the caller's copy");
    std::vector<Download_t> downloads;
    for (const char* path : {"/big", "/big-chunked"})
    {
        Download_t capped = Transfer(mServer, path, mFolder.W("big"));
        capped.mMaxBytes.Value(999);
        downloads.push_back(capped);
    }
    Download_t atCap = Transfer(mServer, "/big", mFolder.W("taken"));
    atCap.mMaxBytes.Value(1000);
    downloads.push_back(atCap);
    Run(downloads);
    EXPECT_EQ(mRecorder.mEvents,
              (std::vector<std::string>{"S /big", "E /big 200 7", "S /big-chunked",
                                        "E /big-chunked 200 7", "S /big", "F /big"}));
    EXPECT_EQ(RequestsPerPath(mServer),
              (std::map<std::string, int>{{"/big", 2}, {"/big-chunked", 1}}));
    EXPECT_EQ(mFolder.Read("big"), "the caller's copy");
    EXPECT_EQ(mFolder.Read("taken"), std::string(1000, 'b'));
}

TEST_F(DownloadList, ReusesTheSessionPerServerAndSendsTheUrlAsGiven)
{
    tst::HttpServer_t other(&Answer);
    Recorder_t recorder(other.Url(""));
    net::BinaryDownloader_t list({Transfer(mServer, "/a", {}), Transfer(mServer, "/x%2Fy?q=1", {}),
                                  Transfer(other, "/a", {})});
    list.RetrieveDownloads(mNever, nullptr, {});
    EXPECT_EQ(mServer.Connections(), 1U);
    EXPECT_EQ(other.Connections(), 1U);
    EXPECT_EQ(mServer.Requests()[1].mTarget, "/x%2Fy?q=1");
}

TEST_F(DownloadList, ResumeFetchesOnlyWhatFailed)
{
    std::atomic<bool> fixed = false;
    tst::HttpServer_t server(
        [&](const HttpRequest_t& request)
        {
            return request.mTarget.starts_with("/bad") && !fixed ? HttpAnswer_t{503, {}, ""}
                                                                 : HttpAnswer_t{200, {}, "ok"};
        });
    net::BinaryDownloader_t list({Transfer(server, "/1", {}), Transfer(server, "/bad2", {}, 1),
                                  Transfer(server, "/3", {}), Transfer(server, "/bad4", {}, 1),
                                  Transfer(server, "/5", {})});
    list.RetrieveDownloads(mNever, nullptr, {});
    ASSERT_EQ(server.Requests().size(), 5U);
    fixed = true;
    list.ResumeDownloads(mNever, nullptr);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 7U);
    EXPECT_EQ(requests[5].mTarget, "/bad2");
    EXPECT_EQ(requests[6].mTarget, "/bad4");
}

TEST_F(DownloadList, StopsBeforeAnyRequestForSpaceOrACancel)
{
    const std::uint64_t free = win::GetFreeDiskSpacePath(win::AppTempPath());
    std::vector<Download_t> huge(free / 0xFFFFFFFFULL + 1, Transfer(mServer, "/a", {}));
    for (Download_t& download : huge)
        download.mExpectedSize = 0xFFFFFFFF;
    net::BinaryDownloader_t tooBig(huge);
    tooBig.AddListener(mRecorder);
    EXPECT_THROW(tooBig.RetrieveDownloads(mNever, nullptr, {}),
                 net::InsufficientDownloadDriveSpace_t);

    net::BinaryDownloader_t cancelled({Transfer(mServer, "/a", {})});
    cancelled.AddListener(mRecorder);
    EXPECT_THROW(cancelled.RetrieveDownloads(TimedCancel_t(0ms), nullptr, {}),
                 net::DownloadAborted_t);
    EXPECT_TRUE(mRecorder.mEvents.empty());
    EXPECT_TRUE(mServer.Requests().empty());
}

TEST_F(DownloadList, PostsFormsAndFailsAMissingFileAtOnce)
{
    net::MultipartFormPost_t form;
    form.mFields = {net::MultipartFormPost_t::Field_t(L"output", L"html")};
    net::MultipartFormPost_t missing;
    missing.mFields = {net::MultipartFormPost_t::Field_t(L"file1", mFolder.W("none"), L"n",
                                                         L"text/plain", L"binary")};
    Run({Download_t(glo::FromUtf8(mServer.Url("/form")), mFolder.W("up"), form, 3, {}, {}, {}, {}),
         Download_t(glo::FromUtf8(mServer.Url("/form")), mFolder.W("none"), missing, 3, {}, {}, {},
                    {})});
    EXPECT_EQ(mRecorder.mEvents,
              (std::vector<std::string>{"S /form", "F /form", "S /form", "E /form 0 1"}));
    const auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].mMethod, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"),
              glo::Utf8(net::FormContentType(net::gcFormBoundary)));
    const std::string boundary = glo::Utf8(net::gcFormBoundary);
    EXPECT_EQ(requests[0].mBody, "--" + boundary +
                                     "\r\nContent-Disposition: form-data; name=\"output\"\r\n\r\n"
                                     "html\r\n--" +
                                     boundary + "--\r\n");
}

// Detaches itself, or the other observer, while notified.
class Detacher_t : public Recorder_t
{
public:
    Detacher_t(net::DownloadBroadcaster_t& broadcaster) : Recorder_t(""), mBroadcaster(broadcaster)
    {
    }
    void FinishedDownload(const Download_t& download) override
    {
        Recorder_t::FinishedDownload(download);
        mBroadcaster.Detach(*this);
    }
    net::DownloadBroadcaster_t& mBroadcaster;
};

TEST(DownloadBroadcaster, ChangesTakeEffectWithTheNextNotification)
{
    net::DownloadBroadcaster_t broadcaster;
    Detacher_t detacher(broadcaster);
    Recorder_t other("");
    broadcaster.Attach(detacher);
    broadcaster.Attach(other);
    Download_t download;
    download.mUrl = L"/u";
    broadcaster.FinishedDownload(download);
    broadcaster.StartedDownload(download);
    EXPECT_EQ(detacher.mEvents, (std::vector<std::string>{"F /u"}));
    EXPECT_EQ(other.mEvents, (std::vector<std::string>{"F /u", "S /u"}));
}

TEST(Download, ComparesByUrlAndLocalPath)
{
    const auto make = [](const wchar_t* url, const glo::Optional_t<std::wstring>& path)
    { return Download_t(0, url, path, {}, 3, {}, {}, {}, {}, {}); };
    struct Case_t
    {
        Download_t a;
        Download_t b;
        bool equal;
        bool less;
    };
    const Case_t cases[] = {
        {make(L"u", {}), make(L"u", {}), true, false},
        {make(L"u", {}), make(L"u", std::wstring(L"p")), false, true},
        {make(L"u", std::wstring(L"p")), make(L"u", {}), false, false},
        {make(L"u", std::wstring(L"p")), make(L"u", std::wstring(L"P")), false, false},
        {make(L"u", std::wstring(L"p")), make(L"uv", {}), false, true},
        {make(L"U", {}), make(L"u", {}), false, true},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(c.a.Equals(c.b), c.equal) << glo::Utf8(c.a.mUrl) << " " << glo::Utf8(c.b.mUrl);
        EXPECT_EQ(c.a.LessThan(c.b), c.less) << glo::Utf8(c.a.mUrl) << " " << glo::Utf8(c.b.mUrl);
    }
}

TEST(Download, TravelsOnAStack)
{
    net::MultipartFormPost_t form;
    form.mFields = {net::MultipartFormPost_t::Field_t(L"output", L"html")};
    Download_t posted(L"https://h/p", L"/l", form, 5, std::wstring(L"u"), std::wstring(L"pw"),
                      1000U, 2000U);
    posted.mStatus.Value(404);
    posted.mError = net::eDownloadCommError;
    posted.mEntityTagReceived.Value(L"t");
    Download_t fetched(7, L"http://h/f", {}, std::wstring(L"md5"), 2, {}, {}, std::wstring(L"e"),
                       {}, {});
    fetched.mMaxBytes.Value(0xFFFFFFFFu);
    thr::Stack_t stack;
    stack << std::vector<Download_t>{posted, fetched};
    std::vector<Download_t> popped;
    stack >> popped;
    EXPECT_TRUE(stack.Empty());
    ASSERT_EQ(popped.size(), 2U);
    const Download_t& p = popped[0];
    EXPECT_TRUE(p.Equals(posted));
    EXPECT_EQ(p.mAttempts, 5U);
    ASSERT_TRUE(p.mForm.IsKnown());
    EXPECT_EQ(p.mForm.Value().mFields[0].mText.Value(), L"html");
    EXPECT_EQ(p.mUser.Value() + p.mPassword.Value(), L"upw");
    EXPECT_EQ(p.mStatus.Value(), 404U);
    EXPECT_EQ(p.mError, 3U);
    EXPECT_EQ(p.mEntityTagReceived.Value(), L"t");
    EXPECT_EQ(p.mConnectionTimeout.Value(), 1000U);
    EXPECT_EQ(p.mSendReceiveTimeout.Value(), 2000U);
    EXPECT_FALSE(p.mMaxBytes.IsKnown());
    const Download_t& f = popped[1];
    EXPECT_EQ(f.mMaxBytes.Value(), 0xFFFFFFFFu);
    EXPECT_TRUE(f.Equals(fetched));
    EXPECT_EQ(f.mExpectedSize, 7U);
    EXPECT_FALSE(f.mForm.IsKnown());
    EXPECT_EQ(f.mMd5.Value(), L"md5");
    EXPECT_EQ(f.mEntityTagSent.Value(), L"e");
    EXPECT_FALSE(f.mStatus.IsKnown());
}
} // namespace
