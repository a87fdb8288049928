#pragma once
// Small services of the route search: speed-category conversions, the historical average
// speed of two links, the position reached along a heading, the conversions between metres and
// circumference units, the octagonal distance of two positions, the region of a position and the
// comparison step of a time-of-day search. Nothing here allocates or fails.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"

#include <cstdint>

// The cosine of the search's mean latitude and its inverse, each with 31 fraction bits, and
// the cosine and sine of (90 - 5.625 i) degrees for i = 0..16.
struct RTE_position_factor_type
{
    std::int32_t cos_lat;
    std::uint32_t sec_lat;
    std::int32_t dir_tbl[17][2];
};

// Fills the factor for a latitude in semicircles.
void rte_init_position_factor(RTE_position_factor_type* factor, std::int32_t lat);

// The limit of a speed category and step, in mph (step 7: the category's base).
void rte_convert_spd_cat_lmt_to_speed(std::uint8_t category, std::uint8_t step,
                                      std::uint8_t* speed);
// The category and step of a speed; 0, or the speed itself when it is beyond every category
// (category 7, step 5).
std::uint16_t rte_convert_speed_to_spd_cat_lmt(std::uint16_t speed, bool mph,
                                               std::uint8_t* category, std::uint8_t* step);
// A speed in mph (km/h x 0.62, truncated).
void rte_convert_speed(std::uint16_t speed, bool mph, std::uint16_t* out);
// The mph limit (8 bits) of a category and step; step 7 takes the category's speed in m/s from
// speed_ms (the search's table of eight).
std::uint8_t rte_speed_cat_lmt_to_mph_lmt(const std::uint16_t* speed_ms, std::uint8_t category,
                                          std::uint8_t step, bool mph);
// Fills adj_word (0.1 m/s) of each adjacency from its speed class and the sub-limit and unit in
// link_attr bits 0-3; step 7 takes the configured speed of the class (0 without speeds).
void rte_assign_adj_speeds_from_speed_cat_lmt(MDB_adj_node_info_type* adjs, std::uint32_t count,
                                              const std::uint16_t* speeds);

// The length-weighted average of two links' speeds. When both lengths are below their speeds
// (the travel times truncate to 0) it is the longer link's speed.
std::uint8_t rte_get_average_hist_speed(std::uint8_t speed1, std::uint32_t length1,
                                        std::uint8_t speed2, std::uint32_t length2);

// The position `distance` metres from `from` along a heading in 1/256 of a circle clockwise
// from north.
void rte_estimate_position(const RTE_position_factor_type* factor, const scposn_type* from,
                           std::uint8_t heading, std::uint32_t distance, scposn_type* out);

// A distance in 2^-32 of the earth's circumference (40,076,594 m) in metres, rounded.
inline std::uint32_t rte_units_to_metres(std::uint64_t units)
{
    return static_cast<std::uint32_t>((units * 40076594u + (std::uint64_t{1} << 31)) >> 32);
}
// Metres in 2^-32 of the earth's circumference, rounded (saturated at all ones).
inline std::uint32_t rte_metres_to_units(std::uint32_t metres)
{
    const std::uint64_t units = ((std::uint64_t{metres} << 32) + 20038297u) / 40076594u;
    return units > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(units);
}

// The octagonal approximation of the distance between two positions, in metres; cos_lat is
// the cosine of their latitude with 31 fraction bits.
std::uint32_t rte_octagonal_distance(std::int32_t cos_lat, const scposn_type* a,
                                     const scposn_type* b);

// 0 North America, 1 Europe, 2 Australia, 3 elsewhere.
std::uint8_t rte_get_region_from_position(const scposn_type* position);

// The comparison step of a search over ascending times of day.
struct RTE_tod_search_type
{
    const std::uint16_t* times;
    std::uint16_t key;
};
mdb_bscf_rslt_type tod_bscf(void* context, std::int32_t index);
