// Reads arbitrary bytes as a NOD subfile opened for routing and looks border positions up in
// its two edge-node tables at every routing level, then turns what was found into adjacencies
// as a search crossing the border would. Positions come from the input's first bytes and from
// records at the tables' starts. Only statuses come back: nothing may crash, read outside its
// input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteEdge.h"

#include "mapwriter/mdbw_TileHost.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
constexpr std::size_t gcFuzzEdgeMaxProbes = 16;

std::int32_t FuzzEdgeWord(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && at + i < size; ++i)
        v |= std::uint32_t{data[at + i]} << (8 * i);
    return static_cast<std::int32_t>(v);
}
} // namespace

KELVANE_FUZZ_TARGET(NodEdges, data, size)
{
    mdbw::TileHost_t host({{"F.NOD", mdbw::Bytes_t(data, data + size)}}, false, 64);
    MDB_rte_nod_wa_type wa{};
    wa.map_id = 1;
    wa.flags = 2;
    if (MDB_open_nod_file(&wa.nod, "F", host.Handle(), nullptr, 0) != 0)
        return 0;
    std::vector<scposn_type> probes;
    for (std::size_t i = 0; i < gcFuzzEdgeMaxProbes / 2; ++i)
        probes.push_back({FuzzEdgeWord(data, size, 8 * i), FuzzEdgeWord(data, size, 8 * i + 4)});
    // Records where the tables start, read as the look-up reads them (extra bits ignored).
    for (const std::uint32_t ofs : {wa.nod.section3_offset, wa.nod.section4_offset})
        if (ofs + 6u <= size && ofs + 6u > ofs)
        {
            const std::uint32_t lon = static_cast<std::uint32_t>(FuzzEdgeWord(data, size, ofs))
                                      << 8;
            std::uint32_t lat =
                static_cast<std::uint32_t>(FuzzEdgeWord(data, size, ofs + 3)) & 0x7FFFFF;
            lat = (lat & 0x400000 ? lat | 0xFF800000u : lat) << 8;
            probes.push_back({static_cast<std::int32_t>(lat), static_cast<std::int32_t>(lon)});
        }
    for (const scposn_type& p : probes)
        for (std::uint8_t level = 0; level < 8; level += 3)
        {
            std::uint32_t id = 0;
            if (RTE_find_edge_node(&wa, &p, &id, level) != 0)
                continue;
            MDB_rte_goal_type goal{};
            goal.posn = p;
            goal.node1 = id;
            goal.node2 = id + 1;
            goal.link_id = 0xFFFFFFFFu;
            goal.flags = static_cast<std::uint32_t>(FuzzEdgeWord(data, size, 0));
            MDB_adj_node_info_type adjs[2];
            std::uint32_t count = 0;
            (void)convert_goal_to_adj(&wa, 0x40000000, &goal, level, adjs, 2, &count);
        }
    (void)MDB_close_rte_nod_work_area(&wa);
    return 0;
}
