#pragma once
// Opening files with the standard I/O on wide paths (UTF-8 on disk).

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace fil::detail
{
// Opens with fopen, or with the opener a test has set; errno tells why it failed.
std::FILE* OpenStdio(const std::wstring& path, const char* mode);

// The open descriptor as a stream, which closes it; nothing when that fails (the descriptor
// is then closed too).
std::FILE* AdoptStdio(int fd, const char* mode);
// A stream of its own for reading the file that the stream has open, whatever its name now;
// nothing when that fails.
std::FILE* ReopenStdioForRead(std::FILE* file);

// Moves to the position; false when it cannot be reached.
bool SeekStdio(std::FILE* file, std::uint64_t position);

// Moves to the end and gives its position; nothing when that fails.
std::optional<std::uint64_t> SeekStdioEnd(std::FILE* file);

// Tests replace the opener to make failures that root cannot meet (access denied, read-only
// file system); nullptr restores fopen.
using StdioOpener_t = std::FILE* (*)(const char* path, const char* mode);
void SetStdioOpener(StdioOpener_t opener);
} // namespace fil::detail
