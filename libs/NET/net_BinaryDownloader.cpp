#include "NET/net_BinaryDownloader.h"

#include "BIN/bin_ofstream.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "NET/net_HttpConnection.h"
#include "NET/net_ServerSession.h"
#include "NET/net_Utilities.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_MD5Sum.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SpecialFolders.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

namespace net
{
namespace
{
constexpr unsigned int gcDefaultConnectionTimeout = 120 * 1000;
constexpr unsigned int gcDefaultSendReceiveTimeout = 3600 * 1000;

enum Outcome_t
{
    eFinished,
    eRetry
};

// What one run works with.
struct Run_t
{
    const thr::CancelRequested_t& mCancel;
    thr::PhasedProgress_t<Phase_t>* mProgress;
    const glo::Optional_t<unsigned char>& mOption;
    DownloadBroadcaster_t& mBroadcaster;
    std::vector<Download_t>& mCompleted;
    win::SmartTempFileList_t& mTempFiles;
    std::unique_ptr<ServerSession_t> mSession;

    Outcome_t Attempt(Download_t& download);
    Outcome_t Receive(Download_t& download, BinaryHttpFileIntf_t& file);
    ServerSession_t& SessionFor(const std::wstring& url);
    Outcome_t Finished(Download_t& download)
    {
        mCompleted.push_back(download);
        mBroadcaster.FinishedDownload(download);
        return eFinished;
    }
    Outcome_t Failed(Download_t& download, std::uint32_t error)
    {
        // A file that cannot be written, or a body past its cap, fails alike the next time.
        if (download.mAttempts != 0 && error != eDownloadFileError && error != eDownloadTooLarge)
            return eRetry;
        download.mError = error;
        mBroadcaster.FinishedDownloadWithError(
            download, download.mStatus.IsKnown() ? download.mStatus.Value() : 0);
        return eFinished;
    }
};

std::wstring NoSpaceText(const std::wstring& folder)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"There is not enough free disk space on %1$@ to download the files.\n"
                          L"Please free up some space and try again.",
                          L"NET"),
        __FILE__, __LINE__);
    return text.Replace(folder, __FILE__, __LINE__);
}

ServerSession_t& Run_t::SessionFor(const std::wstring& url)
{
    std::wstring scheme;
    std::wstring host;
    std::uint16_t port = 0;
    std::wstring path;
    std::wstring file;
    std::wstring query;
    if (!CrackUrl(url, scheme, host, port, path, file, query))
        throw InvalidFileUrl_t(__FILE__, __LINE__, url, L"Not a complete URL");
    if (port == 0)
        port = scheme == L"https" ? 443 : 80;
    if (mSession == nullptr || mSession->Connection().Server() != host ||
        mSession->Connection().GetServerPort() != port)
    {
        mSession.reset();
        mSession = std::make_unique<ServerSession_t>(
            win::AppMetaData().ProductName(), win::AppMetaData().FormattedVersion(), host, port);
    }
    return *mSession;
}

Outcome_t Run_t::Attempt(Download_t& download)
{
    // The URL goes as given: its scheme, port and escapes stand.
    ServerSession_t& session = SessionFor(download.mUrl);
    session.ConnectionTimeout(win::Duration_t(download.mConnectionTimeout.IsKnown()
                                                  ? download.mConnectionTimeout.Value()
                                                  : gcDefaultConnectionTimeout));
    session.SendReceiveTimeout(win::Duration_t(download.mSendReceiveTimeout.IsKnown()
                                                   ? download.mSendReceiveTimeout.Value()
                                                   : gcDefaultSendReceiveTimeout));
    Limits_t limits = session.Connection().Limits();
    limits.mMaxDownload = download.mMaxBytes.IsKnown()
                              ? std::optional<std::uint64_t>(download.mMaxBytes.Value())
                              : std::nullopt;
    session.Connection().Limits(limits);
    download.mStatus.Value(0);
    mBroadcaster.StartedDownload(download);

    const glo::SmartPtr_t<BinaryHttpFileIntf_t> file = session.CreateBinaryHttpFile();
    if (download.mUser.IsKnown() && download.mPassword.IsKnown())
        file->AddAuthentication(download.mUser.Value(), download.mPassword.Value());
    Headers_t responseHeaders;
    if (download.mForm.IsKnown())
    {
        const win::SmartTempFile_t body(L"net", 0);
        {
            bin::ofstream output(body.Path(), fil::FileIntf_t::eShareNone);
            download.mForm.Value().WriteBodyData(gcFormBoundary, output);
            output.close();
            if (output.fail())
                throw glo::FileError_t(__FILE__, __LINE__, body.Path(), L"Cannot write the form");
        }
        std::vector<std::uint8_t> answer;
        file->SendDataRequest(false, download.mUrl, ePost, body.Path(),
                              FormContentType(gcFormBoundary), Headers_t(), answer, responseHeaders,
                              mCancel);
    }
    else
    {
        Headers_t requestHeaders;
        if (download.mEntityTagSent.IsKnown())
            requestHeaders[L"If-None-Match"] = download.mEntityTagSent.Value();
        file->SendRequest(false, eGet, download.mUrl, requestHeaders, responseHeaders, mCancel);
    }

    unsigned long status = 0;
    if (file->QueryInfoStatusCode(status))
        download.mStatus.Value(static_cast<unsigned int>(status));
    else
        download.mStatus.MakeUnknown();
    const auto tag = responseHeaders.find(L"ETAG");
    if (tag != responseHeaders.end())
        download.mEntityTagReceived.Value(tag->second);

    if (download.mEntityTagSent.IsKnown() && download.mStatus.Equal(304))
    {
        // The caller's copy is current.
        download.mEntityTagReceived.Value(download.mEntityTagSent.Value());
        return Finished(download);
    }
    if (download.mStatus.Equal(200) && download.mForm.IsKnown())
        return Finished(download);
    if (download.mStatus.Equal(200))
        return Receive(download, *file);
    return Failed(download, eDownloadNoError);
}

