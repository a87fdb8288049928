#pragma once
// One transfer of a download list: a file to fetch (checked against an MD5 sum and the
// answer's length, skipped when the caller's copy still has the server's entity tag) or a
// form to post; the list fills in the status, the entity tag received and the error kind.
#include "GLO/glo_Optional.h"
#include "NET/net_MultipartFormPost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace thr
{
class Stack_t;
}

namespace net
{
// The kind of failure of a transfer (Download_t::mError).
enum DownloadError_t : std::uint32_t
{
    // None, also for a failure by HTTP status.
    eDownloadNoError = 0,
    eDownloadFileError = 1,
    eDownloadMd5Mismatch = 2,
    // Any failure of the HTTP client other than a time-out.
    eDownloadCommError = 3,
    eDownloadTimeout = 4,
    eDownloadEmptyFile = 5,
    eDownloadLengthMismatch = 6,
    // The body passed mMaxBytes: broken off, and not asked again.
    eDownloadTooLarge = 7
};

class Download_t
{
public:
    // 3 attempts, everything else zero or absent.
    Download_t() = default;
    Download_t(std::uint32_t expectedSize, const std::wstring& url,
               const glo::Optional_t<std::wstring>& localPath,
               const glo::Optional_t<std::wstring>& md5, std::uint32_t attempts,
               const glo::Optional_t<std::wstring>& user,
               const glo::Optional_t<std::wstring>& password,
               const glo::Optional_t<std::wstring>& entityTagSent,
               const glo::Optional_t<unsigned int>& connectionTimeout,
               const glo::Optional_t<unsigned int>& sendReceiveTimeout);
    // A form posted to the URL; the local path is the file being sent.
    Download_t(const std::wstring& url, const std::wstring& localPath,
               const MultipartFormPost_t& form, std::uint32_t attempts,
               const glo::Optional_t<std::wstring>& user,
               const glo::Optional_t<std::wstring>& password,
               const glo::Optional_t<unsigned int>& connectionTimeout,
               const glo::Optional_t<unsigned int>& sendReceiveTimeout);

    // Same URL, and local paths both absent or both present and equal (exact texts).
    bool Equals(const Download_t& other) const;
    // By URL, then no local path before one, then by local path.
    bool LessThan(const Download_t& other) const;

    void Push(thr::Stack_t& stack) const;
    void Pop(thr::Stack_t& stack);

    // Bytes needed on disk: summed for the free-space check and the progress total.
    std::uint32_t mExpectedSize = 0;
    std::wstring mUrl;
    glo::Optional_t<std::wstring> mLocalPath;
    // 32 lower-case hexadecimal digits.
    glo::Optional_t<std::wstring> mMd5;
    // Attempts still allowed; 0 counts as 1.
    std::uint32_t mAttempts = 3;
    glo::Optional_t<MultipartFormPost_t> mForm;
    glo::Optional_t<std::wstring> mUser;
    glo::Optional_t<std::wstring> mPassword;
    glo::Optional_t<std::wstring> mEntityTagSent;
    glo::Optional_t<std::wstring> mEntityTagReceived;
    // The HTTP status of the last attempt; absent when none was read.
    glo::Optional_t<unsigned int> mStatus;
    std::uint32_t mError = eDownloadNoError;
    // Milliseconds; 120 s and 3600 s when absent.
    glo::Optional_t<unsigned int> mConnectionTimeout;
    glo::Optional_t<unsigned int> mSendReceiveTimeout;
    // The most bytes the body may bring, held on the connection as it arrives; no cap when
    // absent.
    glo::Optional_t<std::uint32_t> mMaxBytes;
};

// Removes from the list every transfer that equals one of `remove`.
void RemoveDownloadsFromDownloadList(const std::vector<Download_t>& remove,
                                     std::vector<Download_t>& list);
} // namespace net

namespace thr
{
Stack_t& operator<<(Stack_t& stack, const net::Download_t& download);
Stack_t& operator>>(Stack_t& stack, net::Download_t& download);
} // namespace thr
