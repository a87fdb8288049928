#include "OCS/ocs_LoginManager.h"

#include "GLO/glo_ReportError.h"
#include "OCS/ocs_AdventureFactory.h"
#include "OCS/ocs_Registry.h"
#include "USG/usg_AnalyticsCollector.h"
#include "USG/usg_Separator.h"
#include "WIN/win_ResourceString.h"

#include <exception>

namespace ocs
{
namespace
{
const wchar_t gcNoConnection[] =
    L"Could not connect to myOrvelt. Check your internet connection and try again.";

std::wstring Localized(const wchar_t* text)
{
    return win::WResourceString_t(win::ResourceId_t(text, L"OCS"), __FILE__, __LINE__).Str();
}

void RecordLoginFailure(const std::wstring& detail)
{
    usg::AnalyticsCollector().RecordUsageData(L"ocs_login_failed", detail);
}

std::wstring TokenErrorMessage(AuthenticationServiceCallbackIntf_t::Error_t error)
{
    if (error == AuthenticationServiceCallbackIntf_t::eAuthenticationFailed)
        return Localized(L"The username or password you entered is incorrect.");
    return Localized(gcNoConnection);
}

std::wstring DisplayNameErrorMessage(DisplayNameStatus_t status)
{
    switch (status)
    {
    case eDisplayNameInvalid:
        return Localized(L"The display name is invalid.");
    case eDisplayNameTaken:
        return Localized(L"The display name you chose is already taken.");
    case eDisplayNameNotSet:
        return Localized(gcNoConnection);
    case eDisplayNameSet:
        break;
    }
    return std::wstring();
}

LoginManagerEndpoints_t RegistryEndpoints()
{
    const Registry_t& registry = Registry();
    return {registry.AdventuresAuthURL(), registry.AdventuresValidateTokensURL(),
            registry.AdventuresURL(), registry.AdventuresSearchURL()};
}
} // namespace

// Fetches and registers the account's display name over an adventure service session of its
// own, authorized by the account's token pair. One request at a time; a report that arrives
// while no request is running (the late second report of a failed request) is dropped, so
// that each failure reaches the manager once.
class LoginManager_t::DisplayNameService_t : public AdventureFactoryClientIntf_t
{
public:
    DisplayNameService_t(LoginManager_t& manager, const LoginManagerEndpoints_t& endpoints)
        : mManager(manager),
          mFactory(new AdventureFactory_t(endpoints.mAdventuresUrl, endpoints.mSearchUrl))
    {
    }

    net::HttpConnection_t& Connection() { return mFactory->Connection(); }

    void RequestDisplayName(const Credentials_t& credentials)
    {
        mCredentials = credentials;
        mState = eRetrieving;
        if (!Start([this] { return mFactory->StartRequestDisplayNameRetrieve(); }))
            DisplayNameRetrieveRequestComplete(std::wstring());
    }

    void CreateDisplayName(const std::wstring& displayName)
    {
        mCredentials.mDisplayName = displayName;
        mState = eCreating;
        if (!Start([&] { return mFactory->StartRequestDisplayNameCreate(displayName); }))
            DisplayNameCreateRequestComplete(eDisplayNameNotSet);
    }

    // Each acts only when that request is the one running.
    void CancelRequest()
    {
        (void)mFactory->CancelRequestDisplayNameCreate();
        (void)mFactory->CancelRequestDisplayNameRetrieve();
    }

    void DisplayNameRetrieveRequestComplete(const std::wstring& displayName) override
    {
        if (mState == eIdle)
            return;
        mState = eIdle;
        if (displayName.empty())
        {
            mManager.DisplayNameFetchError();
            return;
        }
        mCredentials.mDisplayName = displayName;
        mManager.DisplayNameFetchSuccess(mCredentials);
    }

    void DisplayNameCreateRequestComplete(DisplayNameStatus_t status) override
    {
        if (mState == eIdle)
            return;
        mState = eIdle;
        if (status == eDisplayNameSet)
            mManager.DisplayNameCreateSuccess(mCredentials);
        else
            mManager.DisplayNameCreateError(status);
    }

    void AuthenticationFailed() override { Failed(); }
    void ConnectionFailed() override { Failed(); }
    void ConnectionTimedOut() override { Failed(); }

    void RequestCancelled() override
    {
        mState = eIdle;
        mManager.RequestCancelled();
    }

