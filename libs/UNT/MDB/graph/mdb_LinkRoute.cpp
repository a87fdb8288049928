/*
 * Reads a road link's classes, flags, guidance bits, rush-hour categories and nodes from one of
 * two storage formats, with a non-zero value67_size selecting format 2. In the classic format
 * LinkRouteFind leads from the link header to a record in section 2 of the node file, whose first
 * byte tells which parts follow; in format 2 the link is located by block and index, and its entry
 * is read from the routing graph. The node walk keeps its bitmap position, last node and graph in
 * an object owned by the caller, must begin with mdb_get_1st_lnk_node, and carries the functions
 * that relate nodes to segment points.
 */
#include "UNT/MDB/graph/mdb_LinkRoute.h"

#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"
#include "UNT/MDB/graph/mdb_RteGeom.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace
{
// Marks a missing id. In a node walk it comes together with a success status and means that the
// segment point is not a node.
constexpr std::uint32_t gcLinkRouteNone = 0xFFFFFFFF;

// The classic routing record of a link: its file position, the end of the road-data section
// and the pointer flags.
struct LinkRouteRecord_t
{
    std::uint32_t position;
    // One past the last byte of the section, not of this record, whose own length is not stored
    // here.
    std::uint32_t limit;
    // The byte in front of the record pointer in the network file: bits 0 and 1 give the pointer's
    // length, and bits 2 to 4 the road kind when the network flags declare it.
    std::uint8_t pointer_flags;
};

int LinkRouteRead(MDB_file_hndl_type file, std::uint64_t at, std::uint64_t limit, void* bytes,
                  std::uint32_t n)
{
    // The sum is formed in 64 bits and cannot wrap. A read may end exactly at the limit: two bytes
    // at 98 pass with limit 100, two bytes at 99 do not.
    if (at + n > limit)
        return MDB_STATUS_FAILURE;
    return mdb_fread(file, static_cast<std::int32_t>(at), bytes, n, nullptr);
}

int LinkRouteFind(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, LinkRouteRecord_t* r)
{
    const MDB_nod_wa_type& nod = wa->nod_wa;
    // A link without a routing record is no error: MDB_STATUS_NOTHING lets callers fall back to
    // values derived from the line type.
    if (!h->rte_rec_flag || !nod.nod_file)
        return MDB_STATUS_NOTHING;
    std::uint64_t at = h->adr_offset;
    // When the link carries address data, the routing pointer stands behind it, so the address
    // header has to be read for its length.
    if (h->adr_flag)
    {
        mdb_uadr_hdr_type address{gcLinkRouteNone, 0};
        const int status = mdb_seams().get_adr_hdr(wa, h, &address, nullptr, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        at += address.length;
    }
    const std::uint64_t net_limit = std::uint64_t{wa->net.road_offset} + wa->net.road_size;
    std::uint8_t b[5] = {};
    int status = LinkRouteRead(wa->net.net_file, at, net_limit, b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const unsigned code = b[0] & 3;
    if (code == 0)
        return MDB_STATUS_FAILURE;
    // Codes 1, 2 and 3 stand for pointers of 2, 3 and 4 bytes. The longest one and the code byte
    // fill b exactly.
    status = LinkRouteRead(wa->net.net_file, at + 1, net_limit, b + 1, code + 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t pointer = mdb_le(b + 1, code + 1);
    // The pointer counts from the start of section 2. This check covers the record's first byte
    // only; later reads are held to r->limit one by one.
    if (pointer >= nod.section2_size)
        return MDB_STATUS_FAILURE;
    r->position = nod.section2_offset + pointer;
    r->limit = nod.section2_offset + nod.section2_size;
    r->pointer_flags = b[0];
    return MDB_STATUS_SUCCESS;
}

// The type of the link's first line at the current level (0 when it cannot be read).
std::uint16_t LinkRouteFirstType(MDB_work_area_tag_type* wa, const MDB_ulnk_hdr_type* h)
{
    // A type of 0 on failure is usable downstream: it gives road kind 0 and the default classes 4
    // and 0.
    std::uint32_t id = gcLinkRouteNone;
    if (mdb_lnk2line_id(wa, h->link_id, &id) != MDB_STATUS_SUCCESS)
        return 0;
    MDB_uline_type line{};
    MDB_init_line(&line, id);
    const int status = MDB_get_line(wa, &line, 0, nullptr);
    const std::uint16_t type = status == MDB_STATUS_SUCCESS ? line.ual.type : 0;
    // The type is copied out before the line data is freed, and the free runs whether or not the
    // line could be read.
    mdb_free_ual(&line.ual);
    return type;
}

// The node at every segment point of the link (all ones for non-nodes).
int LinkRouteAllNodes(MDB_work_area_tag_type* wa, const MDB_ulnk_hdr_type* h,
                      std::vector<std::uint32_t>* nodes)
{
    // The position in the vector equals the segment point number, so non-nodes must be stored as
    // well. A link without nodes gives an empty vector and success.
    mdb_lnk_node_walk_type walk{};
    std::uint32_t node = gcLinkRouteNone;
    int status = mdb_get_1st_lnk_node(wa, h, &walk, &node);
    for (; status == MDB_STATUS_SUCCESS; status = mdb_get_nxt_lnk_node(wa, &walk, &node))
        nodes->push_back(node);
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}
// The attributes of a format-2 link from its entry in its link block.
int LinkRouteFrmt2(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, std::uint16_t segment,
                   MDB_lnk_rte_info_ex_wa_t* a)
{
    // Locating comes first, because the block and the entry are then looked up by h->link_block
    // and h->link_index.
    int status = mdb_lnk_locate_frmt2(wa, h);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rte_nod_wa_type graph{wa};
    status = mdb_seams().open_rte_nod_work_area(wa, &graph);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rte_node_block_type block{};
    status = mdb_seams().get_blk_from_ndx_frmt2(&graph, h->link_block, &block);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rte_link_info_frmt2_type entry{};
    status = mdb_seams().get_link_info_frmt2(&graph, &block, h->link_index, &entry);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Most attributes are cut from this word. The low byte 0x2B, for example, gives speed class 3,
    // special_road 1, road class 2 and flag_w7 0.
    const std::uint32_t w = entry.link_flags;
    const auto bit = [w](unsigned n) { return static_cast<std::uint8_t>(w >> n & 1); };
    a->road_class = w >> 4 & 7;
    a->speed_class = w & 7;
    a->value_w8 = w >> 8 & 7;
    a->flag_w11 = bit(11);
    a->flag_w13 = bit(13);
    a->flag_w26 = bit(26);
    a->flag_w27 = bit(27);
    a->flag_w28 = bit(28);
    a->flag_w30 = bit(30);
    a->value_e0 = entry.link_flags2 & 3;
    a->flag_w12 = bit(12);
    a->flag_w14 = bit(14);
    a->special_road = bit(3);
    a->flag_w7 = bit(7);
    a->flag_w24 = bit(24);
    a->flag_w21 = bit(21);
    a->flag_w22 = bit(22);
    // Bit 4 of the block's flags inverts this bit for all entries of the block: when it is set, an
    // entry bit of 0 is reported as 1.
    a->flag_w20 = static_cast<std::uint8_t>(bit(20) ^ (block.flags >> 4 & 1));
    a->flag_w29 = bit(29);
    a->flag_w23 = bit(23);
    a->link_value = entry.prfrd_mask;
    a->link_bytes[0] = entry.veh_mod_ndx;
    a->link_bytes[1] = entry.act_ndx;
    a->link_bytes[2] = entry.link_flags3;
    a->link_bytes[3] = entry.link_byte;
    a->flag_e2 = entry.link_flags2 >> 2 & 1;
    a->flag_e3 = entry.link_flags2 >> 3 & 1;
    a->flag_e4 = entry.link_flags2 >> 4 & 1;
    a->node_value = entry.link_word;
    std::uint32_t position = 0;
    std::uint8_t size = 0;
    status = MDB_get_seg_guidance_offset(wa, h, &position, &size, nullptr);
    // A size of 0 means that the link has no guidance data; guidance_attrs then keeps the 0 that
    // MDB_get_lnk_rte_info_ex2 set.
    if (status == MDB_STATUS_SUCCESS && size != 0)
        status = MDB_get_seg_guidance_attrs(wa, position, size, segment, &a->guidance_attrs);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (a->road_kind)
    {
        *a->road_kind = h->road_flag4;
        // The header's value stands unless the graph supplies a line type with a kind of its own.
        // A failed type lookup is ignored, since a usable value is already in place.
        std::uint16_t type = 0;
        if (mdb_seams().find_link_type_frmt2(&graph, &block, h->link_index, &type) ==
                MDB_STATUS_SUCCESS &&
            mdb_road_kind_of_type(type) != 0)
            *a->road_kind = mdb_road_kind_of_type(type);
    }
    if (a->both_ends)
    {
        // The first and the last segment points are both nodes.
        std::uint32_t node = 0xFFFFFFFF;
        bool first = false, last = false;
        MDB_rte_road_nodes_type road{};
        road.road_ref = h->link_id;
        road.blk_ndx = h->link_block;
        road.link_ndx = h->link_index;
        status = mdb_seams().rte_get_1st_node_frmt2(wa, &road, &node);
        first = status == MDB_STATUS_SUCCESS && node != 0xFFFFFFFF;
        // At most one node per possible segment point.
        for (unsigned k = 0; status == MDB_STATUS_SUCCESS && k < 0x10000; ++k)
        {
            // The value is taken before the next point is fetched, so at the end of the walk it
            // describes the last point read.
            last = node != 0xFFFFFFFF;
            status = mdb_seams().rte_get_nxt_node_frmt2(wa, &road, &node);
        }
        *a->both_ends = first && last;
        // MDB_STATUS_NOTHING is the normal end of the walk, not a failure.
        if (status != MDB_STATUS_NOTHING && status != MDB_STATUS_SUCCESS)
            return status;
    }
    return MDB_STATUS_SUCCESS;
}

// The routing graph declares rush-hour categories in its blocks.
constexpr std::uint32_t gcLinkRouteRushHourFlag = 1u << 14;

// The rush-hour categories of entry i of a routing graph block. Format-2 entries hold them as
// two 3-bit fields, least significant bit first, after the entry's leading bits; classic
// entries in the low 6 bits of one byte.
int LinkRouteRushEntry(MDB_work_area_tag_type* wa, const MDB_rte_nod_wa_type& graph,
                       const MDB_rte_node_block_type& block, std::uint32_t i, std::uint8_t* c1,
                       std::uint8_t* c2)
{
    // Entry numbers are checked against the block's own count, since the offset computed from i
    // would otherwise reach into other data.
    if (i >= block.counts[0])
        return MDB_STATUS_FAILURE;
    // With the shift held to 31, a 32-bit offset still fits into 64 bits, whatever shift the graph
    // declares.
    const std::uint64_t start = std::uint64_t{block.offset}
                                << std::min<unsigned>(graph.block_shift, 31);
    // No section end is applied here; the bound is the largest position that the signed argument
    // of mdb_fread can hold.
    const std::uint64_t limit = 0x7FFFFFFF;
    std::uint8_t b[2] = {};
    if (wa->net.value67_size != 0)
    {
        // The fields do not start on a byte boundary: the position is counted in bits and split
        // into a byte offset and a remainder below. Bit 11 of the layout adds one byte to the
        // offset and as many bits as further_value needs.
        std::uint64_t bit = std::uint64_t{i} * block.entry_bits + (block.layout >> 2 & 0x1F) + 20;
        const unsigned further = block.layout >> 11 & 1;
        if (further)
            bit += static_cast<unsigned>(std::bit_width(block.further_value));
        const std::uint64_t at = start + bit / 8 + further + graph.table_offset + 19;
        const int status = LinkRouteRead(wa->nod_wa.nod_file, at, limit, b, 2);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Two bytes are read because the six bits may cross a byte boundary. With a remainder of
        // 5, c1 comes from bits 5 to 7 and c2 from bits 8 to 10.
        const std::uint32_t value = (b[0] | std::uint32_t{b[1]} << 8) >> (bit % 8);
        *c1 = value & 7;
        *c2 = value >> 3 & 7;
        return MDB_STATUS_SUCCESS;
    }
    // Classic entries have a fixed stride of record_size, so one byte is enough: 0x1D gives the
    // categories 5 and 3.
    const std::uint64_t at = ((wa->nod_wa.flags & 4) ? 14 : 13) +
                             std::uint64_t{graph.table_offset} + start +
                             std::uint64_t{i} * graph.record_size;
    const int status = LinkRouteRead(wa->nod_wa.nod_file, at, limit, b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *c1 = b[0] & 7;
    *c2 = b[0] >> 3 & 7;
    return MDB_STATUS_SUCCESS;
}

// The rush-hour categories of a link from the routing graph: format 2 from the link's entry in
// its block, classic from the entry of the link's first node (at segment point 0, else 1).
int LinkRouteRushHour(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, std::uint8_t* c1,
                      std::uint8_t* c2)
{
    const bool frmt2 = wa->net.value67_size != 0;
    std::uint32_t node = gcLinkRouteNone;
    if (frmt2)
    {
        const int status = mdb_lnk_locate_frmt2(wa, h);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    else
    {
        mdb_lnk_node_walk_type walk{};
        int status = mdb_get_1st_lnk_node(wa, h, &walk, &node);
        // A single further point is tried. If neither point 0 nor point 1 is a node, the answer is
        // MDB_STATUS_NOTHING, and MDB_get_lnk_rush_hour_info keeps the speed class for both
        // categories.
        if (status == MDB_STATUS_SUCCESS && node == gcLinkRouteNone)
            status = mdb_get_nxt_lnk_node(wa, &walk, &node);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (node == gcLinkRouteNone)
            return MDB_STATUS_NOTHING;
    }
    MDB_rte_nod_wa_type graph{wa};
    int status = mdb_seams().open_rte_nod_work_area(wa, &graph);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rte_node_block_type block{};
    if (frmt2)
    {
        status = mdb_seams().get_blk_from_ndx_frmt2(&graph, h->link_block, &block);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        return LinkRouteRushEntry(wa, graph, block, h->link_index, c1, c2);
    }
    MDB_adj_node_info_type adjacencies[gcMdbAdjCapacity] = {};
    std::uint16_t count = 0;
    status =
        mdb_seams().get_node_adj_list(&graph, node, adjacencies, 0, &count, nullptr, h->link_id, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (count == 0)
        return MDB_STATUS_NOTHING;
    // The node's information is needed for two things: it names the block and gives the index of
    // the node's entry in it.
    MDB_rte_node_info_type info{node, 0, 0, 0};
    status = mdb_seams().get_node_info(&graph, &block, &info);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return LinkRouteRushEntry(wa, graph, block, info.index, c1, c2);
}
} // namespace

// Zero means that the type implies no kind; LinkRouteFrmt2 then keeps the value from the link
// header.
std::uint8_t mdb_road_kind_of_type(std::uint16_t type)
{
    switch (type)
    {
    case 27:
        return 4;
    case 12:
        return 2;
    case 8:
    case 9:
        return 3;
    default:
        return 0;
    }
}

void mdb_dflt_lnk_classes(std::uint16_t type, std::uint8_t* road_class, std::uint8_t* speed_class)
{
    struct Classes_t
    {
        std::uint8_t road, speed;
    };
    // Indexed by line type, road class first: type 1 gives road class 4 and speed class 6. Types
    // from 13 on have no row and get 4 and 0.
    static constexpr Classes_t byType[13] = {{4, 0}, {4, 6}, {3, 5}, {2, 4}, {2, 4}, {1, 3}, {0, 2},
                                             {0, 1}, {4, 1}, {4, 5}, {0, 1}, {4, 6}, {4, 1}};
    const Classes_t c = type < 13 ? byType[type] : Classes_t{4, 0};
    if (road_class)
        *road_class = c.road;
    if (speed_class)
        *speed_class = c.speed;
}

int MDB_get_lnk_rte_info(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, std::uint8_t* road_class,
                         std::uint8_t* speed_class, std::uint8_t* road_kind,
                         std::uint8_t* both_ends, std::uint8_t* special_road)
{
    if (!wa || !h)
        return MDB_STATUS_FAILURE;
    // These three are cleared up front, so they hold 0 if a later step fails. Any output pointer
    // may be null.
    for (std::uint8_t* out : {road_kind, both_ends, special_road})
        if (out)
            *out = 0;
    if (wa->net.value67_size != 0)
    {
        // Format 2 hands over to the extended function with the caller's two pointers. The classes
        // are copied out even when it fails, as whatever it had set by then, or 0.
        MDB_lnk_rte_info_ex_wa_t a{};
        a.road_kind = road_kind;
        a.both_ends = both_ends;
        const int status = MDB_get_lnk_rte_info_ex2(wa, h, 0, &a);
        if (road_class)
            *road_class = a.road_class;
        if (speed_class)
            *speed_class = a.speed_class;
        if (special_road)
            *special_road = a.special_road;
        return status;
    }
    LinkRouteRecord_t r{};
    int status = LinkRouteFind(wa, h, &r);
    // MDB_STATUS_NOTHING passes on purpose: kind, special_road and classes can still be given
    // without a record.
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
        return status;
    // The kind stored with the record pointer is used only if the network flags declare it;
    // otherwise it follows from the type of the link's first line.
    if (road_kind)
        *road_kind = status == MDB_STATUS_SUCCESS && (wa->net.net_flags & 1)
                         ? static_cast<std::uint8_t>(r.pointer_flags >> 2 & 7)
                         : mdb_road_kind_of_type(LinkRouteFirstType(wa, h));
    if (special_road)
        *special_road = h->special_road;
    if (status == MDB_STATUS_NOTHING)
    {
        // With no class asked for there is nothing left to derive, but road_kind and special_road
        // have been filled by then.
        if (!road_class && !speed_class)
            return MDB_STATUS_NOTHING;
        mdb_dflt_lnk_classes(LinkRouteFirstType(wa, h), road_class, speed_class);
        return MDB_STATUS_SUCCESS;
    }
    std::uint8_t b[6] = {};
    const MDB_file_hndl_type file = wa->nod_wa.nod_file;
    // The first record byte holds the node-data mark in bit 0, the speed class in bits 1 to 3, the
    // road class in bits 4 to 6 and the guidance mark in bit 7. For example, 0x35 means node data,
    // speed class 2, road class 3 and no guidance.
    status = LinkRouteRead(file, r.position, r.limit, b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (speed_class)
        *speed_class = b[0] >> 1 & 7;
    if (road_class)
        *road_class = b[0] >> 4 & 7;
    if (both_ends && (b[0] & 1))
    {
        // The five bytes are the 3-byte first node and the 2-byte count of segment points. A
        // bitmap with one bit per point follows at offset 6.
        status = LinkRouteRead(file, r.position + 1, r.limit, b + 1, 5);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t count = b[4] | std::uint32_t{b[5]} << 8;
        if (count == 0)
            return MDB_STATUS_SUCCESS;
        std::uint8_t last = 0;
        // With 10 points the last one is bit 1 of bitmap byte 1. Only the two outer bytes are
        // read, not the whole map.
        const std::uint32_t last_byte = (count - 1) / 8;
        status = LinkRouteRead(file, std::uint64_t{r.position} + 6 + last_byte, r.limit, &last, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // With up to 8 points both ends lie in the same byte, and the second read is saved.
        std::uint8_t first = last;
        if (last_byte != 0)
        {
            status = LinkRouteRead(file, r.position + 6, r.limit, &first, 1);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        *both_ends = (first & 1) && (last >> ((count - 1) % 8) & 1);
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lnk_rte_info_ex(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h,
                            MDB_lnk_rte_info_ex_wa_t* a)
{
    return MDB_get_lnk_rte_info_ex2(wa, h, 0, a);
}

int MDB_get_lnk_rte_info_ex2(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h,
                             std::uint16_t segment, MDB_lnk_rte_info_ex_wa_t* a)
{
    if (!wa || !h || !a)
        return MDB_STATUS_FAILURE;
    // The structure is both input and output: the two pointers belong to the caller and must
    // survive the clearing, while all other fields start from 0.
    std::uint8_t* const kind = a->road_kind;
    std::uint8_t* const both = a->both_ends;
    *a = {};
    a->road_kind = kind;
    a->both_ends = both;
    // This function and MDB_get_lnk_rte_info call each other, but in opposite formats: format 2 is
    // finished here and classic links go there. Both must test the same condition, or the calls
    // would not end.
    if (wa->net.value67_size != 0)
        return LinkRouteFrmt2(wa, h, segment, a);
    int status =
        MDB_get_lnk_rte_info(wa, h, &a->road_class, &a->speed_class, kind, both, &a->special_road);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    a->flag_w12 = h->road_flag1;
    a->flag_w14 = h->road_flag2;
    a->value_w8 = 7;
    // The first routing node's adjacency for this link gives bit 7 and the node value.
    mdb_lnk_node_walk_type walk{};
    std::uint32_t node = gcLinkRouteNone;
    status = mdb_get_1st_lnk_node(wa, h, &walk, &node);
    // Points that are not nodes are passed over, however many there are.
    while (status == MDB_STATUS_SUCCESS && node == gcLinkRouteNone)
        status = mdb_get_nxt_lnk_node(wa, &walk, &node);
    // A link without nodes has no adjacency to ask; the attributes set so far are the complete
    // answer.
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rte_nod_wa_type graph{wa};
    status = mdb_seams().open_rte_nod_work_area(wa, &graph);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_adj_node_info_type adjacencies[gcMdbAdjCapacity] = {};
    std::uint16_t count = 0;
    status =
        mdb_seams().get_node_adj_list(&graph, node, adjacencies, 0, &count, nullptr, h->link_id, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (count != 0)
    {
        // Ten bits of adj_flags form the low part and six bits of link_attr2 the high part: parts
        // of 5 and 1 make 5 + 1024 = 1029.
        a->node_value = static_cast<std::uint16_t>((adjacencies[0].adj_flags >> 17 & 0x3FF) |
                                                   (adjacencies[0].link_attr2 & 0x3F) << 10);
        a->flag_w7 = adjacencies[0].adj_flags >> 27 & 1;
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_get_lnk_nodes_offset(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h,
                             std::uint32_t* offset, std::uint32_t* limit)
{
    if (!wa || !h || !offset || !limit)
        return MDB_STATUS_FAILURE;
    // Both outputs stay untouched unless the record was found. The limit is the end of the whole
    // section, so the record's own length must come from its contents.
    LinkRouteRecord_t r{};
    const int status = LinkRouteFind(wa, h, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *offset = r.position;
    *limit = r.limit;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_seg_guidance_offset(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h,
                                std::uint32_t* position, std::uint8_t* size_code,
                                std::uint8_t* second)
{
    if (!wa || !h || !position || !size_code)
        return MDB_STATUS_FAILURE;
    *position = 0;
    *size_code = 0;
    if (second)
        *second = 0;
    // In format 2 the header already carries the answer, and no file is read.
    if (wa->net.value67_size != 0)
    {
        *position = h->guidance_offset;
        *size_code = h->guidance_size;
        if (second)
            *second = h->opt_offsets[0] != 0;
        return MDB_STATUS_SUCCESS;
    }
    LinkRouteRecord_t r{};
    int status = LinkRouteFind(wa, h, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_file_hndl_type file = wa->nod_wa.nod_file;
    std::uint8_t b[6] = {};
    status = LinkRouteRead(file, r.position, r.limit, b, 1);
    // With bit 7 clear the link has no guidance data: the result is success with position 0 and
    // size code 0, so callers must test the size code before using the position.
    if (status != MDB_STATUS_SUCCESS || (b[0] & 0x80) == 0)
        return status;
    std::uint64_t at = r.position + 1;
    if (b[0] & 1)
    {
        status = LinkRouteRead(file, at, r.limit, b + 1, 5);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Skips the five fixed bytes and the bitmap, rounded up to whole bytes: 12 points take 12
        // / 8 = 1 byte plus 1 for the remainder, 7 bytes in all.
        at += 5 + (std::uint32_t{b[4]} | std::uint32_t{b[5]} << 8) / 8 + ((b[4] & 7) != 0 ? 1 : 0);
    }
    std::uint8_t extra = 0;
    // This byte marks up to two optional blocks in bits 0 and 1, which lie in front of the
    // guidance data, and holds the size code in bits 2 and 3.
    status = LinkRouteRead(file, at++, r.limit, &extra, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    for (unsigned block = 0; block < 2; ++block)
        if (extra & (1u << block))
        {
            std::uint8_t v[4] = {};
            status = LinkRouteRead(file, at, r.limit, v, 1);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // Each block starts with its own length, whose first byte tells how many bytes the
            // length takes. It is then read again in full; unread bytes of v stay 0, so taking
            // four bytes as the value works for shorter lengths too.
            const std::uint8_t length = mdb_var_sz_len(v[0]);
            status = LinkRouteRead(file, at, r.limit, v, length);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            at += length + std::uint64_t{mdb_var_sz_value(mdb_le(v, 4))};
        }
    if (at > r.limit)
        return MDB_STATUS_FAILURE;
    *size_code = extra >> 2 & 3;
    if (second)
        *second = extra & 1;
    *position = static_cast<std::uint32_t>(at);
    return MDB_STATUS_SUCCESS;
}

int MDB_get_seg_guidance_attrs(MDB_work_area_tag_type* wa, std::uint32_t position,
                               std::uint8_t size_code, std::uint16_t segment,
                               std::uint8_t* attributes)
{
    if (!wa || !attributes)
        return MDB_STATUS_FAILURE;
    *attributes = 0;
    // Codes 1 and 2 mean a single entry of that many bytes, code 3 a list. Code 0 is refused, so
    // callers must handle a link without guidance themselves.
    if (size_code == 0 || size_code > 3)
        return MDB_STATUS_FAILURE;
    const bool frmt2 = wa->net.value67_size != 0;
    const MDB_file_hndl_type file = frmt2 ? wa->net.net_file : wa->nod_wa.nod_file;
    const std::uint64_t limit =
        frmt2 ? std::uint64_t{wa->net.value67_offset} + wa->net.value67_size
              : std::uint64_t{wa->nod_wa.section2_offset} + wa->nod_wa.section2_size;
    // A read that finds nothing means no attributes.
    const auto read = [&](std::uint64_t at, std::uint8_t* bytes, std::uint32_t n)
    {
        const int status = LinkRouteRead(file, at, limit, bytes, n);
        return status;
    };
    std::uint8_t b[8] = {};
    int status = MDB_STATUS_SUCCESS;
    if (size_code != 3)
    {
        status = read(position, b, size_code);
        if (status != MDB_STATUS_SUCCESS)
            return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
        const std::uint32_t value = mdb_le(b, size_code);
        // The low half of the entry is the segment number, 4 or 8 bits wide. An entry for another
        // segment means that this one has no attributes, which is a success.
        if ((value & ((1u << (4 * size_code)) - 1)) != segment)
            return MDB_STATUS_SUCCESS;
        // Two-byte entries hold the attributes as they are, while one-byte entries spread four
        // bits to positions 0, 3, 4 and 5. The byte 0x93 is for segment 3 and gives attributes
        // 0x21.
        if (size_code == 2)
            *attributes = static_cast<std::uint8_t>(value >> 8);
        else
            *attributes = static_cast<std::uint8_t>((value >> 4 & 1) | (value >> 5 & 1) << 3 |
                                                    (value >> 6 & 1) << 4 | (value >> 7 & 1) << 5);
        return MDB_STATUS_SUCCESS;
    }
    std::uint64_t at = position;
    status = read(at, b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
    const std::uint8_t length_bytes = mdb_var_sz_len(b[0]);
    status = read(at, b, length_bytes);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t length = mdb_var_sz_value(mdb_le(b, 4));
    at += length_bytes;
    const std::uint64_t end = at + length;
    // The list must end within the section and be long enough for its 2-byte descriptor, which
    // also keeps the subtraction for the count below from going under zero.
    if (end > limit || length < 2)
        return MDB_STATUS_FAILURE;
    status = read(at, b, 2);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    at += 2;
    // Bits 0 to 2 give the index width less 3, bits 3 and 4 the entry size less 1, bit 5 tells
    // that a count follows, and bits 6 to 13 tell which attributes the entries carry. The
    // descriptor 0x0249 means a 4-bit index, 2-byte entries, no count, and attributes 0 and 3.
    const std::uint32_t descriptor = b[0] | std::uint32_t{b[1]} << 8;
    const unsigned index_bits = (descriptor & 7) + 3;
    std::uint32_t entry_size = (descriptor >> 3 & 3) + 1;
    const std::uint8_t carried = static_cast<std::uint8_t>(descriptor >> 6);
    std::uint32_t count = 0;
    if (descriptor & 0x20)
    {
        status = read(at, b, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The low bit tells whether the count takes one byte or two: 0x0A is 5 entries, and the
        // bytes 0x91 0x01 are 0x0191 >> 1 = 200.
        if (b[0] & 1)
        {
            status = read(at, b, 2);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            count = (b[0] | std::uint32_t{b[1]} << 8) >> 1;
            at += 2;
        }
        else
        {
            count = b[0] >> 1;
            at += 1;
        }
    }
    // The largest size code does not mean four bytes but that the real size follows in a byte of
    // its own. That size is a divisor below, so 0 is refused.
    const bool size_byte = entry_size == 4;
    if (size_byte)
    {
        status = read(at, b, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        entry_size = b[0];
        at += 1;
        if (entry_size == 0)
            return MDB_STATUS_FAILURE;
    }
    // Without a stored count the rest of the list is divided by the entry size, and a remainder is
    // dropped: length 11 with 2-byte entries gives 9 / 2 = 4.
    if ((descriptor & 0x20) == 0)
        count = (length - 2 - (size_byte ? 1 : 0)) / entry_size;
    // The entries must lie within the guidance data.
    if (at + std::uint64_t{count} * entry_size > end)
        return MDB_STATUS_FAILURE;
    // Attributes are taken from the first four bytes at most, but the loop still moves on by the
    // full entry size.
    const std::uint32_t read_size = std::min<std::uint32_t>(entry_size, 4);
    for (std::uint32_t i = 0; i < count; ++i, at += entry_size)
    {
        status = read(at, b, read_size);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t entry = mdb_le(b, read_size);
        const std::uint32_t index = entry & ((1u << index_bits) - 1);
        // The search relies on ascending indexes: the first one above the segment proves that the
        // segment has no entry.
        if (index > segment)
            return MDB_STATUS_SUCCESS;
        if (index != segment)
            continue;
        // The attribute bits are packed behind the index without gaps for those not carried. With
        // the descriptor 0x0249, the entry 0x0025 has index 5, bit 4 clear for attribute 0 and bit
        // 5 set for attribute 3, so the result is 0x08. The test against 32 keeps the shift
        // defined.
        unsigned bit = index_bits;
        for (unsigned j = 0; j < 8; ++j)
            if (carried >> j & 1)
            {
                if (bit < 32 && (entry >> bit & 1))
                    *attributes = static_cast<std::uint8_t>(*attributes | 1u << j);
                ++bit;
            }
        return MDB_STATUS_SUCCESS;
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lnk_rush_hour_info(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h,
                               std::uint8_t* category1, std::uint8_t* category2)
{
    if (!wa || !h || !category1 || !category2)
        return MDB_STATUS_FAILURE;
    // The speed class is the default for both categories and remains in place when the graph
    // declares no rush-hour data or has none for this link.
    std::uint8_t speed = 0;
    if (MDB_get_lnk_rte_info(wa, h, nullptr, &speed, nullptr, nullptr, nullptr) !=
        MDB_STATUS_SUCCESS)
        return MDB_STATUS_FAILURE;
    *category1 = speed;
    *category2 = speed;
    if ((wa->nod_wa.flags & gcLinkRouteRushHourFlag) == 0)
        return MDB_STATUS_SUCCESS;
    std::uint8_t c1 = speed, c2 = speed;
    const int status = LinkRouteRushHour(wa, h, &c1, &c2);
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    *category1 = c1;
    *category2 = c2;
    // On a failure the outputs still hold the speed class, since LinkRouteRushEntry writes its
    // categories only when its read has succeeded.
    return status;
}

int mdb_get_1st_lnk_node(MDB_work_area_tag_type* wa, const MDB_ulnk_hdr_type* h,
                         mdb_lnk_node_walk_type* walk, std::uint32_t* node)
{
    if (!wa || !h || !walk || !node)
        return MDB_STATUS_FAILURE;
    *node = gcLinkRouteNone;
    *walk = {};
    // The walk keeps its own copy of the header, so the caller's header may change or go away
    // between steps.
    walk->header = *h;
    walk->last_node = gcLinkRouteNone;
    walk->first_node = gcLinkRouteNone;
    LinkRouteRecord_t r{};
    int status = LinkRouteFind(wa, &walk->header, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t b[6] = {};
    status = LinkRouteRead(wa->nod_wa.nod_file, r.position, r.limit, b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if ((b[0] & 1) == 0)
        return MDB_STATUS_NOTHING;
    status = LinkRouteRead(wa->nod_wa.nod_file, r.position + 1, r.limit, b + 1, 5);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The record gives the node id of the first node only. Later ones are marked in the bitmap and
    // must be found through the routing graph.
    walk->first_node = mdb_le(b + 1, 3);
    walk->count = static_cast<std::uint16_t>(b[4] | b[5] << 8);
    walk->position = r.position + 6;
    walk->limit = r.limit;
    // The whole bitmap lies within the section.
    if (std::uint64_t{walk->position} + (walk->count + 7u) / 8 > r.limit)
        return MDB_STATUS_FAILURE;
    // The first call already delivers segment point 0, which may be a non-node: success with all
    // ones in *node is a normal result here.
    return mdb_get_nxt_lnk_node(wa, walk, node);
}

int mdb_get_nxt_lnk_node(MDB_work_area_tag_type* wa, mdb_lnk_node_walk_type* walk,
                         std::uint32_t* node)
{
    if (!wa || !walk || !node)
        return MDB_STATUS_FAILURE;
    *node = gcLinkRouteNone;
    if (walk->counter >= walk->count)
        return MDB_STATUS_NOTHING;
    // A bitmap byte serves eight points and is kept in the walk, so the file is read at points 0,
    // 8, 16 and so on.
    if (walk->counter % 8 == 0)
    {
        const int status =
            LinkRouteRead(wa->nod_wa.nod_file, walk->position, walk->limit, &walk->bitmap_byte, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        ++walk->position;
    }
    const bool is_node = (walk->bitmap_byte >> (walk->counter % 8) & 1) != 0;
    // The point counts as used before the graph is asked, so a later failure does not make the
    // walk repeat it.
    ++walk->counter;
    if (!is_node)
        return MDB_STATUS_SUCCESS;
    // The first marked point takes its id from the record, so a link with a single node needs no
    // graph at all.
    if (walk->last_node == gcLinkRouteNone)
    {
        *node = walk->last_node = walk->first_node;
        return MDB_STATUS_SUCCESS;
    }
    // The graph is opened when the second node is reached and then stays open in the walk for the
    // remaining steps.
    if (!walk->graph_open)
    {
        walk->graph.work_area = wa;
        const int status = mdb_seams().open_rte_nod_work_area(wa, &walk->graph);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        walk->graph_open = 1;
    }
    MDB_adj_node_info_type adjacencies[gcMdbAdjCapacity] = {};
    std::uint16_t count = 0;
    const int status = mdb_seams().get_node_adj_list(&walk->graph, walk->last_node, adjacencies, 0,
                                                     &count, nullptr, walk->header.link_id, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t found = gcLinkRouteNone;
    // From the last node, the adjacency with bit 2 set leads onward along the link; if several
    // qualify, the last one is taken. The count is cut to the array's capacity.
    for (std::uint16_t i = 0; i < std::min(count, gcMdbAdjCapacity); ++i)
        if (adjacencies[i].adj_flags & 4)
            found = adjacencies[i].node_id;
    // The bitmap promised another node here, so a graph without one contradicts it and the walk
    // fails.
    if (found == gcLinkRouteNone)
        return MDB_STATUS_FAILURE;
    *node = walk->last_node = found;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lnk_seg_nodes(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, std::uint16_t first,
                          std::uint16_t last, std::uint32_t* before, std::uint32_t* after)
{
    if (!wa || !h || !before || !after || last < first)
        return MDB_STATUS_FAILURE;
    *before = *after = gcLinkRouteNone;
    // Point 0 cannot serve as the end of a segment: for first = last = 0 the search for the
    // following node starts at point 1.
    const std::uint16_t from = std::max<std::uint16_t>(last, 1);
    mdb_lnk_node_walk_type walk{};
    std::uint32_t node = gcLinkRouteNone;
    int status = mdb_get_1st_lnk_node(wa, h, &walk, &node);
    // k counts segment points, including non-nodes. With nodes at points 0, 3 and 7, first = 1 and
    // last = 5, the results are the nodes at 0 and at 7.
    for (std::uint32_t k = 0; status == MDB_STATUS_SUCCESS;
         ++k, status = mdb_get_nxt_lnk_node(wa, &walk, &node))
    {
        if (node == gcLinkRouteNone)
            continue;
        if (k <= first)
            *before = node;
        if (k >= from)
        {
            *after = node;
            break;
        }
    }
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
        return status;
    // Both neighbours are required, so a link whose nodes end before last gives a failure,
    // although *before may be filled.
    return *before == gcLinkRouteNone || *after == gcLinkRouteNone ? MDB_STATUS_FAILURE
                                                                   : MDB_STATUS_SUCCESS;
}

int MDB_lnk_all_seg_nodes(MDB_work_area_tag_type* wa, std::uint32_t link_id, std::uint16_t first,
                          std::uint16_t last, std::uint32_t* nodes, std::uint16_t* count,
                          std::uint16_t capacity, bool skip_missing)
{
    if (!wa || !nodes || !count || capacity == 0 || last < first)
        return MDB_STATUS_FAILURE;
    *count = 0;
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    if (MDB_get_lnk_hdr(wa, &h, 0) != MDB_STATUS_SUCCESS)
        return MDB_STATUS_FAILURE;
    std::vector<std::uint32_t> points;
    const int status = LinkRouteAllNodes(wa, &h, &points);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Points behind the end of the link read as missing, so the code below may run past the end
    // without a test of its own.
    const auto at = [&](std::uint32_t k)
    { return k < points.size() ? points[k] : gcLinkRouteNone; };
    std::uint16_t used = 0;
    nodes[used++] = at(0);
    // The first entry moves up to point first. With skip_missing it stops at the nearest real node
    // at or before that point.
    for (std::uint32_t k = 1; k <= first && k < points.size(); ++k)
        if (!skip_missing || at(k) != gcLinkRouteNone)
            nodes[0] = at(k);
    std::uint32_t k = first + 1u;
    // Copies the points between first and last and keeps one slot free for the closing entry. With
    // capacity 1 the loop and the closing entry are both left out.
    for (; k + 1 <= last && used < capacity - 1; ++k)
        nodes[used++] = at(k);
    if (used < capacity)
    {
        std::uint32_t next = at(k);
        // With skip_missing the closing entry may come from beyond last: the search goes on to the
        // next real node, or to the end of the link.
        for (std::uint32_t j = k; skip_missing && next == gcLinkRouteNone && j < points.size(); ++j)
            next = at(j);
        nodes[used++] = next;
        *count = used;
    }
    else
        *count = capacity;
    // Status 2 reports a shortened list. From first = 2 to last = 6 there are five points; with
    // capacity 3 and no skipping, points 2, 3 and 4 are returned.
    return capacity < last - first + 1u ? 2 : MDB_STATUS_SUCCESS;
}

int MDB_get_node_segpoint_idx(MDB_work_area_tag_type* wa, std::uint32_t node_id,
                              MDB_ulnk_hdr_type* h, std::uint16_t* segpoint, std::uint16_t* ordinal)
{
    if (!wa || !h || !segpoint)
        return MDB_STATUS_FAILURE;
    // The segment point counts all points, the ordinal only the nodes passed before the match.
    // node_id must be a real id, since all ones would match any point that is not a node. If the
    // node is not on the link, the end of the walk is returned as MDB_STATUS_NOTHING.
    mdb_lnk_node_walk_type walk{};
    std::uint32_t node = gcLinkRouteNone;
    std::uint16_t nodes = 0;
    int status = mdb_get_1st_lnk_node(wa, h, &walk, &node);
    for (std::uint16_t k = 0; status == MDB_STATUS_SUCCESS;
         ++k, status = mdb_get_nxt_lnk_node(wa, &walk, &node))
    {
        if (node == node_id)
        {
            *segpoint = k;
            if (ordinal)
                *ordinal = nodes;
            return MDB_STATUS_SUCCESS;
        }
        if (node != gcLinkRouteNone)
            ++nodes;
    }
    return status;
}

int MDB_get_node_segpoint(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t point_cap,
                          MDB_rte_aseg_info_tag_type* info)
{
    if (!wa || !line || !info || info->link_id == gcLinkRouteNone ||
        info->node_id == gcLinkRouteNone)
        return MDB_STATUS_FAILURE;
    // The two ids are input fields of the same structure that receives the result, so they are
    // saved across the clearing.
    const std::uint32_t link_id = info->link_id, node_id = info->node_id;
    *info = {};
    info->link_id = link_id;
    info->node_id = node_id;
    info->reserved = gcLinkRouteNone;
    // Lines are read at the lowest resolution level, and the caller's level is put back after the
    // loop. Nothing in between may return early, or the work area would stay switched.
    const std::uint8_t level = wa->search.rsltn_level;
    wa->search.rsltn_level = wa->tre.min_level;
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    int status = MDB_get_lnk_hdr(wa, &h, 0);
    if (status == MDB_STATUS_SUCCESS)
        status =
            MDB_get_lnk_rte_info(wa, &h, nullptr, &info->speed_class, nullptr, nullptr, nullptr);
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_get_node_segpoint_idx(wa, node_id, &h, &info->segpoint, &info->ordinal);
    std::uint32_t seen = 0, distance = 0;
    bool found = false;
    for (std::uint16_t l = 0; status == MDB_STATUS_SUCCESS && !found; ++l)
    {
        // The added capacity flag has the lines deliver a mark in the lowest latitude bit, from
        // which the loop counts segment points.
        status = l == 0 ? MDB_get_lnk_1st_line(wa, &h, line, point_cap | gcMdbCapExtraInLat)
                        : MDB_get_lnk_next_line(wa, &h, line, point_cap | gcMdbCapExtraInLat);
        if (status != MDB_STATUS_SUCCESS)
            break;
        MDB_posn_list_type& p = line->ual.points;
        if (p.count == 0)
            continue;
        // The latitudes are halved before they are added, because their full sum could overflow 32
        // bits.
        std::int32_t middle = (p.items[0].lat >> 1) + (p.items[p.count - 1].lat >> 1);
        MDB_q31_type cosine = mdb_fxd_cos_s32(middle);
        if (cosine == 0)
            cosine = 1;
        const bool last_line = h.line_index >= h.line_count;
        for (std::uint32_t i = 0; i < p.count; ++i)
        {
            // The mark is read first and then removed, so that distances and the returned position
            // use the plain latitude.
            const bool marked = (p.items[i].lat & 1) != 0;
            p.items[i].lat &= ~1;
            // The link's final point counts as a segment point even without a mark, provided that
            // exactly one is still missing.
            if (marked || (last_line && i + 1 == p.count && seen + 1 == info->segpoint))
                ++seen;
            // Distance grows within a line only: the first point of a line adds nothing for the
            // step from the line before.
            if (i != 0)
                distance += mdb_seglen(p.items[i].lon - p.items[i - 1].lon,
                                       p.items[i].lat - p.items[i - 1].lat, cosine);
            // The very first point of the link can match segment point 0 alone; any other number
            // must be reached at a later point.
            if (seen == info->segpoint && (l != 0 || i != 0 || seen == 0))
            {
                info->line_index = l;
                info->point_index = static_cast<std::uint16_t>(i);
                info->position = p.items[i];
                info->distance = distance;
                found = true;
                break;
            }
        }
    }
    wa->search.rsltn_level = level;
    // Running out of lines before the point is reached means not found, which is kept apart from a
    // read failure.
    if (status == MDB_STATUS_NOTHING && !found)
        return MDB_STATUS_NOTHING;
    return found ? MDB_STATUS_SUCCESS : status;
}
