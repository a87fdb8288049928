#pragma once
// Net lines and sublinks: the part of a road link between two places on it (by projection,
// or between segment points), the split lists of a line's 2-D splits (kept in step when the
// line is reversed or a point appended, inserted as points and stamped into the points' low
// bits), the points of a link between two segment points, and the net line walk of a
// one-sublink descriptor or of a chain of links cut at its start and end positions.
// Statuses: 0, 1 bad data, argument or memory, 3 end; reader statuses pass through.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstdint>

struct MDB_uline_type;
struct MDB_posn_list_type;

struct MDB_sublink_type
{
    // Positions in the link's walking order; start line 0xFFFF when degenerate.
    std::uint16_t start_line, end_line;
    std::uint16_t start_point, end_point;
    // Length << 4 | lowest map level.
    std::uint32_t length_level;
    MDB_bbox_type box;
    // Latitude 0xBFFFFFFF when unset.
    scposn_type start, end;
};

// One 2-D split: it lies on the segment from point `segment` to the next, `fraction` 255ths
// along it, and ends a run of points with code `code`.
struct MDB_2d_split_type
{
    std::uint16_t segment;
    std::uint8_t fraction;
    std::uint8_t code;
};

constexpr std::uint16_t gcMdbSplitCapacity = 255;

// The link descriptor: kind 1 one sublink, any other kind a chain of links.
struct MDB_lnk_dscrptr_type
{
    std::uint8_t kind;
    std::uint16_t link_count;
    scposn_type start, end;
    std::uint32_t link_id;
    MDB_sublink_type* sublink;
    // A chain's links (link_count of them): bits 0-21 link id, bit 22 walk it reversed.
    const std::uint32_t* chain = nullptr;
};

struct MDB_netline_ws_type
{
    std::uint8_t first_call;
    std::uint8_t box_test;
    std::uint32_t walked;
    std::uint16_t batch_index;
    std::uint16_t links_started;
    std::uint16_t line_index;
    std::uint16_t line_count;
    std::uint16_t batch_size;
    scposn_type last_point;
    MDB_ulnk_hdr_type header;
    std::uint32_t batch[4];
    std::uint32_t start_distance, end_distance;
    MDB_2d_split_type* splits;
};

// The fraction of a split at `split` on the segment a-b: d1 / (d1 + d2) × 255 + 0.5 (flat
// distances, each at least 1), at least 1.
std::uint8_t mdb_split_fraction(const scposn_type* a, const scposn_type* b,
                                const scposn_type* split);
// Reverses a split list of a line of `points` points: segment count - 2 - index, fraction
// 255 - fraction, each run keeping its code. 1 for a list that does not fit the line.
[[nodiscard]] int mdb_split_mirror(MDB_2d_split_type* splits, std::uint8_t count,
                                   std::uint32_t points);
// After a point was appended at the end: the run-ending entry at the old last point moves to
// the new last point.
void mdb_split_appended(MDB_2d_split_type* splits, std::uint8_t count, std::uint32_t points);
// Inserts the split places as points (each after its segment's first point) when points plus
// splits stay below the cap (bits 0-14); returns 1 and leaves the points alone otherwise. The
// list's indexes then name the inserted points.
[[nodiscard]] int mdb_split_insert(MDB_posn_list_type* points, MDB_2d_split_type* splits,
                                   std::uint8_t count, std::uint16_t point_cap);
// Clears the low 4 bits of every coordinate and stamps each run of points up to and including
// a split's point (after insertion) with its code: high nibble into the latitude, low nibble
// into the longitude.
void mdb_split_stamp(MDB_posn_list_type* points, const MDB_2d_split_type* splits,
                     std::uint8_t count);

[[nodiscard]] int MDB_get_1st_net_line(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                       std::uint16_t flags, const MDB_lnk_dscrptr_type* descriptor,
                                       MDB_netline_ws_type* state);
[[nodiscard]] int MDB_get_nxt_net_line(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                       std::uint16_t flags, const MDB_lnk_dscrptr_type* descriptor,
                                       MDB_netline_ws_type* state);

// The sublink of the link between two positions (positions[0] start, positions[1] end): each
// position's projection onto its nearest segment at the lowest level. With a mode whose bit 7
// is set, the whole link (forward with bit 6, else from its end to its start).
[[nodiscard]] int MDB_get_sublink(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                  std::uint16_t point_cap, std::uint32_t link_id,
                                  const scposn_type positions[2], const std::uint8_t* mode,
                                  MDB_sublink_type* sublink);

// The sublink between two routing nodes of the link (nodes[0] start, nodes[1] end); a node id
// of all ones keeps the end found from its position.
[[nodiscard]] int MDB_get_sublink_nodes(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                        std::uint16_t point_cap, std::uint32_t link_id,
                                        const scposn_type positions[2],
                                        const std::uint32_t nodes[2], MDB_sublink_type* sublink);

// The sublink between segment points first and last of the link, with their positions (mark
// bits cleared).
[[nodiscard]] int MDB_get_sublink_aseg_idxs(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                            std::uint16_t point_cap, std::uint32_t link_id,
                                            std::uint16_t first, std::uint16_t last,
                                            scposn_type* first_position, scposn_type* last_position,
                                            MDB_sublink_type* sublink);
// The points of the link from segment point min(first, last) to max(first, last) in a block
// the caller frees with std::free: a u32 count, then the points. A block the caller passes in
// is freed first. first equal to last is 1.
[[nodiscard]] int MDB_get_link_aseg_line(MDB_work_area_tag_type* work_area, std::uint32_t link_id,
                                         std::uint16_t first, std::uint16_t last,
                                         std::uint8_t keep_marks, void** block);
