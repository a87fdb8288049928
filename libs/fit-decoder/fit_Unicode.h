#pragma once
// Text conversion between the UTF-8 bytes of FIT files and the wide strings handed to
// callers. A wide string holds UTF-16 code units, one per wchar_t: a character above U+FFFF
// reaches callers as a surrogate pair, and a wide character above 0xFFFF counts by its low
// 16 bits. Invalid input is dropped, never reported.

#include <cstdint>
#include <string>

namespace fit
{
constexpr std::uint8_t gcUtf8Encoding = 0;
constexpr std::uint8_t gcUtf16Encoding = 1;
constexpr std::uint8_t gcUtf32Encoding = 2;

// Converts source, one code unit per character, into destination, one code unit per
// character (narrower characters keep the low bits). Always returns 1.
std::uint8_t ConvertStringEncoding(std::string& destination, std::uint8_t destinationEncoding,
                                   const std::wstring& source, std::uint8_t sourceEncoding);
std::uint8_t ConvertStringEncoding(std::wstring& destination, std::uint8_t destinationEncoding,
                                   const std::string& source, std::uint8_t sourceEncoding);

class Unicode
{
public:
    // UTF-16 wide text to UTF-8.
    static std::string Encode_BaseToUTF8(const std::wstring& text);
    // UTF-8 to UTF-16 wide text.
    static std::wstring Encode_UTF8ToBase(const std::string& text);
    static std::string Copy_StdToUTF8(const std::string& text);
    static std::string Copy_UTF8ToStd(const std::string& text);
};
} // namespace fit
