#pragma once
// Quick distance and position estimates of the engine. Headings are bytes: 256 steps
// clockwise from north (0 north, 64 east, 128 south, 192 west); 107 semicircles stand for one
// metre. The bearing table these use is the engine's only process-wide state: it is filled
// once, under one-time initialisation, by MDB_util_init or by the first position estimate.

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

// The approximate distance in semicircles: with M and m the larger and smaller of the
// latitude difference and the longitude difference scaled by the cosine of p1's latitude,
// the larger of M and 7M/8 + m/2.
std::uint32_t MDB_estimate_distance_sc(const scposn_type* p1, const scposn_type* p2);
// The same in metres, rounded (40,076,594 m to the full circle).
std::uint32_t MDB_estimate_distance(const scposn_type* p1, const scposn_type* p2);

// The position reached from a start by a heading and a distance in metres, on the sphere: the
// longitude move is divided by the cosine of the start latitude. Latitudes stop at the poles;
// at a pole the longitude stays as it was.
void MDB_estimate_position(const scposn_type* start, std::uint8_t heading, std::uint32_t distance,
                           scposn_type* reached);
// The same without the latitude correction of the longitude move.
void MDB_estimate_flat_position(const scposn_type* start, std::uint8_t heading,
                                std::uint32_t distance, scposn_type* reached);

// Fills the bearing table once; later calls, from any thread, do nothing.
void MDB_util_init();
