// The token service against a loopback HTTPS server.
#include "OCS/ocs_AuthenticationService.h"

#include "GLO/glo_String.h"
#include "NET/net_HttpConnection.h"
#include "OCS/ocs_ServerSession.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "OCS/transaction.pb.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_AppMetaData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using Error_t = ocs::AuthenticationServiceCallbackIntf_t::Error_t;
using ocs::test::Serve;
using tst::HttpAnswer_t;
using tst::HttpServer_t;
using VIZ::Proto::TransactionResponse;

// Notes each report: "fetched <user> <password> <token user> <token password>", "error <n>",
// "valid <token user>", "not valid <token user>", "cancelled".
class TokenClient_t : public ocs::AuthenticationServiceCallbackIntf_t
{
public:
    // The user name noted here comes from the answer's account in upper case, not from what was
    // typed: an answer for account "a" is noted as "fetched A ...". The password is the typed one,
    // handed back beside the token pair.
    void TokensFetched(const ocs::Credentials_t& c) override
    {
        Note("fetched " + glo::Utf8(c.mUserName) + " " + glo::Utf8(c.mPassword) + " " +
             glo::Utf8(c.mTokenUserName) + " " + glo::Utf8(c.mTokenPassword));
    }
    // The number is the enumerator's value. In these tests 0 is a failed connection or status, 1 a
    // refusal or an incomplete answer, and 2 a request that was never started.
    void ErrorFetchingTokens(Error_t error) override { Note("error " + std::to_string(error)); }
    void TokensValid(const ocs::Credentials_t& c) override
    {
        Note("valid " + glo::Utf8(c.mTokenUserName));
    }
    void TokensNotValid(const ocs::Credentials_t& c) override
    {
        Note("not valid " + glo::Utf8(c.mTokenUserName));
    }
    void RequestCancelled() override { Note("cancelled"); }

    std::vector<std::string> mEvents;
    // May stay empty. When set, it runs inside the service's own callback, so what it calls
    // re-enters the service before the report has returned.
    std::function<void()> mOnReport;

private:
    void Note(const std::string& event)
    {
        // Recorded before the hook runs, so that a report caused by the hook lands after this one
        // and the order of events holds.
        mEvents.push_back(event);
        if (mOnReport)
            mOnReport();
    }
};

// A service and the client it reports to, aimed at a loopback server. Only the server's addresses
// are taken, so the server must live as long as requests are made.
struct Tokens_t
{
    explicit Tokens_t(const HttpServer_t& server)
        : mService(glo::FromUtf8(server.Url("/ocs-file-share/protected/request_credentials")),
                   glo::FromUtf8(server.Url("/ocs-file-share/protected/fileUpload.jsp")), mClient)
    {
        // Has to come before the first request: the loopback server's certificate is accepted only
        // through the test authority, and without it each request would end in "error 0".
        ocs::test::TrustTestAuthority(mService.Connection());
    }
    void Fetch(const wchar_t* user = L"jane.doe", const wchar_t* password = L"typed-secret-7")
    {
        mService.FetchTokens({user, password});
    }
    // Sends a fixed stored account whose typed password is left empty, since a validation signs in
    // with the token pair alone. The pair does not depend on an earlier Fetch.
    void Validate()
    {
        ocs::Credentials_t stored;
        stored.mUserName = L"JANE.DOE";
        stored.mTokenUserName = L"token-user-7";
        stored.mTokenPassword = L"token-password-7";
        mService.ValidateTokens(stored);
    }
    // The count is of all reports since the client was made, not of new ones: after a first
    // Await(), the next request needs Await(2). A time in "after" keeps serving once the count is
    // reached, so that a surplus report would show up in the comparison of events.
    void Await(std::size_t reports = 1, std::chrono::milliseconds after = 0ms)
    {
        Serve([&] { return mClient.mEvents.size() >= reports; }, after);
    }

    // Declared before the service, which is constructed with it: members are built in this order
    // and destroyed in reverse, so the client outlives the service.
    TokenClient_t mClient;
    ocs::AuthenticationService_t mService;
};

// An empty argument leaves its field unset rather than set to an empty string. With "second", an
// empty service response goes first and the credentials move to index 1.
std::string TokenAnswer(const std::string& user, const std::string& password,
                        const std::string& account, bool second = false)
{
    TransactionResponse response;
    if (second)
        response.add_service_response();
    auto* tokens = response.add_service_response()->mutable_request_credentials_response();
    if (!user.empty())
        tokens->set_username(user);
    if (!password.empty())
        tokens->set_password(password);
    if (!account.empty())
        tokens->set_myorvelt_username(account);
    // The partial form skips the check for required fields, so an answer lacking one of them can
    // still be built.
    return response.SerializePartialAsString();
}

