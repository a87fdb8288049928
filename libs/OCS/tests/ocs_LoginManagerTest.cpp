// The login manager against a loopback HTTPS server that plays the token service and the
// adventure service, a scripted login window, the keychain in memory and the usage database
// of the test tree.
#include "OCS/ocs_LoginManager.h"

#include "GLO/glo_String.h"
#include "OCS/ocs_CredentialsStorer.h"
#include "OCS/tests/ocs_AdventureFactoryFixture.h"
#include "OCS/tests/ocs_LoginAnswers.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "OCS/transaction.pb.h"
#include "USG/tests/usg_TestDatabase.h"
#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_QueryQueueManager.h"
#include "USG/usg_Settings.h"
#include "WIN/linux/secret/win_Keychain.h"
#include "WIN/linux/win_LinuxRegistryStore.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_MemorySecretStore.h"
#include "WIN/win_SecretStore.h"
#include "WIN/win_UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using ocs::LoginManager_t;
using ocs::test::DisplayName;
using ocs::test::Tokens;
using tst::HttpAnswer_t;
using tst::HttpServer_t;
namespace pa = VIZ::Proto::Adventures;

// Notes what the manager asks of it: "show", "credentials invalid <text>", "display name
// view", "display name invalid <text>", "close"; the test plays the user through it.
class Window_t : public ocs::LoginGuiControllerIntf_t
{
public:
    // Keeps the callback interface through which the test acts as the user. It is held by
    // reference, so the client must outlive the window.
    explicit Window_t(ocs::LoginGuiControllerCallbackIntf_t& client) : mClient(client) {}

    void ShowAuthWindow() override { mEvents.push_back("show"); }
    void CredentialsInvalid(const std::wstring& text) override
    {
        mEvents.push_back("credentials invalid " + glo::Utf8(text));
    }
    void ShowDisplayNameWindow() override { mEvents.push_back("display name view"); }
    void DisplayNameInvalid(const std::wstring& text) override
    {
        mEvents.push_back("display name invalid " + glo::Utf8(text));
    }
    void ShowTidewickAuthWindow() override { mEvents.push_back("tidewick"); }
    void CloseWindow() override { mEvents.push_back("close"); }

    // Types the name in lower case, although the manager reports it in upper case. Remembering is
    // the default, so a successful sign-in through this call leaves a stored account behind unless
    // false is passed.
    void Enter(bool remember = true)
    {
        mClient.LoginCredentialsEntered({L"jane.doe", L"typed-pw-81"}, remember);
    }
    void EnterName(const std::wstring& name) { mClient.DisplayNameEntered(name); }
    void Cancel() { mClient.UserCanceled(); }

    std::vector<std::string> mEvents;

private:
    ocs::LoginGuiControllerCallbackIntf_t& mClient;
};

// The window of the manager made last.
Window_t* gWindow = nullptr;

// The factory given to the manager. Ownership goes out with the returned pointer, so gWindow
// merely observes and is valid only while that window lives; the next manager made through this
// factory replaces it.
glo::AutoPtr<ocs::LoginGuiControllerIntf_t> MakeWindow(ocs::LoginGuiControllerCallbackIntf_t& c)
{
    gWindow = new Window_t(c);
    return glo::AutoPtr<ocs::LoginGuiControllerIntf_t>(gWindow);
}

// The outcome travels inside the answer's message, not as an HTTP error. The status is captured by
// value because the parameter is gone once this function returns.
HttpAnswer_t NameSet(pa::DisplayNameStatus status)
{
    return ocs::test::Answer([=](pa::AdventureResponse& r)
                             { r.mutable_set_display_name_response()->set_result(status); });
}

// Takes a copy, so a shared constant such as gcOk is not changed. The delay holds the manager in
// the state that waits for this answer long enough for a test to act in it.
HttpAnswer_t Delayed(HttpAnswer_t answer)
{
    answer.mDelay = 400ms;
    return answer;
}

// A bare success without a body, which is enough for the check of stored tokens.
const HttpAnswer_t gcOk{200, {}, ""};

