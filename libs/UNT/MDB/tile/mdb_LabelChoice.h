#pragma once
// The label of a feature: which label a point, line, area, road, exit, postcode or NET record
// shows (local road names, generic type names), finished with the exit prefix, title case, the
// compass direction of a road and base characters, and handed out in the caller's text format
// (system text unless MDB_LBL_MAP_CODE_PAGE). Also the label ids of point information and
// postcodes. Statuses as in mdb_Label.h.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_Label.h"

#include <cstdint>

struct MDB_uline_type;

// The kinds of feature MDB_get_lbl_id_ex takes.
enum MDB_lbl_kind_type : std::uint8_t
{
    MDB_LBL_KIND_AREA = 0,     // mdb_ual_type_tag
    MDB_LBL_KIND_EXIT = 1,     // MDB_ex_rd_type
    MDB_LBL_KIND_LINE = 2,     // MDB_uline_type
    MDB_LBL_KIND_LINK = 3,     // MDB_lnk_lbl_type
    MDB_LBL_KIND_POINT = 4,    // MDB_upnt_type
    MDB_LBL_KIND_LABEL = 5,    // std::uint32_t label id
    MDB_LBL_KIND_POSTCODE = 6, // std::uint32_t postcode index
    MDB_LBL_KIND_NET_REC = 7,  // MDB_net_rec_lbl_type
};

// A NET link as a labelled feature: its id, label (all ones until known), type and subtype.
struct MDB_lnk_lbl_type
{
    std::uint32_t link_id;
    std::uint32_t label;
    std::uint16_t type;
    std::uint8_t subtype;
};

// A record of the NET second table by its index, with the link id and label filled in beside
// it (all ones until known).
struct MDB_net_rec_lbl_type
{
    std::uint32_t index;
    std::uint32_t link_id;
    std::uint32_t label;
};

// The label of a feature of the kind in text (capacity bytes). Without a text (null or
// capacity 0) only the label id is resolved and stored back into the feature.
[[nodiscard]] int MDB_get_lbl_id_ex(MDB_work_area_tag_type* work_area, void* feature,
                                    std::uint8_t kind, char* text, std::uint32_t capacity,
                                    std::uint32_t options, MDB_lbl_extra_data_list_type* extra);

// The local name of a road: the label of the link (or, following links, of the road's later
// links) preferred in the current language. *link_id gets the link it came from.
[[nodiscard]] int mdb_get_local_name(MDB_work_area_tag_type* work_area, std::uint32_t* link_id,
                                     std::uint32_t* label, std::uint8_t* slot, bool follow_links,
                                     bool early_exit);

// The direction string of a code 1-12; null for other codes.
const char* mdb_drctn_str(std::uint8_t code);
// Appends " " and the compass direction of the line's label (in the text's code page, the
// map's); 1 when appended, else 0.
int MDB_append_direction(MDB_work_area_tag_type* work_area, const MDB_uline_type* line, char* text,
                         std::uint32_t capacity, std::uint16_t code_page);
// The same for system text.
int mdb_append_direction_sys_cp(MDB_work_area_tag_type* work_area, const MDB_uline_type* line,
                                char* text, std::uint32_t capacity);

// The label id of point-information record `index` (at offset + (index << shift)); 3 for index
// all ones or beyond the table.
[[nodiscard]] int mdb_pinfo2lbl_id(MDB_work_area_tag_type* work_area, std::uint32_t index,
                                   std::uint32_t* label);
// The label id of postcode `index` (1-based; 0 gives label 0); 3 and all ones beyond the table.
[[nodiscard]] int mdb_pcode2lbl_id(MDB_work_area_tag_type* work_area, std::uint32_t index,
                                   std::uint32_t* label);
