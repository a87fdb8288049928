#pragma once
// The MTP library's own exception. Callers of device operations catch it as
// glo::CommunicationsError_t; the reason, where given, is the text shown to the user.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace mtp
{
class Exception_t : public glo::CommunicationsError_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason);
};
} // namespace mtp

namespace mtp
{
// The device is held by another program, or the user may not open it: the reason tells
// the user what to do. Opening is not tried again.
class DeviceUnavailable_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};
} // namespace mtp
