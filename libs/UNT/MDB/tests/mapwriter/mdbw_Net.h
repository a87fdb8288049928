#pragma once
// Classic NET road records with their label slots, for the tests: the record (labels with
// optional net ids, flags, length, level counts, line references) and the prefix stored just
// below it (label-info byte, extension byte, per-label nibbles and values), and the 5-byte
// records of the NET second table that name a link.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
struct NetLabel_t
{
    std::uint32_t label;
    // A net id follows the label when not negative.
    std::int64_t net_id = -1;
    // The 4-bit value (a direction code) and the per-label value (a language).
    std::uint8_t nibble = 0;
    std::uint8_t value = 0;
};

struct NetRoad_t
{
    std::vector<NetLabel_t> labels;
    // The label-info byte; none (flags bit 2) when negative.
    int label_info = -1;
    bool nibbles = false;
    // Bits per label value: 0 (none), 2, 4 or 6.
    std::uint8_t value_width = 0;
    bool address = false;
    // The address data, written right after the line references (sets the address flag).
    Bytes_t address_data;
    // The address flags of the extension byte (bits 4 and 5): an address flags byte follows
    // the ranges; the sides are listed right side first.
    bool adr_flags_byte = false;
    bool adr_sides_reversed = false;
    std::uint32_t length = 0;
    // Line references per level group (subdivision << 16 | index), lowest level first.
    std::vector<std::vector<std::uint32_t>> lines = {{0x10001}};
    // Level counts of 2 bytes (flags bit 0), the special-road flag (bit 1).
    bool wide_counts = false;
    bool special = false;
    // The routing-record pointer after the line references (flags bit 6): its size code (1-3;
    // 0 none), the pointer and the road-kind code of the pointer flags' bits 2-4.
    std::uint8_t rte_size_code = 0;
    std::uint32_t rte_pointer = 0;
    std::uint8_t road_kind = 0;
};

// The road record section; records start on multiples of 2^shift.
class NetRoads_t
{
public:
    explicit NetRoads_t(std::uint8_t shift = 0);
    // Adds the road; returns its link id.
    std::uint32_t Add(const NetRoad_t& road);
    const Bytes_t& Data() const { return mData; }
    std::uint8_t Shift() const { return mShift; }

private:
    std::uint8_t mShift;
    Bytes_t mData;
};

// The road section at NET 21 (offset, size, shift), and the address bit width at 53 so that
// the address flag of records counts.
void PutNetRoads(Subfile_t& net, const NetRoads_t& roads);
// The second table at NET 30 (offset, size, shift): for each link id a 5-byte record (bytes 2-3
// and the low 6 bits of byte 4 the link id) on a multiple of 2^shift.
void PutNetLinkTable(Subfile_t& net, const std::vector<std::uint32_t>& link_ids,
                     std::uint8_t shift);
// The sorted road table at NET 39 (offset, size, record size 3): 22 bits link id, 2 bits label
// slot, least significant bit first.
void PutNetRoadTable(Subfile_t& net,
                     const std::vector<std::pair<std::uint32_t, std::uint8_t>>& entries);
// The link-block location table at NET 86 (offset, size, entry size, flags): the first link id
// of each link block, in `width` bytes (1-4) each.
void PutNetLinkBlocks(Subfile_t& net, const std::vector<std::uint32_t>& first_links,
                      std::uint8_t width);
// A format-2 link record of the NET link section (NET 67).
struct NetLink2_t
{
    // Labels with their mark bit; none: the record has no labels.
    std::vector<std::pair<std::uint32_t, bool>> labels;
    // Flags bits 2, 3, 4 and 6.
    bool road_flag4 = false, road_flag1 = false, road_flag3 = false, class_bit = false;
    // Address data (flags bit 1) when not empty, written with its var-size length.
    Bytes_t address;
    // The second flags byte (flags bit 5) when any of the following is set.
    std::vector<std::uint8_t> nibbles;
    // Bits per label value (2, 4 or 6; 0 none) and the values.
    std::uint8_t value_width = 0;
    std::vector<std::uint8_t> values;
    std::int64_t reference = -1;
    Bytes_t blocks[2];
    std::uint8_t guidance_size = 0;
    Bytes_t guidance;
};

// The link section; records start on multiples of 2^shift.
class NetLinks2_t
{
public:
    explicit NetLinks2_t(std::uint8_t shift = 0) : mShift(shift) {}
    std::uint32_t Add(const NetLink2_t& link);
    const Bytes_t& Data() const { return mData; }
    std::uint8_t Shift() const { return mShift; }

private:
    std::uint8_t mShift;
    Bytes_t mData;
};

// The link section at NET 67 (offset, size, shift).
void PutNetLinks2(Subfile_t& net, const NetLinks2_t& links);
// The bit-record road table at NET 76 (offset, size, record bits): each entry its fields as
// (value, width) pairs, least significant bit first, entry i at bit i * record_bits.
void PutNetBitRoadTable(
    Subfile_t& net, std::uint16_t record_bits,
    const std::vector<std::vector<std::pair<std::uint32_t, unsigned>>>& entries);
} // namespace mdbw