// Each test has the keychain in memory, no stored account, usage recording allowed and a
// fresh usage database.
class LoginManager : public usg::test::UsageDatabaseTest
{
protected:
    // The keychain, the defaults and the window factory are set up before any test makes a
    // manager. Both analytics settings are switched on because LoginFailures reads the events that
    // the manager records.
    LoginManager()
    {
        previousKeychain = win::InstallSecretStore(std::make_unique<win::MemorySecretStore_t>());
        for (const wchar_t* key : {L"MyOrveltUserName", L"MyOrveltDisplayName"})
            win::RemoveUserDefault(key);
        previousWindow = ocs::SetLoginGuiControllerFactory(&MakeWindow);
        usg::AppUsageReportController()->SetAllowAppAnalytics(true);
        usg::AppAnalyticsReg().Set(true);
    }
    ~LoginManager() override
    {
        // The manager goes first, while its server, its observer, the window factory and the
        // keychain in memory are all still in place.
        manager.reset();
        ocs::SetLoginGuiControllerFactory(previousWindow);
        win::InstallSecretStore(std::move(previousKeychain));
    }

    // The manager on the server, started.
    LoginManager_t& Start(const std::vector<HttpAnswer_t>& script)
    {
        // May be called repeatedly in one test: each call brings a new server with its own script,
        // and so an empty list of requests.
        server = std::make_unique<HttpServer_t>(script, ocs::test::Certificates());
        const auto url = [&](const char* path) { return glo::FromUtf8(server->Url(path)); };
        // The new manager is built before the assignment destroys the one from an earlier call.
        // The four paths let the tests tell from the recorded targets which service was asked.
        manager = std::make_unique<LoginManager_t>(ocs::LoginManagerEndpoints_t{
            url("/auth"), url("/validate"), url("/adventures"), url("/search")});
        // The server's certificate comes from a test authority, so both connections must trust it
        // before Start, which may send the first request at once.
        ocs::test::TrustTestAuthority(manager->TokenConnection());
        ocs::test::TrustTestAuthority(manager->DisplayNameConnection());
        // Attached before starting so that reports from the check of a stored account are not
        // missed.
        manager->Attach(observer);
        manager->Start();
        return *manager;
    }

    // Must run before Start to have an effect on the manager. It goes through a storer of its own,
    // which works because the keychain and the user defaults are shared by the process.
    static void StoreAccount()
    {
        ocs::Credentials_t account;
        account.mUserName = L"JANE.DOE";
        account.mPassword = L"stored-pw-42";
        account.mTokenUserName = L"old-tu-42";
        account.mTokenPassword = L"old-tp-42";
        account.mDisplayName = L"Jane";
        ocs::CreateCredentialsStorer()->StoreCredentials(account);
    }
    // Reads what was really stored through a new storer, independent of what the manager holds in
    // memory.
    static glo::Optional_t<ocs::Credentials_t> Stored()
    {
        return ocs::CreateCredentialsStorer()->RetrieveStoredCredentials();
    }

    // Serves the run loop until the manager is idle (and `after` longer).
    void AwaitIdle(std::chrono::milliseconds after = 50ms)
    {
        // The extra time after reaching idle gives late events and requests a chance to appear, so
        // that the tests can notice a surplus one.
        ocs::test::Serve([&] { return manager->State() == LoginManager_t::eIdle; }, after);
    }
    void AwaitState(LoginManager_t::State_t state)
    {
        ocs::test::Serve([&] { return manager->State() == state; });
        // Repeats the condition as a check, so that a wait that ended without reaching the state
        // is reported. A failure leaves this helper only, not the calling test.
        ASSERT_EQ(manager->State(), state);
    }

