#include "WIN/win_FsPath.h"

#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "WIN/win_FileException.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <utility>

namespace win
{
namespace
{
bool IsAscii(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The wide text of the path's bytes, none when they are not UTF-8.
std::optional<std::wstring> WideText(const std::filesystem::path& path)
{
    const std::string& bytes = path.native();
    if (IsAscii(bytes))
        return std::wstring(bytes.begin(), bytes.end());
    std::wstring wide = glo::FromUtf8(bytes);
    if (wide.empty())
        return std::nullopt;
    return wide;
}

// How a character that must not be drawn as it is gets written: on pages and in boxes every one
// as "\uNNNN"; in a log line a control or a separator as its UTF-8 bytes, each "\xNN", as every
// log line writes them.
enum class Shown_t
{
    eMessage,
    eLogLine
};

// Each byte as "\xNN".
void AppendBytesShown(std::wstring& shown, const std::uint8_t* bytes, std::int32_t length)
{
    for (std::int32_t k = 0; k < length; ++k)
    {
        wchar_t escaped[5];
        std::swprintf(escaped, 5, L"\\x%02X", bytes[k]);
        shown += escaped;
    }
}

// A character that would break the line (a control, a line or paragraph separator) or turn or
// hide the words around it (a format character).
bool IsEscaped(UChar32 c, bool& breaksLine)
{
    const std::int8_t type = u_charType(c);
    breaksLine =
        type == U_CONTROL_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
    return breaksLine || type == U_FORMAT_CHAR;
}

void AppendShown(std::wstring& shown, UChar32 c, Shown_t form)
{
    bool breaksLine = false;
    if (!IsEscaped(c, breaksLine))
    {
        shown += static_cast<wchar_t>(c);
        return;
    }
    if (breaksLine && form == Shown_t::eLogLine)
    {
        // A control or a separator is a scalar value of at most three bytes.
        std::uint8_t bytes[U8_MAX_LENGTH];
        std::int32_t length = 0;
        U8_APPEND_UNSAFE(bytes, length, c);
        AppendBytesShown(shown, bytes, length);
        return;
    }
    wchar_t escaped[11];
    std::swprintf(escaped, 11, c <= 0xFFFF ? L"\\u%04X" : L"\\U%08X", static_cast<unsigned>(c));
    shown += escaped;
}

std::wstring PathShown(const std::filesystem::path& path, Shown_t form)
{
    const std::string& bytes = path.native();
    const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::wstring shown;
    shown.reserve(bytes.size());
    for (std::int32_t i = 0; i < length;)
    {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(text, i, length, c);
        if (c >= 0)
        {
            AppendShown(shown, c, form);
            continue;
        }
        // A byte that begins no character, or a character cut short: each byte on its own.
        AppendBytesShown(shown, text + start, i - start);
    }
    return shown;
}
} // namespace

std::filesystem::path FsPath(const std::wstring& path)
{
    if (path.find(L'\0') != std::wstring::npos)
        throw FileError_t(__FILE__, __LINE__, path.substr(0, path.find(L'\0')) + L"\\0...");
    std::string bytes = glo::Utf8(path);
    if (bytes.empty() && !path.empty())
        throw FileError_t(__FILE__, __LINE__, path);
    return std::filesystem::path(std::move(bytes));
}

std::wstring WidePath(const std::filesystem::path& path)
{
    std::optional<std::wstring> wide = WideText(path);
    if (!wide)
        throw FileNameNotUtf8_t(__FILE__, __LINE__, PathForMessage(path));
    return std::move(*wide);
}

std::optional<std::wstring> ListedPath(const std::filesystem::path& path)
{
    // Its own line alone: no exception is made, which would log one more.
    std::optional<std::wstring> wide = WideText(path);
    if (!wide)
        glo::ReportError("Left out, as its name is not UTF-8: " +
                         glo::Utf8(PathShown(path, Shown_t::eLogLine)));
    return wide;
}

std::wstring PathForMessage(const std::filesystem::path& path)
{
    return PathShown(path, Shown_t::eMessage);
}

std::wstring FolderOf(const std::wstring& path)
{
    std::wstring folder = path;
    while (folder.size() > 1 && folder.ends_with(L'/'))
        folder.pop_back();
    const std::size_t slash = folder.rfind(L'/');
    if (slash == std::wstring::npos)
        return L".";
    return slash == 0 ? L"/" : folder.substr(0, slash);
}

std::wstring NameForMessage(const std::wstring& name)
{
    std::wstring shown;
    shown.reserve(name.size());
    for (const wchar_t c : name)
        AppendShown(shown, static_cast<UChar32>(c), Shown_t::eMessage);
    return shown;
}
} // namespace win
