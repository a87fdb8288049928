#include "OCS/ocs_ServerSession.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "NET/net_ServerSession.h"
#include "OCS/ocs_DebugText.h"
#include "OCS/ocs_Envelope.h"
#include "OCS/ocs_Utilities.h"
#include "OCS/transaction.pb.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"

#include <algorithm>
#include <map>

namespace ocs
{
// Passes one request's callbacks to the session until the request is replaced; a transfer
// that runs on after that (a session ended, a request replaced) reaches nobody.
class ServerSession_t::Relay_t : public net::AsyncHttpClientIntf_t
{
public:
    explicit Relay_t(ServerSession_t& session) : mSession(&session) {}
    void Detach() { mSession = nullptr; }

    void ResponseAvailable(unsigned long& status,
                           glo::Optional_t<unsigned long long> length) override
    {
        if (mSession != nullptr)
            mSession->ResponseAvailable(status, length);
    }
    void DataAvailable(const unsigned char* data, int count) override
    {
        if (mSession != nullptr)
            mSession->DataAvailable(data, count);
    }
    void DownloadComplete(bool success) override
    {
        if (mSession != nullptr)
            mSession->DownloadComplete(success);
    }
    void AuthenticationFailed() override
    {
        if (mSession != nullptr)
            mSession->AuthenticationFailed();
    }
    void ConnectionFailed() override
    {
        if (mSession != nullptr)
            mSession->ConnectionFailed();
    }
    void ConnectionTimedOut() override
    {
        if (mSession != nullptr)
            mSession->ConnectionTimedOut();
    }
    void RequestCancelled() override
    {
        if (mSession != nullptr)
            mSession->RequestCancelled();
    }

private:
    ServerSession_t* mSession;
};

ServerSession_t::ServerSession_t(const std::wstring& url)
    : mNetworkSession(std::make_unique<net::ServerSession_t>()), mServerUrl(url)
{
}

ServerSession_t::~ServerSession_t()
{
    RetireCurrent();
}

void ServerSession_t::SetClient(ServerSessionClientIntf_t& client)
{
    mClient = &client;
}

void ServerSession_t::SetServerUrl(const std::wstring& url)
{
    mServerUrl = url;
}

net::HttpConnection_t& ServerSession_t::Connection()
{
    return mNetworkSession->Connection();
}

void ServerSession_t::Forget()
{
    mTransactionKey.MakeUnknown();
    mUser.MakeUnknown();
    mPassword.MakeUnknown();
}

void ServerSession_t::StartSession()
{
    Forget();
    mTransactionCount = 0;
    mState = eOpen;
}

void ServerSession_t::StartSession(const std::wstring& user, const std::wstring& password)
{
    Forget();
    mUser.Value(user);
    mPassword.Value(password);
    mTransactionCount = 0;
    mState = eOpen;
}

bool ServerSession_t::StartSession(const std::wstring& description)
{
    mUnitId = 0;
    VIZ::Proto::TransactionRequest request;
    request.add_service_request()
        ->mutable_auth_request()
        ->mutable_authorize_request()
        ->mutable_device_id()
        ->set_device_description(glo::Utf8(description));
    return StartAuthorize(request);
}

bool ServerSession_t::StartSession(unsigned int unitId)
{
    mUnitId = unitId;
    VIZ::Proto::TransactionRequest request;
    request.add_service_request()
        ->mutable_auth_request()
        ->mutable_authorize_request()
        ->mutable_device_id()
        ->set_unit_id(std::to_string(unitId));
    return StartAuthorize(request);
}

bool ServerSession_t::StartAuthorize(VIZ::Proto::TransactionRequest& request)
{
    mState = eStarting;
    Forget();
    mTransactionCount = 0;
    try
    {
        Post(request);
    }
    catch (const net::Exception_t&)
    {
        mState = eIdle;
        return false;
    }
    return true;
}

void ServerSession_t::EndSession()
{
    mUnitId = 0;
    Forget();
    RetireCurrent();
    mState = eIdle;
}

void ServerSession_t::StartRequest(VIZ::Proto::TransactionRequest& request)
{
    mState = eRequestPending;
    Post(request);
}

void ServerSession_t::CancelRequest()
{
    glo::Assert(mCurrent.mFile.Get() != nullptr, __FILE__, __LINE__);
    mCurrent.mFile->CancelRequest();
    RetireCurrent();
    mResponseBody.clear();
    mReceived.clear();
}

void ServerSession_t::Post(VIZ::Proto::TransactionRequest& request)
{
    glo::Assert(mClient != nullptr, __FILE__, __LINE__);
    StampRequest(request, mTransactionKey, mTransactionCount++);
    win::DebugServer_t& log = win::DebugServer();
    if (log.Enabled())
    {
        log.PrintStr(
            (L"ocs::ServerSession_t::StartAsyncRequest server URL: " + mServerUrl + L"\n").c_str());
        log.PrintStr(DebugText(request).c_str());
    }
    const std::map<std::wstring, std::wstring> headers = {
        {L"appid", L"Mac " + win::AppMetaData().ProductName()},
        {L"protocol", L"proto"},
        {L"accept-encoding", L"gzip"}};
    const std::string bytes = request.SerializeAsString();

    RetireCurrent();
    mCurrent.mRelay = std::make_unique<Relay_t>(*this);
    mCurrent.mFile.Set(new net::AsyncHttpFile_t(Connection(), *mCurrent.mRelay));
    net::AsyncHttpFile_t& file = *mCurrent.mFile;
    file.OpenURL(mServerUrl, net::ePost);
    if (mUser.IsKnown() && mPassword.IsKnown())
        file.AddAuthentication(mUser.Value(), mPassword.Value());
    file.RequestBody(L"application/x-www-form-urlencoded",
                     reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<int>(bytes.size()));
    file.RequestHeaders(headers);
    mResponseBody.clear();
    mReceived.clear();
    file.SendRequest();
}

void ServerSession_t::RetireCurrent()
{
    if (mCurrent.mRelay)
        mCurrent.mRelay->Detach();
    // The previous request goes before the relay it calls.
    mPrevious.mFile.Set(mCurrent.mFile.Get());
    mPrevious.mRelay = std::move(mCurrent.mRelay);
    mCurrent.mFile.Set(nullptr);
}

void ServerSession_t::ResponseAvailable(unsigned long&, glo::Optional_t<unsigned long long>) {}

void ServerSession_t::DataAvailable(const unsigned char* data, int count)
{
    // Beyond the limit only the fact that the body is too long is kept (one byte more).
    if (count <= 0 || mReceived.size() > gcMaxResponseBody)
        return;
    const std::size_t room = gcMaxResponseBody + 1 - mReceived.size();
    mReceived.insert(mReceived.end(), data, data + std::min(room, static_cast<std::size_t>(count)));
}

void ServerSession_t::DownloadComplete(bool success)
{
    if (mCurrent.mFile.Get() == nullptr)
        return;
    mResponseBody.clear();
    bool decoded = success;
    if (success)
        decoded = UnencodeResponse(mCurrent.mFile->ResponseHeaders(), mReceived, mResponseBody);
    VIZ::Proto::TransactionResponse response;
    TransactionStatus_t transaction = eTransactionOk;
    ActivityStatus_t activity = eActivityOk;
    if (ParseResponse(mResponseBody, response))
    {
        win::DebugServer_t& log = win::DebugServer();
        if (log.Enabled())
            log.PrintStr(DebugText(response).c_str());
    }
    else
    {
        // Nothing of a body that is no complete response is used.
        transaction = eTransactionUnreadable;
        activity = eActivityUnreadable;
        decoded = false;
    }

    if (mState == eRequestPending)
    {
        mClient->ResponseReceived(decoded, response, transaction, activity);
        return;
    }
    if (mState != eStarting)
        return;
    const VIZ::Proto::Service::ServiceResponse* first = FirstServiceResponse(response);
    const bool started = decoded && first != nullptr && first->has_auth_response() &&
                         first->auth_response().has_authorize_response() &&
                         first->auth_response().authorize_response().status_code() ==
                             VIZ::Proto::Auth::AuthorizeResponse::OK &&
                         first->auth_response().authorize_response().has_txn_key();
    if (started)
    {
        mTransactionKey.Value(first->auth_response().authorize_response().txn_key());
        mState = eOpen;
    }
    else
        mState = eIdle;
    mClient->SessionStarted(started, transaction, activity);
}

void ServerSession_t::AuthenticationFailed()
{
    mClient->AuthenticationFailed();
}

void ServerSession_t::ConnectionFailed()
{
    mClient->ConnectionFailed();
}

void ServerSession_t::ConnectionTimedOut()
{
    mClient->ConnectionTimedOut();
}

void ServerSession_t::RequestCancelled()
{
    mClient->RequestCancelled();
}
} // namespace ocs
