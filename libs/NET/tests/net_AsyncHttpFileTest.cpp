/*
 * Runs HTTP requests against scripted servers on this machine and compares the client's calls, the
 * body and what the server received. Client_t records the calls as short texts, Exchange_t ties a
 * connection, a client and a request together, and Serve runs the thread's run loop until a
 * closing call has arrived. A server plays its answers in order, one for each request, so the
 * number of requests shows whether something was retried or followed.
 */
#include "NET/net_AsyncHttpFile.h"

#include "GLO/glo_SmartPtr.h"
#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "THR/thr_RunLoop.h"
#include "TST/tst_HttpServer.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using tst::HttpAnswer_t;
using tst::HttpServer_t;

// Notes each call ("data <bytes>", "complete 1", "failed", "timeout", "cancelled") and the
// thread it came on.
class Client_t : public net::AsyncHttpClientIntf_t
{
public:
    // None of the expected lists holds "response", so a call to this method would make those
    // comparisons fail.
    void ResponseAvailable(unsigned long&, glo::Optional_t<unsigned long long>) override
    {
        Note("response");
    }
    void DataAvailable(const unsigned char* data, int count) override
    {
        if (count > 0)
            mBody.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(count));
        // A body arrives in pieces whose number is not fixed. Consecutive pieces are folded into
        // one "data" so that the lists can be compared exactly; mBody still gets all the bytes.
        if (mEvents.empty() || mEvents.back() != "data")
            Note("data");
        // Runs after the event is noted, so a hook can act on the request from inside the
        // delivery.
        if (mOnData)
            mOnData();
    }
    void DownloadComplete(bool success) override { Note(success ? "complete 1" : "complete 0"); }
    void AuthenticationFailed() override { Note("authentication"); }
    void ConnectionFailed() override { Note("failed"); }
    void ConnectionTimedOut() override { Note("timeout"); }
    void RequestCancelled() override { Note("cancelled"); }

    // Any last event other than "data" counts as the end. A client used for a second request must
    // have mEvents cleared first, or it counts as ended from the start.
    bool Ended() const { return !mEvents.empty() && mEvents.back() != "data"; }

    std::vector<std::string> mEvents;
    std::string mBody;
    std::vector<std::thread::id> mThreads;
    std::function<void()> mOnData;

private:
    // Adds to both lists together; a folded piece of data adds no thread id either.
    void Note(const std::string& event)
    {
        mEvents.push_back(event);
        mThreads.push_back(std::this_thread::get_id());
    }
};

// Serves the calling thread's run loop until the client has ended, then `after` longer.
void Serve(const Client_t& client, std::chrono::milliseconds after = 0ms)
{
    // A request that never ends makes the test's comparisons fail after 20 seconds instead of
    // hanging the run.
    const auto limit = std::chrono::steady_clock::now() + 20s;
    // Short slices, so that the client's state is looked at again at least about every 20 ms.
    while (!client.Ended() && std::chrono::steady_clock::now() < limit)
        thr::ProcessMessageUntil(std::chrono::steady_clock::now() + 20ms);
    const auto end = std::chrono::steady_clock::now() + after;
    // Keeps serving after the end, so that a call arriving too late still lands in the client's
    // list and is noticed.
    while (std::chrono::steady_clock::now() < end)
        thr::ProcessMessageUntil(end);
}

struct Exchange_t
{
    explicit Exchange_t(const HttpServer_t& server) : mConnection(L"127.0.0.1", server.Port()) {}

    void Send(const std::string& path, net::HttpCommand_t command = net::eGet)
    {
        mRequest.OpenURL(glo::FromUtf8(path), command);
        mRequest.SendRequest();
    }

    // The order of these members matters: they are built from top to bottom, and the request takes
    // the other two. It is also destroyed first, while both still exist.
    net::HttpConnection_t mConnection;
    Client_t mClient;
    net::AsyncHttpFile_t mRequest{mConnection, mClient};
};

TEST(AsyncHttpFile, BuildsTheUrlFromThePathAndTheConnection)
{
    struct Case_t
    {
        int port;
        const wchar_t* path;
        const wchar_t* url;
    };
    // Port 443 selects https and stays in the URL, 80 is left out, others are written. A missing
    // leading slash is added, and a complete URL overrides the connection. In the last case the
    // space and "é" are escaped while "?", "=" and "&" keep their meaning.
    const Case_t cases[] = {
        {443, L"a/b", L"https://srv:443/a/b"},
        {80, L"a/b", L"http://srv/a/b"},
        {8080, L"a/b", L"http://srv:8080/a/b"},
        {80, L"/a", L"http://srv/a"},
        {8080, L"http://other:81/x?y=1", L"http://other:81/x?y=1"},
        {80, L"/a b?c=1&d=é", L"http://srv/a%20b?c=1&d=%C3%A9"},
    };
    Client_t client;
    for (const Case_t& c : cases)
    {
        net::HttpConnection_t connection(L"srv", c.port);
        net::AsyncHttpFile_t request(connection, client);
        // Headers may be given before a URL is opened, and they leave the URL empty.
        request.RequestHeaders({{L"X", L"1"}});
        EXPECT_EQ(request.URL(), L"");
        request.OpenURL(c.path, net::eGet);
        EXPECT_EQ(request.URL(), c.url);
    }
    // Opening a URL sends nothing, so no case may have called the client.
    EXPECT_TRUE(client.mEvents.empty());
}

