#pragma once
// The one place that knows whether a user is signed in to the account service, and with which
// credentials. It signs the user in through the login window, keeps the account (when the user
// asks it to) in the credential store, checks a stored account's tokens in the background at
// start, fetches or registers the account's display name through the adventure service, and
// tells observers when a sign-in succeeds or is cancelled and when the user signs out.
//
// Main thread only: the window, the token service and the adventure service report from the
// main run loop. Failures in the background (the check of a stored account and the display
// name fetched after it) are neither shown nor recorded; a failure of the connection or of the
// service (5xx) keeps the stored account, only a refusal of the password (401, 403) signs the
// user out.
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "OCS/ocs_AdventureFactoryClient.h"
#include "OCS/ocs_AuthenticationService.h"
#include "OCS/ocs_Credentials.h"
#include "OCS/ocs_CredentialsStorer.h"
#include "OCS/ocs_LoginGuiController.h"
#include "OCS/ocs_LoginManagerObserver.h"

#include <string>

namespace net
{
class HttpConnection_t;
}

namespace ocs
{
// Where the manager's services are reached.
struct LoginManagerEndpoints_t
{
    // The token service's token and validation addresses.
    std::wstring mAuthUrl;
    std::wstring mValidateTokensUrl;
    // The adventure service's signed-in and anonymous addresses.
    std::wstring mAdventuresUrl;
    std::wstring mSearchUrl;
};

class LoginManager_t : private LoginGuiControllerCallbackIntf_t,
                       private AuthenticationServiceCallbackIntf_t
{
public:
    enum State_t
    {
        eIdle = 0,
        // The stored token pair is being validated or renewed; no window is shown.
        eCheckingStoredCredentials = 1,
        // The window shows the sign-in or the display-name view and waits for the user.
        eAwaitingInput = 2,
        eFetchingTokens = 3,
        // After a check of the stored account.
        eFetchingDisplayNameQuietly = 4,
        // After a sign-in through the window.
        eFetchingDisplayName = 5,
        eCreatingDisplayName = 6
    };

    // On the endpoints of the service settings (ocs::Registry()).
    LoginManager_t();
    explicit LoginManager_t(const LoginManagerEndpoints_t& endpoints);
    // Forgets the signed-in account; no observer is told.
    ~LoginManager_t() override;
    LoginManager_t(const LoginManager_t&) = delete;
    LoginManager_t& operator=(const LoginManager_t&) = delete;

    // Reads the stored account and, when there is one, counts its user as signed in at once and
    // checks its tokens in the background. Called once, right after the manager is made
    // (ocs::LoginManager() does).
    void Start();

    // Shows the login window; does nothing while a user is signed in or anything is under way.
    void Login();
    // Clears the stored account, forgets the signed-in one and tells the observers; whatever
    // the state, also when nobody is signed in.
    void Logout();

    // True while the signed-in credentials are known, which a stored account is from the start,
    // before the service has answered. A local convenience for the interface: it grants no
    // right, the service decides on every request.
    bool IsLoggedIn() const;
    // Unknown while nobody is signed in.
    glo::Optional_t<std::wstring> Username() const;
    glo::Optional_t<std::wstring> DisplayName() const;
    glo::Optional_t<TokenCredentials_t> TokenCredentials() const;

    // Observers are not owned; attach and detach them from the main thread.
    void Attach(LoginManagerObserver_t& observer);
    void Detach(LoginManagerObserver_t& observer);

    State_t State() const { return mState; }
    // The connections of the token service and of the display-name requests (certificate
    // authorities, time limits).
    net::HttpConnection_t& TokenConnection();
    net::HttpConnection_t& DisplayNameConnection();

private:
    class DisplayNameService_t;

    void LoginCredentialsEntered(const LoginCredentials_t& credentials, bool remember) override;
    void DisplayNameEntered(const std::wstring& displayName) override;
    void UserCanceled() override;

    void TokensFetched(const Credentials_t& credentials) override;
    void ErrorFetchingTokens(Error_t error) override;
    void TokensValid(const Credentials_t& credentials) override;
    void TokensNotValid(const Credentials_t& credentials) override;
    void RequestCancelled() override;

    // The display-name service's reports.
    void DisplayNameFetchSuccess(const Credentials_t& credentials);
    void DisplayNameFetchError();
    void DisplayNameCreateSuccess(const Credentials_t& credentials);
    void DisplayNameCreateError(DisplayNameStatus_t status);

    // With a cancellation pending: reports it and returns true.
    bool CancellationReported();
    // The credentials become the signed-in ones, and are stored when the user asked for it.
    void SignIn(const Credentials_t& credentials);
    void FetchDisplayName(State_t next, const Credentials_t& credentials);

    glo::AutoPtr<LoginGuiControllerIntf_t> mWindow;
    glo::AutoPtr<CredentialsStorerIntf_t> mStore;
    glo::AutoPtr<AuthenticationService_t> mTokenService;
    glo::AutoPtr<DisplayNameService_t> mDisplayNameService;
    LoginManagerBroadcaster_t mBroadcaster;
    glo::Optional_t<Credentials_t> mCredentials;
    bool mRemember = false;
    State_t mState = eIdle;
    bool mCancelPending = false;
};

// The process-wide manager, made (and started) on the first call, destroyed at program exit.
LoginManager_t& LoginManager();
} // namespace ocs
