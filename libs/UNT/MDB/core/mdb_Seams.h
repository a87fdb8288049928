#pragma once
// The engine's seams: its calls from one folder into a higher one (search, routing, guidance,
// transit) and into its own readers (the DEM header, the sort-table opener), one table of
// function pointers. The defaults are the engine's own entries, filled by the file at the
// engine's root (mdb_SeamDefaults.cpp), the one file that sees every folder: the link address
// readers (get_adr_hdr, get_nxt_list_item, get_nxt_anum_rng), the nearest segment point
// (nearest_segpnt), the distances along a link (get_distances), the one-map address and
// crossing searches (adr_srch, intrsctn_srch), the search progress callback
// (set_srch_prg_cb), the reduction to alphanumerics (substr_make_alphanum), the routing
// graph's block read by index (get_blk_from_ndx_frmt2), link readers (find_link_type_frmt2,
// get_2d_line_splits, get_link_info_frmt2, get_lnk_node_info_frmt2,
// rte_get_link_info_by_index) and node readers (get_node_info, get_node_adj_list,
// rte_get_node_adj_list, rte_get_1st_node_frmt2, rte_get_nxt_node_frmt2), the next-exit
// search with its nearest-road search (get_nxt_road_sign_along_road, nxt_sign_nrst), the
// routing graph's transit access (get_multimodal_adjs), the route driver's maneuver builder
// (route_maneuvers) and the route calculation's driver (calc_route_driver). The Chinese text
// match answers "no match" and the adjacency counts reader fails (1). Tests install fakes
// and put the defaults back. The types named here are completed by the folders that own
// them.

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

struct MDB_rte_nod_wa_type;
struct mdb_uadr_hdr_type;
struct mdb_strm_state_type;
struct mdb_list_state_type;
struct MDB_ulnk_hdr_type;
struct MDB_uline_type;
struct mdb_ual_type_tag;
struct MDB_rte_node_block_type;
struct MDB_rte_node_info_type;
struct MDB_adj_node_info_type;
struct MDB_rte_link_info_frmt2_type;
struct MDB_rte_link_req_type;
struct MDB_lnk_draw_type;
struct MDB_rte_road_nodes_type;
struct MDB_2d_split_type;
struct MDB_dsrd_adr_type;
struct MDB_ainfo_type;
struct MDB_dsrd_int_type;
struct MDB_iinfo_type;
struct MDB_rte_goal_type;
struct MDB_rte_start_info_type;
struct MDB_rte_nxt_sign_sws_type;
struct MDB_nrst_linfo_type;
struct _MDB_rte_node_access_type;
struct MDB_rte_type;
struct MDB_rte_srch_wa_type;
struct RTE_route_state_type;

using MDB_srch_prg_cb_type = std::uint8_t (*)(std::uint8_t done, std::uint8_t total, void* user);

struct MDB_seams_type
{
    // Search.
    int (*get_adr_hdr)(MDB_work_area_tag_type* work_area, const MDB_ulnk_hdr_type* link,
                       mdb_uadr_hdr_type* address, void* location, void* search_state);
    int (*get_distances)(MDB_work_area_tag_type* work_area, std::uint32_t link_id,
                         const scposn_type* position, MDB_uline_type* line, std::uint32_t point_cap,
                         std::uint32_t* to_nearest, std::uint32_t* length);
    int (*get_nxt_anum_rng)(MDB_work_area_tag_type* work_area, mdb_strm_state_type* state,
                            mdb_fbuf_type* reader, std::uint8_t second);
    int (*get_nxt_list_item)(mdb_list_state_type* state, mdb_fbuf_type* reader);
    std::uint32_t (*nearest_segpnt)(const scposn_type* a, const scposn_type* b,
                                    const scposn_type* position, scposn_type* nearest,
                                    std::int32_t cosine);
    int (*set_srch_prg_cb)(MDB_work_area_tag_type* work_area, MDB_srch_prg_cb_type callback,
                           void* user);
    int (*substr_make_alphanum)(MDB_srt_wa_tag_type* srt, char* text, std::uint16_t code_page);
    // The one-map address and crossing searches that the searches over a map set run on each
    // member map.
    int (*adr_srch)(MDB_work_area_tag_type* work_area, const MDB_dsrd_adr_type* desired,
                    MDB_uline_type* line, std::uint16_t line_size, MDB_ainfo_type* out,
                    std::uint32_t n, std::uint8_t full_label, std::uint32_t* collector,
                    std::uint32_t collector_size);
    int (*intrsctn_srch)(MDB_work_area_tag_type* work_area, const MDB_dsrd_int_type* desired,
                         MDB_uline_type* line1, MDB_uline_type* line2, std::uint16_t rsltn,
                         MDB_iinfo_type* iinfo, std::uint32_t length, std::uint8_t* cache,
                         std::uint32_t cache_size);

