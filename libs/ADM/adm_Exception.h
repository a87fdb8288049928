#pragma once
// The exception family of ADM user-data files. None carries a reason: the catching code
// supplies the words shown to the user.

#include "GLO/glo_Exception.h"

#include <cstdint>

namespace adm
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line);
};

// A damaged file: a wrong marker, byte sum, field width, count or offset.
class InvalidFileFormat_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};

// A format version of 200 or above.
class VersionMismatch_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};
} // namespace adm
