#include "app_Texts.h"

#include "POI/poi_Localized.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceString.h"

#include <unicode/locid.h>

#include <cstring>
#include <cwctype>

namespace app
{
std::wstring Text(const std::wstring& key)
{
    return win::WResourceString_t(win::ResourceId_t(key), __FILE__, __LINE__).Str();
}

std::wstring Text(const std::wstring& key, const std::wstring& table)
{
    return win::WResourceString_t(win::ResourceId_t(key, table), __FILE__, __LINE__).Str();
}

std::wstring TextWith(const std::wstring& key, std::vector<std::wstring> values)
{
    // A name's own bidi controls would turn the words around it.
    for (std::wstring& value : values)
        value = win::NameForMessage(value);
    return win::WResourceString_t(win::ResourceId_t(key), __FILE__, __LINE__)
        .Replace(values, __FILE__, __LINE__);
}

std::wstring BreakableAnywhere(const std::wstring& text)
{
    constexpr std::size_t scLongestRun = 24;
    std::wstring broken;
    broken.reserve(text.size() + text.size() / 8);
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        broken += c;
        if (std::iswspace(static_cast<wint_t>(c)))
        {
            run = 0;
            continue;
        }
        // A path breaks after each folder, a long name inside too.
        const bool folderEnds =
            c == L'/' && i + 1 < text.size() && !std::iswspace(static_cast<wint_t>(text[i + 1]));
        if (folderEnds || ++run == scLongestRun)
        {
            broken += L'\u200B';
            run = 0;
        }
    }
    return broken;
}

void GroupDigitsWithoutALanguage()
{
    const icu::Locale& locale = icu::Locale::getDefault();
    if (std::strcmp(locale.getVariant(), "POSIX") != 0 && *locale.getLanguage() != '\0')
        return;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale::getEnglish(), status);
}

std::wstring ListedLines(const std::vector<std::wstring>& lines, std::size_t max)
{
    return ListedLines(lines, max, lines.size());
}

std::wstring ListedLines(const std::vector<std::wstring>& lines, std::size_t max,
                         std::uint64_t total)
{
    std::wstring text;
    std::uint64_t named = 0;
    for (; named < lines.size() && named < max && named < total; ++named)
        text += L"\n" + win::NameForMessage(lines[named]);
    if (total > named)
        text += L"\n" + TextWith(L"and %1$@ more", {poi::LocalizedCount(total - named)});
    return text;
}

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring W(const QString& text)
{
    return text.toStdWString();
}
} // namespace app
