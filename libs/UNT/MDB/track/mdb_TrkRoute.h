#pragma once
// A recorded track turned into a route of the routing engine: MDB_trk_2_arte_opt follows the
// track over the roads of the routable maps wherever a road fits (up to six competing paths,
// each extended by a route search from every hypothesis to every road candidate near the next
// track position) and runs as straight off-road nodes, thinned to the points that shape them,
// where none does. Everything lives in the request's buffer (the conversion's work area, a map
// work area, the route, the path store and the leg routes); on success the route header lies
// at the buffer's first 8-byte boundary with its nodes right behind it and req->route points
// at it.
//
// Positions are semicircles, latitude first; the low bits of a latitude carry the caller's
// marks: bit 3 (8) on the first point starts on a road at once, on the second point starts the
// search one pair later; bit 2 (4) opens a marked run, which bit 3 on the point two places on
// and bit 4 (16) on a later point shape. Distances are 1/107 m units, directions bytes (256
// to the turn, 0 north, 64 east).
//
// Statuses: 0 the route; 1 a bad argument, a cancel by the progress callback or a marked run
// that reaches past the last point; 2 the buffer too small (the caller grows it and repeats);
// any other value is a failing engine call's, returned when no progress callback is given.
// Nothing here throws.

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

struct MDB_rte_srch_wa_type;

// The conversion's options: sparse_mode (0 or 1) leaves out the skipping of targets near
// junctions, the start's confirmation and the one-way test of candidates, and checks the turn
// restrictions at both ends of every leg.
struct MDB_rte_trk_2_arte_opts_type
{
    std::uint8_t sparse_mode;
};

// Top bit of the count argument: progress runs 0..25 instead of 0..100.
constexpr std::uint32_t gcTrkProgressQuarter = 0x80000000u;

// Sets sparse_mode to 0; returns its argument.
MDB_rte_trk_2_arte_opts_type* MDB_trk_2_arte_init_opts(MDB_rte_trk_2_arte_opts_type* options);

// The conversion of count_and_scale's low 31 bits of positions (read, never written). Of the
// request it reads the buffer and its size, the radius (start_info.radius, metres), the
// configuration (vehicle kind and user speeds; may be null), the map list, the find-maps and
// the progress callbacks; it fills the two routing-graph work areas, the two end points, the
// statistics, route and route_size. options may be null (sparse_mode 0).
[[nodiscard]] std::uint32_t MDB_trk_2_arte_opt(MDB_rte_srch_wa_type* req,
                                               const scposn_type* positions,
                                               std::uint32_t count_and_scale,
                                               const MDB_rte_trk_2_arte_opts_type* options);

// The direction byte of the offset (dlon, dlat) with cos_lat (Q31) as the longitude factor:
// 64 - ((atan >> 23) + 1 >> 1) modulo 256, atan the unsigned angle of (cos_lat * dlon, dlat).
std::uint8_t mdb_cmpt_angle(std::int32_t dlon, std::int32_t dlat, std::int32_t cos_lat);
