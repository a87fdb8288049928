#pragma once
// The platform error: a failed operating-system call.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace win
{
// The sub-id is empty. With a code the reason is the system's description of it; without one
// the reason is empty and what() names the throwing place.
class Error_t : public glo::Exception_t
{
public:
    Error_t(const char* file, std::uint16_t line);
    Error_t(const char* file, std::uint16_t line, unsigned long code);

protected:
    // For the errors that know their reason at once: the debug log's line carries it.
    Error_t(const char* file, std::uint16_t line, const std::wstring& reason);
};
} // namespace win
