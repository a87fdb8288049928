#pragma once
// The exceptions of the device layer. Device-description errors derive from Exception_t;
// failures while talking to a device from DeviceException_t, which callers of device
// operations catch as glo::CommunicationsError_t. A reason, where given, is the text shown
// to the user.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace win
{
class Error_t;
}

namespace odx
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// A device description file that cannot be used.
class InvalidOrveltDeviceFile_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};

class DeviceException_t : public glo::CommunicationsError_t
{
public:
    DeviceException_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// A failed access to a device.
class CommunicationsError_t : public DeviceException_t
{
public:
    CommunicationsError_t(const char* file, std::uint16_t line, const std::wstring& reason);
    // From a platform error: the reason is empty.
    CommunicationsError_t(const char* file, std::uint16_t line, const win::Error_t& error);
};

// A file missing on the device.
class FileNotFound_t : public DeviceException_t
{
public:
    using DeviceException_t::DeviceException_t;
};

// Unreadable device data.
class BadStream_t : public DeviceException_t
{
public:
    using DeviceException_t::DeviceException_t;
};
} // namespace odx
