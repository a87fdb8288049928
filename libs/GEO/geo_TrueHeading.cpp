/*
 * Localizes the suffix on the first call and keeps that text for the rest of the run.
 */
#include "GEO/geo_TrueHeading.h"

namespace geo
{
const std::wstring& TrueHeading_t::Suffix() const
{
    static const std::wstring suffix = Localized(L"true");
    return suffix;
}
} // namespace geo
