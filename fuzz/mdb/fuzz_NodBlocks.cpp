// Reads arbitrary bytes as a NOD subfile opened for routing. Every block of the location table
// (by index and by id, through the caller's cache), its external ids, per-row values and
// region offsets, and the first node ids with their blocks, extended information and station
// entrances (with the road nodes of the first access records) are read, within bounds per
// table. Only statuses come back: nothing may crash, read outside its input,
// hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/transit/mdb_TransitRoad.h"

#include "mapwriter/mdbw_TileHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{
constexpr std::uint32_t gcFuzzNodMaxBlocks = 64;
constexpr std::uint32_t gcFuzzNodMaxNodes = 256;

void FuzzNodBlock(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                  _MDB_rte_adj_link_cache_type* cache)
{
    if (MDB_rte_get_node_block_header(wa, block, cache) != 0)
        return;
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(block->n_ext_nodes + 1, 8); ++i)
    {
        std::uint32_t id = 0;
        (void)MDB_rte_get_external_node_id(wa, block, i, &id, cache);
    }
    (void)get_blk_dr_offset(wa, block);
    std::uint32_t offset = 0;
    (void)mdb_rte_get_blk_block_restr_offset_frmt2(&wa->nod, block, &offset);
    for (std::uint32_t row = 0; row < 4; ++row)
    {
        (void)mdb_get_node_block_prfrd_mask_from_ndx_frmt2(&wa->nod, block, row);
        for (std::uint8_t bit = 0; bit < 17; bit += 4)
        {
            std::uint8_t value = 0;
            (void)mdb_get_node_block_veh_mod_frmt2(&wa->nod, block, row, bit, &value);
            (void)mdb_get_node_block_act_marker_frmt2(&wa->nod, block, row, bit, &value);
        }
    }
}
} // namespace

KELVANE_FUZZ_TARGET(NodBlocks, data, size)
{
    mdbw::TileHost_t host({{"F.NOD", mdbw::Bytes_t(data, data + size)}}, false, 64);
    MDB_rte_nod_wa_type wa{};
    wa.map_id = 1;
    wa.flags = 2;
    wa.rsltn = size > 0 ? data[size - 1] % 33 : 0;
    if (MDB_open_nod_file(&wa.nod, "F", host.Handle(), nullptr, 0) != 0)
        return 0;
    MDB_rte_node_block_type entries[4] = {};
    _MDB_rte_adj_link_cache_type cache{entries, nullptr, 0, 0, 0, 0, 0, 4};
    const bool format2 = mdb_rte_is_frmt2(&wa.nod);
    for (std::uint32_t i = 0; i < gcFuzzNodMaxBlocks; ++i)
    {
        MDB_rte_node_block_type block{};
        if (format2)
        {
            MDB_rte_blk_lctn_type location{};
            if (mdb_get_blk_lctn_type_frmt2(&wa.nod, &location, i) != 0)
                break;
            (void)mdb_get_blk_from_ndx_frmt2(&wa.nod, i, &block);
            block.blk_id = location.blk_id;
            (void)mdb_get_node_block_header_cached_frmt2(&wa.nod, &block);
        }
        else
            block.blk_id = i;
        FuzzNodBlock(&wa, &block, &cache);
    }
    for (std::uint32_t id = 0; id < gcFuzzNodMaxNodes; ++id)
    {
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type node{};
        node.node_id = id;
        if (!format2)
        {
            (void)mdb_rte_get_node_info_frmt1(&wa, &cache, &block, &node);
            continue;
        }
        block.blk_id = MDB_rte_get_node_blk_id(&wa, id, 0);
        if (block.blk_id == 0xFFFFFFFFu ||
            MDB_rte_get_node_block_header(&wa, &block, &cache) != 0 ||
            mdb_rte_get_node_info_frmt2(&wa.nod, &block, &node, wa.rsltn) != 0)
            continue;
        const auto adj_end = static_cast<std::uint32_t>(
            (std::uint64_t{id} << (wa.nod.byte34 & 31)) + wa.nod.value103 + node.rec_len);
        MDB_rte_node_ext_info_type ext{};
        (void)MDB_rte_get_node_ext_info_frmt2(&wa, id, nullptr, nullptr, &ext, &adj_end);
        (void)MDB_rte_get_node_ext_info_frmt2(&wa, id, &block, &node, &ext, &adj_end);
        (void)rte_is_access_available(&wa, &block, &node, &adj_end);
        RTE_multimodal_entrance_iter_type it{};
        _RTE_multimodal_adj_type entrance{};
        for (std::uint8_t first = 1, n = 0;
             n < 8 && get_next_adjacency_entrance(&wa, first, &block, &node, &adj_end, nullptr, &it,
                                                  &entrance) == 0;
             first = 0, ++n)
        {
        }
    }
    _RTE_multimodal_adj_type steps[2];
    for (std::uint32_t access = 1; access <= 8; ++access)
    {
        std::uint32_t n = 0;
        (void)rte_get_nod_access_steps(&wa, access, steps, &n);
    }
    (void)MDB_close_rte_nod_work_area(&wa);
    return 0;
}
