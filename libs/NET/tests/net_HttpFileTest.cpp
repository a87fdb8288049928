#include "NET/net_HttpFile.h"
#include "GLO/glo_Exception.h"
#include "NET/net_Exception.h"
#include "NET/tests/net_TestSupport.h"
#include "TST/tst_HttpServer.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>

namespace
{
using namespace std::chrono_literals;
using net::test::TimedCancel_t;
using tst::HttpAnswer_t;
using tst::HttpServer_t;

std::wstring W(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// A GET of the URL; the status, 0 when none came.
unsigned long Get(net::HttpFile_t& file, const std::string& url)
{
    file.SetVerb(net::eGet);
    file.OpenURL(W(url));
    file.SendRequest(TimedCancel_t(), {});
    unsigned long status = 0;
    return file.QueryInfoStatusCode(status) ? status : 0;
}

// Sets an environment variable for the test's time.
class ScopedEnv_t
{
public:
    ScopedEnv_t(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv_t()
    {
        if (mOld.empty())
            unsetenv(mName);
        else
            setenv(mName, mOld.c_str(), 1);
    }

private:
    const char* mName;
    std::string mOld;
};

TEST(HttpFile, BuildsTheUrlFromThePortOrTakesACompleteOne)
{
    const std::tuple<int, const wchar_t*, const wchar_t*> cases[] = {
        {443, L"status", L"https://s.example:443/status"},
        {80, L"/status", L"http://s.example/status"},
        {8080, L"status", L"http://s.example:8080/status"},
        {80, L"https://o.example/x?y=1", L"https://o.example/x?y=1"},
    };
    for (const auto& [port, path, url] : cases)
    {
        net::HttpConnection_t connection(L"s.example", port);
        net::HttpFile_t file(connection);
        file.OpenURL(path);
        EXPECT_EQ(file.Url(), url);
    }
    net::HttpConnection_t connection(L"s.example", 80);
    net::HttpFile_t file(connection);
    EXPECT_TRUE(file.SetVerb(net::eDelete));
    EXPECT_FALSE(file.SetVerb(static_cast<net::HttpCommand_t>(8)));
    EXPECT_DEATH(file.OpenURL(L"/x"), "");
}

TEST(HttpFile, ReceivesHeadersAndBodyAndReusesTheConnection)
{
    HttpServer_t server({{200, {{"ETag", "\"v1\""}}, "hello"},
                         {200, {{"Content-Length", "1234"}}, ""},
                         {200, {}, ""}});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    net::HttpFile_t file(connection);
    EXPECT_EQ(Get(file, "/a"), 200U);
    EXPECT_EQ(file.Response(), "hello");
    EXPECT_EQ(file.ResponseHeaders()[L"ETAG"], L"\"v1\"");
    EXPECT_EQ(file.ContentLength().Value(), 5U);

    file.SetVerb(net::eHead);
    file.OpenURL(L"/b");
    file.SendRequest(TimedCancel_t(), {});
    EXPECT_EQ(file.ContentLength().Value(), 1234U);
    EXPECT_EQ(file.ResponseHeaders()[L"CONTENT-LENGTH"], L"1234");

    net::HttpFile_t second(connection);
    second.SetVerb(net::ePost);
    second.OpenURL(L"/c");
    second.SetBodyData(L"text/plain", "abc", 3, {{L"X-One", L"1"}});
    second.SendRequest(TimedCancel_t(), {});
    EXPECT_FALSE(second.ContentLength().IsKnown() && second.ContentLength().Value() != 0);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[0].mTarget, "/a");
    EXPECT_FALSE(requests[0].Header("User-Agent").empty());
    EXPECT_EQ(requests[1].mMethod, "HEAD");
    EXPECT_EQ(requests[2].mMethod, "POST");
    EXPECT_EQ(requests[2].mBody, "abc");
    EXPECT_EQ(requests[2].Header("Content-Type"), "text/plain");
    EXPECT_EQ(requests[2].Header("X-One"), "1");
    EXPECT_EQ(server.Connections(), 1U);
}

TEST(HttpFile, TakesAChunkedBody)
{
    HttpAnswer_t chunked{200, {}, HttpServer_t::GeneratedBody(150000)};
    chunked.mChunked = true;
    HttpServer_t server({chunked});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    net::HttpFile_t file(connection);
    EXPECT_EQ(Get(file, "/chunked"), 200U);
    EXPECT_EQ(file.Response(), HttpServer_t::GeneratedBody(150000));
    EXPECT_FALSE(file.ContentLength().IsKnown());
}

TEST(HttpFile, Follows302ButNot303)
{
    HttpServer_t server({{302, {{"Location", "/there"}}, "moved"},
                         {200, {}, "arrived"},
                         {303, {{"Location", "/other"}}, "see"}});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    net::HttpFile_t file(connection);
    EXPECT_EQ(Get(file, "/here"), 200U);
    EXPECT_EQ(file.Response(), "arrived");
    EXPECT_EQ(Get(file, "/again"), 303U);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3U);
    // The server records requests as its connections end them: the order may vary.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const auto& request) { return request.mTarget == "/there"; }));
}

TEST(HttpFile, RedirectsStayOnHttpAndKeepAPostOnlyFor307)
{
    HttpServer_t server({{302, {{"Location", "file:///etc/passwd"}}, ""},
                         {307, {{"Location", "/keep"}}, ""},
                         {200, {}, "kept"},
                         {301, {{"Location", "/get"}}, ""},
                         {200, {}, "got"}});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    net::HttpFile_t file(connection);
    EXPECT_THROW(Get(file, "/f"), net::HttpCommError_t);

    for (const char* path : {"/post307", "/post301"})
    {
        file.SetVerb(net::ePost);
        file.OpenURL(W(path));
        file.SetBodyData(L"text/plain", "body", 4, {});
        file.SendRequest(TimedCancel_t(), {});
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 5U);
    EXPECT_EQ(requests[2].mMethod, "POST");
    EXPECT_EQ(requests[2].mBody, "body");
    EXPECT_EQ(requests[4].mMethod, "GET");
    EXPECT_EQ(requests[4].mBody, "");
}

TEST(HttpFile, SevenRedirectsInARowEndWithTheSeventh)
{
    std::vector<HttpAnswer_t> script(8, HttpAnswer_t{301, {{"Location", "/loop"}}, "x"});
    HttpServer_t server(script);
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    net::HttpFile_t file(connection);
    EXPECT_EQ(Get(file, "/loop"), 301U);
    EXPECT_EQ(server.Requests().size(), 7U);
}

TEST(HttpFile, AProxys407IsAnsweredFromTheStoreAndRemembered)
{
    HttpServer_t proxy({{407, {{"Proxy-Authenticate", "Basic realm=\"p\""}}, ""},
                        {200, {}, "one"},
                        {200, {}, "two"}});
    const ScopedEnv_t httpProxy("http_proxy", proxy.Url(""));
    const ScopedEnv_t noProxy("no_proxy", "");
    net::test::FakeStore_t store;
    net::HttpConnection_t connection(L"orvelt.example", 80);
    connection.ProxyCredentialStore(store);
    net::HttpFile_t file(connection);
    EXPECT_EQ(Get(file, "/x"), 200U);
    net::HttpFile_t next(connection);
    EXPECT_EQ(Get(next, "/y"), 200U);

    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[0].mTarget, "http://orvelt.example/x");
    EXPECT_FALSE(requests[0].HasHeader("Proxy-Authorization"));
    EXPECT_EQ(requests[1].Header("Proxy-Authorization"), "Basic cHJveHl1c2VyOnByb3h5cGFzcw==");
    EXPECT_EQ(requests[2].Header("Proxy-Authorization"), "Basic cHJveHl1c2VyOnByb3h5cGFzcw==");
    ASSERT_EQ(store.mAsked.size(), 1U);
    EXPECT_EQ(store.mAsked[0], std::make_pair(std::string("127.0.0.1"), proxy.Port()));
}

