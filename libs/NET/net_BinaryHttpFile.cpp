#include "NET/net_BinaryHttpFile.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SmartTempFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace net
{
BinaryHttpFile_t::BinaryHttpFile_t(HttpConnection_t& connection) : HttpFile_t(connection) {}

BinaryHttpFile_t::BinaryHttpFile_t(HttpConnection_t& connection, const std::wstring& urlOrPath)
    : HttpFile_t(connection)
{
    OpenURL(urlOrPath);
}

BinaryHttpFile_t::~BinaryHttpFile_t()
{
    CloseOutput();
}

void BinaryHttpFile_t::SendRequest(const thr::CancelRequested_t& cancel,
                                   const glo::Optional_t<std::uint64_t>& startOffset)
{
    SetUserAgent();
    if (startOffset.IsKnown())
        AddHeader(L"Range", L"bytes=" + std::to_wstring(startOffset.Value()) + L"-");
    RunAttempts(cancel);
    if (!mInProgress)
        FinishExchange();
}

void BinaryHttpFile_t::SendRequest(bool flag, HttpCommand_t command, const std::wstring& url,
                                   const thr::CancelRequested_t& cancel)
{
    Headers_t responseHeaders;
    SendRequest(flag, command, url, Headers_t(), responseHeaders, cancel);
}

void BinaryHttpFile_t::SendRequest(bool, HttpCommand_t command, const std::wstring& url,
                                   const Headers_t& requestHeaders, Headers_t& responseHeaders,
                                   const thr::CancelRequested_t& cancel)
{
    SetVerb(command);
    OpenURL(url);
    AddHeaders(requestHeaders);
    ApplyBasicCredentials();
    SendRequest(cancel, glo::Optional_t<std::uint64_t>());
    responseHeaders = ResponseHeaders();
}

void BinaryHttpFile_t::SendDataRequest(bool, const std::wstring& url, HttpCommand_t command,
                                       const void* data, const std::wstring& contentType, int size,
                                       const Headers_t& requestHeaders,
                                       std::vector<std::uint8_t>& responseBody,
                                       Headers_t& responseHeaders,
                                       const thr::CancelRequested_t& cancel)
{
    SetVerb(command);
    OpenURL(url);
    SetBodyData(contentType, data, size, requestHeaders);
    SendRequest(cancel, glo::Optional_t<std::uint64_t>());
    responseHeaders = ResponseHeaders();
    ReadBodyThroughTempFile(responseBody, cancel);
}

void BinaryHttpFile_t::SendDataRequest(bool, const std::wstring& url, HttpCommand_t command,
                                       const std::wstring& bodyFile,
                                       const std::wstring& contentType,
                                       const Headers_t& requestHeaders,
                                       std::vector<std::uint8_t>& responseBody,
                                       Headers_t& responseHeaders,
                                       const thr::CancelRequested_t& cancel)
{
    SetVerb(command);
    OpenURL(url);
    SetBodyData(contentType, bodyFile, requestHeaders);
    SendRequest(cancel, glo::Optional_t<std::uint64_t>());
    responseHeaders = ResponseHeaders();
    ReadBodyThroughTempFile(responseBody, cancel);
}

void BinaryHttpFile_t::SendDataRequest(const std::wstring& path,
                                       std::vector<std::uint8_t>& responseBody,
                                       const thr::CancelRequested_t& cancel)
{
    glo::Assert(path.find(L"http") == std::wstring::npos, __FILE__, __LINE__);
    Headers_t responseHeaders;
    SendDataRequest(false, path, eGet, nullptr, std::wstring(), 0, Headers_t(), responseBody,
                    responseHeaders, cancel);
}

void BinaryHttpFile_t::ReadBodyThroughTempFile(std::vector<std::uint8_t>& responseBody,
                                               const thr::CancelRequested_t& cancel)
{
    const win::SmartTempFile_t temp(L"netbinaryhttpfile", 0);
    DownloadProgress_t progress;
    std::uint64_t limit = gcMaxResponseBody;
    if (Limits().mMaxDownload.has_value())
        limit = std::min(limit, *Limits().mMaxDownload);
    ReadFileWithin(temp.Path(), &progress, cancel, limit);
    std::ifstream input(glo::Utf8(temp.Path()), std::ios::binary);
    if (input)
        responseBody.insert(responseBody.end(), std::istreambuf_iterator<char>(input),
                            std::istreambuf_iterator<char>());
}

void BinaryHttpFile_t::ReadFile(const std::wstring& localPath, DownloadProgress_t* progress,
                                const thr::CancelRequested_t& cancel,
                                const glo::Optional_t<unsigned char>&)
{
    ReadFileWithin(localPath, progress, cancel, Limits().mMaxDownload);
}

void BinaryHttpFile_t::ReadFileWithin(const std::wstring& localPath, DownloadProgress_t* progress,
                                      const thr::CancelRequested_t& cancel,
                                      std::optional<std::uint64_t> limit)
{
    mLocalPath = localPath;
    mProgress = progress;
    mRoomLeft = limit;
    const glo::Optional_t<std::uint64_t> length = ContentLength();
    if (length.IsKnown() && mProgress != nullptr)
        mProgress->Phase(ePhaseReceiving, static_cast<std::uint32_t>(length.Value()));
    // A body to write whose announced length passes the limit: its first bytes end the
    // transfer. Other answers are not written, whatever their length.
    mTooLarge = mWriting && limit.has_value() && length.IsKnown() && length.Value() > *limit;
    bool created = false;
    try
    {
        if (mWriting)
        {
            unsigned long status = 0;
            const bool append = QueryInfoStatusCode(status) && status == 206;
            if (!mTooLarge)
            {
                mOutput = std::fopen(glo::Utf8(localPath).c_str(), append ? "ab" : "wb");
                if (mOutput == nullptr)
                    throw glo::FileError_t(__FILE__, __LINE__, localPath,
                                           L"Cannot write the download");
                // A fresh file past the limit goes; an earlier part continued stays.
                created = !append;
            }
            Unpause();
        }
        WaitForEnd(cancel);
        FinishExchange();
        if (mWriteFailed)
            throw glo::FileError_t(__FILE__, __LINE__, localPath, L"Cannot write the download");
    }
    catch (...)
    {
        CloseOutput();
        if (!mTooLarge)
            throw;
    }
    CloseOutput();
    if (mTooLarge)
    {
        std::error_code ignored;
        if (created)
            std::filesystem::remove(win::FsPath(localPath), ignored);
        throw DownloadTooLarge_t(__FILE__, __LINE__, Url(), limit.value_or(0));
    }
}

void BinaryHttpFile_t::ConnectionOpenCompleted()
{
    // The body never collects in memory; the answer counts as in once its first bytes are.
}

HttpFile_t::BytesAnswer_t BinaryHttpFile_t::ConnectionHasBytesAvailable(const char* data,
                                                                        std::size_t size)
{
    if (!mWriting)
    {
        unsigned long status = 0;
        if (!QueryInfoStatusCode(status) || (status != 200 && status != 206))
            return eBytesTaken;
        mAwaitingAnswer = false;
        mWriting = true;
        if (mProgress != nullptr)
        {
            mProgress->Phase(ePhaseReceiving, 0);
            const glo::Optional_t<std::uint64_t> length = ContentLength();
            if (length.IsKnown())
                mProgress->Total(static_cast<std::uint32_t>(length.Value()));
        }
        return eBytesPaused;
    }
    if (mTooLarge)
        return eBytesRefused;
    if (mOutput == nullptr)
        return eBytesPaused;
    if (mRoomLeft.has_value())
    {
        if (size > *mRoomLeft)
        {
            mTooLarge = true;
            return eBytesRefused;
        }
        *mRoomLeft -= size;
    }
    if (std::fwrite(data, 1, size, mOutput) != size)
    {
        mWriteFailed = true;
        return eBytesRefused;
    }
    if (mProgress != nullptr)
        mProgress->Increment(static_cast<std::uint32_t>(size));
    return eBytesTaken;
}

void BinaryHttpFile_t::Ended()
{
    mAwaitingAnswer = false;
    if (mProgress != nullptr)
        mProgress->Phase(ePhaseEnded, 0);
    CloseOutput();
}

void BinaryHttpFile_t::ConnectionErrorOccurred(int code)
{
    Ended();
    HttpFile_t::ConnectionErrorOccurred(code);
}

void BinaryHttpFile_t::ConnectionEndOccurred()
{
    Ended();
    HttpFile_t::ConnectionEndOccurred();
}

void BinaryHttpFile_t::CloseOutput()
{
    if (mOutput != nullptr && std::fclose(mOutput) != 0)
        mWriteFailed = true;
    mOutput = nullptr;
}
} // namespace net
