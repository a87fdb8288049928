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

// A character that would break the line (a control, a line or paragraph separator) or turn or
// hide the words around it (a format character), written as its escape.
void AppendShown(std::wstring& shown, UChar32 c)
{
    const std::int8_t type = u_charType(c);
    if (type != U_FORMAT_CHAR && type != U_CONTROL_CHAR && type != U_LINE_SEPARATOR &&
        type != U_PARAGRAPH_SEPARATOR)
    {
        shown += static_cast<wchar_t>(c);
        return;
    }
    wchar_t escaped[11];
    std::swprintf(escaped, 11, c <= 0xFFFF ? L"\\u%04X" : L"\\U%08X", static_cast<unsigned>(c));
    shown += escaped;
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
    {
        // Its bytes within the log's line first, which leaves UTF-8 text; then its format
        // characters as messages show them.
        const std::string line = glo::OneLogLine(path.native());
        glo::ReportError("Left out, as its name is not UTF-8: " +
                         glo::Utf8(NameForMessage(glo::FromUtf8(line))));
    }
    return wide;
}

std::wstring PathForMessage(const std::filesystem::path& path)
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
            AppendShown(shown, c);
            continue;
        }
        // A byte that begins no character, or a character cut short: each byte on its own.
        for (std::int32_t k = start; k < i; ++k)
        {
            wchar_t escaped[5];
            std::swprintf(escaped, 5, L"\\x%02X", text[k]);
            shown += escaped;
        }
    }
    return shown;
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
        AppendShown(shown, static_cast<UChar32>(c));
    return shown;
}

std::wstring LinesForMessage(const std::wstring& text)
{
    std::wstring shown;
    shown.reserve(text.size());
    for (const wchar_t c : text)
    {
        if (c == L'\n')
            shown += c;
        else
            AppendShown(shown, static_cast<UChar32>(c));
    }
    return shown;
}
} // namespace win
