#pragma once
// One step of the transit journey search: the expansion of the cheapest open entry of the
// current direction over the pedestrian network of its map and, in the timed direction, over
// the transit network, with the search's cost model (docs/transit.md). Statuses: 0 expanded;
// 1 cancelled by the progress callback; 2 out of memory or a full map cache; a reader's status
// passes through (the entry then stays open).

#include "UNT/MDB/transit/mdb_TransitWorkspace.h"

// Expands entry (popped from the open list of ws->current_dir): offers its successors, then
// closes it (or releases it when memory is short and it has no children). progress may be
// null.
[[nodiscard]] int rte_expand_multi_open_root(_rte_multi_entry_type* entry,
                                             const _MDB_rte_multi_config_type* cfg,
                                             _rte_multimodal_ws_type* ws,
                                             const _RTE_multimodal_progress_type* progress);

// The transit part of an expansion: the entrances of a road node (block, node and adj_end
// describe it; null for other kinds), the stop of an entrance, the road nodes of an access
// point, the rides and walks of a stop.
[[nodiscard]] int expand_multi_adjs(_rte_multi_entry_type* entry, MDB_rte_node_block_type* block,
                                    const MDB_rte_node_info_type* node,
                                    const _MDB_rte_multi_config_type* cfg,
                                    _rte_multimodal_ws_type* ws,
                                    const _RTE_multimodal_progress_type* progress,
                                    const std::uint32_t* adj_end);

// The mode a transit step counts as: itself when enabled, else its substitute.
std::uint8_t rte_multimodal_substitute(const _MDB_rte_multi_config_type* cfg, std::uint8_t mode);