    // Routing: a Chinese text match after a failed substring search (non-null on
    // a match); "no match" until the routing engine installs its own.
    const char* (*match_chinese)(MDB_work_area_tag_type* work_area, const char* pattern,
                                 const char* text);

    // Route guidance: the next road sign ahead of a route point, its three texts
    // (wchar_t; each buffer holds its size plus one byte, and at least 4 bytes) and flag;
    // non-zero when a sign was found. The engine's own search (MDB_get_nxt_road_sign_along_road).
    int (*get_nxt_road_sign_along_road)(MDB_rte_nxt_sign_sws_type* state, void* first,
                                        unsigned int first_size, void* second,
                                        unsigned int second_size, void* third,
                                        unsigned int third_size, const void* input,
                                        unsigned char* flag);
    // The nearest-road search of the next-exit search (map, start, line, point limit, nearest
    // line, goal): fills the nearest line's link id and the goal's end nodes and direction
    // flags (bit 1 towards node1, bit 2 towards node2). The engine's route-end search
    // (MDB_get_nrst_nodes).
    int (*nxt_sign_nrst)(MDB_work_area_tag_type* work_area, const MDB_rte_start_info_type* start,
                         MDB_uline_type* line, std::uint16_t limit, MDB_nrst_linfo_type* nearest,
                         MDB_rte_goal_type* goal);

