#pragma once
// The USB transport's exception. Callers catch it as glo::CommunicationsError_t.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace iou
{
class Exception_t : public glo::CommunicationsError_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// The unit speaks a newer session version than this program understands.
class FutureApi_t : public Exception_t
{
public:
    FutureApi_t(const char* file, std::uint16_t line, std::uint16_t version);

    std::uint16_t Version() const { return mVersion; }

private:
    std::uint16_t mVersion;
};
} // namespace iou
