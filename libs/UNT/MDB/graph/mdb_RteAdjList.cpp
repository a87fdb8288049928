/*
 * Decodes the neighbours of a routing node into the caller's array, choosing the decoder by the
 * graph's format. Format-1 lists are parsed here in one forward pass over a variable-length byte
 * stream, while format-2 requests are repacked and handed on. Both need the node's block header
 * and record first, so the entry points that take a bare node id resolve these before asking for
 * the list. While a format-1 list is parsed, state carries over from record to record (link,
 * direction, summed length, bearing), so even records that the filter drops must be read in full.
 * The last functions deal with access bits, the monetary cost list and access adjacencies.
 */
#include "UNT/MDB/graph/mdb_RteAdjList.h"

#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// A list is never longer than its position counter can number.
constexpr std::uint32_t kAdjListMaxRecords = 256;
// Positions go to the file buffer as signed 32-bit values, so the end of the section is capped
// here to keep those casts from turning negative.
constexpr std::uint32_t kAdjListMaxPos = 0x7FFFFFFFu;
// Marks "no link yet" and "no block", and is also the ceiling at which raw_dist saturates.
constexpr std::uint32_t kAdjListNone = 0xFFFFFFFFu;

// The byte reader over the format-1 section.
struct AdjListReader_t
{
    mdb_fbuf_type fbuf;
    std::uint8_t buffer[16];
    // pos repeats the buffer's own file position and must move with it; end is exclusive.
    std::uint64_t pos, end;
};

// Reads n bytes, at most 4, as a little-endian number: 34 12 gives 0x1234. A read that would cross
// end fails without moving pos.
int AdjListBytes(AdjListReader_t* r, std::uint32_t n, std::uint32_t* value)
{
    *value = 0;
    if (r->pos + n > r->end)
        return MDB_STATUS_FAILURE;
    std::uint8_t b[4] = {};
    const int status = mdb_fbuf_fetch(&r->fbuf, b, static_cast<std::uint16_t>(n), nullptr);
    r->pos += n;
    for (std::uint32_t i = n; i > 0; --i)
        *value = *value << 8 | b[i - 1];
    return status;
}

// One record as stored.
struct AdjListRecord_t
{
    // Head bits: 0-2 level, 3-4 high distance bits, 5 long distance or straightness, 6 direction,
    // 7 link byte present (in the first record: packed bearings), 8-13 target, 14 external, 15
    // last record.
    std::uint32_t head = 0;
    std::uint32_t target = 0;
    // Counts while external is set; the node id is looked up later, and only if it is needed.
    std::uint32_t ext_index = 0;
    bool external = false;
    std::uint8_t link = 0;
    std::uint64_t dist = 0;
    bool straight = false;
    // 0xFF stays when the record carries no straightness byte.
    std::uint8_t straightness = 0xFF, straight_bearing = 0;
};

// Reads the distance and tells whether a straightness byte follows.
int AdjListDistance(AdjListReader_t* r, std::uint32_t head, std::uint32_t* raw, bool* straight)
{
    const std::uint32_t hi = head >> 3 & 3;
    std::uint32_t x = 0, y = 0;
    int status = AdjListBytes(r, 1, &x);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *straight = head >> 5 & 1;
    // Short form, 10 bits: high bits 2 and byte 0x10 give 0x210 = 528. The value 3 in the high
    // bits selects a longer form only when bit 5 is set as well.
    if (!(head >> 5 & 1) || hi != 3)
    {
        *raw = hi << 8 | x;
        return MDB_STATUS_SUCCESS;
    }
    if (!(x & 0x80))
    {
        // 15 bits, low seven first: bytes 05 02 give 2 * 128 + 5 = 261.
        status = AdjListBytes(r, 1, &y);
        *raw = y << 7 | (x & 0x7F);
    }
    else if (!(x & 0x40))
    {
        // 14 bits. Bit 5 was spent on choosing the long form, so this variant has to cancel the
        // straightness byte itself.
        status = AdjListBytes(r, 1, &y);
        *raw = y << 6 | (x & 0x3F);
        *straight = false;
    }
    else
    {
        // 22 bits, up to 4194303, with a straightness byte still to come.
        status = AdjListBytes(r, 2, &y);
        *raw = y << 6 | (x & 0x3F);
    }
    return status;
}

