#pragma once
// Restriction records of the routing graph at its three levels: records of one node block's
// restriction area reached through a node's offset list (link level), records of a block's
// own area (block level) and records of the NOD-level area; each is decoded into one
// MDB_rte_restriction_type. Every offset, count and width read from the file is checked
// against the restriction area before it is used. Statuses: 0 success; 1 bad data (an offset
// or a record running outside its area, a reference outside its block); 3 no (more) records;
// any other value is the file layer's or a lookup's, passed on. Nothing here allocates.

#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/graph/mdb_RteNod.h"

#include <cstdint>

constexpr std::uint32_t gcMdbRestrMaxNodes = 32;
// The reader's buffer.
constexpr std::uint32_t gcMdbRestrBufSize = 12;
// Kind masks of the turn-restriction code and of natural guidance.
constexpr std::uint32_t gcMdbRestrTurnKinds = 0xF1DACF7Fu;
constexpr std::uint32_t gcMdbRestrGuidanceKinds = 0x0E253080u;
constexpr std::uint32_t gcMdbRestrAllKinds = 0xFFFFFFFFu;

// One decoded restriction record.
struct MDB_rte_restriction_type
{
    std::uint8_t kind;
    std::uint8_t both_directions;
    // 0: not decoded, its kind was not asked for.
    std::uint8_t node_count;
    std::uint8_t group_flag;
    std::uint16_t sub;
    // 0 link, 1 block, 2 NOD level.
    std::uint8_t level;
    std::uint16_t access;
    // File positions; 0 (transport_pos: unset) when absent.
    std::int32_t dtm_pos;
    std::int32_t lane_pos;
    std::uint32_t transport_pos;
    std::int32_t trans_mod_pos;
    std::uint32_t nodes[gcMdbRestrMaxNodes];
    std::uint32_t links[gcMdbRestrMaxNodes - 1];
    std::uint8_t speed_code;
    std::uint8_t code21;
    std::uint8_t lane_format;
    std::uint16_t value25;
    std::uint32_t fee_id;
    std::uint32_t fee_class;
    std::uint16_t landmark_flags;
    std::uint16_t landmark_type;
    std::int32_t landmark_label;
    std::int32_t landmark_list_pos;
    std::uint32_t landmark_word;
    std::int32_t landmark_bits;
    std::int32_t landmark_lat, landmark_lon;
    std::uint8_t code29;
    std::int32_t code29_pos;
};
// The layout in memory is the logged one (docs/routing.md).
static_assert(sizeof(MDB_rte_restriction_type) == 332);

// One transport modifier: a condition on the vehicle. A stored value longer than 4 bytes
// keeps its first 4 bytes and is marked cut.
struct mdb_rte_trans_mod_type_tag
{
    std::uint8_t type;
    // Bits 0-2 the value's length in bytes, bit 3 US units, bit 4 last of its list.
    std::uint16_t flags;
    std::uint32_t value;
    std::uint8_t cut;
};

// The buffered reader of restriction data, with the end of the area it may read.
struct MDB_rte_restr_reader_type
{
    mdb_fbuf_type fbuf;
    std::uint8_t buffer[gcMdbRestrBufSize];
    std::uint32_t pos;
    std::uint32_t end;
};

// Cursor over one node's offset list.
struct MDB_rte_link_restr_iter_type
{
    // 1-3; 0: exhausted.
    std::uint8_t entry_width;
    MDB_rte_restr_reader_type reader;
    MDB_rte_node_block_type block;
    _MDB_rte_adj_link_cache_type* link_cache;
    // The area offset of the current record, and the file position of the next list entry.
    std::uint32_t area_offset;
    std::uint32_t list_pos;
};

// Cursor over a block-level or NOD-level area.
struct MDB_rte_hl_restr_iter_type
{
    std::uint32_t consumed;
    MDB_rte_restr_reader_type reader;
    MDB_rte_node_block_type block;
    // The area: file position and length; the level its records get.
    std::uint32_t start, length;
    std::uint8_t level;
};

struct MDB_rte_all_restr_iter_type
{
    MDB_rte_link_restr_iter_type link;
    MDB_rte_hl_restr_iter_type hl;
    // 0 link, 1 block, 2 NOD level, 3 or more exhausted.
    std::uint8_t stage;
    std::uint8_t stage_first;
};

