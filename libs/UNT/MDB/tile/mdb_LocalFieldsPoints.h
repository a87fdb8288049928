#pragma once
// Local fields that points carry: external-information records, yellow-pages listings,
// point-to-point relations, display resolutions and navigation aids with their lights and
// light sectors. Positions and statuses as in mdb_LocalFields.h; every count read from the
// file is bounded by its field: a count that reaches past the field's stated size gives 1, and
// no iteration runs past its field.

#include "UNT/MDB/tile/mdb_LocalFields.h"

#include <cstdint>

struct MDB_lcl_external_id_info_type
{
    std::uint16_t count;
    std::uint32_t flags;
    // Bytes of the records and the position of the first.
    std::uint32_t length;
    std::uint32_t first;
};

struct MDB_external_info_sws_type
{
    MDB_lcl_external_id_info_type info;
    std::uint16_t remaining;
    std::uint32_t byte_offset;
    std::uint8_t bit_offset;
    // 255 before the first record.
    std::uint8_t kind;
    std::uint32_t value;
};

// 1 for an absent or empty field.
[[nodiscard]] int MDB_get_lcl_pnt_extrnal_info(MDB_work_area_tag_type* work_area,
                                               std::int32_t offset,
                                               MDB_lcl_external_id_info_type* info);
// The first and the following records of state->info; 3 after the last.
[[nodiscard]] int MDB_get_1st_external_record(MDB_work_area_tag_type* work_area,
                                              MDB_external_info_sws_type* state);
[[nodiscard]] int MDB_get_nxt_external_record(MDB_work_area_tag_type* work_area,
                                              MDB_external_info_sws_type* state);

struct MDB_lcl_yellow_pages_wa_type
{
    // Widths of the text id, language and category.
    std::uint8_t widths[3];
    std::uint32_t data;
    std::uint32_t end;
    std::uint16_t text_count;
    std::uint32_t text_byte;
    std::uint8_t text_bit;
};

struct MDB_lcl_yellow_pages_poi_type
{
    std::uint32_t category;
    std::uint8_t flag;
};

struct MDB_lcl_yellow_pages_desc_text_type
{
    std::uint8_t lang;
    std::uint32_t text;
};

// 1 for an absent or empty field, or texts that reach past it.
[[nodiscard]] int MDB_get_lcl_pnt_yellow_pages_init(MDB_work_area_tag_type* work_area,
                                                    MDB_lcl_yellow_pages_wa_type* state,
                                                    std::int32_t offset);
[[nodiscard]] int MDB_get_lcl_pnt_yellow_pages_info(MDB_work_area_tag_type* work_area,
                                                    const MDB_lcl_yellow_pages_wa_type* state,
                                                    MDB_lcl_yellow_pages_poi_type* poi);
// Every text into texts, which holds the state's text count.
[[nodiscard]] int
mdb_get_lcl_pnt_yellow_pages_desc_text_list(MDB_work_area_tag_type* work_area,
                                            const MDB_lcl_yellow_pages_wa_type* state,
                                            MDB_lcl_yellow_pages_desc_text_type* texts);
std::uint16_t
mdb_get_lcl_pnt_yellow_pages_desc_text_count(const MDB_lcl_yellow_pages_wa_type* state);
// The first text in the language, else the first text; 3 without texts.
[[nodiscard]] int MDB_get_lcl_pnt_yellow_text_info(MDB_work_area_tag_type* work_area,
                                                   const MDB_lcl_yellow_pages_wa_type* state,
                                                   std::uint8_t lang,
                                                   MDB_lcl_yellow_pages_desc_text_type* text);

struct MDB_lcl_poi_to_poi_wa_type
{
    std::uint8_t widths[4];
    std::uint16_t count;
    // The first relation's byte and bit.
    std::uint32_t byte;
    std::uint8_t bit;
};

struct MDB_lcl_poi_to_poi_rel_type
{
    // Subdivision << 16 | flag << 15 | point number.
    std::uint32_t point;
    std::uint32_t value;
    std::uint32_t second;
};

void MDB_get_lcl_pnt_poi_to_poi_init_wa(MDB_lcl_poi_to_poi_wa_type* state);
// Reads the widths and the count of the relations at the relation base + offset.
[[nodiscard]] int MDB_get_lcl_pnt_poi_to_poi_open_wa(MDB_work_area_tag_type* work_area,
                                                     MDB_lcl_poi_to_poi_wa_type* state,
                                                     std::uint32_t offset);
void MDB_lcl_poi_to_poi_rel_type_init(MDB_lcl_poi_to_poi_rel_type* relation);
// Every relation into relations, which holds the state's count.
[[nodiscard]] int MDB_get_lcl_pnt_poi_to_poi_info(MDB_work_area_tag_type* work_area,
                                                  const MDB_lcl_poi_to_poi_wa_type* state,
                                                  MDB_lcl_poi_to_poi_rel_type* relations);

struct MDB_lcl_resodisp_type
{
    std::uint32_t mask;
};

[[nodiscard]] int MDB_get_lcl_resodisp(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                       MDB_lcl_resodisp_type* record);

// A navigation aid; its lights follow one after another from first_light.
struct MDB_lcl_navaid_type
{
    std::uint32_t flags;
    std::uint8_t colour;
    std::uint8_t byte2, byte3;
    std::int32_t values[3];
    // Three characters and the terminator (a longer text keeps its first three).
    char text[4];
    std::uint8_t bits11;
    std::uint8_t flag10;
    std::uint16_t extra;
    // The light iteration: count, the next light's position (-1 none), lights read and the
    // field's end.
    std::uint8_t light_count;
    std::int32_t first_light;
    std::int32_t next_light;
    std::uint8_t lights_read;
    std::uint32_t end;
};

// One light; its sectors follow from first_sector, iterated in the record.
struct MDB_lcl_navaid_light_type
{
    std::uint32_t flags;
    std::uint8_t sector_count;
    std::uint8_t code;
    std::uint8_t flag;
    std::uint8_t sector_ext;
    std::uint32_t value;
    std::uint16_t value9;
    std::uint8_t codes[3];
    std::int32_t first_sector;
    // The sector iteration: next position, sectors read, the first start angle and the light's
    // end.
    std::int32_t next_sector;
    std::uint8_t sectors_read;
    std::uint16_t first_angle;
    std::uint32_t end;
};

struct MDB_lcl_navaid_light_sector_type
{
    std::uint8_t colour;
    std::uint16_t value;
    // Tenths of a degree, 0-3600.
    std::uint16_t start, end;
    std::uint8_t code;
    std::uint16_t code_value;
};

// 1 for a position of 0 or -1 or an empty field.
[[nodiscard]] int MDB_get_lcl_navaid(MDB_work_area_tag_type* work_area, std::int32_t offset,
                                     MDB_lcl_navaid_type* record);
// The next light; 1 after the last.
[[nodiscard]] int MDB_get_nxt_lcl_navaid_light(MDB_work_area_tag_type* work_area,
                                               MDB_lcl_navaid_type* state,
                                               MDB_lcl_navaid_light_type* light);
// The next sector of the light; 1 after the last. A light of one sector gives 0-3600.
[[nodiscard]] int MDB_get_nxt_lcl_navaid_light_sector(MDB_work_area_tag_type* work_area,
                                                      MDB_lcl_navaid_light_type* state,
                                                      MDB_lcl_navaid_light_sector_type* sector);