// Steps over the optional bytes that end a record, their size set by bits 3-4 of the graph flags.
// The value is dropped, but the bytes must be consumed or the next head would be read from the
// wrong place.
int AdjListOptional(AdjListReader_t* r, std::uint32_t nod_flags)
{
    std::uint32_t v = 0;
    switch (nod_flags >> 3 & 3)
    {
    case 1:
        return AdjListBytes(r, 1, &v);
    case 2:
        return AdjListBytes(r, 2, &v);
    case 3:
    {
        const int status = AdjListBytes(r, 1, &v);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The low four bits give the number of bytes to skip, 0 to 15. They are not fetched, so
        // the buffer has to be moved to the new pos explicitly.
        const std::uint32_t n = v & 15;
        if (r->pos + n > r->end)
            return MDB_STATUS_FAILURE;
        r->pos += n;
        mdb_fbuf_seek(&r->fbuf, static_cast<std::int32_t>(r->pos));
        return MDB_STATUS_SUCCESS;
    }
    default:
        return MDB_STATUS_SUCCESS;
    }
}

// The link kind by the link's place in the block's link table.
std::uint32_t AdjListLinkKind(const MDB_rte_node_block_type* blk, std::uint32_t link)
{
    // The low bytes of lon and lat serve as link counts here. With counts 4 and 3 and fmt1_extra
    // 2, links 0-3 give 12, 4-6 give 9, 7-8 give 13 and later ones 0.
    const std::uint32_t n1 = static_cast<std::uint32_t>(blk->lon) & 0xFF;
    const std::uint32_t n2 = static_cast<std::uint32_t>(blk->lat) & 0xFF;
    if (link < n1)
        return 12;
    if (link < n1 + n2)
        return 9;
    if (link < n1 + n2 + blk->fmt1_extra)
        return 13;
    return 0;
}

// Packs the link's flags into the adjacency's words. The link kind is derived from a->link_ndx, so
// the caller must set that first; distances and bearings are left to the caller.
void AdjListCompose(const MDB_rte_node_block_type* blk, const MDB_rte_link_info_frmt2_type& info,
                    std::uint32_t dir, std::uint32_t level, bool continues, bool straight,
                    MDB_adj_node_info_type* a)
{
    const std::uint32_t lf = info.link_flags, word = info.link_word;
    std::uint32_t f = dir << 2;
    // Link flag 3 lands on bit 1 for direction 0 and on bit 0 for direction 1.
    if (lf >> 3 & 1)
        f |= dir ? 1u : 2u;
    f |= std::uint32_t{continues} << 5 | (level & 7) << 11 | (lf & 7) << 14 | (word & 0x3FF) << 17 |
         (lf >> 7 & 1) << 27 | (lf >> 4 & 7) << 28 | std::uint32_t{straight} << 31;
    a->adj_flags = f;
    a->link_ref = info.link_ref;
    a->link_attr =
        static_cast<std::uint16_t>((lf >> 8 & 7) | (lf >> 11 & 1) << 3 | (lf >> 12 & 7) << 4 |
                                   (lf >> 26 & 1) << 9 | AdjListLinkKind(blk, a->link_ndx) << 10);
    a->link_attr2 = static_cast<std::uint16_t>((word >> 10 & 0x3F) | (lf >> 29 & 1) << 15);
    a->link_type = 0;
    a->adj_bits = 0;
}

// Runs on a composed adjacency, since it tests the resolved node id and the packed flag words.
bool AdjListPasses(const MDB_rte_adj_filter_type* f, const MDB_adj_node_info_type* a)
{
    if (f->want_node && a->node_id != *f->want_node)
        return false;
    if (f->want_link_ref && a->link_ref != *f->want_link_ref)
        return false;
    if (f->want_dir)
        return (a->adj_flags >> 2 & 1) == (*f->want_dir != 0);
    // Bit 5 of link_attr is link flag 13, moved there by AdjListCompose.
    if (f->want_flag13)
        return (a->link_attr >> 5 & 1) == (*f->want_flag13 != 0);
    return true;
}

