#pragma once
// The exception family of the HTTP client. Every class carries the throwing file and line.
#include "GLO/glo_Exception.h"
#include <cstdint>
#include <string>

namespace net
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// Keeps the URL or path concerned.
class HttpException_t : public Exception_t
{
public:
    HttpException_t(const char* file, std::uint16_t line, const std::wstring& subject,
                    const std::wstring& reason);
    const std::wstring& Subject() const { return mSubject; }

private:
    std::wstring mSubject;
};

class HttpCommError_t : public HttpException_t
{
public:
    HttpCommError_t(const char* file, std::uint16_t line, const std::wstring& subject);
};

class InvalidFileUrl_t : public HttpException_t
{
public:
    InvalidFileUrl_t(const char* file, std::uint16_t line, const std::wstring& url,
                     const std::wstring& reason);
};

// The text, when not empty, is appended to what().
class ConnectionTimeout_t : public Exception_t
{
public:
    ConnectionTimeout_t(const char* file, std::uint16_t line, const std::wstring& text);
};

// The server rejected the request document, which is kept.
class InvalidRequest_t : public Exception_t
{
public:
    InvalidRequest_t(const char* file, std::uint16_t line, const std::string& request);
    const std::string& Request() const { return mRequest; }

private:
    std::string mRequest;
};

// what() ends with "Request=..." and "Response=..." lines for the texts that are not empty.
class InvalidResponse_t : public Exception_t
{
public:
    InvalidResponse_t(const char* file, std::uint16_t line, const std::string& request,
                      const std::string& response);
};

// A download's body would pass the size limit of its connection; keeps the URL.
class DownloadTooLarge_t : public HttpException_t
{
public:
    DownloadTooLarge_t(const char* file, std::uint16_t line, const std::wstring& url,
                       std::uint64_t limit);
};

class DownloadAborted_t : public Exception_t
{
public:
    DownloadAborted_t(const char* file, std::uint16_t line, const std::wstring& text);
};

class InsufficientDownloadDriveSpace_t : public Exception_t
{
public:
    InsufficientDownloadDriveSpace_t(const char* file, std::uint16_t line,
                                     const std::wstring& text);
};
} // namespace net
