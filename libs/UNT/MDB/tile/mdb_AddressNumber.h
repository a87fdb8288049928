#pragma once
// House numbers as the map stores them: an integer value with a one-byte format (bits 0-4 the
// kind, 0-17; bits 5-7 the class, whose meaning depends on the kind). The parser turns a typed
// number into the (format, value) candidates a search tries, the display builder turns value
// and format back into text, and est_adr interpolates a number along a link. Nothing here
// reads a file, allocates more than its work buffer, or throws.

#include <cstdint>

struct mdb_adr_fmt_nmbr_type
{
    std::uint8_t format;
    std::int32_t value;
};

// The kind of point addresses (format kind 17) and the format byte of a kind and class.
constexpr std::uint8_t gcMdbAdrKindPoint = 17;
constexpr std::uint8_t mdb_adr_fmt(std::uint8_t kind, std::uint8_t cls)
{
    return static_cast<std::uint8_t>((kind & 0x1F) | (cls & 7) << 5);
}
constexpr std::uint8_t mdb_adr_fmt_kind(std::uint8_t format)
{
    return format & 0x1F;
}
constexpr std::uint8_t mdb_adr_fmt_class(std::uint8_t format)
{
    return format >> 5;
}

// Decodes a typed number (zero-terminated; null counts as empty) into up to capacity
// candidates, most likely first; returns how many were written (at least 1 when capacity is).
std::uint32_t mdb_decode_address_number(const char* text, mdb_adr_fmt_nmbr_type* candidates,
                                        std::uint32_t capacity);

// The display text of a number, cut to size - 1 characters and terminated (nothing for size
// 0). The second value and format complete point-address units; suffix (or null) follows
// numbers of kind 17 class 6.
void MDB_bld_adr_nmbr_str_ex(char* text, std::uint32_t size, std::int32_t value,
                             std::uint8_t format, std::int32_t second_value,
                             std::uint8_t second_format, const char* suffix);
void MDB_bld_adr_nmbr_str(char* text, std::uint32_t size, std::int32_t value, std::uint8_t format);

// The house number at position along a link of the given length, interpolated between the
// range's ends with its parity (1 even, 2 odd, 3 all; others give 0). A range whose end lies
// below its start runs from the link's end.
std::int32_t est_adr(std::int32_t start, std::int32_t end, std::uint8_t parity, std::int32_t length,
                     std::int32_t position);
