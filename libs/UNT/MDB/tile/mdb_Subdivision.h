#pragma once
// Subdivisions: their TRE records (16 bytes, 14 at the most detailed level), the RGN section
// table of the loaded one, its extended-section locations, and the walk over the subdivisions
// of the search level that meet the search window. Statuses: 0, 1 bad data or argument, 3 no
// more; host read statuses pass through. Every offset and length read is checked against the
// subfile's bounds before use.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>
#include <vector>

// RGN section kinds of a subdivision.
enum : std::uint8_t
{
    MDB_SECTION_POINTS = 0,
    MDB_SECTION_SECOND_POINTS = 1,
    MDB_SECTION_LINES = 2,
    MDB_SECTION_AREAS = 3,
    MDB_SECTION_ROAD_REFS = 4,
};

// Extended-section location slots (MDB_aux_lctn_type offset and length).
enum : std::uint8_t
{
    MDB_AUX_AREAS = 0,
    MDB_AUX_LINES = 1,
    MDB_AUX_POINTS = 2,
    MDB_AUX_AREAS2 = 3,
    MDB_AUX_LINES2 = 4,
    MDB_AUX_POINTS2 = 5,
    MDB_AUX_EXTRA1 = 6,
    MDB_AUX_EXTRA2 = 7,
    MDB_AUX_EXTRA3 = 8,
    MDB_AUX_EXTRA4 = 9,
};

// Decoded subdivisions the work area keeps (a power of two; a tile of fewer keeps room for as
// many as it has): a walk passes every child of each parent in its window, so a tile's
// detailed level should fit.
constexpr std::uint32_t gcMdbSubdivCacheSlots = 2048;

// The basic and information points of a subdivision as a point walk decoded them, from the
// first on: enough for a later walk to pass over those that its filter or window leaves out
// without decoding them again. The work area keeps the lists of the last few subdivisions
// walked, with room for no more points in all than gcMdbSubdivPointsKept; a walk adds a point
// only while its list has room (the storage never grows). Walks keep and use them only while a
// search has asked for them (the nearest points, whose growing passes walk the same
// subdivisions again).
struct MDB_subdiv_point_type
{
    std::int32_t lat, lon;
    std::uint16_t type;
    std::uint8_t subtype;
};
struct MDB_subdiv_points_type
{
    std::uint16_t number = 0; // 0 = none
    std::vector<MDB_subdiv_point_type> points;
};
constexpr std::uint32_t gcMdbSubdivPointLists = 16;
constexpr std::uint32_t gcMdbSubdivPointsKept = 16384;
// Whether point walks keep and use the lists from now on.
void mdb_keep_subdiv_points(MDB_work_area_tag_type* work_area, bool keep);
// The list of subdivision number (1..subdiv_count); when none is kept, an empty one takes the
// place of the oldest, with room for `room` points (the most the subdivision has) or none when
// the bound leaves too little. Null for a number outside the tile, or while walks keep none.
// Valid until the next call.
MDB_subdiv_points_type* mdb_subdiv_points(MDB_work_area_tag_type* work_area, std::uint16_t number,
                                          std::uint32_t room);

// Loads subdivision number's record into the work area (with its extended-section locations
// when asked, or always at the most detailed level of a map with class-field precision).
[[nodiscard]] int mdb_get_rlrec(MDB_work_area_tag_type* work_area, std::uint16_t number,
                                bool with_locations);
// Lays out the RGN sections of the loaded subdivision (nothing when already done for it).
[[nodiscard]] int mdb_get_rrec(MDB_work_area_tag_type* work_area);
// Loads the extended-section locations of subdivision number into the loaded record.
[[nodiscard]] int mdb_get_aux_lctn_rec(MDB_work_area_tag_type* work_area, std::uint16_t number);
// Loads subdivision number's record and lays out its RGN sections, unless already done.
[[nodiscard]] int mdb_load_subdiv(MDB_work_area_tag_type* work_area, std::uint16_t number);
// When the search is held to one subdivision, loads it afresh and points cursor at its start.
[[nodiscard]] int mdb_start_single_subdiv(MDB_work_area_tag_type* work_area, std::uint32_t* cursor);

// The subdivisions of the search level that meet the search window (and share a bit with the
// region filter mask when one is set), parents first; 3 when there are no more.
[[nodiscard]] int MDB_get_1st_rgn(MDB_work_area_tag_type* work_area, std::uint16_t* number);
[[nodiscard]] int MDB_get_nxt_rgn(MDB_work_area_tag_type* work_area, std::uint16_t* number);
// One step of that walk at a level index.
[[nodiscard]] int mdb_get_nxt_rgn(MDB_work_area_tag_type* work_area, std::uint8_t level);

// The box of subdivision number, loading its record when another is loaded.
[[nodiscard]] int MDB_get_rgn_bbox(MDB_work_area_tag_type* work_area, MDB_bbox_type* box,
                                   std::uint16_t number);

// The number of bytes an index of 1..count needs: 0 for 0, else the byte length of count - 1
// (at least 1).
std::uint8_t mdb_get_ndx_fld_sz(std::uint32_t count);
