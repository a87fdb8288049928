#include "app_Texts.h"

#include "GLO/glo_IcuText.h"
#include "WIN/win_ResourceString.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <cstring>
#include <memory>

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

std::wstring TextWith(const std::wstring& key, const std::vector<std::wstring>& values)
{
    return win::WResourceString_t(win::ResourceId_t(key), __FILE__, __LINE__)
        .Replace(values, __FILE__, __LINE__);
}

std::wstring CountText(std::uint64_t count)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !format)
        return std::to_wstring(count);
    icu::UnicodeString text;
    format->format(static_cast<int64_t>(count), text);
    return glo::detail::FromIcu(text);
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
    std::wstring text;
    for (std::size_t i = 0; i < lines.size() && i < max; ++i)
        text += L"\n" + lines[i];
    if (lines.size() > max)
        text += L"\n" + TextWith(L"and %1$@ more", {CountText(lines.size() - max)});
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