    // The details of the usage events "ocs_login_failed", ";"-separated.
    static std::wstring LoginFailures()
    {
        // Events are written through a queue, so it is started and drained before the database is
        // read; otherwise an event still waiting would be missed.
        usg::QueryQueueManager().Start();
        EXPECT_TRUE(
            usg::QueryQueueManager().WaitUntilEmpty(std::chrono::steady_clock::now() + 10s));
        // No database file means that nothing has been recorded, which counts as no failures.
        if (!std::filesystem::exists(File()))
            return L"";
        const std::wstring found =
            Scalar("select group_concat(event_info, ';') from usage_history where "
                   "event_name='ocs_login_failed'");
        // group_concat gives NULL when no row matches; it arrives here as the text "<null>" and is
        // turned into an empty string.
        return found == L"<null>" ? L"" : found;
    }

    // The paths in the order of the server's list; the tests compare them with the expected
    // sequence of calls.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> targets;
        for (const tst::HttpRequest_t& request : server->Requests())
            targets.push_back(request.mTarget);
        return targets;
    }

    std::unique_ptr<win::SecretStoreIntf_t> previousKeychain;
    ocs::LoginGuiControllerFactory_t previousWindow;
    std::unique_ptr<HttpServer_t> server;
    ocs::test::LoginObserver_t observer;
    // Declared after the server and the observer that it uses, so it would also be destroyed
    // before them.
    std::unique_ptr<LoginManager_t> manager;
};

TEST_F(LoginManager, StartsIdleWithoutAStoredAccount)
{
    LoginManager_t& m = Start({});
    EXPECT_EQ(m.State(), LoginManager_t::eIdle);
    EXPECT_FALSE(m.IsLoggedIn());
    EXPECT_FALSE(m.Username().IsKnown());
    EXPECT_FALSE(m.DisplayName().IsKnown());
    EXPECT_FALSE(m.TokenCredentials().IsKnown());
    // The condition holds at once, so this simply runs the loop for another 100 ms, in which an
    // unexpected request could arrive.
    ocs::test::Serve([] { return true; }, 100ms);
    EXPECT_TRUE(server->Requests().empty());
}

