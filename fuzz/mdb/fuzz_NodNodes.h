#pragma once
// The nodes of the first blocks of a format-2 routing graph given as the bytes of a NOD file,
// opened through the tests' host (which reads as the program's host does): each node in file
// order, as the adjacency lists' ends lead from one node to the next, is handed to a visitor
// with its block and the end of its adjacency list. Bounded in blocks and nodes per block.

#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/graph/mdb_RteNod.h"

#include "mapwriter/mdbw_TileHost.h"

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t gcFuzzNodesMaxBlocks = 16;
inline constexpr std::uint32_t gcFuzzNodesMaxNodes = 64;

// Opens the bytes as the routing graph of map 1 and visits its nodes: visit(wa, block, node,
// adj_end). Nothing when the graph does not open or is not in format 2.
template <typename Visit_t>
void FuzzNodNodes(const std::uint8_t* data, std::size_t size, Visit_t visit)
{
    mdbw::TileHost_t host({{"F.NOD", mdbw::Bytes_t(data, data + size)}}, false, 64);
    MDB_rte_nod_wa_type wa{};
    wa.map_id = 1;
    wa.flags = 2;
    if (MDB_open_nod_file(&wa.nod, "F", host.Handle(), nullptr, 0) != 0)
        return;
    for (std::uint32_t i = 0; mdb_rte_is_frmt2(&wa.nod) && i < gcFuzzNodesMaxBlocks; ++i)
    {
        MDB_rte_blk_lctn_type location{};
        MDB_rte_node_block_type block{};
        if (mdb_get_blk_lctn_type_frmt2(&wa.nod, &location, i) != 0 ||
            mdb_get_blk_from_ndx_frmt2(&wa.nod, i, &block) != 0 || wa.nod.byte34 >= 32)
            break;
        block.map_id = wa.map_id;
        // The block's nodes lie between its location's start and end.
        std::uint32_t node_id = location.start >> wa.nod.byte34;
        const std::uint32_t end_node = location.end >> wa.nod.byte34;
        for (std::uint32_t n = 0; n < gcFuzzNodesMaxNodes && node_id < end_node; ++n)
        {
            MDB_rte_node_info_type node{};
            node.node_id = node_id;
            if (mdb_rte_get_node_info_frmt2(&wa.nod, &block, &node, wa.rsltn) != 0)
                break;
            MDB_adj_node_info_type adjs[30];
            std::uint32_t count = 0, end = 0;
            (void)MDB_get_node_adj_list(&wa, node_id, adjs, 30, &count, &end, nullptr, 0);
            visit(&wa, &block, &node, end == 0 ? nullptr : &end);
            // The next node follows this one's list.
            if (end <= wa.nod.value103)
                break;
            const std::uint32_t next = (end - wa.nod.value103) >> wa.nod.byte34;
            if (next <= node_id)
                break;
            node_id = next;
        }
    }
    (void)MDB_close_rte_nod_work_area(&wa);
}
