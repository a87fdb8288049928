#pragma once
// Whether a path stays inside a folder once its symbolic links and ".." are resolved.

#include <string>

namespace win
{
// True when the path lies in the folder or is the folder; false when either cannot be
// resolved.
bool LiesInside(const std::wstring& folder, const std::wstring& path);
// True when the path lies in the folder and is not the folder itself; false for an empty path.
bool LiesStrictlyInside(const std::wstring& folder, const std::wstring& path);
} // namespace win
