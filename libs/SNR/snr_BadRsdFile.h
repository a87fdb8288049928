#pragma once
// A damaged sonar recording: a chunk or column header that cannot be used.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace snr
{
class BadRsdFile_t : public glo::Exception_t
{
public:
    // The reason may name the damage; it is empty where the raise site knows no more.
    BadRsdFile_t(const char* file, std::uint16_t line, const std::wstring& reason = std::wstring());
};
} // namespace snr
