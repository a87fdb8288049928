/*
 * Edits a route buffer in place: node records grow upwards from route->nodes while
 * natural-guidance records are stacked downwards from the buffer's end, so an insertion or push
 * first measures the gap between them. Natural-guidance records refer to their node by index, so
 * inserting or removing a node renumbers them as well. A map jump is handled in two stages:
 * rte_after_map_jump marks the node after the jump and stores the bearing change in the jump
 * record, then rte_jumps_to_nodes turns marks and records into node records. Both pair marked
 * nodes with jump records purely by order.
 */
#include "UNT/MDB/guidance/mdb_RteGuidanceRecords.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/guidance/mdb_RteManeuverType.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// The count decides, not the pointer alone: after the last record is popped or removed, mnvs still
// points just past it.
const std::uint8_t* GrEnd(const MDB_rte_type* route, const void* heap_end)
{
    // Natural-guidance records lie below heap_end; the lowest one bounds the node records.
    if (route->mnv_count != 0 && route->mnvs)
        return reinterpret_cast<const std::uint8_t*>(route->mnvs);
    return static_cast<const std::uint8_t*>(heap_end);
}

bool GrLandmarkDropped(const MDB_rte_natural_guidance_node_type& e, const rte_landmark_list_type& l)
{
    // Either of these flag patterns drops the landmark whatever its distance; the distance limits
    // are tested only afterwards.
    if ((e.ng_flags & 0x40) || (e.ng_flags & 0x30) == 0x30)
        return true;
    // Distance 0 means that no distance is known, so the nearness test does not apply and the
    // landmark stays.
    if (e.distance == 0)
        return false;
    // The historical speed wins when there is one; the speed-limit category is only the fallback.
    // A landmark at distance 40 is kept on a slow road (40 >= 36) and dropped on a fast one (40 <=
    // 65).
    const bool slow = l.hist_speed != 0 ? l.hist_speed <= 30 : l.speed_cat <= 2;
    return slow ? e.distance < 36 : e.distance <= 65;
}
} // namespace

std::uint32_t rte_jump_bearing_flags(std::uint8_t change)
{
    // The byte is a signed turn modulo 256, so 225 to 255 stand for -31 to -1. The values left, 32
    // to 224, give 8 to 56, which fits the six bearing bits of the jump flags.
    if (change <= 31 || change >= 225)
        return 0;
    return change >> 2;
}

int compare_landmarks(const void* a, const void* b)
{
    const auto& x = *static_cast<const MDB_rte_natural_guidance_node_type*>(a);
    const auto& y = *static_cast<const MDB_rte_natural_guidance_node_type*>(b);
    // Three-way: a difference of unsigned distances would wrap.
    if (x.distance != 0 && y.distance != 0)
        return x.distance < y.distance ? -1 : x.distance > y.distance ? 1 : 0;
    // Reached when at least one distance is 0. Both operands lie in 0 to 15, so this subtraction
    // cannot overflow.
    return int{x.ng_flags & 15} - int{y.ng_flags & 15};
}

void rte_filter_landmarks(rte_landmark_list_type* list)
{
    // The count is capped before the loop uses it as the bound for reading entries.
    if (list->count > gcRteLandmarkRoom)
        list->count = gcRteLandmarkRoom;
    std::uint8_t kept = 0;
    // Compacts in place: kept never runs ahead of i, so no entry is overwritten before it has been
    // examined.
    for (std::uint8_t i = 0; i < list->count; ++i)
        if (!GrLandmarkDropped(list->entries[i], *list))
            list->entries[kept++] = list->entries[i];
    list->count = kept;
    std::qsort(list->entries, kept, sizeof list->entries[0], compare_landmarks);
}

void rte_ng_add_landmarks(rte_landmark_list_type* list,
                          MDB_rte_natural_guidance_route_info_type* record)
{
    rte_filter_landmarks(list);
    // A reference, so each change of n below updates the record's own count.
    std::uint8_t& n = record->entry_cnt;
    n = std::min<std::uint8_t>(n, 4);
    if (n > 0 && record->entries[n - 1].ng_kind == 6)
        --n;
    // Takes the sorted list from its end, so among landmarks with distances the farthest goes in
    // first. With two entries in the record, the last of kind 6, and five landmarks left, n drops
    // to 1 and list entries 4, 3 and 2 fill slots 1 to 3.
    for (std::uint8_t i = list->count; i > 0 && n < 4; --i)
    {
        // Works on a copy, so setting the node index does not alter the list's entry.
        MDB_rte_natural_guidance_node_type e = list->entries[i - 1];
        e.node = list->node_index;
        record->entries[n++] = e;
    }
}

