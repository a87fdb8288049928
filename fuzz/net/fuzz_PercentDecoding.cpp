// Decodes arbitrary text as a URI parameter in both forms and resolves it as a zip entry's name,
// decoded and not, against their written rules: a decoding is whole or nothing (never cut),
// holds no NUL, and the wide form no control it does not keep; encoding and decoding again gives
// the text back; an entry's name holds no control in any part and lands below the output folder.
// Wide text that cannot be converted to UTF-8 (a surrogate, a value past U+10FFFF), with a NUL
// in it or not, encodes and decodes to nothing.
#include "fuzz_Target.h"

#include "GLO/glo_String.h"
#include "NET/net_CommonUtilities.h"
#include "ZIP/zip_EntryPath.h"
#include "ZIP/zip_Exception.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{
const std::wstring gcOutputFolder = L"/out";

// A rule broken ends the run, naming the rule.
void Check(bool holds, const char* rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "Broken: %s\n", rule);
    std::abort();
}

// A hexadecimal digit's value; -1 for any other character.
int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The parameter's decoding as its rules say, written apart from the decoder: "+" is a space,
// "%XY" the byte of two hexadecimal digits; none when a "%" begins no such escape or a byte 0
// would result.
std::optional<std::string> Decoded(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+')
            bytes += ' ';
        else if (text[i] != '%')
            bytes += text[i];
        else if (i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0)
        {
            bytes += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
            i += 2;
        }
        else
            return std::nullopt;
    }
    if (bytes.find('\0') != std::string::npos)
        return std::nullopt;
    return bytes;
}

bool IsUtf8(const std::string& bytes)
{
    const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    for (std::int32_t i = 0; i < length;)
    {
        UChar32 c = 0;
        U8_NEXT(text, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// The wide text's UTF-8, written apart from the program's conversion; none when it holds a
// value that is no Unicode scalar value. A NUL is a byte 0.
std::optional<std::string> Utf8Of(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t w : text)
    {
        const auto c = static_cast<std::uint32_t>(w);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        if (c < 0x80)
            bytes += static_cast<char>(c);
        else if (c < 0x800)
            bytes += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            bytes += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                      static_cast<char>(0x80 | (c & 0x3F))};
        else
            bytes +=
                {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                 static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return bytes;
}

// The input as wide text: each sequence of the UTF-8 form first written, which reaches 31 bits
// (surrogates and values past U+10FFFF among them, which no conversion to UTF-8 takes), as its
// value in its shortest form; any other byte as itself (U+0000 to U+00FF, C1 controls among
// them).
std::wstring WideOf(const std::string& text)
{
    std::wstring wide;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead >= 0xFC   ? 6
                                   : lead >= 0xF8 ? 5
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 1;
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool whole = length <= text.size() - i && lead != 0xFE && lead != 0xFF;
        for (std::size_t k = 1; whole && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        static constexpr std::uint32_t minimum[] = {0,       0,        0x80,     0x800,
                                                    0x10000, 0x200000, 0x4000000};
        if (length > 1 && (!whole || c < minimum[length]))
        {
            wide += static_cast<wchar_t>(lead);
            ++i;
            continue;
        }
        wide += static_cast<wchar_t>(c);
        i += length;
    }
    return wide;
}

// ASCII text as wide text, character by character.
std::wstring Widened(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

bool IsControl(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsLineBreak(wchar_t c)
{
    return c == L'\n' || c == L'\r' || c == L'\t';
}

// The wide form's decoding as its rules say: the bytes read as UTF-8, none when they are not,
// when the text cannot be converted or when it holds a control that is not kept, a NUL of the
// text itself among them.
std::wstring WideDecoded(const std::wstring& text, net::Controls_t controls)
{
    const std::optional<std::string> utf8 = Utf8Of(text);
    if (!utf8 || text.find(L'\0') != std::wstring::npos)
        return std::wstring();
    const std::optional<std::string> bytes = Decoded(*utf8);
    if (!bytes || !IsUtf8(*bytes))
        return std::wstring();
    const std::wstring wide = glo::FromUtf8(*bytes);
    const bool keep = controls == net::Controls_t::eLineBreaksKept;
    if (std::any_of(wide.begin(), wide.end(),
                    [keep](wchar_t c) { return IsControl(c) && !(keep && IsLineBreak(c)); }))
        return std::wstring();
    return wide;
}

bool IsSafePart(const std::wstring& part)
{
    return !part.empty() && part != L"." && part != L".." &&
           part.find_first_of(L"/\\") == std::wstring::npos &&
           std::none_of(part.begin(), part.end(), IsControl);
}

// The entry's name resolved, decoded or not: every part safe, the file name the whole decoding
// of the name's last part (or that part as it is), the joined path below the output folder.
void CheckEntryName(const std::wstring& name, bool decode)
{
    zip::EntryPath_t path;
    try
    {
        path = zip::ResolveEntryName(name, gcOutputFolder, decode);
    }
    catch (const zip::InvalidZipFileFormatException_t&)
    {
        return;
    }
    Check(std::all_of(path.mFolders.begin(), path.mFolders.end(), IsSafePart),
          "every folder part of an entry is safe");
    Check(path.mName.empty() ? !path.mFolders.empty() : IsSafePart(path.mName),
          "an entry's file name is safe");
    std::wstring slashed = name;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    const std::wstring last = slashed.substr(slashed.rfind(L'/') + 1);
    Check(path.mName ==
              (decode && !last.empty() ? WideDecoded(last, net::Controls_t::eRefused) : last),
          "an entry's file name is its last part, decoded whole when asked");
    const std::wstring joined = zip::JoinEntryPath(gcOutputFolder, path);
    Check(joined.starts_with(gcOutputFolder + L"/") && joined.size() > gcOutputFolder.size() + 1,
          "an entry lands below the output folder");
}
} // namespace

KELVANE_FUZZ_TARGET(PercentDecoding, data, size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The narrow form: whole or nothing, never a byte 0.
    const std::string decoded = net::UriDecodeParam(text);
    Check(decoded == Decoded(text).value_or(std::string()), "the narrow decoding is whole or none");
    const bool hasNul = text.find('\0') != std::string::npos;
    Check(net::UriDecodeParam(net::UriEncodeParam(text)) == (hasNul ? std::string() : text),
          "the narrow encoding decodes back");

    // The wide form: the encoding is that of the text's UTF-8, nothing when it has none.
    const std::wstring wide = WideOf(text);
    const std::optional<std::string> utf8 = Utf8Of(wide);
    Check(net::UriEncodeParam(wide) ==
              (utf8 ? Widened(net::UriEncodeParam(*utf8)) : std::wstring()),
          "the wide encoding is that of the text's UTF-8, none when it has none");
    for (const net::Controls_t controls :
         {net::Controls_t::eRefused, net::Controls_t::eLineBreaksKept})
    {
        const std::wstring shown = net::UriDecodeParam(wide, controls);
        Check(shown == WideDecoded(wide, controls), "the wide decoding is whole or none");
        const bool kept = std::none_of(wide.begin(), wide.end(),
                                       [controls](wchar_t c) {
                                           return IsControl(c) &&
                                                  !(controls == net::Controls_t::eLineBreaksKept &&
                                                    IsLineBreak(c));
                                       });
        Check(net::UriDecodeParam(net::UriEncodeParam(wide), controls) ==
                  (kept && utf8 ? wide : std::wstring()),
              "the wide encoding decodes back");
    }

    // The text as a zip entry's name, as an archive marked "Decode Filenames" and one that is not
    // give it.
    for (const bool decode : {true, false})
        CheckEntryName(wide, decode);
    return 0;
}
