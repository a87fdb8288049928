/*
 * Constructors that hand the throwing place and the reason to the glo base classes, which decide
 * under which type a caller can catch the error.
 */
#include "ODX/odx_Exception.h"

#include "WIN/win_Error.h"

namespace odx
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

DeviceException_t::DeviceException_t(const char* file, std::uint16_t line,
                                     const std::wstring& reason)
    : glo::CommunicationsError_t(file, line, reason)
{
}

CommunicationsError_t::CommunicationsError_t(const char* file, std::uint16_t line,
                                             const std::wstring& reason)
    : DeviceException_t(file, line, reason)
{
}

// The platform error only selects this overload; nothing is read from it, so its details are lost
// unless the caller records them first.
CommunicationsError_t::CommunicationsError_t(const char* file, std::uint16_t line,
                                             const win::Error_t&)
    : DeviceException_t(file, line, std::wstring())
{
}
} // namespace odx
