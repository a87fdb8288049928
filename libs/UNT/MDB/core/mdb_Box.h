#pragma once
// Box arithmetic of the engine. Boxes are north, east, south, west in semicircles and may
// cross the 180-degree meridian: longitudes are compared by their 32-bit differences. The
// out box may be one of the inputs. Nothing here allocates or throws.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_Math.h"

#include <cstdint>

// The search box around a position: latitude +/- radius, clamped to the poles; longitude +/-
// radius / cosine (the cosine of the latitude, Q31). When that longitude radius would reach 90
// degrees or more (near the poles), the box spans every longitude, so that no position within
// the radius falls outside it.
void MDB_calc_srch_bbox(const scposn_type* position, std::int32_t radius, MDB_q31_type cosine,
                        MDB_bbox_type* box);

// A box that holds every point whose path from p1 to p2 through it is at most width long (an
// ellipse with foci p1 and p2, widened by 512 semicircles and clamped to the poles). With a
// width <= 0, or a leg at least as long as the width, the bounding box of the two points.
void MDB_calc_rough_bbox(const scposn_type* p1, const scposn_type* p2, std::int32_t width,
                         MDB_bbox_type* box);

// The intersection of a and b. Longitudes are judged from the west edge of the box wider in
// longitude; boxes that do not meet give a box with north below south or an empty span.
void MDB_combine_bbxs(MDB_bbox_type* out, const MDB_bbox_type* a, const MDB_bbox_type* b);

// The union of a and b.
void MDB_add_bbxs(MDB_bbox_type* out, const MDB_bbox_type* a, const MDB_bbox_type* b);

// Grows the box to hold the position; nothing when either is null. Returns the box.
MDB_bbox_type* MDB_update_bbox(MDB_bbox_type* box, const scposn_type* position);

// Narrows the box to the box around the centre with the radius (latitudes clamped to the
// poles, longitude half-width radius / cosine). A radius of at least 90 degrees times the
// cosine leaves the box unchanged.
void MDB_tighten_bbx(MDB_bbox_type* box, const scposn_type* centre, MDB_q31_type cosine,
                     std::int32_t radius);

// 1 when (q.lat - p.lat) * (r.lon - p.lon) >= (r.lat - p.lat) * (q.lon - p.lon), so also for
// three points on one line; else 0. Differences are taken the short way round (32-bit) and
// multiplied in 64 bits.
int mdb_get_side(const scposn_type* p, const scposn_type* q, const scposn_type* r);