// Appends to adjs from *count on, so the caller must zero *count. On an error the records stored
// so far stay counted, and end_offset is written only after the last record.
int AdjListFrmt1(MDB_rte_nod_wa_type* wa, _MDB_rte_adj_link_cache_type* cache,
                 const MDB_rte_cfg_type* cfg, const MDB_rte_node_info_type* node,
                 MDB_rte_node_block_type* blk, MDB_adj_node_info_type* adjs, std::uint32_t capacity,
                 std::uint32_t* count, std::uint32_t* end_offset,
                 const MDB_rte_adj_filter_type* filter)
{
    MDB_nod_wa_type* nod = &wa->nod;
    // A node without a record has an empty list, which is a success.
    if (node->rec_len == 0)
        return MDB_STATUS_SUCCESS;
    if (nod->byte34 >= 32)
        return MDB_STATUS_FAILURE;
    AdjListReader_t r{};
    // The list follows the node's record directly, and node ids count units of 1 << byte34 bytes.
    // Offset 0x1000, node 0x20, byte34 2 and rec_len 6 give 0x1086.
    r.pos = std::uint64_t{nod->section1_offset} + (std::uint64_t{node->node_id} << nod->byte34) +
            node->rec_len;
    r.end = std::min<std::uint64_t>(std::uint64_t{nod->section1_offset} + nod->section1_size,
                                    kAdjListMaxPos);
    if (r.pos >= r.end)
        return MDB_STATUS_FAILURE;
    int status = mdb_fbuf_init(&r.fbuf, nod->nod_file, static_cast<std::int32_t>(r.pos), r.buffer,
                               sizeof r.buffer);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t shift = nod->flags >> 5 & 7;
    bool packed = false;
    std::uint32_t nibble_byte = 0;
    bool nibble_high = false;
    std::uint32_t prev_link = kAdjListNone, prev_dir = 2;
    // Length summed over the records that follow one link in one direction, in units already
    // scaled by shift.
    std::uint64_t running = 0;
    std::uint32_t principal_node = kAdjListNone;
    std::uint8_t principal_ndx = 0, bearing = 0;
    // The link record last looked up.
    std::uint32_t info_ndx = kAdjListNone;
    MDB_rte_link_info_frmt2_type info{};
    for (std::uint32_t p = 0;; ++p)
    {
        // Stops a list whose last-record bit never comes, and keeps list_pos and principal_ndx
        // within 8 bits.
        if (p == kAdjListMaxRecords)
            return MDB_STATUS_FAILURE;
        std::uint32_t w = 0, v = 0;
        if ((status = AdjListBytes(&r, 2, &w)) != MDB_STATUS_SUCCESS)
            return status;
        const bool first = p == 0;
        // Bit 7 has a special meaning in the first record, which carries its link byte regardless:
        // it announces half-byte bearings for the whole list.
        if (first)
            packed = w >> 7 & 1;
        AdjListRecord_t rec;
        rec.head = w;
        rec.external = w >> 14 & 1;
        const std::uint32_t tgt = w >> 8 & 0x3F;
        // An external target of 0x3F means that the real index is in the next byte. An internal
        // target needs that byte too, as the low part of a 14-bit offset.
        if (!rec.external || tgt == 0x3F)
            if ((status = AdjListBytes(&r, 1, &v)) != MDB_STATUS_SUCCESS)
                return status;
        if (rec.external)
            rec.ext_index = tgt == 0x3F ? v : tgt;
        else
        {
            const std::uint32_t raw = tgt << 8 | v;
            // Sign-extends the 14-bit offset from this node: 0x3FFF becomes 0x1FFF - 0x2000 = -1,
            // and 5 stays 5.
            const std::int64_t delta = static_cast<std::int64_t>((raw ^ 0x2000u)) - 0x2000;
            const std::int64_t id = std::int64_t{node->node_id} + delta;
            if (id < 0 || id > 0xFFFFFFFF)
                return MDB_STATUS_FAILURE;
            rec.target = static_cast<std::uint32_t>(id);
        }
        if (first || (w >> 7 & 1))
        {
            if ((status = AdjListBytes(&r, 1, &v)) != MDB_STATUS_SUCCESS)
                return status;
            rec.link = static_cast<std::uint8_t>(v);
        }
        else
            rec.link = static_cast<std::uint8_t>(prev_link);
        // Must precede the link lookup; it also covers an index inherited from the previous
        // record.
        if (rec.link >= blk->n_links)
            return MDB_STATUS_FAILURE;
        std::uint32_t raw = 0;
        if ((status = AdjListDistance(&r, w, &raw, &rec.straight)) != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t dir = w >> 6 & 1;
        // The same link and direction as the record before means a farther node along that link.
        // Such a record stores no bearing and adds to the running length.
        const bool continues = !first && rec.link == prev_link && dir == prev_dir;
        if (!continues)
        {
            running = 0;
            if (!first)
                ++principal_ndx;
            if (!packed)
            {
                if ((status = AdjListBytes(&r, 1, &v)) != MDB_STATUS_SUCCESS)
                    return status;
                bearing = static_cast<std::uint8_t>(v);
            }
            else
            {
                // One byte serves two link starts, low half first, and may be held across
                // continuing records in between. Byte 0xA4 gives bearing 0x40, then 0xA0.
                if (!nibble_high &&
                    (status = AdjListBytes(&r, 1, &nibble_byte)) != MDB_STATUS_SUCCESS)
                    return status;
                bearing =
                    static_cast<std::uint8_t>((nibble_high ? nibble_byte >> 4 : nibble_byte) << 4);
                nibble_high = !nibble_high;
            }
        }
        if (rec.straight)
        {
            std::uint32_t x = 0;
            if ((status = AdjListBytes(&r, 1, &x)) != MDB_STATUS_SUCCESS)
                return status;
            // Up to 31 the byte is a straightness in steps of 8 and a full bearing byte follows.
            // Above that it holds both: 0x6A gives bearing 10 * 8 = 0x50 and straightness 0x80 | 3
            // << 4 = 0xB0.
            if (x <= 31)
            {
                rec.straightness = static_cast<std::uint8_t>(x << 3);
                if ((status = AdjListBytes(&r, 1, &v)) != MDB_STATUS_SUCCESS)
                    return status;
                rec.straight_bearing = static_cast<std::uint8_t>(v);
            }
            else
            {
                rec.straight_bearing = static_cast<std::uint8_t>((x & 31) << 3);
                rec.straightness = static_cast<std::uint8_t>(0x80 | (x >> 5 & 7) << 4);
            }
        }
        else
            rec.straight_bearing = bearing;
        if ((status = AdjListOptional(&r, nod->flags)) != MDB_STATUS_SUCCESS)
            return status;
        // Summed before the level test, so that sections dropped by it still count towards later
        // nodes on the link.
        running += std::uint64_t{raw} << shift;
        // Keeps a stored length of zero from becoming a zero distance: with shift 5 it becomes 8,
        // a quarter of one stored unit.
        if (running == 0)
            running = shift > 2 ? std::uint64_t{1} << (shift - 2) : 1;
        prev_link = rec.link;
        prev_dir = dir;
        const bool last = w >> 15 & 1;
        const std::uint32_t level = w & 7;
        const bool keep_low = filter && filter->keep_low_levels;
        const std::uint64_t raw_dist = std::min<std::uint64_t>(running << 8, kAdjListNone);
        bool keep = keep_low || !filter || level >= filter->min_level;
        // Without keep_low_levels, a continuing record that passes the level test lengthens the
        // last stored adjacency if that has the same link and direction. Sections of 100 and 40 at
        // shift 0 take raw_dist from 25600 to 35840; node and bearings stay as stored.
        if (keep && continues && !keep_low && *count > 0)
        {
            MDB_adj_node_info_type& prev = adjs[*count - 1];
            if (prev.link_ndx == rec.link && (prev.adj_flags >> 2 & 1) == dir)
            {
                // The section's length joins the link's.
                prev.raw_dist = static_cast<std::uint32_t>(raw_dist);
                prev.dist = rte_units_to_metres(raw_dist);
                keep = false;
            }
        }
        // The first node of a link is resolved even when its own record is dropped, because later
        // records on that link report it as principal_node. Dropped continuing records avoid the
        // lookup.
        if (keep || !continues)
        {
            if (rec.external &&
                (status = MDB_rte_get_external_node_id(wa, blk, rec.ext_index, &rec.target,
                                                       cache)) != MDB_STATUS_SUCCESS)
                return status;
            rec.external = false;
            if (!continues)
                principal_node = rec.target;
        }
        if (keep)
        {
            MDB_adj_node_info_type a{};
            a.node_id = rec.target;
            a.principal_node = principal_node;
            a.link_ndx = rec.link;
            // Neighbouring records often share a link, so its record is fetched again only when
            // the index changes.
            if (info_ndx != rec.link)
            {
                info = {};
                info.blk_id = blk->blk_id;
                info.link_ndx = rec.link;
                if ((status = MDB_rte_get_link_info_by_index(wa, &info, blk, cache, false)) !=
                    MDB_STATUS_SUCCESS)
                    return status;
                info_ndx = rec.link;
            }
            a.link_ndx = rec.link;
            AdjListCompose(blk, info, dir, level, continues, rec.straight, &a);
            if (cfg && cfg->rush_hour_sel != 0 && (nod->flags >> 14 & 1))
            {
                status = mdb_rte_adj_rush_hour(wa, cfg, &a);
                // MDB_STATUS_NOTHING leaves the adjacency in the list; other failures end the
                // decoding.
                if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
                    return status;
            }
            a.raw_dist = static_cast<std::uint32_t>(raw_dist);
            a.dist = rte_units_to_metres(raw_dist);
            a.bearing = bearing;
            a.straight_bearing = rec.straight_bearing;
            a.straightness = rec.straightness;
            a.list_pos = static_cast<std::uint8_t>(p);
            a.principal_ndx = principal_ndx;
            if (!filter || AdjListPasses(filter, &a))
            {
                // Checked only when a record is about to be stored, so a list that exactly fills
                // the array still succeeds.
                if (*count == capacity)
                    return MDB_STATUS_LIMIT;
                adjs[(*count)++] = a;
            }
        }
        if (last)
            break;
    }
    if (end_offset)
        *end_offset = static_cast<std::uint32_t>(r.pos);
    return MDB_STATUS_SUCCESS;
}
} // namespace

