#pragma once
// Class fields of extended records and the pieces of marine light data: raw sector entries and
// flash phase fields.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>

namespace mdbw
{
// A class field: its first byte carries low (the inline bits; all 7 when there is no data)
// and the form that the data's size calls for (none, 1, 2 or 3 bytes, or variable with a size
// prefix; variable when asked).
Bytes_t ClassField(std::uint8_t low, const Bytes_t& data, bool variable = false);
// A raw sector entry: 12-bit angle, 3-bit colour, the last flag, and an extra byte with a
// colour.
Bytes_t RawSector(std::uint16_t angle, std::uint8_t colour, bool last, std::uint8_t extra = 0);
// A flash phase field: values above 62 take a second byte; repeat (0-3) further entries.
Bytes_t Phase(std::uint8_t value, std::uint8_t repeat = 0);
} // namespace mdbw