TEST(AsyncHttpFile, DeliversTheBodyOnTheSendingThread)
{
    // The body is labelled gzip, yet the client must get exactly the served bytes: the request
    // passes them on without decoding.
    HttpServer_t server(
        {{200, {{"Content-Encoding", "gzip"}}, HttpServer_t::GeneratedBody(100000)}});
    // These outlive the thread, whereas the connection and the request live and end inside it.
    // They are read after the join, which orders the reads behind the thread's writes.
    Client_t client;
    std::map<std::wstring, std::wstring> headers;
    glo::Optional_t<int> status;
    std::thread::id sender;
    std::thread thread(
        [&]
        {
            sender = std::this_thread::get_id();
            net::HttpConnection_t connection(L"127.0.0.1", server.Port());
            net::AsyncHttpFile_t request(connection, client);
            request.OpenURL(L"/post", net::ePost);
            const std::string body = "a=1";
            request.RequestBody(L"application/x-www-form-urlencoded",
                                reinterpret_cast<const unsigned char*>(body.data()),
                                static_cast<int>(body.size()));
            request.RequestHeaders({{L"accept-encoding", L"gzip"}});
            request.SendRequest();
            // The same thread that sent the request has to serve its run loop, as the calls are
            // delivered there.
            Serve(client);
            headers = request.ResponseHeaders();
            status = request.StatusCode();
        });
    thread.join();

    EXPECT_EQ(client.mEvents, (std::vector<std::string>{"data", "complete 1"}));
    EXPECT_EQ(client.mBody, HttpServer_t::GeneratedBody(100000));
    for (const std::thread::id id : client.mThreads)
        EXPECT_EQ(id, sender);
    // The server sent the name in mixed case and the map compares exactly, so this finds it
    // because the names are kept in upper case. A missing name would give an empty text and fail.
    EXPECT_EQ(headers[L"CONTENT-ENCODING"], L"gzip");
    EXPECT_EQ(status.Value(), 200);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].mMethod, "POST");
    EXPECT_EQ(requests[0].mBody, "a=1");
    EXPECT_EQ(requests[0].Header("Accept-Encoding"), "gzip");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

// An answer that is neither a success nor a followed redirect ends with "complete 0" and no
// "data", while its status can still be read. The 303 and the 302 to a "file:" URL are not
// followed, which the single request shows.
TEST(AsyncHttpFile, OtherAnswersEndWithoutTheirBody)
{
    struct Case_t
    {
        std::vector<HttpAnswer_t> script;
        std::size_t requests;
        int status;
    };
    const Case_t cases[] = {
        {{{404, {}, "not here"}}, 1, 404},
        // No proxy is configured: nothing to answer a 407 with, eight attempts in all.
        {std::vector<HttpAnswer_t>(8, HttpAnswer_t{407, {}, "proxy"}), 8, 407},
        {{{303, {{"Location", "/other"}}, ""}}, 1, 303},
        {{{302, {{"Location", "file:///etc/passwd"}}, ""}}, 1, 302},
    };
    for (const Case_t& c : cases)
    {
        HttpServer_t server(c.script);
        Exchange_t exchange(server);
        exchange.Send("/x");
        Serve(exchange.mClient);
        EXPECT_EQ(exchange.mClient.mEvents, (std::vector<std::string>{"complete 0"})) << c.status;
        EXPECT_EQ(exchange.mRequest.StatusCode().Value(), c.status);
        EXPECT_EQ(server.Requests().size(), c.requests) << c.status;
    }
}

