/*
 * Hands the place and message of the error unchanged to glo::Exception_t, with empty text.
 */
#include "ODB/overlays/odb_InvalidOverlay.h"

namespace odb
{
InvalidOverlay_t::InvalidOverlay_t(const char* file, std::uint16_t line,
                                   const std::wstring& message)
    : glo::Exception_t(file, line, message, std::string(), false)
{
}
} // namespace odb
