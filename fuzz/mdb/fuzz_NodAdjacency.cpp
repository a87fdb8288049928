// Reads arbitrary bytes as a NOD subfile opened for routing and decodes the adjacency list of
// every node of the first blocks, without and with filters (a node, a direction, a level, one
// entry of room), and reads every link of those blocks with its link type, through the
// caller's caches. Only statuses come back: nothing may crash, read outside its input, hang or
// leak.
#include "fuzz_Target.h"

#include "UNT/MDB/graph/mdb_RteAdj.h"

#include "mapwriter/mdbw_TileHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{
constexpr std::uint32_t gcFuzzAdjMaxBlocks = 16;
constexpr std::uint32_t gcFuzzAdjMaxNodes = 64;
constexpr std::uint8_t gcFuzzAdjRoom = 32;

void FuzzAdjLists(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                  _MDB_rte_adj_link_cache_type* cache, const MDB_rte_cfg_type* cfg,
                  std::uint32_t first_node, std::uint32_t end_node)
{
    MDB_adj_node_info_type entries[gcFuzzAdjRoom];
    const std::uint8_t forward = 1, backward = 0, zero = 0;
    std::uint32_t node_id = first_node;
    for (std::uint32_t n = 0; n < gcFuzzAdjMaxNodes && node_id < end_node; ++n)
    {
        MDB_rte_node_info_type node{};
        node.node_id = node_id;
        if (mdb_rte_get_node_info_frmt2(&wa->nod, block, &node, wa->rsltn) != 0)
            return;
        std::uint32_t end = 0;
        MDB_rte_adj_wa_type all{&wa->nod, &node,         block,   0,       entries,
                                0,        gcFuzzAdjRoom, &end,    nullptr, nullptr,
                                nullptr,  nullptr,       nullptr, 0};
        (void)MDB_rte_get_node_adj_list_frmt2(wa, &all, cache, cfg);
        const std::uint32_t other = all.count_out > 0 ? entries[0].node_id : node_id;
        MDB_rte_adj_wa_type filtered{&wa->nod, &node,  block,   0,        entries, 3,     1,
                                     nullptr,  &other, nullptr, &forward, &zero,   &zero, 0};
        (void)MDB_rte_get_node_adj_list_frmt2(wa, &filtered, nullptr, nullptr);
        filtered.want_dir = &backward;
        filtered.keep_low_levels = 1;
        (void)MDB_rte_get_node_adj_list_frmt2(wa, &filtered, cache, cfg);
        // The next node follows this one's list.
        if (end == 0 || end <= wa->nod.value103 || wa->nod.byte34 >= 32)
            return;
        const std::uint32_t next = (end - wa->nod.value103) >> wa->nod.byte34;
        if (next <= node_id)
            return;
        node_id = next;
    }
}
} // namespace

KELVANE_FUZZ_TARGET(NodAdjacency, data, size)
{
    mdbw::TileHost_t host({{"F.NOD", mdbw::Bytes_t(data, data + size)}}, false, 64);
    MDB_rte_nod_wa_type wa{};
    wa.map_id = 1;
    wa.flags = 2;
    if (MDB_open_nod_file(&wa.nod, "F", host.Handle(), nullptr, 0) != 0)
        return 0;
    if (!mdb_rte_is_frmt2(&wa.nod))
    {
        (void)MDB_close_rte_nod_work_area(&wa);
        return 0;
    }
    MDB_rte_node_block_type blocks[4] = {};
    MDB_rte_link_info_frmt2_type links[8] = {};
    _MDB_rte_adj_link_cache_type cache{blocks, links, 0, 0, 0, 0, 8, 4};
    MDB_rte_cfg_type cfg{};
    cfg.vehicle = size > 1 ? data[size - 2] % 16 : 0;
    cfg.vehicle_sub = size > 2 ? data[size - 3] % 9 : 0xFF;
    cfg.rush_hour_sel = size > 3 ? data[size - 4] % 3 : 0;
    for (std::uint32_t i = 0; i < gcFuzzAdjMaxBlocks; ++i)
    {
        MDB_rte_blk_lctn_type location{};
        MDB_rte_node_block_type block{};
        if (mdb_get_blk_lctn_type_frmt2(&wa.nod, &location, i) != 0 ||
            mdb_get_blk_from_ndx_frmt2(&wa.nod, i, &block) != 0)
            break;
        block.map_id = wa.map_id;
        for (std::uint32_t l = 0; l <= std::min<std::uint32_t>(block.n_links, 40); ++l)
        {
            MDB_rte_link_info_frmt2_type info{};
            info.blk_id = block.blk_id;
            info.link_ndx = static_cast<std::uint8_t>(l);
            (void)MDB_rte_get_link_info_by_index(&wa, &info, &block, &cache, false);
            (void)mdb_get_link_info_frmt2(&wa.nod, &block, &info, false, true);
            MDB_rte_link_type_rslt_type type{};
            (void)mdb_find_link_type_frmt2(&wa.nod, &block, l, &type);
            (void)mdb_rte_get_link_type_frmt2(&wa.nod, &block, l, &type);
        }
        // The block's nodes lie between its location's start and end.
        if (wa.nod.byte34 < 32)
            FuzzAdjLists(&wa, &block, &cache, &cfg, location.start >> wa.nod.byte34,
                         location.end >> wa.nod.byte34);
    }
    (void)MDB_close_rte_nod_work_area(&wa);
    return 0;
}
