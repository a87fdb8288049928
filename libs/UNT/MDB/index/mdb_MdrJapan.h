#pragma once
// Japanese addresses of the search index: up to twelve levels (prefecture, city, district ...
// down to block numbers), each a bit-packed array of address records sorted by name, with
// lists of the points of interest at each address. A search state walks one level's range of
// records by name in plain collation order or in natural order (digit runs compare by value,
// leading zeros ignored, full-width digits like ASCII ones with a UTF-8 sort table).
//
// Statuses: 0 success; 1 a null argument, more than twelve levels, an unknown ordering,
// natural order without a sort table, a POI list offset of all ones, a field wider than 32
// bits; 3 no levels, a level or record out of range, the end of the range, absent POI widths;
// read and member map statuses pass through. Layout choices: docs/map-engine.md ("Features,
// finders, countries and Japanese addresses across a map set").

#include "UNT/MDB/index/mdb_Mdr.h"

#include <cstdint>

constexpr std::uint32_t gcMdrJapanLevels = 12;

struct MDB_mdr_japan_addr_type
{
    std::int32_t reference;
    std::int32_t flags;
    std::int32_t map_rnum;
    std::int32_t second_number;
    std::int32_t label;
    std::int32_t lat;
    std::int32_t lon;
    std::int32_t second_label;
    std::uint8_t type_a;
    std::uint8_t type_b;
    std::int32_t poi_list;
};

// Record flags.
constexpr std::int32_t gcMdrJapanHidden = 0x10;
constexpr std::int32_t gcMdrJapanHousingArea = 0x20;

struct MDB_mdr_japan_level_type
{
    std::uint32_t count;
    std::uint32_t rec_bits;
    std::uint32_t offset;
    std::uint32_t size;
    std::uint8_t ref_width, flags_width, coord_width, label_width, map_width, second_width;
    std::uint8_t type_a_width, type_b_width;
    std::uint8_t label_present, second_label_present;
    std::uint8_t poi_width;
};

struct MDB_mdr_japan_addr_sws_type
{
    std::uint32_t level_count;
    MDB_mdr_japan_level_type levels[gcMdrJapanLevels];
    MDB_mdr_work_area_type* wa;
    std::uint16_t sort_code_page;
    std::uint16_t sort_value;
    // 1-based record numbers of the current level, set by the caller.
    std::int32_t range_first, range_last;
    // 1-based.
    std::uint32_t level;
    const char* key;
    std::uint8_t no_type_filter;
    std::uint8_t allow_housing_areas;
    const std::uint8_t* types;
    std::uint8_t type_count;
    std::uint32_t current;
    std::uint32_t match_count;
};

[[nodiscard]] int MDB_mdr_init_japan_addr_sws(MDB_mdr_work_area_type* wa,
                                              MDB_mdr_japan_addr_sws_type* state);
// Record rnum of level (both 1-based). Its position borrows its member map for the map's
// coordinate bits.
[[nodiscard]] int MDB_mdr_get_japan_addr_rec(MDB_mdr_japan_addr_sws_type* state, std::uint32_t rnum,
                                             std::uint32_t level, MDB_mdr_japan_addr_type* record);
[[nodiscard]] int MDB_mdr_find_nrst_japan_addr(MDB_mdr_japan_addr_sws_type* state);
[[nodiscard]] int MDB_mdr_find_nxt_japan_addr(MDB_mdr_japan_addr_sws_type* state);
[[nodiscard]] int MDB_mdr_find_prev_japan_addr(MDB_mdr_japan_addr_sws_type* state);
[[nodiscard]] int MDB_mdr_get_japan_addr_to_poi_count(MDB_mdr_japan_addr_sws_type* state,
                                                      std::uint32_t offset, std::uint32_t* count);
// POI id index (1-based) of the list, re-packed as the maps number their points.
[[nodiscard]] int MDB_mdr_get_japan_addr_to_poi_id(MDB_mdr_japan_addr_sws_type* state,
                                                   std::uint32_t offset, std::uint32_t index,
                                                   std::uint32_t* id);
// The level below a prefecture record's value.
std::uint32_t MDB_prefecture_addr_get_next_level(std::uint32_t value);

// The two orderings of a key against a label: 0 the label begins with the key (natural) or
// equals it (plain), 1 the key sorts before it, 2 after it, 3 a weight that cannot be read.
int japan_addr_compare(const MDB_mdr_japan_addr_sws_type* state, const char* key,
                       const char* label);
int japan_addr_compare_natural(const MDB_mdr_japan_addr_sws_type* state, const char* key,
                               const char* label);
// The text of record rnum of the current level: its second label when it has one, else its
// label.
[[nodiscard]] int get_japan_addr_lbl(MDB_mdr_japan_addr_sws_type* state, std::uint32_t rnum,
                                     char* text, std::uint16_t size);
// Bytes of the first character of text in a code page.
std::uint32_t sizeof_first_char(std::uint16_t code_page, const char* text);
