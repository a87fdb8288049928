#pragma once
// The routing graph's node blocks, block locations and nodes, read from the NOD subfile in its
// two formats (format 2 when the NOD header gives a format-2 section, else format 1), with the
// small most-recently-used caches kept in the NOD file state and the caller's larger cache of
// block headers. Every count, length and offset read from the file is checked against its
// section before it is read or indexed. Statuses: 0 success; 1 outside the section or table,
// not for this format, or bad data; any other value is the file layer's, passed on. Nothing
// here allocates.

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"

#include <cstdint>

struct MDB_rte_link_info_frmt2_type;

// One block location: a node offset o with start <= o <= end belongs to block blk_id, whose
// header lies at end. start == end is an empty cache entry.
struct MDB_rte_blk_lctn_type
{
    std::uint32_t start, end, blk_ndx, blk_id;
};

// Extended information of a node (format 2).
struct MDB_rte_node_ext_info_type
{
    std::uint8_t ext_flags;
    std::uint8_t ext_byte1;
    std::uint8_t ext_byte2;
    // Inputs: also decode an elevation, and which kind (0, 1 or 2).
    std::uint8_t want_elev;
    std::uint8_t elev_kind;
    // 0x8000: none.
    std::int16_t elev;
};

// The route search's caches shared by every map of a search: block headers and link records,
// most recently used first; an entry whose map_id is 0 ends the used part. Either array may
// be absent.
struct _MDB_rte_adj_link_cache_type
{
    MDB_rte_node_block_type* blk_entries;
    MDB_rte_link_info_frmt2_type* link_entries;
    std::uint32_t blk_hits, blk_misses, link_hits, link_misses;
    std::uint16_t n_link_entries, n_blk_entries;
};

// Whether the map's NOD data are in format 2.
bool mdb_rte_is_frmt2(const MDB_nod_wa_type* nod);

// Where the tables of a decoded format-2 block lie (file offsets), and the end of the section.
struct MDB_rte_blk_tables_type
{
    std::uint64_t start, link_recs, ext_ids, link_types, link_words, section_end;
};
// False when the block lies outside the format-2 section.
bool mdb_rte_blk_tables_frmt2(const MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                              MDB_rte_blk_tables_type* tables);
// The first byte of a format-1 block and the end of the format-1 section; false when outside.
bool mdb_rte_blk_start_frmt1(const MDB_nod_wa_type* nod, std::uint32_t blk_id, std::uint64_t* at,
                             std::uint64_t* section_end);

[[nodiscard]] int MDB_rte_get_node_block_header(MDB_rte_nod_wa_type* wa,
                                                MDB_rte_node_block_type* blk,
                                                _MDB_rte_adj_link_cache_type* cache);
[[nodiscard]] int mdb_get_node_block_header_frmt2(MDB_nod_wa_type* nod,
                                                  MDB_rte_node_block_type* blk);
[[nodiscard]] int mdb_get_node_block_header_cached_frmt2(MDB_nod_wa_type* nod,
                                                         MDB_rte_node_block_type* blk);
[[nodiscard]] int mdb_get_blk_from_ndx_frmt2(MDB_nod_wa_type* nod, std::uint32_t blk_ndx,
                                             MDB_rte_node_block_type* blk);

[[nodiscard]] int mdb_get_blk_lctn_type_frmt2(MDB_nod_wa_type* nod, MDB_rte_blk_lctn_type* lctn,
                                              std::uint32_t index);
// blk_id all ones with status 0 when no block holds the offset.
[[nodiscard]] int mdb_find_blk_lctn_type_frmt2(MDB_nod_wa_type* nod, std::uint32_t node_ofs,
                                               MDB_rte_blk_lctn_type* lctn);
// The comparison step of the location search (context: the search's own state).
mdb_bscf_rslt_type blk_lctn_bscf_frmt2(void* context, std::int32_t index);
// All ones on any failure or when no block holds the offset.
std::uint32_t mdb_get_offset_blk_id_frmt2(MDB_nod_wa_type* nod, std::uint32_t node_ofs);
std::uint32_t MDB_rte_get_node_blk_id(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                                      std::uint8_t fmt1_blk_dist);

[[nodiscard]] int mdb_rte_get_node_info_frmt1(MDB_rte_nod_wa_type* wa,
                                              _MDB_rte_adj_link_cache_type* cache,
                                              MDB_rte_node_block_type* blk,
                                              MDB_rte_node_info_type* node);
[[nodiscard]] int mdb_rte_get_node_info_frmt2(MDB_nod_wa_type* nod,
                                              const MDB_rte_node_block_type* blk,
                                              MDB_rte_node_info_type* node, std::uint8_t rsltn);

[[nodiscard]] int MDB_rte_get_external_node_id(MDB_rte_nod_wa_type* wa,
                                               MDB_rte_node_block_type* blk, std::uint32_t index,
                                               std::uint32_t* node_id,
                                               _MDB_rte_adj_link_cache_type* cache);
[[nodiscard]] int mdb_get_extern_node_id_frmt2(MDB_nod_wa_type* nod,
                                               const MDB_rte_node_block_type* blk,
                                               std::uint32_t index, std::uint32_t* node_id);

// adj_end: the file offset where the node's adjacency list ends (the walk over adjacencies
// belongs to their reader; without it the status is 1). A node's restriction offsets that
// follow are stepped over.
[[nodiscard]] int MDB_rte_get_node_ext_info_frmt2(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                                                  MDB_rte_node_block_type* blk,
                                                  MDB_rte_node_info_type* node,
                                                  MDB_rte_node_ext_info_type* ext,
                                                  const std::uint32_t* adj_end);

// File offset of the block's restriction data (0 when it cannot be given).
std::uint32_t get_blk_dr_offset(const MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* blk);
// File offset of the block-level restriction data; 1 when the block has none.
[[nodiscard]] int mdb_rte_get_blk_block_restr_offset_frmt2(const MDB_nod_wa_type* nod,
                                                           const MDB_rte_node_block_type* blk,
                                                           std::uint32_t* offset);

// Per-row values (rows from 1).
std::uint32_t mdb_get_node_block_prfrd_mask_from_ndx_frmt2(MDB_nod_wa_type* nod,
                                                           const MDB_rte_node_block_type* blk,
                                                           std::uint32_t row);
[[nodiscard]] int mdb_get_node_block_veh_mod_frmt2(MDB_nod_wa_type* nod,
                                                   const MDB_rte_node_block_type* blk,
                                                   std::uint32_t row, std::uint8_t class_bit,
                                                   std::uint8_t* value);
[[nodiscard]] int mdb_get_node_block_act_marker_frmt2(MDB_nod_wa_type* nod,
                                                      const MDB_rte_node_block_type* blk,
                                                      std::uint32_t row, std::uint8_t activity_bit,
                                                      std::uint8_t* value);

// Clears the whole work area (every field to its initial value); destroying it does nothing.
void MDB_create_rte_nod_wa(MDB_rte_nod_wa_type* wa);
void MDB_destroy_rte_nod_wa(MDB_rte_nod_wa_type* wa);
// Closes the work area's own NOD handles; the first close error.
int MDB_close_rte_nod_work_area(MDB_rte_nod_wa_type* wa);
