/*
 * Looks up the POI texts in their string table, fills in their values and writes counts in the
 * user's locale.
 */
#include "POI/poi_Localized.h"

#include "GLO/glo_IcuText.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceString.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace poi
{
namespace
{
const std::wstring gcPoiTable = L"POI";
} // namespace

std::wstring Localized(const std::wstring& text)
{
    return win::WResourceString_t(win::ResourceId_t(text, gcPoiTable), __FILE__, __LINE__).Str();
}

std::wstring Localized(const std::wstring& text, const std::vector<std::wstring>& values)
{
    // Values go through win::NameForMessage before they are put in, so callers pass them raw.
    std::vector<std::wstring> shown;
    shown.reserve(values.size());
    for (const std::wstring& value : values)
        shown.push_back(win::NameForMessage(value));
    return win::WResourceString_t(win::ResourceId_t(text, gcPoiTable), __FILE__, __LINE__)
        .Replace(shown, __FILE__, __LINE__);
}

std::wstring LocalizedCount(std::uint64_t count)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(icu::Locale::getDefault(), status));
    // Without a formatter for the locale the count is still shown, as plain digits without
    // grouping.
    if (U_FAILURE(status) || !format)
        return std::to_wstring(count);
    icu::UnicodeString text;
    // ICU takes a signed 64-bit number, hence the cast.
    format->format(static_cast<int64_t>(count), text);
    return glo::detail::FromIcu(text);
}
} // namespace poi
