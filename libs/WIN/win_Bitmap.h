#pragma once
// Reading a Windows bitmap, from a file or from bytes in memory, into its headers and its
// pixel bytes, uninterpreted.

#include <cstdint>
#include <string>
#include <vector>

namespace win
{
// The header receives the bytes between the 14-byte file header and the pixel offset (the
// information header and colour table), the pixels the bytes from the offset up to the file
// size the header declares. Throws glo::FileError_t naming the path when the file cannot be
// read, does not start with "BM", or declares an offset or size that the file does not hold;
// sizes are checked against the file before anything is allocated.
void OpenBitmap(const std::wstring& path, std::vector<std::uint8_t>& header,
                std::vector<std::uint8_t>& pixels);

// The same of a bitmap's bytes held in memory (a whole file as it was read): the checks are
// OpenBitmap's, of these bytes, and glo::FileError_t names name.
void SplitBitmap(const std::vector<std::uint8_t>& bytes, const std::wstring& name,
                 std::vector<std::uint8_t>& header, std::vector<std::uint8_t>& pixels);
} // namespace win
