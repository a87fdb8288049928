#pragma once

#include <string>

namespace fil
{
// The folder joined with the name: a slash goes between them unless the folder is empty or
// already ends with a slash or a backslash.
std::wstring PathInFolder(const std::wstring& name, const std::wstring& folder);
} // namespace fil
