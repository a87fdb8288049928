/*
 * Forwards to glo::Exception_t with the last two arguments fixed, also for InvalidGpxFile_t.
 */
#include "GPXEX/gpxex_Exception.h"

namespace gpxex
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& message)
    : glo::Exception_t(file, line, message, std::string(), false)
{
}
} // namespace gpxex
