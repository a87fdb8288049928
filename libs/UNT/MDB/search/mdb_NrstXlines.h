#pragma once
// The road crossing nearest to a position: the line nearest to it, the shape point of that
// line (or, on request, the point where a segment crosses it) where other lines meet it nearest
// to the position, and the lines that meet there; and the exact test whether two segments
// cross. Statuses: 0 a crossing of at least two road links (or with a line without link), 3
// none (also for room of at most one entry), 4 stopped by the progress callback, other reader
// statuses unchanged. Nothing here throws.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

struct MDB_uline_type;

// Bits of the pass mode: the detailed pass among the links of a previous result, the line in
// the caller's buffer measured as the nearest one, segment crossings counted too.
constexpr std::uint8_t gcMdbXlinesDetailed = 1;
constexpr std::uint8_t gcMdbXlinesGivenLine = 2;
constexpr std::uint8_t gcMdbXlinesSegments = 4;

// One line at the crossing.
struct MDB_nrst_xline_type
{
    std::uint32_t line_id;
    // All ones when the line has no road link.
    std::uint32_t lnk_id;
    // All ones after a detailed pass.
    std::uint32_t lbl_offset;
    // The line's shape points around the crossing; latitude 0xBFFFFFFF when there is none.
    scposn_type before, after;
    // The line's shape point at the crossing.
    std::uint16_t pnt_idx;
    std::uint16_t type;
    std::uint8_t reserved;
    // The position's side of the line from `before` to `after` (mdb_get_side).
    std::uint8_t side;
    // Travel direction code (mdb_NearestSeg.h).
    std::uint8_t dir;
    std::uint8_t reserved2;
};

// One record of the caller's crossing block. The block is an array of records, one per entry
// of room: the head fields of record 0 describe the crossing (position, distance from the
// search position, all ones when none, and the number of entries), and entry k lies in record k.
struct MDB_nrst_xinfo_type
{
    scposn_type posn;
    std::uint32_t dist;
    std::uint16_t count;
    MDB_nrst_xline_type entry;
};

// 1 with the crossing point (each coordinate rounded to the nearest multiple of 256) when the
// segments a[0]-a[1] and b[0]-b[1] cross; 0 (out latitude 0xBFFFFFFF) when they do not, also
// when they only touch at an end point or lie on one line. Latitudes are compared with their
// lowest bit cleared.
std::uint8_t mdb_segx_chk(const scposn_type* a, const scposn_type* b, scposn_type* out);

// Orders two entries (MDB_nrst_xline_type) by line type, then by line id.
int cmp_xlines(const void* a, const void* b);

// One pass of the crossing search with the mode bits above into `count` records.
[[nodiscard]] int get_nrst_xlines(MDB_work_area_tag_type* work_area, const scposn_type* position,
                                  MDB_uline_type* line, MDB_uline_type* candidate,
                                  std::uint16_t rsltn, MDB_nrst_xinfo_type* records,
                                  std::uint16_t count, std::uint8_t mode);

// The nearest crossing: `line` receives the nearest line, `candidate` is a buffer for the other
// lines. With mode 1 a pass at the current level is followed, when the work area is not at its
// most detailed level, by a detailed pass among the links found. One-way entries get the
// direction code of their segment into the crossing.
[[nodiscard]] int MDB_get_nrst_xlines(MDB_work_area_tag_type* work_area,
                                      const scposn_type* position, MDB_uline_type* line,
                                      MDB_uline_type* candidate, std::uint16_t rsltn,
                                      MDB_nrst_xinfo_type* records, std::uint16_t count,
                                      std::uint8_t mode);
