/*
 * Walks one road node by node through the format-2 routing graph. The init call sets up a
 * caller-owned state for one link of one block and loads the first node. Each later step moves to
 * the node named by d->adj and decodes that node's adjacency list to find where the road goes
 * next. That list is a bit stream in one of two codings, chosen by a node flag, and its records
 * have no stored length, so every field must be read even when its value is dropped. d->adj
 * therefore always runs one node ahead of d->node, and an all-ones node id in it marks the end of
 * the road.
 */
#include "UNT/MDB/graph/mdb_RteNodesAlong.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <bitset>

namespace
{
// Marks the end of the road in adj.node_id and an absent road offset, and equals the block id the
// location search gives when no block holds an offset.
constexpr std::uint32_t kAlongNone = 0xFFFFFFFFu;

// One pass over a node's adjacency list.
struct AlongReader_t
{
    mdb_fbitbuf_tag_type bits{};
    bool sequential = false;
    bool ext_refs = false;
    // Width of the flags field of the next record. In a compact list it falls to 4 after a record
    // with flag bit 3 set and stays there.
    std::uint32_t flags_width = 8;
    std::uint32_t bearing_width = 8;
    // 2 stands for no direction yet. It differs from both 0 and 1, so the first record with a
    // direction counts as a change of direction in a sequential list.
    std::uint8_t last_dir = 2;
    std::uint32_t last_link = 0;
    // Links whose first forward record has been seen.
    std::bitset<256> forward_seen;
};

// What one record says.
struct AlongRecord_t
{
    std::uint8_t flags = 0;
    std::uint8_t dir = 2;
    std::uint32_t link = 0;
    bool has_node = false;
    bool external = false;
    std::uint32_t node_id = kAlongNone;
    bool shape = false;
    bool straight = false;
    std::uint8_t straight_bearing = 0, straightness = 0xFF;
    bool last = false;
};

// A zero-width read succeeds with value 0 and leaves the stream where it is.
int AlongBits(AlongReader_t* r, std::uint32_t n, std::uint32_t* value)
{
    *value = 0;
    return n == 0 ? MDB_STATUS_SUCCESS : mdb_fbitbuf_get_bits(&r->bits, value, n);
}

int AlongStart(MDB_lnk_draw_type* d, AlongReader_t* r)
{
    const MDB_nod_wa_type* nod = d->nod;
    if (nod->value107 == 0 || nod->byte34 >= 32)
        return MDB_STATUS_FAILURE;
    // The list starts right after the node's own record, so d->node must already be filled by
    // mdb_rte_get_node_info_frmt2, which supplies rec_len and node_flags. The sum is made in 64
    // bits so that a large node id cannot wrap back into the section.
    const std::uint64_t at = std::uint64_t{nod->value103} +
                             (std::uint64_t{d->node.node_id} << nod->byte34) + d->node.rec_len;
    if (at >= std::uint64_t{nod->value103} + nod->value107)
        return MDB_STATUS_FAILURE;
    r->sequential = d->node.node_flags >> 5 & 1;
    r->ext_refs = d->node.node_flags >> 6 & 1;
    r->last_link = d->block.n_links;
    return mdb_fbitbuf_init(nod->nod_file2, static_cast<std::uint32_t>(at), 0, &r->bits);
}

int AlongFlags(AlongReader_t* r, bool first, AlongRecord_t* rec)
{
    std::uint32_t v = 0;
    const int status = AlongBits(r, r->flags_width, &v);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A short field holds just the upper four flags. Shifting it up keeps the bit numbers the same
    // for callers and leaves bit 3 clear, so no short record carries straight data.
    if (r->flags_width == 4)
    {
        rec->flags = static_cast<std::uint8_t>(v << 4);
        return MDB_STATUS_SUCCESS;
    }
    rec->flags = static_cast<std::uint8_t>(v);
    if (!r->sequential && (rec->flags >> 3 & 1))
        r->flags_width = 4;
    // On the first record bit 5 gives the bearing width for the whole list instead of its usual
    // meaning. It is then replaced so that a first record with a direction of 1, or any direction
    // in a sequential list, reads its link index explicitly. In a compact list 0x40 becomes 0x60,
    // which is layout 6 with 8-bit bearings.
    if (first)
    {
        if (rec->flags >> 5 & 1)
            r->bearing_width = 4;
        const std::uint8_t bit5 = r->sequential ? 1 : rec->flags >> 6 & 1;
        rec->flags = static_cast<std::uint8_t>((rec->flags & ~0x20u) | bit5 << 5);
    }
    return MDB_STATUS_SUCCESS;
}

// Steps over a distance prefix code.
int AlongSkipDist(AlongReader_t* r)
{
    std::uint32_t head = 0, rest = 0;
    int status = AlongBits(r, 4, &head);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The run of one bits from the low end of the head sets how many more bits follow. A head of
    // binary 0011 has two, so 12 more are read, 16 in all. The distance is not needed here, but
    // the node reference comes right after it.
    std::uint32_t ones = 0;
    while (ones < 4 && (head >> ones & 1))
        ++ones;
    static constexpr std::uint32_t kMore[5] = {4, 8, 12, 16, 20};
    return AlongBits(r, kMore[ones], &rest);
}

int AlongNode(MDB_lnk_draw_type* d, AlongReader_t* r, AlongRecord_t* rec)
{
    std::uint32_t ref = 0;
    int status = AlongBits(r, 9, &ref);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Without external references the code has no marker bit. The shift puts a zero in its place,
    // so both forms share the tests and field positions below.
    if (!r->ext_refs)
        ref <<= 1;
    rec->has_node = true;
    if (ref & 1)
    {
        rec->external = true;
        return mdb_get_extern_node_id_frmt2(d->nod, &d->block, ref >> 1 & 0xFF, &rec->node_id);
    }
    const std::uint32_t k = ref >> 1 & 7;
    const std::uint32_t lowBits = r->ext_refs ? 5 : 6;
    const std::uint32_t highBits = k + (r->ext_refs ? 2 : 1);
    std::uint32_t high = 0;
    if ((status = AlongBits(r, highBits, &high)) != MDB_STATUS_SUCCESS)
        return status;
    // Both forms give a width of k + 7, from 7 to 14 bits. With external references, a ref of
    // 0x1F0 has k = 0 and low bits 0x1F; high bits of 3 make v = 0x7F, which extends to -1, the
    // node just below the current one. The addition relies on unsigned wrap-around for such
    // negative differences.
    const std::uint32_t width = lowBits + highBits;
    std::uint32_t v = (ref >> 4 & ((1u << lowBits) - 1)) | high << lowBits;
    // Sign-extend the difference of width bits.
    if (v >> (width - 1) & 1)
        v |= ~((1u << width) - 1);
    rec->node_id = d->node.node_id + v;
    return MDB_STATUS_SUCCESS;
}

int AlongStraight(AlongReader_t* r, AlongRecord_t* rec)
{
    std::uint32_t t = 0, b = 0;
    int status = AlongBits(r, 8, &t);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    rec->straight = true;
    // With the top three bits clear, the byte holds a fine straightness and the bearing follows in
    // a byte of its own. Otherwise one byte holds both: 0x45 gives bearing 0x28 from its low five
    // bits and straightness 0xA0 from its top three.
    if ((t & 0xE0) == 0)
    {
        rec->straightness = static_cast<std::uint8_t>(t * 8);
        status = AlongBits(r, 8, &b);
        rec->straight_bearing = static_cast<std::uint8_t>(b);
        return status;
    }
    rec->straight_bearing = static_cast<std::uint8_t>(t * 8);
    rec->straightness = static_cast<std::uint8_t>(((t >> 1) | 0x80) & 0xF0);
    return MDB_STATUS_SUCCESS;
}

// Steps over the optional data that ends a record, whose size is fixed for the whole map by two
// NOD flag bits. In case 3 the low four bits of the first byte give the count less one, so 0x02 is
// followed by three more bytes. Leaving any of it unread would shift every later record.
int AlongOptional(const MDB_nod_wa_type* nod, AlongReader_t* r)
{
    std::uint32_t v = 0;
    switch (nod->flags >> 3 & 3)
    {
    case 1:
        return AlongBits(r, 8, &v);
    case 2:
        return AlongBits(r, 16, &v);
    case 3:
    {
        const int status = AlongBits(r, 8, &v);
        for (std::uint32_t i = 0, n = (v & 15) + 1; status == MDB_STATUS_SUCCESS && i < n; ++i)
        {
            std::uint32_t byte = 0;
            const int s = AlongBits(r, 8, &byte);
            if (s != MDB_STATUS_SUCCESS)
                return s;
        }
        return status;
    }
    default:
        return MDB_STATUS_SUCCESS;
    }
}

// One record of a sequential list.
int AlongSequential(MDB_lnk_draw_type* d, AlongReader_t* r, bool first, AlongRecord_t* rec)
{
    int status = AlongFlags(r, first, rec);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint8_t f = rec->flags;
    const bool none = f >> 4 & 1;
    rec->dir = none ? 2 : f >> 6 & 1;
    rec->link = r->last_link;
    std::uint32_t v = 0;
    if (!none && (f >> 5 & 1))
    {
        if ((status = AlongBits(r, 8, &v)) != MDB_STATUS_SUCCESS)
            return status;
        rec->link = v;
    }
    // The bearing is stored just when it may have changed: for a record without direction, an
    // explicit link or a turn of direction. Otherwise no bits are present for it.
    if (none || (f >> 5 & 1) || rec->dir != r->last_dir)
    {
        if ((status = AlongBits(r, r->bearing_width, &v)) != MDB_STATUS_SUCCESS)
            return status;
    }
    // A record of no direction leaves the direction the next one is compared with.
    if (!none)
        r->last_dir = rec->dir;
    if (!none)
    {
        r->last_link = rec->link;
        // The shape bit exists only in a link's first forward record. This depends on AlongMatches
        // marking the link after each decoded record; marking it earlier would lose the bit and
        // misread the rest.
        if (rec->dir == 1 && rec->link < 256 && !r->forward_seen[rec->link])
        {
            if ((status = AlongBits(r, 1, &v)) != MDB_STATUS_SUCCESS)
                return status;
            rec->shape = v != 0;
        }
        if ((status = AlongSkipDist(r)) != MDB_STATUS_SUCCESS ||
            (status = AlongNode(d, r, rec)) != MDB_STATUS_SUCCESS)
            return status;
    }
    if ((f >> 3 & 1) && (status = AlongStraight(r, rec)) != MDB_STATUS_SUCCESS)
        return status;
    rec->last = f >> 7 & 1;
    return AlongOptional(d->nod, r);
}

// One record of a compact list; a record of direction 0 ends the list for the road.
int AlongCompact(MDB_lnk_draw_type* d, AlongReader_t* r, bool first, AlongRecord_t* rec)
{
    int status = AlongFlags(r, first, rec);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Layouts 4 to 7 are forward records. 4 keeps the previous link, 5 adds a distance to that, 6
    // gives a new link index, and 7 gives a new index, a bearing and a distance. Layout 3 has no
    // direction and carries none of these.
    const std::uint32_t layout = rec->flags >> 4 & 7;
    rec->dir = layout == 3 ? 2 : rec->flags >> 6 & 1;
    rec->last = rec->flags >> 7 & 1;
    if (rec->dir == 0)
        return MDB_STATUS_SUCCESS;
    std::uint32_t v = 0;
    rec->link = r->last_link;
    if (layout >= 6)
    {
        if ((status = AlongBits(r, 8, &v)) != MDB_STATUS_SUCCESS)
            return status;
        rec->link = v;
    }
    if (layout == 1 || layout == 7 || layout == 0)
    {
        if ((status = AlongBits(r, r->bearing_width, &v)) != MDB_STATUS_SUCCESS)
            return status;
    }
    if (layout == 5 || layout == 7)
    {
        rec->shape = true;
        if ((status = AlongSkipDist(r)) != MDB_STATUS_SUCCESS)
            return status;
    }
    if (layout != 1 && layout != 3)
    {
        r->last_link = rec->link;
        if ((status = AlongNode(d, r, rec)) != MDB_STATUS_SUCCESS)
            return status;
    }
    return AlongOptional(d->nod, r);
}

// Whether the record is the road's forward adjacency.
int AlongMatches(MDB_lnk_draw_type* d, AlongReader_t* r, const AlongRecord_t& rec, bool* match)
{
    *match = false;
    // Only a link's first forward record can be the road's adjacency; later ones for the same link
    // are passed over. The range test also guards the bitset index.
    if (rec.dir != 1 || !rec.has_node || rec.link >= 256 || r->forward_seen[rec.link])
        return MDB_STATUS_SUCCESS;
    r->forward_seen[rec.link] = true;
    if (d->has_want_link_ndx)
    {
        *match = rec.link == d->want_link_ndx;
        return MDB_STATUS_SUCCESS;
    }
    // After a change of block the link index is unknown, so the record's link is looked up and
    // compared by link_ref.
    MDB_rte_link_info_frmt2_type info{};
    info.blk_id = d->block.blk_id;
    info.link_ndx = static_cast<std::uint8_t>(rec.link);
    const int status = mdb_get_link_info_frmt2(d->nod, &d->block, &info, false, false);
    *match = status == MDB_STATUS_SUCCESS && info.link_ref == d->want_link_ref;
    return status;
}

// Reaching the end of the list without a match is still a success, with count_out left at 0 and
// d->adj untouched.
int AlongFind(MDB_lnk_draw_type* d, bool sequential)
{
    d->count_out = 0;
    AlongReader_t r;
    int status = AlongStart(d, &r);
    // A list never holds more records than its position counter can number.
    for (std::uint32_t i = 0; status == MDB_STATUS_SUCCESS && i < 256; ++i)
    {
        AlongRecord_t rec;
        status =
            sequential ? AlongSequential(d, &r, i == 0, &rec) : AlongCompact(d, &r, i == 0, &rec);
        if (status != MDB_STATUS_SUCCESS || (!sequential && rec.dir == 0))
            break;
        bool match = false;
        if ((status = AlongMatches(d, &r, rec, &match)) != MDB_STATUS_SUCCESS)
            break;
        if (match)
        {
            d->adj = {};
            d->adj.node_id = rec.node_id;
            d->adj.link_ndx = static_cast<std::uint8_t>(rec.link);
            // Bit 0 tells that the road has shape data, bit 1 that the next node is in the same
            // block. The step function tests bit 1 to decide whether to load another block.
            d->adj.adj_flags2 =
                static_cast<std::uint8_t>((rec.shape ? 1 : 0) | (rec.external ? 0 : 2));
            if (rec.straight)
            {
                d->adj.straight_bearing = rec.straight_bearing;
                d->adj.straightness = rec.straightness;
            }
            d->count_out = 1;
            break;
        }
        // Tested after the match, since the last record may itself be the one wanted.
        if (rec.last)
            break;
    }
    return status;
}

// The current node's adjacency along the road, or the end of the road.
int AlongAdjacency(MDB_lnk_draw_type* d)
{
    const int status =
        (d->node.node_flags >> 5 & 1) ? mdb_rte_get_abs_draw_adj(d) : mdb_rte_get_rel_draw_adj(d);
    if (status == MDB_STATUS_SUCCESS && d->count_out == 0)
        d->adj.node_id = kAlongNone;
    return status;
}
} // namespace

