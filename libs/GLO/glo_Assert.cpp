/*
 * Notes the failing place in the black box, then writes the box's text to a crash file and to
 * stderr. The flush comes before the trap, which runs no exit handlers.
 */
#include "GLO/glo_Assert.h"

#include "GLO/glo_Blackbox.h"
#include "GLO/glo_CrashFile.h"

#include <cstdio>
#include <string>

namespace glo
{
Assert_t::Assert_t(const char* file, std::uint16_t line)
    : Exception_t(file, line, std::wstring(), std::string(), false)
{
    Blackbox().Add("\nFile: " + File() + " Line: " + std::to_string(line));
    const std::string text = Blackbox().CurrentText();
    const CrashFile_t crashFile = WriteCrashFile(text + "\n");
    std::fprintf(stderr, "Assertion failed. Black box:\n%s\n", text.c_str());
    std::fputs(CrashFileLine(crashFile).c_str(), stderr);
    std::fflush(stderr);
    __builtin_trap();
}
} // namespace glo
