// Follows a writer-made road ahead of a position over a routing graph given by arbitrary bytes:
// the first four bytes are the distance (metres, little-endian) and the fifth the heading; the
// rest are adjacency records of eight bytes (from node, to node, bearing, flags, length as two
// bytes, link, spare), which the graph hands out for their from node, in their order. Nodes
// are 100 to 115; the road's link joins 100 and 101. Rings, links of length 0, lists longer
// than the walk's room and ends without a way on are all found this way. Only statuses come
// back: nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/guidance/mdb_RteProjectDist.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_NrstTile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
constexpr std::size_t gcFuzzAheadRecord = 8;
constexpr std::size_t gcFuzzAheadMaxInput = 1u << 12;

const std::uint8_t* gFuzzAheadGraph = nullptr;
std::size_t gFuzzAheadGraphSize = 0;
std::uint32_t gFuzzAheadLink = 0;

// One west-east road from 0x1000 to 0x1100 (24-bit units) at latitude 0x1000, routing nodes 100
// and 101 at its ends, opened once (null when it does not open).
mdbt::OpenedTile_t* FuzzAheadTile()
{
    static const std::unique_ptr<mdbt::OpenedTile_t> opened = []
    {
        const mdbw::Tile_t tile = mdbw::NrstOneRoadTile(
            0x1080, 0x1080, {{0x1000, 0x1000}, {0x1100, 0x1000}}, {true, true}, &gFuzzAheadLink);
        auto t = std::make_unique<mdbt::OpenedTile_t>(tile, false);
        return t->Open() == 0 ? std::move(t) : nullptr;
    }();
    return opened.get();
}

int FuzzAheadAdjacency(MDB_rte_nod_wa_type*, std::uint32_t node, MDB_adj_node_info_type* adj,
                       std::uint8_t room, std::uint16_t* count, void*, std::uint32_t, std::uint8_t)
{
    const std::uint32_t capacity = room == 0 ? gcMdbAdjCapacity : room;
    std::uint32_t found = 0;
    for (std::size_t at = 0; at + gcFuzzAheadRecord <= gFuzzAheadGraphSize; at += gcFuzzAheadRecord)
    {
        const std::uint8_t* r = gFuzzAheadGraph + at;
        if (100u + (r[0] & 15) != node)
            continue;
        if (found < capacity)
        {
            MDB_adj_node_info_type& a = adj[found];
            a = {};
            a.node_id = r[1] & 0x80 ? 0xFFFFFFFFu : 100u + (r[1] & 15);
            a.bearing = r[2];
            a.adj_flags = r[3];
            a.dist = static_cast<std::uint32_t>(r[4] | r[5] << 8);
            a.link_ref = r[6] & 1 ? gFuzzAheadLink : r[6];
        }
        ++found;
    }
    *count = static_cast<std::uint16_t>(found > 0xFFFF ? 0xFFFF : found);
    return found > capacity ? 2 : 0;
}
} // namespace

KELVANE_FUZZ_TARGET(RoadAhead, data, size)
{
    if (size < 5 || size > gcFuzzAheadMaxInput)
        return 0;
    mdbt::OpenedTile_t* tile = FuzzAheadTile();
    if (tile == nullptr)
        return 0;
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type*)
    { return 0; };
    mdb_seams().get_node_adj_list = FuzzAheadAdjacency;
    mdb_seams().check_goal_restrictions = [](MDB_rte_nod_wa_type*, MDB_rte_goal_type*,
                                             const MDB_rte_start_info_type*) { return 0; };
    gFuzzAheadGraph = data + 5;
    gFuzzAheadGraphSize = size - 5;

    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    MDB_rte_start_info_type start{};
    // Half way along the road.
    start.posn = {0x1000 * 256, 0x1080 * 256};
    start.radius = 100;
    start.guidance = 0xFFFFFFFF;
    start.heading = data[4];
    start.heading_test = 1;
    start.cfg = &cfg;
    const std::uint32_t distance = static_cast<std::uint32_t>(
        data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24);
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    std::uint32_t link = 0, from = 0, to = 0;
    (void)MDB_project_dist_along_road(tile->Wa(), distance, &start, &line, 0x101, &link, &from,
                                      &to);
    mdb_free_ual(&line.ual);
    mdb_seams() = saved;
    return 0;
}