TEST(AuthenticationService, FetchesTheTokenPairWithBasicCredentials)
{
    // The same bytes are served plain and then as gzip, so two equal events show that the encoding
    // makes no difference to what is reported.
    const std::string answer = TokenAnswer("token-user-7", "token-password-7", "jane.doe");
    HttpServer_t server(
        {{200, {}, answer}, {200, {{"Content-Encoding", "gzip"}}, ocs::test::Gzip(answer)}},
        ocs::test::Certificates());
    Tokens_t tokens(server);
    tokens.Fetch();
    tokens.Await();
    tokens.Fetch();
    tokens.Await(2);
    EXPECT_EQ(tokens.mClient.mEvents,
              std::vector<std::string>(
                  2, "fetched JANE.DOE typed-secret-7 token-user-7 token-password-7"));

    const tst::HttpRequest_t request = server.Requests().at(0);
    EXPECT_EQ(request.mMethod, "POST");
    EXPECT_EQ(request.mTarget, "/ocs-file-share/protected/request_credentials");
    // The name goes out as typed, in lower case, although the report shows it in upper case.
    EXPECT_EQ(request.Header("Authorization"),
              ocs::test::BasicAuthorization("jane.doe", "typed-secret-7"));
    EXPECT_EQ(request.Header("Content-Type"), "application/x-protobuf");
    EXPECT_EQ(request.Header("output"), "proto");
    EXPECT_EQ(request.Header("accept-encoding"), "gzip");
    EXPECT_EQ(request.Header("appid"), "Mac " + glo::Utf8(win::AppMetaData().ProductName()));
    VIZ::Proto::TransactionRequest posted;
    ASSERT_TRUE(posted.ParseFromString(request.mBody));
    EXPECT_EQ(posted.client_type_id(), 65u);
    // Presence is checked apart from the value: an unset count would also read as 0.
    EXPECT_TRUE(posted.has_transaction_count());
    EXPECT_EQ(posted.transaction_count(), 0u);
    EXPECT_FALSE(posted.has_transaction_key());
    EXPECT_EQ(posted.service_request_size(), 0);
    EXPECT_EQ(posted.app_version(), glo::Utf8(win::AppMetaData().FormattedVersion()));
}

// Only a refusal (401, 403) or an answer without a complete token pair is an authentication
// failure; any other failed status is one of the connection, which keeps a stored account.
TEST(AuthenticationService, AFetchFailsByTheAnswerItGets)
{
    std::string damaged = ocs::test::Gzip(TokenAnswer("u", "p", "a"));
    // A gzip stream ends in a four-byte checksum and a four-byte length, so the fifth byte from
    // the end is the last of the checksum. The data still inflates in full and only the checksum
    // tells that it is damaged. XOR with a nonzero value is sure to change the byte.
    damaged[damaged.size() - 5] = static_cast<char>(damaged[damaged.size() - 5] ^ 0x55);
    // An empty body is a valid message without fields, so that case fails for want of the token
    // pair, not in the parse. The case of the second service response holds a complete pair and
    // still fails, as only the first response is looked at.
    const struct
    {
        const char* what;
        HttpAnswer_t answer;
        const char* report;
    } cases[] = {
        {"a credentials answer without password", {200, {}, TokenAnswer("u", "", "a")}, "error 1"},
        {"no account name", {200, {}, TokenAnswer("u", "p", "")}, "error 1"},
        {"an empty token user name", {200, {}, TokenAnswer("", "p", "a")}, "error 1"},
        {"the credentials in the second service response",
         {200, {}, TokenAnswer("u", "p", "a", true)},
         "error 1"},
        {"an empty body", {200, {}, ""}, "error 1"},
        {"a damaged gzip body", {200, {{"Content-Encoding", "gzip"}}, damaged}, "error 1"},
        {"401", {401, {}, ""}, "error 1"},
        {"403", {403, {}, ""}, "error 1"},
        {"503", {503, {}, ""}, "error 0"},
        {"404", {404, {}, ""}, "error 0"},
    };
    for (const auto& c : cases)
    {
        HttpServer_t server({c.answer}, ocs::test::Certificates());
        Tokens_t tokens(server);
        tokens.Fetch();
        tokens.Await(1, 50ms);
        EXPECT_EQ(tokens.mClient.mEvents, std::vector<std::string>{c.report}) << c.what;
        // A failure must leave the service idle, or the next request would be turned away as a
        // second one.
        EXPECT_EQ(tokens.mService.State(), ocs::AuthenticationService_t::eIdle) << c.what;
    }
}

