#include "NET/net_BinaryHttpFile.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_SmartPtr.h"
#include "NET/net_Exception.h"
#include "NET/tests/net_TestSupport.h"
#include "THR/thr_PhasedProgress.h"
#include "TST/tst_HttpServer.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace std::chrono_literals;
using net::test::TimedCancel_t;
using tst::HttpAnswer_t;
using tst::HttpServer_t;

// Notes every total a download sets.
class Progress_t : public net::DownloadProgress_t
{
public:
    using net::DownloadProgress_t::Total;
    void Total(std::uint32_t total) override
    {
        mTotals.push_back(total);
        net::DownloadProgress_t::Total(total);
    }
    std::vector<std::uint32_t> mTotals;
};

struct HttpDownload_t
{
    unsigned long mStatus = 0;
    std::string mFile;
    bool mFileExists = false;
};

HttpDownload_t Fetch(net::HttpConnection_t& connection, const tst::ScratchFolder_t& folder,
                     const glo::Optional_t<std::uint64_t>& offset, Progress_t* progress = nullptr)
{
    net::BinaryHttpFile_t file(connection, L"/f.bin");
    file.SendRequest(TimedCancel_t(), offset);
    file.ReadFile(folder.W("f.bin"), progress, TimedCancel_t(), {});
    HttpDownload_t result;
    file.QueryInfoStatusCode(result.mStatus);
    result.mFileExists = std::filesystem::exists(folder.Path("f.bin"));
    result.mFile = folder.Read("f.bin");
    return result;
}

TEST(BinaryHttpFile, ResumesWithARangeAndRewritesOnA200)
{
    const std::string full = HttpServer_t::GeneratedBody(1500);
    HttpServer_t server({{206, {}, full.substr(1000)}, {200, {}, full}});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    const tst::ScratchFolder_t folder;

    folder.Write("f.bin", full.substr(0, 1000));
    Progress_t progress;
    HttpDownload_t resumed =
        Fetch(connection, folder, glo::Optional_t<std::uint64_t>(1000), &progress);
    EXPECT_EQ(resumed.mStatus, 206U);
    EXPECT_EQ(resumed.mFile, full);
    EXPECT_NE(std::find(progress.mTotals.begin(), progress.mTotals.end(), 500U),
              progress.mTotals.end());
    EXPECT_EQ(progress.Phase(), net::ePhaseEnded);

    folder.Write("f.bin", full.substr(0, 1000));
    const HttpDownload_t replaced = Fetch(connection, folder, glo::Optional_t<std::uint64_t>(1000));
    EXPECT_EQ(replaced.mStatus, 200U);
    EXPECT_EQ(replaced.mFile, full);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].Header("Range"), "bytes=1000-");
}

TEST(BinaryHttpFile, MakesNoFileForAnErrorOrAnEmptyBody)
{
    HttpServer_t server({{404, {}, "<html>missing</html>"}, {200, {}, ""}});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    const tst::ScratchFolder_t folder;
    for (const unsigned long status : {404UL, 200UL})
    {
        const HttpDownload_t result = Fetch(connection, folder, {});
        EXPECT_EQ(result.mStatus, status);
        EXPECT_FALSE(result.mFileExists);
    }
}

TEST(BinaryHttpFile, ABrokenBodyThrowsAndACancelTerminatesBothKeepingWhatCame)
{
    HttpAnswer_t cut{200, {}, HttpServer_t::GeneratedBody(100000)};
    cut.mCloseAfter = 70000;
    HttpAnswer_t stalled{200, {}, HttpServer_t::GeneratedBody(2000)};
    stalled.mCloseAfter = 1000;
    stalled.mStall = 5s;
    HttpServer_t server({cut, stalled});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    const tst::ScratchFolder_t folder;
    EXPECT_THROW(Fetch(connection, folder, {}), net::HttpCommError_t);
    EXPECT_EQ(folder.Read("f.bin").size(), 70000U);

    net::BinaryHttpFile_t file(connection, L"/c");
    file.SendRequest(TimedCancel_t(), {});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(file.ReadFile(folder.W("c.bin"), nullptr, TimedCancel_t(300ms), {}),
                 glo::Terminate_t);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(folder.Read("c.bin").size(), 1000U);
}

