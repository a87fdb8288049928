// A writer-made routing graph of the maneuver benchmarks, opened as map 1 from the subfile
// G.NOD of an in-memory host, and their reference: one plain read of a routing node and its
// adjacency list (RTE_get_node_info, RTE_get_node_adj_list), the least any work at the node
// must read.
#pragma once

#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/guidance/mdb_RteTopology.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include "mapwriter/mdbw_TileHost.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace bench
{
struct NodGraphMap_t
{
    explicit NodGraphMap_t(std::map<std::string, mdbw::Bytes_t> files)
        : host(std::move(files), false)
    {
        ok = MDB_open_nod_file(&wa.nod, "G", host.Handle(), nullptr, 0) == 0;
        wa.flags = 2;
        wa.map_id = 1;
        wa.nod.ext_value26 = 0x3FF;
    }
    ~NodGraphMap_t() { (void)MDB_close_rte_nod_work_area(&wa); }
    NodGraphMap_t(const NodGraphMap_t&) = delete;
    NodGraphMap_t& operator=(const NodGraphMap_t&) = delete;
    mdbw::TileHost_t host;
    MDB_rte_nod_wa_type wa{};
    bool ok = false;
};

// Reads the node and its adjacency list into adjs (room for gcRteMnvMaxAdjs): the number of
// adjacencies, or -1 where a read fails.
inline int NodAdjRead(MDB_rte_nod_wa_type* wa, std::uint32_t node, MDB_adj_node_info_type* adjs)
{
    MDB_rte_node_info_type info{};
    MDB_rte_node_block_type block{};
    info.node_id = node;
    std::uint32_t count = 0, end = 0;
    if (RTE_get_node_info(wa, &block, &info, nullptr) != 0 ||
        RTE_get_node_adj_list(wa, nullptr, &info, &block, 0, adjs, gcRteMnvMaxAdjs, &count, &end,
                              nullptr, nullptr, 1) != 0)
        return -1;
    return static_cast<int>(count);
}
} // namespace bench
