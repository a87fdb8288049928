/*
 * Builds one segment of a road as line attributes and points by walking the road's routing nodes.
 * The fetch sets up the draw iterator, fills in the attributes, reads the node counts in front of
 * the road, steps past the earlier segments and lets get_node_geometry place the points. The
 * iterator is the shared state: each step changes the current node, so the skipping has to finish
 * before a point is placed.
 */
#include "UNT/MDB/mdb_RteGeom.h"

#include "UNT/MDB/mdb_BitBuffer.h"
#include "UNT/MDB/mdb_DeltaStream.h"
#include "UNT/MDB/mdb_Status.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kGeomNone = 0xFFFFFFFFu;

void GeomBox(MDB_bbox_type* box, std::int32_t lat, std::int32_t lon, bool first)
{
    if (first)
    {
        *box = {lat, lon, lat, lon};
        return;
    }
    box->north = std::max(box->north, lat);
    box->south = std::min(box->south, lat);
    box->east = std::max(box->east, lon);
    box->west = std::min(box->west, lon);
}

// Moves the iterator one node on; false at the road's end.
int GeomStep(MDB_lnk_draw_type* draw, bool* moved)
{
    const int status = mdb_get_next_lnk_node_frmt2(draw);
    *moved = status == MDB_STATUS_SUCCESS;
    // The road's end shows in moved alone, so callers can treat every status but success as an
    // error.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// The road's prefix: the segment count and the node-step value of each segment after the
// first (the node counts live in the buffer the caller gives).
struct GeomPrefix_t
{
    // The defaults describe a road without counts: a single segment.
    std::uint32_t segments = 1;
    std::uint32_t width = 0;
    std::uint16_t values[255] = {};
};

int GeomReadPrefix(MDB_work_area_tag_type* wa, const MDB_lnk_draw_type& d, GeomPrefix_t* p)
{
    const bool no_counts = d.road_flags[1] != 0;
    const bool levels = d.road_flags[2] != 0;
    if (no_counts && !levels)
        return MDB_STATUS_SUCCESS;
    if (d.road_ofs == kGeomNone)
        return MDB_STATUS_FAILURE;
    mdb_fbitbuf_tag_type reader{};
    int status = mdb_fbitbuf_rev_init(wa->net.net_file, d.road_ofs, 0, &reader);
    std::uint32_t length = 0;
    // Reading the length also moves the reader on to the counts behind it.
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_rev_get_var_sz(&reader, &length);
    if (status != MDB_STATUS_SUCCESS || no_counts)
        return status;
    std::uint8_t less_one = 0, count = 0, width = 0;
    status = mdb_rte_get_adj_cnts(&reader, p->values, &less_one, &count, &width);
    p->segments = count;
    p->width = width;
    return status;
}
} // namespace

int get_node_geometry(MDB_work_area_tag_type*, MDB_lnk_draw_type* d, std::uint16_t steps,
                      MDB_uline_type* line, std::uint16_t limit, std::uint8_t last,
                      MDB_uline_optional_info_type* info)
{
    if (!d || !line)
        return MDB_STATUS_FAILURE;
    const std::uint32_t most = limit & 0x7FFF;
    const bool mark = (limit & gcMdbRteGeoNodeMark) != 0;
    MDB_posn_list_type& points = line->ual.points;
    int status = MDB_STATUS_SUCCESS;
    // The current node is placed before the iterator moves, so n steps give up to n + 1 points:
    // with steps 2, three nodes are placed and the iterator stays on the third, where the next
    // segment begins. Unlimited steps end at the road's end or at the point limit, which is at
    // most 0x7FFF.
    for (std::uint32_t moves = 0; points.count < most; ++moves)
    {
        const bool first = points.count == 0;
        scposn_type p{d->node.rounded_lat, d->node.rounded_lon};
        GeomBox(&line->ual.box, p.lat, p.lon, first);
        // The per-node list holds a fixed number of entries: the rest go without one.
        if (info && info->block && info->count < gcMdbNodeInfoEntries)
            info->block[info->count++] = {static_cast<std::uint16_t>(points.count),
                                          {d->node.node_id, d->block.blk_id}};
        // Marked only after the box has taken the position, so the box keeps the plain latitude.
        if (mark && !first)
            p.lat |= 1;
        if ((status = mdb_posn_list_append(&points, p)) != MDB_STATUS_SUCCESS)
            return status;
        bool moved = false;
        if (moves >= steps || (status = GeomStep(d, &moved)) != MDB_STATUS_SUCCESS || !moved)
            break;
    }
    // Only the road's last segment ends in a point that is not interior; other segments keep the
    // mark on their end node.
    if (mark && last && points.count > 1)
        points.items[points.count - 1].lat &= ~1;
    return status;
}

int mdb_fetch_link_geo_feature_frmt2(MDB_work_area_tag_type* wa, MDB_uline_type* line,
                                     std::uint32_t limit, void* opaque)
{
    if (!wa || !line)
        return MDB_STATUS_FAILURE;
    auto* info = static_cast<MDB_uline_optional_info_type*>(opaque);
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
    // Flag bits 0-2 stay in place and bits 8-11 move to bits 3-6: flags 0x50D give 5 | 5 << 3 =
    // 0x2D, and their bit 3 makes one_way 1.
    line->routing_attr = static_cast<std::uint8_t>((flags & 7) | (flags >> 8 & 15) << 3);
    line->ual.type = d.link_type.link_type;
    if ((limit & 0x7FFF) < 2)
    {
        // Too few points for a line: the attributes are returned with an empty point list and the
        // whole world as the box, in the order north, east, south, west.
        line->ual.box = {1 << 30, 0x7FFFFFFF, -(1 << 30), static_cast<std::int32_t>(0x80000000u)};
        return MDB_STATUS_SUCCESS;
    }
    if (d.road_flags[0])
        return MDB_STATUS_FAILURE;
    const std::uint32_t wanted = wa->road_ref.feature_index;
    const bool single = d.road_flags[1] && !d.road_flags[2];
    // Without coarser levels a road is drawn at the routing level alone; a single-segment road
    // without them at whatever level is current.
    if (!single && wa->search.rsltn_level != wa->tre.min_level)
        return MDB_STATUS_NOTHING;
    GeomPrefix_t p;
    if ((status = GeomReadPrefix(wa, d, &p)) != MDB_STATUS_SUCCESS)
        return status;
    if (wanted >= p.segments)
        return MDB_STATUS_NOTHING;
    // The top bit of a value is not part of its step count: width 4 gives the mask 7, so a value
    // of 10 means 2 steps.
    const std::uint32_t low = p.width > 1 ? (1u << (p.width - 1)) - 1 : 0;
    std::uint32_t skip = 0;
    // With values 3 and 10 under mask 7, segment 1 starts 3 steps along the road and segment 2
    // starts 3 + 2 = 5 steps along it.
    for (std::uint32_t s = 1; s <= wanted; ++s)
        skip += p.values[s - 1] & low;
    for (; skip > 0; --skip)
    {
        bool moved = false;
        if ((status = GeomStep(&d, &moved)) != MDB_STATUS_SUCCESS)
            return status;
        // The road ends before the segment begins.
        if (!moved)
            return MDB_STATUS_NOTHING;
    }
    // The last segment takes no step value and runs to the road's end.
    const bool last = wanted + 1 == p.segments;
    const auto steps =
        static_cast<std::uint16_t>(last ? gcMdbRteGeoUnlimited : p.values[wanted] & low);
    status = get_node_geometry(wa, &d, steps, line, static_cast<std::uint16_t>(limit), last, info);
    if (info)
        line->node_info = info->count != 0;
    return status;
}