    void MetadataCreateRequestComplete(ServiceStatus_t) override {}
    void MetadataUpdateRequestComplete(ServiceStatus_t) override {}
    void MetadataRetrieveRequestComplete(ServiceStatus_t) override {}
    void SearchRequestComplete(ServiceStatus_t) override {}
    void SearchResultFound(const SearchResponse_t&) override {}
    void AdventureOutlineDownloaded(const std::string&, bool) override {}
    void CommunityDataRetrieveRequestComplete(ServiceStatus_t) override {}
    void ReviewCreateRequestComplete(ServiceStatus_t) override {}
    void ServerStateUpdateRequestComplete(ServiceStatus_t) override {}
    void RequestErrorReceived(const std::wstring&) override {}

private:
    enum State_t
    {
        eIdle = 0,
        eRetrieving = 1,
        eCreating = 2
    };

    // Every request goes on a fresh session with the account's token pair: a request that
    // timed out stays pending in the adventure service until a new session starts. False when
    // nothing was sent; an exception of the session counts as that, reported.
    template <typename StartRequest_t> bool Start(StartRequest_t startRequest)
    {
        try
        {
            mFactory->StartSession(this, mCredentials);
            return startRequest();
        }
        catch (const std::exception&)
        {
            glo::ReportCaughtException(__FILE__, __LINE__);
            return false;
        }
    }

    void Failed()
    {
        if (mState == eCreating)
            DisplayNameCreateRequestComplete(eDisplayNameNotSet);
        else if (mState == eRetrieving)
            DisplayNameRetrieveRequestComplete(std::wstring());
    }

