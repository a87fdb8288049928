#pragma once
// What the file streams share.

#include "BIN/bin_ios.h"
#include "FIL/fil_File.h"

#include <cstdint>
#include <ios>
#include <optional>
#include <string>

namespace bin::detail
{
// Opens the file, throwing fil::FileError_t for a folder or a file of 4 GiB or more, whose
// positions the streams cannot hold.
void OpenFile(fil::File_t& file, const std::wstring& path, fil::FileIntf_t::OpenFor_t openFor,
              fil::FileIntf_t::ShareMode_t share);

// When the file is open: closes it and resets the stream's state, to bad when the last
// bytes could not be written.
void CloseFile(fil::File_t& file, ios& stream);

// Moves the open file to `pos`: the fail bit for a position beyond the end, the bad bit for
// a file error. True when the file moved.
bool SeekFile(fil::File_t& file, ios& stream, std::uint32_t pos);

// The position `offset` bytes from the beginning, the end (`size`) or `current`. Nothing
// for any other direction, and nothing with the fail bit set on the stream for a position
// before the beginning or beyond the end.
std::optional<std::uint32_t> RelativePosition(ios& stream, int offset,
                                              std::ios_base::seekdir direction, std::uint32_t size,
                                              std::uint32_t current);
} // namespace bin::detail
