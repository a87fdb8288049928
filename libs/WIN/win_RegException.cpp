#include "WIN/win_RegException.h"

namespace win
{
RegException_t::RegException_t(const char* file, std::uint16_t line, const std::wstring& name)
    : glo::Exception_t(file, line, L"Reg name: '" + name + L"'; ", std::string(), false)
{
}
} // namespace win