    // Routing.
    int (*fetch_aux_huff_geo_frmt2)(MDB_work_area_tag_type* work_area, std::uint32_t offset,
                                    std::uint8_t bits, std::uint8_t extra_bits, std::uint32_t size,
                                    mdb_ual_type_tag* feature, std::uint32_t wanted,
                                    std::uint8_t local_fields);
    int (*fetch_aux_pnt_huff_frmt2)(MDB_work_area_tag_type* work_area);
    int (*fetch_link_geo_feature_frmt2)(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                        std::uint32_t point_cap, void* info);
    int (*find_link_type_frmt2)(MDB_rte_nod_wa_type* graph, const MDB_rte_node_block_type* block,
                                std::uint32_t link_index, std::uint16_t* type);
    int (*get_2d_line_splits)(MDB_work_area_tag_type* work_area, std::uint32_t feature_id,
                              MDB_2d_split_type* splits, std::uint8_t* count);
    int (*get_blk_from_ndx_frmt2)(MDB_rte_nod_wa_type* graph, std::uint32_t block_index,
                                  MDB_rte_node_block_type* block);
    int (*get_link_info_frmt2)(MDB_rte_nod_wa_type* graph, const MDB_rte_node_block_type* block,
                               std::uint32_t entry, MDB_rte_link_info_frmt2_type* info);
    int (*get_lnk_node_info_frmt2)(MDB_work_area_tag_type* work_area, std::uint32_t link_id,
                                   std::uint32_t block_index, std::uint16_t* link_index,
                                   std::uint16_t* line_count);
    int (*get_node_adj_list)(MDB_rte_nod_wa_type* graph, std::uint32_t node_id,
                             MDB_adj_node_info_type* adjacencies, std::uint8_t mode,
                             std::uint16_t* count, void* extra, std::uint32_t link_id,
                             std::uint8_t flag);
    // The routing restrictions applied to a route end's direction bits (goal flags 0x2, 0x4).
    int (*check_goal_restrictions)(MDB_rte_nod_wa_type* graph, MDB_rte_goal_type* goal,
                                   const MDB_rte_start_info_type* start);
    int (*get_node_info)(MDB_rte_nod_wa_type* graph, MDB_rte_node_block_type* block,
                         MDB_rte_node_info_type* node);
    int (*init_lnk_draw_frmt2)(MDB_work_area_tag_type* work_area, std::uint32_t block_index,
                               std::uint32_t link_index, MDB_lnk_draw_type* draw);
    int (*open_rte_nod_work_area)(MDB_work_area_tag_type* work_area, MDB_rte_nod_wa_type* graph);
    int (*rte_get_1st_node_frmt2)(MDB_work_area_tag_type* work_area, MDB_rte_road_nodes_type* road,
                                  std::uint32_t* node_id);
    int (*rte_get_nxt_node_frmt2)(MDB_work_area_tag_type* work_area, MDB_rte_road_nodes_type* road,
                                  std::uint32_t* node_id);
    int (*rte_get_adj_cnts)(mdb_fbitbuf_tag_type* reader, std::uint16_t counts[255]);
    int (*rte_get_link_info_by_index)(MDB_rte_nod_wa_type* graph,
                                      const MDB_rte_link_req_type* request,
                                      MDB_rte_node_block_type* block,
                                      MDB_rte_link_info_frmt2_type* info);
    int (*rte_get_node_adj_list)(MDB_rte_nod_wa_type* graph, MDB_rte_node_info_type* node,
                                 MDB_rte_node_block_type* block,
                                 MDB_adj_node_info_type* adjacencies, std::uint32_t capacity,
                                 std::uint32_t* count);

    // The transit reader's answer for a node of the routing graph: by default the station
    // entrances the routing graph lists for it (rte_get_node_entrance_access).
    int (*get_multimodal_adjs)(MDB_rte_nod_wa_type* graph, const MDB_rte_node_info_type* node,
                               _MDB_rte_node_access_type* adjs, std::uint32_t capacity,
                               std::uint32_t* count);
    // The maneuvers of an assembled route: (routing state, route, start and destination end
    // points, the meeting node or all ones, the first free byte after the route nodes, the end
    // of the free memory above them) -> 0. By default the maneuver builder over the routing
    // state (RTE_get_state_maneuvers).
    int (*route_maneuvers)(RTE_route_state_type* state, MDB_rte_type* route,
                           const MDB_rte_goal_type* start, const MDB_rte_goal_type* dest,
                           std::uint32_t meeting, std::uint8_t* first_free, std::uint8_t* free_end);
    // One attempt of a route calculation: MDB_find_route with the request's other arguments
    // (rte_calc_find_route).
    int (*calc_route_driver)(MDB_rte_srch_wa_type* req, MDB_rte_nod_wa_type* start_nod,
                             const MDB_rte_goal_type* start, MDB_rte_nod_wa_type* dest_nod,
                             const MDB_rte_goal_type* dest, MDB_work_area_tag_type* base_map,
                             void* memory, std::uint32_t size);

    // The engine's own readers: the DEM header and the sort-table file.
    int (*dem_read_header)(MDB_work_area_tag_type* work_area);
    int (*open_srt_file)(MDB_work_area_tag_type* work_area, const char* srt_name);
};

// The table in use (the defaults until a subsystem installs its entries).
MDB_seams_type& mdb_seams();
// The defaults: the engine's own entries, filled by the file at the engine's root.
const MDB_seams_type& mdb_default_seams();
