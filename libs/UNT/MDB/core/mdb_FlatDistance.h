#pragma once
// The flat distance between two positions: the segment length of their differences with the
// cosine of their mean latitude as the longitude factor.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_Math.h"

#include <cstdint>

std::uint32_t MDB_flat_dist(const scposn_type* a, const scposn_type* b);

// The length of the segment a-b (mdb_seglen of b - a, each difference wrapped to 32 bits) with
// the given cosine as the longitude factor.
std::uint32_t mdb_flat_seglen(const scposn_type& a, const scposn_type& b, MDB_q31_type cosine);
