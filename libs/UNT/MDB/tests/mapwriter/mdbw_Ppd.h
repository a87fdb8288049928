#pragma once
// Partition data for tests: the content of a type-4 SID entry (a header length, the header,
// the partition tree, then the bound matrix in blocks), with the tree given in pre-order.
// Layout choices: docs/routing.md.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
// One tree node in pre-order: a leaf with its number, or a split with the value stored (its
// difference to the nearest same-axis ancestor's, in units of 16 semicircles).
struct PpdNode_t
{
    // 0 leaf, 1 latitude split, 2 longitude split, 3 invalid.
    std::uint8_t kind = 0;
    std::int32_t value = 0;
    // Split value width code (width = 4 x (code + 1) bits).
    std::uint8_t width_code = 3;
    // Bytes of an extra field after a split's value (none when empty).
    Bytes_t extra;
};

inline PpdNode_t PpdLeaf(std::int32_t number)
{
    PpdNode_t n;
    n.value = number;
    return n;
}
inline PpdNode_t PpdSplit(std::uint8_t kind, std::int32_t value, Bytes_t extra = {})
{
    PpdNode_t n;
    n.kind = kind;
    n.value = value;
    n.extra = std::move(extra);
    return n;
}

struct PpdSpec_t
{
    std::int32_t north = 0x100000, east = 0x100000, south = -0x100000, west = -0x100000;
    std::uint32_t part_cnt = 4;
    std::uint32_t blk_side = 2;
    // Value width in bits (8-23), base bytes (1-4).
    std::uint32_t value_width = 8;
    std::uint32_t base_bytes = 2;
    // Node head width in bits (1-8) and leaf number width (a multiple of 4, 0: implicit).
    std::uint32_t head_width = 6;
    std::uint32_t leaf_width = 4;
    std::vector<PpdNode_t> tree;
    // Stored values by row (travelled to) then column (from), part_cnt x part_cnt.
    std::vector<std::uint32_t> values;
    // The base of every block.
    std::uint32_t base = 0;
    std::uint16_t family_id = 0;
    std::uint32_t header_length = 60;
};

// The entry's content; its header offsets point into it.
Bytes_t PpdContent(const PpdSpec_t& spec);
// A whole SID file of content type 4 holding it.
Bytes_t PpdSidFile(const PpdSpec_t& spec);
// The offsets of the header fields within the content (after the 4-byte length).
inline constexpr std::uint32_t gcPpdHeaderAt = 4;
} // namespace mdbw
