/*
 * Reads the .MAR side file of a map: layers that each hold a graph of nodes and adjacencies with
 * vertex positions, radii and bridge heights. mdb_mar_read_header opens the file and loads layer
 * 0, and mdb_mar_open_layer_at_depth can put another layer in its place. The record readers then
 * take offsets, record sizes and counts from wa->layer, so a layer must be loaded first. To walk a
 * node's neighbours, the caller reads the node into the walk state, asks for the first adjacency
 * and then for the next ones. The file stays open in the work area until it is closed or another
 * header is read.
 */
#include "UNT/MDB/sidefiles/mdb_Mar.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_Headers.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t gcMarHeaderSize = 37;
constexpr std::uint32_t gcMarLayerHeaderSize = 92;
constexpr std::uint32_t gcMarGroupSize = 12;

// The width of a number counting up to n.
std::uint32_t MarSizedWidth(std::uint64_t n)
{
    return n < 256 ? 1 : n <= 0xFFFF ? 2 : n <= 0xFFFFFF ? 3 : 4;
}

// A sized number at *position, which moves past it (read_sized_record_num).
int MarSized(const mdb_mar_wa_t* wa, std::uint64_t* position, std::uint64_t n, std::uint32_t* value)
{
    const std::uint32_t width = MarSizedWidth(n);
    // Bytes beyond the width stay 0 and become the high part of the value.
    std::uint8_t bytes[4] = {};
    const int status = mdb_fread_at(wa->mar_file, *position, bytes, width);
    *position += width;
    *value = mdb_hdr_u32(bytes, 0);
    return status;
}

// A record size of 0 counts as an empty table, which avoids the division; a partial record at the
// end is not counted.
std::uint32_t MarCount(std::uint32_t size, std::uint32_t rec_size)
{
    return rec_size == 0 ? 0 : size / rec_size;
}

