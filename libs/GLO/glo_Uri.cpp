/*
 * Converts between text and percent-escaped URIs by way of UTF-8 bytes, so a character outside
 * ASCII becomes several escapes. Decoding resolves the escapes in one pass and looks for the file
 * prefix only afterwards. Encoding copies the scheme and escapes the rest byte by byte.
 */
#include "GLO/glo_Uri.h"

#include "GLO/glo_String.h"

#include <cstring>
#include <optional>

namespace glo
{
namespace
{
std::optional<unsigned> HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return std::nullopt;
}

bool IsUnreserved(unsigned char c)
{
    // std::strchr also finds the terminator of its string, so NUL has to be ruled out first or it
    // would pass unescaped.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("#-./:?@[]_~", c) != nullptr);
}
} // namespace

std::wstring DecodeUri(const std::wstring& text)
{
    const std::string bytes = string(text, win::gcEncodingUtf8);
    std::string decoded;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // For "%2F" i + 2 is 2 and the size 3, so an escape may end the text; 2 * 16 + 15 gives
        // 47, the slash. Decoded bytes are not scanned again: "%2541" becomes "%41".
        if (bytes[i] == '%' && i + 2 < bytes.size())
        {
            const std::optional<unsigned> high = HexDigit(bytes[i + 1]);
            const std::optional<unsigned> low = HexDigit(bytes[i + 2]);
            if (high && low)
            {
                decoded.push_back(static_cast<char>(*high * 16 + *low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(bytes[i]);
    }
    // Read up to the first NUL.
    std::wstring out = wstring(decoded, win::gcEncodingUtf8);
    static const std::wstring filePrefix = L"file://";
    if (out.starts_with(filePrefix))
        out.erase(0, filePrefix.size());
    return out;
}

std::wstring EncodeUri(const std::wstring& text)
{
    static const std::wstring schemeDelimiter = L"://";
    const std::size_t delimiter = text.find(schemeDelimiter);
    const std::size_t schemeEnd =
        delimiter == std::wstring::npos ? 0 : delimiter + schemeDelimiter.size();
    std::wstring out = text.substr(0, schemeEnd);
    static constexpr wchar_t hex[] = L"0123456789ABCDEF";
    for (const char c : string(text.substr(schemeEnd), win::gcEncodingUtf8))
    {
        // A plain char may be negative, which would index outside hex.
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte))
            out.push_back(static_cast<wchar_t>(byte));
        else
            out += {L'%', hex[byte >> 4], hex[byte & 0xF]};
    }
    return out;
}
} // namespace glo
