#pragma once
// The cross-reference of a position onto the detailed geometry of a road link: the nearest
// segment over every line of the link at the most detailed level, optionally with the
// node-to-node stretch that holds it, and the same starting from a line of any level. Records
// are MDB_nrst_linfo_type (mdb_NearestSeg.h); for the link functions line_id receives the
// ordinal of the nearest line within the link, and lnk_id, lbl_offset, subtype and side are
// left as they were. There is no radius: a far link still yields its nearest segment.
// Statuses: 0 (also when the link's lines run out), 1 bad data, 3 no such link or line, or a
// reader's status. Nothing here throws.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_NearestSeg.h"

#include <cstdint>

// The node-to-node stretch of a link that holds the nearest point.
struct MDB_nrst_aseg_type
{
    // Routing nodes met at segment starts before the nearest segment, the link's first point
    // not counted.
    std::int16_t node_seg;
    // 0 the nearest point is the node (or the link's first point) at the segment's start, 2 a
    // routing node at its end, 1 otherwise.
    std::uint8_t node_code;
};

// Measures the lines of record->lnk_id read with the point cap rsltn (bits 0-14) into line,
// which ends holding the last line read. Of equal distances the first segment wins. The work
// area's resolution is restored.
[[nodiscard]] int MDB_get_lnk_xref(MDB_work_area_tag_type* work_area, const scposn_type* position,
                                   MDB_uline_type* line, std::uint16_t rsltn,
                                   MDB_nrst_linfo_type* record);
// The same with routing-node marks read (and cleared) and aseg filled when given; of equal
// distances the later segment wins, and a line of fewer than two points gives 1.
[[nodiscard]] int MDB_get_lnk_xref_aseg(MDB_work_area_tag_type* work_area,
                                        const scposn_type* position, MDB_uline_type* line,
                                        std::uint16_t rsltn, MDB_nrst_linfo_type* record,
                                        MDB_nrst_aseg_type* aseg);
// From a line's feature id: a line of the current level is measured itself, a line of another
// level through the lines of its link. 1 at once on a map with format-2 links.
[[nodiscard]] int MDB_xref_line(MDB_work_area_tag_type* work_area, std::uint32_t line_id,
                                const scposn_type* position, MDB_uline_type* line,
                                std::uint16_t rsltn, MDB_nrst_linfo_type* record);
