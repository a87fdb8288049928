#pragma once
// The lines of one open map nearest to a position: up to `count` lines ordered by distance,
// each with its nearest-point record, optionally filtered (by a road-link chain, a link, a
// street label or the presence of address data), and the search progress callback of a work
// area. The search runs inside the caller's search box, narrows it once the result array is
// full and always puts it back. Statuses: 0 found, 3 nothing found (also for a position outside
// the search box), 4 stopped by the progress callback, other reader statuses unchanged.
// Nothing here throws.

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_NearestSeg.h"

#include <cstdint>

struct MDB_uline_type;
struct MDB_lnk_dscrptr_type;
struct MDB_nrst_adrs_type;

// The head of a nearest-line result (MDB_nrst_linfo_type begins with these fields): the line's
// feature id, its road link and its label id (all ones when not known yet, 0 none).
struct MDB_nrst_line_type
{
    std::uint32_t line_id;
    std::uint32_t lnk_id;
    std::uint32_t label;
};

// Filter modes of mdb_dsrd_id_info_type.
constexpr std::uint32_t gcMdbNrstNetLines = 0;
constexpr std::uint32_t gcMdbNrstOfLink = 1;
constexpr std::uint32_t gcMdbNrstOfLabel = 2;
constexpr std::uint32_t gcMdbNrstWithAddress = 3;

// The line filter: mode 0 iterates the routable lines around `descriptor`; the other modes
// iterate the lines of the search box and keep those of link `id` (1), those whose link carries
// the label id `id` (2), or those whose link has address data (3).
struct mdb_dsrd_id_info_type
{
    std::uint32_t mode;
    std::uint32_t id;
    const MDB_lnk_dscrptr_type* descriptor;
};

// Stores the callback (null: none) and its user value; always 0.
int MDB_set_srch_prg_cb(MDB_work_area_tag_type* work_area, MDB_srch_prg_cb_type callback,
                        void* user);
// Calls the progress callback as (0, 0, user); false when it asks to stop.
bool mdb_srch_prg_continue(MDB_work_area_tag_type* work_area);

// The nearest `count` lines (filter null: every line of the search box). Unfilled entries have
// the ids, label offset and distance all ones and the rest zero. On 0 `line` holds the nearest
// line (mode 0 lines carry no feature id and `line` then holds the last routable line read).
[[nodiscard]] int mdb_get_nrst_lines(MDB_work_area_tag_type* work_area, const scposn_type* position,
                                     MDB_uline_type* line, std::uint16_t rsltn,
                                     MDB_nrst_linfo_type* records, std::uint16_t count,
                                     const mdb_dsrd_id_info_type* filter);
// The same without filter; with `address` the address at the nearest point of the nearest line
// (a line without address data still gives 0).
[[nodiscard]] int MDB_get_nrst_lines(MDB_work_area_tag_type* work_area, const scposn_type* position,
                                     MDB_uline_type* line, std::uint16_t rsltn,
                                     MDB_nrst_linfo_type* records, std::uint16_t count,
                                     MDB_nrst_adrs_type* address);
// The nearest routable line around a road-link descriptor (count 1, filter mode 0).
[[nodiscard]] int MDB_get_nrst_net_line(MDB_work_area_tag_type* work_area,
                                        const scposn_type* position, MDB_uline_type* line,
                                        std::uint16_t rsltn, MDB_nrst_linfo_type* record,
                                        const MDB_lnk_dscrptr_type* descriptor);

// The cosine of a latitude for flat distances, 1 where it is 0.
MDB_q31_type mdb_nrst_cosine(std::int32_t latitude);
