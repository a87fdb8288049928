#pragma once
// String encodings: the platform's encoding numbers and their iconv names.

#include <cstdint>

namespace win
{
// A string encoding number. The values are the platform's encoding numbers, kept because
// files and settings of the system name encodings by them.
using StringEncoding_t = std::uint32_t;

inline constexpr StringEncoding_t gcEncodingUtf8 = 0x08000100;
inline constexpr StringEncoding_t gcEncodingAscii = 0x0600;
inline constexpr StringEncoding_t gcEncodingUtf16 = 0x0100;
inline constexpr StringEncoding_t gcEncodingWindowsLatin1 = 0x0500;

// The iconv name of an encoding number, or nullptr when the encoding is unknown.
const char* IconvName(const StringEncoding_t& encoding);

// The encoding number of a Windows code page, or 0xFFFFFFFF when there is none.
StringEncoding_t EncodingOfWindowsCodePage(std::uint16_t codePage);

const StringEncoding_t& Utf8Encoding();
const StringEncoding_t& AsciiEncoding();
// The encoding of texts written into device files: UTF-8.
const StringEncoding_t& DeviceSystemEncoding();
// The encoding of byte strings of the system: UTF-8.
const StringEncoding_t& SystemEncoding();
// The encoding of WindowsCodePage() (win_Locale.h), computed once: used for the map engine's
// built-in labels and default track names.
const StringEncoding_t& AppEncoding();
// The Windows code page of UTF-16, whatever the language.
std::uint16_t AppCodePage();
} // namespace win
