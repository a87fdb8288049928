/*
 * Carries a route search over a tile's border. A border position is found by binary search in a
 * sorted edge table, read record by record from the NOD file, with the target, the last read
 * status and the matched id passed through the callback's context. Separately, a goal record's two
 * nodes are read, filtered by their highest routing level and turned into synthetic adjacencies
 * appended to the caller's array. Read failures travel up as status codes, and the looked-up id is
 * written only on success.
 */
#include "UNT/MDB/route/mdb_RteEdge.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/tile/mdb_Headers.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kRteEdgeNone = 0xFFFFFFFFu;

// One look-up over an edge table; a read error ends the search and is kept.
struct RteEdgeSearch_t
{
    MDB_nod_wa_type* nod;
    std::uint64_t table;
    std::uint32_t rec_size;
    std::int32_t lat, lon;
    std::uint32_t node_id;
    // Overwritten by each probe, so it must be checked after the search and again after the final
    // re-read.
    int status;
};

// Extra precision bits per coordinate in a format-2 record.
unsigned RteEdgeExtraBits(const MDB_nod_wa_type* nod)
{
    // The result is 4 to 7, so the shift by 8 - n in the record decoder stays between 1 and 4.
    return std::max(4u, nod->flags >> 10 & 7u);
}

// Orders by signed longitude first and latitude second, so the table must be sorted the same way.
// node_id is set only on a match.
mdb_bscf_rslt_type edge_node_bscf(void* context, std::int32_t index)
{
    auto* s = static_cast<RteEdgeSearch_t*>(context);
    std::uint8_t rec[16] = {};
    const bool fmt2 = mdb_rte_is_frmt2(s->nod);
    const unsigned n = RteEdgeExtraBits(s->nod);
    // At most 9 + 2 = 11 bytes are read, which fits rec: n = 5 needs 10 extra bits, hence 2 bytes.
    const std::uint32_t want =
        std::min<std::uint32_t>(s->rec_size, 9 + (fmt2 ? (2 * n + 7) / 8 : 0));
    const std::uint64_t at =
        s->table + std::uint64_t{static_cast<std::uint32_t>(index)} * s->rec_size;
    // mdb_fread gets a signed 32-bit offset, so the sum is formed in 64 bits and tested before the
    // cast.
    if (at + want > 0x7FFFFFFFu)
        s->status = MDB_STATUS_FAILURE;
    else
        s->status = mdb_fread(s->nod->nod_file, static_cast<std::int32_t>(at), rec, want, nullptr);
    if (s->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(-1);
    std::uint32_t lon = mdb_hdr_u24(rec, 0) << 8;
    // Bit 22 is the latitude's sign; bit 23 is ignored.
    std::uint32_t lat = mdb_hdr_u24(rec, 3) & 0x7FFFFF;
    // Example: 0x400000 is extended to 0xFFC00000 and shifted to 0xC0000000, a negative latitude.
    lat = (lat & 0x400000 ? lat | 0xFF800000u : lat) << 8;
    if (fmt2 && want > 9)
    {
        const std::uint32_t extra = mdb_le(rec + 9, want - 9);
        const std::uint32_t mask = (1u << n) - 1;
        // The longitude's bits come first: with n = 4, an extra byte of 0xA3 adds 0x30 to the
        // longitude and 0xA0 to the latitude.
        lon |= (extra & mask) << (8 - n);
        lat |= (extra >> n & mask) << (8 - n);
    }
    const auto rlon = static_cast<std::int32_t>(lon), rlat = static_cast<std::int32_t>(lat);
    if (rlon != s->lon)
        return s->lon < rlon ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
    if (rlat != s->lat)
        return s->lat < rlat ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
    s->node_id = mdb_hdr_u24(rec, 6);
    return MDB_BSCF_MATCH;
}
} // namespace

