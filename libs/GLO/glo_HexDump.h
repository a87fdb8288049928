#pragma once
// A hexadecimal dump of bytes for diagnostic reports.

#include "GLO/glo_CharClass.h"

#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <ios>
#include <ostream>
#include <string>

namespace glo
{
namespace detail
{
inline void WriteHex(std::wostream& stream, unsigned value, int digits)
{
    static constexpr wchar_t hex[] = L"0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        stream.put(hex[(value >> shift) & 0xF]);
}
} // namespace detail

// Writes 16 bytes a line: the index (modulo 65,536) in four digits and ": ", each byte in two
// digits and a blank, two blanks, and with withText the bytes as characters (a "." for
// those that are not printable), then a line feed. A partial last line is padded to the
// full width; with withText a closing line is written even after a full one. The digits
// are lower-case and the stream is left in hexadecimal with "0" as fill.
template <typename Iterator>
void HexValueDump(Iterator first, Iterator last, std::wostream& stream, bool withText)
{
    constexpr std::size_t perLine = 16;
    stream << std::hex << std::setfill(L'0');
    std::wstring column;
    std::size_t i = 0;
    for (; first != last; ++first, ++i)
    {
        const auto byte = static_cast<std::uint8_t>(*first);
        if (i % perLine == 0)
        {
            detail::WriteHex(stream, static_cast<unsigned>(i % 65536), 4);
            stream << L": ";
        }
        detail::WriteHex(stream, byte, 2);
        stream << L' ';
        if (withText)
            column += IsPrintable(static_cast<wchar_t>(byte), win::gcEncodingAscii)
                          ? static_cast<wchar_t>(byte)
                          : L'.';
        if (i % perLine == perLine - 1)
        {
            stream << L"  " << column << L'\n';
            column.clear();
        }
    }
    if (i % perLine != 0 || withText)
    {
        const std::size_t missing = i % perLine == 0 ? 0 : perLine - i % perLine;
        stream << std::wstring(3 * missing, L' ') << L"  " << column << L'\n';
    }
}
} // namespace glo
