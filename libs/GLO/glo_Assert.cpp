#include "GLO/glo_Assert.h"

#include "GLO/glo_Blackbox.h"
#include "GLO/glo_CrashFile.h"

#include <cstdio>

namespace glo
{
Assert_t::Assert_t(const char* file, std::uint16_t line)
    : Exception_t(file, line, std::wstring(), std::string(), false)
{
    Blackbox().Add("\nFile: " + File() + " Line: " + std::to_string(line));
    const std::string text = Blackbox().CurrentText();
    const std::filesystem::path crashFile = WriteCrashFile(text + "\n");
    std::fprintf(stderr, "Assertion failed. Black box:\n%s\n", text.c_str());
    if (!crashFile.empty())
        std::fprintf(stderr, "Crash file: %s\n", crashFile.c_str());
    std::fflush(stderr);
    __builtin_trap();
}
} // namespace glo
