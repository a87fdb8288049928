#pragma once
// Block copy from one file to another with progress and cancellation.

#include "FIL/fil_FileIntf.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"

#include <cstdint>

namespace fil
{
// Copies from the current position of the source to that of the target in blocks of
// blockSize bytes (at least 1), asking for cancellation after each read and adding each
// block written to the progress. A cancelled copy returns quietly: the caller tests its
// cancel request. Exceptions of reading and writing pass through; what was written stays
// written.
void CopyFile(FileIntf_t& source, FileIntf_t& target, thr::Progress_t& progress,
              const thr::CancelRequested_t& cancel, std::uint32_t blockSize);
} // namespace fil
