#pragma once
// A coordinate delta stream encoder, written from the stream layout alone: for each axis the
// smallest base width that holds every step (or the widest allowed, with escapes), a fixed
// sign when every step of the axis has one sign, and a filler after the last point when the
// end rule would otherwise lose it (docs/map-engine.md).

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
// Steps (longitude, latitude) in level units; max_width_index caps the base width (an index
// into the width table 2, 3, ..., 23). With extra_bits, every point (the start point first)
// carries one extra bit, its latitude step's lowest bit (a stream of flag bit 0). With
// descriptor, the stream begins with an extra-bits descriptor saying "none" (flag bit 2).
Bytes_t EncodeDeltas(const std::vector<std::pair<std::int32_t, std::int32_t>>& steps,
                     unsigned max_width_index = 15, bool extra_bits = false,
                     bool descriptor = false);
} // namespace mdbw
