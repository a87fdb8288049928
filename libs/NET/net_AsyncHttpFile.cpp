#include "NET/net_AsyncHttpFile.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "NET/net_Utilities.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"

#include <cctype>
#include <cstring>
#include <curl/curl.h>
#include <mutex>

namespace net
{
namespace
{
// The most a request asks again after errors and proxy refusals: eight attempts in all.
constexpr unsigned gcMaxRetries = 7;
constexpr unsigned gcMaxRedirects = 7;
constexpr long gcReceiveBuffer = 32768;

// Characters allowed in a URL (RFC 3986: unreserved, reserved and the escape sign) stay; every
// other one is escaped as its UTF-8 bytes.
std::string EscapeForUrl(const std::wstring& text)
{
    static constexpr char scAllowed[] = "-._~:/?#[]@!$&'()*+,;=%";
    std::string escaped;
    for (const unsigned char byte : glo::Utf8(text))
    {
        const bool allowed = (byte < 0x80 && std::isalnum(byte) != 0) ||
                             (byte != 0 && std::strchr(scAllowed, byte) != nullptr);
        if (allowed)
        {
            escaped += static_cast<char>(byte);
            continue;
        }
        static constexpr char scHex[] = "0123456789ABCDEF";
        escaped += '%';
        escaped += scHex[byte >> 4];
        escaped += scHex[byte & 15];
    }
    return escaped;
}
} // namespace

// The libcurl callbacks: they only hand over to the request and never throw.
struct AsyncHttpFileCallbacks_t
{
    static size_t Header(char* data, size_t size, size_t count, void* context)
    {
        static_cast<AsyncHttpFile_t*>(context)->HeaderLine(std::string(data, size * count));
        return size * count;
    }
    static size_t Write(char* data, size_t size, size_t count, void* context)
    {
        auto* file = static_cast<AsyncHttpFile_t*>(context);
        file->mLastEvent = std::chrono::steady_clock::now();
        return file->ConnectionHasBytesAvailable(data, size * count) ? size * count : 0;
    }
};

AsyncHttpFile_t::AsyncHttpFile_t(HttpConnection_t& connection, AsyncHttpClientIntf_t& client)
    : mConnection(connection), mClient(client)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

AsyncHttpFile_t::~AsyncHttpFile_t()
{
    StopTimer();
    CloseReadStream();
}

void AsyncHttpFile_t::OpenURL(const std::wstring& urlOrPath, HttpCommand_t command)
{
    const char* method = detail::MethodName(command);
    glo::Assert(method != nullptr, __FILE__, __LINE__);
    const std::string escaped = EscapeForUrl(detail::UrlOnServer(mConnection, urlOrPath));
    std::wstring host;
    std::wstring path;
    std::wstring file;
    if (!CrackUrl(glo::FromUtf8(escaped), host, path, file))
        throw InvalidFileUrl_t(__FILE__, __LINE__, urlOrPath, L"No URL can be made of it");
    mRequest = Request_t();
    mRequest.mUrl = escaped;
    mRequest.mMethod = method;
    mOpened = true;
}

void AsyncHttpFile_t::AddAuthentication(const std::wstring& user, const std::wstring& password)
{
    glo::Assert(mOpened, __FILE__, __LINE__);
    detail::RequireSafeCredentials(mRequest.mUrl);
    mRequest.mUser.Value(user);
    mRequest.mPassword.Value(password);
}

void AsyncHttpFile_t::RequestHeaders(const std::map<std::wstring, std::wstring>& headers)
{
    if (!mOpened)
        return;
    for (const auto& [name, value] : headers)
        detail::SetHeader(mRequest.mHeaders, glo::Utf8(name), glo::Utf8(value));
}

void AsyncHttpFile_t::RequestBody(std::wstring contentType, const unsigned char* data, int size)
{
    glo::Assert(mOpened, __FILE__, __LINE__);
    if (size < 0 || (data == nullptr && size > 0))
        return;
    detail::SetHeader(mRequest.mHeaders, "Content-Type", glo::Utf8(contentType));
    mRequest.mBody.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    mRequest.mHasBody = true;
    detail::SetHeader(mRequest.mHeaders, "Content-Length", std::to_string(size));
}

void AsyncHttpFile_t::SendRequest()
{
    glo::Assert(mOpened && !mInCallback, __FILE__, __LINE__);
    if (mDriver == nullptr)
        mDriver = detail::AsyncDriver_t::ForThisThread();
    mCurrent = mRequest;
    mAttempts = 0;
    mRedirects = 0;
    mDelivered = false;
    mClientError = nullptr;
    mActive = true;
    CreateAndOpenReadStream();
}

void AsyncHttpFile_t::CancelRequest()
{
    End();
    // Inside a transfer callback the handle goes when the refused bytes have ended it.
    if (!mInCallback)
        CloseReadStream();
    mClient.RequestCancelled();
}

std::map<std::wstring, std::wstring> AsyncHttpFile_t::ResponseHeaders() const
{
    return detail::UpperCasedFields(mResponseHeaders);
}

glo::Optional_t<int> AsyncHttpFile_t::StatusCode() const
{
    return mHeaderComplete ? glo::Optional_t<int>(static_cast<int>(mStatus))
                           : glo::Optional_t<int>();
}

std::wstring AsyncHttpFile_t::URL() const
{
    return mOpened ? glo::FromUtf8(mRequest.mUrl) : std::wstring();
}

void AsyncHttpFile_t::CreateAndOpenReadStream()
{
    if (mEasy == nullptr)
        mEasy = curl_easy_init();
    else
        mDriver->Remove(mEasy);
    if (mHeaderList != nullptr)
        curl_slist_free_all(static_cast<curl_slist*>(mHeaderList));
    mHeaderList = nullptr;

    CURL* easy = mEasy;
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, mCurrent.mUrl.c_str());
    detail::ApplyConnectionOptions(easy, mConnection);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, gcReceiveBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &AsyncHttpFileCallbacks_t::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AsyncHttpFileCallbacks_t::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_slist* list = nullptr;
    for (const auto& [name, value] : mCurrent.mHeaders)
        list = curl_slist_append(list, (name + ": " + value).c_str());
    list = curl_slist_append(list, "Expect:");
    mHeaderList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    if (mCurrent.mHasBody)
    {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(mCurrent.mBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, mCurrent.mBody.data());
        if (mCurrent.mMethod != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, mCurrent.mMethod.c_str());
    }
    else if (mCurrent.mMethod == "HEAD")
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    else if (mCurrent.mMethod == "POST")
    {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, 0L);
    }
    else if (mCurrent.mMethod != "GET")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, mCurrent.mMethod.c_str());
    if (mCurrent.mUser.IsKnown() && mCurrent.mPassword.IsKnown())
    {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(easy, CURLOPT_USERNAME, glo::Utf8(mCurrent.mUser.Value()).c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, glo::Utf8(mCurrent.mPassword.Value()).c_str());
    }

    mStatus = 0;
    mHeaderComplete = false;
    mResponseHeaders.clear();
    mReceiving = false;
    mOpenPending = true;
    mLastEvent = std::chrono::steady_clock::now();
    ArmTimer();
    mDriver->Add(mEasy, *this);
}