// Gives one interface to both formats. A null adjs is accepted only with capacity 0.
int MDB_rte_get_node_adj_list(MDB_rte_nod_wa_type* wa, _MDB_rte_adj_link_cache_type* link_cache,
                              const MDB_rte_cfg_type* cfg, const MDB_rte_node_info_type* node,
                              MDB_rte_node_block_type* block, MDB_adj_node_info_type* adjs,
                              std::uint32_t capacity, std::uint32_t* count,
                              std::uint32_t* end_offset, const MDB_rte_adj_filter_type* filter)
{
    *count = 0;
    if (end_offset)
        *end_offset = 0;
    if (!adjs && capacity != 0)
        return MDB_STATUS_FAILURE;
    if (!mdb_rte_is_frmt2(&wa->nod))
        return AdjListFrmt1(wa, link_cache, cfg, node, block, adjs, capacity, count, end_offset,
                            filter);
    // The format-2 request takes its settings by value, so a missing filter is replaced by a
    // default one.
    const MDB_rte_adj_filter_type none{};
    const MDB_rte_adj_filter_type* f = filter ? filter : &none;
    // Initialised by position: the order must follow the fields of MDB_rte_adj_wa_type, and
    // want_node_info keeps its null default. Room is clamped to 255 because the request counts in
    // 8 bits.
    MDB_rte_adj_wa_type req{&wa->nod,
                            node,
                            block,
                            0,
                            adjs,
                            f->min_level,
                            static_cast<std::uint8_t>(std::min<std::uint32_t>(capacity, 255)),
                            end_offset,
                            f->want_node,
                            f->want_link_ref,
                            f->want_dir,
                            f->want_flag13,
                            f->want_type89,
                            f->keep_low_levels};
    // The count is passed on whatever the status, so the caller can see what was stored before a
    // failure.
    const int status = MDB_rte_get_node_adj_list_frmt2(wa, &req, link_cache, cfg);
    *count = req.count_out;
    return status;
}

