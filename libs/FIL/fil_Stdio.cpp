#include "FIL/fil_Stdio.h"

#include "GLO/glo_String.h"

#include <atomic>

namespace fil::detail
{
namespace
{
std::atomic<StdioOpener_t> gOpener{nullptr};
} // namespace

std::FILE* OpenStdio(const std::wstring& path, const char* mode)
{
    const std::string utf8 = glo::string(path, win::gcEncodingUtf8);
    const StdioOpener_t opener = gOpener.load();
    return opener ? opener(utf8.c_str(), mode) : std::fopen(utf8.c_str(), mode);
}

void SetStdioOpener(StdioOpener_t opener)
{
    gOpener.store(opener);
}
} // namespace fil::detail