int RTE_find_edge_node(MDB_rte_nod_wa_type* wa, const scposn_type* position, std::uint32_t* node_id,
                       std::uint8_t level)
{
    MDB_nod_wa_type* nod = &wa->nod;
    // The edge tables under their routing names.
    std::uint32_t ofs = nod->section3_offset, len = nod->section3_size;
    if (nod->section4_size != 0 && level >= (nod->value59 & 7))
    {
        ofs = nod->section4_offset;
        len = nod->section4_size;
    }
    if (ofs == 0 || len == 0)
        return MDB_STATUS_NOTHING;
    // Both tables use this one record size.
    const std::uint32_t size = nod->section3_rec_size;
    // A record size of 0, or one too short for a record.
    if (size < 9)
        return MDB_STATUS_FAILURE;
    // A partial record at the end is ignored: 100 bytes at size 12 give 8 records.
    const std::uint32_t count = len / size;
    if (count == 0)
        return MDB_STATUS_NOTHING;
    RteEdgeSearch_t s{
        nod, ofs, size, position->lat, position->lon, kRteEdgeNone, MDB_STATUS_SUCCESS};
    std::int32_t at = 0;
    const std::uint32_t found = mdb_binary_search(
        edge_node_bscf, &s, 0,
        static_cast<std::int32_t>(std::min<std::uint32_t>(count, 0x7FFFFFFF) - 1), &at);
    // Tested before found, so that a failed read is not reported as a missing node.
    if (s.status != MDB_STATUS_SUCCESS)
        return s.status;
    if (found == 0)
        return MDB_STATUS_NOTHING;
    // The matching record's id: read it again at the first match.
    edge_node_bscf(&s, at);
    if (s.status != MDB_STATUS_SUCCESS)
        return s.status;
    *node_id = s.node_id;
    return MDB_STATUS_SUCCESS;
}

int RTE_get_node_max_rte_lvl(MDB_rte_nod_wa_type* wa, const MDB_rte_node_info_type* node,
                             std::uint8_t* level)
{
    *level = 0;
    if (!mdb_rte_is_frmt2(&wa->nod))
    {
        *level = node->node_flags & 7;
        return MDB_STATUS_SUCCESS;
    }
    MDB_adj_node_info_type adjs[gcMdbAdjMaxPairs];
    std::uint32_t count = 0, end = 0;
    const int status =
        MDB_get_node_adj_list(wa, node->node_id, adjs, gcMdbAdjMaxPairs, &count, &end, nullptr, 1);
    // A full array is no error here; the level then comes from the entries that were read.
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    for (std::uint32_t i = 0; i < count; ++i)
        *level = static_cast<std::uint8_t>(std::max<std::uint32_t>(
            {*level, adjs[i].adj_flags >> 11 & 7, adjs[i].adj_flags >> 28 & 7}));
    return MDB_STATUS_SUCCESS;
}

void rte_goal_adj(const MDB_rte_goal_type* goal, int which, std::uint32_t node_id,
                  std::uint8_t level, std::uint32_t dist, MDB_adj_node_info_type* adj)
{
    const bool second = which == 2;
    const std::uint32_t speed_class = goal->flags >> (second ? 19 : 12) & 7;
    // Sub-limit (3 bits) and unit (1 = mph) towards the node.
    const std::uint32_t limit = goal->flags >> (second ? 22 : 15) & 15;
    adj->node_id = node_id;
    adj->link_ref = kRteEdgeNone;
    adj->dist = dist;
    adj->raw_dist = 0;
    // The level goes into both fields that RTE_get_node_max_rte_lvl reads. It must be 0 to 7, or
    // it would spill into the speed class: level 3 with class 5 gives 0x30015800.
    adj->adj_flags = std::uint32_t{level} << 11 | std::uint32_t{level} << 28 | speed_class << 14;
    if (second && goal->link_id != kRteEdgeNone)
        adj->adj_flags |= 4;
    adj->link_ndx = 255;
    adj->prfrd_mask = 0;
    adj->bearing = adj->straight_bearing = adj->straightness = 0;
    adj->adj_flags2 = adj->link_flags4 = 0;
    adj->adj_word = 0;
    adj->link_attr = static_cast<std::uint16_t>(limit);
}

int convert_goal_to_adj(MDB_rte_nod_wa_type* wa, std::int32_t cos_lat,
                        const MDB_rte_goal_type* goal, std::uint8_t min_level,
                        MDB_adj_node_info_type* adjs, std::uint32_t capacity, std::uint32_t* count)
{
    for (int which = 1; which <= 2; ++which)
    {
        const std::uint32_t id = which == 1 ? goal->node1 : goal->node2;
        if (id == kRteEdgeNone)
            continue;
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type node{};
        node.node_id = id;
        int status = MDB_get_node_info(wa, &block, &node);
        std::uint8_t level = 0;
        if (status == MDB_STATUS_SUCCESS)
            status = RTE_get_node_max_rte_lvl(wa, &node, &level);
        // An adjacency already appended for node1 stays counted when node2 fails.
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (level < min_level)
            continue;
        // Tested after the level filter, so a full array matters only when another node qualifies.
        if (*count >= capacity)
            return MDB_STATUS_LIMIT;
        const scposn_type at{node.lat, node.lon};
        rte_goal_adj(goal, which, id, level, rte_octagonal_distance(cos_lat, &goal->posn, &at),
                     &adjs[(*count)++]);
    }
    return MDB_STATUS_SUCCESS;
}