TEST(BinaryHttpFile, ADownloadPastItsLimitOrStalledEndsWithAClearError)
{
    HttpAnswer_t chunked{200, {}, HttpServer_t::GeneratedBody(5000)};
    chunked.mChunked = true;
    HttpAnswer_t stalled{200, {}, HttpServer_t::GeneratedBody(2000)};
    stalled.mCloseAfter = 1000;
    stalled.mStall = 1h;
    HttpServer_t server({{200, {}, HttpServer_t::GeneratedBody(4096)},
                         {200, {}, HttpServer_t::GeneratedBody(5000)},
                         chunked,
                         {200, {}, "twenty bytes of text"},
                         stalled});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    net::Limits_t limits;
    limits.mMaxDownload = 4096;
    limits.mSilence = 300ms;
    connection.Limits(limits);
    const tst::ScratchFolder_t folder;

    EXPECT_EQ(Fetch(connection, folder, {}).mFile.size(), 4096U);
    std::filesystem::remove(folder.Path("f.bin"));
    // Announced, then found while the body flows: the file made for it goes.
    for (const char* kind : {"announced", "chunked"})
    {
        EXPECT_THROW(Fetch(connection, folder, {}), net::DownloadTooLarge_t) << kind;
        EXPECT_FALSE(std::filesystem::exists(folder.Path("f.bin"))) << kind;
    }
    limits.mMaxDownload = 10;
    connection.Limits(limits);
    net::BinaryHttpFile_t data(connection);
    std::vector<std::uint8_t> body;
    EXPECT_THROW(data.SendDataRequest(L"/data", body, TimedCancel_t()), net::DownloadTooLarge_t);
    EXPECT_TRUE(body.empty());

    limits.mMaxDownload.reset();
    connection.Limits(limits);
    EXPECT_THROW(Fetch(connection, folder, {}), net::ConnectionTimeout_t);
}

TEST(BinaryHttpFile, RequestsCarryHeadersAndGiveTheEntityTag)
{
    HttpServer_t server({{200, {{"ETag", "\"e1\""}}, "data"},
                         {200, {}, "answer"},
                         {200, {}, "posted"},
                         {200, {}, "got"}});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    const tst::ScratchFolder_t folder;
    const glo::SmartPtr_t<net::BinaryHttpFileIntf_t> file(new net::BinaryHttpFile_t(connection));
    net::Headers_t responseHeaders;
    file->AddAuthentication(L"user", L"secret");
    file->SendRequest(false, net::eGet, L"/etag", {{L"If-None-Match", L"\"e0\""}}, responseHeaders,
                      TimedCancel_t());
    EXPECT_EQ(responseHeaders[L"ETAG"], L"\"e1\"");

    net::BinaryHttpFile_t data(connection);
    std::vector<std::uint8_t> body{'>'};
    data.SendDataRequest(false, L"/data", net::ePut, "xyz", L"text/x", 3, {}, body, responseHeaders,
                         TimedCancel_t());
    EXPECT_EQ(std::string(body.begin(), body.end()), ">answer");

    const std::wstring form = folder.Write("form.txt", "field=1");
    net::BinaryHttpFile_t post(connection);
    body.clear();
    post.SendDataRequest(false, L"/form", net::ePost, form, L"multipart/form-data", {}, body,
                         responseHeaders, TimedCancel_t());
    EXPECT_EQ(std::string(body.begin(), body.end()), "posted");

    net::BinaryHttpFile_t get(connection);
    body.clear();
    get.SendDataRequest(L"/plain", body, TimedCancel_t());
    EXPECT_EQ(std::string(body.begin(), body.end()), "got");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4U);
    EXPECT_EQ(requests[0].Header("If-None-Match"), "\"e0\"");
    EXPECT_EQ(requests[0].Header("Authorization"), "Basic dXNlcjpzZWNyZXQ=");
    EXPECT_EQ(requests[1].mMethod, "PUT");
    EXPECT_EQ(requests[1].mBody, "xyz");
    EXPECT_EQ(requests[2].mBody, "field=1");
    EXPECT_EQ(requests[3].Header("Content-Length"), "0");
}

TEST(BinaryHttpFile, APlainDataRequestTakesAPathOnly)
{
    net::HttpConnection_t connection(L"127.0.0.1", 1);
    net::BinaryHttpFile_t file(connection);
    std::vector<std::uint8_t> body;
    EXPECT_DEATH(file.SendDataRequest(L"http://h/x", body, TimedCancel_t()), "");
}

TEST(BinaryHttpFile, BasicCredentialsStayOffPlainHttpElsewhere)
{
    net::HttpConnection_t connection(L"orvelt.example", 80);
    net::BinaryHttpFile_t file(connection);
    file.AddAuthentication(L"user", L"secret");
    net::Headers_t responseHeaders;
    EXPECT_THROW(file.SendRequest(false, net::eGet, L"/x", {}, responseHeaders, TimedCancel_t()),
                 net::HttpException_t);
}
} // namespace
