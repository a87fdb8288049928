/*
 * Hands the place of the throw to the base exception, with both texts empty.
 */
#include "ODB/core/odb_BadStream.h"

#include <string>

namespace odb
{
BadStream_t::BadStream_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}
} // namespace odb