TEST(AsyncHttpFile, FollowsRedirectsAndRetriesOnlyBeforeTheBody)
{
    // Closes the connection before the first body byte. Nothing has reached the client yet, so the
    // request can be repeated unnoticed.
    HttpAnswer_t cutBeforeBody{200, {}, "never"};
    cutBeforeBody.mCloseAfter = 0;
    HttpServer_t server(
        {{302, {{"Location", "/there"}}, "moved"}, cutBeforeBody, {200, {}, "arrived"}});
    Exchange_t exchange(server);
    exchange.Send("/here");
    Serve(exchange.mClient);
    // Three requests but one body: the redirect's own "moved" must not reach the client.
    EXPECT_EQ(exchange.mClient.mEvents, (std::vector<std::string>{"data", "complete 1"}));
    EXPECT_EQ(exchange.mClient.mBody, "arrived");
    EXPECT_EQ(server.Requests().size(), 3U);

    // Ten bytes are already with the client when the connection closes. A repeat would deliver the
    // beginning twice, so the request fails and the second answer stays unused.
    HttpAnswer_t cutInBody{200, {}, std::string(1000, 'b')};
    cutInBody.mCloseAfter = 10;
    HttpServer_t cutting({cutInBody, {200, {}, "second body"}});
    Exchange_t cut(cutting);
    cut.Send("/cut");
    Serve(cut.mClient);
    EXPECT_EQ(cut.mClient.mEvents, (std::vector<std::string>{"data", "failed"}));
    EXPECT_EQ(cut.mClient.mBody, std::string(10, 'b'));
    EXPECT_EQ(cutting.Requests().size(), 1U);
}

TEST(AsyncHttpFile, TimesOutAnUnansweredOpenAndASilentBody)
{
    // Two kinds of silence: this answer does not begin for 3 seconds, the next one stops after 10
    // bytes. Both last far longer than the 200 ms limits below.
    HttpAnswer_t late{200, {}, "late"};
    late.mDelay = 3s;
    HttpAnswer_t stalled{200, {}, std::string(1000, 's')};
    stalled.mCloseAfter = 10;
    stalled.mStall = 3s;
    for (const HttpAnswer_t& answer : {late, stalled})
    {
        HttpServer_t server({answer});
        Exchange_t exchange(server);
        net::Limits_t limits;
        limits.mOpenWait = 200ms;
        limits.mSilence = 200ms;
        // Set after the request was built but before it is sent, and still in force for it.
        exchange.mConnection.Limits(limits);
        exchange.Send("/t");
        // The extra 300 ms would show a second closing call or late data after the timeout.
        Serve(exchange.mClient, 300ms);
        const std::vector<std::string> expected = answer.mDelay > 0ms
                                                      ? std::vector<std::string>{"timeout"}
                                                      : std::vector<std::string>{"data", "timeout"};
        EXPECT_EQ(exchange.mClient.mEvents, expected);
        // One request each: a timeout is not retried, not even before the first byte.
        EXPECT_EQ(server.Requests().size(), 1U);
    }
}

TEST(AsyncHttpFile, CancelInTheBodyEndsTheRequestAtOnce)
{
    HttpAnswer_t large{200, {}, ""};
    // Large enough that most of the body is still to come when the first piece triggers the
    // cancel.
    large.mGeneratedBodySize = 4 * 1024 * 1024;
    HttpServer_t server({large, {200, {}, "again"}});
    Exchange_t exchange(server);
    bool cancelledInside = false;
    exchange.mClient.mOnData = [&]
    {
        exchange.mClient.mOnData = nullptr;
        exchange.mRequest.CancelRequest();
        // Read directly after CancelRequest, so it is true only if the client was told during that
        // call and not later through the run loop.
        cancelledInside = exchange.mClient.mEvents.back() == "cancelled";
    };
    exchange.Send("/big");
    // Goes on serving for 200 ms to show that no data follows the cancel.
    Serve(exchange.mClient, 200ms);
    EXPECT_TRUE(cancelledInside);
    EXPECT_EQ(exchange.mClient.mEvents, (std::vector<std::string>{"data", "cancelled"}));

    // The ended request can be sent again.
    exchange.mClient.mEvents.clear();
    exchange.mClient.mBody.clear();
    // No new OpenURL is needed: the request keeps its URL and takes the server's second answer.
    exchange.mRequest.SendRequest();
    Serve(exchange.mClient);
    EXPECT_EQ(exchange.mClient.mEvents, (std::vector<std::string>{"data", "complete 1"}));
    EXPECT_EQ(exchange.mClient.mBody, "again");
}

