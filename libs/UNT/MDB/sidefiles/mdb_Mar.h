#pragma once
// The MAR subfile: a marine navigation graph of a map tile, cut into layers by depth. Each
// layer holds nodes joined by adjacencies (each with the positions of its two end vertices),
// back-references, bridge heights by key and per-node radius lists. The subfile is looked for
// only inside the map's OMP container: a map of separate subfiles has no MAR data, even when a
// ".MAR" file lies beside it. Depths, heights and radii are handed out unchanged (radii scaled);
// positions are semicircles.
//
// Statuses: 0 success, 1 bad argument, bad header or index beyond its table, 3 absent (no OMP
// container, no MAR subfile, no layer at that depth, no further adjacency, no bridge record, a
// vertex reference out of range), or the file reader's status. Nothing allocates or throws; a
// failure leaves the current layer unchanged. The caller closes the file (mdb_fclose).

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>

struct mdb_mar_lyr_info_t
{
    std::int32_t depth;
    std::uint32_t flags;
    std::uint32_t node_tbl, node_rec_size, node_tbl_size;
    std::uint32_t vtx_data, vtx_rec_size, vtx_data_size;
    std::uint32_t grp_tbl, grp_rec_size, grp_tbl_size;
    std::uint32_t adj_tbl, adj_rec_size, adj_tbl_size;
    std::uint32_t bk_tbl, bk_rec_size, bk_tbl_size;
    std::uint32_t radius_data, radius_size;
    std::uint32_t bridge_tbl, bridge_rec_size, bridge_tbl_size;
    std::uint8_t in_group_bits, group_bits, radius_bits, radius_scale;
    // Record counts (table size / record size, 0 for a record size of 0).
    std::uint32_t nodes, vertices, groups, adjacencies, back_refs, bridges;
    std::uint32_t index;
    // 0 none; 1, 2, 3: the top bit of the radius, first-adjacency, first-back-reference field.
    std::uint8_t flag_mode;
};

struct mdb_mar_wa_t
{
    MDB_file_hndl_type mar_file;
    // The caller's value stored at opening (the map id).
    std::uint32_t caller_value;
    std::uint32_t lyr_tbl, lyr_rec_size, lyr_tbl_size;
    std::uint32_t layer_count;
    mdb_mar_lyr_info_t layer;
};

constexpr std::uint32_t gcMdbMarNoRadius = 0xFFFFFFFF;
constexpr std::uint32_t gcMdbMarNoNode = 0xFFFFFF;

// A node (index set by the caller): its radius bit offset (gcMdbMarNoRadius: none), its
// adjacencies and back-references (first and count) and its flag.
struct mdb_mar_node_t
{
    std::uint32_t index;
    std::uint32_t radius_offset;
    std::uint32_t first_adj, adj_count;
    std::uint32_t first_bk, bk_count;
    std::uint8_t flag;
};

// Bits 0-23: the node at the other end (gcMdbMarNoNode: none); bit 24 the flag of the first
// vertex handed out, bit 25 of the second; then the two vertex positions.
struct mdb_mar_adj_t
{
    std::uint32_t node_and_flags;
    scposn_type first, second;
};

// The iteration over a node's adjacencies: what is still to hand out, and the node.
struct mdb_mar_adj_read_wa_t
{
    std::uint32_t remaining;
    mdb_mar_node_t node;
};

// Opens the MAR subfile of the map's OMP container (closing one the work area holds), checks
// the header and reads layer 0 as the current layer (0 with no layers).
[[nodiscard]] int mdb_mar_read_header(mdb_mar_wa_t* work_area, const char* base_name,
                                      MDB_user_hndl_type_struct* host, std::uint32_t value);
// Makes the first layer whose depth value is at least depth current.
[[nodiscard]] int mdb_mar_open_layer_at_depth(mdb_mar_wa_t* work_area, std::int32_t depth);
[[nodiscard]] int mdb_mar_read_layer_header(mdb_mar_wa_t* work_area, std::uint32_t index,
                                            mdb_mar_lyr_info_t* layer);
[[nodiscard]] int mdb_mar_read_node(mdb_mar_wa_t* work_area, mdb_mar_node_t* node);
// One adjacency as seen from node: read from its second node, the ends are exchanged.
[[nodiscard]] int mdb_mar_read_adj(mdb_mar_wa_t* work_area, std::uint32_t index, std::uint32_t node,
                                   mdb_mar_adj_t* adjacency);
[[nodiscard]] int mdb_mar_read_bk_adj(mdb_mar_wa_t* work_area, std::uint32_t index,
                                      std::uint32_t node, mdb_mar_adj_t* adjacency);
// Every adjacency of state->node: its own, then those its back-references name.
[[nodiscard]] int mdb_mar_read_frst_adj(mdb_mar_wa_t* work_area, mdb_mar_adj_read_wa_t* state,
                                        mdb_mar_adj_t* adjacency);
[[nodiscard]] int mdb_mar_read_nxt_adj(mdb_mar_wa_t* work_area, mdb_mar_adj_read_wa_t* state,
                                       mdb_mar_adj_t* adjacency);
// The height recorded for the key (0xFFFFFFFF: none recorded); 3 without a record, 1 for a key
// recorded twice or a height wider than 4 bytes.
[[nodiscard]] int mdb_mar_read_bridge_height(mdb_mar_wa_t* work_area, std::uint32_t key,
                                             std::uint32_t* height);
// Entry of the node's radius list, scaled to at most 255 minus the layer's scale byte; 255 for
// a node without a list or an entry without a value.
[[nodiscard]] int mdb_mar_read_radius(mdb_mar_wa_t* work_area, const mdb_mar_node_t* node,
                                      std::uint32_t entry, std::uint8_t* radius);
