#pragma once
// Format-2 link records and link-type tables of a node block, for the tests: each record
// carries the fields its block's flags and masks call for, in the order the readers take
// them, and the block's record width becomes that of its longest record.

#include "mapwriter/mdbw_NodGraph.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
struct NodLink2_t
{
    // Head bits 0-7 (speed class, one-way, road class, bit 7) and bits 8-11 (bit 8: relative).
    std::uint8_t head = 0;
    std::uint8_t head_high = 0;
    // The absolute reference, or the relative one (the reference less the block's base).
    std::uint32_t ref = 0;
    std::uint32_t node_dist = 0;
    std::uint32_t link_word_ndx = 0;
    std::uint8_t rush_hour = 0; // 6 bits, written when the NOD flags ask
    std::uint8_t speed_cat = 0; // as stored
    // The optional-flag fields as stored: bit i for the i-th set bit of the mask.
    std::uint8_t flags1 = 0, flags2 = 0, flags3 = 0;
    std::uint32_t prfrd_row = 0, veh_mod_row = 0, act_row = 0;
    std::uint8_t two_bit = 0, link_byte = 0;
};

// Writes the links into the block (records, count and record width).
void NodPutLinks2(NodBlock2_t& block, const std::vector<NodLink2_t>& links, bool rush_hour);
// The link-type table of (type, first link) entries.
void NodPutLinkTypes(NodBlock2_t& block,
                     const std::vector<std::pair<std::uint8_t, std::uint8_t>>& types,
                     std::uint16_t rec_size);
} // namespace mdbw