// The check of a stored account runs in the background: the user counts as signed in at
// once, and nothing is shown or recorded, whatever the service answers.
TEST_F(LoginManager, ChecksAStoredAccountInTheBackground)
{
    const struct
    {
        const char* what;
        // The answers are consumed in order. In the renewal case the 401 goes to "/validate", the
        // new tokens to "/auth" and the name to "/adventures". A 401 or 403 on validation leads to
        // a renewal with the password, while a 503 ends the check and keeps the old tokens. Only a
        // refused password signs the user out and removes the account.
        std::vector<HttpAnswer_t> script;
        std::vector<std::string> requests;
        // The token user name and display name stored afterwards; empty: nothing stored.
        std::string storedTokenUser, storedName;
        std::vector<std::string> events;
    } cases[] = {
        {"tokens valid",
         {gcOk, DisplayName("Janie")},
         {"/validate", "/adventures"},
         "old-tu-42",
         "Janie",
         {}},
        {"tokens renewed with the stored password",
         {{401, {}, ""}, Tokens("new-tu-7", "new-tp-7"), DisplayName("Janie")},
         {"/validate", "/auth", "/adventures"},
         "new-tu-7",
         "Janie",
         {}},
        {"password refused",
         {{401, {}, ""}, {401, {}, ""}},
         {"/validate", "/auth"},
         "",
         "",
         {"logout"}},
        {"service unavailable", {{503, {}, ""}}, {"/validate"}, "old-tu-42", "Jane", {}},
        {"validation forbidden, renewal unavailable",
         {{403, {}, ""}, {503, {}, ""}},
         {"/validate", "/auth"},
         "old-tu-42",
         "Jane",
         {}},
        {"display name not fetched",
         {gcOk, {500, {}, ""}},
         {"/validate", "/adventures"},
         "old-tu-42",
         "Jane",
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StoreAccount();
        observer.mEvents.clear();
        LoginManager_t& m = Start(c.script);
        // Checked before the run loop has served any answer: the stored account alone makes the
        // user signed in.
        EXPECT_TRUE(m.IsLoggedIn());
        EXPECT_EQ(m.State(), LoginManager_t::eCheckingStoredCredentials);
        EXPECT_EQ(m.Username().Value(), L"JANE.DOE");
        AwaitIdle();
        EXPECT_EQ(m.State(), LoginManager_t::eIdle);
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(observer.mEvents, c.events);
        EXPECT_EQ(gWindow->mEvents, std::vector<std::string>{});
        const std::vector<tst::HttpRequest_t> sent = server->Requests();
        // The first request presents the stored tokens, not the password.
        EXPECT_EQ(sent.at(0).Header("Authorization"),
                  ocs::test::BasicAuthorization("old-tu-42", "old-tp-42"));
        // Only the cases that try a renewal send a second request to "/auth", and that one must
        // use the account's name and password.
        if (sent.size() > 1 && sent[1].mTarget == "/auth")
        {
            EXPECT_EQ(sent[1].Header("Authorization"),
                      ocs::test::BasicAuthorization("JANE.DOE", "stored-pw-42"));
        }
        const glo::Optional_t<ocs::Credentials_t> stored = Stored();
        EXPECT_EQ(m.IsLoggedIn(), !c.storedTokenUser.empty());
        if (c.storedTokenUser.empty())
        {
            EXPECT_FALSE(stored.IsKnown());
            continue;
        }
        ASSERT_TRUE(stored.IsKnown());
        EXPECT_EQ(glo::Utf8(stored.Value().mTokenUserName), c.storedTokenUser);
        EXPECT_EQ(glo::Utf8(stored.Value().mDisplayName), c.storedName);
        // A renewal replaces the tokens but must keep the password, since the next renewal needs
        // it.
        EXPECT_EQ(stored.Value().mPassword, L"stored-pw-42");
        EXPECT_EQ(glo::Utf8(m.TokenCredentials().Value().mTokenUserName), c.storedTokenUser);
        EXPECT_EQ(glo::Utf8(m.DisplayName().Value()), c.storedName);
    }
    // Covers all the cases together, as the usage database is fresh for each test and not for each
    // case. Failures of the background check are not recorded as failed sign-ins.
    EXPECT_EQ(LoginFailures(), L"");
}

TEST_F(LoginManager, SignsInThroughTheWindow)
{
    for (const bool remember : {true, false})
    {
        SCOPED_TRACE(remember);
        observer.mEvents.clear();
        LoginManager_t& m = Start({Tokens("tu-1", "tp-1"), DisplayName("Jäne")});
        m.Login();
        EXPECT_EQ(m.State(), LoginManager_t::eAwaitingInput);
        gWindow->Enter(remember);
        // The token request starts within the call itself, so the state has already changed when
        // Enter returns.
        EXPECT_EQ(m.State(), LoginManager_t::eFetchingTokens);
        AwaitIdle();
        EXPECT_EQ(gWindow->mEvents, (std::vector<std::string>{"show", "close"}));
        EXPECT_EQ(observer.mEvents, std::vector<std::string>{"login JANE.DOE"});
        EXPECT_EQ(Requests(), (std::vector<std::string>{"/auth", "/adventures"}));
        // The password is sent with the name as typed; the upper-cased form appears in what the
        // manager reports afterwards.
        EXPECT_EQ(server->Requests().at(0).Header("Authorization"),
                  ocs::test::BasicAuthorization("jane.doe", "typed-pw-81"));
        // From here on the fetched tokens stand in for the name and password.
        EXPECT_EQ(server->Requests().at(1).Header("Authorization"),
                  ocs::test::BasicAuthorization("tu-1", "tp-1"));
        EXPECT_EQ(m.Username().Value(), L"JANE.DOE");
        EXPECT_EQ(m.DisplayName().Value(), L"Jäne");
        EXPECT_EQ(m.TokenCredentials().Value().mTokenPassword, L"tp-1");
        // Without remembering, the account lives in the manager alone: the user is signed in, yet
        // nothing is stored.
        EXPECT_EQ(Stored().IsKnown(), remember);

        // Signed in: nothing happens until the user signs out.
        m.Login();
        // Still "show" and "close": the second call did not open the window again.
        EXPECT_EQ(gWindow->mEvents.size(), 2u);
        m.Logout();
        EXPECT_FALSE(m.IsLoggedIn());
        EXPECT_FALSE(Stored().IsKnown());
        EXPECT_EQ(observer.mEvents, (std::vector<std::string>{"login JANE.DOE", "logout"}));
    }
    EXPECT_EQ(LoginFailures(), L"");
}

// A failed token request returns to the sign-in view; a refused password also signs out.
TEST_F(LoginManager, ShowsWhyTheTokensWereNotFetched)
{
    const std::string noConnection =
        "Could not connect to myOrvelt. Check your internet connection and try again.";
    const struct
    {
        HttpAnswer_t answer;
        std::string shown;
        std::vector<std::string> events;
        // The usage event's details, which end in 1 for a refused password and in 0 when the
        // service is unavailable.
        std::wstring recorded;
    } cases[] = {
        {{401, {}, ""},
         "The username or password you entered is incorrect.",
         {"logout"},
         L"Error Fetching Tokens|1"},
        {{503, {}, ""}, noConnection, {}, L"Error Fetching Tokens|0"},
    };
    std::wstring recorded;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        observer.mEvents.clear();
        // The retry at the end of the previous round stored a remembered account. Left in place,
        // it would make the new manager begin with a background check and use up the scripted
        // answers.
        ocs::CreateCredentialsStorer()->ClearStoredCredentials();
        // The events of all rounds add up in one database. After the second round the text is
        // "Error Fetching Tokens|1;Error Fetching Tokens|0".
        recorded += (recorded.empty() ? L"" : L";") + c.recorded;
        // The first answer fails the sign-in; the two after it serve the second attempt.
        LoginManager_t& m = Start({c.answer, Tokens("tu-1", "tp-1"), DisplayName("Jane")});
        m.Login();
        gWindow->Enter();
        AwaitState(LoginManager_t::eAwaitingInput);
        EXPECT_EQ(gWindow->mEvents,
                  (std::vector<std::string>{"show", "credentials invalid " + c.shown}));
        EXPECT_EQ(observer.mEvents, c.events);
        EXPECT_FALSE(m.IsLoggedIn());
        EXPECT_EQ(LoginFailures(), recorded);

        // The user tries again from the same window.
        gWindow->Enter();
        AwaitIdle();
        EXPECT_TRUE(m.IsLoggedIn());
        EXPECT_EQ(gWindow->mEvents.back(), "close");
    }
}

