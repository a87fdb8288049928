/*
 * Gives a cancelled route calculation its fixed message and throw site.
 */
#include "ART/art_RouteAborted.h"

namespace art
{
RouteAborted_t::RouteAborted_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(L"Route calculation aborted"), std::string(), false)
{
}
} // namespace art
