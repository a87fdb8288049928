#pragma once
// The flat distance between two positions: the segment length of their differences with the
// cosine of their mean latitude as the longitude factor.

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

std::uint32_t MDB_flat_dist(const scposn_type* a, const scposn_type* b);
