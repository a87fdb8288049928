#pragma once
// Road-sign data of the test maps: the sign list of a branch link and the sign text block of an
// approach link, as block bodies (without their leading size field) for a NOD routing record or
// a NET format-2 link record.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
struct SignEntry_t
{
    std::uint16_t ndx = 0;
    std::uint16_t dest_ndx = 0;
    // 0-15; bits 2-3 need the text-number field of the list.
    std::uint8_t txt_ndx = 0;
    std::uint32_t dest_link = 0;
};

// The sign list's shape: width codes of the index and the approach index (width 2 << code), the
// 2-bit text-number field, and an explicit byte count (forced to two bytes when two_count).
struct SignListShape_t
{
    std::uint8_t ndx_code = 1;
    std::uint8_t dest_code = 1;
    bool txt_field = false;
    bool count_bytes = false;
    bool two_count = false;
};

// H, the optional byte count and the entries, in the given order.
Bytes_t SignListBody(const SignListShape_t& shape, const std::vector<SignEntry_t>& entries);

// One label of a text record's group: its value and bit 22.
struct SignLabel_t
{
    std::uint32_t value = 0;
    bool alt = false;
};

// A text record: the exit, road, destination and fourth groups, and the language codes of the
// labels in order (the list is written when not empty; it may be shorter than the labels).
struct SignText_t
{
    std::vector<SignLabel_t> groups[4];
    std::vector<std::uint8_t> languages;
};

// The record with its size field.
Bytes_t SignTextRecord(const SignText_t& text);

// H (key and offset width codes; a two-byte key count), the key count, the key table and each
// key's records, keys in the order given.
Bytes_t SignTextBody(std::uint8_t key_code, std::uint8_t offset_code, bool wide_count,
                     const std::vector<std::pair<std::uint16_t, std::vector<SignText_t>>>& keys);
} // namespace mdbw
