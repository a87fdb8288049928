#pragma once
// Local fields of extended features: where each field of a record starts (the locator), the
// point type overrides the engine knows, and the readers of the fields' content (aliases,
// styles, clearance, fonts, height or depth, airport and group data, landmarks, symbols).
// The point-only readers (external records, yellow pages, point-to-point relations, display
// resolutions, navigation aids with their lights and sectors) are in mdb_LocalFieldsPoints.h.
//
// A field's position is an RGN file position (for a variable-size field, the position of its
// size prefix); -1 means absent. Every read stays inside the field's stated size: data that
// claims more gives 1. Statuses: 0, 1 absent where a value is required or bad data, 3 nothing
// (more), or the host's read status; outputs are cleared (or set to their defaults) first.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// Feature kinds of local fields.
constexpr std::uint8_t gcMdbLclArea = 0;
constexpr std::uint8_t gcMdbLclLine = 2;
constexpr std::uint8_t gcMdbLclPoint = 4;

// Field numbers kept (1-15); fields 16-29 are only skipped.
constexpr unsigned gcMdbLclKept = 15;

// The local fields of one feature. field[n - 1] is the position of field n, by kind:
//   area:  1 fill style, 2 clearance, 3 height or depth, 4 aliases, 5-8 and 10-12 unnamed
//          (7 a value, below), 11 external information, 13 a value (below);
//   line:  1 colour style, 2 clearance, 3 aliases, 4 height or depth, 5-8 unnamed;
//   point: 1 aliases, 2 clearance, 3 navigation aid, 4 point symbol, 6 type override (a value,
//          below), 7, 8, 10, 12, 13 (only with bit 0 of the point-field flags), 15 unnamed,
//          9 housing-area types, 11 external information, 14 landmark.
// Fields not named for the kind stay -1.
struct MDB_lcl_field_type
{
    std::uint8_t kind;
    std::int32_t field[gcMdbLclKept];
    // Area field 7: its value, -1 when the field gives none.
    std::int32_t area7_value;
    // Area field 13's 1-byte value (0 when absent).
    std::uint8_t area13_value;
    // A point's type override: 0 none, a known code, or 0xFFFF for an unknown one.
    std::uint16_t type_override;
};

// Positions of the named fields of a kind (-1 when the kind has no such field).
std::int32_t mdb_lcl_aliases(const MDB_lcl_field_type* fields);
std::int32_t mdb_lcl_hgtdepth(const MDB_lcl_field_type* fields);
std::int32_t mdb_lcl_external_info(const MDB_lcl_field_type* fields);

// Sets the kind (0, 2 or 4; another kind halts), every position to -1 and the values to their
// defaults.
void mdb_init_lcl_flds(MDB_lcl_field_type* fields, std::uint8_t kind);
// Locates the local fields of the record at *offset (an RGN position) by the kind's table and
// advances *offset past them; with null fields they are only skipped.
[[nodiscard]] int mdb_get_lcl_flds(MDB_work_area_tag_type* work_area,
                                   const MDB_aux_table_type* table, std::uint32_t* offset,
                                   MDB_lcl_field_type* fields);
// True for the 177 type codes a point's type override may hold.
bool mdb_is_type_override_known(std::uint16_t code);

// The table's defined-field mask, and the size code (0-3) of its defined field of rank index
// (0 the first defined field), from the table words the local-field layout gives them.
std::uint32_t mdb_lcl_defined_mask(const MDB_aux_table_type* table);
std::uint8_t mdb_lcl_size_code(const MDB_aux_table_type* table, unsigned index);
// The size code of field number n (1-29) of the table; 0xFF when the field is not defined.
std::uint8_t mdb_lcl_field_size_code(const MDB_aux_table_type* table, unsigned n);

// Aliases: the feature's own label (alias 0) and the entries of its alias field.
struct mdb_lcl_alias_info_type
{
    std::uint8_t lang;
    std::uint32_t own_label;
    // Position of the next entry (-1 none) and the end of the field's data.
    std::int32_t next;
    std::int32_t end;
    // Set once the own label was handed out.
    std::uint8_t own_returned;
};

struct mdb_lcl_alias_type
{
    std::uint8_t lang;
    std::uint8_t variant;
    std::uint32_t label;
    // 0; or 0xFF for an entry with the housing-area flag until mdb_get_lcl_ha_types gives
    // its type.
    std::uint8_t ha;
};