    LoginManager_t& mManager;
    glo::AutoPtr<AdventureFactory_t> mFactory;
    Credentials_t mCredentials;
    State_t mState = eIdle;
};

LoginManager_t::LoginManager_t() : LoginManager_t(RegistryEndpoints()) {}

LoginManager_t::LoginManager_t(const LoginManagerEndpoints_t& endpoints)
    : mWindow(CreateLoginGuiController(*this)), mStore(CreateCredentialsStorer()),
      mTokenService(
          new AuthenticationService_t(endpoints.mAuthUrl, endpoints.mValidateTokensUrl, *this)),
      mDisplayNameService(new DisplayNameService_t(*this, endpoints))
{
}

LoginManager_t::~LoginManager_t()
{
    mCredentials.MakeUnknown();
}

void LoginManager_t::Start()
{
    mCredentials = mStore->RetrieveStoredCredentials();
    if (!mCredentials.IsKnown())
        return;
    mState = eCheckingStoredCredentials;
    mRemember = true;
    mTokenService->ValidateTokens(mCredentials.Value());
}

void LoginManager_t::Login()
{
    if (IsLoggedIn() || mState != eIdle)
        return;
    mState = eAwaitingInput;
    mWindow->ShowAuthWindow();
}

void LoginManager_t::Logout()
{
    mStore->ClearStoredCredentials();
    mCredentials.MakeUnknown();
    mBroadcaster.DidLogout();
}

bool LoginManager_t::IsLoggedIn() const
{
    return mCredentials.IsKnown();
}

glo::Optional_t<std::wstring> LoginManager_t::Username() const
{
    if (!mCredentials.IsKnown())
        return {};
    return mCredentials.Value().mUserName;
}

glo::Optional_t<std::wstring> LoginManager_t::DisplayName() const
{
    if (!mCredentials.IsKnown())
        return {};
    return mCredentials.Value().mDisplayName;
}

glo::Optional_t<TokenCredentials_t> LoginManager_t::TokenCredentials() const
{
    if (!mCredentials.IsKnown())
        return {};
    return TokenCredentials_t{mCredentials.Value().mTokenUserName,
                              mCredentials.Value().mTokenPassword};
}

void LoginManager_t::Attach(LoginManagerObserver_t& observer)
{
    mBroadcaster.Attach(&observer);
}

void LoginManager_t::Detach(LoginManagerObserver_t& observer)
{
    mBroadcaster.Detach(&observer);
}

net::HttpConnection_t& LoginManager_t::TokenConnection()
{
    return mTokenService->Connection();
}

net::HttpConnection_t& LoginManager_t::DisplayNameConnection()
{
    return mDisplayNameService->Connection();
}

// ---- The window's reports ----
//
// The state changes before the window or a service is called: either may report from inside
// the call.

void LoginManager_t::LoginCredentialsEntered(const LoginCredentials_t& credentials, bool remember)
{
    mRemember = remember;
    mState = eFetchingTokens;
    mTokenService->FetchTokens(credentials);
}

void LoginManager_t::DisplayNameEntered(const std::wstring& displayName)
{
    mState = eCreatingDisplayName;
    mDisplayNameService->CreateDisplayName(displayName);
}

void LoginManager_t::UserCanceled()
{
    if (mCancelPending)
        return;
    switch (mState)
    {
    case eFetchingTokens:
        mWindow->CloseWindow();
        mCancelPending = true;
        mTokenService->CancelRequest();
        break;
    case eCheckingStoredCredentials:
    case eFetchingDisplayName:
    case eCreatingDisplayName:
        mWindow->CloseWindow();
        mCancelPending = true;
        mDisplayNameService->CancelRequest();
        break;
    case eIdle:
    case eAwaitingInput:
    case eFetchingDisplayNameQuietly:
        mState = eIdle;
        mWindow->CloseWindow();
        mStore->ClearStoredCredentials();
        mCredentials.MakeUnknown();
        mBroadcaster.DidCancelLogin();
        break;
    }
}

// ---- The token service's reports ----

void LoginManager_t::TokensFetched(const Credentials_t& credentials)
{
    if (CancellationReported())
        return;
    FetchDisplayName(mState == eCheckingStoredCredentials ? eFetchingDisplayNameQuietly
                                                          : eFetchingDisplayName,
                     credentials);
}

void LoginManager_t::ErrorFetchingTokens(Error_t error)
{
    if (CancellationReported())
        return;
    if (mState == eCheckingStoredCredentials)
    {
        // Silent: a connection failure keeps the stored account.
        mState = eIdle;
        if (error == eAuthenticationFailed)
            Logout();
        return;
    }
    mState = eAwaitingInput;
    if (error == eAuthenticationFailed)
        Logout();
    RecordLoginFailure(L"Error Fetching Tokens" + std::wstring(usg::gcSeparator) +
                       std::to_wstring(static_cast<int>(error)));
    mWindow->CredentialsInvalid(TokenErrorMessage(error));
}

void LoginManager_t::TokensValid(const Credentials_t& credentials)
{
    if (CancellationReported())
        return;
    FetchDisplayName(eFetchingDisplayNameQuietly, credentials);
}

void LoginManager_t::TokensNotValid(const Credentials_t& credentials)
{
    if (CancellationReported())
        return;
    // The state stays: a renewal during the check of the stored account is part of it.
    mTokenService->FetchTokens({credentials.mUserName, credentials.mPassword});
}

void LoginManager_t::RequestCancelled()
{
    if (mState == eAwaitingInput)
        mWindow->CloseWindow();
    mState = eIdle;
    mCancelPending = false;
    mBroadcaster.DidCancelLogin();
}

// ---- The display-name service's reports ----

void LoginManager_t::DisplayNameFetchSuccess(const Credentials_t& credentials)
{
    if (CancellationReported())
        return;
    SignIn(credentials);
    if (mState == eFetchingDisplayName)
    {
        mState = eIdle;
        mWindow->CloseWindow();
        mBroadcaster.DidLogin(credentials.mUserName);
    }
    else if (mState == eFetchingDisplayNameQuietly)
        mState = eIdle;
}

void LoginManager_t::DisplayNameFetchError()
{
    if (CancellationReported())
        return;
    if (mState == eFetchingDisplayName)
    {
        mState = eAwaitingInput;
        RecordLoginFailure(L"DisplayName Fetch Error");
        mWindow->ShowDisplayNameWindow();
    }
    else if (mState == eFetchingDisplayNameQuietly)
        mState = eIdle;
}

void LoginManager_t::DisplayNameCreateSuccess(const Credentials_t& credentials)
{
    if (CancellationReported())
        return;
    SignIn(credentials);
    mState = eIdle;
    mWindow->CloseWindow();
    mBroadcaster.DidLogin(credentials.mUserName);
}

void LoginManager_t::DisplayNameCreateError(DisplayNameStatus_t status)
{
    if (CancellationReported())
        return;
    mState = eAwaitingInput;
    RecordLoginFailure(L"Display Name Create Error" + std::wstring(usg::gcSeparator) +
                       std::to_wstring(static_cast<std::uint32_t>(status)));
    mWindow->DisplayNameInvalid(DisplayNameErrorMessage(status));
}

// ---- Helpers ----

bool LoginManager_t::CancellationReported()
{
    if (!mCancelPending)
        return false;
    RequestCancelled();
    return true;
}

void LoginManager_t::SignIn(const Credentials_t& credentials)
{
    mCredentials = credentials;
    if (mRemember)
        mStore->StoreCredentials(credentials);
}

void LoginManager_t::FetchDisplayName(State_t next, const Credentials_t& credentials)
{
    mState = next;
    mDisplayNameService->RequestDisplayName(credentials);
}

LoginManager_t& LoginManager()
{
    static LoginManager_t& manager = []() -> LoginManager_t&
    {
        static LoginManager_t made;
        made.Start();
        return made;
    }();
    return manager;
}
} // namespace ocs
