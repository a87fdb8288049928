// The session against a loopback HTTPS server: what it posts, how it reads the answers and
// which results reach its client.
#include "OCS/ocs_ServerSession.h"

#include "GLO/glo_String.h"
#include "NET/net_HttpConnection.h"
#include "OCS/ocs_Utilities.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "OCS/transaction.pb.h"
#include "WIN/win_AppMetaData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using ocs::test::Serve;
using tst::HttpAnswer_t;
using tst::HttpRequest_t;
using tst::HttpServer_t;
using VIZ::Proto::TransactionRequest;
using VIZ::Proto::TransactionResponse;

// Notes each result: "started 1 0 0", "response 1 0 0 <service responses>", "failed",
// "timeout", "authentication", "cancelled".
class SessionClient_t : public ocs::ServerSessionClientIntf_t
{
public:
    void SessionStarted(bool started, ocs::TransactionStatus_t transaction,
                        ocs::ActivityStatus_t activity) override
    {
        // A bool prints as 1 or 0 and the statuses as their numbers, so a test can compare a whole
        // result as one string.
        mEvents.push_back("started " + std::to_string(started) + " " + std::to_string(transaction) +
                          " " + std::to_string(activity));
    }
    void ResponseReceived(bool decoded, const TransactionResponse& response,
                          ocs::TransactionStatus_t transaction,
                          ocs::ActivityStatus_t activity) override
    {
        // The last number counts the service responses in the message. "response 1 0 0 1" is a
        // decoded answer with both statuses 0 and one service response.
        mEvents.push_back("response " + std::to_string(decoded) + " " +
                          std::to_string(transaction) + " " + std::to_string(activity) + " " +
                          std::to_string(response.service_response_size()));
        mLast = response;
        // The hook comes last because it may post the next request: the event and the message of
        // this result are already noted by then.
        if (mOnResponse)
            mOnResponse();
    }
    void AuthenticationFailed() override { mEvents.push_back("authentication"); }
    void ConnectionFailed() override { mEvents.push_back("failed"); }
    void ConnectionTimedOut() override { mEvents.push_back("timeout"); }
    void RequestCancelled() override { mEvents.push_back("cancelled"); }

    std::vector<std::string> mEvents;
    TransactionResponse mLast;
    std::function<void()> mOnResponse;
};

// A session on a server's URL, trusting the test authority.
struct Session_t
{
    explicit Session_t(const HttpServer_t& server, const std::string& path = "/ocs")
        : mSession(glo::FromUtf8(server.Url(path)))
    {
        // The trust must be set before the first request, or the handshake with the test server's
        // certificate would fail.
        ocs::test::TrustTestAuthority(mSession.Connection());
        mSession.SetClient(mClient);
    }
    // Posts a request holding one empty adventure request and serves the run loop until a
    // result has come.
    void Exchange()
    {
        // Comparing with the earlier count, instead of testing for an empty list, lets a test call
        // this repeatedly on one session.
        const std::size_t before = mClient.mEvents.size();
        Post();
        // Serve gives up after its time limit. A result that never comes therefore shows as a
        // missing event in the test's comparison and not as a hang.
        Serve([&] { return mClient.mEvents.size() > before; });
    }
    void Post()
    {
        TransactionRequest request;
        // Calling the mutable accessor is enough to mark the adventure request as present, though
        // nothing in it is set.
        request.add_service_request()->mutable_adventures_request();
        mSession.StartRequest(request);
    }

    // Declared before the session so that it is destroyed after it: the session refers to this
    // client for as long as it lives.
    SessionClient_t mClient;
    ocs::ServerSession_t mSession;
};

std::string AnswerWithAdventures()
{
    TransactionResponse response;
    // One empty service response, which is why a good answer ends in 1 in the event strings.
    response.add_service_response()->mutable_adventures_response();
    return response.SerializeAsString();
}

TransactionRequest Posted(const HttpRequest_t& request)
{
    TransactionRequest posted;
    // An ASSERT cannot be used in a function that returns a value, so a body that does not parse
    // is noted and the partly filled message is still returned.
    EXPECT_TRUE(posted.ParseFromString(request.mBody));
    return posted;
}

