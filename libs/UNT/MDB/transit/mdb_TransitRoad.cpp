/*
 * Turns the entrance list stored after a road node's adjacencies, and the access records it points
 * to, into walking steps between streets and stations. RoadEntranceList finds the list and sets up
 * the caller's iterator; get_next_adjacency_entrance, called with first set and then cleared,
 * resolves one index after another and matches its record to an adjacency. The nearest-stop search
 * drives that loop, while rte_get_nod_access_steps goes the other way, from one record to the road
 * nodes it joins. Both directions fill their results through RoadStep.
 */
#include "UNT/MDB/transit/mdb_TransitRoad.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteElev.h"
#include "UNT/MDB/graph/mdb_RteNod.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kRoadAdjRoom = 30;
// Node flags (format 2): restriction references follow the adjacency list; extended
// information (with the entrance list) follows them.
constexpr std::uint8_t kRoadRestrictions = 0x10;
constexpr std::uint8_t kRoadExtended = 0x80;
// NOD access record flags.
constexpr std::uint8_t kRoadJoinsThroughLink = 1;

// The road node's adjacencies (a full list keeps what it holds).
int RoadAdjs(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
             const MDB_rte_node_info_type* node, MDB_adj_node_info_type* adjs, std::uint32_t* count)
{
    *count = 0;
    const int status = MDB_rte_get_node_adj_list(wa, nullptr, nullptr, node, block, adjs,
                                                 kRoadAdjRoom, count, nullptr, nullptr);
    // A node with more than 30 adjacencies, or with none, is no error here: callers search the
    // entries that count covers and treat a neighbour that was not read as not there.
    return status == MDB_STATUS_LIMIT || status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// The adjacency leaving the node nearest to the heading; null when the node has none.
const MDB_adj_node_info_type* RoadToward(const MDB_adj_node_info_type* adjs, std::uint32_t count,
                                         std::uint8_t heading)
{
    const MDB_adj_node_info_type* best = nullptr;
    // Larger than the greatest possible offset, 128, so the first adjacency is taken whenever
    // there is one; the strict comparison below then keeps the earlier of two equal ones.
    int best_off = 256;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Angles wrap at 256, so the shorter way round counts: bearing 250 against heading 4 gives
        // d = 246 and off = 10.
        const int d = (adjs[i].bearing - heading) & 0xFF;
        const int off = std::min(d, 256 - d);
        if (off < best_off)
        {
            best_off = off;
            best = &adjs[i];
        }
    }
    return best;
}

// Bits 2 and 3 hold the direction as the record's own node sees it; this gives the view from the
// other end of the link. Values 0 and 1 change places, 2 stays and 3 becomes 0: flags 0x08 give 2,
// flags 0x00 give 1.
std::uint8_t RoadDirection(std::uint8_t flags)
{
    const std::uint32_t bits = flags >> 2 & 3u;
    return bits == 2 ? 2 : bits == 0 ? 1 : 0;
}

// Subtraction that stops at 0, for a joining point recorded farther along than the link is long:
// 120 less 45 is 75, but 120 less 130 is 0 instead of a huge wrapped distance.
std::uint32_t RoadLess(std::uint32_t a, std::uint32_t b)
{
    return a > b ? a - b : 0;
}

scposn_type RoadAlong(const RTE_position_factor_type* factor, const MDB_rte_node_info_type& from,
                      std::uint8_t heading, std::uint32_t metres)
{
    const scposn_type at{from.lat, from.lon};
    if (!factor)
        return at;
    scposn_type out{};
    rte_estimate_position(factor, &at, heading, metres, &out);
    return out;
}

