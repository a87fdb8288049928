#include "UNT/MDB/graph/mdb_RteAdj.h"

#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/tile/mdb_Headers.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t kAdjNone = 0xFFFFFFFFu;
// A list is never longer than its position counter can number.
constexpr std::uint32_t kAdjMaxRecords = 256;
constexpr std::uint8_t kAdjNoType = 64;
constexpr std::uint8_t kAdjPending = 0x4;

struct AdjPair_t
{
    std::uint8_t link, bearing;
};

// What one record of the list says, before its link is looked up.
struct AdjRecord_t
{
    MDB_adj_node_info_type out;
    std::uint8_t dir = 2;
    std::uint8_t level = 0;
    std::uint8_t flags = 0;
    bool has_link = false, has_node = false, has_dist = false, read_bearing = false;
    bool external = false;
    std::uint64_t dist = 0;
};

// The reader state of one call.
struct adj_prv_workarea_type
{
    bool sequential = false, ext_refs = false;
    std::uint8_t flags_width = 8, last_level = 0, bearing_width = 8;
    std::uint32_t last_link = 0;
    std::uint8_t last_bearing = 0xFF;
    std::int32_t first_bearing = -1;
    std::uint8_t last_dir = 2;
    std::uint64_t run_dist = 0;
    std::uint32_t dist_shift = 8;
    bool fwd_seen = false, bwd_seen = false;
    AdjPair_t pairs[gcMdbAdjMaxPairs] = {};
    std::uint32_t n_pairs = 0;
    // The other node's position differences and the latitude cosine.
    std::int32_t d_lon = 0, d_lat = 0;
    MDB_q31_type cosine = 1;
    std::uint32_t principal_node = kAdjNone;
    std::uint8_t principal_ndx = 0;
    // The reader over the NOD file's second handle, and the bit offset it stands on.
    mdb_fbitbuf_tag_type reader{};
    std::uint64_t bit = 0;
    // The last link looked up.
    std::uint32_t info_ndx = kAdjNone;
    MDB_rte_link_info_frmt2_type info{};
    MDB_rte_link_type_rslt_type type{};
};

int AdjBits(adj_prv_workarea_type* st, std::uint32_t n, std::uint32_t* value)
{
    *value = 0;
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    const int status = mdb_fbitbuf_get_bits(&st->reader, value, n);
    st->bit += n;
    return status;
}

