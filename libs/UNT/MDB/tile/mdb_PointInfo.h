#pragma once
// Point information: the LBL point-information record of a point (address, city, postcode,
// phone, exit, brand and the further blocks), read through the map-wide field mask and the
// record's own mask; the address line (house number, street, unit designator); and the two
// compact number codings, BCD-plus numbers and coded phone numbers. Every text stays inside its
// buffer and no field is read past the end of the point-information table. Statuses: 0, 1 bad
// data, an index beyond its table or a missing output, 2 a text or number that does not fit,
// 3 no record or an empty table; host read statuses pass through.

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

struct MDB_upnt_type;

constexpr std::uint32_t gcMdbPinfoAddrSize = 152;
constexpr std::uint32_t gcMdbPinfoNumSize = 104;
constexpr std::uint32_t gcMdbPinfoPhoneFmtSize = 151;
constexpr std::uint32_t gcMdbPinfoNone = 0xFFFFFFFF;

// Options of MDB_get_pinfo: 0x800000 keeps every text in the map code page, 0x200000 the
// address line alone; the rest are label options of the street label.
constexpr std::uint32_t gcMdbPinfoMapText = 0x800000;
constexpr std::uint32_t gcMdbPinfoAddrMapText = 0x200000;
constexpr std::uint32_t gcMdbPinfoDefaultOptions = 0x800004;

struct MDB_upinfo_tag_type
{
    std::uint32_t index;
    std::uint32_t label;
    std::uint32_t city;
    std::uint32_t postcode;
    std::uint32_t street_label;
    char address[gcMdbPinfoAddrSize];
    // The house number while the record is read, then the phone number.
    char number[gcMdbPinfoNumSize];
    char phone_fmt[gcMdbPinfoPhoneFmtSize];
    // Bytes of the house number, of the address line after the unit part, of the street.
    std::uint8_t house_len, addr_len, street_len;
    std::uint8_t point_class;
    std::uint8_t exit_flag;
    std::uint32_t exit_label, highway, exit_facility;
    // The skippable block.
    std::uint16_t skip_length;
    std::uint32_t skip_position, skip_flags, skip_tail;
    // The extended block: two 24-bit values, a word, the flag byte X, two bytes, byte Y and the
    // positions of its items and of what follows them (0 none).
    std::uint32_t ext_value1, ext_value2, ext_word;
    std::uint8_t ext_flags, ext_byte1, ext_byte2, ext_items_byte;
    std::uint32_t ext_items_pos, ext_after_pos;
    // The second block: its byte, a second byte and the position of its data (0 none).
    std::uint8_t second_byte, second_byte2;
    std::uint32_t second_pos;
    std::uint32_t extra_label;
    std::uint32_t brand;
    std::uint32_t landmark;
    std::uint8_t unset[4];
    // Filled by the extended readers: the opening-hours flag, the block's position and bit
    // phase, the extended flags and the extra 24-bit value.
    std::uint32_t hours_flag;
    std::uint32_t hours_pos, hours_phase, ext_pflags, extra_value;
};

// The unit designator of a digit character ('0'-'7'; others give "# ").
const char* mdb_pinfo_unit_designator(char digit);
// The point class of an engine point type.
std::uint8_t mdb_pinfo_point_class(std::uint16_t type);
// Whether the point type keeps its point information in its own record or in an LPL group.
bool mdb_pinfo_is_extended_type(std::uint16_t type);

[[nodiscard]] int MDB_get_pinfo_with_opts(MDB_work_area_tag_type* work_area,
                                          MDB_upinfo_tag_type* info, const MDB_upnt_type* point,
                                          std::uint32_t options);
[[nodiscard]] int MDB_get_pinfo(MDB_work_area_tag_type* work_area, MDB_upinfo_tag_type* info,
                                const MDB_upnt_type* point);
// -1 when the point has no point information; 1 without an output.
[[nodiscard]] int MDB_get_brand_id(MDB_work_area_tag_type* work_area, const MDB_upnt_type* point,
                                   std::uint32_t* brand);

// A BCD-plus number (or the label it refers to) from the bytes in [*position, end) of the
// file, into output (104 bytes, map code page); *position moves past it.
[[nodiscard]] int get_bcd_plus(MDB_work_area_tag_type* work_area, MDB_file_hndl_type file,
                               std::uint32_t* position, std::uint32_t end, char* output);
// The characters of BCD-plus bytes already in hand (bit 7 of the first set); *used gets the
// bytes taken. 1 when the bytes end before the last one.
[[nodiscard]] int mdb_bcd_plus_text(const std::uint8_t* bytes, std::uint32_t count, char* output,
                                    std::uint32_t capacity, std::uint32_t* used);
// A coded phone number from the bit reader into text (capacity bytes, map code page); the bits
// read are added to *bits_used.
[[nodiscard]] int mdb_get_phone_num(MDB_work_area_tag_type* work_area, mdb_fbitbuf_tag_type* reader,
                                    char* text, std::uint32_t capacity, std::uint32_t* bits_used);
