/*
 * Packs and unpacks the split 24-bit fields of route nodes, computes the size of a route record,
 * clears statistics between attempts and writes the log forms of end points, route nodes and route
 * headers. The log writers share three small helpers that store values byte by byte, low byte
 * first, so the result does not depend on the host's byte order. Each log writer clears its whole
 * output before it stores fields, so bytes that no field covers are 0. No function keeps state
 * between calls, and the output buffers belong to the caller.
 */
#include "UNT/MDB/graph/mdb_RteRecords.h"

#include <cstring>

namespace
{
constexpr std::uint32_t kRteRecNone = 0xFFFFFFFFu;

// Bits above the low 16 of v are dropped: 0x1234 is stored as 34 12.
void RteRecPut16(std::uint8_t* out, std::uint32_t at, std::uint32_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void RteRecPut32(std::uint8_t* out, std::uint32_t at, std::uint32_t v)
{
    for (unsigned i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Latitude first, then longitude. The casts keep the bit pattern of negative coordinates, so -1 is
// stored as FF FF FF FF.
void RteRecPutPosn(std::uint8_t* out, std::uint32_t at, const scposn_type& p)
{
    RteRecPut32(out, at, static_cast<std::uint32_t>(p.lat));
    RteRecPut32(out, at + 4, static_cast<std::uint32_t>(p.lon));
}
} // namespace

// The high byte is widened before the shift: hi 0x12 and lo 0x3456 give 0x123456. The spare byte
// takes no part.
std::uint32_t mdb_rte_node_link_id(const MDB_rte_node_id_type* node)
{
    return node->link_id_lo | std::uint32_t{node->link_id_hi} << 16;
}

std::uint32_t mdb_rte_node_ofs(const MDB_rte_node_id_type* node)
{
    return node->node_ofs_lo | std::uint32_t{node->node_ofs_hi} << 16;
}

// Bits 24 and up are lost and spare_a is left alone. An all-ones argument therefore becomes
// 0xFFFFFF, the value for no link.
void mdb_rte_node_set_link_id(MDB_rte_node_id_type* node, std::uint32_t link_id)
{
    node->link_id_lo = static_cast<std::uint16_t>(link_id);
    node->link_id_hi = static_cast<std::uint8_t>(link_id >> 16);
}

void mdb_rte_node_set_ofs(MDB_rte_node_id_type* node, std::uint32_t node_ofs)
{
    node->node_ofs_lo = static_cast<std::uint16_t>(node_ofs);
    node->node_ofs_hi = static_cast<std::uint8_t>(node_ofs >> 16);
}

bool mdb_rte_goal_leavable(const MDB_rte_goal_type* goal)
{
    return goal->node1 != kRteRecNone || goal->node2 != kRteRecNone;
}

std::uint64_t MDB_rte_size(const MDB_rte_type* route)
{
    // The products are formed in 64 bits because a 32-bit node count times 48 can exceed 32 bits.
    std::uint64_t size = gcMdbRteHdrSize + std::uint64_t{gcMdbRteNodeSize} * route->node_count +
                         std::uint64_t{gcMdbRteMapChangeSize} * route->map_change_count +
                         std::uint64_t{gcMdbRteMnvSize} * route->mnv_count;
    // The maneuvers' own bytes are already counted, so only the gap is added: maneuvers that start
    // 16 bytes after the last node add 16. This needs nodes to be set and mnvs not to lie before
    // the end of the nodes, as the difference is taken as unsigned.
    if (route->mnvs)
    {
        const auto* nodes_end = reinterpret_cast<const std::uint8_t*>(route->nodes) +
                                std::uint64_t{gcMdbRteNodeSize} * route->node_count;
        size += static_cast<std::uint64_t>(reinterpret_cast<const std::uint8_t*>(route->mnvs) -
                                           nodes_end);
    }
    return size;
}

void mdb_reset_route_stats_for_new_calculation_attempt(MDB_rte_stats_type* stats)
{
    // The copy has to be taken before the clear, since the kept fields are written back from it.
    const MDB_rte_stats_type kept = *stats;
    std::memset(stats, 0, sizeof *stats);
    stats->clist_entries = kept.clist_entries;
    std::memcpy(stats->state_counters, kept.state_counters, sizeof kept.state_counters);
    std::memcpy(stats->words_a, kept.words_a, sizeof kept.words_a);
    // words_b, state_counters2 and words_c adjoin and make up the 56 kept bytes (40 + 8 + 8);
    // mem_maps_used just before them stays 0.
    std::memcpy(stats->words_b, kept.words_b, sizeof kept.words_b);
    std::memcpy(stats->state_counters2, kept.state_counters2, sizeof kept.state_counters2);
    std::memcpy(stats->words_c, kept.words_c, sizeof kept.words_c);
    std::memcpy(stats->words_e, kept.words_e, sizeof kept.words_e);
}

void mdb_rte_log_goal(const MDB_rte_goal_type* g, std::uint8_t out[gcMdbRteGoalSize])
{
    std::memset(out, 0, gcMdbRteGoalSize);
    RteRecPutPosn(out, 0, g->posn);
    RteRecPut32(out, 8, g->node1);
    RteRecPut32(out, 12, g->node2);
    RteRecPut16(out, 16, g->seg_idx);
    RteRecPut16(out, 18, g->seg_end);
    RteRecPut32(out, 20, g->dist1);
    RteRecPut32(out, 24, g->dist2);
    out[28] = g->brg1;
    out[29] = g->brg2;
    out[30] = g->end_cost1;
    out[31] = g->end_cost2;
    RteRecPut32(out, 32, g->flags);
    RteRecPut16(out, 36, g->road_type);
    // The two high bytes go out unchanged, so bytes 36 to 39 read as one 32-bit road type.
    std::memcpy(out + 38, g->road_type_hi, sizeof g->road_type_hi);
    RteRecPut32(out, 40, g->label);
    RteRecPut32(out, 44, g->link_id);
    RteRecPut32(out, 48, g->line_id);
    RteRecPut16(out, 52, g->shape_seg);
    RteRecPut16(out, 54, g->shape_pt);
    RteRecPutPosn(out, 56, g->ref_posn);
    RteRecPut32(out, 64, g->link_dist);
    RteRecPut32(out, 68, g->map_id);
    RteRecPut32(out, 72, g->cand_dist);
    RteRecPut32(out, 76, g->dist);
}

void mdb_rte_log_node(const MDB_rte_node_id_type* n, std::uint8_t out[gcMdbRteNodeSize])
{
    std::memset(out, 0, gcMdbRteNodeSize);
    RteRecPut32(out, 0, n->map_id);
    RteRecPut16(out, 4, n->link_id_lo);
    out[6] = n->link_id_hi;
    out[7] = n->spare_a;
    RteRecPut16(out, 8, n->node_ofs_lo);
    out[10] = n->node_ofs_hi;
    out[11] = n->spare_b;
    RteRecPut32(out, 12, n->flags);
    RteRecPut32(out, 16, n->length);
    RteRecPut32(out, 20, n->time);
    RteRecPut32(out, 24, n->fuel);
    out[28] = n->speed_cat;
    out[29] = n->speed_lmt;
    out[30] = n->unit_mph;
    out[31] = n->hist_speed;
    RteRecPut16(out, 32, n->elev);
    out[34] = n->spare_c[0];
    out[35] = n->spare_c[1];
    RteRecPut32(out, 36, n->hist_delta);
    RteRecPutPosn(out, 40, n->posn);
}

void mdb_rte_log_hdr(const MDB_rte_type* r, std::uint8_t out[gcMdbRteHdrLogSize])
{
    std::memset(out, 0, gcMdbRteHdrLogSize);
    RteRecPut32(out, 0, r->node_count);
    RteRecPut16(out, 4, r->map_change_count);
    out[6] = r->start_jump;
    out[7] = r->dest_jump;
    RteRecPut32(out, 8, r->length);
    RteRecPut32(out, 12, r->time);
    RteRecPut32(out, 16, r->fuel);
    RteRecPut32(out, 20, r->first_time_cost);
    RteRecPut32(out, 24, r->first_length);
    RteRecPut32(out, 28, r->first_time);
    RteRecPut32(out, 32, r->first_fuel);
    // Pointers are logged as set or not set, which keeps the log of a route independent of where
    // it lies in memory.
    RteRecPut32(out, 36, r->map_changes ? 1 : 0);
    RteRecPut32(out, 40, r->nodes ? 1 : 0);
    // A single byte; 45 to 47 stay 0 from the clear, so the maneuver count starts on a multiple of
    // four.
    out[44] = r->flags;
    RteRecPut32(out, 48, r->mnv_count);
    RteRecPut32(out, 52, r->mnvs ? 1 : 0);
}