TEST(ServerSession, PostsStampedRequestsAnonymouslyOrWithBasicCredentials)
{
    // One answer for each of the six exchanges below.
    HttpServer_t server(std::vector<HttpAnswer_t>(6, {200, {}, AnswerWithAdventures()}),
                        ocs::test::Certificates());
    Session_t s(server);
    // Restarted by every start, but not by the end of a session.
    s.mSession.StartSession();
    s.Exchange();
    s.Exchange();
    s.Exchange();
    s.mSession.StartSession(L"token-user", L"token-pässword");
    s.Exchange();
    s.mSession.EndSession();
    s.Exchange();
    s.mSession.StartSession();
    s.Exchange();
    EXPECT_EQ(s.mClient.mEvents, std::vector<std::string>(6, "response 1 0 0 1"));

    const std::vector<HttpRequest_t> requests = server.Requests();
    ASSERT_EQ(requests.size(), 6u);
    const std::string version = glo::Utf8(win::AppMetaData().FormattedVersion());
    // The transaction count runs 0, 1, 2 in the first session, falls to 0 with the start that has
    // credentials, goes on to 1 after the session's end and falls to 0 with the last start. The
    // credentials behave differently: the end alone already removes them, so the request with
    // count 1 after it is anonymous.
    const struct
    {
        unsigned count;
        bool basic;
    } expected[] = {{0, false}, {1, false}, {2, false}, {0, true}, {1, false}, {0, false}};
    for (std::size_t i = 0; i < requests.size(); ++i)
    {
        const HttpRequest_t& request = requests[i];
        EXPECT_EQ(request.mMethod, "POST");
        EXPECT_EQ(request.mTarget, "/ocs");
        EXPECT_EQ(request.Header("appid"), "Mac " + glo::Utf8(win::AppMetaData().ProductName()));
        EXPECT_EQ(request.Header("protocol"), "proto");
        EXPECT_EQ(request.Header("accept-encoding"), "gzip");
        // The label says form data, but the body is the serialised message itself, as Posted
        // parses it without any form decoding.
        EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
        // User and password are joined as UTF-8 before the Base64 step, which the umlaut in the
        // password checks. An anonymous request must give an empty string here.
        EXPECT_EQ(request.Header("Authorization"),
                  expected[i].basic
                      ? ocs::test::BasicAuthorization("token-user", glo::Utf8(L"token-pässword"))
                      : "")
            << i;
        const TransactionRequest posted = Posted(request);
        EXPECT_EQ(posted.transaction_count(), expected[i].count) << i;
        // None of these sessions was started by an authorize request, so none has been given a
        // key.
        EXPECT_FALSE(posted.has_transaction_key());
        EXPECT_EQ(posted.client_type_id(), 65u);
        EXPECT_EQ(posted.app_version(), version);
        // ASSERT, because the next line reads element 0.
        ASSERT_EQ(posted.service_request_size(), 1);
        EXPECT_TRUE(posted.service_request(0).has_adventures_request());
    }
}

TEST(ServerSession, DecodesGzipOnlyAsLabelledAndWithinTheLimits)
{
    const std::string body = AnswerWithAdventures();
    std::string damaged = ocs::test::Gzip(body);
    // Two bytes are flipped: one in the middle of the stream and one in the checksum of the gzip
    // trailer, which fills the last eight bytes with four of CRC and four of length. XOR with a
    // non-zero value is certain to change a byte.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    damaged[damaged.size() - 6] = static_cast<char>(damaged[damaged.size() - 6] ^ 0x55);
    // Zeros compress to a tiny fraction of their size, so this case meets the limit on decoded
    // data and not the one on the body as received.
    const std::string huge = ocs::test::Gzip(std::string(ocs::gcMaxDecodedBody + 1, '\0'));
    HttpAnswer_t tooLong{200, {}, ""};
    // The server generates this body from its size, one byte past the limit, so the test need not
    // hold it as a string.
    tooLong.mGeneratedBodySize = ocs::gcMaxResponseBody + 1;
    // Two kinds of failure are told apart. A body that arrives whole but is no valid message gives
    // the statuses 3 and 2. A failed status, a failed decompression or an exceeded limit gives
    // "response 0 0 0 0". An empty body is neither: it parses as a message without fields, hence
    // decoded with no service responses.
    const struct
    {
        const char* what;
        HttpAnswer_t answer;
        const char* result;
    } cases[] = {
        {"plain", {200, {}, body}, "response 1 0 0 1"},
        {"gzip", {200, {{"Content-Encoding", "gzip"}}, ocs::test::Gzip(body)}, "response 1 0 0 1"},
        {"header name in any case",
         {200, {{"content-encoding", "gzip"}}, ocs::test::Gzip(body)},
         "response 1 0 0 1"},
        {"GZIP is not gzip: the raw bytes are no response",
         {200, {{"Content-Encoding", "GZIP"}}, ocs::test::Gzip(body)},
         "response 0 3 2 0"},
        {"damaged gzip", {200, {{"Content-Encoding", "gzip"}}, damaged}, "response 0 0 0 0"},
        {"gzip past the decoded limit",
         {200, {{"Content-Encoding", "gzip"}}, huge},
         "response 0 0 0 0"},
        {"a body past the limit", tooLong, "response 0 0 0 0"},
        {"an empty body", {200, {}, ""}, "response 1 0 0 0"},
        {"status 500", {500, {}, body}, "response 0 0 0 0"},
        {"a member lacking a required field",
         {200, {}, std::string("\x1a\x05\xfa\x05\x02\x12\x00", 7)},
         "response 0 3 2 0"},
    };
    for (const auto& c : cases)
    {
        // A server and session of its own for each case, so that a broken transfer cannot affect
        // the next one.
        HttpServer_t server({c.answer}, ocs::test::Certificates());
        Session_t s(server);
        s.mSession.StartSession();
        s.Exchange();
        EXPECT_EQ(s.mClient.mEvents, std::vector<std::string>{c.result}) << c.what;
        // A result does not lead back to the open state. The session stays in this state after
        // good and bad answers alike.
        EXPECT_EQ(s.mSession.State(), ocs::ServerSession_t::eRequestPending) << c.what;
    }
}

