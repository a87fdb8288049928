#include "NET/net_HttpFile.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "NET/net_RequestRules.h"
#include "NET/net_Utilities.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <cstdio>
#include <curl/curl.h>
#include <mutex>

namespace net
{
namespace
{
constexpr int gcMaxAttempts = 7;
constexpr std::chrono::milliseconds gcDriveSlice{100};

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// The libcurl callbacks: they only hand over to the request, which never throws from them.
struct HttpFileCallbacks_t
{
    static size_t Header(char* data, size_t size, size_t count, void* context)
    {
        static_cast<HttpFile_t*>(context)->HeaderLine(std::string(data, size * count));
        return size * count;
    }
    static size_t Write(char* data, size_t size, size_t count, void* context)
    {
        auto* file = static_cast<HttpFile_t*>(context);
        file->mLastEvent = std::chrono::steady_clock::now();
        switch (file->ConnectionHasBytesAvailable(data, size * count))
        {
        case HttpFile_t::eBytesTaken:
            return size * count;
        case HttpFile_t::eBytesPaused:
            file->mPaused = true;
            return CURL_WRITEFUNC_PAUSE;
        case HttpFile_t::eBytesRefused:
            break;
        }
        return 0;
    }
    static size_t Read(char* data, size_t size, size_t count, void* context)
    {
        return std::fread(data, 1, size * count, static_cast<FILE*>(context));
    }
};

HttpFile_t::HttpFile_t(HttpConnection_t& connection) : mConnection(&connection)
{
    GlobalInit();
}

HttpFile_t::~HttpFile_t()
{
    ReleaseTransfer(false);
}

bool HttpFile_t::SetVerb(HttpCommand_t command)
{
    const char* method = detail::MethodName(command);
    mMethod = method != nullptr ? method : "";
    return method != nullptr;
}

void HttpFile_t::OpenURL(const std::wstring& urlOrPath)
{
    glo::Assert(!mMethod.empty(), __FILE__, __LINE__);
    const std::wstring url = detail::UrlOnServer(*mConnection, urlOrPath);
    mUrl = glo::Utf8(url);
    mOpen = true;
    mHeaders.clear();
    mBodyCopy.clear();
    mBody = nullptr;
    mBodySize = 0;
    mHasBody = false;
    mBodyFile.clear();
    mSendBasic = false;
}

bool HttpFile_t::IsOpen() const
{
    return mOpen;
}

void HttpFile_t::Close()
{
    ReleaseTransfer(true);
}

std::wstring HttpFile_t::Url() const
{
    glo::Assert(mOpen, __FILE__, __LINE__);
    return glo::FromUtf8(mUrl);
}

void HttpFile_t::AddAuthentication(const std::wstring& userName, const std::wstring& password)
{
    mUserName.Value(userName);
    mPassword.Value(password);
}

void HttpFile_t::AddHeader(const std::wstring& name, const std::wstring& value)
{
    glo::Assert(mOpen, __FILE__, __LINE__);
    detail::SetHeader(mHeaders, glo::Utf8(name), glo::Utf8(value));
}

void HttpFile_t::AddHeaders(const std::map<std::wstring, std::wstring>& headers)
{
    for (const auto& [name, value] : headers)
        AddHeader(name, value);
}

void HttpFile_t::SetBodyData(const std::wstring& contentType, const void* data, int size,
                             const std::map<std::wstring, std::wstring>& headers)
{
    glo::Assert(mOpen, __FILE__, __LINE__);
    if (size < 0 || (data == nullptr && size > 0))
        return;
    AddHeader(L"Content-Type", contentType);
    AddHeaders(headers);
    mBodyCopy.assign(static_cast<const char*>(data), static_cast<std::size_t>(size));
    mBody = reinterpret_cast<const std::uint8_t*>(mBodyCopy.data());
    mBodySize = mBodyCopy.size();
    mHasBody = true;
    AddHeader(L"Content-Length", std::to_wstring(size));
}

void HttpFile_t::SetBodyData(const std::wstring& contentType, const std::wstring& path,
                             const std::map<std::wstring, std::wstring>& headers)
{
    glo::Assert(mOpen, __FILE__, __LINE__);
    const std::string narrowPath = glo::Utf8(path);
    FILE* probe = std::fopen(narrowPath.c_str(), "rb");
    if (probe == nullptr)
        return;
    std::fclose(probe);
    mBodyFile = narrowPath;
    mHasBody = true;
    AddHeader(L"Content-Type", contentType);
    AddHeaders(headers);
    ApplyBasicCredentials();
}

bool HttpFile_t::SetMultipartFormDataRequest(const std::vector<std::uint8_t>& body,
                                             const std::string&, const std::string& contentType,
                                             const std::string& transferEncoding,
                                             const std::map<std::wstring, std::wstring>& headers)
{
    glo::Assert(mOpen && !body.empty(), __FILE__, __LINE__);
    AddHeader(L"Content-Type", glo::FromUtf8(contentType));
    AddHeader(L"Content-Transfer-Encoding", glo::FromUtf8(transferEncoding));
    AddHeaders(headers);
    mBodyCopy.clear();
    mBody = body.data();
    mBodySize = body.size();
    mHasBody = true;
    AddHeader(L"Content-Length", std::to_wstring(body.size()));
    return true;
}

void HttpFile_t::ApplyBasicCredentials()
{
    if (!mUserName.IsKnown() || !mPassword.IsKnown())
        return;
    detail::RequireSafeCredentials(mUrl);
    mSendBasic = true;
}

void HttpFile_t::SetUserAgent()
{
    const win::AppMetaData_t& meta = win::AppMetaData();
    AddHeader(L"User-Agent", meta.ProductName() + L" " + meta.FormattedVersion());
}

void HttpFile_t::SendRequest(const thr::CancelRequested_t& cancel,
                             const glo::Optional_t<std::uint64_t>&)
{
    SetUserAgent();
    RunAttempts(cancel);
    WaitForEnd(cancel);
    FinishExchange();
}

void HttpFile_t::RunAttempts(const thr::CancelRequested_t& cancel)
{
    for (int attempt = 0; attempt < gcMaxAttempts; ++attempt)
    {
        CreateAndOpenReadStream();
        WaitForServer(cancel);
        const long status = HeldStatus();
        if (attempt + 1 == gcMaxAttempts)
            break;
        if (status == 407)
            Authenticate(attempt);
        else if (status == 301 || status == 302 || status == 307)
            Redirect();
        else
            break;
    }
}

void HttpFile_t::CreateAndOpenReadStream()
{
    glo::Assert(mOpen && !mMethod.empty(), __FILE__, __LINE__);
    mMulti = mConnection->Multi();
    if (mEasy != nullptr)
        curl_multi_remove_handle(mMulti, mEasy);
    else
        mEasy = mConnection->TakeHandle();
    if (mEasy == nullptr)
        mEasy = curl_easy_init();
    if (mHeaderList != nullptr)
        curl_slist_free_all(static_cast<curl_slist*>(mHeaderList));
    mHeaderList = nullptr;
    if (mBodyStream != nullptr)
        std::fclose(static_cast<FILE*>(mBodyStream));
    mBodyStream = nullptr;

    CURL* easy = mEasy;
    mPaused = false;
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, mUrl.c_str());
    detail::ApplyConnectionOptions(easy, *mConnection);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpFileCallbacks_t::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpFileCallbacks_t::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