void AsyncHttpFile_t::HeaderLine(const std::string& line)
{
    mLastEvent = std::chrono::steady_clock::now();
    if (detail::ReadHeaderLine(line, mStatus, mHeaderComplete, mResponseHeaders) && mOpenPending)
        ConnectionOpenCompleted();
}

void AsyncHttpFile_t::ConnectionOpenCompleted()
{
    mOpenPending = false;
    ArmTimer();
}

bool AsyncHttpFile_t::ConnectionHasBytesAvailable(const char* data, std::size_t size)
{
    if (!mActive)
        return false;
    if (!mReceiving && !(mHeaderComplete && mStatus == 200))
        return true;
    mReceiving = true;
    mOpenPending = false;
    mDelivered = mDelivered || size > 0;
    mInCallback = true;
    try
    {
        mClient.DataAvailable(reinterpret_cast<const unsigned char*>(data), static_cast<int>(size));
    }
    catch (...)
    {
        mClientError = std::current_exception();
    }
    mInCallback = false;
    return mActive && mClientError == nullptr;
}

void AsyncHttpFile_t::TransferDone(int code)
{
    if (mClientError != nullptr)
    {
        const std::exception_ptr error = mClientError;
        mClientError = nullptr;
        End();
        CloseReadStream();
        std::rethrow_exception(error);
    }
    if (!mActive)
    {
        CloseReadStream();
        return;
    }
    if (code != CURLE_OK)
        ConnectionErrorOccurred(code);
    else
        ConnectionEndOccurred();
}

