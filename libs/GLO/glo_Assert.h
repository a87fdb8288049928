#pragma once
// Programming errors: a false assertion notes its place in the black box, writes the black
// box out (stderr and a crash file, see glo_CrashFile.h) and halts the program on the spot.

#include "GLO/glo_Exception.h"

#include <cstdint>

namespace glo
{
// Never thrown: its constructor halts the program with a processor trap. No handler and no
// destructor runs. A function that returns a value and ends in one writes
// `throw glo::Assert_t(__FILE__, __LINE__);`: clang's flow analysis does not take a
// constructor's [[noreturn]] into account, and nothing is thrown since the constructor halts.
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
