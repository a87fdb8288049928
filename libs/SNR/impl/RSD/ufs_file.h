#pragma once
// File calls of the serializer's runtime over an open fil::File_t. Positions and offsets are
// 32-bit in the file: the high half of an offset is dropped. The file's exceptions pass
// through unchanged.

#include <cstdint>

namespace fil
{
class File_t;
}

// Reads up to length bytes; the count read, fewer only at the end of the file.
std::int32_t UFS_read(fil::File_t& file, void* buffer, std::uint32_t length);
// Writes all bytes; returns length.
std::int32_t UFS_write(fil::File_t& file, const void* buffer, std::uint32_t length);
std::int64_t UFS_tell(fil::File_t& file);
// Origin 0: from the start. Origin 2: to the file's size MINUS the offset (not plus: every
// caller passes 0 to reach the end). Any other origin: relative to the current position.
// Returns the new position.
std::int64_t UFS_lseek(fil::File_t& file, std::int64_t offset, std::uint8_t origin);
std::int64_t UFS_lseek(fil::File_t& file, std::int64_t offset);
