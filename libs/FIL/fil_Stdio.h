#pragma once
// Opening files with the standard I/O on wide paths (UTF-8 on disk).

#include <cstdio>
#include <string>

namespace fil::detail
{
// Opens with fopen, or with the opener a test has set; errno tells why it failed.
std::FILE* OpenStdio(const std::wstring& path, const char* mode);

// Tests replace the opener to make failures that root cannot meet (access denied, read-only
// file system); nullptr restores fopen.
using StdioOpener_t = std::FILE* (*)(const char* path, const char* mode);
void SetStdioOpener(StdioOpener_t opener);
} // namespace fil::detail