    curl_slist* list = nullptr;
    for (const auto& [name, value] : mHeaders)
        list = curl_slist_append(list, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before a body.
    list = curl_slist_append(list, "Expect:");
    mHeaderList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (mHasBody)
    {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        if (!mBodyFile.empty())
        {
            FILE* body = std::fopen(mBodyFile.c_str(), "rb");
            mBodyStream = body;
            curl_off_t size = 0;
            if (body != nullptr && std::fseek(body, 0, SEEK_END) == 0)
            {
                size = std::ftell(body);
                std::rewind(body);
            }
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &HttpFileCallbacks_t::Read);
            curl_easy_setopt(easy, CURLOPT_READDATA, body);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, size);
        }
        else
        {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mBodySize));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, mBody);
        }
        if (mMethod != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, mMethod.c_str());
    }
    else if (mMethod == "HEAD")
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    else if (mMethod != "GET")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, mMethod.c_str());

    if (mSendBasic)
    {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(easy, CURLOPT_USERNAME, glo::Utf8(mUserName.Value()).c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, glo::Utf8(mPassword.Value()).c_str());
    }
    curl_multi_add_handle(mMulti, easy);
}

void HttpFile_t::WaitForServer(const thr::CancelRequested_t& cancel)
{
    mStatus = 0;
    mHeaderComplete = false;
    mResponseHeaders.clear();
    mError = 0;
    mBodyTooLarge = false;
    mInProgress = true;
    mAwaitingAnswer = true;
    const auto start = std::chrono::steady_clock::now();
    mLastEvent = start;
    const Limits_t& limits = mConnection->Limits();
    while (mAwaitingAnswer && std::chrono::steady_clock::now() - start < limits.mAnswerWait)
    {
        if (cancel())
            Cancelled();
        Drive(gcDriveSlice);
        if (mAwaitingAnswer && std::chrono::steady_clock::now() - mLastEvent >= limits.mSilence)
            TimedOut();
    }
}

