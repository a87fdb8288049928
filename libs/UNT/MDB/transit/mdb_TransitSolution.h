#pragma once
// The journey a transit search found, written as a solution over the search's own memory: a
// header and one node record per step of the path from the origin to the destination
// (docs/transit.md), the real departure times of its rides from the timetables, and the
// re-timing of a stored solution against the timetables. Statuses: 0 success; 2 no room; 3
// nothing (no ride, too few nodes, a map that does not open); a reader's status passes through.
// Nothing here allocates or throws.

#include "UNT/MDB/transit/mdb_TransitWorkspace.h"

#include <cstdint>

// Node flags.
constexpr std::uint32_t gcRteMultiSolSide = 1u << 6;
constexpr std::uint32_t gcRteMultiSolOriginSide = 1u << 13;
constexpr std::uint32_t gcRteMultiSolLastRide = 1u << 14;
constexpr std::uint32_t gcRteMultiSolStation = 1u << 15;
// Side byte: bits 0-3 the guidance's step code, bit 4 the entrance side is known, bit 5 that
// side.
constexpr std::uint8_t gcRteMultiSolSideKnown = 0x10;
constexpr std::uint8_t gcRteMultiSolSideBit = 0x20;

// One node of a journey, with the step that leaves it.
struct _MDB_rte_multi_sol_node_type
{
    // Road node number, else -1.
    std::uint32_t road_node;
    // Station entrance, access point or stop, else -1.
    std::uint32_t transit_id;
    // The street link, strand or access of the step leaving the node.
    std::uint32_t via_id;
    std::uint32_t map_id;
    std::uint32_t flags;
    // Seconds, seconds and metres of the step leaving the node.
    std::uint32_t step_time;
    std::uint32_t wait;
    std::uint32_t step_walk;
    // When the node is passed (a ride: its departure), and the ride's following departure.
    date_type date;
    time_type time;
    date_type next_date;
    time_type next_time;
    // Filled by the guidance.
    std::uint8_t maneuver;
    std::uint8_t side;
    std::uint8_t mode;
    std::uint8_t link_type;
};
static_assert(sizeof(_MDB_rte_multi_sol_node_type) == 52);

struct MDB_rte_multi_sol_type
{
    // Depart-at: the departure moved on by the total time; arrive-by: the arrival, moved by
    // the re-timing of the last boarding.
    date_type date;
    time_type time;
    // Seconds and metres of the whole journey, and of the walk to its first node.
    std::uint32_t total_time;
    std::uint32_t total_walk;
    std::uint32_t first_walk;
    std::uint32_t first_time;
    // 1 when the transit data has no timetables.
    std::uint8_t estimated_times;
    std::uint8_t transfers;
    std::uint32_t node_count;
    // Directly behind the header.
    _MDB_rte_multi_sol_node_type* nodes;
};

// Writes the journey of the meeting (timed: the timed direction's entry, other: the walking
// direction's) over the search memory: the map cache's header moves to the memory's start,
// the solution follows it, and the path's entries move out of its way first. The request gets
// the solution, its map cache, the transit work area and the memory left. 2 when the solution
// and the path's entries do not fit side by side (no solution).
[[nodiscard]] int rte_multimodal_process_forward_solution(_RTE_multimodal_wa_type* request,
                                                          _rte_multimodal_ws_type* ws,
                                                          const _rte_multi_entry_type* timed,
                                                          const _rte_multi_entry_type* other);
// The same in arrive-by mode (the timed direction searched from the destination).
[[nodiscard]] int rte_multimodal_process_reverse_solution(_RTE_multimodal_wa_type* request,
                                                          _rte_multimodal_ws_type* ws,
                                                          const _rte_multi_entry_type* timed,
                                                          const _rte_multi_entry_type* other);

// Moves the map cache's header to *write (8-byte aligned), advancing *write and lowering *free;
// *cache then points at the moved header. 2 when *free cannot hold it.
[[nodiscard]] int move_map_cache(std::uint8_t** write, std::uint32_t* free,
                                 RTE_map_cache_type** cache);

// Moves the path entry *moved (referred to by *link) onto the free block to, fixing the links
// to it and from it; *moved then points at to.
void swap_entries(_rte_multi_entry_type** link, _rte_multi_entry_type** moved,
                  _rte_multi_entry_type* to);

// The departures of the journey's rides: every boarding (a stop followed by a stop on a strand)
// takes the first timetabled ride to the next stop on its strand that fits its planned step,
// with its wait, its departure and the ride's following departure; other nodes lose their
// times. A boarding no ride fits keeps its planned times. chosen (may be null) receives the
// last boarding's ride. The status of the last read.
int rte_multimodal_get_departure_times(const _MDB_rte_multi_config_type* cfg,
                                       const _MDB_multi_nod_wa_type* transit,
                                       _MDB_rte_multi_sol_node_type* nodes, std::uint32_t count,
                                       _RTE_multimodal_adj_type* chosen);

// The host's routing graph of a map for the re-timing: (map id, work area to fill, user data)
// → status; the validation closes what it opened.
using RTE_multimodal_open_nod_cb = int (*)(std::uint32_t map_id, MDB_rte_nod_wa_type* nod,
                                           void* user);

// What the re-timing of a stored solution takes: the configuration (its departure and station
// times) and the host's openers of a map's transit data (as for the search, given a null
// position) and of its routing graph.
struct RTE_multimodal_validate_wa_type
{
    const _MDB_rte_multi_config_type* config;
    RTE_multimodal_open_transit_cb open_transit;
    void* open_transit_data;
    RTE_multimodal_open_nod_cb open_nod;
    void* open_nod_data;
};

// Re-times the nodes from the configuration's departure, offset seconds later, against the
// timetables and gives the arrival. Each ride takes the ride of its strand to the next stop
// with the least travel and wait; the ride's node takes its departure. 3 for fewer than three
// nodes, a map that does not open or a ride without a fitting timetabled ride.
[[nodiscard]] int RTE_multimodal_validate(const RTE_multimodal_validate_wa_type* wa,
                                          _MDB_rte_multi_sol_node_type* nodes, std::uint32_t count,
                                          std::uint32_t offset, time_type* time, date_type* date);