TEST(AsyncHttpFile, CredentialsGoOnlyWhereTheyAreSafe)
{
    Client_t client;
    net::HttpConnection_t connection(L"example.invalid", 80);
    // Shared the way its users hold it.
    const glo::SmartPtr_t<net::AsyncHttpFile_t> request(
        new net::AsyncHttpFile_t(connection, client));
    // The URL is opened first because it decides whether credentials are accepted: plain http to a
    // host that is no loopback address throws, before anything is sent.
    request->OpenURL(L"/x", net::eGet);
    EXPECT_THROW(request->AddAuthentication(L"u", L"p"), net::HttpException_t);
    // Plain http to any loopback address, as the settings allow.
    for (const wchar_t* loopback : {L"http://[::1]:1/x", L"http://127.0.0.2:1/x"})
    {
        // Reopening the same request replaces the refused URL. Nothing is sent here, so no server
        // has to listen on port 1.
        request->OpenURL(loopback, net::eGet);
        EXPECT_NO_THROW(request->AddAuthentication(L"u", L"p")) << glo::Utf8(loopback);
    }

    HttpServer_t server({{200, {}, "ok"}});
    Exchange_t exchange(server);
    exchange.mRequest.OpenURL(L"/x", net::eGet);
    exchange.mRequest.AddAuthentication(L"u", L"p");
    exchange.mRequest.SendRequest();
    Serve(exchange.mClient);
    // The first request already carries the header; the server did not have to ask for it with a
    // 401.
    EXPECT_EQ(server.Requests()[0].Header("Authorization"), "Basic dTpw");
}

TEST(AsyncHttpFile, RedirectsNeverLeaveHttpsOrTakeCredentialsElsewhere)
{
    const tst::TestCertificates_t trusted = tst::TestCertificates_t::Make(false);
    const tst::ScratchFolder_t folder;
    // The connection is given a file path, so the certificate goes into a scratch folder that
    // lives until the end of the test.
    folder.Write("ca.pem", trusted.mCaCertificate);
    HttpServer_t plain({{200, {}, "plain"}, {200, {}, "elsewhere"}});
    HttpServer_t secure({{302, {{"Location", plain.Url("/down")}}, ""}}, trusted);
    Exchange_t down(secure);
    down.mConnection.CertificateAuthorities(folder.Path("ca.pem").string());
    down.Send(secure.Url("/s"));
    Serve(down.mClient);
    // The redirect from https to http is not followed: the client sees an unsuccessful end and the
    // plain server gets no request.
    EXPECT_EQ(down.mClient.mEvents, (std::vector<std::string>{"complete 0"}));
    EXPECT_TRUE(plain.Requests().empty());

    const std::string elsewhere = "http://localhost:" + std::to_string(plain.Port()) + "/e";
    HttpServer_t moving({{302, {{"Location", elsewhere}}, ""}});
    Exchange_t moved(moving);
    moved.mRequest.OpenURL(L"/m", net::eGet);
    moved.mRequest.AddAuthentication(L"u", L"p");
    moved.mRequest.RequestHeaders({{L"Cookie", L"c=1"}});
    moved.mRequest.SendRequest();
    Serve(moved.mClient);
    // This redirect is followed to its body; what must stay behind are the Authorization and
    // Cookie headers, which the first server did receive.
    EXPECT_EQ(moved.mClient.mEvents, (std::vector<std::string>{"data", "complete 1"}));
    ASSERT_EQ(plain.Requests().size(), 1U);
    EXPECT_FALSE(plain.Requests()[0].HasHeader("Authorization"));
    EXPECT_FALSE(plain.Requests()[0].HasHeader("Cookie"));
    EXPECT_EQ(moving.Requests()[0].Header("Cookie"), "c=1");
    EXPECT_EQ(moving.Requests()[0].Header("Authorization"), "Basic dTpw");
}
// Another port of the same host is another server: the credentials stay behind.
TEST(AsyncHttpFile, ARedirectToAnotherPortTakesNoCredentials)
{
    HttpServer_t other({{200, {}, "other port"}});
    // The first exchange uses up one answer and leaves for the other server. The second uses the
    // remaining two, so this server sees /to-other, /to-here and /here in that order.
    HttpServer_t moving({{302, {{"Location", other.Url("/o")}}, ""},
                         {302, {{"Location", "/here"}}, ""},
                         {200, {}, "here"}});
    for (const char* path : {"/to-other", "/to-here"})
    {
        // A new connection and request for each path, so nothing carries over from the first
        // redirect.
        Exchange_t moved(moving);
        moved.mRequest.OpenURL(glo::FromUtf8(path), net::eGet);
        moved.mRequest.AddAuthentication(L"u", L"p");
        moved.mRequest.SendRequest();
        Serve(moved.mClient);
        EXPECT_EQ(moved.mClient.mEvents, (std::vector<std::string>{"data", "complete 1"})) << path;
    }
    // Stops the test when the count is wrong, since the next line indexes the list.
    ASSERT_EQ(other.Requests().size(), 1U);
    EXPECT_FALSE(other.Requests()[0].HasHeader("Authorization"));
    ASSERT_EQ(moving.Requests().size(), 3U);
    EXPECT_EQ(moving.Requests()[2].mTarget, "/here");
    // The counterpart: a redirect that stays on the same host and port keeps the credentials.
    EXPECT_EQ(moving.Requests()[2].Header("Authorization"), "Basic dTpw");
}
} // namespace
