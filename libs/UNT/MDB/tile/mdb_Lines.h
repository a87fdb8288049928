#pragma once
// RGN lines: the unpacked line or area record shared with the area reader, the basic line
// records of a subdivision's line section, its road references (whose shapes the routing
// graph's reader fetches through the seams table), the walk over the lines of the search level
// in the search window through the line filter, and the reading of one line by its id.
// After the basic lines and road references the walk reads the extended lines (mdb_Aux.h).
// Statuses: 0, 1 bad data or argument, 2 point decoding failed, 3 no (more) lines or filtered
// out; host read statuses pass through.

#include "GEO/geo_Box.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include <cstdint>

// Line id: bits 16-31 subdivision, bit 15 extended, bit 13 road reference, bits 0-11 the
// number within the section (from 1).
constexpr std::uint32_t gcMdbLineExtended = 0x8000;
constexpr std::uint32_t gcMdbLineRoadRef = 0x2000;

// Point cap: bits 0-14 the number of points decoded, bit 15 keeps each point's extra bit in
// the low bit of its latitude.
constexpr std::uint16_t gcMdbCapExtraInLat = 0x8000;

// Kinds of mdb_init_ual.
constexpr std::uint8_t gcMdbUalArea = 0;
constexpr std::uint8_t gcMdbUalLine = 2;

// An unpacked line or area.
struct mdb_ual_type_tag
{
    std::uint16_t type;
    std::uint8_t subtype;
    std::uint32_t id;
    // 22 bits; all ones for none.
    std::uint32_t label;
    MDB_bbox_type box;
    // Areas: the RGN position of the area's extra data (the data of its class-field block);
    // all ones for none.
    std::uint32_t extra;
    MDB_lcl_field_type lcl;
    // Set when the point stream carried extra bits.
    std::uint8_t extra_flag;
    // Owned by the record; keeps its capacity between reads (mdb_free_ual releases it).
    MDB_posn_list_type points;

    // The box as the host's box; empty for a record whose box is unset (0xBFFFFFFF) or holds
    // no point.
    geo::Box_t BoundingBox() const;
};

struct MDB_uline_type
{
    std::uint8_t lead;
    std::uint8_t one_way;
    std::uint8_t reserved;
    std::uint8_t node_info;
    std::uint8_t routing_attr;
    std::uint8_t routing_bytes[2];
    // NET road record number; all ones for none.
    std::uint32_t link_id;
    // All ones except for road-reference lines.
    std::uint32_t geo_feature_id;
    mdb_ual_type_tag ual;
};

struct MDB_uline_node_info_type
{
    std::uint16_t point;
    std::uint32_t values[2];
};

constexpr std::uint8_t gcMdbNodeInfoEntries = 51;

struct MDB_uline_optional_info_type
{
    std::uint8_t count;
    MDB_uline_node_info_type* block;
};

// Kind gcMdbUalLine or gcMdbUalArea; the points are emptied, their capacity kept.
void mdb_init_ual(mdb_ual_type_tag* record, std::uint32_t id, std::uint8_t kind);
// Refines the decoded points of a record by its extra-resolution entry, size bytes at `at` of
// the RGN file, m extra bits (the subdivision's precision) in the map's refinement mode (the
// RGN extension's first value): 1 fixed-width deltas, 0 a second delta stream from the first
// point at the level's bits + m whose points replace the first ones. The record's box becomes
// the refined points'; with grow_box, a stream that refines fewer points than were decoded
// only grows it. The record holds at least one point. 2 when nothing could be decoded, 1 for
// another mode.
[[nodiscard]] int mdb_refine_points(MDB_work_area_tag_type* work_area, std::uint32_t at,
                                    std::uint32_t size, mdb_ual_type_tag* record, bool grow_box);
void mdb_free_ual(mdb_ual_type_tag* record);
// Copies every field of the source into the destination, its points into the destination's
// own list (grown when too small). A record copied onto itself stays as it is. 2 when the list
// cannot grow (the destination unchanged), 1 for a null argument.
[[nodiscard]] int MDB_ual_copy(mdb_ual_type_tag* destination, const mdb_ual_type_tag* source);

void MDB_init_line(MDB_uline_type* line, std::uint32_t id);

void MDB_uline_optional_info_init(MDB_uline_optional_info_type* info);
// The node-information block (51 entries) for the next road-reference fetch; null when memory
// is short.
MDB_uline_node_info_type*
MDB_uline_optional_info_set_fetch_node_info(MDB_uline_optional_info_type* info);
void MDB_uline_optional_info_free(MDB_uline_optional_info_type* info);

[[nodiscard]] int MDB_get_1st_line(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                   std::uint16_t point_cap, MDB_aux_info_tag_type* aux);
[[nodiscard]] int MDB_get_1st_line_ex(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                      std::uint16_t point_cap, MDB_aux_info_tag_type* aux,
                                      MDB_uline_optional_info_type* info);
[[nodiscard]] int MDB_get_nxt_line(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                   std::uint16_t point_cap, MDB_aux_info_tag_type* aux);
[[nodiscard]] int MDB_get_nxt_line_ex(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                      std::uint16_t point_cap, MDB_aux_info_tag_type* aux,
                                      MDB_uline_optional_info_type* info);
// Reads the line of line->ual.id; the walk's cursor is left alone.
[[nodiscard]] int MDB_get_line(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                               std::uint16_t point_cap, MDB_aux_info_tag_type* aux);
[[nodiscard]] int MDB_get_line_ex(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                  std::uint16_t point_cap, MDB_aux_info_tag_type* aux,
                                  MDB_uline_optional_info_type* info);

// Decodes basic record `number` of section kind (lines or areas) of subdivision subdiv into
// record (already initialised): the type byte's low 7 bits, the raw 24-bit label field and the
// points. The section cursor and its checkpoints move; the active filter drops other types
// (6 bits wide for lines, 7 for areas).
[[nodiscard]] int mdb_get_basic_ual(MDB_work_area_tag_type* work_area, std::uint16_t subdiv,
                                    std::uint8_t section, std::uint32_t number,
                                    std::uint16_t point_cap, mdb_ual_type_tag* record);
