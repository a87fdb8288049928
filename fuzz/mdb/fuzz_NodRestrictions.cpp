// Reads arbitrary bytes as a NOD subfile opened for routing: in format-2 graphs the
// restriction records of the first blocks at all three levels, reached from the nodes' offset
// lists and directly by area offset, with their date/time modifier lists tested at a fixed
// date, their transport modifiers, transport information, lane connections and markings; in
// format-1 graphs the adjacency lists of the first nodes with and without filters. Only
// statuses come back: nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "UNT/MDB/graph/mdb_RteRestr.h"

#include "mapwriter/mdbw_TileHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{
// These caps bound the work for one input whatever counts the bytes claim; gcFuzzRestrRoom is both
// the size of the adjacency arrays and the capacity passed with them.
constexpr std::uint32_t gcFuzzRestrMaxBlocks = 8;
constexpr std::uint32_t gcFuzzRestrMaxNodes = 32;
constexpr std::uint32_t gcFuzzRestrMaxRecords = 64;
constexpr std::uint32_t gcFuzzRestrRoom = 32;

// Everything a caller may read from one decoded record.
void FuzzRestrUse(MDB_rte_nod_wa_type* wa, const MDB_rte_restriction_type* r)
{
    const date_type date{6, 14, 2027};
    const time_type from{7, 30, 0}, to{9, 0, 0}, sunrise{5, 0, 0}, sunset{21, 0, 0};
    // A position of zero or below means there is no list to read, so the cast to unsigned never
    // sees a negative value.
    if (r->dtm_pos > 0)
        (void)mdb_read_time_in_dtm_range(&date, &from, &to, &sunrise, &sunset,
                                         static_cast<std::uint32_t>(r->dtm_pos), 0,
                                         wa->nod.nod_file);
    if (r->trans_mod_pos > 0)
    {
        std::uint32_t pos = static_cast<std::uint32_t>(r->trans_mod_pos);
        mdb_rte_trans_mod_type_tag m{};
        // The walk ends at the first failing status, at a modifier with bit 4 of its flags set, or
        // after eight modifiers when neither comes.
        for (int i = 0; i < 8 && MDB_rte_get_trans_mod(&pos, wa->nod.nod_file, &m) == 0; ++i)
            if (m.flags >> 4 & 1)
                break;
    }
    MDB_rte_transport_type t{};
    (void)MDB_rte_get_transport_info(wa->nod.nod_file, r, &t);
    MDB_rte_lane_con_type cons[8];
    std::uint32_t count = 0;
    (void)MDB_get_lane_cons_from_restriction(&wa->nod, r, cons, 8, &count);
    // The mask keeps the capacity passed below within the array: code29 = 0xFF gives 63, exactly
    // its size, and 0x40 gives 0.
    std::uint8_t marks[63];
    (void)MDB_get_lane_markings_from_restriction(&wa->nod, r, marks, r->code29 & 63);
}

// Walks one restriction list from list_pos. The cursor starts zeroed and carries the walk from the
// first call to the later ones, so both must get the same cursor and block. The first call asks
// for all kinds, the later ones for turn kinds.
void FuzzRestrAllLevels(MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* block,
                        std::uint32_t list_pos, bool with_link_level)
{
    MDB_rte_all_restr_iter_type cursor{};
    MDB_rte_restriction_type r{};
    int status = MDB_rte_get_first_restr_all_levels(wa, list_pos, block, &cursor, &r, nullptr,
                                                    gcMdbRestrAllKinds, with_link_level);
    for (std::uint32_t n = 0; status == 0 && n < gcFuzzRestrMaxRecords; ++n)
    {
        FuzzRestrUse(wa, &r);
        status = MDB_rte_get_next_restr_all_levels(wa, &cursor, block, &r, gcMdbRestrTurnKinds);
    }
}

