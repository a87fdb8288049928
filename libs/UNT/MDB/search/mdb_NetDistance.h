#pragma once
// Distances along road links: how far along one link the nearest point of a position lies
// (with the link's length), and how far along a chain of links (a road-link descriptor of a
// route stretch) the chain's nearest point lies from the chain's start. At the most detailed
// level distances are in the links' own length units, at other levels in flat semicircles.
// Statuses: 0, 3 nothing near (or a descriptor that is not a chain, a link id all ones, a link
// without lines), 4 stopped by the progress callback, other reader statuses unchanged.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

struct MDB_uline_type;
struct MDB_lnk_dscrptr_type;

// The nearest point of a chain and how far along the chain it lies.
struct MDB_nrst_nlinfo_type
{
    scposn_type nrst_posn;
    std::uint32_t dist;
    std::uint32_t dist_along;
    std::uint16_t type;
};

// Distance along link_id to the position's nearest point (*to_nearest) and the link's length
// (*length); the lines are read into `line` with the point cap.
[[nodiscard]] int mdb_get_distances(MDB_work_area_tag_type* work_area, std::uint32_t link_id,
                                    const scposn_type* position, MDB_uline_type* line,
                                    std::uint32_t point_cap, std::uint32_t* to_nearest,
                                    std::uint32_t* length);

// The nearest point of the chain to the position and its distance from the chain's start. The
// chain starts and ends at the descriptor's start and end positions (their distances along the
// first and the last link; unset positions are the chain's natural ends).
[[nodiscard]] int MDB_get_dist_along_net(MDB_work_area_tag_type* work_area,
                                         const scposn_type* position, MDB_uline_type* line,
                                         std::uint16_t rsltn,
                                         const MDB_lnk_dscrptr_type* descriptor,
                                         MDB_nrst_nlinfo_type* result);
