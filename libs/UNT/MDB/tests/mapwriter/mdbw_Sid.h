#pragma once
// SID containers for tests: the header, its packed part at a stated length, three texts and a
// content block. Layout choices: docs/map-engine.md.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <string>

namespace mdbw
{
struct SidSpec_t
{
    std::uint32_t packed_length = 28;
    std::uint16_t content_type = 1;
    std::uint8_t content_byte1 = 0, content_byte2 = 0;
    std::uint8_t content_version = 1;
    std::string description = "Addresses";
    std::string part_number = "006-D1234-00";
    std::string copyright = "(c) Orvelt";
    Bytes_t content = {0xC0, 0xFF, 0xEE};
};

// The file: the 42-byte header, the texts (description, part number, copyright), the content.
Bytes_t SidFile(const SidSpec_t& spec);
// Where SidFile puts the content and each text.
struct SidPlaces_t
{
    std::uint32_t description, part_number, copyright, content;
};
SidPlaces_t SidFilePlaces(const SidSpec_t& spec);
} // namespace mdbw
