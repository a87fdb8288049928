#pragma once
// The Japanese address tables of the tests' search indexes: the level directory, the
// bit-packed levels (least significant bit first) and the address-to-POI lists. Layout
// choices: docs/map-engine.md ("Features, finders, countries and Japanese addresses across a
// map set").

#include "mapwriter/mdbw_Mdr.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
// Bits appended least significant first, as the bit-packed tables of the index hold them.
class MdrLsbBits_t
{
public:
    void Put(std::uint32_t value, std::uint32_t width);
    const Bytes_t& Bytes() const { return mBytes; }

private:
    Bytes_t mBytes;
    std::uint32_t mBits = 0;
};

struct MdrJapanRecord_t
{
    std::uint32_t map = 1;
    std::uint32_t label = 0xFFFFFFFF;
    std::uint32_t second_label = 0xFFFFFFFF;
    std::uint32_t reference = 0;
    std::uint32_t flags = 0;
    std::uint8_t type_a = 0;
    std::uint8_t type_b = 0;
    // In the level's coordinate width (none when it is 0).
    std::uint32_t lat = 0;
    std::uint32_t lon = 0;
    // Index into the tables' POI lists; all ones: none.
    std::uint32_t poi = 0xFFFFFFFF;
};

struct MdrJapanLevel_t
{
    std::vector<MdrJapanRecord_t> records;
    bool label_present = true;
    bool second_label_present = false;
    std::uint32_t coord_width = 0;
};

struct MdrJapanSpec_t
{
    std::vector<MdrJapanLevel_t> levels;
    // 0 plain, 1 natural.
    std::uint32_t ordering = 0;
    // Each list: the stored count (the count - 1), then the ids.
    std::vector<std::vector<std::uint32_t>> poi_lists;
    std::uint32_t count_width = 4;
    std::uint32_t id_width = 20;
};

// Field widths of every level: map 2, labels 24, references 8, flags 8, types 8 each, POI
// lists 16 bits, the level's coordinate width; no second numbers.
constexpr std::uint32_t gcMdrJapanLabelBits = 24;

// Writes the tables into an index whose header is header_length bytes long.
void MdrJapanTables(MdrWriter_t& w, const MdrJapanSpec_t& spec, std::uint32_t header_length = 772);
} // namespace mdbw
