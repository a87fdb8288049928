#pragma once
// The id of a map whose TRE header is too short to hold one: from the base name, or from the
// creation date when the name gives no number.

#include <cstdint>

// The name part is the text after the first colon (and after an I right behind it), or the
// whole name. Decimal digits parse as decimal, hexadecimal digits with letters as hexadecimal
// (an empty part after a colon as 0); the id is then ((month & 3) << 18) | (number & 0x3FFFF).
// Any other character, or an empty name, gives the date's value
// ((month * 31 + day) * 24 + hour - 768) * 60 + minute, its low 16 bits, 65535 for 0.
std::uint32_t mdb_map_id_from_name(const char* name, std::uint8_t month, std::uint8_t day,
                                   std::uint8_t hour, std::uint8_t minute);
