// Decodes arbitrary text as a URI parameter in both forms and resolves it as a zip entry's name,
// decoded and not, against their written rules: a decoding is whole or nothing (never cut),
// holds no NUL, and the wide form no control it does not keep; encoding and decoding again gives
// the text back; an entry's name holds no control in any part and lands below the output folder.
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

bool IsControl(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsLineBreak(wchar_t c)
{
    return c == L'\n' || c == L'\r' || c == L'\t';
}

// The wide form's decoding as its rules say: the bytes read as UTF-8, none when they are not
// or when they hold a control that is not kept, a NUL of the text itself among them.
std::wstring WideDecoded(const std::wstring& text, net::Controls_t controls)
{
    if (text.find(L'\0') != std::wstring::npos)
        return std::wstring();
    const std::optional<std::string> bytes = Decoded(glo::Utf8(text));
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

    // The wide form, of the text read as UTF-8 when it is, else byte by byte (U+0000 to
    // U+00FF, C1 controls among them).
    std::wstring wide;
    if (IsUtf8(text))
        wide = glo::FromUtf8(text);
    else
        for (const unsigned char byte : text)
            wide += static_cast<wchar_t>(byte);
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
                  (kept ? wide : std::wstring()),
              "the wide encoding decodes back");
    }

    // The text as a zip entry's name, as an archive marked "Decode Filenames" and one that is not
    // give it.
    for (const bool decode : {true, false})
        CheckEntryName(wide, decode);
    return 0;
}
