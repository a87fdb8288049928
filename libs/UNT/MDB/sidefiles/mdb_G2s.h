#pragma once
// G2S files: the engine's addressing of roads (a routing adjacency, a map line) mapped onto
// global segment ids of up to 63 bits, each with its direction, its share of the length and
// an optional info value. Every table is reached through a minimal perfect hash table of the
// same file (mdb_PerfectHash.h). A work area holds one file at a time; lookups that the
// current file cannot answer ask the caller's opener for the next one. Statuses: 0 success,
// 1 failure, 3 not in this file (or the end of an iteration), or a host or opener status.

#include "UNT/MDB/core/mdb_PerfectHash.h"

#include <cstdint>

constexpr unsigned gcMdbG2sMaxSsids = 50;
constexpr unsigned gcMdbG2sCacheSize = 32;

// One segment id: the id in bits 0-62 with the direction in bit 63; for lines the position
// (0xFFFF for the end entry); the fraction of the length in 1/65535; the info (-1: none).
struct MDB_g2s_ssid_type
{
    std::uint64_t ssid;
    std::uint16_t position;
    std::uint16_t fraction;
    std::int32_t info;
};

struct MDB_g2s_ssid_list_type
{
    MDB_g2s_ssid_type entries[gcMdbG2sMaxSsids];
    std::uint8_t count;
    // Lines: the position after the last entry.
    std::uint16_t final_position;
};

// The fields a segment id list is read with: a node block's or a map region's.
struct MDB_g2s_list_fmt_type
{
    std::uint8_t id_bits;       // 1-64
    std::uint8_t fraction_bits; // 1-32
    std::uint8_t info_bits;     // 0-63
    std::uint8_t info_mask_bits;
    std::uint8_t list_offset_bits;
    std::uint8_t position_bits; // regions only
    std::uint16_t record_bits;  // adjacency or line records
    std::uint32_t info_base;
    std::uint64_t ssid_base;
    std::uint32_t table_offset; // adjacency or line table, in the file
    std::uint32_t list_offset;  // list data, in the file
};

struct MDB_g2s_node_block_type
{
    std::uint32_t map_id, block_id;
    MDB_g2s_list_fmt_type fmt;
    MDB_mph_wa_type adjacency_hash;
};

struct MDB_g2s_map_type
{
    std::uint32_t map_id;
    std::uint32_t road_header_offset;
};

struct MDB_g2s_region_type
{
    std::uint32_t map_id, region;
    std::uint32_t first_line;
    MDB_g2s_list_fmt_type fmt;
};

struct MDB_g2s_wa_type
{
    MDB_file_hndl_type file;
    std::uint32_t file_size;
    std::uint16_t header_length;
    std::uint16_t version;
    std::uint8_t held21[8];
    std::uint32_t held29;
    std::uint8_t held33, held34;
    // Node-block table widths (bits).
    std::uint16_t block_record_bits;
    std::uint8_t map_id_bits, block_header_offset_bits, map_list_record_bits;
    std::uint16_t block_header_length;
    std::uint16_t mph_header_length, mph_version;
    std::uint32_t block_hash_offset, block_table_offset;
    std::uint32_t map_id_base;
    std::uint32_t part_number_offset;
    std::uint16_t part_number_rec_size, part_number_count;
    std::uint32_t map_list_offset, map_list_count;
    std::uint16_t map_record_bits;
    std::uint8_t map_value_bits;
    std::uint32_t map_hash_offset, map_table_offset;
    MDB_mph_wa_type block_hash;
    // Most recently used first.
    MDB_g2s_node_block_type blocks[gcMdbG2sCacheSize];
    MDB_g2s_map_type maps[gcMdbG2sCacheSize];
    MDB_g2s_region_type regions[gcMdbG2sCacheSize];
    std::uint8_t block_count, map_count, region_count;
};

// Opens the next candidate file into the work area (MDB_g2s_open_wa) and returns 0, or ends
// the lookup with its own status; retry is false on its first call for a lookup.
struct MDB_g2s_opener_type
{
    int (*callback)(MDB_g2s_wa_type* work_area, bool retry, void* user);
    void* user;
};

void MDB_g2s_init_wa(MDB_g2s_wa_type* work_area);
// Takes the open file (closing one held before), reads and checks the header and opens the
// node-block hash table; the caches start empty.
[[nodiscard]] int MDB_g2s_open_wa(MDB_file_hndl_type file, MDB_g2s_wa_type* work_area);
[[nodiscard]] int mdb_g2s_read_packed_header(MDB_g2s_wa_type* work_area);
// Closes the file and clears the work area; 0.
int MDB_g2s_close_wa(MDB_g2s_wa_type* work_area);

// Make the node block or map region current (the front of its cache), asking the opener for
// further files while the current one does not hold it.
[[nodiscard]] int MDB_g2s_find_wa_for_map_node_block(MDB_g2s_wa_type* work_area,
                                                     const MDB_g2s_opener_type* opener,
                                                     std::uint32_t map_id, std::uint32_t block_id);
[[nodiscard]] int MDB_g2s_find_wa_for_map_region(MDB_g2s_wa_type* work_area,
                                                 const MDB_g2s_opener_type* opener,
                                                 std::uint32_t map_id, std::uint32_t region);

// The segment ids of an adjacency in the wanted orientation (as stored when forward and
// orientation agree).
[[nodiscard]] int
MDB_g2s_get_ssids_for_adjacency(MDB_g2s_wa_type* work_area, const MDB_g2s_opener_type* opener,
                                std::uint32_t map_id, std::uint32_t link_id, bool forward,
                                bool orientation, std::uint32_t from_node, std::uint32_t to_node,
                                std::uint32_t block_id, MDB_g2s_ssid_list_type* list);
// lists[0] the forward list, lists[1] the opposite one (left alone with first_only).
[[nodiscard]] int MDB_g2s_get_ssids_for_line(MDB_g2s_wa_type* work_area,
                                             const MDB_g2s_opener_type* opener,
                                             std::uint32_t map_id, std::uint32_t line_id,
                                             bool first_only, MDB_g2s_ssid_list_type lists[2]);

[[nodiscard]] int MDB_g2s_map_info_get_first(MDB_g2s_wa_type* work_area, std::uint32_t* map_id,
                                             std::uint32_t* iterator);
[[nodiscard]] int MDB_g2s_map_info_get_next(MDB_g2s_wa_type* work_area, std::uint32_t* map_id,
                                            std::uint32_t* iterator);
// text: 13 bytes, the 12-character part number terminated.
[[nodiscard]] int MDB_g2s_htf_part_number_get_first(MDB_g2s_wa_type* work_area, char* text,
                                                    std::uint32_t* iterator);
[[nodiscard]] int MDB_g2s_htf_part_number_get_next(MDB_g2s_wa_type* work_area, char* text,
                                                   std::uint32_t* iterator);
