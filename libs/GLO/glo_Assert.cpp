#include "GLO/glo_Assert.h"

#include <cstdio>

namespace glo
{
Assert_t::Assert_t(const char* file, std::uint16_t line)
    : Exception_t(file, line, std::wstring(), std::string(), false)
{
    std::fprintf(stderr, "\nFile: %s Line: %u\n", file ? file : "", static_cast<unsigned>(line));
    std::fflush(stderr);
    __builtin_trap();
}
} // namespace glo
