#pragma once
// A session of the transaction protocol with one service endpoint: each transaction request is
// stamped with the session's key, the client's identity and the request counter, posted as the
// body of an HTTPS POST, and its answer decoded (gzip), parsed and handed to the one client.
// A session is opened anonymously, with an HTTP user name and password that every request then
// carries (Basic), or by an authorize exchange that brings a transaction key. Used from one
// thread, whose run loop carries the HTTP callbacks.
#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"
#include "NET/net_AsyncHttpFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net
{
class HttpConnection_t;
class ServerSession_t;
} // namespace net

namespace VIZ::Proto
{
class TransactionRequest;
class TransactionResponse;
} // namespace VIZ::Proto

namespace ocs
{
// What accompanies every result: ...Ok when the body was a complete response, else
// eTransactionUnreadable and eActivityUnreadable.
enum TransactionStatus_t
{
    eTransactionOk = 0,
    eTransactionUnreadable = 3
};
enum ActivityStatus_t
{
    eActivityOk = 0,
    eActivityUnreadable = 2
};

class ServerSessionClientIntf_t
{
public:
    virtual ~ServerSessionClientIntf_t() = default;
    // The answer to an authorize start.
    virtual void SessionStarted(bool started, TransactionStatus_t transaction,
                                ActivityStatus_t activity) = 0;
    // The answer to a request. decoded: status 200, a body within the limits that decoded and
    // parsed; otherwise the response is empty.
    virtual void ResponseReceived(bool decoded, const VIZ::Proto::TransactionResponse& response,
                                  TransactionStatus_t transaction, ActivityStatus_t activity) = 0;
    virtual void AuthenticationFailed() = 0;
    virtual void ConnectionFailed() = 0;
    virtual void ConnectionTimedOut() = 0;
    virtual void RequestCancelled() = 0;
};

class ServerSession_t : public virtual net::AsyncHttpClientIntf_t
{
public:
    enum State_t
    {
        eIdle = 0,
        // An authorize request is in flight.
        eStarting = 1,
        eOpen = 2,
        eRequestPending = 3
    };

    explicit ServerSession_t(const std::wstring& url);
    // Releases the requests without cancelling their transfers; nothing reaches the client.
    ~ServerSession_t() override;
    ServerSession_t(const ServerSession_t&) = delete;
    ServerSession_t& operator=(const ServerSession_t&) = delete;

    // Set before the first request; every result goes to it.
    void SetClient(ServerSessionClientIntf_t& client);
    // For the following requests.
    void SetServerUrl(const std::wstring& url);
    // The connection every request is made on (certificate authorities, time limits).
    net::HttpConnection_t& Connection();
    State_t State() const { return mState; }

    // Each start forgets the key, user name and password and sets the counter to 0.
    // Anonymous; nothing is sent.
    void StartSession();
    // Every following request carries Basic authentication; nothing is sent.
    void StartSession(const std::wstring& user, const std::wstring& password);
    // Authorize starts by device description or by unit id: true when the request was handed
    // to the network, false when the network layer refused it (net::Exception_t). The outcome
    // arrives through SessionStarted.
    bool StartSession(const std::wstring& description);
    bool StartSession(unsigned int unitId);
    // Forgets key and credentials; the transfer in flight runs on, but nothing of it reaches the
    // client any more. The counter is kept.
    void EndSession();

    // Stamps and posts the request; net::Exception_t passes to the caller.
    void StartRequest(VIZ::Proto::TransactionRequest& request);
    // Cancels the request in flight (halts through glo::Assert without one); the client hears
    // RequestCancelled at once.
    void CancelRequest();

    // The HTTP client operations, called through the current request's relay.
    void ResponseAvailable(unsigned long& status,
                           glo::Optional_t<unsigned long long> length) override;
    void DataAvailable(const unsigned char* data, int count) override;
    void DownloadComplete(bool success) override;
    void AuthenticationFailed() override;
    void ConnectionFailed() override;
    void ConnectionTimedOut() override;
    void RequestCancelled() override;

private:
    class Relay_t;
    // One request with the relay that passes its callbacks to the session while it is current.
    struct Exchange_t
    {
        std::unique_ptr<Relay_t> mRelay;
        glo::SmartPtr_t<net::AsyncHttpFile_t> mFile;
    };

    bool StartAuthorize(VIZ::Proto::TransactionRequest& request);
    void Post(VIZ::Proto::TransactionRequest& request);
    // The current exchange becomes the previous one (whose object stays alive until the next
    // replacement) and its relay stops passing callbacks.
    void RetireCurrent();
    void Forget();

    // Made first, gone last: the requests are made on its connection.
    std::unique_ptr<net::ServerSession_t> mNetworkSession;
    ServerSessionClientIntf_t* mClient = nullptr;
    Exchange_t mCurrent;
    Exchange_t mPrevious;
    std::wstring mServerUrl;
    std::uint32_t mUnitId = 0;
    glo::Optional_t<std::string> mTransactionKey;
    glo::Optional_t<std::wstring> mUser;
    glo::Optional_t<std::wstring> mPassword;
    State_t mState = eIdle;
    std::string mResponseBody;
    std::vector<unsigned char> mReceived;
    std::uint32_t mTransactionCount = 0;
};
} // namespace ocs
