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
} // namespace iou
