/*
 * Holds the localized suffix in a function-local static, fixed at first call.
 */
#include "GEO/geo_UserMagHeading.h"

namespace geo
{
const std::wstring& UserMagHeading_t::Suffix() const
{
    static const std::wstring suffix = Localized(L"mag");
    return suffix;
}
} // namespace geo