// The width of the offsets into a restriction area of area_size bytes.
std::uint8_t mdb_rte_restr_entry_width(std::uint32_t area_size);

[[nodiscard]] int MDB_rte_get_first_link_level_restr(
    MDB_rte_nod_wa_type* wa, std::uint32_t list_pos, const MDB_rte_node_block_type* block,
    MDB_rte_link_restr_iter_type* cursor, MDB_rte_restriction_type* restriction,
    _MDB_rte_adj_link_cache_type* link_cache, std::uint32_t kind_mask);
[[nodiscard]] int MDB_rte_get_next_link_level_restr(MDB_rte_nod_wa_type* wa,
                                                    MDB_rte_link_restr_iter_type* cursor,
                                                    MDB_rte_restriction_type* restriction,
                                                    std::uint32_t kind_mask);
[[nodiscard]] int MDB_rte_get_first_block_level_restr(MDB_rte_nod_wa_type* wa,
                                                      const MDB_rte_node_block_type* block,
                                                      MDB_rte_hl_restr_iter_type* cursor,
                                                      MDB_rte_restriction_type* restriction);
[[nodiscard]] int MDB_rte_get_next_block_level_restr(MDB_rte_nod_wa_type* wa,
                                                     MDB_rte_hl_restr_iter_type* cursor,
                                                     MDB_rte_restriction_type* restriction);
[[nodiscard]] int MDB_rte_get_first_nod_level_restr(MDB_rte_nod_wa_type* wa,
                                                    const MDB_rte_node_block_type* block,
                                                    MDB_rte_hl_restr_iter_type* cursor,
                                                    MDB_rte_restriction_type* restriction);
[[nodiscard]] int MDB_rte_get_next_nod_level_restr(MDB_rte_nod_wa_type* wa,
                                                   MDB_rte_hl_restr_iter_type* cursor,
                                                   MDB_rte_restriction_type* restriction);
[[nodiscard]] int MDB_rte_get_first_restr_all_levels(
    MDB_rte_nod_wa_type* wa, std::uint32_t list_pos, const MDB_rte_node_block_type* block,
    MDB_rte_all_restr_iter_type* cursor, MDB_rte_restriction_type* restriction,
    _MDB_rte_adj_link_cache_type* link_cache, std::uint32_t kind_mask, bool with_link_level);
[[nodiscard]] int MDB_rte_get_next_restr_all_levels(MDB_rte_nod_wa_type* wa,
                                                    MDB_rte_all_restr_iter_type* cursor,
                                                    const MDB_rte_node_block_type* block,
                                                    MDB_rte_restriction_type* restriction,
                                                    std::uint32_t kind_mask);

// The same readers under their short names.
[[nodiscard]] inline int MDB_rte_get_first_restr(MDB_rte_nod_wa_type* wa, std::uint32_t list_pos,
                                                 const MDB_rte_node_block_type* block,
                                                 MDB_rte_link_restr_iter_type* cursor,
                                                 MDB_rte_restriction_type* restriction,
                                                 _MDB_rte_adj_link_cache_type* link_cache,
                                                 std::uint32_t kind_mask)
{
    return MDB_rte_get_first_link_level_restr(wa, list_pos, block, cursor, restriction, link_cache,
                                              kind_mask);
}
[[nodiscard]] inline int MDB_rte_get_next_restr(MDB_rte_nod_wa_type* wa,
                                                MDB_rte_link_restr_iter_type* cursor,
                                                MDB_rte_restriction_type* restriction,
                                                std::uint32_t kind_mask)
{
    return MDB_rte_get_next_link_level_restr(wa, cursor, restriction, kind_mask);
}
[[nodiscard]] inline int MDB_rte_get_first_block_restr(MDB_rte_nod_wa_type* wa,
                                                       const MDB_rte_node_block_type* block,
                                                       MDB_rte_hl_restr_iter_type* cursor,
                                                       MDB_rte_restriction_type* restriction)
{
    return MDB_rte_get_first_block_level_restr(wa, block, cursor, restriction);
}
[[nodiscard]] inline int MDB_rte_get_next_block_restr(MDB_rte_nod_wa_type* wa,
                                                      MDB_rte_hl_restr_iter_type* cursor,
                                                      MDB_rte_restriction_type* restriction)
{
    return MDB_rte_get_next_block_level_restr(wa, cursor, restriction);
}
[[nodiscard]] inline int MDB_rte_get_first_nod_restr(MDB_rte_nod_wa_type* wa,
                                                     const MDB_rte_node_block_type* block,
                                                     MDB_rte_hl_restr_iter_type* cursor,
                                                     MDB_rte_restriction_type* restriction)
{
    return MDB_rte_get_first_nod_level_restr(wa, block, cursor, restriction);
}
[[nodiscard]] inline int MDB_rte_get_next_nod_restr(MDB_rte_nod_wa_type* wa,
                                                    MDB_rte_hl_restr_iter_type* cursor,
                                                    MDB_rte_restriction_type* restriction)
{
    return MDB_rte_get_next_nod_level_restr(wa, cursor, restriction);
}

