#pragma once
// The exceptions of the image code.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace gdi
{
// An embedded image whose byte count is negative, or larger than the bytes the stream holds.
class BadImageStream_t : public glo::Exception_t
{
public:
    BadImageStream_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// A file or bytes that do not decode as an image (a missing file among them).
class InvalidImage_t : public glo::Exception_t
{
public:
    InvalidImage_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// A bitmap that cannot get its memory, or an image that cannot be drawn or encoded.
class RenderFailed_t : public glo::Exception_t
{
public:
    RenderFailed_t(const char* file, std::uint16_t line, const std::wstring& reason);
};
} // namespace gdi
