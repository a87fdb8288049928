#pragma once
// The road candidates of the track conversion near one track position: the routable maps
// around it (kept once each, in the order of cmp_maps), the nearest roads of each, up to six
// ranked candidates with the rules between maps, and the confirmation of a start, which asks
// that a road be seen twice before it counts. A map that reports no clip polygons covers
// everywhere. Statuses: 0 (also when nothing was found), 2 no room for the map records, 3 no
// routable map around, or a failing engine call's. Nothing here allocates or throws.

#include "UNT/MDB/track/mdb_TrkWorkArea.h"

#include <cstdint>

// The order of map records: base maps last, then the higher priority, then the map code (17
// first, then 22, then the smaller), then, for equal codes and different map numbers, the
// greater sequence value first.
int cmp_maps(const void* a, const void* b);

// Whether a new candidate at dist from the map (with coverage at its search, a base map)
// ranks behind the held one: a base map's behind another's, behind a nearer one, behind one
// whose map had coverage where its own has none, behind one of its own map not farther, and
// behind one of another map with coverage unless nearer by a quarter.
bool trk_alt_behind(const trk_alt_t& held, std::uint32_t dist, const MDB_rte_map_info_type& map,
                    bool coverage, bool base);

// The candidates at the position with the track's direction there; confirm asks for the
// confirmation of a start. The map records are laid out in space.
[[nodiscard]] int find_nrst_road_alternatives(trk_wa_t* wa, const scposn_type* position,
                                              std::uint8_t* space, std::uint32_t space_bytes,
                                              std::uint8_t direction, std::uint8_t confirm);

// Adds the candidates of one map at the position of the search state (srch_start) to alts.
[[nodiscard]] int find_nrst_node_segs(trk_wa_t* wa, const MDB_rte_map_info_type* map,
                                      std::uint8_t direction, std::uint8_t confirm,
                                      std::uint8_t base_map);

// The confirmation state cleared: nothing remembered, confirmation on.
void trk_clear_kept(trk_wa_t* wa);