int rte_insert_node_record(MDB_rte_type* route, std::uint32_t index, const void* heap_end)
{
    if (!route || !route->nodes || index >= route->node_count)
        return MDB_STATUS_FAILURE;
    const auto* start = reinterpret_cast<const std::uint8_t*>(route->nodes);
    // Computed in 64 bits so that a large node count cannot wrap and pass the room check.
    const std::uint64_t need = (std::uint64_t{route->node_count} + 1) * gcMdbRteNodeSize;
    const std::uint8_t* end = GrEnd(route, heap_end);
    if (end < start || need > static_cast<std::uint64_t>(end - start))
        return MDB_STATUS_LIMIT;
    MDB_rte_node_id_type* n = route->nodes;
    // Node index stays where it is and is also copied to index + 1. With 5 nodes and index 2,
    // nodes 2 to 4 move to 3 to 5, leaving 2 and 3 identical.
    std::memmove(n + index + 1, n + index, (route->node_count - index) * gcMdbRteNodeSize);
    ++route->node_count;
    // The natural-guidance records of the nodes that moved up follow them. Records lie in node
    // order, the latest node's lowest.
    for (std::uint32_t k = 0; k < route->mnv_count; ++k)
    {
        MDB_rte_natural_guidance_route_info_type r{};
        std::memcpy(&r, route->mnvs + k, gcMdbRteMnvSize);
        // Position 0 holds the latest node's record, so the first one at or before index ends the
        // search; the records above it belong to no later node.
        if (r.node_index <= index)
            break;
        ++r.node_index;
        std::memcpy(route->mnvs + k, &r, gcMdbRteMnvSize);
    }
    return MDB_STATUS_SUCCESS;
}

int rte_remove_node_record(MDB_rte_type* route, std::uint32_t index)
{
    if (!route || !route->nodes || index >= route->node_count)
        return MDB_STATUS_FAILURE;
    MDB_rte_node_id_type* n = route->nodes;
    std::memmove(n + index, n + index + 1, (route->node_count - index - 1) * gcMdbRteNodeSize);
    --route->node_count;
    // The node's own records go, those of later nodes move down with their nodes.
    std::uint32_t k = 0;
    // k advances only past records that stay. After a removal the next record has taken position
    // k, so it is examined without a step.
    while (k < route->mnv_count)
    {
        MDB_rte_natural_guidance_route_info_type r{};
        std::memcpy(&r, route->mnvs + k, gcMdbRteMnvSize);
        if (r.node_index < index)
            break;
        if (r.node_index > index)
        {
            --r.node_index;
            std::memcpy(route->mnvs + k, &r, gcMdbRteMnvSize);
            ++k;
            continue;
        }
        // Closes the gap from below: the k lower records move up one slot and mnvs follows them.
        // Records above the gap keep their place, so the stack stays anchored at the buffer's end.
        std::memmove(route->mnvs + 1, route->mnvs, std::size_t{k} * gcMdbRteMnvSize);
        ++route->mnvs;
        --route->mnv_count;
    }
    return MDB_STATUS_SUCCESS;
}

void rte_pop_ng_record(MDB_rte_type* route)
{
    if (!route || route->mnv_count == 0 || !route->mnvs)
        return;
    ++route->mnvs;
    --route->mnv_count;
}

int rte_expand_forward(MDB_rte_type* route, std::uint32_t index, const MDB_adj_node_info_type* adj,
                       const void* heap_end)
{
    if (!route || !adj || index >= route->node_count)
        return MDB_STATUS_FAILURE;
    // The far node is the next route node: nothing lies between them.
    if (index + 1 < route->node_count &&
        mdb_rte_node_ofs(&route->nodes[index + 1]) == (adj->node_id & 0xFFFFFF))
        return MDB_STATUS_SUCCESS;
    // The insertion duplicates node index, so the new record starts with the same link; the lines
    // below overwrite what differs.
    const int status = rte_insert_node_record(route, index, heap_end);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rte_node_id_type& cur = route->nodes[index];
    MDB_rte_node_id_type& add = route->nodes[index + 1];
    mdb_rte_node_set_ofs(&add, adj->node_id & 0xFFFFFF);
    add.spare_a = 0; // the maneuver byte
    const unsigned guidance_class = adj->link_attr >> 10 & 31;
    // Only bit 6, the direction of travel, is taken over from the node, since both parts run along
    // the same link; the other bits come from the adjacency.
    add.flags = (adj->link_attr >> 5 & 1u) << 8 | (cur.flags & 0x40) |
                (adj->link_attr2 >> 7 & 1u) << 19 |
                (guidance_class == 11 || guidance_class == 13 ? 1u << 16 : 0u);
    const std::uint32_t total = cur.length;
    const std::uint32_t part = adj->raw_dist;
    cur.length = part;
    // A part longer than the whole leaves 0 here instead of wrapping.
    add.length = part < total ? total - part : 0;
    // link_extra in proportion to the lengths.
    const std::uint32_t extra = cur.hist_delta;
    // Length 1000 split at 300 with 50 extra gives 15 to the first part and 35 to the second. The
    // cap on part keeps first from exceeding extra, so the subtraction below cannot wrap, and the
    // product is formed in 64 bits.
    const std::uint32_t first =
        total == 0
            ? extra
            : static_cast<std::uint32_t>(std::uint64_t{extra} * std::min(part, total) / total);
    cur.hist_delta = first;
    add.hist_delta = extra - first;
    // The time and fuel of the undivided link stay whole on the first record, so the route's sums
    // do not change.
    add.time = add.fuel = 0;
    return MDB_STATUS_SUCCESS;
}