// Needs a node whose flag bit 5 is set, as its relative counterpart needs it clear: the flags
// reader takes the coding from the node, not from the function called.
int mdb_rte_get_abs_draw_adj(MDB_lnk_draw_type* draw)
{
    return draw ? AlongFind(draw, true) : MDB_STATUS_FAILURE;
}

int mdb_rte_get_rel_draw_adj(MDB_lnk_draw_type* draw)
{
    return draw ? AlongFind(draw, false) : MDB_STATUS_FAILURE;
}

int mdb_init_lnk_draw_frmt2(MDB_work_area_tag_type* wa, std::uint32_t block_index,
                            std::uint32_t link_index, MDB_lnk_draw_type* d)
{
    if (!wa || !d || link_index > 0xFF)
        return MDB_STATUS_FAILURE;
    *d = {};
    // The state keeps a pointer into the work area, so wa must outlive the walk.
    d->nod = &wa->nod_wa;
    const std::uint8_t level = wa->tre.min_level;
    d->rsltn = static_cast<std::uint8_t>((level < gcMdbLevelCount ? wa->tre.level_bits[level] : 0) +
                                         (wa->tre.ext_ofs_flags >> 11 & 7));
    int status = mdb_get_blk_from_ndx_frmt2(d->nod, block_index, &d->block);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_find_link_type_frmt2(d->nod, &d->block, link_index, &d->link_type);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A link type outside the active filter gives the nothing status, which lets a caller skip the
    // link without treating it as an error.
    if (const mpl::Filter_t* filter = wa->search.active_filter;
        filter && !filter->has(d->link_type.link_type))
        return MDB_STATUS_NOTHING;
    d->link.blk_id = d->block.blk_id;
    d->link.link_ndx = static_cast<std::uint8_t>(link_index);
    if ((status = mdb_get_link_info_frmt2(d->nod, &d->block, &d->link, false, true)) !=
        MDB_STATUS_SUCCESS)
        return status;
    // Only a relatively coded link names its first node.
    if (!(d->link.link_flags >> 16 & 1))
        return MDB_STATUS_FAILURE;
    const std::uint32_t flags = d->link.link_flags;
    d->road_flags[0] = flags >> 18 & 1;
    d->road_flags[1] = flags >> 17 & 1;
    d->road_flags[2] = flags >> 19 & 1;
    d->has_splits = flags >> 25 & 1;
    // With a road_offset of 0x1000, a shift of 1 and a link_ref of 0x20, the sum is 0x1040 and
    // road_ofs is 0x103F. The largest sum accepted gives 0xFFFFFFFE, so a real offset never equals
    // the none marker.
    const std::uint64_t road = std::uint64_t{wa->net.road_offset} +
                               (std::uint64_t{d->link.link_ref} << (wa->net.road_shift & 31));
    d->road_ofs =
        road == 0 || road > 0xFFFFFFFFu ? kAlongNone : static_cast<std::uint32_t>(road - 1);
    d->want_link_ref = d->link.link_ref;
    d->want_link_ndx = static_cast<std::uint8_t>(link_index);
    d->has_want_link_ndx = 1;
    d->cur_link_ndx = static_cast<std::uint8_t>(link_index);
    d->node.node_id = d->link.first_node;
    if ((status = mdb_rte_get_node_info_frmt2(d->nod, &d->block, &d->node, d->rsltn)) !=
        MDB_STATUS_SUCCESS)
        return status;
    return AlongAdjacency(d);
}

