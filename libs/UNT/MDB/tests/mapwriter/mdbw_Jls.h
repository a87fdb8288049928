#pragma once
// The tests' encoder of elevation tile streams: the inverse of the engine's line decoder,
// written from the coder's rules (contexts, run mode with its order table, the
// run-interruption mapping), not from the decoder. Samples are offsets from the tile's base,
// 0 to maxval, row by row.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
struct JlsTile_t
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t maxval = 0;
    std::uint16_t near_value = 0;
    std::vector<std::uint16_t> samples;
};

// The stream, padded with zero bits to a byte. reconstructed (when given) gets the samples as
// the decoder will give them (equal to the input when near_value is 0).
Bytes_t JlsEncode(const JlsTile_t& tile, std::vector<std::uint16_t>* reconstructed = nullptr);
} // namespace mdbw