// Where the node's entrance list lies: its record indexes after the extended information's
// first byte (and its count byte).
int RoadEntranceList(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                     const MDB_rte_node_info_type* node, const std::uint32_t* adj_end,
                     RTE_multimodal_entrance_iter_type* iter)
{
    *iter = {};
    const MDB_nod_wa_type* nod = &wa->nod;
    MDB_rte_blk_tables_type tables{};
    // ext_value8 is the divisor further down, so it must not be 0. All these cases count as a node
    // without entrances, not as a failure.
    if (!mdb_rte_is_frmt2(nod) || !(node->node_flags & kRoadExtended) || nod->ext_value4 == 0 ||
        nod->ext_value8 == 0 || !mdb_rte_blk_tables_frmt2(nod, block, &tables))
        return MDB_STATUS_NOTHING;
    std::uint32_t pos = 0;
    int status = MDB_STATUS_SUCCESS;
    // The caller's adj_end saves walking the adjacency list again. It must belong to this same
    // node, since all that follows is located from it.
    if (adj_end)
        pos = *adj_end;
    else if ((status = mdb_move_past_adjacencies(wa, block, node, &pos)) != MDB_STATUS_SUCCESS)
        return status;
    // Without this step the restriction bytes would be read as the head of the entrance list.
    if (node->node_flags & kRoadRestrictions &&
        (status = mdb_move_past_restrictions(wa, block, &pos)) != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t head[2] = {};
    // The sum is taken in 64 bits so that a position near the top of the 32-bit range cannot wrap
    // and pass the test.
    if (pos + std::uint64_t{2} > tables.section_end)
        return MDB_STATUS_FAILURE;
    if ((status = mdb_fread_at(nod->nod_file, pos, head, 2)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t records = nod->ext_value4 / nod->ext_value8;
    // An index takes as few whole bytes as the record count allows: 255 records use 1 byte, 256
    // use 2, 70000 use 3.
    iter->width = records < 0x100u ? 1 : records < 0x10000u ? 2 : records < 0x1000000u ? 3 : 4;
    iter->left = mdb_node_ext_ref_count(head[0], head[1]);
    // Low five bits of 31 mean that a count byte follows, so the indexes begin one byte later.
    iter->position = pos + ((head[0] & 31u) == 31 ? 2 : 1);
    // The whole list is checked against the section once, here; the reads that step through it
    // make no bounds test of their own.
    if (iter->position + std::uint64_t{iter->left} * iter->width > tables.section_end)
        return MDB_STATUS_FAILURE;
    return MDB_STATUS_SUCCESS;
}

// The entry is cleared before it is filled, so fields not set here are zero whatever the caller's
// buffer held.
void RoadStep(_RTE_multimodal_adj_type* adj, std::uint8_t kind, std::uint32_t node_id,
              std::uint32_t link, std::uint32_t map_id, std::uint32_t walk_a, std::uint32_t walk_b,
              std::uint8_t side, std::uint8_t direction, const scposn_type& at)
{
    *adj = {};
    adj->kind = kind;
    adj->node_id = node_id;
    adj->line_id = link;
    adj->map_id = map_id;
    adj->walk_a = walk_a;
    adj->walk_b = walk_b;
    adj->travel = walk_a + walk_b;
    adj->next_departure = -1;
    adj->mode = gcRteMultimodalWalkMode;
    adj->side = side;
    // Side sits in the low byte and direction from bit 8 up: side 1 with direction 2 gives 0x0201.
    // rte_get_node_entrance_access takes them apart with the same shift, so both must change
    // together.
    adj->flags = static_cast<std::uint16_t>(side | direction << 8);
    adj->lat = at.lat;
    adj->lon = at.lon;
}
} // namespace

int get_next_adjacency_entrance(MDB_rte_nod_wa_type* wa, std::uint8_t first,
                                MDB_rte_node_block_type* block, const MDB_rte_node_info_type* node,
                                const std::uint32_t* adj_end,
                                const RTE_position_factor_type* factor,
                                RTE_multimodal_entrance_iter_type* iter,
                                _RTE_multimodal_adj_type* adj)
{
    int status = MDB_STATUS_SUCCESS;
    if (first && (status = RoadEntranceList(wa, block, node, adj_end, iter)) != MDB_STATUS_SUCCESS)
    {
        // A failed bounds test can leave a count in the iterator. Clearing it keeps a later call
        // with first = 0 from reading at that position.
        iter->left = 0;
        return status;
    }
    _rte_entrance_record_type table{};
    if ((status = rte_get_entrance_table(wa, &table)) != MDB_STATUS_SUCCESS)
        return status;
    MDB_adj_node_info_type adjs[kRoadAdjRoom];
    std::uint32_t n_adjs = 0;
    // Adjacencies are read at most once per call, and only when there is an index to resolve.
    bool adjs_read = false;
    while (iter->left != 0)
    {
        // Bytes beyond the width stay zero, so one little-endian assembly serves every width: with
        // width 2, bytes 0x2C 0x01 give index 300.
        std::uint8_t b[4] = {};
        if ((status = mdb_fread_at(wa->nod.nod_file, iter->position, b, iter->width)) !=
            MDB_STATUS_SUCCESS)
            return status;
        // The iterator moves on before the record is looked up, so an entry that is passed over or
        // fails there is not met again by the next call.
        iter->position += iter->width;
        --iter->left;
        const std::uint32_t index = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                    std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
        _rte_nod_access_record_type record{};
        if ((status = read_nod_access_record(index, &table, &record)) != MDB_STATUS_SUCCESS)
            return status;
        if (!adjs_read && (status = RoadAdjs(wa, block, node, adjs, &n_adjs)) != MDB_STATUS_SUCCESS)
            return status;
        adjs_read = true;
        const std::uint8_t side_bit = record.flags >> 1 & 1u;
        // The record names one end of its link. Seen from that node, the recorded distance and
        // direction bits hold as they are, and the heading picks the link.
        if (record.node_ofs == node->node_id)
        {
            const MDB_adj_node_info_type* along = RoadToward(adjs, n_adjs, record.heading);
            // Indexes start at 0 but entrance numbers at 1; rte_get_nod_access_steps refuses 0 and
            // takes the 1 off again.
            RoadStep(adj, RTE_MULTIMODAL_ENTRANCE, index + 1,
                     along ? along->link_ref : gcMdbMultiNone, wa->map_id, record.position,
                     record.length, static_cast<std::uint8_t>(!side_bit),
                     static_cast<std::uint8_t>(record.flags >> 2 & 3u),
                     RoadAlong(factor, *node, record.heading, record.position));
            return MDB_STATUS_SUCCESS;
        }
        const MDB_adj_node_info_type* to = nullptr;
        for (std::uint32_t i = 0; i < n_adjs && !to; ++i)
            if (adjs[i].node_id == record.node_ofs)
                to = &adjs[i];
        if (!to)
            continue;
        // From the far end the distance is counted back: on a link of 100 with the joining point
        // at 30, the street part is 70. Side is the inverse of the own-node case, and the
        // direction is turned.
        const std::uint32_t street = RoadLess(to->dist, record.position);
        RoadStep(adj, RTE_MULTIMODAL_ENTRANCE, index + 1, to->link_ref, wa->map_id, street,
                 record.length, side_bit, RoadDirection(record.flags),
                 RoadAlong(factor, *node, to->bearing, street));
        return MDB_STATUS_SUCCESS;
    }
    return MDB_STATUS_NOTHING;
}

// No capacity is passed, so steps must have room for two entries. If reading the far node fails,
// the first step is already written and count stays 1; test the status before using the count.
int rte_get_nod_access_steps(MDB_rte_nod_wa_type* wa, std::uint32_t access_id,
                             _RTE_multimodal_adj_type* steps, std::uint32_t* count)
{
    *count = 0;
    if (access_id == 0)
        return MDB_STATUS_FAILURE;
    _rte_entrance_record_type table{};
    _rte_nod_access_record_type record{};
    int status = rte_get_entrance_table(wa, &table);
    if (status != MDB_STATUS_SUCCESS ||
        (status = read_nod_access_record(access_id - 1, &table, &record)) != MDB_STATUS_SUCCESS)
        return status;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type own{};
    own.node_id = record.node_ofs;
    MDB_adj_node_info_type adjs[kRoadAdjRoom];
    std::uint32_t n_adjs = 0;
    if ((status = MDB_get_node_info(wa, &block, &own)) != MDB_STATUS_SUCCESS ||
        (status = RoadAdjs(wa, &block, &own, adjs, &n_adjs)) != MDB_STATUS_SUCCESS)
        return status;
    const MDB_adj_node_info_type* along = RoadToward(adjs, n_adjs, record.heading);
    const std::uint8_t side_bit = record.flags >> 1 & 1u;
    // Here the own node gets the side bit as stored and the far node its inverse, the opposite of
    // get_next_adjacency_entrance, which describes the same join from the street.
    RoadStep(&steps[(*count)++], RTE_MULTIMODAL_ROAD, own.node_id,
             along ? along->link_ref : gcMdbMultiNone, wa->map_id, record.position, record.length,
             side_bit, static_cast<std::uint8_t>(record.flags >> 2 & 3u), {own.lat, own.lon});
    // One step is the full answer when the flag is clear, or when no adjacency was found that
    // could name a far node.
    if (!(record.flags & kRoadJoinsThroughLink) || !along)
        return MDB_STATUS_SUCCESS;
    MDB_rte_node_info_type far{};
    far.node_id = along->node_id;
    if ((status = MDB_get_node_info(wa, &block, &far)) != MDB_STATUS_SUCCESS)
        return status;
    RoadStep(&steps[(*count)++], RTE_MULTIMODAL_ROAD, far.node_id, along->link_ref, wa->map_id,
             RoadLess(along->dist, record.position), record.length,
             static_cast<std::uint8_t>(!side_bit), RoadDirection(record.flags), {far.lat, far.lon});
    return MDB_STATUS_SUCCESS;
}

// The reader's status passes through as it is: unlike in RoadAdjs, a full or an empty list is not
// turned into success.
int rte_get_pedestrian_adjs(MDB_rte_nod_wa_type* wa, const MDB_rte_node_info_type* node,
                            MDB_rte_node_block_type* block,
                            _MDB_rte_adj_link_cache_type* link_cache, MDB_adj_node_info_type* adjs,
                            std::uint32_t capacity, std::uint32_t* count, std::uint32_t* adj_end)
{
    return MDB_rte_get_node_adj_list(wa, link_cache, nullptr, node, block, adjs, capacity, count,
                                     adj_end, nullptr);
}

// Looks at the number of listed indexes without resolving them, so 1 does not promise an entrance:
// get_next_adjacency_entrance may still pass over them all.
std::uint8_t rte_is_access_available(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                                     const MDB_rte_node_info_type* node,
                                     const std::uint32_t* adj_end)
{
    RTE_multimodal_entrance_iter_type iter{};
    return RoadEntranceList(wa, block, node, adj_end, &iter) == MDB_STATUS_SUCCESS &&
           iter.left != 0;
}

// adj and distance hold the best stop so far while the loop runs, so after an error they may
// contain an interim candidate.
int RTE_get_nearest_stop(const RTE_multimodal_adj_source* source, const scposn_type* point,
                         _RTE_multimodal_adj_type* adj, std::uint32_t* distance)
{
    const _MDB_multi_nod_wa_type* wa = source->transit;
    if (!wa || !wa->file || !source->nod || !source->road)
        return MDB_STATUS_NOTHING;
    RTE_position_factor_type factor{};
    rte_init_position_factor(&factor, point->lat);
    RTE_multimodal_entrance_iter_type iter{};
    _RTE_multimodal_adj_type entrance{}, stop{};
    bool found = false;
    int status = MDB_STATUS_SUCCESS;
    // first is 1 for the opening call and cleared by the loop step, which continue also reaches.
    // The factor is null because the joining point's position is not used, just the stop's.
    for (std::uint8_t first = 1;
         (status = get_next_adjacency_entrance(source->nod, first, source->block, source->road,
                                               source->adj_end, nullptr, &iter, &entrance)) ==
         MDB_STATUS_SUCCESS;
         first = 0)
    {
        if ((status = get_adjacency_access(wa, entrance.node_id, entrance.map_id, &stop)) !=
            MDB_STATUS_SUCCESS)
            return status;
        const scposn_type at{stop.lat, stop.lon};
        const std::uint32_t d = rte_octagonal_distance(factor.cos_lat, point, &at);
        // found is tested first because distance has no value of its own until a stop has been
        // kept.
        if (found && d >= *distance)
            continue;
        found = true;
        *distance = d;
        *adj = stop;
        adj->walk_b = stop.walk_a;
        adj->walk_a = 0;
    }
    // NOTHING is the normal end of the loop; another status means the walk broke off, and it is
    // reported even if a stop was already found.
    if (status != MDB_STATUS_NOTHING)
        return status;
    return found ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}

int rte_get_node_entrance_access(MDB_rte_nod_wa_type* wa, const MDB_rte_node_info_type* node,
                                 _MDB_rte_node_access_type* adjs, std::uint32_t capacity,
                                 std::uint32_t* count)
{
    *count = 0;
    MDB_rte_node_block_type block{};
    // The node is read again into a copy, together with a block of its own, so the caller's node
    // stays as it was.
    MDB_rte_node_info_type road = *node;
    int status = MDB_get_node_info(wa, &block, &road);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The transit pointer stays null: this query is given the road side alone.
    RTE_multimodal_adj_source source{nullptr, 0};
    source.nod = wa;
    source.block = &block;
    source.road = &road;
    RTE_multimodal_adj_query query{};
    query.mode_mask = 0xFFFF;
    query.want_entrances = 1;
    const RTE_multimodal_node_type at{road.node_id, wa->map_id, RTE_MULTIMODAL_ROAD};
    _RTE_multimodal_adj_type found[gcMdbMaxAccessAdjs];
    std::uint32_t n = 0;
    status = RTE_get_multimodal_adjs(&source, &at, &query, nullptr, found, gcMdbMaxAccessAdjs, &n);
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // When the results do not fit, nothing is copied and count stays 0, so the caller gets no
    // shortened list.
    if (n > capacity)
        return MDB_STATUS_LIMIT;
    for (std::uint32_t i = 0; i < n; ++i)
        adjs[i] = {found[i].node_id,
                   found[i].line_id,
                   found[i].walk_a,
                   found[i].walk_b,
                   static_cast<std::uint8_t>(found[i].flags >> 8 & 3u),
                   static_cast<std::uint8_t>(found[i].flags & 1u)};
    *count = n;
    return MDB_STATUS_SUCCESS;
}
