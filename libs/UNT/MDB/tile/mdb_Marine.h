#pragma once
// Marine feature data: the decoders of the marine class fields and the iterators over a
// light's sectors and a light's or buoy's flashes. A decoder takes the field's first byte b,
// the RGN position and count n of its data bytes (and for routes whether the field has the
// variable-size form), reads only those n bytes, and fills the auxiliary information's typed
// member; it sets info->field_end to the end of the data. Statuses: 0 (an unsupported form sets
// cls 1 and succeeds), 1 for data shorter than its flags announce, or the host's read status;
// the iterators give 3 when there are no (more) sectors or flashes and never read past the
// field.

#include "UNT/MDB/tile/mdb_ClassFields.h"

#include <cstdint>

[[nodiscard]] int mdb_get_chart_id_data(MDB_work_area_tag_type* work_area, std::uint32_t pos,
                                        std::uint8_t b, std::uint32_t n,
                                        MDB_aux_info_tag_type* info);
[[nodiscard]] int mdb_get_color_linestyle_data(MDB_work_area_tag_type* work_area, std::uint32_t pos,
                                               std::uint8_t b, std::uint32_t n,
                                               MDB_aux_info_tag_type* info);
[[nodiscard]] int mdb_get_depth_height_data(MDB_work_area_tag_type* work_area, std::uint32_t pos,
                                            std::uint8_t b, std::uint32_t n,
                                            MDB_aux_info_tag_type* info);
[[nodiscard]] int mdb_get_isolated_danger_data(MDB_work_area_tag_type* work_area, std::uint32_t pos,
                                               std::uint8_t b, std::uint32_t n,
                                               MDB_aux_info_tag_type* info);
[[nodiscard]] int mdb_get_marine_buoy_data(MDB_work_area_tag_type* work_area, std::uint32_t pos,
                                           std::uint8_t b, std::uint32_t n,
                                           MDB_aux_info_tag_type* info);
[[nodiscard]] int mdb_get_marine_light_data(MDB_work_area_tag_type* work_area, std::uint32_t pos,
                                            std::uint8_t b, std::uint32_t n,
                                            MDB_aux_info_tag_type* info);
[[nodiscard]] int mdb_get_marine_route_data(MDB_work_area_tag_type* work_area, std::uint32_t pos,
                                            std::uint8_t b, std::uint32_t n, bool variable,
                                            MDB_aux_info_tag_type* info);
[[nodiscard]] int mdb_get_rcmnd_route_data(MDB_work_area_tag_type* work_area, std::uint32_t pos,
                                           std::uint8_t b, std::uint32_t n, bool variable,
                                           MDB_aux_info_tag_type* info);

// Tenths of a degree, 0-3600.
struct MDB_light_sctr_type
{
    std::uint16_t start;
    std::uint16_t end;
    std::uint8_t colour;
    std::uint8_t extra;
};

struct MDB_light_sctr_sws_type
{
    std::uint32_t pos;
    std::uint32_t colour_tbl_pos;
    std::uint32_t end;
    std::uint16_t first_angle, prev_angle, prev_start;
    std::uint8_t pending_colour, pending_extra, pending_last;
    std::uint8_t done;
    std::uint16_t counter;
};

struct MDB_light_flash_type
{
    std::int16_t on;
    std::int16_t off;
};

struct MDB_light_flash_sws_type
{
    std::uint32_t on_pos, off_pos;
    std::uint32_t end;
    std::uint16_t on_value, off_value;
    std::uint8_t on_repeat, off_repeat;
    std::uint8_t left;
};

[[nodiscard]] int MDB_get_1st_light_sctr(MDB_work_area_tag_type* work_area,
                                         const MDB_aux_info_tag_type* light,
                                         MDB_light_sctr_sws_type* state,
                                         MDB_light_sctr_type* sector);
[[nodiscard]] int MDB_get_nxt_light_sctr(MDB_work_area_tag_type* work_area,
                                         MDB_light_sctr_sws_type* state,
                                         MDB_light_sctr_type* sector);
[[nodiscard]] int MDB_get_1st_light_flash(MDB_work_area_tag_type* work_area,
                                          const MDB_aux_info_tag_type* light,
                                          MDB_light_flash_sws_type* state,
                                          MDB_light_flash_type* flash);
[[nodiscard]] int MDB_get_nxt_light_flash(MDB_work_area_tag_type* work_area,
                                          MDB_light_flash_sws_type* state,
                                          MDB_light_flash_type* flash);
