/*
 * Passes file, line and reason up to glo::Exception_t with fixed last arguments; DomException_t
 * also keeps the library's code.
 */
#include "XML/xml_Exception.h"

namespace xml
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

DomException_t::DomException_t(const char* file, std::uint16_t line, const std::wstring& reason,
                               std::int16_t code)
    : Exception_t(file, line, reason), mCode(code)
{
}
} // namespace xml
