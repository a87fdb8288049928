#pragma once
// Junction views along a route: the junction-view data of the route node's map and of its
// link, cached by map id and link id, and the match of a link's junction-view paths against
// the route. Statuses: 0 success (a map or link without junction views included); others as
// the junction-view readers give them.

#include "UNT/MDB/graph/mdb_Jcv.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"

#include <cstdint>

// Route node flags set by the match.
constexpr std::uint32_t gcRteNodeHasJcv = 1u << 12;
constexpr std::uint32_t gcRteNodeJcvSecond = 1u << 20;

struct rte_jcv_type
{
    MDB_jcv_wa_type* wa;
    // The host's junction-view file callback and its data.
    mdb_jcv_file_cb_type file_cb;
    void* file_user;
    // Opens the routing graph of a path's maps (null: jcv_open_nod over the cache, with this
    // record as its data).
    mdb_jcv_rte_data_cb_type rte_data;
    void* rte_user;
    RTE_map_cache_type* cache;
    // A path named a map that could not be opened.
    std::uint8_t missing_map;
    // The cached map (0 none) and whether it has junction views.
    std::uint32_t map_id;
    std::uint8_t has_map;
    MDB_jcv_map_wa_type map;
    // The cached link (all ones none) and whether it has junction views.
    std::uint32_t link_id;
    std::uint8_t has_link;
    mdb_jcv_lnk_info_type link;
};

[[nodiscard]] int update_jcv_map_wa(rte_jcv_type* jcv, std::uint32_t map_id);
[[nodiscard]] int update_jcv_link_wa(rte_jcv_type* jcv, std::uint32_t link);
// The routing graph of a map of the route map cache (ctx: the rte_jcv_type); 3 with the
// missing-map mark when the cache does not hold it or its file cannot be opened.
[[nodiscard]] int jcv_open_nod(std::uint32_t map_id, void* ctx, MDB_rte_nod_wa_type** nod_wa);
// Sets has_jcv (and bit 20 for a path with second images) on route node index when a
// junction-view path of its incoming link (start: the start goal, for node 0) starts at the
// node in the route's direction and follows the route to its own end.
[[nodiscard]] int rte_match_jcv(rte_jcv_type* jcv, MDB_rte_type* route, std::uint32_t index,
                                const MDB_rte_goal_type* start);
