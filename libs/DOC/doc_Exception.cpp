/*
 * Composes the texts of the document exceptions and passes them to the common base together with
 * the file and line of the throw. The reasons are built by helper functions because the base
 * constructor needs the finished text.
 */
#include "DOC/doc_Exception.h"

#include "DOC/doc_Version.h"

#include <cstdio>

namespace doc
{
namespace
{
// A printable type as itself, any other as its signed value in hexadecimal.
std::wstring TypeText(char type)
{
    if (type >= 0x20 && type <= 0x7E)
        return std::wstring(1, static_cast<wchar_t>(type));
    wchar_t hex[16];
    // The value is sign-extended, so the byte 0xE9 becomes -23 and prints as ffffffe9, while 0x07
    // prints as 7. Going through signed char gives the same text whether plain char is signed or
    // not. The size passed counts wide characters, not bytes.
    std::swprintf(hex, sizeof hex / sizeof hex[0], L"%x",
                  static_cast<unsigned>(static_cast<int>(static_cast<signed char>(type))));
    return L"Control Character hex value = " + std::wstring(hex);
}

std::wstring RecordTypeReason(char encountered, char expected, const std::wstring& message)
{
    // Only the encountered type goes through TypeText. The expected one is inserted as a
    // character, by way of unsigned char so that a value above 0x7F is not sign-extended.
    return L"Encountered an invalid record type. \nEncountered Type: " + TypeText(encountered) +
           L"\nExpected Type: " +
           std::wstring(1, static_cast<wchar_t>(static_cast<unsigned char>(expected))) + L"\n" +
           message;
}

std::wstring VersionReason(std::uint16_t received, std::uint16_t expected,
                           const std::wstring& message)
{
    return L"Encountered an incompatible version.\nReceived Version: " +
           Version_t(received).String() + L"\nExpected Version: " + Version_t(expected).String() +
           L"\n" + message;
}
} // namespace

InvalidRecordTypeException_t::InvalidRecordTypeException_t(const char* file, std::uint16_t line,
                                                           char encountered, char expected,
                                                           const std::wstring& message)
    : glo::Exception_t(file, line, RecordTypeReason(encountered, expected, message), std::string(),
                       false)
{
}

InvalidVersionException_t::InvalidVersionException_t(const char* file, std::uint16_t line,
                                                     std::uint16_t received, std::uint16_t expected,
                                                     const std::wstring& message)
    : glo::Exception_t(file, line, VersionReason(received, expected, message), std::string(), false)
{
}

// The path is not added to the reason, so a handler that wants to name the file has to ask Path().
FileNotRead_t::FileNotRead_t(const char* file, std::uint16_t line, const std::wstring& path,
                             const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false), mPath(path)
{
}
} // namespace doc
