/*
 * Fetches the localized suffix once; later calls return the same string.
 */
#include "GEO/geo_GridHeading.h"

namespace geo
{
const std::wstring& GridHeading_t::Suffix() const
{
    static const std::wstring suffix = Localized(L"grid");
    return suffix;
}
} // namespace geo