// Takes node->node_id as input and fills the rest. For format 2 the order is fixed: the id gives
// the block, the block's header is read, and the node is decoded against it.
int MDB_get_node_info(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                      MDB_rte_node_info_type* node)
{
    *block = {};
    if (!mdb_rte_is_frmt2(&wa->nod))
        return mdb_rte_get_node_info_frmt1(wa, nullptr, block, node);
    block->blk_id = MDB_rte_get_node_blk_id(wa, node->node_id, 0);
    block->map_id = wa->map_id;
    if (block->blk_id == kAdjListNone)
        return MDB_STATUS_FAILURE;
    const int status = MDB_rte_get_node_block_header(wa, block, nullptr);
    return status != MDB_STATUS_SUCCESS
               ? status
               : mdb_rte_get_node_info_frmt2(&wa->nod, block, node, wa->rsltn);
}

// Works from a bare node id. It passes no link cache and no configuration, so format-1 speed
// classes are not replaced by rush-hour categories.
int MDB_get_node_adj_list(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                          MDB_adj_node_info_type* adjs, std::uint32_t capacity,
                          std::uint32_t* count, std::uint32_t* end_offset,
                          const std::uint32_t* want_link_ref, std::uint8_t keep_low_levels)
{
    *count = 0;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type node{};
    node.node_id = node_id;
    const int status = MDB_get_node_info(wa, &block, &node);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rte_adj_filter_type filter{};
    filter.keep_low_levels = keep_low_levels;
    filter.want_link_ref = want_link_ref;
    return MDB_rte_get_node_adj_list(wa, nullptr, nullptr, &node, &block, adjs, capacity, count,
                                     end_offset, &filter);
}

