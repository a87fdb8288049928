#include "NET/net_Exception.h"

#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

namespace net
{
namespace
{
void AppendIfAny(glo::Exception_t& exception, const std::wstring& text)
{
    if (!text.empty())
        exception.AppendToWhat(text);
}

std::wstring Ascii(const std::string& text)
{
    return glo::wstring(text, win::AsciiEncoding());
}
} // namespace

Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

HttpException_t::HttpException_t(const char* file, std::uint16_t line, const std::wstring& subject,
                                 const std::wstring& reason)
    : Exception_t(file, line, reason), mSubject(subject)
{
}

HttpCommError_t::HttpCommError_t(const char* file, std::uint16_t line, const std::wstring& subject)
    : HttpException_t(file, line, subject, std::wstring())
{
}

InvalidFileUrl_t::InvalidFileUrl_t(const char* file, std::uint16_t line, const std::wstring& url,
                                   const std::wstring& reason)
    : HttpException_t(file, line, url, reason)
{
}

ConnectionTimeout_t::ConnectionTimeout_t(const char* file, std::uint16_t line,
                                         const std::wstring& text)
    : Exception_t(file, line, std::wstring())
{
    AppendIfAny(*this, text);
}

InvalidRequest_t::InvalidRequest_t(const char* file, std::uint16_t line, const std::string& request)
    : Exception_t(file, line, Ascii(request)), mRequest(request)
{
}

InvalidResponse_t::InvalidResponse_t(const char* file, std::uint16_t line,
                                     const std::string& request, const std::string& response)
    : Exception_t(file, line, std::wstring())
{
    if (!request.empty())
        AppendToWhat(L"Request=" + Ascii(request) + L"\n");
    if (!response.empty())
        AppendToWhat(L"Response=" + Ascii(response) + L"\n");
}

DownloadTooLarge_t::DownloadTooLarge_t(const char* file, std::uint16_t line,
                                       const std::wstring& url, std::uint64_t limit)
    : HttpException_t(file, line, url,
                      L"The download is larger than " + std::to_wstring(limit) + L" bytes")
{
}

DownloadAborted_t::DownloadAborted_t(const char* file, std::uint16_t line, const std::wstring& text)
    : Exception_t(file, line, std::wstring())
{
    AppendIfAny(*this, text);
}

InsufficientDownloadDriveSpace_t::InsufficientDownloadDriveSpace_t(const char* file,
                                                                   std::uint16_t line,
                                                                   const std::wstring& text)
    : Exception_t(file, line, std::wstring())
{
    AppendIfAny(*this, text);
}
} // namespace net
