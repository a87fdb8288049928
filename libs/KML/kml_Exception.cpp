/*
 * Hands the file, line and message on to the base exception.
 */
#include "KML/kml_Exception.h"

namespace kml
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& message)
    : glo::Exception_t(file, line, message, std::string(), false)
{
}
} // namespace kml
