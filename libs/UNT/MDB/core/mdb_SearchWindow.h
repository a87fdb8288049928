#pragma once
// The resolution and the search window of a work area, and the box tests and distances the
// feature readers share. Longitudes of boxes are compared as unsigned differences from a west
// edge, so boxes may cross 180 degrees. Nothing here reads a file.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// Selects the level that searches walk for the resolution in bits, then moves step levels up
// (positive) or down; returns that level's display bits.
std::uint8_t MDB_set_rsltn(MDB_work_area_tag_type* work_area, std::uint8_t bits, std::int16_t step);
// The outer box around the centre with the radius; the inner box with the inner radius (the
// invalid box when that is 0 or less).
void MDB_set_srch_bbox(MDB_work_area_tag_type* work_area, const scposn_type* centre,
                       std::int32_t radius, std::int32_t inner_radius);

// Flag 1 when the position lies in the box (edges included); status 0.
int MDB_pnt_in_bbx(const MDB_bbox_type* box, const scposn_type* position, std::uint8_t* inside);
// Flag 1 when inner lies wholly inside outer.
int mdb_rgn_in_bbx(const MDB_bbox_type* outer, const MDB_bbox_type* inner, std::uint8_t* inside);
// Flag 1 when the boxes overlap.
int MDB_bbxs_ovrlp(const MDB_bbox_type* a, const MDB_bbox_type* b, std::uint8_t* overlap);
// 1 when the box meets the outer box and does not lie wholly inside the inner box.
int mdb_bbox_in_search_bbox(const MDB_bbox_type* box, const MDB_dbl_bbox_type* window);
// 1 when the position lies in the outer box and not in the inner box (inline: the point walk
// asks it of every point).
inline int mdb_pnt_in_search_bbox(const scposn_type* p, const MDB_dbl_bbox_type* window)
{
    const auto inside = [p](const MDB_bbox_type& box)
    {
        return box.south <= p->lat && p->lat <= box.north &&
               static_cast<std::uint32_t>(p->lon) - static_cast<std::uint32_t>(box.west) <=
                   static_cast<std::uint32_t>(box.east) - static_cast<std::uint32_t>(box.west);
    };
    return inside(window->outer) && !inside(window->inner);
}

// Flat distance from the position to the box's farthest corner.
std::uint32_t MDB_max_dst_to_bbx(const scposn_type* position, const MDB_bbox_type* box);
// Distance from the position to the box's nearest edge or corner.
std::uint32_t MDB_min_dst_to_bbx(const scposn_type* position, const MDB_bbox_type* box);
// Direction code of the segment from a to b: 1 when they coincide, else 2 north, 3 north-east,
// 4 east, 5 south-east, 6 south, 7 south-west, 8 west, 9 north-west.
std::uint8_t mdb_determine_1way_dir(const scposn_type* a, const scposn_type* b);
// round(a * b / c) with a 64-bit intermediate; 0 when c is 0.
std::int32_t MDB_scale_s32(std::int32_t a, std::int32_t b, std::int32_t c);
