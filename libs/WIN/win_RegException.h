#pragma once
// The errors of the typed settings.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace win
{
// A setting or key that could not be read; the reason is "Reg name: '<name>'; ".
class RegException_t : public glo::Exception_t
{
public:
    RegException_t(const char* file, std::uint16_t line, const std::wstring& name);
};

// A value read as binary data is not binary data.
class RegError_t : public RegException_t
{
public:
    using RegException_t::RegException_t;
};
} // namespace win
