#pragma once
// The platform error: a failed operating-system call.

#include "GLO/glo_Exception.h"

#include <cstdint>

namespace win
{
// Reason and sub-id are empty; the system's error code is not kept.
class Error_t : public glo::Exception_t
{
public:
    Error_t(const char* file, std::uint16_t line);
    Error_t(const char* file, std::uint16_t line, unsigned long code);
};
} // namespace win
