#pragma once
// The guard of the parser library's life cycle. Every object that holds state of the
// library carries one; short operations make one on the stack. The first live guard starts
// the library. The last guard stops it only when its memory use once passed
// gcTerminatePeakBytes; otherwise the library stays up for the next user.

#include "GLO/glo_AutoPtr.h"

#include <cstdint>

namespace xml
{
class ParserLibWrapper_t;

class Lib_t
{
public:
    static constexpr std::uint64_t gcTerminatePeakBytes = 10'000'000;

    // Throws Exception_t when the library cannot start; the next guard tries again.
    Lib_t();
    Lib_t(const Lib_t&);
    Lib_t& operator=(const Lib_t&) { return *this; }
    ~Lib_t();

    // The library while it is up; empty while it is down.
    static glo::AutoPtr<ParserLibWrapper_t>& ParserLibWrapper();
    // The number of live guards.
    static std::uint32_t InstanceCount();

private:
    static void AddReference();

    static std::uint32_t mInstanceCount;
};
} // namespace xml
