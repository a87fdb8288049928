#pragma once
// The flat-earth nearest point of a position on a line. Positions are signed 32-bit semicircles;
// distances are unsigned 32-bit semicircles of latitude, the longitude difference scaled by a
// Q31 cosine factor (callers replace a cosine of 0 by 1), and 0xFFFFFFFF means "nothing
// found". Nothing here reads a file, allocates or throws.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_Math.h"

#include <cstdint>

struct MDB_uline_type;

// "Nothing found" of every nearest distance.
constexpr std::uint32_t gcMdbNoDistance = 0xFFFFFFFF;

// Travel direction codes of MDB_nrst_linfo_type::dir: a line that is not one-way, a one-way
// line whose nearest segment has no length, and the compass octants of a one-way line's
// nearest segment (north 2, clockwise to north-west 9).
constexpr std::uint8_t gcMdbDirTwoWay = 10;
constexpr std::uint8_t gcMdbDirNone = 1;
constexpr std::uint8_t gcMdbDirNorth = 2;

// end_code: the nearest point is the line's first shape point, inside the line, its last one.
constexpr std::uint8_t gcMdbEndFirst = 0;
constexpr std::uint8_t gcMdbEndInside = 1;
constexpr std::uint8_t gcMdbEndLast = 2;

// The nearest point of one line (or of the lines of one road link) to a position.
struct MDB_nrst_linfo_type
{
    // Feature id of the line (0xFFFFFFFF in an empty slot); for the link functions the ordinal
    // of the line within the link.
    std::uint32_t line_id;
    // The road link of the line, 0xFFFFFFFF when none.
    std::uint32_t lnk_id;
    // Label offset of the line, 0xFFFFFFFF when the line refers to a link instead.
    std::uint32_t lbl_offset;
    scposn_type seg_start;
    scposn_type seg_end;
    // Segment i joins shape points i and i + 1.
    std::uint16_t seg_idx;
    std::uint16_t type;
    std::uint8_t subtype;
    // 1 when the position lies right of the segment's direction (or on it), 0 when left.
    std::uint8_t side;
    std::uint8_t dir;
    std::uint8_t end_code;
    std::uint32_t dist;
    scposn_type nrst_posn;
};

// The nearest point to position on the segment a-b (into *nearest); returns its distance.
std::uint32_t mdb_nearest_segpnt(const scposn_type* a, const scposn_type* b,
                                 const scposn_type* position, scposn_type* nearest,
                                 MDB_q31_type cosine);

// The direction code of a one-way line's segment a-b (2-9, or 1 for a zero-length segment).
std::uint8_t mdb_seg_dir_code(const scposn_type* a, const scposn_type* b, MDB_q31_type cosine);

// The nearest point of the line; only segments whose own box overlaps box are measured when
// box is given. Returns 1 and fills the record, or 0 (dist 0xFFFFFFFF) for a line of fewer
// than two points or with no segment in the box. Of equal distances the earlier segment wins.
std::uint8_t MDB_get_nrst_linfo(const scposn_type* position, MDB_q31_type cosine,
                                const MDB_bbox_type* box, const MDB_uline_type* line,
                                MDB_nrst_linfo_type* record);

// The nearest segment within radius (equal passes); for a one-way line the nearest one whose
// heading lies within limit of bearing (compass semicircles, full turn 2^32) is preferred.
// Returns 0 with dist 0xFFFFFFFF when no segment lies within the radius. dir stays 1 or 10.
std::uint8_t MDB_get_nrst_linfo_brg_lmt(const scposn_type* position, std::uint32_t bearing,
                                        MDB_q31_type cosine, std::int32_t radius,
                                        const MDB_uline_type* line, MDB_nrst_linfo_type* record,
                                        std::uint32_t limit);
// The former with a limit of 135 degrees.
std::uint8_t MDB_get_nrst_linfo_brg(const scposn_type* position, std::uint32_t bearing,
                                    MDB_q31_type cosine, std::int32_t radius,
                                    const MDB_uline_type* line, MDB_nrst_linfo_type* record);