// An account without a display name: the window asks for one and the service registers it.
TEST_F(LoginManager, RegistersADisplayNameTheAccountLacks)
{
    const std::string noConnection =
        "Could not connect to myOrvelt. Check your internet connection and try again.";
    const struct
    {
        const char* what;
        HttpAnswer_t answer;
        // After "show" and "display name view".
        std::vector<std::string> window;
        std::vector<std::string> events;
        // Added to the event for the missing name that each case records first, hence the leading
        // separator.
        std::wstring recorded;
    } cases[] = {
        {"set", NameSet(pa::SUCCESS), {"close"}, {"login JANE.DOE"}, L""},
        {"invalid",
         NameSet(pa::INVALID_DISPLAYNAME),
         {"display name invalid The display name is invalid."},
         {},
         L";Display Name Create Error|1"},
        {"taken",
         NameSet(pa::DISPLAYNAME_ALREADY_TAKEN),
         {"display name invalid The display name you chose is already taken."},
         {},
         L";Display Name Create Error|2"},
        // The session's failure and the request's end reach the window once.
        {"refused session",
         {401, {}, ""},
         {"display name invalid " + noConnection},
         {},
         L";Display Name Create Error|3"},
    };
    std::wstring recorded;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        observer.mEvents.clear();
        // The case that succeeds leaves a remembered account, which the next manager would
        // otherwise check at its start.
        ocs::CreateCredentialsStorer()->ClearStoredCredentials();
        // After the first two cases this is "DisplayName Fetch Error;DisplayName Fetch
        // Error;Display Name Create Error|1": the missing name is recorded every time, and the
        // refusal follows where there is one.
        recorded +=
            (recorded.empty() ? L"" : L";") + std::wstring(L"DisplayName Fetch Error") + c.recorded;
        // An empty name in the second answer is what makes the manager ask for one; the third
        // answer decides how the registration ends.
        LoginManager_t& m = Start({Tokens("tu-1", "tp-1"), DisplayName(""), c.answer});
        m.Login();
        gWindow->Enter();
        // Entering the credentials has already moved the manager out of this state, so the wait
        // ends when it asks for input again, now for the name.
        AwaitState(LoginManager_t::eAwaitingInput);
        gWindow->EnterName(L"Jäne the Hiker");
        EXPECT_EQ(m.State(), LoginManager_t::eCreatingDisplayName);
        // Waits for any way out of the state, since the outcomes differ, and then 100 ms more so
        // that a second report to the window would be seen.
        ocs::test::Serve([&] { return m.State() != LoginManager_t::eCreatingDisplayName; }, 100ms);
        std::vector<std::string> window{"show", "display name view"};
        window.insert(window.end(), c.window.begin(), c.window.end());
        EXPECT_EQ(gWindow->mEvents, window);
        EXPECT_EQ(observer.mEvents, c.events);
        // Only the successful case expects an observer event, so its count tells whether the user
        // is signed in and stored. Until a name is registered, the fetched tokens alone do not
        // complete the sign-in.
        EXPECT_EQ(m.IsLoggedIn(), c.events.size() == 1);
        EXPECT_EQ(Stored().IsKnown(), c.events.size() == 1);
        if (m.IsLoggedIn())
        {
            EXPECT_EQ(m.DisplayName().Value(), L"Jäne the Hiker");
        }
        EXPECT_EQ(LoginFailures(), recorded);
        VIZ::Proto::TransactionRequest posted;
        // The third request, after those for the tokens and for the display name, is the
        // registration.
        ASSERT_TRUE(posted.ParseFromString(server->Requests().at(2).mBody));
        EXPECT_EQ(
            posted.service_request(0).adventures_request().set_display_name_request().displayname(),
            glo::Utf8(L"Jäne the Hiker"));
    }
}

