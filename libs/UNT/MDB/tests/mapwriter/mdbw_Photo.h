#pragma once
// Photos of the LBL subfile (LBL 388) for the tests and the fuzzer.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
struct PhotoRecord_t
{
    // Offsets from the data base.
    std::uint32_t data_offset;
    std::uint32_t second_offset = 0;
    std::int32_t link = -1;
};

// The photo data as a section and the index table after it; flags bit 0 second offsets, bit 1
// links. The data base is the data's position, the end offset its end (both file positions).
void PutPhotos(Subfile_t& lbl, const Bytes_t& data, const std::vector<PhotoRecord_t>& records,
               std::uint32_t flags);
} // namespace mdbw
