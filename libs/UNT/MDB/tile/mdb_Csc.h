#pragma once
// Countries, regions and cities of the LBL subfile: their records, the language groups they
// form (consecutive records of one place in several languages), the labels of a city with its
// region and country, and the country-information and region-code side tables. Indexes are
// 1-based (0: none). Statuses: 0, 1 a bad kind or malformed record, 3 an index 0, all ones or
// beyond its table, or the end of a language group; host read statuses pass through.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

enum MDB_csc_kind_type : std::uint8_t
{
    MDB_CSC_CITY = 1,
    MDB_CSC_REGION = 2,
    MDB_CSC_COUNTRY = 3,
};

// Group positions: alone, first, inside, last of a language group.
enum MDB_csc_group_type : std::uint8_t
{
    MDB_CSC_ALONE = 0,
    MDB_CSC_FIRST = 1,
    MDB_CSC_INSIDE = 2,
    MDB_CSC_LAST = 3,
};

// One unpacked record (the caller sets index and kind).
struct mdb_csc_rec_type
{
    std::uint32_t index;
    std::uint8_t kind;
    std::uint8_t variant;
    std::uint8_t language;
    std::uint8_t group;
    // All ones when the record has none (a city given by a point).
    std::uint32_t label;
    // A region's country index; a city's point reference (subdivision << 16 | point number,
    // bit 15 for an extended point); a country's country-information offset. All ones: none.
    std::uint32_t second;
    // A city's region reference (bits 0-13 index, bit 14 a country index).
    std::uint32_t region_ref;
    // A city's region-code index.
    std::uint32_t extra;
};

// City information: the city index (in) and its point, label, region and country labels.
struct MDB_ucity_type
{
    std::uint32_t city;
    std::uint32_t point;
    std::uint32_t label;
    std::uint32_t region_label;
    std::uint32_t country_label;
};

// A country-information record; its codes and values are handed out as read.
struct MDB_cntry_info_type
{
    std::uint8_t first_code;
    std::uint8_t second_code;
    std::uint8_t pair_count;
    std::uint16_t value16;
    std::uint32_t label;
    std::uint8_t pair_value8;
    std::uint8_t pair_value4;
    std::uint16_t value24_low;
    std::uint8_t value24_high;
    std::uint16_t value16b;
    std::uint16_t value10;
};

struct MDB_region_iso_code_rec_type
{
    std::uint16_t low;
    std::uint8_t high;
};

[[nodiscard]] int mdb_csc_get_rec(MDB_work_area_tag_type* work_area, mdb_csc_rec_type* record);
// The next (forward) or previous record of the record's language group; 3 when none.
[[nodiscard]] int mdb_csc_get_nxt_prv(MDB_work_area_tag_type* work_area, mdb_csc_rec_type* record,
                                      bool forward);
// Walks to the group's first record (to_base) or its last.
[[nodiscard]] int mdb_csc_get_base_or_last_rec(MDB_work_area_tag_type* work_area,
                                               mdb_csc_rec_type* record, bool to_base);
// The group's record of the language (0: the current language), else its first record.
[[nodiscard]] int mdb_csc_get_lang(MDB_work_area_tag_type* work_area, mdb_csc_rec_type* record,
                                   std::uint8_t language);
// The labels of a city, its region and its country in the language; every output is optional.
[[nodiscard]] int mdb_csc_get_lang_lbl_ids(MDB_work_area_tag_type* work_area, std::uint32_t city,
                                           std::uint32_t* point, std::uint32_t* city_label,
                                           std::uint32_t* region_label,
                                           std::uint32_t* country_label, std::uint8_t language);
[[nodiscard]] int MDB_get_city_info(MDB_work_area_tag_type* work_area, MDB_ucity_type* info,
                                    bool current_language);
[[nodiscard]] int mdb_get_city_sc_info(MDB_work_area_tag_type* work_area, std::uint32_t city,
                                       std::uint16_t* region, std::uint16_t* country);
[[nodiscard]] int MDB_csc_get_cntry_info(MDB_work_area_tag_type* work_area, std::uint32_t offset,
                                         MDB_cntry_info_type* info);
[[nodiscard]] int MDB_csc_get_region_iso_code(MDB_work_area_tag_type* work_area,
                                              std::uint32_t index,
                                              MDB_region_iso_code_rec_type* code);
// The region and country labels of a region reference (bits 0-13 index, bit 14 a country
// index), in the current language with use_language.
[[nodiscard]] int mdb_get_st_cntry_ex(MDB_work_area_tag_type* work_area, std::uint32_t region_ref,
                                      std::uint32_t* country_label, std::uint32_t* region_label,
                                      bool use_language);
[[nodiscard]] int mdb_get_st_cntry(MDB_work_area_tag_type* work_area, std::uint32_t region_ref,
                                   std::uint32_t* country_label, std::uint32_t* region_label);
