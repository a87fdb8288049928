#pragma once
// Node elevations of a format-2 routing graph: up to three kinds (0, 1, 2), each present when
// the NOD flags, the node's block and the node's extended information say so, stored as small
// signed offsets from the block's base for that kind. Statuses: 0 done; 1 bad data; 3 no
// elevation of that kind; any other value is the file layer's, passed on. Nothing here
// allocates or throws.

#include "UNT/MDB/core/mdb_BitBuffer.h"

#include <cstdint>

struct MDB_nod_wa_type;
struct MDB_rte_nod_wa_type;
struct MDB_rte_node_block_type;
struct MDB_rte_node_info_type;

// Elevation kinds; a kind above the last is never present.
inline constexpr std::uint8_t MDB_ELEV_KIND_LAST = 2;

// Whether the map carries elevations of the kind (NOD flag bit 25 + kind).
std::uint8_t MDB_check_elev_in_map(const MDB_nod_wa_type* nod, std::uint8_t kind);
// Whether the block carries them (its extension byte bit 2 + kind).
std::uint8_t MDB_check_elev_in_node_block(const MDB_rte_node_block_type* block, std::uint8_t kind);

// A node's elevation. The block, the node and the end of its adjacency list are read when not
// given (null).
[[nodiscard]] int MDB_get_node_elev(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                                    std::uint8_t kind, std::int16_t* elev,
                                    MDB_rte_node_block_type* block, MDB_rte_node_info_type* node,
                                    const std::uint32_t* adj_end);
// The file offset just past the node's adjacency list (0 with a failed read's status).
[[nodiscard]] int mdb_move_past_adjacencies(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                                            const MDB_rte_node_info_type* node,
                                            std::uint32_t* offset);
// Moves the offset past the node's restriction references (1-, 2- or 3-byte entries by the
// block's restriction length, the last with its top bit set); 1 when no entry ends the list
// within the block's restriction count.
[[nodiscard]] int mdb_move_past_restrictions(MDB_rte_nod_wa_type* wa,
                                             const MDB_rte_node_block_type* block,
                                             std::uint32_t* offset);
// The number of node references of extended information: the low 5 bits of ext_byte1, or
// with all five set, (31 + the count byte that follows) modulo 256.
std::uint32_t mdb_node_ext_ref_count(std::uint8_t ext_byte1, std::uint8_t count_byte);
// Decodes the elevation fields that follow ext_byte2, in kind order, up to the kind wanted.
[[nodiscard]] int mdb_get_node_elev_from_buffer(mdb_fbitbuf_tag_type* reader, std::uint8_t kind,
                                                std::uint8_t ext_byte1, std::uint8_t ext_byte2,
                                                const MDB_rte_node_block_type* block,
                                                std::int16_t* elev);
// One elevation field: a 2-bit size n, then for n > 0 a sign bit and a 4n - 1 bit magnitude.
[[nodiscard]] int read_node_elevation_offset(mdb_fbitbuf_tag_type* reader, std::int16_t* offset);
