/*
 * Hands out one static empty string, so the returned reference stays valid.
 */
#include "GEO/geo_CardinalHeading.h"

namespace geo
{
const std::wstring& CardinalHeading_t::Suffix() const
{
    static const std::wstring suffix;
    return suffix;
}
} // namespace geo
