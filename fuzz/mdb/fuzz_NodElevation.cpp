// Reads arbitrary bytes as a NOD subfile opened for routing and asks every node of the first
// blocks for its elevations of each kind (and one kind that does not exist), once letting the
// reader find the block, the node and the end of its adjacency list, once giving them. Only
// statuses come back: nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/graph/mdb_RteElev.h"

#include "fuzz_NodNodes.h"

#include <cstddef>
#include <cstdint>

KELVANE_FUZZ_TARGET(NodElevation, data, size)
{
    FuzzNodNodes(
        data, size,
        [](MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block, MDB_rte_node_info_type* node,
           const std::uint32_t* adj_end)
        {
            for (std::uint8_t kind = 0; kind <= MDB_ELEV_KIND_LAST + 1; ++kind)
            {
                std::int16_t elev = 0;
                (void)MDB_get_node_elev(wa, node->node_id, kind, &elev, nullptr, nullptr, nullptr);
                (void)MDB_get_node_elev(wa, node->node_id, kind, &elev, block, node, adj_end);
            }
        });
    return 0;
}
