#include "OCS/ocs_AuthenticationService.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "NET/net_ServerSession.h"
#include "OCS/ocs_DebugText.h"
#include "OCS/ocs_Envelope.h"
#include "OCS/ocs_Utilities.h"
#include "OCS/transaction.pb.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <map>

namespace ocs
{
namespace
{
// The statuses by which the service refuses the credentials; any other failure leaves the
// stored account alone.
bool IsRefusal(const glo::Optional_t<int>& status)
{
    return status.IsKnown() && (status.Value() == 401 || status.Value() == 403);
}

// Upper case, character by character.
std::wstring UpperCase(const std::wstring& text)
{
    std::wstring upper = text;
    for (wchar_t& c : upper)
    {
        const wchar_t mapped = glo::to_upper(c, win::gcEncodingUtf8);
        if (mapped != L'\0')
            c = mapped;
    }
    return upper;
}
} // namespace

AuthenticationService_t::AuthenticationService_t(const std::wstring& tokenAddress,
                                                 const std::wstring& validationAddress,
                                                 AuthenticationServiceCallbackIntf_t& client)
    : mTokenAddress(tokenAddress), mValidationAddress(validationAddress), mClient(client),
      mSession(std::make_unique<net::ServerSession_t>())
{
}

AuthenticationService_t::~AuthenticationService_t() = default;

net::HttpConnection_t& AuthenticationService_t::Connection()
{
    return mSession->Connection();
}

void AuthenticationService_t::FetchTokens(const LoginCredentials_t& login)
{
    if (mState != eIdle || mCancelPending)
    {
        win::Log(L"Called FetchTokens() while not idle.");
        return;
    }
    mState = eFetchingTokens;
    mWorking = Credentials_t();
    mWorking.mUserName = login.mUserName;
    mWorking.mPassword = login.mPassword;
    StartRequest(mTokenAddress, login.mUserName, login.mPassword);
}

void AuthenticationService_t::ValidateTokens(const Credentials_t& credentials)
{
    if (mState != eIdle || mCancelPending)
    {
        win::Log(L"Called ValidateTokens() while not idle.");
        return;
    }
    mState = eValidatingTokens;
    mWorking = credentials;
    StartRequest(mValidationAddress, credentials.mTokenUserName, credentials.mTokenPassword);
}

void AuthenticationService_t::CancelRequest()
{
    if (mState == eIdle || mCancelPending)
        return;
    mCancelPending = true;
    mState = eIdle;
    // The HTTP layer reports RequestCancelled before it returns.
    mCurrent->CancelRequest();
}

void AuthenticationService_t::StartRequest(const std::wstring& address, const std::wstring& user,
                                           const std::wstring& password)
{
    try
    {
        VIZ::Proto::TransactionRequest request;
        StampRequest(request, glo::Optional_t<std::string>(), 0);
        const std::string bytes = request.SerializeAsString();
        const std::map<std::wstring, std::wstring> headers = {
            {L"appid", L"Mac " + win::AppMetaData().ProductName()},
            {L"output", L"proto"},
            {L"accept-encoding", L"gzip"}};
        mPrevious = mCurrent;
        mCurrent.Set(new net::AsyncHttpFile_t(mSession->Connection(), *this));
        mCurrent->OpenURL(address, net::ePost);
        mCurrent->AddAuthentication(user, password);
        mCurrent->RequestBody(L"application/x-protobuf",
                              reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()));
        mCurrent->RequestHeaders(headers);
        mReceived.clear();
        mCurrent->SendRequest();
    }
    catch (const glo::Exception_t&)
    {
        mState = eIdle;
        mClient.ErrorFetchingTokens(AuthenticationServiceCallbackIntf_t::eRequestFailed);
    }
}

void AuthenticationService_t::ResponseAvailable(unsigned long&, glo::Optional_t<unsigned long long>)
{
}

void AuthenticationService_t::DataAvailable(const unsigned char* data, int count)
{
    if (count <= 0 || mReceived.size() > gcMaxResponseBody)
        return;
    const std::size_t room = gcMaxResponseBody + 1 - mReceived.size();
    mReceived.insert(mReceived.end(), data, data + std::min(room, static_cast<std::size_t>(count)));
}

void AuthenticationService_t::DownloadComplete(bool ok)
{
    if (mCancelPending)
    {
        RequestCancelled();
        return;
    }
    const State_t state = mState;
    if (state == eIdle)
        return;
    mState = eIdle;
    // A copy: the client may start the next request from inside its report.
    const Credentials_t working = mWorking;
    if (!ok)
    {
        ReportFailedStatus(state, working);
        return;
    }
    if (state == eValidatingTokens)
    {
        mClient.TokensValid(working);
        return;
    }

    std::string body;
    VIZ::Proto::TransactionResponse response;
    const bool read = UnencodeResponse(mCurrent->ResponseHeaders(), mReceived, body) &&
                      ParseResponse(body, response);
    if (read)
    {
        win::DebugServer_t& log = win::DebugServer();
        if (log.Enabled())
            log.PrintStr(DebugText(response).c_str());
    }
    const VIZ::Proto::Service::ServiceResponse* first = FirstServiceResponse(response);
    if (!read || first == nullptr || !first->has_request_credentials_response())
    {
        mClient.ErrorFetchingTokens(AuthenticationServiceCallbackIntf_t::eAuthenticationFailed);
        return;
    }
    const auto& tokens = first->request_credentials_response();
    Credentials_t fetched = working;
    fetched.mUserName = UpperCase(glo::FromUtf8(tokens.myorvelt_username()));
    fetched.mTokenUserName = glo::FromUtf8(tokens.username());
    fetched.mTokenPassword = glo::FromUtf8(tokens.password());
    if (fetched.mUserName.empty() || fetched.mTokenUserName.empty() ||
        fetched.mTokenPassword.empty())
    {
        mClient.ErrorFetchingTokens(AuthenticationServiceCallbackIntf_t::eAuthenticationFailed);
        return;
    }
    mClient.TokensFetched(fetched);
}

void AuthenticationService_t::ReportFailedStatus(State_t state, const Credentials_t& working)
{
    if (!IsRefusal(mCurrent->StatusCode()))
        mClient.ErrorFetchingTokens(AuthenticationServiceCallbackIntf_t::eConnectionFailed);
    else if (state == eValidatingTokens)
        mClient.TokensNotValid(working);
    else
        mClient.ErrorFetchingTokens(AuthenticationServiceCallbackIntf_t::eAuthenticationFailed);
}

void AuthenticationService_t::AuthenticationFailed()
{
    if (mCancelPending)
    {
        RequestCancelled();
        return;
    }
    mState = eIdle;
    mClient.ErrorFetchingTokens(AuthenticationServiceCallbackIntf_t::eAuthenticationFailed);
}

void AuthenticationService_t::ConnectionFailed()
{
    if (mCancelPending)
    {
        RequestCancelled();
        return;
    }
    mState = eIdle;
    mClient.ErrorFetchingTokens(AuthenticationServiceCallbackIntf_t::eConnectionFailed);
}

void AuthenticationService_t::ConnectionTimedOut()
{
    ConnectionFailed();
}

void AuthenticationService_t::RequestCancelled()
{
    mState = eIdle;
    mCancelPending = false;
    mClient.RequestCancelled();
}
} // namespace ocs
