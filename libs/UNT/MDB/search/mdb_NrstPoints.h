#pragma once
// The points of one open map nearest to a position, up to a caller-chosen number, after the
// filters an input record chooses: a bearing window (with an exit road), a point-information
// class and name, a name (over the point's aliases) or a brand, a corridor along a route, and
// the presence of a house number. Also the name test and its text routines. Statuses: 0 a point
// was stored, 3 none (also when the search box misses the map), 4 stopped by the progress
// callback, other reader statuses unchanged. Nothing here throws.
//
// The character iterator of this engine (mdb_Chars.h) walks no text: the plain-ASCII pattern
// check, the partial match and the reduction to alphanumerics therefore never act.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

struct MDB_upnt_type;

// One route point: its position and its distance along the route.
struct MDB_rte_pnt_info_type
{
    scposn_type posn;
    std::uint32_t dist_along;
};

// One result; id 0 marks an empty entry.
struct MDB_nrst_pinfo_type
{
    std::uint32_t id;
    // The sort key: the distance from the position, or along the route for the corridor.
    std::uint32_t dist;
    scposn_type posn;
    std::uint32_t reserved;
    // All ones when no brand was looked up or matched.
    std::uint32_t brand;
    std::uint32_t map_id;
    std::uint32_t reserved2;
};

// Input kinds.
constexpr std::uint8_t gcMdbNrstPntBearing = 0;
constexpr std::uint8_t gcMdbNrstPntClassName = 1;
constexpr std::uint8_t gcMdbNrstPntNameBrand = 2;
constexpr std::uint8_t gcMdbNrstPntCorridor = 3;
constexpr std::uint8_t gcMdbNrstPntHouseNumber = 4;
constexpr std::uint8_t gcMdbNrstPntNoFilter = 10;

// The input record, with named members in place of the byte offsets of the stored layout
// (4-byte pointers). Members by kind, with their offsets in that layout:
//   0 bearing:        bearing +4, limit +8, exit_road +12, buffer +16, buffer_size +20
//   1 class and name: class_mask +4, pattern +8, buffer +12, buffer_size +16, house_number +18,
//                     alphanum +19, partial +20
//   2 name or brand:  pattern +4, buffer +8, buffer_size +12, house_number +14, alphanum +15,
//                     brand_ids +16, brand_count +20, alias_types +24, alias_type_count +28,
//                     alias_type_filter +29, partial +30
//   3 corridor:       route +4, route_count +8, other +12, other_count +16, half_width +20,
//                     pattern +24, buffer +28, buffer_size +32, house_number +34, alphanum +35,
//                     brand_ids +36, brand_count +40, partial +44
//   4:                house_number +1
//   5 to 9:           chinese (5: +4, 6: +16, 7: +36, 8: +4, 9: +4); read, never stored
//   10 and above:     no filter
// Members a kind does not name are ignored. The pattern is upper case in the map's code page;
// brand ids are sorted ascending.
struct MDB_nrst_pnt_input_type
{
    std::uint8_t kind = gcMdbNrstPntNoFilter;
    // Compass semicircles (2^32 a turn).
    std::int32_t bearing = 0;
    std::int32_t limit = 0;
    const char* exit_road = nullptr;
    std::uint32_t class_mask = 0xFFFFFFFF;
    const char* pattern = nullptr;
    char* buffer = nullptr;
    std::uint16_t buffer_size = 0;
    std::uint8_t house_number = 0;
    std::uint8_t alphanum = 0;
    std::uint8_t partial = 0;
    const std::uint32_t* brand_ids = nullptr;
    std::uint32_t brand_count = 0;
    const std::uint8_t* alias_types = nullptr;
    std::uint8_t alias_type_count = 0;
    std::uint8_t alias_type_filter = 0;
    const MDB_rte_pnt_info_type* route = nullptr;
    std::uint32_t route_count = 0;
    const MDB_rte_pnt_info_type* other = nullptr;
    std::uint32_t other_count = 0;
    std::uint32_t half_width = 0;
    const char* chinese = nullptr;
};

// The name test's work record.
struct substr_cmp_wa_t
{
    std::uint8_t plain_ascii;
    std::uint8_t accepted;
    std::uint8_t alphanum;
    // The alias that matched (0 the point's own name).
    std::uint8_t match;
    const char* pattern;
    char* buffer;
    std::uint16_t buffer_size;
    const std::uint32_t* brand_ids;
    std::uint32_t brand_count;
    const std::uint8_t* alias_types;
    std::uint8_t alias_type_count;
    std::uint8_t alias_type_filter;
    std::uint8_t partial;
};

// The host's veto of points: with an input record, a point for which the work area's point
// filter answers 0 is skipped at once (no progress call for it); null for none.
using MDB_pnt_fltr_cb_type = std::uint8_t (*)(MDB_work_area_tag_type* work_area,
                                              const MDB_upnt_type* point, void* user);
// Stores the point filter (null: none) and its user value; always 0. Opening a map clears it.
int MDB_set_pnt_fltr_cb(MDB_work_area_tag_type* work_area, MDB_pnt_fltr_cb_type callback,
                        void* user);

// The nearest `count` points (input null: no filter); `point` holds the first result's point
// on 0.
[[nodiscard]] int MDB_get_nrst_pnts(MDB_work_area_tag_type* work_area, const scposn_type* position,
                                    MDB_upnt_type* point, MDB_nrst_pinfo_type* results,
                                    std::uint16_t count, const MDB_nrst_pnt_input_type* input);

// Searches the pattern in the point's names, its own first: 0 a name in the user's language
// matched, 3 the names ran out (accepted tells whether one in another language matched), or a
// reader status.
[[nodiscard]] int compare_substrings(MDB_work_area_tag_type* work_area, MDB_upnt_type* point,
                                     substr_cmp_wa_t* state, std::uint8_t chinese);

// The text where each character of the pattern is found in order; null when not all are.
const char* mdb_chr_partial_match(MDB_work_area_tag_type* work_area, const char* text,
                                  const char* pattern);
// Erases the characters below 0x80 that are not alphanumeric in the code page; always 0.
int mdb_substr_make_alphanum(MDB_srt_wa_tag_type* srt, char* text, std::uint16_t code_page);
// Upper-cases the text in place in the map's code page.
char* mdb_make_substring_uppercase(MDB_work_area_tag_type* work_area, char* text);
