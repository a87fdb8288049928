/*
 * Builds the exception's message from the route key's own text followed by "is invalid".
 */
#include "ODB/routes/odb_InvalidRoute.h"

#include <string>

namespace odb
{
InvalidRoute_t::InvalidRoute_t(const RouteId_t& key, const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, key.String() + L" is invalid", std::string(), false)
{
}
} // namespace odb
