#include "WIN/win_ResourceFolder.h"

#include <cstdlib>
#include <system_error>

namespace win
{
std::filesystem::path ResourceFolder()
{
    if (const char* folder = std::getenv("KELVANE_RESOURCES"); folder && *folder)
        return folder;
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::path();
    return executable.parent_path().parent_path() / "share" / "kelvane";
}
} // namespace win
