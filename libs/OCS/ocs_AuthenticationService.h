#pragma once
// The token service: exchanges an account's user name and password for the pair of service
// tokens at the token address, and asks the validation address whether a stored pair is still
// accepted. Both are plain HTTPS POSTs of a minimal transaction request with Basic
// authorization. One request at a time, asynchronously on the run loop of the thread that
// starts it; exactly one report reaches the client for every request that was started, after
// the service is back at idle (the client may start the next request from inside it).
#include "GLO/glo_SmartPtr.h"
#include "NET/net_AsyncHttpFile.h"
#include "OCS/ocs_Credentials.h"

#include <memory>
#include <string>
#include <vector>

namespace net
{
class HttpConnection_t;
class ServerSession_t;
} // namespace net

namespace ocs
{
class AuthenticationServiceCallbackIntf_t
{
public:
    enum Error_t
    {
        // The connection failed or timed out, or the service answered with an error status
        // other than a refusal (5xx and the like): the stored account stays.
        eConnectionFailed = 0,
        // The service refused the credentials (401, 403), or its answer held no complete token
        // pair.
        eAuthenticationFailed = 1,
        // The request could not be started.
        eRequestFailed = 2
    };

    virtual ~AuthenticationServiceCallbackIntf_t() = default;
    // The account's user name (upper case) and token pair with the password as typed.
    virtual void TokensFetched(const Credentials_t& credentials) = 0;
    virtual void ErrorFetchingTokens(Error_t error) = 0;
    virtual void TokensValid(const Credentials_t& credentials) = 0;
    virtual void TokensNotValid(const Credentials_t& credentials) = 0;
    virtual void RequestCancelled() = 0;
};

class AuthenticationService_t : private net::AsyncHttpClientIntf_t
{
public:
    enum State_t
    {
        eIdle = 0,
        eFetchingTokens = 1,
        eValidatingTokens = 2
    };

    AuthenticationService_t(const std::wstring& tokenAddress, const std::wstring& validationAddress,
                            AuthenticationServiceCallbackIntf_t& client);
    ~AuthenticationService_t() override;
    AuthenticationService_t(const AuthenticationService_t&) = delete;
    AuthenticationService_t& operator=(const AuthenticationService_t&) = delete;

    // Refused with a line in the application log while a request runs or a cancel is pending.
    void FetchTokens(const LoginCredentials_t& login);
    void ValidateTokens(const Credentials_t& credentials);
    // Abandons the request in flight: the client hears RequestCancelled, nothing else of it.
    // Does nothing while idle.
    void CancelRequest();

    State_t State() const { return mState; }
    // The connection the requests are made on (certificate authorities, time limits).
    net::HttpConnection_t& Connection();

private:
    void StartRequest(const std::wstring& address, const std::wstring& user,
                      const std::wstring& password);
    // The report of a request that did not end with status 200, by the status it ended with.
    void ReportFailedStatus(State_t state, const Credentials_t& working);

    void ResponseAvailable(unsigned long& status,
                           glo::Optional_t<unsigned long long> length) override;
    void DataAvailable(const unsigned char* data, int count) override;
    void DownloadComplete(bool ok) override;
    void AuthenticationFailed() override;
    void ConnectionFailed() override;
    void ConnectionTimedOut() override;
    void RequestCancelled() override;

    const std::wstring mTokenAddress;
    const std::wstring mValidationAddress;
    AuthenticationServiceCallbackIntf_t& mClient;
    // Made first, gone last: the requests are made on its connection.
    std::unique_ptr<net::ServerSession_t> mSession;
    glo::SmartPtr_t<net::AsyncHttpFile_t> mCurrent;
    // The request last replaced: a client that starts the next request from inside a report
    // replaces the request whose callback is still running, which must stay alive.
    glo::SmartPtr_t<net::AsyncHttpFile_t> mPrevious;
    std::vector<unsigned char> mReceived;
    Credentials_t mWorking;
    State_t mState = eIdle;
    bool mCancelPending = false;
};
} // namespace ocs
