#pragma once
// The router's caches of learned links: the road links the user has driven at about the same
// time of day and day of the week inside the area of a route, read from the learned-routes
// database (class 6, mdb_LearnedRoutes.h) with seven statements prepared once per route
// calculation, counted, kept (the nearest to a reference position when there are more than a
// cache holds), sorted by key and looked up by binary search. A work area serves one form of
// the database: segment ids or node-link keys. Only the map library's trail manager registers
// files in this program, so until a caller registers a learned-routes database the work area
// does not open. Statuses: 0, 1 bad argument or failed statement, 2 no cache, 3 nothing found.
// Nothing here throws.

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

struct SQL_dbhndl_struct;
struct SQL_stmt_struct;

struct MDB_preferred_link_filter_type
{
    MDB_bbox_type box;
    // Links are kept by their distance from this position.
    const scposn_type* ref_posn;
    // Lower bound of traveled_time; null counts as 0.
    const std::int32_t* earliest_time;
    // When set, only this route's links are read (per-route mode).
    const std::uint32_t* route_id;
    std::uint32_t min_travel_count;
    // Seconds after midnight.
    std::int32_t start_tod, end_tod;
    std::uint8_t day_of_week;
    std::uint8_t end_day_of_week;
};

struct MDB_preferred_link_stats_type
{
    std::uint32_t link_count;
    std::int32_t max_routes;
    std::int32_t max_travel;
};

// Cache entries and the key-and-answer of a look-up.
struct MDB_preferred_ssid_link_type
{
    std::uint32_t low_ssid, high_ssid_dir;
    std::uint32_t routes, travel;
};

struct MDB_preferred_node_link_type
{
    std::uint32_t map_id, node_id, from_node_id, link_id;
    std::uint32_t routes, travel;
};

struct MDB_preferred_link_cache_type
{
    // The router's; the fills do not read it.
    MDB_bbox_type srch_box;
    // The area whose links the cache holds.
    MDB_bbox_type covered_box;
    std::uint32_t count;
    std::uint32_t capacity;
    // MDB_preferred_ssid_link_type or MDB_preferred_node_link_type, the form in use; the
    // router's.
    void* entries;
};

struct MDB_pref_link_wa_type
{
    SQL_dbhndl_struct* db;
    SQL_stmt_struct* route_count;
    SQL_stmt_struct* travel_count;
    SQL_stmt_struct* link_count;
    SQL_stmt_struct* route_link_count;
    SQL_stmt_struct* link_list;
    SQL_stmt_struct* route_link_list;
    // The stored position of a link by its key.
    SQL_stmt_struct* link_position;
    std::uint32_t capacity;
    MDB_preferred_link_cache_type caches[2];
    MDB_preferred_link_stats_type stats;
    MDB_preferred_link_filter_type filter;
    std::uint8_t router_flag;
    // 1 segment-id form, 0 node-link form.
    std::uint8_t ssid_form;
};

[[nodiscard]] int MDB_init_preferred_link_wa(MDB_pref_link_wa_type* work_area,
                                             const std::uint32_t* route_id, std::uint8_t use_route,
                                             std::uint8_t ssid_form);
int MDB_close_preferred_link_wa(MDB_pref_link_wa_type* work_area);
[[nodiscard]] int MDB_count_preferred_links(SQL_dbhndl_struct** database,
                                            const MDB_preferred_link_filter_type* filter,
                                            MDB_preferred_link_stats_type* stats,
                                            MDB_pref_link_wa_type* work_area);
[[nodiscard]] int MDB_find_preferred_ssid_links(SQL_dbhndl_struct** database,
                                                const MDB_preferred_link_filter_type* filter,
                                                MDB_preferred_link_cache_type* cache,
                                                MDB_pref_link_wa_type* work_area);
[[nodiscard]] int MDB_find_preferred_node_links(SQL_dbhndl_struct** database,
                                                const MDB_preferred_link_filter_type* filter,
                                                MDB_preferred_link_cache_type* cache,
                                                MDB_pref_link_wa_type* work_area);
// Look-ups in a cache sorted with the comparators below.
[[nodiscard]] int MDB_get_preferred_ssid_link(const MDB_preferred_link_cache_type* cache,
                                              MDB_preferred_ssid_link_type* link);
[[nodiscard]] int MDB_get_preferred_node_link(const MDB_preferred_link_cache_type* cache,
                                              MDB_preferred_node_link_type* link);

// Box-only reads (by the stored positions) without filter or kept statements.
[[nodiscard]] int MDB_count_preferred_ssid_links_wo_filter(SQL_dbhndl_struct** database,
                                                           const MDB_bbox_type* box,
                                                           std::uint32_t* count);
[[nodiscard]] int MDB_count_preferred_node_links_wo_filter(SQL_dbhndl_struct** database,
                                                           const MDB_bbox_type* box,
                                                           std::uint32_t* count);
[[nodiscard]] int MDB_find_preferred_ssid_links_wo_filter(SQL_dbhndl_struct** database,
                                                          const MDB_bbox_type* box,
                                                          MDB_preferred_link_cache_type* cache);
[[nodiscard]] int MDB_find_preferred_node_links_wo_filter(SQL_dbhndl_struct** database,
                                                          const MDB_bbox_type* box,
                                                          MDB_preferred_link_cache_type* cache);

// Ascending unsigned order of the key words in member order (qsort comparators).
int mdb_compare_preferred_ssid_links(const void* a, const void* b);
int mdb_compare_preferred_node_links(const void* a, const void* b);