void HttpFile_t::WaitForEnd(const thr::CancelRequested_t& cancel)
{
    const auto start = std::chrono::steady_clock::now();
    // The time before the call (a paused transfer waiting for its reader) is no silence.
    mLastEvent = start;
    const Limits_t& limits = mConnection->Limits();
    while (mInProgress && std::chrono::steady_clock::now() - start < limits.mWholeAnswer)
    {
        if (cancel())
            Cancelled();
        Drive(gcDriveSlice);
        if (mInProgress && !mPaused &&
            std::chrono::steady_clock::now() - mLastEvent >= limits.mSilence)
            TimedOut();
    }
    mInProgress = false;
}

void HttpFile_t::TimedOut()
{
    ReleaseTransfer(false);
    mInProgress = false;
    mAwaitingAnswer = false;
    mConnection->KeepAlive(nullptr);
    mMulti = nullptr;
    throw ConnectionTimeout_t(__FILE__, __LINE__, L"kCFRunLoopRunTimedOut");
}

void HttpFile_t::FinishExchange()
{
    const bool failed = (mError != 0 || mBodyTooLarge) && mHeaderComplete;
    ReleaseTransfer(!failed);
    if (failed)
        throw HttpCommError_t(__FILE__, __LINE__, glo::FromUtf8(mUrl));
}

void HttpFile_t::Unpause()
{
    mPaused = false;
    if (mEasy != nullptr)
        curl_easy_pause(mEasy, CURLPAUSE_CONT);
}

void HttpFile_t::Drive(std::chrono::milliseconds wait)
{
    if (mMulti == nullptr || mEasy == nullptr)
    {
        mInProgress = mAwaitingAnswer = false;
        return;
    }
    int running = 0;
    curl_multi_perform(mMulti, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(mMulti, &queued))
    {
        if (message->msg == CURLMSG_DONE)
            TransferDone(message->data.result);
    }
    // A paused transfer waits for Unpause, not for the network.
    if (mInProgress && !mPaused && (mAwaitingAnswer || running > 0))
        curl_multi_poll(mMulti, nullptr, 0, static_cast<int>(wait.count()), nullptr);
}

