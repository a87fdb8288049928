#pragma once
// One synchronous HTTP or HTTPS request on a connection: build it (method, URL, headers,
// body), send it, and the call returns with the answer. It runs on the calling thread.
// Only http and https are spoken; certificates are always checked. Redirects 301, 302 and
// 307 are followed (at most 7 attempts), never from https to http; a proxy's 407 is answered
// with the credentials of the connection's store.
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"
#include "NET/net_HttpConnection.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace thr
{
class CancelRequested_t;
}

namespace net
{
// A fixed underlying type: a value outside the list (refused by SetVerb) is no undefined
// behaviour.
enum HttpCommand_t : int
{
    eHead = 0,
    eGet = 1,
    ePost = 2,
    ePut = 3,
    eDelete = 4,
    eTrace = 5,
    eOptions = 6,
    eConnect = 7
};

// The largest body a request keeps in memory.
constexpr std::size_t gcMaxResponseBody = 64 * 1024 * 1024;

class HttpFileIntf_t : public glo::ThreadSafeRefCounter_t
{
public:
    ~HttpFileIntf_t() override = default;
    virtual bool QueryInfoStatusCode(unsigned long& status) const = 0;
    virtual glo::Optional_t<std::uint64_t> ContentLength() const { return {}; }
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    virtual std::wstring Url() const = 0;
    virtual void AddAuthentication(const std::wstring& userName, const std::wstring& password) = 0;
    virtual void AddHeader(const std::wstring& name, const std::wstring& value) = 0;
    virtual void AddHeaders(const std::map<std::wstring, std::wstring>& headers) = 0;
};

class HttpFile_t : private glo::NonCopyable_t, public virtual HttpFileIntf_t
{
public:
    explicit HttpFile_t(HttpConnection_t& connection);
    ~HttpFile_t() override;

    // Halts (glo::Assert) without an open request or a response.
    bool QueryInfoStatusCode(unsigned long& status) const override;
    // "CONTENT-LENGTH" as a decimal number (0 when it is none); unknown without it.
    glo::Optional_t<std::uint64_t> ContentLength() const override;
    // Every header of the answer under its upper-cased name.
    virtual std::map<std::wstring, std::wstring> ResponseHeaders() const;
    // Answers a proxy's 407: looks the proxy's credentials up and keeps them in the
    // connection. Only when a proxy is in use.
    virtual void Authenticate(int attempt);
    bool IsOpen() const override;
    // A complete URL as it stands, else a path on the connection's server.
    virtual void OpenURL(const std::wstring& urlOrPath);
    // Runs the exchange until the answer has been received. Throws net::ConnectionTimeout_t
    // on silence, glo::Terminate_t on a cancel, net::HttpCommError_t when the transfer fails
    // after the answer's header or a redirect goes where it may not.
    virtual void SendRequest(const thr::CancelRequested_t& cancel,
                             const glo::Optional_t<std::uint64_t>& startOffset);
    void Close() override;
    std::wstring Url() const override;
    void AddAuthentication(const std::wstring& userName, const std::wstring& password) override;
    void AddHeader(const std::wstring& name, const std::wstring& value) override;
    void AddHeaders(const std::map<std::wstring, std::wstring>& headers) override;
    virtual bool SetVerb(HttpCommand_t command);
    virtual void SetBodyData(const std::wstring& contentType, const void* data, int size,
                             const std::map<std::wstring, std::wstring>& headers);
    // The body is read from the file while it is sent.
    virtual void SetBodyData(const std::wstring& contentType, const std::wstring& path,
                             const std::map<std::wstring, std::wstring>& headers);
    // The bytes are not copied: they must stay unchanged until the exchange is over.
    virtual bool SetMultipartFormDataRequest(const std::vector<std::uint8_t>& body,
                                             const std::string& unused,
                                             const std::string& contentType,
                                             const std::string& transferEncoding,
                                             const std::map<std::wstring, std::wstring>& headers);
    // The body received.
    virtual std::string Response() const;

protected:
    // The stream events, called from the transfer's callbacks: they must not throw.
    virtual void ConnectionOpenCompleted();
    enum BytesAnswer_t
    {
        eBytesTaken,
        // Stops the transfer with an error.
        eBytesRefused,
        // Holds the bytes back until Unpause.
        eBytesPaused
    };
    virtual BytesAnswer_t ConnectionHasBytesAvailable(const char* data, std::size_t size);
    virtual void ConnectionErrorOccurred(int code);
    virtual void ConnectionEndOccurred();
    virtual void CreateAndOpenReadStream();
    virtual void WaitForServer(const thr::CancelRequested_t& cancel);
    virtual void Redirect();

    // Drives the transfer until the in-progress flag clears, the whole-answer limit passes,
    // a silence as long as the silence limit (net::ConnectionTimeout_t) or a cancel
    // (glo::Terminate_t).
    void WaitForEnd(const thr::CancelRequested_t& cancel);
    const Limits_t& Limits() const { return mConnection->Limits(); }
    // Resumes a transfer paused by a callback.
    void Unpause();
    // Throws net::HttpCommError_t for a transfer that failed after the answer's header, then
    // keeps the handle in the connection.
    void FinishExchange();
    void SetUserAgent();
    void RunAttempts(const thr::CancelRequested_t& cancel);
    void ApplyBasicCredentials();
    long HeldStatus() const { return mHeaderComplete ? mStatus : 0; }

    bool mInProgress = false;
    bool mAwaitingAnswer = false;

private:
    friend struct HttpFileCallbacks_t;
    void ReleaseTransfer(bool keepHandle);
    void Drive(std::chrono::milliseconds wait);
    void Cancelled();
    [[noreturn]] void TimedOut();
    void HeaderLine(const std::string& line);
    void TransferDone(int code);

    HttpConnection_t* mConnection;
    bool mOpen = false;
    std::string mUrl;
    std::string mMethod = "GET";
    std::vector<std::pair<std::string, std::string>> mHeaders;
    std::string mBodyCopy;
    const std::uint8_t* mBody = nullptr;
    std::size_t mBodySize = 0;
    bool mHasBody = false;
    std::string mBodyFile;
    glo::Optional_t<std::wstring> mUserName;
    glo::Optional_t<std::wstring> mPassword;
    bool mSendBasic = false;

    void* mMulti = nullptr;
    void* mEasy = nullptr;
    void* mHeaderList = nullptr;
    void* mBodyStream = nullptr;
    std::chrono::steady_clock::time_point mLastEvent;
    long mStatus = 0;
    bool mHeaderComplete = false;
    bool mBodyTooLarge = false;
    bool mPaused = false;
    std::vector<std::pair<std::string, std::string>> mResponseHeaders;
    std::string mResponseBody;
    int mError = 0;
};
} // namespace net