int rte_push_ng_record(MDB_rte_type* route, const MDB_rte_natural_guidance_route_info_type* record,
                       const void* heap_end)
{
    if (!route || !record || !route->nodes || !heap_end)
        return MDB_STATUS_FAILURE;
    const auto* lowest = GrEnd(route, heap_end);
    // Beyond the record being pushed, space for one more node and one more record must remain, so
    // a single rte_insert_node_record still succeeds after a full push.
    const auto* nodes_end = reinterpret_cast<const std::uint8_t*>(route->nodes) +
                            (std::uint64_t{route->node_count} + 1) * gcMdbRteNodeSize +
                            gcMdbRteMnvSize;
    if (lowest < nodes_end || static_cast<std::uint64_t>(lowest - nodes_end) < gcMdbRteMnvSize)
        return MDB_STATUS_LIMIT;
    // The new record becomes position 0. Pushes must therefore come in ascending node order,
    // because insertion and removal stop scanning at the first record of an earlier node.
    auto* at = reinterpret_cast<MDB_rte_mnv_type*>(const_cast<std::uint8_t*>(lowest)) - 1;
    std::memcpy(at, record, gcMdbRteMnvSize);
    route->mnvs = at;
    ++route->mnv_count;
    return MDB_STATUS_SUCCESS;
}

MDB_rte_natural_guidance_route_info_type rte_get_ng_record(const MDB_rte_type* route,
                                                           std::uint32_t i)
{
    // A position out of range yields this zeroed record, whose entry_cnt is 0.
    MDB_rte_natural_guidance_route_info_type r{};
    if (route && route->mnvs && i < route->mnv_count)
        std::memcpy(&r, route->mnvs + i, gcMdbRteMnvSize);
    return r;
}

std::uint32_t rte_jump_change_flags(std::uint8_t jump_kind, std::uint8_t setup,
                                    std::uint8_t arrival, std::uint8_t departure)
{
    // The cast wraps the difference modulo 256: departure 20 less set-up 200 is -180, which
    // becomes 76 and gives flags 19.
    const auto change = static_cast<std::uint8_t>(
        jump_kind == 2 || jump_kind == 4 ? setup - arrival : departure - setup);
    return rte_jump_bearing_flags(change);
}

namespace
{
constexpr std::uint32_t kGrNone = 0xFFFFFF;
// Bits of the node-flag layout a jump record carries: the turn angle and the direction.
constexpr std::uint32_t kGrJumpFlags = 0x7F;
constexpr std::uint32_t kGrWholeLink = 0x80;

void GrClearAmounts(MDB_rte_node_id_type* n)
{
    n->length = n->time = n->fuel = 0;
    n->flags = 0;
}
} // namespace

