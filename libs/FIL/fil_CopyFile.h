#pragma once
// Block copy from one file to another with progress and cancellation.

#include "FIL/fil_FileIntf.h"

#include <cstdint>
#include <functional>

namespace fil
{
// Told the count of bytes of each block written.
using CopyProgress_t = std::function<void(std::uint32_t bytes)>;
// Answers true when the copy is to stop.
using CopyCancelRequested_t = std::function<bool()>;

// Copies from the current position of the source to that of the target in blocks of
// blockSize bytes (at least 1), asking for cancellation after each read. A cancelled copy
// returns quietly: the caller tests its cancel request. Exceptions of reading and writing
// pass through; what was written stays written.
void CopyFile(FileIntf_t& source, FileIntf_t& target, const CopyProgress_t& progress,
              const CopyCancelRequested_t& cancel, std::uint32_t blockSize);
} // namespace fil
