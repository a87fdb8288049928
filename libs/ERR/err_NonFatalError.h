#pragma once
// Reports an error the program survives: one line in the log, nothing shown, nothing thrown.
// The report is made when the object is built, typically a temporary in a catch handler.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace err
{
class NonFatalError_t
{
public:
    // Reports the exception, as "<its file>:<its line>, <its reason>", at the given place.
    NonFatalError_t(const char* file, std::uint16_t line, const glo::Exception_t& exception);
    virtual ~NonFatalError_t() = default;

    // Logs the report line; the last argument is not used.
    virtual void Display(const char* file, std::uint16_t line, const std::wstring& message,
                         const std::string& subId, const std::wstring& unused) const;

    // "<file>:<line>, <reason>" of the exception.
    static std::wstring Message(const glo::Exception_t& exception);
    // For reports without an exception: logs the line of Text.
    static void Report(const char* file, std::uint16_t line, const std::wstring& message,
                       const std::string& subId);
    // "Error: <file> <line> [<sub-id> ]<message>\n"; the sub-id is read in the code page of
    // narrow exception texts.
    static std::wstring Text(const char* file, std::uint16_t line, const std::wstring& message,
                             const std::string& subId);
};
} // namespace err
