#include "WIN/win_Error.h"

#include <string>
#include <system_error>

namespace win
{
Error_t::Error_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}

Error_t::Error_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

Error_t::Error_t(const char* file, std::uint16_t line, unsigned long code)
    : glo::Exception_t(file, line,
                       "System error " + ErrString(code) + ": " +
                           std::generic_category().message(static_cast<int>(code)),
                       std::string(), false)
{
}
} // namespace win
