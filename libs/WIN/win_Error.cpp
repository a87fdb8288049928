#include "WIN/win_Error.h"

namespace win
{
Error_t::Error_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}

Error_t::Error_t(const char* file, std::uint16_t line, unsigned long) : Error_t(file, line) {}
} // namespace win
