/*
 * Resolves both paths and judges containment by the relative path between them, comparing whole
 * names and not text prefixes.
 */
#include "WIN/win_PathContainment.h"

#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"

#include <filesystem>
#include <system_error>

namespace win
{
bool LiesInside(const std::wstring& folder, const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(FsPath(folder), error);
    if (error)
        return false;
    const std::filesystem::path full = std::filesystem::weakly_canonical(FsPath(path), error);
    if (error)
        return false;
    const std::filesystem::path relative = full.lexically_relative(base);
    // From "/a/b" the path "/a/bc" is "../bc" and lies outside, "/a/b/c" is "c" and lies inside,
    // and the folder itself is ".", which counts as inside.
    return !relative.empty() && *relative.begin() != "..";
}

bool LiesStrictlyInside(const std::wstring& folder, const std::wstring& path)
{
    return !path.empty() && LiesInside(folder, path) && !LiesInside(path, folder);
}
} // namespace win