int mdb_get_next_lnk_node_frmt2(MDB_lnk_draw_type* d)
{
    if (!d || !d->nod)
        return MDB_STATUS_FAILURE;
    // The road's last node is itself delivered with success; the call after it ends here.
    if (d->adj.node_id == kAlongNone)
        return MDB_STATUS_NOTHING;
    int status = MDB_STATUS_SUCCESS;
    if (!(d->adj.adj_flags2 >> 1 & 1))
    {
        // The next node lies in another block: found through the location table, matched by
        // the road's link_ref (its link index there is another).
        const std::uint8_t shift = d->nod->byte34;
        // The location search takes a 32-bit byte offset, so an id that would lose bits in the
        // shift is refused. With a shift of 2, node 0x12345 is looked up at 0x48D14.
        if (shift >= 32 || std::uint64_t{d->adj.node_id} << shift > 0xFFFFFFFFu)
            return MDB_STATUS_FAILURE;
        MDB_rte_blk_lctn_type lctn{};
        status = mdb_find_blk_lctn_type_frmt2(d->nod, d->adj.node_id << shift, &lctn);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (lctn.blk_id == kAlongNone)
            return MDB_STATUS_FAILURE;
        d->block = {};
        d->block.blk_id = lctn.blk_id;
        if ((status = mdb_get_node_block_header_cached_frmt2(d->nod, &d->block)) !=
            MDB_STATUS_SUCCESS)
            return status;
        d->block.blk_ndx = lctn.blk_ndx;
        d->has_want_link_ndx = 0;
    }
    d->node = {};
    d->node.node_id = d->adj.node_id;
    if ((status = mdb_rte_get_node_info_frmt2(d->nod, &d->block, &d->node, d->rsltn)) !=
        MDB_STATUS_SUCCESS)
        return status;
    if ((status = AlongAdjacency(d)) != MDB_STATUS_SUCCESS)
        return status;
    // The index found is valid for the current block, so later steps inside it can compare indexes
    // without reading link records.
    if (d->count_out)
    {
        d->cur_link_ndx = d->adj.link_ndx;
        d->want_link_ndx = d->adj.link_ndx;
        d->has_want_link_ndx = 1;
    }
    return MDB_STATUS_SUCCESS;
}
