#pragma once
// The link layer's exceptions, the base of the device protocol's exception family.

#include "GLO/glo_Exception.h"
#include "IOL/iol_Frame.h"

#include <cstdint>
#include <string>

namespace iol
{
class Exception_t : public glo::CommunicationsError_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// A frame whose body does not parse. The reason names the packet id and the body size.
class BadFrame_t : public Exception_t
{
public:
    BadFrame_t(const Frame_t& frame, const char* file, std::uint16_t line);

    const Frame_t& Frame() const { return mFrame; }

private:
    Frame_t mFrame;
};

// A transfer the unit aborted: status 1 an error status while receiving data, 2 a region
// that cannot be programmed.
class Abort_t : public Exception_t
{
public:
    Abort_t(std::uint32_t status, const char* file, std::uint16_t line);

    std::uint32_t Status() const { return mStatus; }

private:
    std::uint32_t mStatus;
};
} // namespace iol