void HttpFile_t::TransferDone(int code)
{
    if (code == CURLE_OK)
    {
        ConnectionEndOccurred();
        return;
    }
    long connectCode = 0;
    curl_easy_getinfo(mEasy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
    if (connectCode == 407 && !mHeaderComplete)
    {
        // A proxy refused the tunnel: answered like a plain 407.
        mStatus = 407;
        mHeaderComplete = true;
    }
    ConnectionErrorOccurred(code);
}

void HttpFile_t::Cancelled()
{
    ReleaseTransfer(false);
    mInProgress = false;
    mAwaitingAnswer = false;
    throw glo::Terminate_t(__FILE__, __LINE__);
}

void HttpFile_t::ReleaseTransfer(bool keepHandle)
{
    if (mEasy != nullptr)
    {
        curl_multi_remove_handle(mMulti, mEasy);
        if (keepHandle)
            mConnection->KeepAlive(mEasy);
        else
            curl_easy_cleanup(mEasy);
        mEasy = nullptr;
    }
    if (mHeaderList != nullptr)
        curl_slist_free_all(static_cast<curl_slist*>(mHeaderList));
    mHeaderList = nullptr;
    if (mBodyStream != nullptr)
        std::fclose(static_cast<FILE*>(mBodyStream));
    mBodyStream = nullptr;
}

void HttpFile_t::HeaderLine(const std::string& line)
{
    mLastEvent = std::chrono::steady_clock::now();
    const bool wasComplete = mHeaderComplete;
    detail::ReadHeaderLine(line, mStatus, mHeaderComplete, mResponseHeaders);
    if (mHeaderComplete && !wasComplete)
        ConnectionOpenCompleted();
}

void HttpFile_t::ConnectionOpenCompleted()
{
    mAwaitingAnswer = false;
    mResponseBody.clear();
}

HttpFile_t::BytesAnswer_t HttpFile_t::ConnectionHasBytesAvailable(const char* data,
                                                                  std::size_t size)
{
    if (mResponseBody.size() + size > gcMaxResponseBody)
    {
        mBodyTooLarge = true;
        return eBytesRefused;
    }
    mResponseBody.append(data, size);
    return eBytesTaken;
}

void HttpFile_t::ConnectionErrorOccurred(int code)
{
    mInProgress = false;
    mAwaitingAnswer = false;
    mError = code;
    win::Log(L"\nHttpFile Connection Error Occurred: " + std::to_wstring(code));
}

void HttpFile_t::ConnectionEndOccurred()
{
    mInProgress = false;
    mAwaitingAnswer = false;
}

bool HttpFile_t::QueryInfoStatusCode(unsigned long& status) const
{
    glo::Assert(mOpen, __FILE__, __LINE__);
    if (!mHeaderComplete)
        return false;
    status = static_cast<unsigned long>(mStatus);
    return true;
}

std::map<std::wstring, std::wstring> HttpFile_t::ResponseHeaders() const
{
    return detail::UpperCasedFields(mResponseHeaders);
}

glo::Optional_t<std::uint64_t> HttpFile_t::ContentLength() const
{
    const auto headers = ResponseHeaders();
    const auto found = headers.find(L"CONTENT-LENGTH");
    if (found == headers.end())
        return {};
    std::uint64_t value = 0;
    for (const wchar_t c : found->second)
    {
        if (c < L'0' || c > L'9')
            return glo::Optional_t<std::uint64_t>(0);
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    return glo::Optional_t<std::uint64_t>(value);
}

std::string HttpFile_t::Response() const
{
    return mResponseBody;
}

void HttpFile_t::Authenticate(int)
{
    detail::LookUpProxyCredentials(*mConnection, mUrl);
}

void HttpFile_t::Redirect()
{
    // From the header: libcurl knows its redirect URL only once the body has been read.
    const std::string target = detail::RedirectTarget(mUrl, mResponseHeaders);
    if (target.empty())
        return;
    if (detail::CheckRedirect(mUrl, target))
    {
        mSendBasic = false;
        detail::EraseHeaders(mHeaders, {"Authorization", "Cookie"});
    }
    if (HeldStatus() != 307 && mMethod == "POST")
    {
        // 301 and 302 turn a post into a plain GET, as browsers do.
        mMethod = "GET";
        mHasBody = false;
        mBodyFile.clear();
        detail::EraseHeaders(mHeaders, {"Content-Length", "Content-Type"});
    }
    mUrl = target;
}
} // namespace net