TEST(HttpFile, A407WithoutProxyAsksNoStore)
{
    HttpServer_t server({{407, {}, ""},
                         {407, {}, ""},
                         {407, {}, ""},
                         {407, {}, ""},
                         {407, {}, ""},
                         {407, {}, ""},
                         {407, {}, ""}});
    net::test::FakeStore_t store;
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    connection.ProxyCredentialStore(store);
    net::HttpFile_t file(connection);
    const ScopedEnv_t httpProxy("http_proxy", "");
    const ScopedEnv_t allProxy("all_proxy", "");
    const ScopedEnv_t allProxyUpper("ALL_PROXY", "");
    EXPECT_EQ(Get(file, "/x"), 407U);
    EXPECT_TRUE(store.mAsked.empty());
}

TEST(HttpFile, SilenceTimesOutAndACancelInTheBodyTerminates)
{
    HttpAnswer_t silent{200, {}, "late"};
    silent.mDelay = 3s;
    HttpAnswer_t slowBody{200, {}, "body"};
    slowBody.mBodyDelay = 5s;
    HttpServer_t server({silent, slowBody});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    connection.Limits({300ms, 2s, 10s});
    net::HttpFile_t file(connection);
    EXPECT_THROW(Get(file, "/silent"), net::ConnectionTimeout_t);

    net::HttpFile_t second(connection);
    second.SetVerb(net::eGet);
    second.OpenURL(L"/slow");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(second.SendRequest(TimedCancel_t(500ms), {}), glo::Terminate_t);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST(HttpFile, ABodyCutShortThrowsAndARefusedConnectionGivesNoStatus)
{
    HttpAnswer_t cut{200, {}, std::string(1000, 'x')};
    cut.mCloseAfter = 10;
    HttpServer_t server({cut});
    net::HttpConnection_t connection(L"127.0.0.1", server.Port());
    net::HttpFile_t file(connection);
    EXPECT_THROW(Get(file, "/cut"), net::HttpCommError_t);

    net::HttpConnection_t nowhere(L"127.0.0.1", 1);
    net::HttpFile_t refused(nowhere);
    EXPECT_EQ(Get(refused, "/x"), 0U);
}

TEST(HttpFile, HttpsChecksTheCertificate)
{
    const tst::TestCertificates_t trusted = tst::TestCertificates_t::Make(false);
    const tst::TestCertificates_t selfSigned = tst::TestCertificates_t::Make(true);
    const tst::ScratchFolder_t folder;
    folder.Write("ca.pem", trusted.mCaCertificate);
    HttpServer_t good({{200, {}, "secure"}, {302, {{"Location", "http://127.0.0.1:1/"}}, ""}},
                      trusted);
    HttpServer_t bad({{200, {}, "never"}}, selfSigned);

    net::HttpConnection_t connection(L"127.0.0.1", good.Port());
    connection.CertificateAuthorities(folder.Path("ca.pem").string());
    net::HttpFile_t file(connection);
    EXPECT_EQ(Get(file, good.Url("/s")), 200U);
    EXPECT_EQ(file.Response(), "secure");
    EXPECT_THROW(Get(file, good.Url("/down")), net::HttpCommError_t);

    net::HttpConnection_t other(L"127.0.0.1", bad.Port());
    other.CertificateAuthorities(folder.Path("ca.pem").string());
    net::HttpFile_t refused(other);
    EXPECT_EQ(Get(refused, bad.Url("/s")), 0U);
    EXPECT_TRUE(bad.Requests().empty());
}
} // namespace