std::string AuthorizeAnswer(VIZ::Proto::Auth::AuthorizeResponse::DeviceStatusCode status,
                            bool withKey)
{
    TransactionResponse response;
    auto* authorize =
        response.add_service_response()->mutable_auth_response()->mutable_authorize_response();
    authorize->set_status_code(status);
    // The status and the key are set independently so that the table below can offer one without
    // the other.
    if (withKey)
        authorize->set_txn_key("txn-key-1");
    return response.SerializeAsString();
}

TEST(ServerSession, AnAuthorizeStartOpensOnlyWithAnOkAndAKey)
{
    using VIZ::Proto::Auth::AuthorizeResponse;
    // Both conditions are needed: a key beside DEVICE_NOT_FOUND, or an OK without a key, leaves
    // the session idle. A key also counts for nothing when the status is 500 or the message as a
    // whole does not parse, and only the latter reports the statuses 3 and 2.
    const struct
    {
        const char* what;
        HttpAnswer_t answer;
        const char* result;
        ocs::ServerSession_t::State_t state;
    } cases[] = {
        {"OK with a key",
         {200, {}, AuthorizeAnswer(AuthorizeResponse::OK, true)},
         "started 1 0 0",
         ocs::ServerSession_t::eOpen},
        {"DEVICE_NOT_FOUND",
         {200, {}, AuthorizeAnswer(AuthorizeResponse::DEVICE_NOT_FOUND, true)},
         "started 0 0 0",
         ocs::ServerSession_t::eIdle},
        {"OK without a key",
         {200, {}, AuthorizeAnswer(AuthorizeResponse::OK, false)},
         "started 0 0 0",
         ocs::ServerSession_t::eIdle},
        {"status 500",
         {500, {}, AuthorizeAnswer(AuthorizeResponse::OK, true)},
         "started 0 0 0",
         ocs::ServerSession_t::eIdle},
        {"a key in a response that does not parse",
         {200, {}, AuthorizeAnswer(AuthorizeResponse::OK, true) + "\x1a\x05"},
         "started 0 3 2",
         ocs::ServerSession_t::eIdle},
    };
    for (const auto& c : cases)
    {
        // The first answer is for the authorize request, the empty second one for the exchange
        // that follows it.
        HttpServer_t server({c.answer, {200, {}, ""}}, ocs::test::Certificates());
        Session_t s(server);
        // True does not mean that the session has opened: it is returned in the failing cases too.
        // The outcome comes later through SessionStarted.
        ASSERT_TRUE(s.mSession.StartSession(std::wstring(L"Orvelt Trail 3 ü")));
        Serve([&] { return !s.mClient.mEvents.empty(); });
        EXPECT_EQ(s.mClient.mEvents, std::vector<std::string>{c.result}) << c.what;
        EXPECT_EQ(s.mSession.State(), c.state) << c.what;
        // A request is posted even after a failed start. An idle session still sends it, only
        // without a key.
        s.Exchange();
        const std::vector<HttpRequest_t> requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u) << c.what;
        const TransactionRequest authorize = Posted(requests[0]);
        EXPECT_EQ(authorize.transaction_count(), 0u);
        EXPECT_EQ(authorize.service_request(0)
                      .auth_request()
                      .authorize_request()
                      .device_id()
                      .device_description(),
                  glo::Utf8(L"Orvelt Trail 3 ü"));
        const TransactionRequest next = Posted(requests[1]);
        // The key received is sent on exactly when the session opened.
        EXPECT_EQ(next.has_transaction_key(), c.state == ocs::ServerSession_t::eOpen) << c.what;
        if (next.has_transaction_key())
        {
            EXPECT_EQ(next.transaction_key(), "txn-key-1");
            // The authorize request itself used count 0, so the first request after it has 1.
            EXPECT_EQ(next.transaction_count(), 1u);
        }
    }
}

