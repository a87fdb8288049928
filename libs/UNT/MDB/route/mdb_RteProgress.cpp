#include "UNT/MDB/route/mdb_RteProgress.h"

namespace
{
constexpr std::uint32_t kProgressNoOffset = 0xFFFFFF;

void ProgressFill(const RTE_map_cache_type* cache, std::uint8_t shift, const std::uint32_t* id,
                  MDB_rte_node_id_type* out)
{
    const std::uint32_t mask = shift >= 32 ? 0xFFFFFFFFu : (1u << shift) - 1;
    std::uint32_t map_id = 0, offset = kProgressNoOffset;
    if (id != nullptr && (*id & mask & kProgressNoOffset) != (mask & kProgressNoOffset))
    {
        offset = *id & mask & kProgressNoOffset;
        const auto idx = static_cast<std::int16_t>(shift >= 32 ? 0 : *id >> shift);
        const _MDB_rte_map_nod_info_type* record =
            cache != nullptr ? rte_get_map_cache_node(cache, idx) : nullptr;
        map_id = record != nullptr ? record->map_id : 0;
    }
    out->map_id = map_id;
    out->link_id_lo = 0xFFFF;
    out->link_id_hi = 0xFF;
    out->spare_a = 0;
    out->node_ofs_lo = static_cast<std::uint16_t>(offset);
    out->node_ofs_hi = static_cast<std::uint8_t>(offset >> 16);
    out->spare_b = 0;
}
// Reports an entry's node and its parent's, route node 1 completed by `complete`.
template <typename Complete_t>
int ProgressEntry(RTE_progress_cb_type callback, void* context, std::uint8_t percent,
                  std::uint8_t kind, const RTE_map_cache_type* cache, std::uint8_t shift,
                  std::uint8_t* base, const RTE_list_entry_base_tag* entry, Complete_t complete)
{
    if (callback == nullptr)
        return 0;
    const auto* parent =
        static_cast<const RTE_list_entry_base_tag*>(rte_entry_at(base, entry->parent));
    MDB_rte_node_id_type a{}, b{};
    progress_cb_setup_node_ids(cache, shift, entry->node_id,
                               parent != nullptr ? &parent->node_id : nullptr, &a, &b);
    complete(&a);
    return callback(kind, &a, &b, percent, context) == 0 ? 1 : 0;
}
} // namespace

void progress_cb_setup_node_ids(const RTE_map_cache_type* cache, std::uint8_t node_id_shift,
                                std::uint32_t node_id, const std::uint32_t* node_id2,
                                MDB_rte_node_id_type* out1, MDB_rte_node_id_type* out2)
{
    ProgressFill(cache, node_id_shift, &node_id, out1);
    ProgressFill(cache, node_id_shift, node_id2, out2);
}

int rte_update_progress(RTE_progress_cb_type callback, void* context, std::uint8_t percent,
                        std::uint8_t kind, const RTE_map_cache_type* cache,
                        std::uint8_t node_id_shift, std::uint32_t node_id,
                        const std::uint32_t* node_id2)
{
    if (callback == nullptr)
        return 0;
    MDB_rte_node_id_type a{}, b{};
    progress_cb_setup_node_ids(cache, node_id_shift, node_id, node_id2, &a, &b);
    return callback(kind, &a, &b, percent, context) == 0 ? 1 : 0;
}

int rte_update_progress_with_base_entry(RTE_progress_cb_type callback, void* context,
                                        std::uint8_t percent, std::uint8_t kind,
                                        const RTE_map_cache_type* cache, std::uint8_t node_id_shift,
                                        std::uint8_t* base, const RTE_list_entry_base_tag* entry,
                                        std::uint32_t value)
{
    return ProgressEntry(callback, context, percent, kind, cache, node_id_shift, base, entry,
                         [&](MDB_rte_node_id_type* node)
                         {
                             if (kind > 1)
                                 return;
                             node->time = entry->cost;
                             node->fuel = entry->state;
                             node->length = value;
                         });
}

int rte_update_progress_with_olist_entry(RTE_progress_cb_type callback, void* context,
                                         std::uint8_t percent, std::uint8_t kind,
                                         const RTE_map_cache_type* cache,
                                         std::uint8_t node_id_shift, std::uint8_t* base,
                                         const RTE_olist_entry_tag* entry)
{
    return ProgressEntry(callback, context, percent, kind, cache, node_id_shift, base, &entry->base,
                         [&](MDB_rte_node_id_type* node)
                         {
                             node->flags = entry->flags;
                             node->time = entry->base.cost;
                             node->fuel = entry->base.state;
                             node->length = entry->estimate;
                         });
}

const RTE_list_entry_base_tag* RTE_get_earliest_ancestor(std::uint8_t* base,
                                                         const RTE_list_entry_base_tag* entry)
{
    for (;;)
    {
        const auto* parent =
            static_cast<const RTE_list_entry_base_tag*>(rte_entry_at(base, entry->parent));
        if (parent == nullptr || parent->parent == 0)
            return entry;
        entry = parent;
    }
}
