#pragma once
// The names of search index records: from the index's string table (plain or huffman) or from
// the labels of the member map a record belongs to (borrowed through the host), street labels
// cut at their markers, the word delimiter string, the state and country of a city or
// feature, and map record numbers against map ids. Texts go into the caller's buffer,
// terminated within its length; system text (4-byte characters) unless option
// MDB_MDR_LBL_INDEX_CODE_PAGE keeps the text in the code page it was stored in. Statuses as in
// mdb_Mdr.h; member map and label statuses pass through. Every borrowed map is given back.

#include "UNT/MDB/index/mdb_MdrRecords.h"

#include <cstdint>

// Label kinds and the record each takes.
enum MDB_mdr_lbl_kind_type : std::uint8_t
{
    MDB_MDR_LBL_FEAT = 0,         // std::uint32_t feature record number
    MDB_MDR_LBL_CITY = 1,         // MDB_mdr_ucity_type
    MDB_MDR_LBL_STREET = 2,       // MDB_mdr_ustreet_type
    MDB_MDR_LBL_PCODE = 3,        // MDB_mdr_upcode_type
    MDB_MDR_LBL_STATE = 4,        // MDB_mdr_ustate_type
    MDB_MDR_LBL_CNTRY = 5,        // MDB_mdr_ucountry_type
    MDB_MDR_LBL_STRING = 6,       // std::uint32_t string offset
    MDB_MDR_LBL_OMAP = 7,         // MDB_mdr_omap_lbl_info_type
    MDB_MDR_LBL_STREET_BODY = 8,  // MDB_mdr_ustreet_type
    MDB_MDR_LBL_STATE_SPELL = 9,  // MDB_mdr_ustate_alpha_spl_type
    MDB_MDR_LBL_CNTRY_SPELL = 10, // MDB_mdr_ucntry_alpha_spl_type
    MDB_MDR_LBL_PCODE_FNDR = 16,  // MDB_mdr_upcode_fndr_type
};

// Label options this layer acts on; the others pass on to the label services.
constexpr std::uint32_t MDB_MDR_LBL_REMOVE_LEADING = 0x2;
constexpr std::uint32_t MDB_MDR_LBL_LEADING_ONLY = 0x20000;
constexpr std::uint32_t MDB_MDR_LBL_BASE_CHARS = 0x100000;
constexpr std::uint32_t MDB_MDR_LBL_INDEX_CODE_PAGE = 0x800000;
// The text buffer the searches use.
constexpr std::uint32_t gcMdrLabelBuffer = 151;

// A label of a member map.
struct MDB_mdr_omap_lbl_info_type
{
    std::uint32_t map_rnum;
    std::uint32_t map_lbl;
};

[[nodiscard]] int MDB_mdr_get_lbl(MDB_mdr_work_area_type* wa, const void* record, std::uint8_t kind,
                                  char* text, std::uint16_t length, std::uint32_t options);
// Text at a string offset of the string table; 3 for the offset all ones.
[[nodiscard]] int get_mdr_lbl(MDB_mdr_work_area_type* wa, std::uint32_t offset, char* text,
                              std::uint16_t length, std::uint32_t options);
[[nodiscard]] int get_omap_lbl(MDB_mdr_work_area_type* wa, const MDB_mdr_omap_lbl_info_type* label,
                               char* text, std::uint16_t length, std::uint32_t options);
[[nodiscard]] int get_street_lbl(MDB_mdr_work_area_type* wa, const MDB_mdr_ustreet_type* street,
                                 char* text, std::uint16_t length, std::uint32_t options,
                                 bool remove_leading);
// The word delimiter string; 3 when there is none, 2 when it does not fit.
[[nodiscard]] int MDB_mdr_get_delims(MDB_mdr_work_area_type* wa, char* text, std::uint16_t length);
// The city, state and country label ids of a record: string offsets when the index has a
// string table (read them with kind 6), else member map label ids (kind 7). reference is a
// feature's city field, or with is_city an MDR city record number.
[[nodiscard]] int MDB_mdr_get_city_st_cntry(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                                            std::uint32_t reference, std::uint32_t* city,
                                            std::uint32_t* state, std::uint32_t* country,
                                            bool is_city);
[[nodiscard]] int MDB_mdr_get_city_st_cntry_ex(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                                               std::uint32_t reference, std::uint32_t* city,
                                               std::uint32_t* state, std::uint32_t* country,
                                               bool is_city, std::uint8_t option);
[[nodiscard]] int cntry2lbl_id(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                               std::uint32_t country, std::uint32_t* label, std::uint8_t option);
[[nodiscard]] int state2lbl_id(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                               std::uint32_t state, std::uint32_t* state_label,
                               std::uint32_t* country_label, std::uint8_t option);
// The country index of a member map's state, found in the index's state table; 3 when the
// table has no such state (*country then unchanged).
[[nodiscard]] int mdb_mdr_get_state_cntry(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                                          std::uint32_t state, std::uint32_t* country);
[[nodiscard]] int MDB_mdr_map_rnum_to_id(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                                         std::uint32_t* map_id);
// 3 and all ones when no member map has the id.
[[nodiscard]] int MDB_mdr_map_id_to_rnum(MDB_mdr_work_area_type* wa, std::uint32_t map_id,
                                         std::uint32_t* map_rnum);
