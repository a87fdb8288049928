#pragma once
// The transit journey search: a two-sided best-first search between two positions whose timed
// direction (from the origin at the departure, or from the destination back from the arrival)
// walks and rides, and whose other direction walks until it reaches transit access. It runs
// in the caller's memory and reports 0 (a journey found), 1 (cancelled), 2 (out of memory),
// 3 (no journey, or transit required without transit data) or a reader's status.

#include "UNT/MDB/transit/mdb_TransitWorkspace.h"

// Searches the journey of the request. With 0 the request holds the solution written over the
// search memory (mdb_TransitSolution.h; solution_count 1), its map cache, which the caller
// cleans up, and the memory left behind it; in every outcome after the transit data was
// opened, the transit work area, which the caller closes.
[[nodiscard]] int RTE_multimodal_calc(_RTE_multimodal_wa_type* request);

// Frees the first closed entry without children that has a predecessor and is not part of the
// meeting kept (0), resuming where the previous scan stopped while nothing before it changed;
// 2 when there is none.
[[nodiscard]] int rte_multi_prune_dead_end(RTE_map_cache_type* cache, mdb_blk_heap_wa_type* heap,
                                           _rte_multimodal_ws_type* ws);

// Reports a stage to the progress callback (entry may be null): its answer, 1 when the stage
// is not enabled or there is no callback.
int rte_multimodal_update_progress(std::uint8_t stage, const _rte_multimodal_ws_type* ws,
                                   const _MDB_rte_multi_config_type* cfg,
                                   const _rte_multi_entry_type* entry,
                                   const _RTE_multimodal_progress_type* progress);