void FuzzRestrBlock(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                    const MDB_rte_blk_lctn_type& location)
{
    FuzzRestrAllLevels(wa, block, 0, false);
    // Steps through every offset, not just those where a record starts, so decoding may begin in
    // the middle of one. A restr_len of 10 tries 0 to 9, one of 200 stops after 63.
    for (std::uint32_t at = 0; at < std::min<std::uint32_t>(block->restr_len, 64); ++at)
    {
        MDB_rte_restriction_type r{};
        if (MDB_rte_get_restr(wa, block, &r, at, nullptr, gcMdbRestrGuidanceKinds) == 0)
            FuzzRestrUse(wa, &r);
    }
    // Shifting a 32-bit value by 32 or more is undefined, so the node part is left out; the reads
    // above need no shift.
    if (wa->nod.byte34 >= 32)
        return;
    MDB_adj_node_info_type adjs[gcFuzzRestrRoom];
    // Ids rise by one rather than by list length, so an id may fall inside another node's data; a
    // failed id is skipped and still counts towards the cap. With byte34 = 4, start 0x40 and end
    // 0x80 give ids 4 to 7.
    for (std::uint32_t id = location.start >> wa->nod.byte34, n = 0;
         id < (location.end >> wa->nod.byte34) && n < gcFuzzRestrMaxNodes; ++id, ++n)
    {
        MDB_rte_node_info_type node{};
        node.node_id = id;
        if (mdb_rte_get_node_info_frmt2(&wa->nod, block, &node, wa->rsltn) != 0)
            continue;
        std::uint32_t count = 0, end = 0;
        if (MDB_rte_get_node_adj_list(wa, nullptr, nullptr, &node, block, adjs, gcFuzzRestrRoom,
                                      &count, &end, nullptr) != 0 ||
            !(node.node_flags & 0x10))
            continue;
        // The end of the adjacency list is where the node's restriction offsets are read from, so
        // this has to follow the successful list call above.
        FuzzRestrAllLevels(wa, block, end, true);
        std::uint32_t offsets[16];
        (void)MDB_get_restriction_offsets(wa, end, block, offsets, 16, &count);
    }
}

void FuzzRestrFrmt1(MDB_rte_nod_wa_type* wa)
{
    MDB_adj_node_info_type adjs[gcFuzzRestrRoom];
    const std::uint8_t backward = 0;
    std::uint32_t id = 0;
    for (std::uint32_t n = 0; n < gcFuzzRestrMaxNodes; ++n)
    {
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type node{};
        node.node_id = id;
        // Reset for each node: if the node cannot be read, end stays 0 and the walk moves on by
        // one id.
        std::uint32_t count = 0, end = 0;
        if (MDB_get_node_info(wa, &block, &node) == 0)
        {
            (void)MDB_rte_get_node_adj_list(wa, nullptr, nullptr, &node, &block, adjs,
                                            gcFuzzRestrRoom, &count, &end, nullptr);
            MDB_rte_adj_filter_type filter{};
            filter.min_level = 1;
            filter.want_dir = &backward;
            // The filtered calls put their count here and pass null for the end, so the end from
            // the unfiltered call survives for the step below.
            std::uint32_t ignored = 0;
            (void)MDB_rte_get_node_adj_list(wa, nullptr, nullptr, &node, &block, adjs, 1, &ignored,
                                            nullptr, &filter);
            // Clears min_level and want_dir, so the last call tests keep_low_levels alone.
            filter = {};
            filter.keep_low_levels = 1;
            (void)MDB_rte_get_node_adj_list(wa, nullptr, nullptr, &node, &block, adjs,
                                            gcFuzzRestrRoom, &ignored, nullptr, &filter);
        }
        // The next node follows this one's list.
        std::uint32_t next = id + 1;
        // The first test keeps the subtraction from wrapping, and the maximum makes the id always
        // advance. With section1_offset 0x100, byte34 4 and end 0x180 the list leads to node 8:
        // from id 3 the walk jumps to 8, from id 9 it goes to 10.
        if (end > wa->nod.section1_offset && wa->nod.byte34 < 32)
            next = std::max(next, (end - wa->nod.section1_offset) >> wa->nod.byte34);
        id = next;
    }
}
} // namespace

KELVANE_FUZZ_TARGET(NodRestrictions, data, size)
{
    mdbw::TileHost_t host({{"F.NOD", mdbw::Bytes_t(data, data + size)}}, false, 64);
    MDB_rte_nod_wa_type wa{};
    wa.map_id = 1;
    wa.flags = 2;
    if (MDB_open_nod_file(&wa.nod, "F", host.Handle(), nullptr, 0) != 0)
        return 0;
    if (!mdb_rte_is_frmt2(&wa.nod))
        FuzzRestrFrmt1(&wa);
    // The format test in the condition makes this loop empty for format 1, so both formats reach
    // the close below.
    for (std::uint32_t i = 0; mdb_rte_is_frmt2(&wa.nod) && i < gcFuzzRestrMaxBlocks; ++i)
    {
        MDB_rte_blk_lctn_type location{};
        MDB_rte_node_block_type block{};
        if (mdb_get_blk_lctn_type_frmt2(&wa.nod, &location, i) != 0 ||
            mdb_get_blk_from_ndx_frmt2(&wa.nod, i, &block) != 0)
            break;
        // Set after the block has been filled, so that call cannot overwrite it.
        block.map_id = wa.map_id;
        FuzzRestrBlock(&wa, &block, location);
    }
    (void)MDB_close_rte_nod_work_area(&wa);
    return 0;
}
