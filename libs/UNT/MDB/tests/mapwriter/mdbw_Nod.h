#pragma once
// Classic routing records of the NOD road-data section (NOD 37), for the tests: byte 0 with
// the classes, the node part (first node, segment point count, node bitmap), the extra flags
// with the two optional blocks and the guidance data of size code 1, 2 or 3.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
struct NodRoad_t
{
    std::uint8_t speed_class = 0;
    std::uint8_t road_class = 0;
    // The node part when segment points are given: bit i set for a node at segment point i.
    std::uint32_t first_node = 0;
    std::vector<bool> nodes;
    // Guidance size code (0: no extra data) and its bytes as they are stored.
    std::uint8_t guidance_size = 0;
    Bytes_t guidance;
    Bytes_t blocks[2];
    bool with_blocks[2] = {false, false};
};

// The record's bytes.
Bytes_t NodRoadRecord(const NodRoad_t& road);
// Size code 3 guidance: the length, the descriptor (index width, entry size, attribute mask)
// and entries of (segment index, attribute bits in carried order); with an explicit count when
// count_word is set.
Bytes_t NodGuidance3(std::uint8_t index_bits, std::uint8_t entry_size, std::uint8_t attributes,
                     const std::vector<std::pair<std::uint16_t, std::uint8_t>>& entries,
                     bool count_word);

// The road-data section at NOD 37 (offset, size).
void PutNodRoadData(Subfile_t& nod, const Bytes_t& data);
} // namespace mdbw
