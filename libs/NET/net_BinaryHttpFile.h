#pragma once
// Downloads over HTTP: the body of a 200 or 206 answer goes chunk by chunk into a local file
// with progress, a partial file is continued with a byte range, and data requests give the
// answer's body back as bytes (through a temporary file, at most gcMaxResponseBody of them).
#include "GLO/glo_Optional.h"
#include "NET/net_HttpFile.h"
#include "NET/net_Phase.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace thr
{
class CancelRequested_t;
template <typename T> class PhasedProgress_t;
} // namespace thr

namespace net
{
using Headers_t = std::map<std::wstring, std::wstring>;
using DownloadProgress_t = thr::PhasedProgress_t<Phase_t>;

class BinaryHttpFileIntf_t : public virtual HttpFileIntf_t
{
public:
    ~BinaryHttpFileIntf_t() override = default;
    virtual void ReadFile(const std::wstring& localPath, DownloadProgress_t* progress,
                          const thr::CancelRequested_t& cancel,
                          const glo::Optional_t<unsigned char>& option) = 0;
    virtual void SendRequest(const thr::CancelRequested_t& cancel,
                             const glo::Optional_t<std::uint64_t>& startOffset) = 0;
    virtual void SendRequest(bool flag, HttpCommand_t command, const std::wstring& url,
                             const thr::CancelRequested_t& cancel) = 0;
    virtual void SendRequest(bool flag, HttpCommand_t command, const std::wstring& url,
                             const Headers_t& requestHeaders, Headers_t& responseHeaders,
                             const thr::CancelRequested_t& cancel) = 0;
    virtual void SendDataRequest(bool flag, const std::wstring& url, HttpCommand_t command,
                                 const void* data, const std::wstring& contentType, int size,
                                 const Headers_t& requestHeaders,
                                 std::vector<std::uint8_t>& responseBody,
                                 Headers_t& responseHeaders,
                                 const thr::CancelRequested_t& cancel) = 0;
    virtual void SendDataRequest(bool flag, const std::wstring& url, HttpCommand_t command,
                                 const std::wstring& bodyFile, const std::wstring& contentType,
                                 const Headers_t& requestHeaders,
                                 std::vector<std::uint8_t>& responseBody,
                                 Headers_t& responseHeaders,
                                 const thr::CancelRequested_t& cancel) = 0;
    // A GET of a path (never a complete URL) on the connection's server.
    virtual void SendDataRequest(const std::wstring& path, std::vector<std::uint8_t>& responseBody,
                                 const thr::CancelRequested_t& cancel) = 0;
};

class BinaryHttpFile_t : public virtual HttpFile_t, public virtual BinaryHttpFileIntf_t
{
public:
    explicit BinaryHttpFile_t(HttpConnection_t& connection);
    BinaryHttpFile_t(HttpConnection_t& connection, const std::wstring& urlOrPath);
    ~BinaryHttpFile_t() override;

    // Writes the body of a 200 (from the file's start) or 206 answer (appended) into the
    // file and returns at its end; any other answer makes or changes no file. Throws
    // glo::Terminate_t on a cancel (what was written stays), net::HttpCommError_t when the
    // body breaks off, net::ConnectionTimeout_t when it stalls for the connection's silence
    // limit, glo::FileError_t when the file cannot be written, and net::DownloadTooLarge_t,
    // with the file removed, when the body (as announced or as received) passes the
    // connection's download limit.
    void ReadFile(const std::wstring& localPath, DownloadProgress_t* progress,
                  const thr::CancelRequested_t& cancel,
                  const glo::Optional_t<unsigned char>& option) override;
    // With a start offset the request asks for "bytes=<offset>-". Returns once the first
    // bytes of a 200 or 206 body are in, or the answer is over.
    void SendRequest(const thr::CancelRequested_t& cancel,
                     const glo::Optional_t<std::uint64_t>& startOffset) override;
    void SendRequest(bool flag, HttpCommand_t command, const std::wstring& url,
                     const thr::CancelRequested_t& cancel) override;
    // Basic credentials (AddAuthentication) go over https or to 127.0.0.1 only; elsewhere
    // net::HttpException_t.
    void SendRequest(bool flag, HttpCommand_t command, const std::wstring& url,
                     const Headers_t& requestHeaders, Headers_t& responseHeaders,
                     const thr::CancelRequested_t& cancel) override;
    void SendDataRequest(bool flag, const std::wstring& url, HttpCommand_t command,
                         const void* data, const std::wstring& contentType, int size,
                         const Headers_t& requestHeaders, std::vector<std::uint8_t>& responseBody,
                         Headers_t& responseHeaders, const thr::CancelRequested_t& cancel) override;
    void SendDataRequest(bool flag, const std::wstring& url, HttpCommand_t command,
                         const std::wstring& bodyFile, const std::wstring& contentType,
                         const Headers_t& requestHeaders, std::vector<std::uint8_t>& responseBody,
                         Headers_t& responseHeaders, const thr::CancelRequested_t& cancel) override;
    void SendDataRequest(const std::wstring& path, std::vector<std::uint8_t>& responseBody,
                         const thr::CancelRequested_t& cancel) override;

protected:
    void ConnectionOpenCompleted() override;
    BytesAnswer_t ConnectionHasBytesAvailable(const char* data, std::size_t size) override;
    void ConnectionErrorOccurred(int code) override;
    void ConnectionEndOccurred() override;

private:
    void Ended();
    void CloseOutput();
    void ReadBodyThroughTempFile(std::vector<std::uint8_t>& responseBody,
                                 const thr::CancelRequested_t& cancel);
    // ReadFile with a size limit of its own (none when absent).
    void ReadFileWithin(const std::wstring& localPath, DownloadProgress_t* progress,
                        const thr::CancelRequested_t& cancel, std::optional<std::uint64_t> limit);

    std::wstring mLocalPath;
    DownloadProgress_t* mProgress = nullptr;
    std::FILE* mOutput = nullptr;
    bool mWriting = false;
    bool mWriteFailed = false;
    // The bytes the body may still bring; none when unlimited.
    std::optional<std::uint64_t> mRoomLeft;
    bool mTooLarge = false;
};
} // namespace net
