#pragma once
// Type-ahead over the features (points of interest) of the search index: the nearest feature
// to a typed text and steps to the next and previous feature that passes the search's filters
// (member maps, area, language), optionally limited to categories. A category is a filter
// element naming a feature group and a set of its sub-types; each element keeps a cursor in
// its group's list (or in the list of its single type), and the cursors are merged by feature
// record number, which is name order. Statuses as in mdb_MdrSpell.h; a group or type absent
// from the index empties its element instead of failing. Layout choices: docs/map-engine.md
// ("Features, finders, countries and Japanese addresses across a map set").

#include "UNT/MDB/index/mdb_MdrRecords.h"
#include "UNT/MDB/index/mdb_MdrSpell.h"

#include <cstdint>

// One category filter element, laid out like the map library's mpl::MdrFilterElement_t (an
// array of them is handed over as it is). The caller sets the group and the sub-types and
// zeroes the rest; the cursor fields belong to the search.
struct MDB_mdr_feat_grp_sws_type
{
    // 1-based entry of the feature group table (or the feature frecs table).
    std::int32_t cursor;
    // Record number of the cursor's feature.
    std::int32_t feature;
    // The entry before the first of the element's list (inside the searched range), and the
    // number of entries.
    std::int32_t list_start;
    std::int32_t list_length;
    std::uint8_t group;
    std::uint8_t exhausted;
    std::uint8_t reserved[2];
    // Bit n keeps sub-type n. Both 0 and all bits set keep every sub-type.
    std::uint32_t subtypes;
    // Type code of the element's sub-class list; -1 when it walks its group list.
    std::int16_t single_code;
    // Sub-type of the cursor's entry.
    std::uint8_t subtype;
    std::uint8_t reserved2;
};
static_assert(sizeof(MDB_mdr_feat_grp_sws_type) == 28);

// Area filter kinds.
enum MDB_mdr_feat_area_kind_type : std::uint8_t
{
    MDB_MDR_FEAT_AREA_NONE = 0,
    MDB_MDR_FEAT_AREA_CITY_RANGE = 1,
    MDB_MDR_FEAT_AREA_CITY = 2,
    MDB_MDR_FEAT_AREA_STATE_NUM = 3,
    MDB_MDR_FEAT_AREA_CNTRY_NUM = 4,
    MDB_MDR_FEAT_AREA_STATE_NAME = 5,
    MDB_MDR_FEAT_AREA_CNTRY_NAME = 6,
    MDB_MDR_FEAT_AREA_CNTRY_LIST = 7,
};

// The area filter: numbers v1 to v5 and the texts that the name kinds compare (kind 2: the
// city in text1, the state in text2, the country in text3; kind 5: state and country; kind 6:
// country; kind 7: list of list_count country names, null entries never match).
struct MDB_mdr_feat_area_type
{
    std::uint8_t kind;
    std::uint32_t v1, v2, v3, v4, v5;
    const char* text1;
    const char* text2;
    const char* text3;
    const char* const* list;
    std::uint32_t list_count;
};

struct MDB_mdr_feat_sws_type
{
    MDB_mdr_splfnd_hdr_type hdr;
    // 1-based record number of the current feature.
    std::int32_t feature;
    // Features whose name equals the typed text (positioning pass).
    std::int32_t match_count;
    MDB_mdr_feat_grp_sws_type* elements;
    std::int32_t element_count;
    // Index of the element that holds the current feature.
    std::uint32_t cur_element;
    // 0-based bounds of the run the narrowing pass found (the whole table without one).
    std::int32_t range_first, range_last;
    const std::uint32_t* maps;
    std::int32_t map_count;
    MDB_mdr_feat_area_type area;
    // The user's language, stored by the nearest call.
    std::uint8_t lang;
};

// Option bit: categories step over runs of one name (the same feature in several member maps)
// and land on a run's first entry backward.
constexpr std::uint32_t MDB_MDR_FEAT_ONE_PER_RUN = 0x20000000;

// Options: MDB_MDR_SPL_INCREMENTAL. Status 0: the current feature is set and its label is in
// the name buffer.
// With categories, the name positioning does not apply the mode: its feature is the first that
// begins with the text (or the first after it). Mode 2 places each element on its entry before
// that feature unless it holds it. In mode 2 without last of run, and with last of run in the
// other modes, each element then moves to the first (last of run: last) entry of its list
// whose name begins like its own over the typed length, and the merge prefers the element
// farthest in the mode's direction within the size of the positioned feature's prefix group;
// the elements that lose are seated beside the winner, so that next and previous meet every
// entry once in name order.
[[nodiscard]] int MDB_mdr_splfnd_nrst_feat(MDB_mdr_work_area_type* wa, const char* typed,
                                           MDB_mdr_feat_sws_type* state, std::uint32_t options);
[[nodiscard]] int MDB_mdr_splfnd_next_feat(MDB_mdr_work_area_type* wa,
                                           MDB_mdr_feat_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_prev_feat(MDB_mdr_work_area_type* wa,
                                           MDB_mdr_feat_sws_type* state);
// Positions by name only: table count, range, position, feature and match count.
[[nodiscard]] int MDB_mdr_splfnd_nrst_feat_name(MDB_mdr_work_area_type* wa, const char* typed,
                                                MDB_mdr_feat_sws_type* state,
                                                std::uint32_t options);
// The entries from the element's cursor to the start of the next run of names (low 32 bits);
// a feature outside the state's member maps ends the count with its map record number in the
// high 32 bits.
std::uint64_t MDB_get_nmbr_dups(MDB_mdr_work_area_type* wa,
                                const MDB_mdr_feat_grp_sws_type* element,
                                const MDB_mdr_feat_sws_type* state);
// The type code of sub-type 0 of a group; 3 for a group without sub-class lists. Groups 8 and
// 9 share 0x4600.
[[nodiscard]] int mdb_mdr_get_feat_tcs(std::uint8_t group, std::uint16_t* code);