int rte_jumps_to_nodes(MDB_rte_type* route, const void* heap_end)
{
    if (!route || !route->nodes)
        return MDB_STATUS_FAILURE;
    std::uint32_t next_jump = 0;
    // node_count grows during the loop. The extra step at the end of the body skips the second
    // half of the pair; for kinds 2 and 4 that is the kind-21 node itself, which would otherwise
    // consume another jump record.
    for (std::uint32_t i = 0; i < route->node_count; ++i)
    {
        const std::uint8_t maneuver = route->nodes[i].spare_a;
        const std::uint8_t kind = maneuver & 31, jump_kind = maneuver >> 5;
        if (kind != gcRteTurnMapJumpEnd || jump_kind < 1 || jump_kind > 4)
            continue;
        if (i == 0 || next_jump >= route->map_change_count || !route->map_changes)
            return MDB_STATUS_FAILURE;
        MDB_rte_jump_type jump{};
        std::memcpy(&jump, &route->map_changes[next_jump++], sizeof jump);
        // Scales 1/64 circle back to 256 units, so flags 19 become 76; the two bits lost in the
        // shift stay zero.
        const std::uint8_t turn =
            rte_get_turn_maneuver(static_cast<std::uint8_t>((jump.flags & 63) * 4));
        if (jump_kind == 2 || jump_kind == 4)
        {
            // The copies land at i - 1 and i, and the kind-21 node moves to i + 1. The first copy
            // keeps length, time and fuel, so clearing the second does not alter the totals.
            const int status = rte_insert_node_record(route, i - 1, heap_end);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            MDB_rte_node_id_type& first = route->nodes[i - 1];
            MDB_rte_node_id_type& second = route->nodes[i];
            first.flags =
                (first.flags & ~(kGrWholeLink | kGrJumpFlags)) | (jump.flags & kGrJumpFlags);
            first.spare_a = turn;
            mdb_rte_node_set_link_id(&second, kGrNone);
            mdb_rte_node_set_ofs(&second, kGrNone);
            GrClearAmounts(&second);
        }
        else
        {
            // The copies land at i and i + 1. The later one keeps the node's own link and amounts
            // for the onward route.
            const int status = rte_insert_node_record(route, i, heap_end);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            MDB_rte_node_id_type& prev = route->nodes[i - 1];
            MDB_rte_node_id_type& rec = route->nodes[i];
            MDB_rte_node_id_type& copy = route->nodes[i + 1];
            copy.flags &= ~kGrWholeLink;
            copy.spare_a = turn;
            // The link and amounts must be taken from prev before it is cleared below.
            mdb_rte_node_set_link_id(&rec, mdb_rte_node_link_id(&prev));
            rec.length = prev.length;
            rec.time = prev.time;
            rec.fuel = prev.fuel;
            rec.flags = jump.flags & kGrJumpFlags;
            mdb_rte_node_set_ofs(&rec, kGrNone);
            mdb_rte_node_set_link_id(&prev, kGrNone);
            GrClearAmounts(&prev);
        }
        // The copy has been dealt with.
        ++i;
    }
    return MDB_STATUS_SUCCESS;
}

int rte_after_map_jump(MDB_rte_type* route, std::uint32_t index, std::uint8_t setup,
                       std::uint8_t arrival, std::uint8_t departure, std::uint8_t run_arrival,
                       std::uint32_t* counter)
{
    if (!route || !route->nodes || !counter || index == 0 || index >= route->node_count)
        return MDB_STATUS_FAILURE;
    const MDB_rte_node_id_type& prev = route->nodes[index - 1];
    MDB_rte_node_id_type& n = route->nodes[index];
    if ((prev.spare_a & 31) != 20)
        return MDB_STATUS_SUCCESS;
    const std::uint8_t bits = prev.spare_a & 0xE0, jump_kind = bits >> 5;
    // A node without a link takes this branch even with jump kind 0; it is then marked as kind 21
    // but uses no jump record.
    if (bits != 0 || mdb_rte_node_link_id(&n) == kGrNone)
    {
        n.spare_a = static_cast<std::uint8_t>(gcRteTurnMapJumpEnd | bits);
        if (jump_kind < 1 || jump_kind > 4)
            return MDB_STATUS_SUCCESS;
        if (*counter >= route->map_change_count || !route->map_changes)
            return MDB_STATUS_FAILURE;
        MDB_rte_jump_type jump{};
        std::memcpy(&jump, &route->map_changes[*counter], sizeof jump);
        // Replaces only the six bearing bits; the rest, such as the direction in bit 6, is kept.
        jump.flags =
            (jump.flags & ~63u) | rte_jump_change_flags(jump_kind, setup, arrival, departure);
        std::memcpy(&route->map_changes[*counter], &jump, sizeof jump);
        // Advances only for jump kinds 1 to 4, the same nodes rte_jumps_to_nodes counts, so calls
        // must run in route order with one shared counter.
        ++*counter;
        return MDB_STATUS_SUCCESS;
    }
    // A neighbouring tile on a known link: a plain node with its turn angle.
    const auto angle = static_cast<std::uint8_t>(departure - run_arrival);
    // Unlike a jump's bearing change, small angles are kept: 20 gives 5 here, where
    // rte_jump_bearing_flags would give 0.
    n.flags = (n.flags & ~63u) | (angle >> 2);
    n.spare_a = 0;
    return MDB_STATUS_SUCCESS;
}