struct mdb_lcl_ha_type_info_type
{
    std::int32_t start;
    std::int32_t end;
};

[[nodiscard]] int mdb_get_lcl_alias_info(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                         std::uint32_t own_label, mdb_lcl_alias_info_type* info);
// Fills up to count aliases (the array first filled with 0xFF bytes); 3 when none was read.
[[nodiscard]] int mdb_get_lcl_aliases(MDB_work_area_tag_type* work_area,
                                      mdb_lcl_alias_info_type* info, mdb_lcl_alias_type* aliases,
                                      std::uint32_t count, std::uint32_t* read);
// The label id of alias number (0 the own label); -1 and the failing status beyond the list.
[[nodiscard]] int MDB_get_alias_id(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                   std::uint32_t own_label, std::uint32_t* label,
                                   std::uint32_t number);
// The first alias in the current language (MDB_get_language) of variant 0 or 1; none: the
// own label and number 0 with status 0.
[[nodiscard]] int mdb_get_alias_lang_idx(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                         std::uint32_t own_label, std::uint32_t* label,
                                         std::uint32_t* number);
// The number of the alias whose label id is the sought one; 0 when none is.
std::uint32_t mdb_get_alias_idx(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                std::uint32_t own_label, std::uint32_t sought);

[[nodiscard]] int mdb_get_lcl_type_info(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                        mdb_lcl_ha_type_info_type* info);
// Gives an alias still marked 0xFF its housing-area type: the first byte of the field's data,
// else the point table's default. 1 when an argument is missing.
[[nodiscard]] int mdb_get_lcl_ha_types(MDB_work_area_tag_type* work_area, mdb_lcl_alias_type* alias,
                                       const mdb_lcl_ha_type_info_type* info);

// Styles: 1 when the position is 0 or -1, or the table's first field has the wrong width (not
// 2 bytes for lines; 1 byte for areas).
[[nodiscard]] int MDB_get_lcl_color_style(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                          std::uint8_t* first, std::uint8_t* second);
[[nodiscard]] int MDB_get_lcl_fill_style(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                         std::uint8_t* first, std::uint8_t* second,
                                         std::uint8_t* third);

struct MDB_lcl_clear_info_tag_type
{
    std::uint32_t flags;
    std::uint32_t values[4];
};

struct MDB_lcl_txtfnt_type
{
    std::uint8_t font;
    std::uint8_t second, third;
    std::uint16_t colour;
    std::uint8_t flag0;
    std::uint8_t flag4;
    std::uint8_t extra;
    // Bit 0 a font given, bit 1 the extra byte given.
    std::uint8_t present;
};

struct MDB_lcl_hgtdepth_type
{
    // Bit 0 of the flag byte: the value is a height.
    std::uint8_t height;
    std::uint8_t unit;
    std::uint32_t value;
};

struct MDB_lcl_airptdat_type
{
    std::uint16_t flags;
    std::uint8_t value[4];
};

struct MDB_lcl_group_info_type
{
    std::uint32_t id;
};

struct MDB_lcl_landmark_type
{
    std::uint32_t id;
};

// -1 gives 0 and the cleared record.
[[nodiscard]] int MDB_get_lcl_clear_info(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                         MDB_lcl_clear_info_tag_type* record);
[[nodiscard]] int MDB_get_lcl_txtfnt(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                     MDB_lcl_txtfnt_type* record);
[[nodiscard]] int MDB_get_lcl_hgtdepth(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                       MDB_lcl_hgtdepth_type* record);
[[nodiscard]] int MDB_get_lcl_airptdat(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                       MDB_lcl_airptdat_type* record);
[[nodiscard]] int MDB_get_lcl_group_info(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                         MDB_lcl_group_info_type* record);
[[nodiscard]] int MDB_get_lcl_group_id(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                       std::uint32_t* id);
// 3 for -1.
[[nodiscard]] int MDB_get_lcl_landmark_info(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                            MDB_lcl_landmark_type* record);
// The symbol's (size code of point field 4) + 1 bytes; size codes 2 and 3 give 1, -1 gives 3.
[[nodiscard]] int MDB_get_lcl_pnt_symbol(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                         std::uint32_t* symbol);