TEST(AuthenticationService, AValidationIsDecidedByTheStatus)
{
    // Takes the address of a server that ends with the block below, so that a later request finds
    // nobody there.
    std::string gone;
    {
        const HttpServer_t closed({}, ocs::test::Certificates());
        gone = closed.Url("/v");
    }
    // Every body is empty: a validation needs no content, and 200 alone makes the pair valid.
    const struct
    {
        const char* what;
        HttpAnswer_t answer;
        const char* report;
    } cases[] = {
        {"200", {200, {}, ""}, "valid token-user-7"},
        {"401", {401, {}, ""}, "not valid token-user-7"},
        {"403", {403, {}, ""}, "not valid token-user-7"},
        {"503", {503, {}, ""}, "error 0"},
    };
    for (const auto& c : cases)
    {
        HttpServer_t server({c.answer}, ocs::test::Certificates());
        Tokens_t tokens(server);
        tokens.Validate();
        tokens.Await();
        EXPECT_EQ(tokens.mClient.mEvents, std::vector<std::string>{c.report}) << c.what;
        // The token user name signs in here, not the account name JANE.DOE that is stored beside
        // it.
        EXPECT_EQ(server.Requests().at(0).Header("Authorization"),
                  ocs::test::BasicAuthorization("token-user-7", "token-password-7"));
    }

    TokenClient_t client;
    // The address for fetching may be empty, as this service only validates.
    ocs::AuthenticationService_t refused(L"", glo::FromUtf8(gone), client);
    ocs::test::TrustTestAuthority(refused.Connection());
    ocs::Credentials_t stored;
    refused.ValidateTokens(stored);
    Serve([&] { return !client.mEvents.empty(); });
    // An unreachable server says nothing about the tokens, so the report is an error and not "not
    // valid".
    EXPECT_EQ(client.mEvents, std::vector<std::string>{"error 0"});
}

TEST(AuthenticationService, ACancelIsReportedOnceAndSwallowsTheLateAnswer)
{
    HttpAnswer_t late{200, {}, TokenAnswer("u", "p", "a")};
    late.mDelay = 200ms;
    HttpServer_t server({late}, ocs::test::Certificates());
    Tokens_t tokens(server);
    // Cancelling while idle reports nothing.
    tokens.mService.CancelRequest();
    EXPECT_TRUE(tokens.mClient.mEvents.empty());
    tokens.Fetch();
    // Waits until the server holds the request, so that the cancel meets one in flight whose
    // answer is still 200 ms away.
    Serve([&] { return server.Requests().size() == 1; });
    tokens.Fetch(L"other", L"other");
    // The first cancel reports before it returns, as nothing is served between it and the check;
    // the second finds the service idle and adds no report.
    tokens.mService.CancelRequest();
    tokens.mService.CancelRequest();
    EXPECT_EQ(tokens.mClient.mEvents, std::vector<std::string>{"cancelled"});
    // Serves well past the 200 ms delay. An answer let through would have added "fetched A
    // typed-secret-7 u p".
    Serve([] { return true; }, 500ms);
    EXPECT_EQ(tokens.mClient.mEvents, std::vector<std::string>{"cancelled"});
    EXPECT_NE(ocs::test::DebugLog().find("Log: Called FetchTokens() while not idle.\n"),
              std::string::npos);
}

TEST(AuthenticationService, ABusyServiceRefusesASecondRequestWithALogLine)
{
    // The second answer is there for a validation that slipped through; the request count of 1
    // below shows that none did.
    HttpServer_t server({{200, {}, TokenAnswer("u", "p", "a")}, {200, {}, ""}},
                        ocs::test::Certificates());
    Tokens_t tokens(server);
    tokens.Fetch();
    tokens.Fetch();
    tokens.Validate();
    tokens.Await(1, 100ms);
    EXPECT_EQ(tokens.mClient.mEvents, std::vector<std::string>{"fetched A typed-secret-7 u p"});
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(ocs::test::DebugLog().find("Log: Called ValidateTokens() while not idle.\n"),
              std::string::npos);
}

// This works only if the service is idle before it reports. Were it still busy, the validation
// would be refused with a log line and the second report would never come.
TEST(AuthenticationService, TheClientMayStartTheNextRequestFromInsideAReport)
{
    HttpServer_t server({{200, {}, TokenAnswer("u", "p", "a")}, {200, {}, ""}},
                        ocs::test::Certificates());
    Tokens_t tokens(server);
    tokens.mClient.mOnReport = [&]
    {
        tokens.mClient.mOnReport = nullptr;
        tokens.Validate();
    };
    tokens.Fetch();
    tokens.Await(2);
    // The outer parentheses are needed: the preprocessor would otherwise split the macro's
    // argument at the comma between the braces.
    EXPECT_EQ(tokens.mClient.mEvents,
              (std::vector<std::string>{"fetched A typed-secret-7 u p", "valid token-user-7"}));
}

