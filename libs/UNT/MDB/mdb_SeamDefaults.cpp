// The engine's own entries of its seam table: the one file that sees every folder of the
// engine.

#include "UNT/MDB/core/mdb_Seams.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/graph/mdb_RteGeom.h"
#include "UNT/MDB/graph/mdb_RteGeomAux.h"
#include "UNT/MDB/graph/mdb_RteLink.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/graph/mdb_RteNodesAlong.h"
#include "UNT/MDB/guidance/mdb_NextExit.h"
#include "UNT/MDB/guidance/mdb_RteManeuvers.h"
#include "UNT/MDB/route/mdb_RteCalc.h"
#include "UNT/MDB/route/mdb_RteDriver.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/route/mdb_RteRestrSpeed.h"
#include "UNT/MDB/search/mdb_AdrHeader.h"
#include "UNT/MDB/search/mdb_AdrSearch.h"
#include "UNT/MDB/search/mdb_AdrStream.h"
#include "UNT/MDB/search/mdb_Intrsctn.h"
#include "UNT/MDB/search/mdb_NetDistance.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"
#include "UNT/MDB/search/mdb_NrstPoints.h"
#include "UNT/MDB/sidefiles/mdb_Dem.h"
#include "UNT/MDB/sidefiles/mdb_PointAddrTable.h"
#include "UNT/MDB/tile/mdb_NearestSeg.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"
#include "UNT/MDB/transit/mdb_TransitRoad.h"

#include <algorithm>