// A mode's own bit counts only if access_mask covers it. Otherwise modes 4 and 9 are refused, 11
// is allowed and the rest follow bit 0. For mode 3 with access_bits 1, mask 0x0008 gives 0 and
// mask 0 gives 1.
std::uint8_t mdb_is_access_flag_set(std::uint8_t mode, std::uint16_t access_bits,
                                    std::uint16_t access_mask)
{
    if (mode < 16 && (access_mask >> mode & 1))
        return access_bits >> mode & 1;
    if (mode == 4 || mode == 9)
        return 0;
    if (mode == 11)
        return 1;
    return access_bits & 1;
}

void MDB_rte_init_monetary_cost_wa(MDB_rte_monetary_cost_wa_t* list)
{
    // Overwrites the items pointer without freeing it, so a list in use must be destroyed first.
    std::memset(list, 0, sizeof *list);
}

// Frees the items, which must therefore come from malloc or its kin, and returns the total, which
// stays in the list. The cleared pointer makes a second call harmless.
std::uint32_t MDB_rte_destroy_monetary_cost_wa(MDB_rte_monetary_cost_wa_t* list)
{
    const std::uint32_t total = list->total;
    std::free(list->items);
    list->items = nullptr;
    list->count = list->base_count = list->capacity = 0;
    return total;
}

int MDB_get_node_access_adjs(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                             _MDB_rte_node_access_type* adjs, std::uint32_t capacity,
                             std::uint32_t* count)
{
    *count = 0;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type node{};
    node.node_id = node_id;
    int status = MDB_get_node_info(wa, &block, &node);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Collected locally first, so that on an error or too little room the caller's array is
    // untouched and *count stays 0.
    _MDB_rte_node_access_type found[gcMdbMaxAccessAdjs];
    std::uint32_t n = 0;
    if ((status = mdb_seams().get_multimodal_adjs(wa, &node, found, gcMdbMaxAccessAdjs, &n)) !=
        MDB_STATUS_SUCCESS)
        return status;
    // Bounds the reported number by the local array before it is used for the copy.
    n = std::min(n, gcMdbMaxAccessAdjs);
    if (n > capacity)
        return MDB_STATUS_LIMIT;
    std::copy(found, found + n, adjs);
    *count = n;
    return MDB_STATUS_SUCCESS;
}