// Decodes the link-level record at area_offset of the block's restriction area.
[[nodiscard]] int MDB_rte_get_restr(MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* block,
                                    MDB_rte_restriction_type* restriction,
                                    std::uint32_t area_offset,
                                    _MDB_rte_adj_link_cache_type* link_cache,
                                    std::uint32_t kind_mask);
// Decodes the block- or NOD-level record at the cursor.
[[nodiscard]] int MDB_get_high_level_restr(MDB_rte_nod_wa_type* wa,
                                           MDB_rte_hl_restr_iter_type* cursor,
                                           MDB_rte_restriction_type* restriction);

// Reads the modifier at *pos and moves *pos past it.
[[nodiscard]] int MDB_rte_get_trans_mod(std::uint32_t* pos, MDB_file_hndl_type nod_file,
                                        mdb_rte_trans_mod_type_tag* modifier);
// Moves over the modifier at *pos; is_last from its flags.
[[nodiscard]] int skip_trans_mod(MDB_rte_restr_reader_type* reader, std::uint32_t* pos,
                                 bool* is_last);
// Moves the reader past the lane-connection data of a kind 12 or 26 record.
[[nodiscard]] int skip_lane_cons(MDB_rte_restr_reader_type* reader,
                                 const MDB_rte_restriction_type* restriction);

// Reads up to max_count entries of a node's offset list (top bits cleared).
[[nodiscard]] int MDB_get_restriction_offsets(MDB_rte_nod_wa_type* wa, std::uint32_t list_pos,
                                              const MDB_rte_node_block_type* block,
                                              std::uint32_t* offsets, std::uint32_t max_count,
                                              std::uint32_t* count);

// Transport information of a kind-17 record.
struct MDB_rte_transport_type
{
    std::uint32_t value;
    std::int32_t end_lat, end_lon;
    std::uint8_t dimension;
    std::uint8_t transport_code;
    // 1 metric units, 0 US units.
    std::uint8_t metric;
};
// 3 when the record is not of kind 17 or has no transport position.
[[nodiscard]] int MDB_rte_get_transport_info(MDB_file_hndl_type nod_file,
                                             const MDB_rte_restriction_type* restriction,
                                             MDB_rte_transport_type* transport);
// Also gives the offset of the first byte not wholly read.
[[nodiscard]] int mdb_rte_get_transport_info_with_end_location(
    MDB_file_hndl_type nod_file, const MDB_rte_restriction_type* restriction,
    MDB_rte_transport_type* transport, std::uint32_t* end_pos);

// One lane connection.
struct MDB_rte_lane_con_type
{
    std::uint8_t from_lane, to_lane;
};
// Lane connections of a kind 12 or 26 record: 3 none, 2 more than capacity.
[[nodiscard]] int MDB_get_lane_cons_from_restriction(MDB_nod_wa_type* nod,
                                                     const MDB_rte_restriction_type* restriction,
                                                     MDB_rte_lane_con_type* cons,
                                                     std::uint32_t capacity, std::uint32_t* count);
// Lane markings of a kind-29 record, one byte per lane in lane order: 1 none, 2 the lane count
// differs from the stored one.
[[nodiscard]] int
MDB_get_lane_markings_from_restriction(MDB_nod_wa_type* nod,
                                       const MDB_rte_restriction_type* restriction,
                                       std::uint8_t* markings, std::uint32_t lane_count);
