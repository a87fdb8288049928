#pragma once
// The exception of a ground overlay whose image cannot be located.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace odb
{
class InvalidOverlay_t : public glo::Exception_t
{
public:
    InvalidOverlay_t(const char* file, std::uint16_t line, const std::wstring& message);
};
} // namespace odb