int AdjSeek(MDB_nod_wa_type* nod, adj_prv_workarea_type* st)
{
    if (st->bit / 8 > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    return mdb_fbitbuf_init(nod->nod_file2, static_cast<std::uint32_t>(st->bit / 8),
                            static_cast<std::uint32_t>(st->bit % 8), &st->reader);
}

int init_prv_wa(MDB_rte_adj_wa_type* req, adj_prv_workarea_type* st)
{
    MDB_nod_wa_type* nod = req->nod;
    if (nod->value107 == 0 || nod->byte34 >= 32)
        return MDB_STATUS_FAILURE;
    const std::uint64_t at = std::uint64_t{nod->value103} +
                             (std::uint64_t{req->node->node_id} << nod->byte34) +
                             req->node->rec_len;
    if (at >= std::uint64_t{nod->value103} + nod->value107)
        return MDB_STATUS_FAILURE;
    st->sequential = req->node->node_flags >> 5 & 1;
    st->ext_refs = req->node->node_flags >> 6 & 1;
    st->last_link = req->block->n_links;
    const std::uint32_t k = nod->flags >> 5 & 7;
    st->dist_shift = (nod->flags >> 13 & 1) ? 8 - k : 8 + k;
    st->bit = at * 8;
    return AdjSeek(nod, st);
}

// One flags field; a 4-bit field becomes bits 4-7 and keeps the level.
int fetch_adj_flags(adj_prv_workarea_type* st, bool first, AdjRecord_t* rec)
{
    std::uint32_t v = 0;
    const int status = AdjBits(st, st->flags_width, &v);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (st->flags_width == 4)
    {
        rec->flags = static_cast<std::uint8_t>(v << 4);
        rec->level = st->last_level;
        return MDB_STATUS_SUCCESS;
    }
    rec->flags = static_cast<std::uint8_t>(v);
    rec->level = rec->flags & 7;
    st->last_level = rec->level;
    if (!st->sequential && (rec->flags >> 3 & 1))
        st->flags_width = 4;
    if (first)
    {
        if (rec->flags >> 5 & 1)
            st->bearing_width = 4;
        const std::uint8_t bit5 = st->sequential ? 1 : rec->flags >> 6 & 1;
        rec->flags = static_cast<std::uint8_t>((rec->flags & ~0x20u) | bit5 << 5);
    }
    return MDB_STATUS_SUCCESS;
}

int read_adj_dist_frmt2(adj_prv_workarea_type* st, AdjRecord_t* rec)
{
    std::uint32_t v = 0;
    int status = MDB_STATUS_SUCCESS;
    if (rec->dir == 1 && !st->fwd_seen)
    {
        if (st->sequential && (status = AdjBits(st, 1, &v)) != MDB_STATUS_SUCCESS)
            return status;
        if (!st->sequential || v)
            rec->out.adj_flags2 |= 1;
    }
    std::uint32_t h = 0;
    if ((status = AdjBits(st, 4, &h)) != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t ones = 0;
    while (ones < 4 && (h >> ones & 1))
        ++ones;
    static constexpr std::uint8_t kMore[5] = {4, 8, 12, 16, 20};
    if ((status = AdjBits(st, kMore[ones], &v)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t low_bits = ones < 3 ? 3 - ones : 0;
    const std::uint64_t value = ((ones < 3 ? h >> (ones + 1) : 0) | std::uint64_t{v} << low_bits)
                                << st->dist_shift;
    if (st->sequential)
    {
        st->run_dist += value;
        rec->dist = st->run_dist;
    }
    else
        rec->dist = value;
    rec->has_dist = true;
    return MDB_STATUS_SUCCESS;
}

int read_adj_node_frmt2(MDB_rte_adj_wa_type* req, adj_prv_workarea_type* st, AdjRecord_t* rec)
{
    std::uint32_t r = 0;
    int status = AdjBits(st, 9, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (!st->ext_refs)
        r <<= 1;
    rec->has_node = true;
    if (r & 1)
    {
        rec->external = true;
        return mdb_get_extern_node_id_frmt2(req->nod, req->block, r >> 1 & 0xFF, &rec->out.node_id);
    }
    rec->out.adj_flags2 |= 2;
    const std::uint32_t k = r >> 1 & 7;
    const std::uint32_t low_width = st->ext_refs ? 5 : 6;
    std::uint32_t high = 0;
    if ((status = AdjBits(st, k + (st->ext_refs ? 2 : 1), &high)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t bits = k + 7;
    const std::uint32_t raw = (r >> 4 & ((1u << low_width) - 1)) | high << low_width;
    const std::uint32_t sign = 1u << (bits - 1);
    const std::int32_t diff = static_cast<std::int32_t>((raw ^ sign) - sign);
    const std::int64_t id = std::int64_t{req->node->node_id} + diff;
    if (id < 0 || id > 0xFFFFFFFF)
        return MDB_STATUS_FAILURE;
    rec->out.node_id = static_cast<std::uint32_t>(id);
    return MDB_STATUS_SUCCESS;
}

int read_opt_adj_data(MDB_nod_wa_type* nod, adj_prv_workarea_type* st)
{
    std::uint32_t v = 0;
    switch (nod->flags >> 3 & 3)
    {
    case 1:
        return AdjBits(st, 8, &v);
    case 2:
        return AdjBits(st, 16, &v);
    case 3:
    {
        const int status = AdjBits(st, 8, &v);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        for (std::uint32_t n = (v & 15) + 1; n > 0; --n)
            if (const int s = AdjBits(st, 8, &v); s != MDB_STATUS_SUCCESS)
                return s;
        return MDB_STATUS_SUCCESS;
    }
    default:
        return MDB_STATUS_SUCCESS;
    }
}

// The compass bearing (1/256 turn) of the vector from this node to the other, rounded; taken
// modulo 2^32 as the fixed-point angle wraps.
std::uint8_t AdjBearing(const adj_prv_workarea_type* st)
{
    const auto east = static_cast<std::uint32_t>(mdb_fxd_mul_s32(st->cosine, st->d_lon));
    const std::int64_t a = mdb_fxd_atan2_s32(static_cast<std::int32_t>(0u - east), st->d_lat);
    return static_cast<std::uint8_t>((((a - 0x40000000) >> 23) + 1) >> 1 & 0xFF);
}

// The straight-line length, rounded to the nearest multiple of 2^s.
std::uint64_t AdjStraight(const adj_prv_workarea_type* st)
{
    const std::uint64_t len = mdb_seglen(st->d_lon, st->d_lat, st->cosine);
    const std::uint32_t s = st->dist_shift;
    if (s == 0)
        return len;
    return (len + (std::uint64_t{1} << (s - 1))) & ~((std::uint64_t{1} << s) - 1);
}

void AdjDiffs(const MDB_rte_node_info_type* from, const MDB_rte_node_info_type* to,
              adj_prv_workarea_type* st)
{
    const std::int32_t mid =
        static_cast<std::int32_t>((std::int64_t{from->lat} + std::int64_t{to->lat}) / 2);
    st->cosine = mdb_fxd_cos_s32(mid);
    if (st->cosine == 0)
        st->cosine = 1;
    st->d_lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(to->lon) -
                                          static_cast<std::uint32_t>(from->lon));
    st->d_lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(to->lat) -
                                          static_cast<std::uint32_t>(from->lat));
}

// Reads the other node of a forward record of a compact list; computes the bearing when the
// record stores no distance.
int fetch_forward_dist_bearing_frmt2(MDB_rte_nod_wa_type* wa, MDB_rte_adj_wa_type* req,
                                     adj_prv_workarea_type* st, _MDB_rte_adj_link_cache_type* cache,
                                     AdjRecord_t* rec)
{
    MDB_rte_node_info_type other{};
    other.node_id = rec->out.node_id;
    int status = MDB_STATUS_SUCCESS;
    if (req->want_node_info != nullptr && req->want_node_info->node_id == other.node_id)
        other = *req->want_node_info;
    else if (rec->external)
    {
        MDB_rte_node_block_type ob{};
        ob.blk_id = MDB_rte_get_node_blk_id(wa, other.node_id, 0);
        if (ob.blk_id == kAdjNone)
            return MDB_STATUS_FAILURE;
        if ((status = MDB_rte_get_node_block_header(wa, &ob, cache)) != MDB_STATUS_SUCCESS)
            return status;
        status = mdb_rte_get_node_info_frmt2(req->nod, &ob, &other, 0);
    }
    else
        status = mdb_rte_get_node_info_frmt2(req->nod, req->block, &other, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    AdjDiffs(req->node, &other, st);
    if (!rec->has_dist)
        rec->out.bearing = AdjBearing(st);
    return MDB_STATUS_SUCCESS;
}

// The midpoint of a pending bearing b and the bearing c that follows it.
std::uint8_t AdjMidpoint(std::uint8_t b, std::uint8_t c)
{
    return static_cast<std::uint8_t>(((b + c) / 2 + (c < b ? 128 : 0)) & 0xFF);
}

void AdjResolvePending(MDB_rte_adj_wa_type* req, std::uint8_t c)
{
    bool chained = false;
    std::uint8_t value = 0;
    for (std::uint32_t i = 0; i < req->count_out; ++i)
    {
        MDB_adj_node_info_type& e = req->entries[i];
        if ((e.adj_flags2 & 0xC) != kAdjPending)
        {
            chained = false;
            continue;
        }
        value = AdjMidpoint(chained ? value : e.bearing, c);
        e.bearing = value;
        e.straight_bearing = value;
        e.adj_flags2 = static_cast<std::uint8_t>(e.adj_flags2 & ~0xCu);
        chained = true;
    }
}

// The record's fields from its link and link type.
void AdjCompose(const MDB_rte_adj_wa_type* req, const adj_prv_workarea_type* st, AdjRecord_t* rec,
                bool veh_mark)
{
    MDB_adj_node_info_type& o = rec->out;
    const std::uint32_t lf = rec->has_node ? st->info.link_flags : 0;
    const std::uint32_t lf2 = rec->has_node ? st->info.link_flags2 : 0;
    const std::uint32_t word = rec->has_node ? st->info.link_word : 0;
    const std::uint8_t type =
        rec->has_node ? static_cast<std::uint8_t>(st->type.link_type & 0x3F) : kAdjNoType;
    o.link_ref = rec->has_node ? st->info.link_ref : kAdjNone;
    o.link_type = type;
    o.prfrd_mask = rec->has_node ? st->info.prfrd_mask : 0;
    std::uint32_t f = o.adj_flags & (1u << 5 | 1u << 31);
    if (rec->dir == 1)
        f |= 1u << 2 | ((lf >> 3 & 1) ? 1u : 0);
    else if (rec->dir == 0 && (lf >> 3 & 1))
        f |= 2;
    f |= (lf2 & 3) << 3;
    f |= static_cast<std::uint32_t>(((req->block->ext_a >> 4) ^ (lf >> 20)) & 1) << 6;
    f |= std::uint32_t{rec->level} << 11;
    f |= (lf & 7) << 14;
    f |= (word & 0x3FF) << 17;
    f |= (lf >> 7 & 1) << 27;
    f |= (lf >> 4 & 7) << 28;
    o.adj_flags = f;
    o.link_flags4 = static_cast<std::uint8_t>((lf >> 21 & 1) | (lf >> 22 & 1) << 1 |
                                              ((word & 0x5DF) == 0x5CF ? 4 : 0));
    o.link_attr = static_cast<std::uint16_t>(
        (lf >> 8 & 0x7F) | (lf >> 23 & 1) << 7 | (lf >> 24 & 1) << 8 | (lf >> 26 & 1) << 9 |
        std::uint32_t{rec->has_node ? mdb_rte_link_class(type) : 0u} << 10 |
        (veh_mark ? 1u : 0u) << 15);
    o.link_attr2 =
        static_cast<std::uint16_t>((word >> 10 & 0x3F) | (lf >> 30 & 1) << 6 | (lf2 >> 2 & 1) << 7 |
                                   (type >= 1 && type <= 10 ? std::uint32_t{type} : 0u) << 8 |
                                   (lf2 >> 3 & 1) << 12 | (lf >> 29 & 1) << 15);
    o.adj_bits = static_cast<std::uint16_t>(lf2 >> 4 & 1);
    if ((rec->dir != 0 || st->sequential) && !(o.adj_flags >> 31 & 1))
    {
        o.straight_bearing = o.bearing;
        o.straightness = 0xFF;
    }
}

// Reads the layout of one record: direction, link, bearing, distance, node, straight-line info
// and optional data.
int AdjReadRecord(MDB_rte_adj_wa_type* req, adj_prv_workarea_type* st, bool first, AdjRecord_t* rec)
{
    int status = fetch_adj_flags(st, first, rec);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint8_t fl = rec->flags;
    bool read_link = false, read_bearing = false, read_dist = false, read_node = false;
    if (st->sequential)
    {
        if (fl >> 4 & 1)
        {
            rec->dir = 2;
            read_bearing = true;
        }
        else
        {
            rec->dir = fl >> 6 & 1;
            read_dist = read_node = true;
            read_link = fl >> 5 & 1;
            rec->has_link = true;
            read_bearing = read_link || rec->dir != st->last_dir;
        }
    }
    else
    {
        static constexpr std::uint8_t kDir[8] = {0, 2, 0, 2, 1, 1, 1, 1};
        const std::uint32_t layout = fl >> 4 & 7;
        rec->dir = kDir[layout];
        rec->has_link = rec->dir != 2;
        read_link = layout >= 6;
        read_bearing = layout == 0 || layout == 1 || layout == 7;
        read_dist = layout == 5 || layout == 7;
        read_node = rec->dir != 2;
    }
    std::uint32_t v = 0;
    if (read_link)
    {
        if ((status = AdjBits(st, 8, &v)) != MDB_STATUS_SUCCESS)
            return status;
        st->last_link = v;
        st->fwd_seen = st->bwd_seen = false;
    }
    rec->out.link_ndx =
        static_cast<std::uint8_t>(rec->has_link ? st->last_link : req->block->n_links);
    if (read_bearing)
    {
        if ((status = AdjBits(st, st->bearing_width, &v)) != MDB_STATUS_SUCCESS)
            return status;
        rec->out.bearing = static_cast<std::uint8_t>(v << (8 - st->bearing_width));
        rec->read_bearing = true;
        st->run_dist = 0;
    }
    else
    {
        rec->out.bearing = st->last_bearing;
        if (rec->dir == 2)
        {
            if (st->sequential)
                return MDB_STATUS_FAILURE;
            rec->out.adj_flags2 |= kAdjPending;
        }
    }
    if (read_dist && (status = read_adj_dist_frmt2(st, rec)) != MDB_STATUS_SUCCESS)
        return status;
    if (read_node && (status = read_adj_node_frmt2(req, st, rec)) != MDB_STATUS_SUCCESS)
        return status;
    if (st->sequential && (fl >> 3 & 1))
    {
        std::uint32_t t = 0;
        if ((status = AdjBits(st, 8, &t)) != MDB_STATUS_SUCCESS)
            return status;
        if ((t & 0xE0) == 0)
        {
            rec->out.straightness = static_cast<std::uint8_t>(t * 8);
            if ((status = AdjBits(st, 8, &v)) != MDB_STATUS_SUCCESS)
                return status;
            rec->out.straight_bearing = static_cast<std::uint8_t>(v);
        }
        else
        {
            rec->out.straight_bearing = static_cast<std::uint8_t>(t * 8);
            rec->out.straightness = static_cast<std::uint8_t>(((t >> 1) | 0x80) & 0xF0);
        }
        rec->out.adj_flags |= 1u << 31;
    }
    return read_opt_adj_data(req->nod, st);
}

// The backward record of a compact list takes its data from the other node's forward record.
int AdjBackward(MDB_rte_nod_wa_type* wa, MDB_rte_adj_wa_type* req, adj_prv_workarea_type* st,
                _MDB_rte_adj_link_cache_type* cache, AdjRecord_t* rec)
{
    MDB_rte_node_info_type other{};
    other.node_id = rec->out.node_id;
    int status = mdb_rte_get_node_info_frmt2(req->nod, req->block, &other, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_adj_node_info_type back{};
    const std::uint32_t me = req->node->node_id;
    const std::uint8_t forward = 1;
    MDB_rte_adj_wa_type nested{req->nod, &other, req->block, 0,        &back,   0,       1,
                               nullptr,  &me,    nullptr,    &forward, nullptr, nullptr, 0};
    // The forward record back to this node needs this node's position, which is known.
    nested.want_node_info = req->node;
    status = MDB_rte_get_node_adj_list_frmt2(wa, &nested, cache, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // No forward adjacency back to this node: the file is inconsistent.
    if (nested.count_out == 0)
        return MDB_STATUS_FAILURE;
    rec->dist = back.raw_dist;
    rec->has_dist = true;
    rec->out.link_ndx = back.link_ndx;
    rec->out.straight_bearing = static_cast<std::uint8_t>(back.straight_bearing + 128);
    rec->out.straightness = back.straightness;
    rec->out.adj_flags |= back.adj_flags & (1u << 31);
    if ((status = AdjSeek(req->nod, st)) != MDB_STATUS_SUCCESS)
        return MDB_STATUS_FAILURE;
    if (rec->dir != st->last_dir || rec->out.link_ndx != st->last_link)
        st->bwd_seen = false;
    if (!st->bwd_seen && !rec->read_bearing)
    {
        const AdjPair_t* begin = st->pairs;
        const AdjPair_t* end = begin + st->n_pairs;
        const AdjPair_t* p = std::find_if(
            begin, end, [rec](const AdjPair_t& q) { return q.link == rec->out.link_ndx; });
        if (p == end)
            return MDB_STATUS_FAILURE;
        rec->out.bearing = static_cast<std::uint8_t>(p->bearing + 128);
    }
    return MDB_STATUS_SUCCESS;
}

// The link info and type of the record's link, reusing the last lookup.
int AdjLink(MDB_rte_nod_wa_type* wa, MDB_rte_adj_wa_type* req, adj_prv_workarea_type* st,
            _MDB_rte_adj_link_cache_type* cache, std::uint8_t link_ndx)
{
    if (st->info_ndx == link_ndx)
        return MDB_STATUS_SUCCESS;
    st->info_ndx = kAdjNone;
    // Filled in place rather than assigned from a cleared copy: the copy's byte stores stall
    // the wider loads that follow them, once per lookup.
    MDB_rte_link_info_frmt2_type info{};
    info.blk_id = req->block->blk_id;
    info.link_ndx = link_ndx;
    int status = MDB_rte_get_link_info_by_index(wa, &info, req->block, cache, false);
    st->info = info;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_find_link_type_frmt2(req->nod, req->block, link_ndx, &st->type);
    if (status == MDB_STATUS_SUCCESS)
        st->info_ndx = link_ndx;
    return status;
}

int AdjDecode(MDB_rte_nod_wa_type* wa, MDB_rte_adj_wa_type* req,
              _MDB_rte_adj_link_cache_type* cache, const MDB_rte_cfg_type* cfg)
{
    adj_prv_workarea_type st;
    int status = init_prv_wa(req, &st);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const bool stop_first = req->want_node && req->want_dir && *req->want_dir == 1;
    for (std::uint32_t p = 0;; ++p)
    {
        if (p == kAdjMaxRecords)
            return MDB_STATUS_FAILURE;
        AdjRecord_t rec;
        rec.out.list_pos = static_cast<std::uint8_t>(p);
        if ((status = AdjReadRecord(req, &st, p == 0, &rec)) != MDB_STATUS_SUCCESS)
            return status;
        const bool node_pass = !req->want_node || rec.out.node_id == *req->want_node;
        const bool dir_pass = !req->want_dir || rec.dir == *req->want_dir;
        bool level_pass = req->min_level <= rec.level;
        if (!st.sequential && rec.dir == 0 && dir_pass &&
            (status = AdjBackward(wa, req, &st, cache, &rec)) != MDB_STATUS_SUCCESS)
            return status;
        if (!st.sequential && rec.dir == 1)
        {
            if ((status = fetch_forward_dist_bearing_frmt2(wa, req, &st, cache, &rec)) !=
                MDB_STATUS_SUCCESS)
                return status;
            if (!st.fwd_seen)
            {
                if (st.n_pairs == gcMdbAdjMaxPairs)
                    return MDB_STATUS_LIMIT;
                st.pairs[st.n_pairs++] = {rec.out.link_ndx, rec.out.bearing};
            }
        }
        if (rec.read_bearing || rec.has_node)
        {
            st.last_bearing = rec.out.bearing;
            st.last_link = rec.out.link_ndx;
            st.last_dir = rec.dir;
            if (st.first_bearing < 0)
                st.first_bearing = rec.out.bearing;
            AdjResolvePending(req, rec.out.bearing);
        }
        bool principal = false;
        if (rec.has_node)
        {
            bool& seen = rec.dir == 1 ? st.fwd_seen : st.bwd_seen;
            if (rec.dir != 2 && !seen)
            {
                seen = true;
                principal = true;
                st.principal_node = rec.out.node_id;
            }
            else
                rec.out.adj_flags |= 1u << 5;
        }
        if (p > 0 && !(rec.out.adj_flags >> 5 & 1))
            ++st.principal_ndx;
        rec.out.principal_ndx = st.principal_ndx;
        rec.out.principal_node = st.principal_node;
        const bool last = rec.flags >> 7 & 1;
        if (node_pass && dir_pass)
        {
            bool link_pass = true;
            std::uint32_t slot = req->count_out;
            bool veh_mark = false;
            if (rec.has_node)
            {
                if ((status = AdjLink(wa, req, &st, cache, rec.out.link_ndx)) != MDB_STATUS_SUCCESS)
                    return status;
                const std::uint32_t type = st.type.link_type & 0x3F;
                const bool t89 = type == 8 || type == 9;
                if (req->want_type89 && t89 != (*req->want_type89 != 0))
                    link_pass = false;
                const bool f13 = st.info.link_flags >> 13 & 1;
                if (req->want_flag13 && f13 != (*req->want_flag13 != 0))
                    link_pass = false;
                level_pass = level_pass || req->min_level <= (st.info.link_flags >> 4 & 7);
                if (link_pass && level_pass && !principal && req->count_out > 0)
                {
                    const MDB_adj_node_info_type& prev = req->entries[req->count_out - 1];
                    const std::uint8_t prev_dir = prev.adj_flags >> 2 & 1;
                    if (prev.link_ndx == rec.out.link_ndx && prev_dir == (rec.dir & 1) &&
                        (prev.adj_flags2 & 0xC) != kAdjPending)
                    {
                        if ((prev.adj_flags >> 11 & 7) < req->min_level)
                            slot = req->count_out - 1u;
                        else
                            level_pass = false;
                    }
                }
                const MDB_rte_node_block_type* b = req->block;
                if (b->veh_mod_rows != 0 && st.info.veh_mod_ndx != 0 && cfg &&
                    cfg->vehicle_sub != 0xFF && cfg->vehicle < 16 &&
                    (b->veh_mod_mask >> cfg->vehicle & 1))
                {
                    std::uint8_t v = 0;
                    if ((status = mdb_get_node_block_veh_mod_frmt2(req->nod, b, st.info.veh_mod_ndx,
                                                                   cfg->vehicle, &v)) !=
                        MDB_STATUS_SUCCESS)
                        return status;
                    veh_mark = cfg->vehicle_sub < 8 && (v >> cfg->vehicle_sub & 1);
                }
            }
            const bool keep =
                link_pass && (level_pass || req->keep_low_levels) &&
                (!req->want_link_ref || (rec.has_node && st.info.link_ref == *req->want_link_ref));
            if (keep)
            {
                if (!st.sequential && rec.dir == 1)
                {
                    const std::uint64_t straight = AdjStraight(&st);
                    if (!rec.has_dist)
                        rec.dist = straight;
                    else
                    {
                        const std::uint64_t total = rec.dist + straight;
                        const std::uint8_t sb = AdjBearing(&st);
                        rec.dist = total;
                        if (total != 0 && (sb != rec.out.bearing || total != straight))
                        {
                            rec.out.straight_bearing = sb;
                            const auto q = static_cast<std::uint8_t>(straight * 256 / total);
                            rec.out.straightness = q == 0 && straight == total ? 0xFF : q;
                            rec.out.adj_flags |= 1u << 31;
                        }
                    }
                }
                AdjCompose(req, &st, &rec, veh_mark);
                if (cfg && cfg->rush_hour_sel != 0 && rec.has_node && (req->nod->flags >> 14 & 1))
                {
                    status = mdb_rte_adj_rush_hour(wa, cfg, &rec.out);
                    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
                        return status;
                }
                if (slot >= req->max_entries)
                    return MDB_STATUS_LIMIT;
                const std::uint64_t raw = std::min<std::uint64_t>(rec.dist, kAdjNone);
                rec.out.raw_dist = static_cast<std::uint32_t>(raw);
                rec.out.dist = stop_first ? rec.out.raw_dist : rte_units_to_metres(raw);
                req->entries[slot] = rec.out;
                req->count_out =
                    static_cast<std::uint8_t>(std::max<std::uint32_t>(slot + 1, req->count_out));
                if (stop_first)
                    break;
            }
        }
        if (last)
            break;
    }
    // Pending bearings at the end take the list's first bearing.
    bool pending = false;
    for (std::uint32_t i = 0; i < req->count_out; ++i)
        pending = pending || (req->entries[i].adj_flags2 & 0xC) == kAdjPending;
    if (pending)
    {
        if (st.first_bearing < 0 || req->count_out == 0 ||
            (req->entries[req->count_out - 1].adj_flags2 & 0xC) != kAdjPending)
            return MDB_STATUS_FAILURE;
        AdjResolvePending(req, static_cast<std::uint8_t>(st.first_bearing));
    }
    if (req->end_out)
        *req->end_out = static_cast<std::uint32_t>((st.bit + 7) / 8);
    return MDB_STATUS_SUCCESS;
}
} // namespace

int MDB_rte_get_node_adj_list_frmt2(MDB_rte_nod_wa_type* wa, MDB_rte_adj_wa_type* req,
                                    _MDB_rte_adj_link_cache_type* cache,
                                    const MDB_rte_cfg_type* cfg)
{
    req->count_out = 0;
    if (!req->entries && req->max_entries != 0)
        return MDB_STATUS_FAILURE;
    return AdjDecode(wa, req, cache, cfg);
}

int mdb_rte_adj_rush_hour(MDB_rte_nod_wa_type* wa, const MDB_rte_cfg_type* cfg,
                          MDB_adj_node_info_type* adj)
{
    if (!wa->work_area)
        return MDB_STATUS_NOTHING;
    MDB_ulnk_hdr_type h{};
    h.link_id = adj->link_ref;
    int status = MDB_get_lnk_hdr(wa->work_area, &h, 0);
    std::uint8_t c1 = 0, c2 = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_get_lnk_rush_hour_info(wa->work_area, &h, &c1, &c2);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t c = (cfg->rush_hour_sel == 1 ? c1 : c2) & 7u;
    adj->adj_flags = (adj->adj_flags & ~(7u << 14)) | c << 14;
    adj->link_attr = static_cast<std::uint16_t>(adj->link_attr | 7);
    return MDB_STATUS_SUCCESS;
}

std::uint8_t mdb_rte_link_class(std::uint8_t t)
{
    if (t >= 1 && t <= 7)
        return t;
    switch (t)
    {
    case 8:
    case 9:
        return 8;
    case 10:
        return 9;
    case 11:
        return 1;
    case 12:
        return 12;
    case 22:
        return 14;
    case 26:
    case 27:
        return 13;
    case 45:
    case 46:
        return 10;
    case 47:
        return 11;
    default:
        return 0;
    }
}

void mdb_rte_log_adj(const MDB_adj_node_info_type* a, std::uint8_t out[gcMdbAdjLogSize])
{
    std::memset(out, 0, gcMdbAdjLogSize);
    const auto put = [out](std::uint32_t at, std::uint32_t v, std::uint32_t n)
    {
        for (std::uint32_t i = 0; i < n; ++i)
            out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, a->node_id, 4);
    put(4, a->link_ref, 4);
    put(8, a->dist, 4);
    put(12, a->raw_dist, 4);
    put(16, a->adj_flags, 4);
    put(20, a->principal_node, 4);
    put(24, a->prfrd_mask, 4);
    put(28, a->link_ndx, 1);
    put(29, a->bearing, 1);
    put(30, a->straight_bearing, 1);
    put(31, a->straightness, 1);
    put(32, a->link_attr, 2);
    put(34, a->adj_flags2, 1);
    put(35, a->link_flags4, 1);
    put(36, a->link_attr2, 2);
    put(38, a->link_type, 1);
    put(40, a->adj_word, 2);
    put(42, a->list_pos, 1);
    put(43, a->principal_ndx, 1);
    put(44, a->adj_bits, 2);
}
