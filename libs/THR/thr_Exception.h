#pragma once
// The exceptions of the cross-thread framework.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace thr
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason = std::wstring());
};

// A pop asked for more bytes than the stack holds.
class BadStackException_t : public Exception_t
{
public:
    BadStackException_t(const char* file, std::uint16_t line);
};
} // namespace thr
