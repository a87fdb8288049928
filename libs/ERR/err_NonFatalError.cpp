/*
 * Builds one line about an error and sends it to the log. The constructor and Display both end in
 * the static Report, so errors with and without an exception get the same form from Text.
 */
#include "ERR/err_NonFatalError.h"

#include "GLO/glo_String.h"
#include "WIN/win_DebugServer.h"

namespace err
{
NonFatalError_t::NonFatalError_t(const char* file, std::uint16_t line,
                                 const glo::Exception_t& exception)
{
    // Non-virtual on purpose: the object is not yet complete.
    NonFatalError_t::Display(file, line, Message(exception), exception.SubId(), std::wstring());
}

std::wstring NonFatalError_t::Message(const glo::Exception_t& exception)
{
    return glo::wstring(exception.File(), glo::gcErrStdEncoding()) + L":" +
           std::to_wstring(exception.Line()) + L", " + exception.Reason();
}

void NonFatalError_t::Display(const char* file, std::uint16_t line, const std::wstring& message,
                              const std::string& subId, const std::wstring&) const
{
    Report(file, line, message, subId);
}

void NonFatalError_t::Report(const char* file, std::uint16_t line, const std::wstring& message,
                             const std::string& subId)
{
    win::Log(Text(file, line, message, subId));
}

std::wstring NonFatalError_t::Text(const char* file, std::uint16_t line,
                                   const std::wstring& message, const std::string& subId)
{
    // The file must not be null. Going through unsigned char keeps a byte such as 0xE9 at 233
    // where char is signed.
    std::wstring text = L"Error: ";
    // Character by character: a source file name is plain ASCII.
    for (const char* c = file; *c != '\0'; ++c)
        text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    text += L" " + std::to_wstring(line) + L" ";
    if (!subId.empty())
        text += glo::wstring(subId, glo::gcErrStdEncoding()) + L" ";
    return text + message + L"\n";
}
} // namespace err
