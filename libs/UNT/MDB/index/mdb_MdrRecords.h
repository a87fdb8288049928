#pragma once
// The record readers of the search index: cities, countries, states and the lists that tie
// them together; streets and street locations; postcodes and postcode finders; features with
// their header, group and label tables. Each getter takes a 1-based record number, reads the
// packed record at offset + (number - 1) x record size of its table and unpacks the fields
// its table's flags announce (little-endian, zero-extended) into a structure of 32-bit
// members. The output is cleared first. Record number 0 or beyond the table: 1 (the country
// zone and address format getters: 3). A field that would run past its record, or a width
// above 4 bytes: 1. Statuses as in mdb_Mdr.h.

#include "UNT/MDB/index/mdb_Mdr.h"

#include <cstdint>

constexpr std::uint32_t gcMdrNone = 0xFFFFFFFFu;

struct MDB_mdr_ucity_type
{
    std::uint32_t addr_frmt;
    std::uint32_t map_rnum;
    std::uint32_t primary_rnum;
    std::uint32_t city_ndx;
    std::uint32_t map_lbl;
    std::uint32_t region_ref;
    std::uint32_t str_offset;
    std::uint32_t lloc_rnum;
    std::uint32_t lloc_pos;
    std::uint32_t spell_rnum;
    std::uint8_t mark;
    std::uint8_t lang;
    std::uint8_t own_name;
    std::uint8_t neutral;
};

struct MDB_mdr_ucountry_type
{
    std::uint32_t map_rnum;
    std::uint32_t cntry_ndx;
    std::uint32_t str_offset;
};

// state_cntry_ndx: the state index of the map in the low half, its country index in the high.
struct MDB_mdr_ustate_type
{
    std::uint32_t map_rnum;
    std::uint32_t state_cntry_ndx;
    std::uint32_t str_offset;
};

struct MDB_mdr_ucntry_alpha_type
{
    std::uint32_t map_rnum;
    std::uint32_t cntry_ndx;
    std::uint32_t map_lbl;
};

struct MDB_mdr_ustate_alpha_type
{
    std::uint32_t map_rnum;
    std::uint32_t state_cntry_ndx;
    std::uint32_t map_lbl;
};

struct MDB_mdr_ucntry_alpha_spl_type
{
    std::uint32_t reserved;
    std::uint32_t primary_rnum;
    std::uint32_t acc_start;
    std::uint32_t first_alpha;
    std::uint32_t city_list_start;
    std::uint32_t lloc_ref;
    std::uint32_t pcode_fndr_start;
    std::uint32_t state_list_start;
    std::uint32_t str_offset;
    std::uint32_t lloc_ref2;
    std::uint16_t acc_format;
    std::uint16_t lang;
    std::uint8_t own_name;
    std::uint8_t neutral;
};

struct MDB_mdr_ustate_alpha_spl_type
{
    std::uint32_t addr_frmt;
    std::uint32_t first_alpha;
    std::uint32_t str_offset;
    std::uint32_t lloc_ref;
    std::uint32_t city_list_start;
    std::uint32_t pcode_fndr_start;
    std::uint32_t acc_start;
    std::uint32_t primary_rnum;
    std::uint16_t acc_format;
    std::uint16_t lang;
    std::uint8_t own_name;
    std::uint8_t neutral;
};

// A street, or a street-location record (compact records fill ref and ref_flags only).
struct MDB_mdr_ustreet_type
{
    std::uint32_t map_rnum;
    std::uint32_t map_lbl;
    std::uint32_t str_offset;
    std::uint32_t name_start;
    std::uint32_t bit_set;
    std::uint32_t extra_value;
    std::uint32_t group_flag;
    std::uint32_t ref;
    std::uint32_t ref_flags;
};

struct MDB_mdr_upcode_type
{
    std::uint32_t map_rnum;
    std::uint32_t pcode_ndx;
    std::uint32_t str_offset;
};

struct MDB_mdr_upcode_fndr_type
{
    std::uint32_t map_rnum;
    std::uint32_t fndr_ndx;
    std::uint32_t key_byte;
    std::uint32_t str_offset;
    std::uint32_t region;
    std::uint32_t extra_bit;
};

struct MDB_mdr_ufeat_type
{
    std::uint32_t map_rnum;
    std::uint32_t type;
    std::uint32_t map_lbl;
    std::uint32_t city;
    std::uint32_t str_offset;
    std::uint8_t lang;
    std::uint8_t own_name;
    std::uint8_t neutral;
    std::uint32_t link;
    std::uint32_t extra_value;
};

// Record kinds of mdb_mdr_get_omap_id_for_map.
enum MDB_mdr_omap_kind_type : std::uint8_t
{
    MDB_MDR_OMAP_CITY = 1,
    MDB_MDR_OMAP_PCODE = 3,
    MDB_MDR_OMAP_STATE = 9,
    MDB_MDR_OMAP_CNTRY = 10,
};

