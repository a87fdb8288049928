/*
 * Copies one file to another through a single reused block, until a read returns nothing or the
 * caller cancels.
 */
#include "FIL/fil_CopyFile.h"

#include "GLO/glo_Assert.h"

#include <vector>

namespace fil
{
void CopyFile(FileIntf_t& source, FileIntf_t& target, thr::Progress_t& progress,
              const thr::CancelRequested_t& cancel, std::uint32_t blockSize)
{
    glo::Assert(blockSize > 0, __FILE__, __LINE__);
    std::vector<unsigned char> block(blockSize);
    // On cancellation the block just read is dropped, so the source has advanced further than the
    // target.
    for (auto count = source.Read(block.data(), blockSize); count != 0 && !cancel();
         count = source.Read(block.data(), blockSize))
    {
        target.Write(block.data(), count);
        progress.Increment(static_cast<std::uint32_t>(count));
    }
}
} // namespace fil
