#pragma once
// Time-zone maps (docs/map-engine.md, "Time zones"): zone records and their daylight-saving
// rules, the LBL time-zone section, and a tile whose zones are extended areas of type 0x8D
// whose class-field data holds the offset of their record in the section.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mdbw
{
// A rule: its var-size size, its 32-bit flags, then the fields that follow them as given.
Bytes_t TimeZoneRule(std::uint32_t flags, const Bytes_t& fields);
// A record of the UTC offset in minutes (whole hours plus a minutes byte when needed), without
// valid dates, and its rules.
Bytes_t TimeZoneRecord(int offset_minutes, const std::vector<Bytes_t>& rules = {});

// The time-zone section at LBL 422: offset, length, flags.
void PutTimeZoneSection(Subfile_t& lbl, const Bytes_t& records, std::uint32_t flags);

struct TimeZoneArea_t
{
    // South-west corner of a square relative to the subdivision centre (0, 0), and its side,
    // in 24-bit semicircle units.
    std::int16_t dlat = 0, dlon = 0;
    std::int16_t side = 0x100;
    // The record's offset in the section, written in the map's offset width; without it the
    // area has no class field.
    std::optional<std::uint32_t> record;
};

struct TimeZoneMap_t
{
    std::vector<TimeZoneArea_t> areas;
    Bytes_t section;
    std::uint32_t section_flags = 0;
    // RGN flags bits 8-9 hold it minus 1 (1 to 4).
    unsigned offset_width = 1;
};

// One subdivision at the most detailed level (24 bits) around (0, 0), 0x1000 units each way,
// holding the areas in order.
Tile_t TimeZoneTile(const TimeZoneMap_t& map);
} // namespace mdbw