void AsyncHttpFile_t::ConnectionErrorOccurred(int code)
{
    win::DebugServer().PrintStr((L"AsyncHttpFile: " + glo::FromUtf8(mCurrent.mUrl) + L": " +
                                 glo::FromUtf8(curl_easy_strerror(static_cast<CURLcode>(code))))
                                    .c_str());
    // A retry after body bytes would hand the client a second body.
    if (mAttempts < gcMaxRetries && !mDelivered)
    {
        ++mAttempts;
        CreateAndOpenReadStream();
        return;
    }
    End();
    CloseReadStream();
    mClient.ConnectionFailed();
}

void AsyncHttpFile_t::ConnectionEndOccurred()
{
    const long status = mHeaderComplete ? mStatus : 0;
    if (status == 407 && mAttempts < gcMaxRetries)
    {
        Authenticate();
        ++mAttempts;
        CreateAndOpenReadStream();
        return;
    }
    if ((status == 301 || status == 302 || status == 307) && mRedirects < gcMaxRedirects &&
        FollowRedirect())
    {
        ++mRedirects;
        CreateAndOpenReadStream();
        return;
    }
    End();
    // The handle leaves the driver; its network connection stays for the next attempt.
    mDriver->Remove(mEasy);
    mReceiving = false;
    mClient.DownloadComplete(status == 200);
}

bool AsyncHttpFile_t::FollowRedirect()
{
    const std::string target = detail::RedirectTarget(mCurrent.mUrl, mResponseHeaders);
    if (target.empty())
        return false;
    try
    {
        if (detail::CheckRedirect(mCurrent.mUrl, target))
        {
            mCurrent.mUser.MakeUnknown();
            mCurrent.mPassword.MakeUnknown();
            detail::EraseHeaders(mCurrent.mHeaders, {"Authorization", "Cookie"});
        }
    }
    catch (const HttpCommError_t&)
    {
        // Logged when made; the 30x answer ends the request.
        return false;
    }
    if (mStatus != 307 && mCurrent.mMethod == "POST")
    {
        mCurrent.mMethod = "GET";
        mCurrent.mHasBody = false;
        mCurrent.mBody.clear();
        detail::EraseHeaders(mCurrent.mHeaders, {"Content-Length", "Content-Type"});
    }
    mCurrent.mUrl = target;
    return true;
}

void AsyncHttpFile_t::Authenticate()
{
    detail::LookUpProxyCredentials(mConnection, mCurrent.mUrl);
}

void AsyncHttpFile_t::ArmTimer()
{
    StopTimer();
    const Limits_t& limits = mConnection.Limits();
    const auto due = mLastEvent + (mOpenPending ? limits.mOpenWait : limits.mSilence);
    mTimer = mDriver->Loop()->AddTimer(due, thr::RunLoop_t::Clock_t::duration::zero(),
                                       [this]
                                       {
                                           mTimer = 0;
                                           HandleTimeout();
                                       });
}

void AsyncHttpFile_t::StopTimer()
{
    if (mTimer != 0 && mDriver != nullptr)
        mDriver->Loop()->RemoveTimer(mTimer);
    mTimer = 0;
}

void AsyncHttpFile_t::HandleTimeout()
{
    if (!mActive)
        return;
    const Limits_t& limits = mConnection.Limits();
    const auto limit = mOpenPending ? limits.mOpenWait : limits.mSilence;
    if (std::chrono::steady_clock::now() - mLastEvent < limit)
    {
        ArmTimer();
        return;
    }
    ConnectionTimedOut();
}

void AsyncHttpFile_t::ConnectionTimedOut()
{
    End();
    // A timer served inside a client's DataAvailable: the refused bytes end the transfer.
    if (!mInCallback)
        CloseReadStream();
    mClient.ConnectionTimedOut();
}

void AsyncHttpFile_t::End()
{
    mActive = false;
    mOpenPending = false;
    StopTimer();
}

void AsyncHttpFile_t::CloseReadStream()
{
    if (mEasy != nullptr)
    {
        if (mDriver != nullptr)
            mDriver->Remove(mEasy);
        curl_easy_cleanup(static_cast<CURL*>(mEasy));
        mEasy = nullptr;
    }
    if (mHeaderList != nullptr)
        curl_slist_free_all(static_cast<curl_slist*>(mHeaderList));
    mHeaderList = nullptr;
}
} // namespace net
