#pragma once
// The transit journey driver (docs/transit.md): moving the journey's origin to a transit stop,
// the attempts of the search with the relaxations that trade walking estimate speed and walking
// distance for memory or for a journey, the guidance of what it found, and the re-timing of a
// stored journey. Statuses: 0 success; 2 out of memory after every relaxation; 3 no journey;
// others as the search, the guidance and the host give them. Nothing here allocates or throws.

#include "UNT/MDB/route/mdb_RteCalc.h"
#include "UNT/MDB/transit/mdb_TransitGuidance.h"
#include "UNT/MDB/transit/mdb_TransitSolution.h"

#include <cstdint>

// The relaxations' limits: max_walk is halved only from this many metres, doubled at most to
// the cap, and the walking estimate speed lowered by this step while it stays above its floor.
constexpr std::uint32_t gcRteMultiMinHalvedWalk = 3219;
constexpr std::uint32_t gcRteMultiMaxWalk = 96560;
constexpr std::uint8_t gcRteMultiSpeedStep = 2;
// The origin's flag word once it stands for a stop (the stop bit and its first end).
constexpr std::uint32_t gcRteMultiStopOrigin = 0x4000002;

// The transit search the attempts run (RTE_multimodal_calc, or a test's stand-in).
using RTE_multimodal_calc_fn = int (*)(_RTE_multimodal_wa_type* request);

// Moves the journey's origin (its position record and its map's routing graph) to a transit
// stop: the given stop, or the stop nearest to the origin reached through the station
// entrances of its link's first end node, then of its second (the second's found replacing
// the first's). The origin then starts at its first end, the stop, with distance 0 and the stop
// origin's flag word. The host opens the transit data of the origin's map for the look-up and
// it is closed again. 3 when nothing is opened or no stop is found.
[[nodiscard]] int rte_multimodal_start_at_stop(RTE_multimodal_open_transit_cb open_transit,
                                               void* open_transit_data,
                                               MDB_rte_nod_wa_type* orig_nod,
                                               MDB_rte_goal_type* origin,
                                               const std::uint32_t* stop);

// The attempts of a journey on a request set up for the search, whose configuration is cfg
// (the caller's, relaxed between attempts and restored before returning; request->config must
// point at it): at least one, at most cfg->max_attempts. Out of memory (2) lowers the walking
// estimate speed by 2 while it stays 2 above its floor, and halves max_walk after a lowering
// that no doubling followed, or when the speed is down (2 at once below 3219 m); no journey (3)
// doubles max_walk up to 96560 m unless it was halved before or is at the cap (3 then). The
// transit data is closed between attempts. With a journey the routing configuration's vehicle
// code becomes 4 (and stays) and every solution is guided in the memory the search left; a
// guidance failure leaves no solution in the request. In every outcome the transit data is
// closed and the map cache cleaned up; the solution stays in the request's memory.
[[nodiscard]] int rte_multimodal_attempts(_RTE_multimodal_wa_type* request,
                                          _MDB_rte_multi_config_type* cfg,
                                          MDB_rte_cfg_type* route_cfg, RTE_multimodal_calc_fn calc);

// A whole transit journey from the request's start position to its goal position (the
// request's transit fields, mdb_RteCalc.h): the search set up on the maps with transit data
// (the start and goal end points and their routing graphs, which are closed again), the origin
// moved to a stop when the request asks, the attempts with their relaxations in the request's
// buffer, and the guidance of what they found. 0 with the solution count and the solution
// (in the buffer) in the request; 1 the two positions equal or no transit configuration; 2 out
// of memory after every relaxation; 3 no journey; others as the set-up, the host, the search
// and the guidance give them. The transit configuration is as it was in every outcome; the
// routing configuration keeps vehicle code 4 after a journey was found.
[[nodiscard]] int MDB_multimodal_route(MDB_rte_srch_wa_type* req);

// The map filter of the journey's set-up: 1 when the host opens transit data for the map and
// that data lists it, else 0 (what was opened is closed again).
[[nodiscard]] int is_multimodal_supporting_map(const MDB_rte_map_info_type* map,
                                               const MDB_rte_srch_wa_type* req);

// The re-timing of a stored solution (RTE_multimodal_validate with the same arguments).
[[nodiscard]] int MDB_multimodal_validate(const RTE_multimodal_validate_wa_type* wa,
                                          _MDB_rte_multi_sol_node_type* nodes, std::uint32_t count,
                                          std::uint32_t offset, time_type* time, date_type* date);