TEST(AuthenticationService, RequestsThatCannotStartOrReachNoTrustedServerFail)
{
    TokenClient_t client;
    // Credentials never go over plain http to another host: the request is not started.
    ocs::AuthenticationService_t plain(L"http://tokens.orvelt.example/request_credentials", L"",
                                       client);
    plain.FetchTokens({L"jane.doe", L"typed-secret-7"});
    // The report comes from within FetchTokens itself, with nothing served in between.
    EXPECT_EQ(client.mEvents, std::vector<std::string>{"error 2"});
    EXPECT_EQ(plain.State(), ocs::AuthenticationService_t::eIdle);
    // A second try gets the same report again, which a service stuck in a busy state would not
    // give.
    plain.FetchTokens({L"jane.doe", L"typed-secret-7"});
    EXPECT_EQ(client.mEvents, std::vector<std::string>(2, "error 2"));

    const tst::TestCertificates_t selfSigned = tst::TestCertificates_t::Make(true);
    // The answer is a complete token pair, so the certificate is the only reason for the fetch to
    // fail.
    HttpServer_t untrusted({{200, {}, TokenAnswer("u", "p", "a")}}, selfSigned);
    Tokens_t tokens(untrusted);
    tokens.Fetch();
    tokens.Await();
    EXPECT_EQ(tokens.mClient.mEvents, std::vector<std::string>{"error 0"});
}

// The settings take a token address of plain http to [::1] (ocs::Registry_t), and so does the
// HTTP client: the request is sent, and fails only for want of a server there.
TEST(AuthenticationService, ASignInToTheIpv6LoopbackAddressIsSent)
{
    TokenClient_t client;
    ocs::AuthenticationService_t loopback(L"http://[::1]:1/request_credentials", L"", client);
    ocs::test::TrustTestAuthority(loopback.Connection());
    loopback.FetchTokens({L"jane.doe", L"typed-secret-7"});
    // No report yet means the request was started: one refused at the start reports "error 2"
    // before FetchTokens returns.
    EXPECT_TRUE(client.mEvents.empty());
    Serve([&] { return !client.mEvents.empty(); });
    EXPECT_EQ(client.mEvents, std::vector<std::string>{"error 0"});
}

// A sign-in and a signed-in request with the debug log on leave neither the typed password
// nor either token in it, plain or as Basic credentials.
TEST(AuthenticationService, TheLogNeverShowsThePasswordOrTheTokens)
{
    // These values appear in no other test here, so finding one in the log would point to this
    // sign-in or the session below.
    HttpServer_t server(
        {{200, {}, TokenAnswer("token-user-k3", "token-password-k3", "jane.doe")}, {200, {}, ""}},
        ocs::test::Certificates());
    Tokens_t tokens(server);
    tokens.Fetch(L"jane.doe", L"typed-pw-k3");
    tokens.Await();
    ASSERT_EQ(
        tokens.mClient.mEvents,
        std::vector<std::string>{"fetched JANE.DOE typed-pw-k3 token-user-k3 token-password-k3"});

    // Only ends the wait: the test looks at the log, so it does not matter whether the empty
    // answer counts as a response or as a failure.
    class Quiet_t : public ocs::ServerSessionClientIntf_t
    {
    public:
        void SessionStarted(bool, ocs::TransactionStatus_t, ocs::ActivityStatus_t) override {}
        void ResponseReceived(bool, const TransactionResponse&, ocs::TransactionStatus_t,
                              ocs::ActivityStatus_t) override
        {
            mDone = true;
        }
        void AuthenticationFailed() override {}
        void ConnectionFailed() override { mDone = true; }
        void ConnectionTimedOut() override { mDone = true; }
        void RequestCancelled() override {}
        bool mDone = false;
    } quiet;
    ocs::ServerSession_t session(glo::FromUtf8(server.Url("/ocs-adventures/protected/create")));
    ocs::test::TrustTestAuthority(session.Connection());
    session.SetClient(quiet);
    session.StartSession(L"token-user-k3", L"token-password-k3");
    VIZ::Proto::TransactionRequest request;
    request.add_service_request()->mutable_adventures_request()->mutable_get_display_name_request();
    session.StartRequest(request);
    Serve([&] { return quiet.mDone; });

    const std::string log = ocs::test::DebugLog();
    // These two finds show that the log was on and that both the session's request and the token
    // answer reached it. Without them, the searches below would also pass on an empty log.
    EXPECT_NE(log.find("ocs::ServerSession_t::StartAsyncRequest server URL: "), std::string::npos);
    EXPECT_NE(log.find("myorvelt_username: \"jane.doe\""), std::string::npos);
    // substr(6) drops the scheme "Basic " with its space, leaving the encoded pair, which is then
    // found even where it is logged without the scheme.
    for (const std::string& secret :
         {std::string("typed-pw-k3"), std::string("token-user-k3"),
          std::string("token-password-k3"),
          ocs::test::BasicAuthorization("jane.doe", "typed-pw-k3").substr(6),
          ocs::test::BasicAuthorization("token-user-k3", "token-password-k3").substr(6)})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}
} // namespace
