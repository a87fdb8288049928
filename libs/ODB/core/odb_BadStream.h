#pragma once
// A database file that cannot be read: a damaged record, a taken key, a missing end record.

#include "GLO/glo_Exception.h"

#include <cstdint>

namespace odb
{
class BadStream_t : public glo::Exception_t
{
public:
    BadStream_t(const char* file, std::uint16_t line);
};
} // namespace odb
