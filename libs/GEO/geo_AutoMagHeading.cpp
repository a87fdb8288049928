/*
 * Looks the localized suffix up once, on the first call, and returns that same string afterwards.
 */
#include "GEO/geo_AutoMagHeading.h"

namespace geo
{
const std::wstring& AutoMagHeading_t::Suffix() const
{
    static const std::wstring suffix = Localized(L"mag");
    return suffix;
}
} // namespace geo
