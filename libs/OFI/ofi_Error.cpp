/*
 * The subclasses inherit their constructors, so each builds through this one.
 */
#include "OFI/ofi_Error.h"

namespace ofi
{
Error_t::Error_t(const char* file, std::uint16_t line, const std::wstring& message)
    : glo::Exception_t(file, line, message, std::string(), false)
{
}
} // namespace ofi
