#pragma once
// What the sign of the next exit says for a point travelling along a road: the nearest road and
// the direction of travel, the junction ahead, the branch that leaves it (not the straight
// continuation) and the sign on the current road that points to that branch. Its labels become
// three texts (exit numbers, roads, destinations) and the branch's ramp flag is reported.

#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "UNT/MDB/guidance/mdb_RoadSign.h"
#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_NearestSeg.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstdint>

struct MDB_uline_type;
struct MDB_rte_start_info_type;

// The caller's work record (one caller at a time). The caller sets wa (with the map open),
// strt_info and line (a line record the nearest-road search reads up to 257 points into); the
// rest is scratch.
struct MDB_rte_nxt_sign_sws_type
{
    MDB_work_area_tag_type* wa;
    // The start point (position and heading) of the nearest-road search.
    const MDB_rte_start_info_type* strt_info;
    MDB_adj_node_info_type adj[9];
    MDB_ulnk_hdr_type lnk_hdr;
    MDB_nrst_linfo_type nrst;
    MDB_rte_goal_type goal;
    MDB_rte_nod_wa_type nod_wa;
    MDB_rte_sign_sws_type sign;
    std::uint32_t sign_lbls[20];
    MDB_uline_type* line;
};

// One label of the found sign: its text in the map's code page, its kind and extra data.
struct mdb_road_sign_str_data_type
{
    char str[151];
    std::uint8_t lbl_kind;
    MDB_lbl_extra_data_list_type lbl_extra;
};

// 1 when a sign was found and its texts built, else 0. Each buffer must hold its length plus
// one byte, and at least 4 bytes. The buffers always end up holding system text (wide, 4 bytes
// a character) of at most length / 4 - 1 characters and its terminator, empty on 0. separator
// is system text (may be empty, not null). *isRamp is 1 when the branch is a ramp, even when
// the texts then fail to build.
int MDB_get_nxt_road_sign_along_road(MDB_rte_nxt_sign_sws_type* sws, void* exitBuf,
                                     std::uint32_t exitLen, void* roadBuf, std::uint32_t roadLen,
                                     void* destBuf, std::uint32_t destLen, const void* separator,
                                     std::uint8_t* isRamp);

// The segment-point index of a routing node on a link; reopens the routing work area's map in wa
// when another map is open there.
[[nodiscard]] int get_node_index(MDB_work_area_tag_type* work_area, MDB_rte_nod_wa_type* nod_wa,
                                 std::uint32_t node, std::uint32_t link, MDB_ulnk_hdr_type* hdr,
                                 std::uint16_t* index);

// The three texts of the first count labels of sws->sign_lbls (separator in the map's code
// page); 1 or 0.
std::uint8_t mdb_get_road_sign_strs(MDB_rte_nxt_sign_sws_type* sws, char* exitBuf,
                                    std::uint32_t exitLen, char* roadBuf, std::uint32_t roadLen,
                                    char* destBuf, std::uint32_t destLen, const char* separator,
                                    std::uint8_t count);
// The texts of the first count labels into records (count of them); 1 when every label gave a
// non-empty text.
std::uint8_t mdb_get_all_road_sign_strs(MDB_rte_nxt_sign_sws_type* sws, std::uint8_t count,
                                        mdb_road_sign_str_data_type* records, std::uint32_t* n);
// Joins the records' texts by kind into the three buffers and converts them to system text.
std::uint8_t mdb_get_road_sign_condensed_strs(MDB_work_area_tag_type* work_area,
                                              const mdb_road_sign_str_data_type* records,
                                              std::uint32_t n, char* exitBuf, std::uint32_t exitLen,
                                              char* roadBuf, std::uint32_t roadLen, char* destBuf,
                                              std::uint32_t destLen, const char* separator);
// Appends separator and text to buf (len bytes of text, plus its terminator): nothing when buf
// holds text and the separator is null or empty or does not fit.
void append_str(MDB_work_area_tag_type* work_area, char* buf, std::uint32_t len, const char* text,
                const char* separator);
