#pragma once
// One HTTP or HTTPS request that does not block: it runs on the run loop of the thread that
// sends it, and the answer comes back through the client as the body arrives and when it
// ends. Exactly one of DownloadComplete, ConnectionFailed, ConnectionTimedOut and
// RequestCancelled ends each SendRequest. The same rules as for synchronous requests hold:
// http and https only, certificates checked, redirects 301, 302 and 307 (at most 7, never
// from https to http, no credentials to another host), proxy passwords from the connection's
// store on a 407.
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"
#include "NET/net_AsyncDriver.h"
#include "NET/net_HttpConnection.h"
#include "NET/net_HttpFile.h"
#include "NET/net_RequestRules.h"
#include "WIN/win_CallbackTimer.h"

#include <exception>
#include <map>
#include <memory>
#include <string>

namespace net
{
class AsyncHttpClientIntf_t
{
public:
    virtual ~AsyncHttpClientIntf_t() = default;
    // For other request kinds; this request raises neither.
    virtual void ResponseAvailable(unsigned long& status,
                                   glo::Optional_t<unsigned long long> length) = 0;
    // Each read of a 200 answer's body, in order; a count below 1 is no data.
    virtual void DataAvailable(const unsigned char* data, int count) = 0;
    // True exactly for a final status 200.
    virtual void DownloadComplete(bool success) = 0;
    virtual void AuthenticationFailed() = 0;
    // The transfer failed after its attempts, or after body bytes were delivered.
    virtual void ConnectionFailed() = 0;
    // No answer within the open limit, or silence after it within the idle limit.
    virtual void ConnectionTimedOut() = 0;
    // From inside CancelRequest.
    virtual void RequestCancelled() = 0;
};

class AsyncHttpFileIntf_t : public glo::RefCounter_t
{
public:
    ~AsyncHttpFileIntf_t() override = default;
    virtual void OpenURL(const std::wstring& urlOrPath, HttpCommand_t command) = 0;
    virtual void AddAuthentication(const std::wstring& user, const std::wstring& password) = 0;
    virtual void RequestHeaders(const std::map<std::wstring, std::wstring>& headers) = 0;
    virtual void RequestBody(std::wstring contentType, const unsigned char* data, int size) = 0;
    virtual void SendRequest() = 0;
    virtual void CancelRequest() = 0;
    virtual std::map<std::wstring, std::wstring> ResponseHeaders() const = 0;
    virtual glo::Optional_t<int> StatusCode() const = 0;
    virtual std::wstring URL() const = 0;
};

// The connection and the client must outlive the request; the request must not be
// destroyed from inside one of its client's calls.
class AsyncHttpFile_t : private glo::NonCopyable_t,
                        public virtual AsyncHttpFileIntf_t,
                        private win::TimerEventIntf_t,
                        private detail::AsyncTransferIntf_t
{
public:
    AsyncHttpFile_t(HttpConnection_t& connection, AsyncHttpClientIntf_t& client);
    // Calls no client operation.
    ~AsyncHttpFile_t() override;

    // A complete URL as it stands, else a path on the connection's server (port 443 https,
    // else http); characters not allowed in a URL are escaped. Throws net::InvalidFileUrl_t
    // for a text that makes no URL. Halts (glo::Assert) for a command outside the enum.
    void OpenURL(const std::wstring& urlOrPath, HttpCommand_t command) override;
    // Basic credentials for the server, sent with the first attempt: over https or to
    // 127.0.0.1 only, else net::HttpException_t.
    void AddAuthentication(const std::wstring& user, const std::wstring& password) override;
    // Sets or replaces headers; nothing before OpenURL.
    void RequestHeaders(const std::map<std::wstring, std::wstring>& headers) override;
    // Halts (glo::Assert) before OpenURL.
    void RequestBody(std::wstring contentType, const unsigned char* data, int size) override;
    // Returns at once; an ended request may be sent again.
    void SendRequest() override;
    void CancelRequest() override;
    // Names upper-cased.
    std::map<std::wstring, std::wstring> ResponseHeaders() const override;
    // Once the answer's header is complete.
    glo::Optional_t<int> StatusCode() const override;
    std::wstring URL() const override;

protected:
    // The transfer's events, from the run loop; they call the client.
    virtual void ConnectionOpenCompleted();
    // False stops the transfer.
    virtual bool ConnectionHasBytesAvailable(const char* data, std::size_t size);
    virtual void ConnectionErrorOccurred(int code);
    virtual void ConnectionEndOccurred();
    virtual void CreateAndOpenReadStream();
    virtual void Authenticate();
    virtual void ConnectionTimedOut();
    virtual void CloseReadStream();

private:
    friend struct AsyncHttpFileCallbacks_t;
    void HandleTimeout() override;
    void TransferDone(int code) override;
    void HeaderLine(const std::string& line);
    bool FollowRedirect();
    void ArmTimer();
    void StopTimer();
    // The request has ended: no further event reaches the client.
    void End();

    // What OpenURL and the setters make; each SendRequest starts again from it.
    struct Request_t
    {
        std::string mUrl;
        std::string mMethod = "GET";
        detail::HeaderList_t mHeaders;
        std::string mBody;
        bool mHasBody = false;
        glo::Optional_t<std::wstring> mUser;
        glo::Optional_t<std::wstring> mPassword;
    };

    HttpConnection_t& mConnection;
    AsyncHttpClientIntf_t& mClient;
    std::shared_ptr<detail::AsyncDriver_t> mDriver;
    void* mEasy = nullptr;
    void* mHeaderList = nullptr;
    bool mOpened = false;
    Request_t mRequest;
    // The request as redirects have changed it.
    Request_t mCurrent;

    bool mReceiving = false;
    bool mOpenPending = false;
    bool mActive = false;
    bool mInCallback = false;
    bool mDelivered = false;
    unsigned mAttempts = 0;
    unsigned mRedirects = 0;
    long mStatus = 0;
    bool mHeaderComplete = false;
    detail::HeaderList_t mResponseHeaders;
    std::exception_ptr mClientError;
    std::uint64_t mTimer = 0;
    std::chrono::steady_clock::time_point mLastEvent;
};
} // namespace net
