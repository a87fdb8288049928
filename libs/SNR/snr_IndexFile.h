#pragma once
// The cache file of a recording's column index, in the folder "SonarIndex" of the
// application's cache folder. Little-endian:
//
//   0  u32     version 4
//   4  double  maximum drawn bottom depth in metres
//   12 u8      1 when every entry made from a chunk has the same data size, else 0
//   13 8 bytes only with the flag 1: the common size (u32), 1 when it is known (u8), 3 zeros
//   then records to the end: channel id, offset, time (u32 each), and the data size (u32)
//   when the flag is 0; channels ascending, each channel's columns in order.
//
// The kind is not stored: offset 0 reads back as a padding column, anything else as data.

#include "SNR/impl/RSD/rsd_data_file.h"
#include "SNR/snr_FileIndex.h"

#include <cstdint>
#include <string>

namespace snr
{
// The smallest chunk: its footer and the 4-byte magic number of its header.
inline constexpr std::uint32_t gcMinChunkSize = gcRsdFooterSize + 4;

// The cache folder with "/", computed on the first call.
const std::wstring& SonarIndexPath();
// The cache folder, the recording's base name, "_" and the recording date in decimal.
std::wstring IndexFilePath(const std::wstring& recording, std::uint32_t recordingDate);

std::string IndexFileBytes(const FileIndex_t& index);
// Replaces the file safely (win::SafeReplace); throws win::FileError_t.
void WriteIndexFile(const std::wstring& path, const FileIndex_t& index);
// Fills the index from the file; false, with the index unchanged, when there is no file,
// its version is not 4, or it cannot belong to a recording of that size: a partial record,
// a data offset outside the chunk area, more records than the chunks and the padding
// allowance give, a data size above 65,535. Throws the file errors of reading.
bool ReadIndexFile(const std::wstring& path, std::uint64_t recordingSize, FileIndex_t& index);
} // namespace snr
