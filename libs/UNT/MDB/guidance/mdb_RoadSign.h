#pragma once
// Road signs of routable maps. A sign stands on an approach link, on the stretch between two of
// its segment points, and its texts are kept with that link (the sign text block). Each way out
// of the junction (the branch link) carries a sign list naming the approach link, the stretch
// and the text record that describes this way out. The data lie in the NET link records (link
// format 2) or in the link's NOD routing record. Statuses: 0 success; 1 bad argument, damaged
// data (an offset, size or count running outside its block or section) or a failed read; 2 no
// room; 3 not found (no sign data, end of a sign list, key not found); any other value is the
// file layer's, passed on. Nothing here allocates or throws.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_Label.h"

#include <cstdint>

// The most label references one text record delivers.
constexpr std::uint32_t gcMdbRoadSignMaxLabels = 64;

// One sign of a sign list.
struct MDB_rte_sign_loc_type
{
    // The branch link.
    std::uint32_t lnk_id;
    // The approach link (22 bits).
    std::uint32_t dest_lnk_id;
    // The entry's stretch on the branch link.
    std::uint16_t ndx;
    // The sign's stretch on the approach link, the key of its texts.
    std::uint16_t dest_ndx;
    // Text number 0-15.
    std::uint8_t txt_ndx;
};

// The walk of one sign list, owned by the caller.
struct MDB_rte_sign_sws_type
{
    // Set by the caller: the half-open index range (the first call orders the bounds) and the
    // branch link whose list is read.
    std::uint16_t strt_ndx;
    std::uint16_t end_ndx;
    std::uint32_t lnk_id;
    std::uint16_t sign_cnt;
    std::uint16_t nxt_sign;
    std::uint8_t entry_size;
    std::uint8_t ndx_bits;
    std::uint8_t dest_ndx_bits;
    std::uint8_t txt_bits;
    // File offset of the first entry.
    std::uint32_t list_ofst;
    // The sign last returned.
    MDB_rte_sign_loc_type loc;
};

// Label kinds of a label reference (bits 23-25): 0 an exit number in hex digits, 1 an exit
// label, 2-3 road, 4-5 destination, 6-7 the fourth group.
inline std::uint8_t mdb_road_sign_lbl_kind(std::uint32_t label)
{
    return static_cast<std::uint8_t>(label >> 23 & 7);
}

// The first sign of sws->lnk_id whose index lies in [strt_ndx, end_ndx).
[[nodiscard]] int MDB_get_1st_road_sign(MDB_work_area_tag_type* work_area,
                                        MDB_rte_sign_sws_type* sws);
// The next one; 3 at the end of the range or of the list.
[[nodiscard]] int MDB_get_nxt_road_sign(MDB_work_area_tag_type* work_area,
                                        MDB_rte_sign_sws_type* sws);
// 1 when the link carries a sign list; 0 otherwise and on any error.
std::uint8_t MDB_is_link_road_sign_dest(MDB_work_area_tag_type* work_area, std::uint32_t link);
// The label references of the sign's text record (at most 64 of the record, then at most max)
// after the language choice of each group. When the record's language list ends before every
// reference has a code, the remaining ones take the code of their group's first label.
[[nodiscard]] int MDB_get_road_sign_text(MDB_work_area_tag_type* work_area,
                                         const MDB_rte_sign_loc_type* loc, std::uint32_t* labels,
                                         std::uint8_t max, std::uint8_t* count);
// The text of one label reference into buf (len bytes, cleared first). An exit number is
// written in upper-case hex digits; 2 when it does not fit (what fits is kept). With convert
// set and bit 0 of options clear the text is converted to system text.
[[nodiscard]] int MDB_get_road_sign_label(MDB_work_area_tag_type* work_area, std::uint32_t label,
                                          void* buf, std::uint16_t len, std::uint8_t convert,
                                          std::uint32_t options);
// The same with the label reader's extra data (may be null).
[[nodiscard]] int MDB_get_road_sign_label_ex(MDB_work_area_tag_type* work_area, std::uint32_t label,
                                             void* buf, std::uint16_t len, std::uint8_t convert,
                                             std::uint32_t options,
                                             MDB_lbl_extra_data_list_type* extra);
