#pragma once
// Programming errors: a false assertion notes its place and halts the program on the spot.

#include "GLO/glo_Exception.h"

#include <cstdint>

namespace glo
{
// Never thrown: its constructor halts the program.
class Assert_t : public Exception_t
{
public:
    [[noreturn]] Assert_t(const char* file, std::uint16_t line);
};

inline void Assert(bool condition, const char* file, std::uint16_t line)
{
    if (!condition)
        Assert_t(file, line);
}
} // namespace glo
