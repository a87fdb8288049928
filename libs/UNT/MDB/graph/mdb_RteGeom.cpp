#include "UNT/MDB/graph/mdb_RteGeom.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteGeomAux.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

namespace
{
constexpr std::uint32_t kGeomNone = 0xFFFFFFFFu;

// The line's box: the first point alone, then grown to hold each point (longitudes the short
// way round, so that a road across the 180-degree meridian keeps a narrow box).
void GeomBox(MDB_bbox_type* box, std::int32_t lat, std::int32_t lon, bool first)
{
    const scposn_type p{lat, lon};
    if (first)
        *box = {lat, lon, lat, lon};
    else
        MDB_update_bbox(box, &p);
}

// Moves the iterator one node on; false at the road's end.
int GeomStep(MDB_lnk_draw_type* draw, bool* moved)
{
    const int status = mdb_get_next_lnk_node_frmt2(draw);
    *moved = status == MDB_STATUS_SUCCESS;
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// The road's prefix: the segment count and the node-step value of each segment after the
// first, kept with the reader (nothing is allocated).
struct GeomPrefix_t
{
    std::uint32_t segments = 1;
    std::uint32_t width = 0;
    std::uint16_t values[255] = {};
};

// Reads the road's prefix up to its first shape record, where the reader is left.
int GeomReadPrefix(MDB_work_area_tag_type* wa, const MDB_lnk_draw_type& d, GeomPrefix_t* p,
                   mdb_fbitbuf_tag_type* reader)
{
    const bool no_counts = d.road_flags[1] != 0;
    const bool levels = d.road_flags[2] != 0;
    if (d.road_ofs == kGeomNone)
        return MDB_STATUS_FAILURE;
    int status = mdb_fbitbuf_rev_init(wa->net.net_file, d.road_ofs, 0, reader);
    if (status != MDB_STATUS_SUCCESS || (no_counts && !levels))
        return status;
    std::uint32_t length = 0;
    if ((status = mdb_fbitbuf_rev_get_var_sz(reader, &length)) != MDB_STATUS_SUCCESS || no_counts)
        return status;
    std::uint8_t less_one = 0, count = 0, width = 0;
    status = mdb_rte_get_adj_cnts(reader, p->values, &less_one, &count, &width);
    p->segments = count;
    p->width = width;
    return status;
}

// Drops the bits left in the backward reader's current byte.
int GeomAlign(mdb_fbitbuf_tag_type* r)
{
    std::uint32_t v = 0;
    const std::uint32_t used = r->bit_count % 8;
    return used == 0 ? MDB_STATUS_SUCCESS : mdb_fbitbuf_rev_get_bits(r, &v, 8 - used);
}

using GeomRecord_t = MDB_rte_shape_rec_type;

// Opens the record at the reader (aligned first), which moves past it, and reads its header.
int GeomOpenRecord(mdb_fbitbuf_tag_type* r, const MDB_huffman_tbl_type* table, GeomRecord_t* rec)
{
    int status = GeomAlign(r);
    const mdb_fbitbuf_tag_type start = *r;
    std::uint16_t length = 0, value = 0;
    std::uint8_t width = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_rev_get_sm_var_sz(r, &length, &value, &width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A record holds at least one byte besides its pair.
    if (length == 0 || width == 0 || width > 16)
        return MDB_STATUS_FAILURE;
    *rec = {};
    rec->h.reader = *r;
    rec->h.limit = 8u * length;
    rec->h.window = std::uint32_t{value} << (32 - width);
    rec->h.pending = width;
    rec->h.table = table;
    *r = start;
    if ((status = mdb_fbitbuf_rev_skip_sm_var_sz(r)) != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t bits[3] = {};
    for (std::uint32_t& b : bits)
        if ((status = mdb_rte_huff_bits(&rec->h, 1, &b, true)) != MDB_STATUS_SUCCESS)
            return status;
    rec->flag_mode = bits[0] != 0;
    rec->backward = bits[1] != 0;
    rec->node_bit = bits[2] != 0;
    for (mdb_huff_sign_type& sign : rec->sign)
        if ((status = mdb_huff_sign_mode(&rec->h, &sign, true)) != MDB_STATUS_SUCCESS)
            return status;
    return rec->h.out_of_data ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// Whether the record at the reader (left where it is) is in backward mode.
int GeomPeekBackward(const mdb_fbitbuf_tag_type& r, const MDB_huffman_tbl_type* table, bool* yes)
{
    mdb_fbitbuf_tag_type copy = r;
    GeomRecord_t rec{};
    const int status = GeomOpenRecord(&copy, table, &rec);
    *yes = status == MDB_STATUS_SUCCESS && rec.backward;
    return status;
}

// One coded point: its deltas and flag, and whether it is the last of its run. The record
// ends (rec->ended) at a zero run, a zero point without flag (outside a backward run) or when
// its bits run out.
struct GeomPoint_t
{
    std::int32_t dlat = 0, dlon = 0;
    bool flag = false;
    bool run_end = false;
};

int GeomNextPoint(GeomRecord_t* rec, std::uint32_t shift, bool backward_run, GeomPoint_t* p)
{
    *p = {};
    int status = MDB_STATUS_SUCCESS;
    if (!rec->node_bit && rec->run_left == 0)
    {
        std::uint32_t run = 0;
        status = decode_huff_sym(&rec->h, &run);
        if (status != MDB_STATUS_SUCCESS || run == 0 || rec->h.out_of_data)
        {
            rec->ended = true;
            return status;
        }
        rec->run_left = run;
    }
    std::uint32_t v = 0;
    if ((status = mdb_huff_delta(&rec->h, rec->sign[0], shift, true, &p->dlon)) ==
        MDB_STATUS_SUCCESS)
        status = mdb_huff_delta(&rec->h, rec->sign[1], shift, true, &p->dlat);
    if (status == MDB_STATUS_SUCCESS && rec->flag_mode)
        status = mdb_rte_huff_bits(&rec->h, 1, &v, true);
    p->flag = v != 0;
    if (status != MDB_STATUS_SUCCESS || rec->h.out_of_data ||
        (p->dlat == 0 && p->dlon == 0 && !p->flag && !backward_run))
    {
        rec->ended = true;
        return status;
    }
    if (rec->node_bit)
    {
        status = mdb_rte_huff_bits(&rec->h, 1, &v, true);
        p->run_end = v != 0;
    }
    else
        p->run_end = --rec->run_left == 0;
    return status;
}

// The line being built for one segment.
struct GeomLine_t
{
    MDB_uline_type* line;
    MDB_uline_optional_info_type* info;
    std::uint32_t most;
    bool mark;
    // The last point as decoded, without its mark.
    scposn_type at{};
    bool Full() const { return line->ual.points.count >= most; }
};

int GeomAddPoint(GeomLine_t* g, scposn_type p, bool marked)
{
    MDB_posn_list_type& points = g->line->ual.points;
    if (points.count >= g->most)
        return MDB_STATUS_SUCCESS;
    GeomBox(&g->line->ual.box, p.lat, p.lon, points.count == 0);
    g->at = p;
    if (g->mark && marked && points.count != 0)
        p.lat |= 1;
    return mdb_posn_list_append(&points, p);
}

int GeomAddNode(GeomLine_t* g, const MDB_lnk_draw_type& d)
{
    if (g->Full())
        return MDB_STATUS_SUCCESS;
    if (g->info && g->info->block && g->info->count < gcMdbNodeInfoEntries)
        g->info->block[g->info->count++] = {static_cast<std::uint16_t>(g->line->ual.points.count),
                                            {d.node.node_id, d.block.blk_id}};
    return GeomAddPoint(g, {d.node.rounded_lat, d.node.rounded_lon}, true);
}

// Decodes the points of one forward run onto the line.
int GeomForwardRun(GeomLine_t* g, GeomRecord_t* rec, std::uint32_t shift)
{
    int status = MDB_STATUS_SUCCESS;
    for (GeomPoint_t p; status == MDB_STATUS_SUCCESS && !g->Full();)
    {
        if ((status = GeomNextPoint(rec, shift, false, &p)) != MDB_STATUS_SUCCESS || rec->ended)
            break;
        const scposn_type q{static_cast<std::int32_t>(static_cast<std::uint32_t>(g->at.lat) +
                                                      static_cast<std::uint32_t>(p.dlat)),
                            static_cast<std::int32_t>(static_cast<std::uint32_t>(g->at.lon) +
                                                      static_cast<std::uint32_t>(p.dlon))};
        status = GeomAddPoint(g, q, p.flag);
        if (p.run_end)
            break;
    }
    return status;
}

// The first run of a backward-mode record: its points lead up to the current node and are
// rebuilt from it, each the point after it less its own delta. The run is decoded twice, first
// for the sum of its deltas (which places its first point), then to add its points from there,
// so that nothing is held but the record's state.
int GeomBackwardRun(GeomLine_t* g, GeomRecord_t* rec, std::uint32_t shift,
                    const MDB_lnk_draw_type& d)
{
    const GeomRecord_t start = *rec;
    // A run never keeps more points than the line may take.
    std::uint32_t count = 0, sum_lat = 0, sum_lon = 0;
    int status = MDB_STATUS_SUCCESS;
    for (GeomPoint_t p; status == MDB_STATUS_SUCCESS && count < g->most;)
    {
        if ((status = GeomNextPoint(rec, shift, true, &p)) != MDB_STATUS_SUCCESS || rec->ended)
            break;
        ++count;
        sum_lat += static_cast<std::uint32_t>(p.dlat);
        sum_lon += static_cast<std::uint32_t>(p.dlon);
        if (p.run_end)
            break;
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const GeomRecord_t end = *rec;
    // The copies fetch their pages again: a page they pointed into may have gone meanwhile.
    *rec = start;
    rec->h.reader.cursor = nullptr;
    std::uint32_t lat = static_cast<std::uint32_t>(d.node.rounded_lat) - sum_lat;
    std::uint32_t lon = static_cast<std::uint32_t>(d.node.rounded_lon) - sum_lon;
    for (std::uint32_t i = 0; i < count && status == MDB_STATUS_SUCCESS; ++i)
    {
        GeomPoint_t p;
        if ((status = GeomNextPoint(rec, shift, true, &p)) != MDB_STATUS_SUCCESS)
            break;
        status = GeomAddPoint(g, {static_cast<std::int32_t>(lat), static_cast<std::int32_t>(lon)},
                              p.flag);
        lat += static_cast<std::uint32_t>(p.dlat);
        lon += static_cast<std::uint32_t>(p.dlon);
    }
    *rec = end;
    rec->h.reader.cursor = nullptr;
    return status == MDB_STATUS_SUCCESS ? GeomAddNode(g, d) : status;
}

// The offset of the next byte a backward reader takes.
std::uint32_t GeomNextByte(const mdb_fbitbuf_tag_type& r)
{
    return r.position + (32 - r.bit_count) / 8;
}

// The split reference of line `wanted` of `lines` lines of the road (lines in storage order:
// the routing-level segments, then each coarser level's records): the offset after its count
// byte from the road data's start, bit 27 for two-byte point indexes; all ones when the line
// has no splits. With the area's value bit 2, *trailing receives the byte after the last
// line's splits (right after the pair when value bit 0 is clear).
int GeomSplitRef(MDB_work_area_tag_type* wa, const MDB_lnk_draw_type& d, std::uint32_t wanted,
                 std::uint32_t lines, std::uint32_t* ref, std::uint8_t* trailing)
{
    *ref = kGeomNone;
    mdb_fbitbuf_tag_type r{};
    int status = mdb_fbitbuf_rev_init(wa->net.net_file, d.road_ofs, 0, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The split area follows what the prefix's length covers.
    if (!d.road_flags[1] || d.road_flags[2])
        status = mdb_fbitbuf_rev_skip_var_sz(&r);
    else if (d.road_flags[0])
        status = mdb_fbitbuf_rev_skip_sm_var_sz(&r);
    std::uint16_t length = 0, value = 0;
    std::uint8_t width = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_rev_get_sm_var_sz(&r, &length, &value, &width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (!(value & 1))
        return (value & 4) ? mdb_fbitbuf_rev_get_bytes(&r, trailing, 1) : MDB_STATUS_SUCCESS;
    if (wanted >= lines)
        return MDB_STATUS_FAILURE;
    const std::uint32_t split_bytes = (value & 2) ? 4 : 3;
    for (std::uint32_t line = 0; line < lines; ++line)
    {
        const std::uint32_t at = GeomNextByte(r);
        std::uint8_t n = 0;
        if ((status = mdb_fbitbuf_rev_get_bytes(&r, &n, 1)) != MDB_STATUS_SUCCESS)
            return status;
        if (line == wanted)
        {
            const std::uint64_t after = std::uint64_t{at} + 1;
            if (after <= wa->net.road_offset || after - wa->net.road_offset > 0x7FFFFFF)
                return MDB_STATUS_FAILURE;
            if (n != 0)
                *ref = static_cast<std::uint32_t>(after - wa->net.road_offset) |
                       ((value & 2) ? 1u << 27 : 0u);
            if (!(value & 4))
                return MDB_STATUS_SUCCESS;
        }
        std::uint8_t skip[4];
        for (std::uint32_t i = 0; i < n && status == MDB_STATUS_SUCCESS; ++i)
            status = mdb_fbitbuf_rev_get_bytes(&r, skip, split_bytes);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return mdb_fbitbuf_rev_get_bytes(&r, trailing, 1);
}
// Steps over one record (a pair and its bytes) of a coarser level; *flags gets the value's
// level bits (bit 0: end of level, bit 1: last level).
int GeomSkipLevelRecord(mdb_fbitbuf_tag_type* r, std::uint16_t* flags)
{
    int status = GeomAlign(r);
    const mdb_fbitbuf_tag_type start = *r;
    std::uint16_t length = 0, value = 0;
    std::uint8_t width = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_rev_get_sm_var_sz(r, &length, &value, &width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *flags = value & 3;
    *r = start;
    return mdb_fbitbuf_rev_skip_sm_var_sz(r);
}

// Decodes a coarser level's record at the reader into the line: its start point (16-bit
// offsets from the subdivision's centre) and its deltas, at the subdivision's bits.
int GeomCoarseRecord(MDB_work_area_tag_type* wa, mdb_fbitbuf_tag_type* r,
                     const MDB_huffman_tbl_type* table, MDB_uline_type* line, std::uint32_t most)
{
    const std::uint32_t bits = wa->subdiv.bits;
    if (bits == 0 || bits > 32)
        return MDB_STATUS_FAILURE;
    int status = GeomAlign(r);
    std::uint16_t length = 0, value = 0;
    std::uint8_t width = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_rev_get_sm_var_sz(r, &length, &value, &width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (length == 0 || width < 2 || width > 16)
        return MDB_STATUS_FAILURE;
    GeomRecord_t rec{};
    rec.h.reader = *r;
    rec.h.limit = 8u * length;
    rec.h.table = table;
    std::uint32_t lon_low = 0, lat = 0;
    status = mdb_rte_huff_bits(&rec.h, 18u - width, &lon_low, true);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_rte_huff_bits(&rec.h, 16, &lat, true);
    for (mdb_huff_sign_type& sign : rec.sign)
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_huff_sign_mode(&rec.h, &sign, true);
    if (status != MDB_STATUS_SUCCESS || rec.h.out_of_data)
        return status == MDB_STATUS_SUCCESS ? MDB_STATUS_FAILURE : status;
    const std::uint32_t shift = 32 - bits;
    const auto place = [shift](std::uint32_t v16)
    { return static_cast<std::uint32_t>(static_cast<std::int16_t>(v16 & 0xFFFF)) << shift; };
    const std::uint32_t lon16 = (std::uint32_t{value} >> 2) << (18 - width) | lon_low;
    std::uint32_t at_lat = static_cast<std::uint32_t>(wa->subdiv.centre.lat) + place(lat);
    std::uint32_t at_lon = static_cast<std::uint32_t>(wa->subdiv.centre.lon) + place(lon16);
    MDB_posn_list_type& points = line->ual.points;
    for (bool first = true; points.count < most; first = false)
    {
        const scposn_type p{static_cast<std::int32_t>(at_lat), static_cast<std::int32_t>(at_lon)};
        GeomBox(&line->ual.box, p.lat, p.lon, first);
        if ((status = mdb_posn_list_append(&points, p)) != MDB_STATUS_SUCCESS)
            return status;
        std::int32_t dlon = 0, dlat = 0;
        if ((status = mdb_huff_delta(&rec.h, rec.sign[0], shift, true, &dlon)) ==
            MDB_STATUS_SUCCESS)
            status = mdb_huff_delta(&rec.h, rec.sign[1], shift, true, &dlat);
        if (status != MDB_STATUS_SUCCESS || rec.h.out_of_data || (dlon == 0 && dlat == 0))
            break;
        at_lat += static_cast<std::uint32_t>(dlat);
        at_lon += static_cast<std::uint32_t>(dlon);
    }
    return status;
}

// Steps over the records of one coarser level, adding them to *lines; *flags gets the closing
// record's level bits. A level never holds more lines than a road's line index can number.
int GeomSkipLevel(mdb_fbitbuf_tag_type* r, std::uint32_t* lines, std::uint16_t* flags)
{
    *flags = 0;
    for (std::uint32_t n = 0; n < 256 && *flags == 0; ++n, ++*lines)
    {
        const int status = GeomSkipLevelRecord(r, flags);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return *flags == 0 ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// The lines of the coarser levels that follow the routing level's records at the reader.
int GeomCountCoarse(mdb_fbitbuf_tag_type r, std::uint32_t* lines)
{
    std::uint16_t flags = 0;
    // At most one level for each level index.
    for (std::uint32_t level = 0; level < 256 && !(flags & 2); ++level)
    {
        const int status = GeomSkipLevel(&r, lines, &flags);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return MDB_STATUS_SUCCESS;
}

// Line `wanted` of the current coarser level (levels are stored after the routing level's
// records, in order from the routing level's index + 1); *before counts the coarser lines
// stored in front of it.
int GeomCoarse(MDB_work_area_tag_type* wa, mdb_fbitbuf_tag_type* r, std::uint32_t wanted,
               MDB_uline_type* line, std::uint32_t most, std::uint32_t* before)
{
    if (wa->search.rsltn_level <= wa->tre.min_level)
        return MDB_STATUS_NOTHING;
    int status = MDB_STATUS_SUCCESS;
    for (std::uint32_t level = wa->tre.min_level + 1u; level < wa->search.rsltn_level; ++level)
    {
        std::uint16_t flags = 0;
        if ((status = GeomSkipLevel(r, before, &flags)) != MDB_STATUS_SUCCESS)
            return status;
        // The last level lies below the wanted one.
        if (flags & 2)
            return MDB_STATUS_NOTHING;
    }
    for (std::uint32_t n = 0; n < wanted; ++n, ++*before)
    {
        std::uint16_t flags = 0;
        if ((status = GeomSkipLevelRecord(r, &flags)) != MDB_STATUS_SUCCESS)
            return status;
        // The level ends before the wanted line.
        if (flags != 0)
            return MDB_STATUS_NOTHING;
    }
    MDB_huffman_tbl_type table{};
    status = mdb_get_huffman_tbl(wa, wa->net.net_flags >> 2 & 0xF, &table);
    if (status != MDB_STATUS_SUCCESS)
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_FAILURE : status;
    status = GeomCoarseRecord(wa, r, &table, line, most);
    mdb_release_huffman_tbl(&table);
    return status;
}

int GeomShapeSegment(MDB_work_area_tag_type* wa, MDB_lnk_draw_type* d, mdb_fbitbuf_tag_type* reader,
                     std::uint16_t steps, bool continuation, MDB_uline_type* line,
                     std::uint16_t limit, std::uint8_t last, MDB_uline_optional_info_type* info);

int GeomNodeChain(MDB_lnk_draw_type* d, std::uint16_t steps, MDB_uline_type* line,
                  std::uint16_t limit, std::uint8_t last, MDB_uline_optional_info_type* info)
{
    if (!d || !line)
        return MDB_STATUS_FAILURE;
    const std::uint32_t most = limit & 0x7FFF;
    const bool mark = (limit & gcMdbRteGeoNodeMark) != 0;
    MDB_posn_list_type& points = line->ual.points;
    int status = MDB_STATUS_SUCCESS;
    for (std::uint32_t moves = 0; points.count < most; ++moves)
    {
        const bool first = points.count == 0;
        scposn_type p{d->node.rounded_lat, d->node.rounded_lon};
        GeomBox(&line->ual.box, p.lat, p.lon, first);
        // The per-node list holds a fixed number of entries: the rest go without one.
        if (info && info->block && info->count < gcMdbNodeInfoEntries)
            info->block[info->count++] = {static_cast<std::uint16_t>(points.count),
                                          {d->node.node_id, d->block.blk_id}};
        if (mark && !first)
            p.lat |= 1;
        if ((status = mdb_posn_list_append(&points, p)) != MDB_STATUS_SUCCESS)
            return status;
        bool moved = false;
        if (moves >= steps || (status = GeomStep(d, &moved)) != MDB_STATUS_SUCCESS || !moved)
            break;
    }
    if (mark && last && points.count > 1)
        points.items[points.count - 1].lat &= ~1;
    return status;
}

int GeomFetch(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint32_t limit,
              MDB_uline_optional_info_type* info)
{
    if (!wa || !line)
        return MDB_STATUS_FAILURE;
    line->ual.points.count = 0;
    if (info)
        info->count = 0;
    MDB_lnk_draw_type d;
    int status = mdb_init_lnk_draw_frmt2(wa, wa->road_ref.link_block, wa->road_ref.link_index, &d);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t flags = d.link.link_flags;
    line->link_id = d.link.link_ref;
    line->one_way = flags >> 3 & 1;
    line->routing_attr = static_cast<std::uint8_t>((flags & 7) | (flags >> 8 & 15) << 3);
    line->ual.type = d.link_type.link_type;
    line->routing_bytes[0] = static_cast<std::uint8_t>((flags >> 12 & 1) | (flags >> 29 & 1) << 1);
    if ((limit & 0x7FFF) < 2)
    {
        line->ual.box = {1 << 30, 0x7FFFFFFF, -(1 << 30), static_cast<std::int32_t>(0x80000000u)};
        return MDB_STATUS_SUCCESS;
    }
    const std::uint32_t wanted = wa->road_ref.feature_index;
    const bool single = d.road_flags[1] && !d.road_flags[2];
    // Without coarser levels a road is drawn at the routing level alone; a single-segment road
    // without them at whatever level is current.
    const bool coarse = !single && wa->search.rsltn_level != wa->tre.min_level;
    if (coarse && !d.road_flags[2])
        return MDB_STATUS_NOTHING;
    GeomPrefix_t p;
    mdb_fbitbuf_tag_type reader{};
    if ((status = GeomReadPrefix(wa, d, &p, &reader)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t low = p.width > 1 ? (1u << (p.width - 1)) - 1 : 0;
    const std::uint32_t shape_bit = p.width > 0 ? 1u << (p.width - 1) : 0;
    // Segment 0 has a shape record when the road has any; the others say so in their values.
    const auto has_record = [&](std::uint32_t segment)
    { return d.road_flags[0] && (segment == 0 || (p.values[segment - 1] & shape_bit) != 0); };
    const mdb_fbitbuf_tag_type first_record = reader;
    // The coarser levels follow every record of the routing level; with 2-D splits every line
    // of the road is counted.
    const auto coarse_lines = [&](std::uint32_t* lines)
    {
        mdb_fbitbuf_tag_type r = first_record;
        int st = MDB_STATUS_SUCCESS;
        for (std::uint32_t s = 0; s < p.segments && st == MDB_STATUS_SUCCESS; ++s)
            if (has_record(s))
                st = skip_shape_rec(wa, &r);
        return st == MDB_STATUS_SUCCESS && d.road_flags[2] ? GeomCountCoarse(r, lines) : st;
    };
    const auto splits = [&](std::uint32_t index)
    {
        std::uint32_t lines = p.segments;
        std::uint32_t ref = kGeomNone;
        int st = coarse_lines(&lines);
        if (st == MDB_STATUS_SUCCESS)
            st = GeomSplitRef(wa, d, index, lines, &ref, &line->routing_bytes[1]);
        line->geo_feature_id = ref;
        return st;
    };
    if (coarse)
    {
        for (std::uint32_t s = 0; s < p.segments; ++s)
            if (has_record(s) && (status = skip_shape_rec(wa, &reader)) != MDB_STATUS_SUCCESS)
                return status;
        std::uint32_t before = 0;
        status = GeomCoarse(wa, &reader, wanted, line, limit & 0x7FFF, &before);
        if (status == MDB_STATUS_SUCCESS && d.has_splits)
            status = splits(p.segments + before);
        return status;
    }
    if (wanted >= p.segments)
        return MDB_STATUS_NOTHING;
    std::uint32_t skip = 0;
    for (std::uint32_t s = 0; s < wanted; ++s)
    {
        skip += p.values[s] & low;
        if (has_record(s) && (status = skip_shape_rec(wa, &reader)) != MDB_STATUS_SUCCESS)
            return status;
    }
    for (; skip > 0; --skip)
    {
        bool moved = false;
        if ((status = GeomStep(&d, &moved)) != MDB_STATUS_SUCCESS)
            return status;
        // The road ends before the segment begins.
        if (!moved)
            return MDB_STATUS_NOTHING;
    }
    const bool last = wanted + 1 == p.segments;
    const auto steps =
        static_cast<std::uint16_t>(last ? gcMdbRteGeoUnlimited : p.values[wanted] & low);
    if (has_record(wanted))
        status = GeomShapeSegment(wa, &d, &reader, steps, !last && has_record(wanted + 1), line,
                                  static_cast<std::uint16_t>(limit), last, info);
    else
        status = GeomNodeChain(&d, steps, line, static_cast<std::uint16_t>(limit), last, info);
    if (info)
        line->node_info = info->count != 0;
    if (status == MDB_STATUS_SUCCESS && d.has_splits)
        status = splits(wanted);
    return status;
}

int GeomShapeSegment(MDB_work_area_tag_type* wa, MDB_lnk_draw_type* d, mdb_fbitbuf_tag_type* reader,
                     std::uint16_t steps, bool continuation, MDB_uline_type* line,
                     std::uint16_t limit, std::uint8_t last, MDB_uline_optional_info_type* info)
{
    if (!wa || !d || !reader || !line || d->rsltn == 0 || d->rsltn > 32)
        return MDB_STATUS_FAILURE;
    MDB_huffman_tbl_type table{};
    int status = mdb_get_huffman_tbl(wa, wa->net.net_flags >> 2 & 0xF, &table);
    if (status != MDB_STATUS_SUCCESS)
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_FAILURE : status;
    const std::uint32_t shift = 32u - d->rsltn;
    GeomLine_t g{line, info, limit & 0x7FFFu, (limit & gcMdbRteGeoNodeMark) != 0};
    GeomRecord_t rec{};
    status = GeomOpenRecord(reader, &table, &rec);
    d->rec_end = reader->position;
    bool stretch = false;
    if (status == MDB_STATUS_SUCCESS)
    {
        if (rec.backward)
            status = GeomBackwardRun(&g, &rec, shift, *d);
        else
            status = GeomAddNode(&g, *d);
        stretch = (d->adj.adj_flags2 & 1) != 0;
    }
    for (std::uint32_t made = 0; status == MDB_STATUS_SUCCESS && !g.Full();)
    {
        if (stretch && !rec.ended &&
            (status = GeomForwardRun(&g, &rec, shift)) != MDB_STATUS_SUCCESS)
            break;
        // The record has ended: so has the segment.
        if (rec.ended || made >= steps)
            break;
        bool moved = false;
        if ((status = GeomStep(d, &moved)) != MDB_STATUS_SUCCESS)
            break;
        if (!moved)
        {
            // Past the road's last node the record may still hold its end.
            if (!rec.ended)
                status = GeomForwardRun(&g, &rec, shift);
            break;
        }
        ++made;
        if (made == steps && continuation)
        {
            // The next segment's backward run reaches this node itself.
            bool backward = false;
            if ((status = GeomPeekBackward(*reader, &table, &backward)) != MDB_STATUS_SUCCESS ||
                backward)
                break;
        }
        if ((status = GeomAddNode(&g, *d)) != MDB_STATUS_SUCCESS || made >= steps)
            break;
        stretch = (d->adj.adj_flags2 & 1) != 0;
    }
    mdb_release_huffman_tbl(&table);
    MDB_posn_list_type& points = line->ual.points;
    if (g.mark && points.count != 0)
    {
        points.items[0].lat &= ~1;
        if (last)
            points.items[points.count - 1].lat &= ~1;
    }
    return status;
}

} // namespace

int get_node_geometry(MDB_work_area_tag_type*, MDB_lnk_draw_type* draw, std::uint16_t steps,
                      MDB_uline_type* line, std::uint16_t limit, std::uint8_t last,
                      MDB_uline_optional_info_type* info)
{
    return GeomNodeChain(draw, steps, line, limit, last, info);
}

int mdb_fetch_link_geo_feature_frmt2(MDB_work_area_tag_type* wa, MDB_uline_type* line,
                                     std::uint32_t limit, void* info)
{
    return GeomFetch(wa, line, limit, static_cast<MDB_uline_optional_info_type*>(info));
}

int get_adj_rel_shape_type(MDB_work_area_tag_type* wa, MDB_lnk_draw_type* draw,
                           mdb_fbitbuf_tag_type* reader, std::uint16_t steps,
                           std::uint8_t continuation, MDB_uline_type* line, std::uint16_t limit,
                           std::uint8_t last, MDB_uline_optional_info_type* info)
{
    return GeomShapeSegment(wa, draw, reader, steps, continuation != 0, line, limit, last, info);
}

int skip_shape_rec(MDB_work_area_tag_type*, mdb_fbitbuf_tag_type* reader)
{
    if (!reader)
        return MDB_STATUS_FAILURE;
    const int status = GeomAlign(reader);
    return status == MDB_STATUS_SUCCESS ? mdb_fbitbuf_rev_skip_sm_var_sz(reader) : status;
}

namespace
{
// States of the road-node walk.
enum : std::uint8_t
{
    kGeomWalkNew = 0,
    kGeomWalkNodes = 1,
    kGeomWalkShape = 2,
    kGeomWalkSegment = 3,
    kGeomWalkDone = 4,
};

// The huffman table of one call of the walk: loaded when a record is read, released when the
// call ends.
struct GeomWalkTable_t
{
    MDB_work_area_tag_type* wa;
    MDB_huffman_tbl_type table{};
    bool loaded = false;
    ~GeomWalkTable_t()
    {
        if (loaded)
            mdb_release_huffman_tbl(&table);
    }
    int Get(const MDB_huffman_tbl_type** out)
    {
        if (!loaded)
        {
            const int status = mdb_get_huffman_tbl(wa, wa->net.net_flags >> 2 & 0xF, &table);
            if (status != MDB_STATUS_SUCCESS)
                return status == MDB_STATUS_NOTHING ? MDB_STATUS_FAILURE : status;
            loaded = true;
        }
        *out = &table;
        return MDB_STATUS_SUCCESS;
    }
};

// Whether the record has nothing more to give: it has ended, or every bit is taken.
bool GeomWalkUsedUp(const GeomRecord_t& rec)
{
    return rec.ended || rec.h.out_of_data || (rec.h.pending == 0 && rec.h.consumed >= rec.h.limit);
}

// A reader kept between calls fetches its page again: the page it pointed into may be gone.
void GeomWalkRefetch(mdb_fbitbuf_tag_type* reader)
{
    reader->cursor = nullptr;
}

// Opens the readers of the road's prefix: the node-count reader at the first value, the
// shape-record reader after the values (a road without node counts has one segment).
int GeomWalkPrefix(MDB_work_area_tag_type* wa, MDB_rte_road_nodes_type* r)
{
    const MDB_lnk_draw_type& d = r->draw;
    const bool no_counts = d.road_flags[1] != 0;
    const bool levels = d.road_flags[2] != 0;
    if (d.road_ofs == kGeomNone)
        return MDB_STATUS_FAILURE;
    int status = mdb_fbitbuf_rev_init(wa->net.net_file, d.road_ofs, 0, &r->values);
    std::uint32_t length = 0;
    if (status == MDB_STATUS_SUCCESS && !(no_counts && !levels))
        status = mdb_fbitbuf_rev_get_var_sz(&r->values, &length);
    r->segments = 1;
    r->width = 0;
    if (status == MDB_STATUS_SUCCESS && !no_counts)
    {
        std::uint8_t less_one = 0, count = 0, width = 0;
        status = mdb_rte_get_adj_cnts(&r->values, nullptr, &less_one, &count, &width);
        r->segments = count;
        r->width = width;
        // A road without a segment is damaged.
        if (status == MDB_STATUS_SUCCESS && count == 0)
            status = MDB_STATUS_FAILURE;
    }
    r->shapes = r->values;
    for (std::uint32_t i = 1; i < r->segments && status == MDB_STATUS_SUCCESS; ++i)
    {
        std::uint32_t v = 0;
        status = mdb_fbitbuf_rev_get_bits(&r->shapes, &v, r->width);
    }
    return status;
}

// Starts segment r->segment: its shape record when it has one, and the nodes it returns before
// the next segment begins (the next segment's node steps; the last segment runs to the road's
// end).
int GeomWalkSegment(MDB_rte_road_nodes_type* r, GeomWalkTable_t* t)
{
    if (r->segment >= r->segments)
        return MDB_STATUS_FAILURE;
    r->rec = {};
    r->rec.ended = 1;
    int status = MDB_STATUS_SUCCESS;
    if (r->seg_shape)
    {
        const MDB_huffman_tbl_type* table = nullptr;
        if ((status = t->Get(&table)) != MDB_STATUS_SUCCESS ||
            (status = GeomOpenRecord(&r->shapes, table, &r->rec)) != MDB_STATUS_SUCCESS)
            return status;
        r->draw.rec_end = r->shapes.position;
    }
    r->next_shape = 0;
    r->seg_left = kGeomNone;
    if (r->segment + 1 < r->segments)
    {
        std::uint32_t v = 0;
        if ((status = mdb_fbitbuf_rev_get_bits(&r->values, &v, r->width)) != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t top = 1u << (r->width - 1);
        r->next_shape = static_cast<std::uint8_t>(r->draw.road_flags[0] && (v & top) != 0);
        r->seg_left = v & (top - 1);
    }
    return MDB_STATUS_SUCCESS;
}

// Gives the iterator's node and moves the iterator on: the walk goes on with the next node, or
// first with the shape points of the stretch between them (also past the road's last node
// while the record holds points).
int GeomWalkNode(MDB_rte_road_nodes_type* r, std::uint32_t* node)
{
    MDB_lnk_draw_type& d = r->draw;
    const std::uint32_t id = d.node.node_id;
    const bool straight = (d.adj.adj_flags2 & 1) == 0;
    const bool nodes_next = straight && (d.adj.node_id != kGeomNone || GeomWalkUsedUp(r->rec));
    bool moved = false;
    const int status = GeomStep(&d, &moved);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (r->seg_left != kGeomNone)
        --r->seg_left;
    if (moved)
        r->state = nodes_next ? kGeomWalkNodes : kGeomWalkShape;
    else
    {
        r->draw_ended = 1;
        r->seg_left = kGeomNone;
        r->state = nodes_next ? kGeomWalkDone : kGeomWalkShape;
    }
    r->first = 0;
    *node = id;
    return MDB_STATUS_SUCCESS;
}

// Walks the record's points (no positions are built) up to the next one that stands for a node
// (its node bit, or the end of its run), or to the record's end; a flagged point ends the call
// (*flagged) and the walk goes on after it. Such a node point ends backward coding. Past the
// road's last node the road is then done.
int GeomWalkShape(MDB_rte_road_nodes_type* r, GeomWalkTable_t* t, bool* flagged)
{
    GeomRecord_t& rec = r->rec;
    const std::uint8_t rsltn = r->draw.rsltn;
    bool at_node = false;
    if (!rec.ended)
    {
        const MDB_huffman_tbl_type* table = nullptr;
        int status = rsltn == 0 || rsltn > 32 ? MDB_STATUS_FAILURE : t->Get(&table);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        rec.h.table = table;
        // Every point takes bits of the record, so the walk ends with the record's bits.
        for (GeomPoint_t p; !at_node && !*flagged;)
        {
            if ((status = GeomNextPoint(&rec, 32u - rsltn, rec.backward != 0, &p)) !=
                MDB_STATUS_SUCCESS)
                return status;
            if (rec.ended)
                break;
            at_node = p.run_end;
            *flagged = p.flag;
        }
    }
    if (at_node)
        rec.backward = 0;
    if (at_node || !*flagged)
        r->state = r->draw_ended ? kGeomWalkDone : kGeomWalkNodes;
    return MDB_STATUS_SUCCESS;
}

// One result of the walk. Each pass of the loop ends the call or changes the state, and the
// walk comes back to the segment state only with the next segment, so a call ends after a few
// passes per segment.
int GeomWalkStep(MDB_rte_road_nodes_type* r, GeomWalkTable_t* t, std::uint32_t* node)
{
    for (;;)
        switch (r->state)
        {
        case kGeomWalkNew:
            r->segment = 0;
            r->seg_shape = r->draw.road_flags[0];
            r->state = kGeomWalkSegment;
            break;
        case kGeomWalkSegment:
        {
            const int status = GeomWalkSegment(r, t);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            r->state = r->rec.backward ? kGeomWalkShape : kGeomWalkNodes;
            // A road that begins with shape points begins with a node that is no routing node.
            if (r->rec.backward && r->first)
            {
                r->first = 0;
                return MDB_STATUS_SUCCESS;
            }
            break;
        }
        case kGeomWalkNodes:
            if (r->seg_left != 0)
                return GeomWalkNode(r, node);
            ++r->segment;
            r->seg_shape = r->next_shape;
            r->state = kGeomWalkSegment;
            break;
        case kGeomWalkShape:
        {
            bool flagged = false;
            const int status = GeomWalkShape(r, t, &flagged);
            if (status != MDB_STATUS_SUCCESS || flagged)
                return status;
            if (r->state == kGeomWalkDone)
                return MDB_STATUS_NOTHING;
            break;
        }
        default:
            return r->state == kGeomWalkDone ? MDB_STATUS_NOTHING : MDB_STATUS_FAILURE;
        }
}
} // namespace

int mdb_rte_get_1st_node_frmt2(MDB_work_area_tag_type* wa, MDB_rte_road_nodes_type* road,
                               std::uint32_t* node)
{
    if (!wa || !road || !node)
        return MDB_STATUS_FAILURE;
    *node = kGeomNone;
    const std::uint32_t road_ref = road->road_ref, blk_ndx = road->blk_ndx;
    const std::uint32_t link_ndx = road->link_ndx;
    *road = {};
    road->road_ref = road_ref;
    road->blk_ndx = blk_ndx;
    road->link_ndx = link_ndx;
    road->state = kGeomWalkDone;
    int status = MDB_STATUS_SUCCESS;
    if (road->blk_ndx == kGeomNone &&
        (status = mdb_find_link_node_block_ndx(wa, road->road_ref, &road->blk_ndx)) !=
            MDB_STATUS_SUCCESS)
        return status;
    if (road->link_ndx == kGeomNone)
    {
        std::uint16_t link = 0;
        if ((status = mdb_get_lnk_node_info_frmt2(wa, road->road_ref, road->blk_ndx, &link,
                                                  nullptr)) != MDB_STATUS_SUCCESS)
            return status;
        road->link_ndx = link;
    }
    if (road->link_ndx > 0xFF)
        return MDB_STATUS_FAILURE;
    if ((status = mdb_init_lnk_draw_frmt2(wa, road->blk_ndx, road->link_ndx, &road->draw)) !=
            MDB_STATUS_SUCCESS ||
        (status = GeomWalkPrefix(wa, road)) != MDB_STATUS_SUCCESS)
        return status;
    road->first = 1;
    road->state = kGeomWalkNew;
    return mdb_rte_get_nxt_node_frmt2(wa, road, node);
}

int mdb_rte_get_nxt_node_frmt2(MDB_work_area_tag_type* wa, MDB_rte_road_nodes_type* road,
                               std::uint32_t* node)
{
    if (!wa || !road || !node)
        return MDB_STATUS_FAILURE;
    *node = kGeomNone;
    if (road->state == kGeomWalkDone)
        return MDB_STATUS_NOTHING;
    GeomWalkRefetch(&road->values);
    GeomWalkRefetch(&road->shapes);
    GeomWalkRefetch(&road->rec.h.reader);
    GeomWalkTable_t table{wa};
    const int status = road->returned < gcMdbRteRoadMaxNodes ? GeomWalkStep(road, &table, node)
                                                             : MDB_STATUS_FAILURE;
    road->rec.h.table = nullptr;
    if (status == MDB_STATUS_SUCCESS)
        ++road->returned;
    else
    {
        *node = kGeomNone;
        road->state = kGeomWalkDone;
    }
    return status;
}
