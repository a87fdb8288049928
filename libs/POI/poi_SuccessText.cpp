/*
 * Builds the wizard's closing message from a whole localized sentence, with the count as first
 * argument and the device's name or the folder as second.
 */
#include "POI/poi_SuccessText.h"

#include "POI/poi_Localized.h"

namespace poi
{
std::wstring GetSuccessStr(const glo::SmartPtr_t<odx::Device_t>& device, std::uint32_t count)
{
    // Only a count of 1 takes the singular, so 0 reads "0 Points". The arguments must keep the
    // order of %1$@ and %2$@.
    return Localized(count == 1 ? L"Congratulations. You have successfully installed %1$@ Point of "
                                  L"Interest on your %2$@."
                                : L"Congratulations. You have successfully installed %1$@ Points "
                                  L"of Interest on your %2$@.",
                     {LocalizedCount(count), device->DisplayName()});
}

std::wstring GetSuccessStr(const std::wstring& folder, std::uint32_t count)
{
    return Localized(
        count == 1
            ? L"Congratulations. You have successfully saved %1$@ Point of Interest to %2$@."
            : L"Congratulations. You have successfully saved %1$@ Points of Interest to %2$@.",
        {LocalizedCount(count), folder});
}
} // namespace poi
