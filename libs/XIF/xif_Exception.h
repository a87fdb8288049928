#pragma once
// The photo exceptions. They carry the throwing file and line and no reason: the catching
// code supplies the words shown to the user.
#include "GLO/glo_Exception.h"

#include <cstdint>

namespace xif
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line);
};

// The path is not an existing file, or it cannot be read as an image.
class UnknownImage_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};

// A latitude or longitude does not hold three rationals.
class InvalidExifData_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};

// The metadata library failed while saving or exporting.
class ExivError_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};

// Never thrown here; callers catch the family.
class NoExifData_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};
} // namespace xif
