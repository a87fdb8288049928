#pragma once
// G2S segment-id files for tests, with a builder of minimal perfect hash tables of kinds 1 to
// 4. The builder's hashes are written here again, apart from the engine's. Layout choices:
// docs/map-engine.md.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mdbw
{
// A minimal perfect hash table: the 41-byte header with table offsets relative to it, then
// the first-level and second-level tables.
struct MphTable_t
{
    Bytes_t bytes;
    // The index each key got, in the order of the keys.
    std::vector<std::uint32_t> indexes;
};

// kind 1 takes one key. first_width and second_width: entry bytes (1-4).
MphTable_t BuildMph(const std::vector<Bytes_t>& keys, std::uint8_t kind,
                    std::uint32_t first_width = 2, std::uint32_t second_width = 4);

// The builder's own hashes: the 256-bit checksum and the lookup2 hash.
void MphWriterChecksum(const Bytes_t& key, std::uint32_t state[8]);
std::uint32_t MphWriterLookup2(const Bytes_t& key, std::uint32_t seed);

struct G2sEntry_t
{
    std::uint64_t id = 0; // stored minus the list's base
    bool direction = false;
    std::uint64_t info = 0;     // stored when the format has info bits
    std::uint32_t fraction = 0; // stored, in fraction bits (not for the end entry)
    std::uint32_t position = 0; // lines, not for the end entry
};

// The entries, the last one the end entry.
struct G2sList_t
{
    std::vector<G2sEntry_t> entries;
    std::uint32_t final_position = 0; // lines
};

struct G2sFormat_t
{
    std::uint32_t id_bits = 20, fraction_bits = 8, info_bits = 0, info_mask_bits = 0;
    std::uint32_t info_base = 0;
    std::uint64_t ssid_base = 0;
    std::uint32_t position_bits = 12; // regions
};

struct G2sAdjacency_t
{
    std::uint32_t link = 0, from = 0, to = 0;
    bool forward = true;
    G2sList_t list;
    bool has_second = false;
    G2sList_t second;
};

struct G2sBlock_t
{
    std::uint32_t map_id = 0, block_id = 0;
    G2sFormat_t format;
    std::vector<G2sAdjacency_t> adjacencies;
    std::uint8_t kind = 3;
};

struct G2sLine_t
{
    G2sList_t list;
    bool has_second = false;
    G2sList_t second;
};

// Lines first_line, first_line + 1, ... of one region.
struct G2sRegion_t
{
    std::uint32_t first_line = 0;
    G2sFormat_t format;
    std::vector<G2sLine_t> lines;
};

// Regions first_region, first_region + 1, ...
struct G2sMap_t
{
    std::uint32_t map_id = 0;
    std::uint32_t first_region = 1;
    std::vector<G2sRegion_t> regions;
};

struct G2sSpec_t
{
    std::uint16_t version = 1, mph_version = 1;
    std::uint32_t map_id_base = 0;
    std::uint8_t block_kind = 3, map_kind = 4;
    std::vector<G2sBlock_t> blocks;
    std::vector<G2sMap_t> maps;
    std::vector<std::uint32_t> map_list;
    std::vector<std::string> part_numbers; // 12 characters each
    std::uint16_t part_number_rec_size = 16;
};

Bytes_t G2sFile(const G2sSpec_t& spec);
} // namespace mdbw