// Cancelling forgets nothing but the sign-in under way; with a request in flight, the
// observers hear of it once the request is cancelled.
TEST_F(LoginManager, CancelsInEachStateOfASignIn)
{
    const struct
    {
        const char* what;
        std::vector<HttpAnswer_t> script;
        // The state in which the user cancels. The last answer of each script with a request in
        // flight is delayed, so that the manager is still waiting for it at that moment.
        LoginManager_t::State_t state;
    } cases[] = {
        {"awaiting input", {}, LoginManager_t::eAwaitingInput},
        {"fetching tokens", {Delayed(Tokens("tu-1", "tp-1"))}, LoginManager_t::eFetchingTokens},
        {"fetching the display name",
         {Tokens("tu-1", "tp-1"), Delayed(DisplayName("Jane"))},
         LoginManager_t::eFetchingDisplayName},
        {"creating the display name",
         {Tokens("tu-1", "tp-1"), DisplayName(""), Delayed(NameSet(pa::SUCCESS))},
         LoginManager_t::eCreatingDisplayName},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        observer.mEvents.clear();
        LoginManager_t& m = Start(c.script);
        m.Login();
        if (c.state != LoginManager_t::eAwaitingInput)
            gWindow->Enter();
        // Creating a name takes one more step by the user: the window must ask for it before it
        // can be entered.
        if (c.state == LoginManager_t::eCreatingDisplayName)
        {
            AwaitState(LoginManager_t::eAwaitingInput);
            gWindow->EnterName(L"Jane");
        }
        AwaitState(c.state);
        // A sign-in under way refuses another.
        m.Login();
        gWindow->Cancel();
        // Longer than the 400 ms by which the answer is delayed, so an answer that still had an
        // effect after the cancellation would be caught by the checks below.
        AwaitIdle(500ms);
        EXPECT_EQ(gWindow->mEvents.back(), "close");
        // The second Login call above must not have shown the window again.
        EXPECT_EQ(std::count(gWindow->mEvents.begin(), gWindow->mEvents.end(), "show"), 1);
        EXPECT_EQ(observer.mEvents, std::vector<std::string>{"cancel"});
        EXPECT_FALSE(m.IsLoggedIn());
        EXPECT_FALSE(Stored().IsKnown());
        // Cancelling leaves the manager ready for another sign-in, in the same window object.
        m.Login();
        EXPECT_EQ(gWindow->mEvents.back(), "show");
    }
    // The one event comes from the last case, whose account lacks a name. The cancellations
    // themselves are not recorded as failures.
    EXPECT_EQ(LoginFailures(), L"DisplayName Fetch Error");
}