namespace
{
// The slot's own type supplies R and the arguments, so one template fits any signature whose
// return type can be cast from the status. The lambda captures nothing, which is what lets it
// become a plain function pointer.
template <typename R, typename... A> void SeamsFailing(R (*&slot)(A...))
{
    slot = [](A...) -> R { return static_cast<R>(MDB_STATUS_FAILURE); };
}

// Functions whose signature matches the slot are assigned directly; the lambdas adapt the others
// by casting, narrowing or filling in arguments. A slot without an assignment keeps what the empty
// braces give it, so a new seam needs its own line here.
MDB_seams_type SeamsDefaults()
{
    MDB_seams_type s{};
    // The seam passes location and points untyped. Callers must hand in an mdb_lnk_loc_type and an
    // mdb_apt_adr_srch_wa_type, since the casts check nothing.
    s.get_adr_hdr = [](MDB_work_area_tag_type* work_area, const MDB_ulnk_hdr_type* link,
                       mdb_uadr_hdr_type* address, void* location, void* points) -> int
    {
        return mdb_get_adr_hdr(work_area, link, address,
                               static_cast<const mdb_lnk_loc_type*>(location),
                               static_cast<mdb_apt_adr_srch_wa_type*>(points));
    };
    s.get_distances = mdb_get_distances;
    s.adr_srch = MDB_adr_srch;
    s.intrsctn_srch = MDB_intrsctn_srch;
    s.get_nxt_anum_rng = mdb_get_nxt_anum_rng;
    s.get_nxt_list_item = mdb_get_nxt_list_item;
    s.nearest_segpnt = mdb_nearest_segpnt;
    s.set_srch_prg_cb = MDB_set_srch_prg_cb;
    s.substr_make_alphanum = mdb_substr_make_alphanum;
    s.get_nxt_road_sign_along_road = MDB_get_nxt_road_sign_along_road;
    // The slot and the function differ in name: this one runs the nearest-node search.
    s.nxt_sign_nrst = MDB_get_nrst_nodes;
    // The default compares nothing and answers null whatever the strings are.
    s.match_chinese = [](MDB_work_area_tag_type*, const char*, const char*) -> const char*
    { return nullptr; };
    s.fetch_aux_huff_geo_frmt2 = mdb_fetch_aux_huff_geo_frmt2;
    s.fetch_aux_pnt_huff_frmt2 = mdb_fetch_aux_pnt_huff_frmt2;
    s.fetch_link_geo_feature_frmt2 = mdb_fetch_link_geo_feature_frmt2;
    s.find_link_type_frmt2 = [](MDB_rte_nod_wa_type* graph, const MDB_rte_node_block_type* block,
                                std::uint32_t link_index, std::uint16_t* type) -> int
    {
        // Starting from a zeroed result gives *type a defined value to receive even when the
        // lookup fails, as it is written before the status is returned. The other fields of the
        // result are dropped.
        MDB_rte_link_type_rslt_type r{};
        const int status = mdb_find_link_type_frmt2(&graph->nod, block, link_index, &r);
        *type = r.link_type;
        return status;
    };
    s.get_2d_line_splits = MDB_get_2d_line_splits;
    s.get_blk_from_ndx_frmt2 =
        [](MDB_rte_nod_wa_type* graph, std::uint32_t block_index, MDB_rte_node_block_type* block)
    { return mdb_get_blk_from_ndx_frmt2(&graph->nod, block_index, block); };
    s.get_link_info_frmt2 = [](MDB_rte_nod_wa_type* graph, const MDB_rte_node_block_type* block,
                               std::uint32_t entry, MDB_rte_link_info_frmt2_type* info) -> int
    {
        // The index is clamped before it is narrowed to eight bits. An entry of 300 becomes 255; a
        // bare cast would turn it into 44 and name a different link.
        info->link_ndx = static_cast<std::uint8_t>(std::min<std::uint32_t>(entry, 255));
        return mdb_get_link_info_frmt2(&graph->nod, block, info, true, false);
    };
    s.get_lnk_node_info_frmt2 = mdb_get_lnk_node_info_frmt2;
    // Mode 0 asks for the engine's usual room; extra, when given, receives the end offset.
    s.get_node_adj_list = [](MDB_rte_nod_wa_type* graph, std::uint32_t node_id,
                             MDB_adj_node_info_type* adjacencies, std::uint8_t mode,
                             std::uint16_t* count, void* extra, std::uint32_t link_id,
                             std::uint8_t flag) -> int
    {
        // The engine counts in 32 bits and the seam in 16, so a local takes the count. It starts
        // at 0 and is copied out on failure too.
        std::uint32_t n = 0;
        // A link_id of all ones means no particular link and becomes a null pointer. Otherwise the
        // pointer refers to this call's own parameter, so it is good only until the call returns.
        const std::uint32_t* want = link_id == 0xFFFFFFFFu ? nullptr : &link_id;
        // A mode other than 0 is itself the capacity: with mode 10 the caller's array must hold 10
        // entries, and with mode 0 it must hold gcMdbAdjCapacity. A non-null extra must point to a
        // 32-bit value.
        const int status =
            MDB_get_node_adj_list(graph, node_id, adjacencies, mode == 0 ? gcMdbAdjCapacity : mode,
                                  &n, static_cast<std::uint32_t*>(extra), want, flag);
        *count = static_cast<std::uint16_t>(n);
        return status;
    };
    // The engine names the node by its id in the first field and reads its flags back.
    s.get_node_info = [](MDB_rte_nod_wa_type* graph, MDB_rte_node_block_type* block,
                         MDB_rte_node_info_type* node) -> int
    {
        // The offset field is input here, so the caller must set it to the node id before the
        // call. The flags are copied back without a look at the status and mean something only on
        // success.
        node->node_id = node->offset;
        const int status = MDB_get_node_info(graph, block, node);
        node->flags = node->node_flags;
        return status;
    };
    s.check_goal_restrictions = RTE_check_goal_restrictions;
    s.init_lnk_draw_frmt2 = mdb_init_lnk_draw_frmt2;
    // The routing graph of the open map on the map's own NOD handles.
    s.open_rte_nod_work_area = [](MDB_work_area_tag_type* work_area,
                                  MDB_rte_nod_wa_type* graph) -> int
    { return MDB_open_rte_nod_work_area(work_area, graph, false, false); };
    s.rte_get_1st_node_frmt2 = mdb_rte_get_1st_node_frmt2;
    s.rte_get_nxt_node_frmt2 = mdb_rte_get_nxt_node_frmt2;
    // A call through this slot gets a failure status instead of jumping through an empty pointer.
    SeamsFailing(s.rte_get_adj_cnts);
    s.rte_get_link_info_by_index =
        [](MDB_rte_nod_wa_type* graph, const MDB_rte_link_req_type* request,
           MDB_rte_node_block_type* block, MDB_rte_link_info_frmt2_type* info) -> int
    {
        // The info record is both key and result: map, block and link index go in through it, and
        // the engine's function then works on the same record. The request's node pointer is
        // followed unchecked and must be set.
        info->map_id = request->map_id;
        info->blk_id = request->node->blk_id;
        info->link_ndx = request->link_index;
        return MDB_rte_get_link_info_by_index(graph, info, block, nullptr, false);
    };
    s.rte_get_node_adj_list =
        [](MDB_rte_nod_wa_type* graph, MDB_rte_node_info_type* node, MDB_rte_node_block_type* block,
           MDB_adj_node_info_type* adjacencies, std::uint32_t capacity, std::uint32_t* count) -> int
    {
        // The seam has no parameters for the engine function's remaining arguments, so they are
        // fixed at null or 0. The capacity is the caller's and must match the size of the
        // adjacencies array.
        return RTE_get_node_adj_list(graph, nullptr, node, block, 0, adjacencies, capacity, count,
                                     nullptr, nullptr, nullptr, 0);
    };
    s.get_multimodal_adjs = rte_get_node_entrance_access;
    s.route_maneuvers = RTE_get_state_maneuvers;
    s.calc_route_driver = rte_calc_find_route;
    s.dem_read_header = [](MDB_work_area_tag_type* work_area) -> int
    { return mdb_dem_read_header(work_area, 0); };
    s.open_srt_file = mdb_open_map_srt;
    return s;
}
} // namespace

const MDB_seams_type& mdb_default_seams()
{
    // The table is built on the first call, and the language makes that one initialisation
    // thread-safe. Every caller shares the same constant table for the rest of the program, so a
    // host that wants other entries has to change a copy.
    static const MDB_seams_type defaults = SeamsDefaults();
    return defaults;
}
