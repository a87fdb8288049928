/*
 * Builds an exception that carries no text, only where it was thrown.
 */
#include "ART/art_AutoRoutingMapException.h"

namespace art
{
AutoRoutingMapException_t::AutoRoutingMapException_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}
} // namespace art