// The node record's first two fields, with the flag bit of the field that carries it removed.
int MarNodeFields(const mdb_mar_wa_t* wa, std::uint32_t index, std::uint32_t fields[3],
                  std::uint8_t* flag, unsigned count)
{
    const mdb_mar_lyr_info_t& l = wa->layer;
    std::uint64_t position = l.node_tbl + std::uint64_t{index} * l.node_rec_size;
    // The third range is in bits, since that field is a bit offset into the radius data.
    const std::uint64_t ranges[3] = {l.adjacencies, l.back_refs, std::uint64_t{l.radius_size} * 8};
    for (unsigned i = 0; i < count; ++i)
    {
        const int status = MarSized(wa, &position, ranges[i], &fields[i]);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    *flag = 0;
    // Mode 1: the radius field; 2: first adjacency; 3: first back-reference.
    const unsigned carrier = l.flag_mode == 1 ? 2 : l.flag_mode == 2 ? 0 : l.flag_mode == 3 ? 1 : 3;
    // Without a carrier the index is 3, which no count reaches. In mode 1 a call for two fields
    // does not read the carrying field either, so the flag stays 0.
    if (carrier < count)
    {
        // The flag is the top bit of the field as stored: a 2-byte 0x8005 gives flag 1 and value
        // 5.
        const std::uint32_t top = 1u << (8 * MarSizedWidth(ranges[carrier]) - 1);
        *flag = (fields[carrier] & top) ? 1 : 0;
        fields[carrier] &= ~top;
    }
    return MDB_STATUS_SUCCESS;
}

int MarVertex(const mdb_mar_wa_t* wa, std::uint32_t reference, scposn_type* position,
              std::uint32_t* flag)
{
    const mdb_mar_lyr_info_t& l = wa->layer;
    // The low in_group_bits of a reference number the vertex within its group, the bits above them
    // the group. With 8 and 4 bits, 0x312 is vertex 18 of group 3. The test avoids an undefined
    // shift by 32.
    const std::uint32_t in_group =
        l.in_group_bits >= 32 ? reference : reference & ((1u << l.in_group_bits) - 1);
    const std::uint64_t group =
        std::uint64_t{reference} >> l.in_group_bits & ((std::uint64_t{1} << l.group_bits) - 1);
    if (group >= l.groups || in_group >= l.vertices)
        return MDB_STATUS_NOTHING;
    std::uint8_t record[gcMarGroupSize];
    int status =
        mdb_fread_at(wa->mar_file, l.grp_tbl + group * l.grp_rec_size, record, sizeof record);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The record has to fit the 64-bit word it is unpacked from.
    if (l.vtx_rec_size == 0 || l.vtx_rec_size > 8)
        return MDB_STATUS_FAILURE;
    std::uint8_t bytes[8] = {};
    status = mdb_fread_at(wa->mar_file,
                          std::uint64_t{l.vtx_data} + mdb_hdr_u32(record, 0) +
                              std::uint64_t{in_group} * l.vtx_rec_size,
                          bytes, l.vtx_rec_size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint64_t bits = 0;
    for (unsigned i = 0; i < 8; ++i)
        bits |= std::uint64_t{bytes[i]} << (8 * i);
    // The record holds two offsets of equal width and then a flag bit. With 4 bytes n is 15:
    // latitude in bits 0-14, longitude in 15-29, the flag in bit 30.
    const std::uint32_t n = (l.vtx_rec_size * 8 - 1) / 2;
    const std::uint64_t mask = (std::uint64_t{1} << n) - 1;
    const auto lat_offset = static_cast<std::uint32_t>(bits & mask);
    const auto lon_offset = static_cast<std::uint32_t>(bits >> n & mask);
    *flag = static_cast<std::uint32_t>(bits >> (2 * n) & 1);
    // The group record holds the start of its vertices at 0, the base longitude at 4 and the base
    // latitude at 8. The sum is scaled by 16 in unsigned arithmetic, where wrapping is defined,
    // and only then made signed.
    position->lat = static_cast<std::int32_t>((mdb_hdr_u32(record, 8) + lat_offset) * 16u);
    position->lon = static_cast<std::int32_t>((mdb_hdr_u32(record, 4) + lon_offset) * 16u);
    return MDB_STATUS_SUCCESS;
}

struct MarBridgeSearch_t
{
    const mdb_mar_wa_t* wa;
    std::uint32_t key;
};

// Compares the sought key with the one that opens a bridge record, so the table must be sorted by
// rising key. A bad index or a failed read answers with a status value in place of an ordering.
mdb_bscf_rslt_type MarBridgeCompare(void* context, std::int32_t index)
{
    const auto* search = static_cast<MarBridgeSearch_t*>(context);
    const mdb_mar_lyr_info_t& l = search->wa->layer;
    if (index < 0 || static_cast<std::uint32_t>(index) >= l.bridges)
        return static_cast<mdb_bscf_rslt_type>(MDB_STATUS_NOTHING);
    std::uint64_t position = l.bridge_tbl + std::uint64_t(index) * l.bridge_rec_size;
    std::uint32_t key = 0;
    if (MarSized(search->wa, &position, l.nodes, &key) != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(MDB_STATUS_NOTHING);
    return search->key == key  ? MDB_BSCF_MATCH
           : search->key < key ? MDB_BSCF_BEFORE
                               : MDB_BSCF_AFTER;
}
} // namespace

int mdb_mar_read_header(mdb_mar_wa_t* wa, const char* base_name, MDB_user_hndl_type_struct* host,
                        std::uint32_t value)
{
    if (!wa || !base_name)
        return MDB_STATUS_FAILURE;
    // Clearing the structure would lose an open handle, so the file is closed first. This also
    // means the structure must be zeroed before its first use.
    if (MDB_fopen_chk(wa->mar_file))
        mdb_fclose(&wa->mar_file);
    *wa = {};
    if (!mdb_is_omp_file(base_name, ".MAR", host))
        return MDB_STATUS_NOTHING;
    std::uint32_t start = 0;
    int status = mdb_open_db_file(&wa->mar_file, base_name, ".MAR", host, &start);
    // A failed open that found no start offset is taken as a map without this file, not as an
    // error.
    if (status == MDB_STATUS_FAILURE && start == 0)
        return MDB_STATUS_NOTHING;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t header[gcMarHeaderSize];
    status = mdb_fread_at(wa->mar_file, start, header, sizeof header);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // From here on a failure leaves the file open in wa, and closing it is up to the caller.
    if (std::memcmp(header + 2, "ORVELT MAR", 10) != 0 || mdb_hdr_u16(header, 12) != 1)
        return MDB_STATUS_FAILURE;
    wa->caller_value = value;
    wa->lyr_tbl = mdb_hdr_u32(header, 21);
    wa->lyr_rec_size = mdb_hdr_u32(header, 25);
    wa->lyr_tbl_size = mdb_hdr_u32(header, 29);
    wa->layer_count = MarCount(wa->lyr_tbl_size, wa->lyr_rec_size);
    // A file without layers still opens successfully; its layer stays zeroed, so the readers
    // refuse every index.
    if (wa->layer_count == 0)
        return MDB_STATUS_SUCCESS;
    return mdb_mar_read_layer_header(wa, 0, &wa->layer);
}

int mdb_mar_read_layer_header(mdb_mar_wa_t* wa, std::uint32_t index, mdb_mar_lyr_info_t* layer)
{
    if (!wa || !layer || index >= wa->layer_count)
        return MDB_STATUS_FAILURE;
    std::uint8_t h[gcMarLayerHeaderSize];
    const int status = mdb_fread_at(
        wa->mar_file, wa->lyr_tbl + std::uint64_t{index} * wa->lyr_rec_size, h, sizeof h);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Filled locally and copied at the end, so a failed read leaves the caller's layer as it was.
    mdb_mar_lyr_info_t l{};
    l.depth = static_cast<std::int32_t>(mdb_hdr_u32(h, 0));
    l.flags = mdb_hdr_u32(h, 4);
    // The order of this list is the order in the file: twenty words from byte 8 up to the single
    // bytes at 88. Moving an entry would shift fields into the wrong places.
    std::uint32_t* words[] = {
        &l.node_tbl,     &l.node_rec_size, &l.node_tbl_size,   &l.vtx_data,
        &l.vtx_rec_size, &l.vtx_data_size, &l.grp_tbl,         &l.grp_rec_size,
        &l.grp_tbl_size, &l.adj_tbl,       &l.adj_rec_size,    &l.adj_tbl_size,
        &l.bk_tbl,       &l.bk_rec_size,   &l.bk_tbl_size,     &l.radius_data,
        &l.radius_size,  &l.bridge_tbl,    &l.bridge_rec_size, &l.bridge_tbl_size};
    for (std::uint32_t i = 0; i < std::size(words); ++i)
        *words[i] = mdb_hdr_u32(h, 8 + 4 * i);
    l.in_group_bits = h[88];
    l.group_bits = h[89];
    l.radius_bits = h[90];
    l.radius_scale = h[91];
    l.nodes = MarCount(l.node_tbl_size, l.node_rec_size);
    l.vertices = MarCount(l.vtx_data_size, l.vtx_rec_size);
    l.groups = MarCount(l.grp_tbl_size, l.grp_rec_size);
    l.adjacencies = MarCount(l.adj_tbl_size, l.adj_rec_size);
    l.back_refs = MarCount(l.bk_tbl_size, l.bk_rec_size);
    l.bridges = MarCount(l.bridge_tbl_size, l.bridge_rec_size);
    l.index = index;
    l.flag_mode = static_cast<std::uint8_t>(l.flags & 3);
    *layer = l;
    return MDB_STATUS_SUCCESS;
}

int mdb_mar_open_layer_at_depth(mdb_mar_wa_t* wa, std::int32_t depth)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    if (wa->layer_count == 0)
        return MDB_STATUS_NOTHING;
    // Spares the scan only on an exact match. A layer chosen because it lies deeper is searched
    // for again on each call.
    if (depth == wa->layer.depth)
        return MDB_STATUS_SUCCESS;
    for (std::uint32_t index = 0; index < wa->layer_count; ++index)
    {
        mdb_mar_lyr_info_t layer;
        const int status = mdb_mar_read_layer_header(wa, index, &layer);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Takes the first layer in table order that is at least as deep as asked: with depths 2, 5
        // and 9, asking for 4 selects 5. Asking for 10 finds nothing and leaves the loaded layer
        // in place.
        if (layer.depth >= depth)
        {
            wa->layer = layer;
            return MDB_STATUS_SUCCESS;
        }
    }
    return MDB_STATUS_NOTHING;
}

// The caller sets node->index; the rest is filled in here. A record stores only where its lists
// begin, so the counts come from the beginnings in the record that follows.
int mdb_mar_read_node(mdb_mar_wa_t* wa, mdb_mar_node_t* node)
{
    if (!wa || !node || node->index >= wa->layer.nodes)
        return MDB_STATUS_FAILURE;
    const mdb_mar_lyr_info_t& l = wa->layer;
    std::uint32_t fields[3] = {};
    int status = MarNodeFields(wa, node->index, fields, &node->flag, 3);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t radius_width = 8 * MarSizedWidth(std::uint64_t{l.radius_size} * 8);
    // In mode 1 the flag takes the field's top bit, so the mark for no radius is one bit shorter:
    // 0x7FFF instead of 0xFFFF in 2 bytes.
    const std::uint32_t radius_bits = radius_width - (l.flag_mode == 1 ? 1 : 0);
    const std::uint32_t ones = radius_bits >= 32 ? 0xFFFFFFFF : (1u << radius_bits) - 1;
    node->first_adj = fields[0];
    node->first_bk = fields[1];
    node->radius_offset = fields[2] == ones ? gcMdbMarNoRadius : fields[2];
    // The last node has no successor, so its lists end with the tables.
    std::uint32_t next[3] = {l.adjacencies, l.back_refs, 0};
    if (node->index + 1 < l.nodes)
    {
        std::uint8_t flag = 0;
        status = MarNodeFields(wa, node->index + 1, next, &flag, 2);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // The first indices must not fall from one node to the next, as these are unsigned
    // differences. With beginnings of 10 and 13 the node has 3 adjacencies.
    node->adj_count = next[0] - node->first_adj;
    node->bk_count = next[1] - node->first_bk;
    return MDB_STATUS_SUCCESS;
}

// Gives the adjacency as seen from node. The record names its two ends by node number plus 1, with
// 0 for no node, followed by one vertex reference for each end.
int mdb_mar_read_adj(mdb_mar_wa_t* wa, std::uint32_t index, std::uint32_t node,
                     mdb_mar_adj_t* adjacency)
{
    if (!wa || !adjacency || index >= wa->layer.adjacencies)
        return MDB_STATUS_FAILURE;
    const mdb_mar_lyr_info_t& l = wa->layer;
    // A reference is handled as 32 bits, so both parts together may not need more. It is stored in
    // whole bytes: 12 bits take 2.
    const std::uint32_t reference_bits = l.in_group_bits + l.group_bits;
    if (reference_bits > 32)
        return MDB_STATUS_FAILURE;
    std::uint64_t position = l.adj_tbl + std::uint64_t{index} * l.adj_rec_size;
    std::uint32_t ends[2] = {};
    for (std::uint32_t& end : ends)
    {
        const int status = MarSized(wa, &position, l.nodes, &end);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    const std::uint32_t reference_width = (reference_bits + 7) / 8;
    scposn_type vertices[2] = {};
    std::uint32_t flags[2] = {};
    for (unsigned v = 0; v < 2; ++v)
    {
        std::uint8_t bytes[4] = {};
        int status = mdb_fread_at(wa->mar_file, position, bytes, reference_width);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        position += reference_width;
        status = MarVertex(wa, mdb_hdr_u32(bytes, 0), &vertices[v], &flags[v]);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // With ends 4 and 8, node 7 is the second end and the other node is 3. A node that matches
    // neither end is treated as the first.
    const bool from_second = ends[1] != 0 && ends[1] - 1 == node;
    if (from_second && ends[0] == 0)
        return MDB_STATUS_NOTHING;
    const std::uint32_t other = from_second    ? ends[0] - 1
                                : ends[1] == 0 ? gcMdbMarNoNode
                                               : ends[1] - 1;
    // Vertices and flags change places together, so first and bit 24 belong to the side of the
    // asking node, second and bit 25 to the far side.
    const unsigned a = from_second ? 1 : 0;
    adjacency->node_and_flags = (other & 0xFFFFFF) | flags[a] << 24 | flags[1 - a] << 25;
    adjacency->first = vertices[a];
    adjacency->second = vertices[1 - a];
    return MDB_STATUS_SUCCESS;
}

int mdb_mar_read_bk_adj(mdb_mar_wa_t* wa, std::uint32_t index, std::uint32_t node,
                        mdb_mar_adj_t* adjacency)
{
    if (!wa || !adjacency || index >= wa->layer.back_refs)
        return MDB_STATUS_FAILURE;
    // A back-reference is just the number of an adjacency that other nodes list. Reading it with
    // this node's index turns it round to this node's view.
    std::uint64_t position = wa->layer.bk_tbl + std::uint64_t{index} * wa->layer.bk_rec_size;
    std::uint32_t target = 0;
    const int status = MarSized(wa, &position, wa->layer.adjacencies, &target);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return mdb_mar_read_adj(wa, target, node, adjacency);
}

int mdb_mar_read_frst_adj(mdb_mar_wa_t* wa, mdb_mar_adj_read_wa_t* state, mdb_mar_adj_t* adjacency)
{
    if (!wa || !state)
        return MDB_STATUS_FAILURE;
    // state->node must already hold a node filled by mdb_mar_read_node; a node without entries
    // gives MDB_STATUS_NOTHING at once.
    state->remaining = state->node.adj_count + state->node.bk_count;
    return mdb_mar_read_nxt_adj(wa, state, adjacency);
}

int mdb_mar_read_nxt_adj(mdb_mar_wa_t* wa, mdb_mar_adj_read_wa_t* state, mdb_mar_adj_t* adjacency)
{
    if (!wa || !state)
        return MDB_STATUS_FAILURE;
    if (state->remaining == 0)
        return MDB_STATUS_NOTHING;
    const mdb_mar_node_t& node = state->node;
    // The position is worked out from what is left: with 3 adjacencies, 2 back-references and 2
    // remaining, 3 were handed out and back-reference 0 is next.
    const std::uint32_t handed = node.adj_count + node.bk_count - state->remaining;
    // Counted down before the read, so an entry that fails is passed over by the next call. A
    // single entry can also return MDB_STATUS_NOTHING; the walk is over only when remaining is 0.
    --state->remaining;
    if (handed < node.adj_count)
        return mdb_mar_read_adj(wa, node.first_adj + handed, node.index, adjacency);
    return mdb_mar_read_bk_adj(wa, node.first_bk + (handed - node.adj_count), node.index,
                               adjacency);
}

int mdb_mar_read_bridge_height(mdb_mar_wa_t* wa, std::uint32_t key, std::uint32_t* height)
{
    if (!wa || !height)
        return MDB_STATUS_FAILURE;
    const mdb_mar_lyr_info_t& l = wa->layer;
    if (l.bridges == 0)
        return MDB_STATUS_NOTHING;
    MarBridgeSearch_t search = {wa, key};
    std::int32_t first = 0;
    // The upper bound is the last index, held within a signed 32-bit number. The empty table was
    // turned away above, so it cannot become -1.
    const std::uint32_t matches = mdb_binary_search(
        MarBridgeCompare, &search, 0,
        static_cast<std::int32_t>(std::min<std::uint32_t>(l.bridges, 0x7FFFFFFF) - 1), &first);
    if (matches == 0)
        return MDB_STATUS_NOTHING;
    // A key has to be unique; with duplicates no height is chosen.
    if (matches > 1)
        return MDB_STATUS_FAILURE;
    const std::uint32_t key_width = MarSizedWidth(l.nodes);
    // A record shorter than its key makes this wrap to a huge number, which the next test rejects
    // too.
    const std::uint32_t width = l.bridge_rec_size - key_width;
    // The height is read into 32 bits: a wider field cannot be handed out.
    if (width > 4)
        return MDB_STATUS_FAILURE;
    std::uint8_t bytes[4] = {};
    const int status = mdb_fread_at(
        wa->mar_file, l.bridge_tbl + std::uint64_t(first) * l.bridge_rec_size + key_width, bytes,
        width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t value = mdb_hdr_u32(bytes, 0);
    // A field of all ones means no height and is widened to 32 bits: 0xFFFF in 2 bytes becomes
    // 0xFFFFFFFF. Four bytes need their own case because a shift by 32 is undefined.
    const std::uint32_t ones = width == 4 ? 0xFFFFFFFF : (1u << (8 * width)) - 1;
    *height = value == ones ? 0xFFFFFFFF : value;
    return MDB_STATUS_SUCCESS;
}

// Hands out 255 for no radius and 0 for the entry number 0xFFFFFFFF. Other entries have to be
// walked from the node's first one, since their lengths vary, so the cost grows with the entry
// number.
int mdb_mar_read_radius(mdb_mar_wa_t* wa, const mdb_mar_node_t* node, std::uint32_t entry,
                        std::uint8_t* radius)
{
    if (!wa || !node || !radius)
        return MDB_STATUS_FAILURE;
    if (node->radius_offset == gcMdbMarNoRadius)
    {
        *radius = 255;
        return MDB_STATUS_SUCCESS;
    }
    if (entry == 0xFFFFFFFF)
    {
        *radius = 0;
        return MDB_STATUS_SUCCESS;
    }
    const mdb_mar_lyr_info_t& l = wa->layer;
    if (l.radius_bits == 0 || l.radius_bits > 32)
        return MDB_STATUS_FAILURE;
    // The walk reads bit by bit and never past the radius data.
    const std::uint64_t end = std::uint64_t{l.radius_size} * 8;
    std::uint64_t bit = node->radius_offset;
    // No byte has this number, so the first call is sure to load one. After that a byte is read
    // from the file once for all of its bits.
    std::uint64_t loaded = ~std::uint64_t{0};
    std::uint8_t byte = 0;
    const auto next_bit = [&](std::uint32_t* value) -> int
    {
        if (bit >= end)
            return MDB_STATUS_FAILURE;
        if (bit / 8 != loaded)
        {
            const int status = mdb_fread_at(wa->mar_file, l.radius_data + bit / 8, &byte, 1);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            loaded = bit / 8;
        }
        *value = byte >> (bit % 8) & 1;
        ++bit;
        return MDB_STATUS_SUCCESS;
    };
    std::uint64_t value = 0;
    bool present = false;
    // Each entry is one flag bit, followed by radius_bits of value, lowest bit first, only if the
    // flag is 1. The 64-bit counter cannot wrap on a large entry number.
    for (std::uint64_t i = 0; i <= entry; ++i)
    {
        std::uint32_t flag = 0;
        int status = next_bit(&flag);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        present = flag == 1;
        value = 0;
        for (std::uint32_t b = 0; present && b < l.radius_bits; ++b)
        {
            std::uint32_t one = 0;
            status = next_bit(&one);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            value |= std::uint64_t{one} << b;
        }
    }
    if (!present)
    {
        *radius = 255;
        return MDB_STATUS_SUCCESS;
    }
    // Scales the value to at most 255 - radius_scale. With 4 bits and a scale byte of 55, 15 gives
    // 200, 6 gives 80, and 0 counts as 1 and gives 13.
    const std::uint64_t top = (std::uint64_t{1} << l.radius_bits) - 1;
    *radius = static_cast<std::uint8_t>(std::max<std::uint64_t>(1, value) *
                                        (255u - l.radius_scale) / top);
    return MDB_STATUS_SUCCESS;
}
