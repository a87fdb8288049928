#pragma once
// The routing graph of a NOD subfile, for the tests, the fuzz target and the benchmark: node
// blocks in format 2 (each block's node records ahead of its 19-byte header and optional
// parts, and the block location table) or in format 1 (9-byte headers after their nodes).
// Everything else of a block (link records, link types, restriction data, adjacency lists)
// is given as bytes.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mdbw
{
// A format-2 node: its position (bits below the map's precision are dropped, except the extra
// precision bits when `extra` is set), its coding (7: the smallest that holds the deltas;
// other values are written as given), node flag bits 4-7 and the bytes that follow its fixed
// part (adjacency list, restriction records, extended information).
struct NodNode2_t
{
    std::int32_t lat = 0, lon = 0;
    std::uint8_t coding = 7;
    std::uint8_t flags = 0;
    bool extra = false;
    Bytes_t tail;
    // Written after the tail (the adjacency writer replaces the tail, never these).
    Bytes_t after;
};

// A per-row block table (vehicle modifiers, activity markers): values row by row, one per
// class set in the mask, of `bits` bits each.
struct NodRowTable_t
{
    std::uint8_t rows = 0, bits = 0;
    std::uint16_t mask = 0;
    std::vector<std::uint32_t> values;
};

struct NodBlock2_t
{
    std::int32_t lat = 0, lon = 0;
    // Bits 2-10 and 13-14 of the block flags; the writer sets bits 0-1, 11, 12 and 15.
    std::uint16_t flags = 0;
    std::uint32_t link_ref_base = 0;
    std::uint16_t link_rec_bits = 0;
    std::uint8_t n_links = 0;
    // The link records (zeros when shorter than n_links x link_rec_bits bits).
    Bytes_t link_records;
    std::vector<std::uint32_t> ext_nodes;
    std::uint8_t n_link_types = 0;
    Bytes_t link_types;
    // Written with the count byte of flag bit 11 when not empty.
    std::vector<std::uint16_t> link_words;
    std::uint8_t restr_width = 0; // 0: no restriction data
    Bytes_t restr;
    std::optional<std::uint8_t> link_flag_mask;
    // Extension A (flag bit 15) with its parts; ext_a_bits gives its bits 1-5 (bits 1-3 the
    // width of a link's preferred-mask row less one, bit 5 a link byte in each link record).
    bool ext_a = false;
    std::uint8_t ext_a_bits = 0;
    std::uint8_t prfrd_rows = 0, prfrd_bits = 0; // 0 rows: none
    std::uint32_t prfrd_mask = 0;
    std::vector<std::uint32_t> prfrd_values;
    std::optional<std::uint8_t> link_flag_mask2;
    // Extension B with its parts; two_bit_field sets its bit 6 (a 2-bit field in each link record).
    bool ext_b = false;
    bool two_bit_field = false;
    std::uint8_t blk_restr_width = 0;
    Bytes_t blk_restr;
    std::optional<NodRowTable_t> veh_mods;
    std::optional<std::uint16_t> elev_base0, elev_base2;
    std::optional<std::int8_t> elev_base1;
    // Extension C: ext_d (bit 0 activity markers, bit 1 lane connections) and link flag mask 3.
    std::optional<std::uint8_t> ext_d, link_flag_mask3;
    std::optional<NodRowTable_t> act_markers;
    std::vector<NodNode2_t> nodes;
};

struct NodNode1_t
{
    std::int32_t lat = 0, lon = 0;
    std::uint8_t flags = 0; // bits 0-4
    bool wide = false;
    bool has_adj = false;
    Bytes_t tail;
};

struct NodBlock1_t
{
    // Positions keep their top 24 bits; the low bytes are written when the flags ask.
    std::int32_t lat = 0, lon = 0;
    // Bit 2: low longitude byte; bit 3: low latitude byte; bit 4: the extra byte.
    std::uint8_t flags = 0;
    std::uint8_t n_links = 0;
    Bytes_t link_records;
    std::vector<std::uint32_t> ext_nodes;
    std::uint8_t restr_width = 0;
    Bytes_t restr;
    std::uint8_t extra = 0;
    // Bit 23 of the stored latitude (which readers ignore).
    bool lat_bit23 = false;
    std::vector<NodNode1_t> nodes;
};

// A node on the tile's border, as an edge-node table lists it.
struct NodEdgeNode_t
{
    std::int32_t lat = 0, lon = 0;
    std::uint32_t node_id = 0;
};

struct NodGraph_t
{
    bool format2 = true;
    std::uint8_t precision = 0; // NOD flag bits 10-12
    // The other NOD flag bits (3-4 optional adjacency data, 5-7 distance shift, 13 its sign,
    // 14 rush-hour categories in link records).
    std::uint32_t nod_flags = 0;
    std::uint8_t blk_shift = 0, node_shift = 0;
    std::uint16_t link_type_rec_size = 2;
    std::uint16_t fmt1_link_rec_size = 0;
    std::uint8_t lctn_width = 4;
    std::uint16_t lctn_rec_size = 4;
    // The node-reference table of the extended node information (length, record size).
    std::uint32_t ext_tbl_len = 0;
    std::uint16_t ext_tbl_rec_size = 0;
    // When not empty, the table's bytes (their place and size override ext_tbl_len) and its
    // layout flags (the extension's byte 10).
    Bytes_t ext_tbl;
    std::uint8_t ext_tbl_flags = 0;
    std::vector<NodBlock2_t> blocks2;
    std::vector<NodBlock1_t> blocks1;
    // The NOD-level restriction area (none when empty) and the field widths of landmark records.
    Bytes_t nod_restr;
    std::uint32_t restr_field_widths = 0;
    // The two border-node tables (written sorted; the second is for levels at or above
    // edge_hi_lvl). Records carry the extra precision bytes in format 2; edge_rec_size 0 takes
    // the size they need.
    std::vector<NodEdgeNode_t> edges, edges_hi;
    std::uint8_t edge_hi_lvl = 0;
    std::uint16_t edge_rec_size = 0;
    // The extension's vehicle-class mask of the access bits (bytes 26-27).
    std::uint16_t access_mask = 0;
};

// Where the writer put things (offsets in the section; node ids and block ids are these
// shifted right).
struct NodGraphLayout_t
{
    std::vector<std::uint32_t> block_ids;
    std::vector<std::vector<std::uint32_t>> node_ids;
    // Section offset of each node record.
    std::vector<std::vector<std::uint32_t>> node_offsets;
};

// The NOD subfile (header of 127 bytes and its extension) holding the graph.
Subfile_t NodGraphSubfile(const NodGraph_t& graph, NodGraphLayout_t* layout = nullptr);
// The section alone (format 2 or 1) and the location table.
Bytes_t NodGraphSection(const NodGraph_t& graph, NodGraphLayout_t* layout, Bytes_t* locations);

// Road nodes laid out into format-2 blocks of at most per_block nodes each, in node order;
// each block takes its first node's position with the bits below the precision cleared. The
// link records come with the link readers.
struct NodRoadNode_t
{
    std::int32_t lat = 0, lon = 0;
};
NodGraph_t NodGraphBlocks(const std::vector<NodRoadNode_t>& nodes, std::uint32_t per_block,
                          std::uint8_t precision);
} // namespace mdbw