Outcome_t Run_t::Receive(Download_t& download, BinaryHttpFileIntf_t& file)
{
    // A file at the local path is replaced only by a body that passed the checks.
    glo::SmartPtr_t<win::SmartTempFile_t> received;
    std::wstring target;
    if (download.mLocalPath.IsKnown())
    {
        received.Set(new win::SmartTempFile_t(L"ocd", 0));
        target = received->Path();
    }
    else
    {
        target = mTempFiles.CreateFile(L"ocd", 0);
    }
    try
    {
        file.ReadFile(target, mProgress, mCancel, mOption);
    }
    catch (...)
    {
        // A broken-off, stalled or refused body leaves no file behind.
        std::error_code ignored;
        std::filesystem::remove(win::FsPath(target), ignored);
        throw;
    }

    const std::uint64_t size = win::FileSize(target);
    const glo::Optional_t<std::uint64_t> length = file.ContentLength();
    std::uint32_t error = eDownloadNoError;
    if (download.mMd5.IsKnown() && win::CreateMD5Sum(target) != download.mMd5.Value())
        error = eDownloadMd5Mismatch;
    else if (size == 0)
        error = eDownloadEmptyFile;
    else if (length.IsKnown() && length.Value() != size)
        error = eDownloadLengthMismatch;

    if (error == eDownloadNoError)
    {
        if (download.mLocalPath.IsKnown())
            win::SafeReplaceStream(download.mLocalPath.Value(),
                                   [&](std::ostream& stream)
                                   {
                                       std::ifstream input(glo::Utf8(target), std::ios::binary);
                                       stream << input.rdbuf();
                                   });
        return Finished(download);
    }
    if (download.mAttempts != 0)
    {
        // A wrong sum is worth exactly one more try.
        if (error == eDownloadMd5Mismatch)
            download.mAttempts = 1;
        return eRetry;
    }
    if (!download.mLocalPath.IsKnown())
        win::RemoveFile(target);
    return Failed(download, error);
}

} // namespace

BinaryDownloader_t::BinaryDownloader_t(const std::vector<Download_t>& downloads)
    : mDownloads(downloads)
{
}

BinaryDownloader_t::~BinaryDownloader_t() = default;

void BinaryDownloader_t::AddListener(DownloadObserver_t& observer)
{
    mBroadcaster.Attach(observer);
}

void BinaryDownloader_t::RemoveListener(DownloadObserver_t& observer)
{
    mBroadcaster.Detach(observer);
}

void BinaryDownloader_t::RetrieveDownloads(const thr::CancelRequested_t& cancel,
                                           thr::PhasedProgress_t<Phase_t>* progress,
                                           glo::Optional_t<unsigned char> option)
{
    mTempFiles.clear();
    mOption = option;

    std::uint64_t needed = 0;
    for (const Download_t& download : mDownloads)
        needed += download.mExpectedSize;
    const std::wstring& folder = win::AppTempPath();
    if (win::GetFreeDiskSpacePath(folder) < needed)
        throw InsufficientDownloadDriveSpace_t(__FILE__, __LINE__, NoSpaceText(folder));
    if (progress != nullptr)
        progress->Phase(ePhaseReceiving, static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                             needed, std::numeric_limits<std::uint32_t>::max())));

    Run_t run{cancel, progress, mOption, mBroadcaster, mCompleted, mTempFiles, nullptr};
    std::deque<Download_t> queue(mDownloads.begin(), mDownloads.end());
    while (!queue.empty())
    {
        Download_t download = queue.front();
        queue.pop_front();
        // A count of 0 would wrap: it means one attempt.
        download.mAttempts = std::max<std::uint32_t>(download.mAttempts, 1) - 1;
        if (cancel())
            throw DownloadAborted_t(__FILE__, __LINE__, std::wstring());
        Outcome_t outcome = eFinished;
        try
        {
            outcome = run.Attempt(download);
        }
        catch (const glo::FileError_t&)
        {
            outcome = run.Failed(download, eDownloadFileError);
        }
        catch (const win::FileError_t&)
        {
            outcome = run.Failed(download, eDownloadFileError);
        }
        catch (const fil::FileError_t&)
        {
            outcome = run.Failed(download, eDownloadFileError);
        }
        catch (const ConnectionTimeout_t&)
        {
            outcome = run.Failed(download, eDownloadTimeout);
        }
        catch (const DownloadTooLarge_t&)
        {
            outcome = run.Failed(download, eDownloadTooLarge);
        }
        catch (const Exception_t&)
        {
            outcome = run.Failed(download, eDownloadCommError);
        }
        if (outcome == eRetry)
            queue.push_back(download);
    }
}

void BinaryDownloader_t::ResumeDownloads(const thr::CancelRequested_t& cancel,
                                         thr::PhasedProgress_t<Phase_t>* progress)
{
    RemoveDownloadsFromDownloadList(mCompleted, mDownloads);
    mCompleted.clear();
    RetrieveDownloads(cancel, progress, mOption);
}

void BinaryDownloader_t::RemoveDownloads(std::vector<Download_t> downloads)
{
    RemoveDownloadsFromDownloadList(downloads, mDownloads);
}
} // namespace net
