// Reads arbitrary bytes as a NOD subfile opened for routing and follows its transit access:
// the road nodes of the first access records, and for every node of the first blocks whether
// it has access, its station entrances one by one (with the access records they name) and its
// entrances as the node access reader lists them. Only statuses come back: nothing may crash,
// read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/transit/mdb_TransitRoad.h"

#include "fuzz_NodNodes.h"

#include <cstddef>
#include <cstdint>

namespace
{
constexpr std::uint32_t gcFuzzAccessRecords = 64;
constexpr std::uint32_t gcFuzzAccessEntrances = 64;
constexpr std::uint32_t gcFuzzAccessRoom = 8;

void FuzzAccessNode(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                    MDB_rte_node_info_type* node, const std::uint32_t* adj_end)
{
    (void)rte_is_access_available(wa, block, node, adj_end);
    RTE_multimodal_entrance_iter_type iter{};
    _RTE_multimodal_adj_type adj{};
    for (std::uint32_t i = 0; i < gcFuzzAccessEntrances; ++i)
        if (get_next_adjacency_entrance(wa, i == 0 ? 1 : 0, block, node, adj_end, nullptr, &iter,
                                        &adj) != 0)
            break;
    _MDB_rte_node_access_type access[gcFuzzAccessRoom];
    std::uint32_t count = 0;
    (void)rte_get_node_entrance_access(wa, node, access, gcFuzzAccessRoom, &count);
}
} // namespace

KELVANE_FUZZ_TARGET(TransitAccess, data, size)
{
    bool records_read = false;
    FuzzNodNodes(data, size,
                 [&records_read](MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                                 MDB_rte_node_info_type* node, const std::uint32_t* adj_end)
                 {
                     if (!records_read)
                     {
                         records_read = true;
                         _RTE_multimodal_adj_type steps[2];
                         std::uint32_t count = 0;
                         for (std::uint32_t id = 0; id <= gcFuzzAccessRecords; ++id)
                             (void)rte_get_nod_access_steps(wa, id, steps, &count);
                     }
                     FuzzAccessNode(wa, block, node, adj_end);
                 });
    return 0;
}