TEST(ServerSession, TheUnitIdStartSendsTheIdInDecimal)
{
    // Both ends of the unsigned 32-bit range. A signed conversion would send -1 for the larger,
    // and 0 must be sent as "0" and not left out.
    for (const unsigned int unit : {0u, 4294967295u})
    {
        HttpServer_t server({{200, {}, ""}}, ocs::test::Certificates());
        Session_t s(server);
        ASSERT_TRUE(s.mSession.StartSession(unit));
        // The empty answer holds no key, so this start cannot open the session. The test only
        // waits for some result and then looks at what was posted.
        Serve([&] { return !s.mClient.mEvents.empty(); });
        const TransactionRequest posted = Posted(server.Requests().at(0));
        const auto& id = posted.service_request(0).auth_request().authorize_request().device_id();
        EXPECT_EQ(id.unit_id(), std::to_string(unit));
        EXPECT_FALSE(id.has_device_description());
    }
}

// Nothing of a transfer that was ended, cancelled or replaced reaches the client, and an
// answer in an open session is dropped.
TEST(ServerSession, LateAnswersReachNobody)
{
    HttpAnswer_t late{200, {}, AnswerWithAdventures()};
    // The delay leaves time to end, cancel or replace each transfer before its answer can arrive.
    late.mDelay = 300ms;
    HttpServer_t slow(std::vector<HttpAnswer_t>(4, late), ocs::test::Certificates());
    HttpServer_t fast({{200, {}, AnswerWithAdventures()}}, ocs::test::Certificates());
    Session_t ended(slow);
    ended.mSession.StartSession();
    ended.Post();
    ended.mSession.EndSession();
    Session_t reopened(slow);
    // Posted without any session start, so the start on the next line comes while the request is
    // still under way.
    reopened.Post();
    reopened.mSession.StartSession();
    Session_t cancelled(slow);
    cancelled.Post();
    cancelled.mSession.CancelRequest();
    Session_t replaced(slow);
    replaced.Post();
    replaced.mSession.SetServerUrl(glo::FromUtf8(fast.Url("/ocs")));
    replaced.Post();
    // The extra 700 ms exceed the 300 ms delay, so late answers would arrive while the run loop is
    // still being served and would be noted if they were passed on.
    Serve([&] { return slow.Requests().size() == 3 && fast.Requests().size() == 1; }, 700ms);

    // Ending a session is silent: there is not even a "cancelled", which only CancelRequest
    // reports.
    EXPECT_TRUE(ended.mClient.mEvents.empty());
    EXPECT_TRUE(reopened.mClient.mEvents.empty());
    EXPECT_EQ(reopened.mSession.State(), ocs::ServerSession_t::eOpen);
    EXPECT_EQ(cancelled.mClient.mEvents, std::vector<std::string>{"cancelled"});
    // A single response, the one from the new address. The replaced transfer leaves no event at
    // all.
    EXPECT_EQ(replaced.mClient.mEvents, std::vector<std::string>{"response 1 0 0 1"});
}

TEST(ServerSession, AClientMayStartTheNextRequestFromInsideItsResult)
{
    HttpServer_t server(std::vector<HttpAnswer_t>(2, {200, {}, AnswerWithAdventures()}),
                        ocs::test::Certificates());
    Session_t s(server);
    s.mSession.StartSession();
    // The second request is posted while the session is still inside its call to ResponseReceived,
    // so the session must be ready for a new request before it reports a result.
    s.mClient.mOnResponse = [&]
    {
        s.mClient.mOnResponse = nullptr;
        s.Post();
    };
    s.Post();
    Serve([&] { return s.mClient.mEvents.size() == 2; });
    EXPECT_EQ(s.mClient.mEvents, std::vector<std::string>(2, "response 1 0 0 1"));
    // The nested request takes the next count, 1, as a request posted from outside would.
    EXPECT_EQ(Posted(server.Requests().at(1)).transaction_count(), 1u);
}

TEST(ServerSession, ARefusedConnectionIsReportedAsFailed)
{
    std::string url;
    {
        // The server lives only in this block. Its address outlasts it, and nothing listens there
        // any more when the session connects.
        const HttpServer_t gone({}, ocs::test::Certificates());
        url = gone.Url("/ocs");
    }
    SessionClient_t client;
    ocs::ServerSession_t session(glo::FromUtf8(url));
    ocs::test::TrustTestAuthority(session.Connection());
    session.SetClient(client);
    session.StartSession();
    TransactionRequest request;
    session.StartRequest(request);
    // The extra 100 ms would let a second report of the same failure show up in the events.
    Serve([&] { return !client.mEvents.empty(); }, 100ms);
    EXPECT_EQ(client.mEvents, std::vector<std::string>{"failed"});
    // A failed connection leaves the state as it is, just as an answer does.
    EXPECT_EQ(session.State(), ocs::ServerSession_t::eRequestPending);
}
} // namespace