[[nodiscard]] int MDB_mdr_get_city(MDB_mdr_work_area_type* wa, MDB_mdr_ucity_type* city,
                                   std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_country(MDB_mdr_work_area_type* wa, MDB_mdr_ucountry_type* country,
                                      std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_state(MDB_mdr_work_area_type* wa, MDB_mdr_ustate_type* state,
                                    std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_cntry_alpha(MDB_mdr_work_area_type* wa,
                                          MDB_mdr_ucntry_alpha_type* alpha, std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_state_alpha(MDB_mdr_work_area_type* wa,
                                          MDB_mdr_ustate_alpha_type* alpha, std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_cntry_alpha_spl(MDB_mdr_work_area_type* wa,
                                              MDB_mdr_ucntry_alpha_spl_type* spell,
                                              std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_state_alpha_spl(MDB_mdr_work_area_type* wa,
                                              MDB_mdr_ustate_alpha_spl_type* spell,
                                              std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_cntry_city_id(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                            std::uint32_t* city);
[[nodiscard]] int MDB_mdr_get_state_city_id(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                            std::uint32_t* city);
[[nodiscard]] int MDB_mdr_get_cntry_state_id(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                             std::uint32_t* state_spell);
// Bit-packed lists (least significant bit first).
[[nodiscard]] int MDB_mdr_get_cntry_pcode_fndr_id(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                                  std::uint32_t* finder);
[[nodiscard]] int MDB_mdr_get_state_pcode_fndr_id(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                                  std::uint32_t* finder);
// values[0] the member country, values[1] the zone country.
[[nodiscard]] int MDB_mdr_get_cntry_zone(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                         std::uint32_t values[2]);
[[nodiscard]] int MDB_mdr_get_addr_frmt_info(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                             std::uint32_t values[2]);

// The state's alpha records: the first and how many; 1 when there are none.
[[nodiscard]] int mdb_mdr_get_state_spell_range(MDB_mdr_work_area_type* wa, std::uint32_t state,
                                                std::uint32_t* first, std::uint32_t* count);
// Every alpha record of a country (of a zone country: of its member countries, by map record
// number) in a list the caller frees (free).
[[nodiscard]] int mdb_mdr_get_cntry_alpha_range(MDB_mdr_work_area_type* wa, std::uint32_t country,
                                                MDB_mdr_ucntry_alpha_type** list,
                                                std::uint32_t* count);
// The country's slice of the country state table; country 0xFFFFFFFF gives both all ones.
[[nodiscard]] int mdb_mdr_get_cntry_state_range(MDB_mdr_work_area_type* wa, std::uint32_t country,
                                                std::uint32_t* first, std::uint32_t* last);
// Binary search of records first .. first + count - 1 of the kind's table (sorted by map
// record number) for the map; item all ones and 0 matches when none.
[[nodiscard]] int mdb_mdr_get_omap_id_for_map(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                                              std::uint32_t first, std::uint32_t count,
                                              std::uint32_t* item, std::uint8_t kind,
                                              std::uint8_t* mark, std::uint32_t* first_match,
                                              std::uint32_t* match_count);
// The run of a map's entries in a country alpha list; 3 when there is none.
[[nodiscard]] int mdb_mdr_get_omap_cntry_ids_for_maps(MDB_mdr_work_area_type* wa,
                                                      std::uint32_t map_rnum,
                                                      const MDB_mdr_ucntry_alpha_type* list,
                                                      std::uint32_t list_count,
                                                      std::uint32_t* first, std::uint32_t* last);

[[nodiscard]] int MDB_mdr_get_street(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* street,
                                     std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_city_lloc(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* lloc,
                                        std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_state_lloc(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* lloc,
                                         std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_cntry_lloc(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* lloc,
                                         std::uint32_t n);
// The state-location layout (flag bit 12 compact) over a table the caller names.
[[nodiscard]] int MDB_mdr_get_cntrystate_lloc(MDB_mdr_work_area_type* wa, std::uint32_t offset,
                                              std::uint16_t rec_size, std::uint32_t count,
                                              std::uint32_t flags, MDB_mdr_ustreet_type* lloc,
                                              std::uint32_t n);
// Entry c of bits bits each, least significant first, from byte offset of the city lloc
// table; only with its flag bits 17 and 18 and bits 1-32 (else 0 and 1).
[[nodiscard]] int MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(MDB_mdr_work_area_type* wa,
                                                        std::uint32_t* value,
                                                        std::uint32_t byte_offset,
                                                        std::uint32_t unused, std::uint32_t bits,
                                                        std::uint32_t c);
[[nodiscard]] int MDB_mdr_get_pcode(MDB_mdr_work_area_type* wa, MDB_mdr_upcode_type* pcode,
                                    std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_pcode_fndr(MDB_mdr_work_area_type* wa,
                                         MDB_mdr_upcode_fndr_type* finder, std::uint32_t n);
// Follows links; a chain longer than the feature count (a loop) gives 1.
[[nodiscard]] int MDB_mdr_get_feat(MDB_mdr_work_area_type* wa, MDB_mdr_ufeat_type* feature,
                                   std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_feat_ex(MDB_mdr_work_area_type* wa, MDB_mdr_ufeat_type* feature,
                                      std::uint32_t n, bool follow);
// values[0] the leading byte (group type, sub-type), values[1] the number after it.
[[nodiscard]] int MDB_mdr_get_feat_hdr_rec(MDB_mdr_work_area_type* wa, std::uint32_t values[2],
                                           std::uint32_t n);
[[nodiscard]] int MDB_mdr_get_feat_grp_rec(MDB_mdr_work_area_type* wa, std::uint32_t values[2],
                                           std::uint32_t n);
// The group type, sub-type and 1-based group position of a feature; 3 when no group has it.
[[nodiscard]] int MDB_mdr_get_grp_stype_for_feat_id(MDB_mdr_work_area_type* wa,
                                                    std::uint32_t feature, std::uint32_t* group,
                                                    std::uint32_t* subtype,
                                                    std::uint32_t* position);