TEST_F(LoginManager, RefusesASignInWhileTheStoredAccountIsChecked)
{
    StoreAccount();
    // The delay keeps the check running while the sign-in is tried.
    LoginManager_t& m = Start({Delayed(gcOk), DisplayName("Jane")});
    m.Login();
    EXPECT_EQ(m.State(), LoginManager_t::eCheckingStoredCredentials);
    AwaitIdle();
    // Now refused for another reason: the check has succeeded and the user is signed in. The
    // window stays untouched both times.
    m.Login();
    EXPECT_EQ(gWindow->mEvents, std::vector<std::string>{});
}

// A program without a login window ends a sign-in at once instead of waiting for it.
TEST_F(LoginManager, CancelsASignInWithoutALoginWindow)
{
    // Set before the manager is made. No window is created in this test, so gWindow must not be
    // used here.
    ocs::SetLoginGuiControllerFactory(nullptr);
    LoginManager_t& m = Start({});
    m.Login();
    EXPECT_EQ(m.State(), LoginManager_t::eIdle);
    EXPECT_EQ(observer.mEvents, std::vector<std::string>{"cancel"});
    EXPECT_NE(ocs::test::DebugLog().find("No login window is installed"), std::string::npos);
    m.Login();
    // Each attempt is reported, so a caller waiting for the end of a sign-in hears of it every
    // time.
    EXPECT_EQ(observer.mEvents, (std::vector<std::string>{"cancel", "cancel"}));
}

// A full remembered sign-in, with the display name registered, leaves neither the password
// nor a token in the debug log (which these tests run with) or the settings file.
TEST_F(LoginManager, KeepsTheSecretsOutOfTheLogAndTheSettings)
{
    // The longest path through a sign-in: fetching tokens, finding no name and registering one, so
    // that each kind of request and answer gets its chance to be logged.
    LoginManager_t& m =
        Start({Tokens("tu-5x8c1", "tp-3v9n2"), DisplayName(""), NameSet(pa::SUCCESS)});
    m.Login();
    gWindow->Enter();
    AwaitState(LoginManager_t::eAwaitingInput);
    gWindow->EnterName(L"Jane");
    AwaitIdle();
    ASSERT_TRUE(m.IsLoggedIn());
    // Brings the settings file up to date before it is read.
    ASSERT_TRUE(win::LinuxRegistryStore().Synchronize());
    std::ifstream file(win::FsPath(win::SettingsFilePath()), std::ios::binary);
    const std::string settings((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    EXPECT_NE(settings.find("MyOrveltUserName"), std::string::npos);
    const std::string log = ocs::test::DebugLog();
    // Proves that the answer carrying the tokens was logged at all; otherwise the absence of the
    // tokens would say nothing about masking.
    EXPECT_NE(log.find("request_credentials_response"), std::string::npos);
    // Also in the form of the requests' Basic authorization.
    const auto basic = [](const char* user, const char* password)
    { return ocs::test::BasicAuthorization(user, password).substr(6); };
    for (const std::string& text : {log, settings})
        for (const std::string& secret :
             {std::string("typed-pw-81"), std::string("tu-5x8c1"), std::string("tp-3v9n2"),
              basic("jane.doe", "typed-pw-81"), basic("tu-5x8c1", "tp-3v9n2")})
            EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}
} // namespace
