#pragma once
// The stadium types that a stadium point's three flags stand for (the RGN extension word at
// 68, bits 0-2, or the value of the point's external record of kind 3): bit n of the flags
// names row n. The feature-type list adds them for a map with stadium flags, and the point
// filter passes a stadium whose flags name a type it keeps.

#include <cstdint>

struct mdb_stadium_mapping_type
{
    std::uint16_t type;
    std::uint8_t subtype;
};

inline constexpr mdb_stadium_mapping_type mdb_stadium_poi_flags_type_mappings[] = {
    {0x10D, 24}, {0x10D, 25}, {0x10D, 26}};
