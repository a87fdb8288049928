#include "POI/poi_SuccessText.h"

#include "POI/poi_Localized.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace poi
{
namespace
{
// The count with the digits grouped as the user's locale groups them ("12,345", "12.345").
std::wstring CountText(std::uint32_t count)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !format)
        return std::to_wstring(count);
    icu::UnicodeString text;
    format->format(static_cast<int64_t>(count), text);
    std::wstring wide;
    for (int32_t i = 0; i < text.length();)
    {
        const UChar32 c = text.char32At(i);
        wide += static_cast<wchar_t>(c);
        i += U16_LENGTH(c);
    }
    return wide;
}
} // namespace

std::wstring GetSuccessStr(const glo::SmartPtr_t<odx::Device_t>& device, std::uint32_t count)
{
    return Localized(count == 1 ? L"Congratulations. You have successfully installed %1$@ Point of "
                                  L"Interest on your %2$@."
                                : L"Congratulations. You have successfully installed %1$@ Points "
                                  L"of Interest on your %2$@.",
                     {CountText(count), device->DisplayName()});
}

std::wstring GetSuccessStr(const std::wstring& folder, std::uint32_t count)
{
    return Localized(
        count == 1
            ? L"Congratulations. You have successfully saved %1$@ Point of Interest to %2$@."
            : L"Congratulations. You have successfully saved %1$@ Points of Interest to %2$@.",
        {CountText(count), folder});
}
} // namespace poi
