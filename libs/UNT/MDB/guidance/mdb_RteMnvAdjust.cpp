/*
 * Works on one node's maneuver byte at a time: gives it its kind and bits, folds it into the byte
 * of the node before, or replaces a missing turn with an announcement. The functions hold no state
 * and don't call each other; bytes, exit counts and facts travel through the arguments, so the
 * caller decides the order. That order matters, because folding and the later steps test the kinds
 * that earlier steps wrote. Angles are bytes in 256ths of a circle: below 128 is to the right,
 * above 128 to the left, and sums and differences wrap.
 */
#include "UNT/MDB/guidance/mdb_RteMnvAdjust.h"

#include "UNT/MDB/graph/mdb_RteAdjList.h"

namespace
{
bool MnvAdjValidName(std::uint32_t name)
{
    return name != 0 && name != 0xFFFFFFFFu;
}

bool MnvAdjIn(std::uint8_t v, unsigned lo, unsigned hi)
{
    return v >= lo && v <= hi;
}

bool MnvAdjRightKind(std::uint8_t k)
{
    return MnvAdjIn(k, 1, 3) || k == gcRteTurnKeepRight;
}

bool MnvAdjLeftKind(std::uint8_t k)
{
    return MnvAdjIn(k, 5, 7) || k == gcRteTurnKeepLeft;
}

bool MnvAdjTurnOrKeep(std::uint8_t k)
{
    return MnvAdjIn(k, 1, 7) || k == gcRteTurnKeepLeft || k == gcRteTurnKeepRight;
}

bool MnvAdjRoundaboutExit(std::uint8_t k)
{
    return k == gcRteTurnRoundaboutExitRight || k == gcRteTurnRoundaboutExitLeft ||
           k == gcRteTurnRoundaboutExitRightFar || k == gcRteTurnRoundaboutExitLeftFar;
}

// The previous node takes the kind (7 as 6, 1 as 2) and does not name its road; the current
// node keeps no kind.
void MnvAdjMove(std::uint8_t* previous, std::uint8_t* current, std::uint8_t kind)
{
    // Only the plain kinds 2 and 6 come out of a fold, since two bends joined are more than a
    // slight one. The previous byte is rewritten whole, so its bits 6 and 7 go, while the current
    // byte loses just its kind and keeps bits 5-7.
    if (kind == 7)
        kind = gcRteTurnLeft;
    else if (kind == 1)
        kind = gcRteTurnRight;
    *previous = static_cast<std::uint8_t>(kind | gcRteMnvNoName);
    *current = static_cast<std::uint8_t>(*current & ~gcRteMnvKindMask);
}

void MnvAdjSetKind(std::uint8_t* maneuver, std::uint8_t kind)
{
    *maneuver = static_cast<std::uint8_t>((*maneuver & ~gcRteMnvKindMask) | kind);
}
} // namespace

// The cases are tried in order and the first match returns. A map maneuver therefore overrides
// every other kind, and a kind that matches no case passes through unchanged.
std::uint8_t rte_mnv_adjust_kind(std::uint8_t kind, const rte_topology_type* t,
                                 const rte_mnv_node_facts_type* f, const rte_mnv_prev_type* p,
                                 std::uint8_t keep_after_ramp)
{
    if (t->map_flag)
        return gcRteTurnMapManeuver;
    const std::uint8_t a = f->angle;
    const std::uint8_t prev_kind = p ? rte_mnv_kind(p->maneuver) : gcRteTurnNone;
    // A node without a turn, at most 499 m after a ramp end, may still need a keep. With ramps on
    // the right only, a previous angle below 128 gives keep left, away from those ramps; ramps on
    // the left mirror this. An angle of exactly 128, or ramps on both sides or neither, gives
    // none.
    if (kind == gcRteTurnNone && prev_kind == gcRteTurnRampEnd && keep_after_ramp && !f->first &&
        p && p->metres <= 499)
    {
        if (t->right_ramps > 0 && t->left_ramps == 0)
            return p->angle < 128 ? gcRteTurnKeepLeft : gcRteTurnNone;
        if (t->left_ramps > 0 && t->right_ramps == 0)
            return p->angle > 128 ? gcRteTurnKeepRight : gcRteTurnNone;
        return gcRteTurnNone;
    }
    if (kind == gcRteTurnRamp)
    {
        std::uint8_t m = gcRteTurnRamp;
        // The branch counts decide the side when they can. If both sides have a branch that is not
        // a ramp, or there are no branches at all, they say nothing and the angle decides.
        const bool between = (t->right_ramps < t->right_cnt && t->left_ramps < t->left_cnt) ||
                             (t->right_cnt == 0 && t->left_cnt == 0);
        // Example: right_cnt 2 with right_ramps 1, left_cnt 1 with left_ramps 1. Only the right
        // has another road, so the ramp lies to its left and bit 6 is set whatever the angle.
        const bool left = between
                              ? a > 128
                              : t->right_ramps < t->right_cnt ||
                                    (t->left_cnt == 0 && t->overlap_cnt == 0 && t->right_cnt > 0);
        if (left)
            m |= gcRteMnvBit6;
        const bool m_window = a <= 32 || a >= 224;
        // Bit 7 needs a fast incoming road. Speed 5 with class 3 gets it at any angle; speed 4
        // with class 2 gets it only within 32 units (45 degrees) of straight ahead.
        if ((f->in_speed > 4 || (f->in_class > 1 && f->in_speed > 3)) &&
            (m_window || (f->in_speed > 4 && f->in_class > 2)))
            m |= gcRteMnvBit7;
        return m;
    }
    if (kind == gcRteTurnStraight && f->out_kind == gcRteLinkRamp)
    {
        // A maneuver just before, over a link with guidance attributes, already leads onto the
        // ramp, so the straight is dropped.
        if (prev_kind != gcRteTurnNone && prev_kind != gcRteTurnRampEnd && f->in_attr != 0)
            return gcRteTurnNone;
        return gcRteTurnStraight | gcRteMnvBit7;
    }
    return kind;
}

// Each case returns once it is decided, so later tests rely on the earlier ones having failed.
// prev is dereferenced without a null test and must be given for every node but the first.
void rte_mnv_fold(std::uint8_t* previous, std::uint8_t* current, const rte_mnv_node_facts_type* f,
                  const rte_mnv_prev_type* p, std::uint8_t* folded)
{
    *folded = 0;
    const std::uint8_t P = rte_mnv_kind(*previous), T = rte_mnv_kind(*current);
    if (f->first || rte_mnv_is_jump(*previous) || rte_mnv_is_jump(*current) || P == gcRteTurnNone ||
        P == gcRteTurnRoundaboutEnter || P == gcRteTurnAttributeChange ||
        (f->in_attr == 0 && f->out_sign))
        return;
    // Folding needs a connecting link: one with guidance attributes that is either a ramp or has
    // no valid name. A named ordinary road between the nodes keeps both maneuvers.
    if (f->in_attr == 0 || (MnvAdjValidName(f->in_name) && f->in_kind != gcRteLinkRamp))
        return;
    const auto move = [&](std::uint8_t kind)
    {
        MnvAdjMove(previous, current, kind);
        *folded = 1;
    };
    if (P == gcRteTurnStraight)
    {
        if (T == gcRteTurnNone)
            return;
        // The straight on before gives way to this node's maneuver.
        *previous = static_cast<std::uint8_t>((*previous & gcRteMnvBit6) | gcRteMnvNoName);
        // *folded stays 0 here, because the current node keeps its own kind.
        return;
    }
    if (T == gcRteTurnRampEnd)
    {
        const rte_topology_type* pt = p->topo;
        if (pt && !pt->all_ramps && !pt->forced && !p->out_sign)
        {
            // The ramp end is replaced by the real turn. A keep becomes the full turn to its side,
            // other kinds are worked out again from the previous angle, and this node's angle
            // serves only if that gives none.
            std::uint8_t k = P == gcRteTurnKeepRight  ? gcRteTurnRight
                             : P == gcRteTurnKeepLeft ? gcRteTurnLeft
                                                      : rte_get_turn_maneuver(p->angle);
            if (k == gcRteTurnNone)
                k = rte_get_turn_maneuver(f->angle);
            move(k);
        }
        return;
    }
    if (P == gcRteTurnRampEnd)
    {
        *previous = gcRteMnvNoName;
        // Here the ramp end is the earlier node, so the turn stays on the current one. Its own
        // angle is asked first and the previous angle second, the reverse of the case above.
        std::uint8_t k =
            T == gcRteTurnStraight ? gcRteTurnStraight : rte_get_turn_maneuver(f->angle);
        if (k == gcRteTurnNone && T != gcRteTurnStraight)
            k = rte_get_turn_maneuver(p->angle);
        MnvAdjSetKind(current, k);
        *folded = 1;
        return;
    }
    if (f->in_kind == gcRteLinkRamp && f->out_kind == gcRteLinkRamp)
        return;
    // The exit must stay where it is, since it carries the exit number in bits 6 and 7; the
    // following maneuver is dropped instead.
    if (MnvAdjRoundaboutExit(P))
    {
        *previous |= gcRteMnvNoName;
        MnvAdjSetKind(current, gcRteTurnNone);
        *folded = 1;
        return;
    }
    if (T == gcRteTurnNone || T == gcRteTurnStraight)
        return;
    // A real turn (2-6) already leads onto the ramp. Below this point a ramp can only follow kinds
    // 1 and 7 or a keep.
    if (T == gcRteTurnRamp && MnvAdjIn(P, 2, 6))
    {
        *previous |= gcRteMnvNoName;
        MnvAdjSetKind(current, gcRteTurnNone);
        *folded = 1;
        return;
    }
    if (T == gcRteTurnRoundaboutEnter)
    {
        // A keep to the side opposite to the ring's entry, such as keep left where traffic drives
        // on the right, stays a separate instruction.
        if ((P == gcRteTurnKeepLeft && !f->drive_left) ||
            (P == gcRteTurnKeepRight && f->drive_left))
            return;
        if (MnvAdjTurnOrKeep(P))
            move(T);
        return;
    }
    if (T >= 9 && T != gcRteTurnKeepLeft && T != gcRteTurnKeepRight)
    {
        if (!MnvAdjTurnOrKeep(P))
            return;
        // The ramp replaces the weaker maneuver before it, and a left one also sets bit 6. The
        // current byte is cleared completely, as its bits have moved along.
        if (T == gcRteTurnRamp)
        {
            // The ramp keeps its bits on the node it moves to.
            const bool left_before = MnvAdjIn(P, 5, 7) || P == gcRteTurnKeepLeft;
            *previous = static_cast<std::uint8_t>(gcRteTurnRamp | (*current & 0xE0) |
                                                  (left_before ? gcRteMnvBit6 : 0));
            *current = gcRteTurnNone;
            *folded = 1;
            return;
        }
        move(T);
        return;
    }
    const bool right = MnvAdjRightKind(T) && MnvAdjRightKind(P);
    const bool left = MnvAdjLeftKind(T) && MnvAdjLeftKind(P);
    if (!right && !left)
        return;
    // Both bends must go the same way and neither may exceed 79 units, about 111 degrees; 177 is
    // the same limit on the left. Example: kind 2 at angle 60, then kind 1 at angle 30, leaves
    // 0x22 on the previous node and no kind on this one.
    const std::uint8_t a = p->angle, b = f->angle;
    if ((a <= 79 && b <= 79) || (a >= 177 && b >= 177))
        move(T);
}

std::uint8_t rte_roundabout_exit(std::uint8_t maneuver, std::uint8_t* right, std::uint8_t* left)
{
    std::uint8_t kind = rte_mnv_kind(maneuver);
    if (kind != gcRteTurnRoundaboutExitRight && kind != gcRteTurnRoundaboutExitLeft)
        return maneuver;
    // If no branch was counted on the exit's own side, the other side's count is used and the kind
    // changes with it.
    if (kind == gcRteTurnRoundaboutExitLeft && *left == 0 && *right > 0)
        kind = gcRteTurnRoundaboutExitRight;
    else if (kind == gcRteTurnRoundaboutExitRight && *right == 0 && *left > 0)
        kind = gcRteTurnRoundaboutExitLeft;
    const bool on_right = kind == gcRteTurnRoundaboutExitRight;
    const std::uint8_t n = on_right ? *right : *left;
    *right = *left = 0;
    const std::uint8_t name = maneuver & gcRteMnvNoName;
    // Bits 6 and 7 hold the number less one: count 3 gives 2 << 6, and 0 is stored like 1. Counts
    // 5-8 use the far kinds, so 6 gives 1 << 6. Above 8 the number no longer fits and a plain turn
    // remains.
    if (n <= 4)
        return static_cast<std::uint8_t>(kind | name | (n == 0 ? 0 : n - 1) << 6);
    if (n <= 8)
        return static_cast<std::uint8_t>(
            (on_right ? gcRteTurnRoundaboutExitRightFar : gcRteTurnRoundaboutExitLeftFar) | name |
            (n - 5) << 6);
    return static_cast<std::uint8_t>((on_right ? gcRteTurnRight : gcRteTurnLeft) | name);
}

std::uint8_t rte_mnv_attr_kinds(std::uint8_t maneuver, const rte_topology_type* t,
                                const rte_mnv_node_facts_type* f, std::uint8_t toll_switch)
{
    if (rte_mnv_kind(maneuver) != gcRteTurnNone || t->suppressed)
        return maneuver;
    const std::uint8_t keep = maneuver & 0xE0;
    // Checked first, so it wins over a segment change and a toll. Bit 6 marks the attribute's end:
    // going from 2 to 0 sets it, from 0 to 2 does not.
    if (f->in_extra != f->out_extra)
        return static_cast<std::uint8_t>(gcRteTurnAttributeChange | (keep & gcRteMnvNoName) |
                                         (f->out_extra == 0 ? gcRteMnvBit6 : 0));
    // The incoming attribute bit has the same position as bit 6 of the maneuver, so it can be
    // copied directly; it is set when the segment is being left.
    if ((f->in_attr & 0x40) != (f->out_attr & 0x40))
        return static_cast<std::uint8_t>(gcRteTurnSegmentChange | (keep & gcRteMnvNoName) |
                                         (f->in_attr & 0x40));
    if (toll_switch && f->out_toll && !f->in_toll)
        return static_cast<std::uint8_t>(gcRteTurnStraight | keep);
    return maneuver;
}

void rte_mnv_name_bit(std::uint8_t* previous, std::uint8_t current,
                      const rte_mnv_node_facts_type* f)
{
    const std::uint8_t T = rte_mnv_kind(current);
    if ((T != gcRteTurnNone && T != gcRteTurnStraight) || rte_mnv_kind(*previous) == 0 ||
        rte_mnv_is_jump(*previous) || rte_mnv_is_jump(current) || !MnvAdjValidName(f->out_name))
        return;
    if ((f->in_attr & 0x10) || !MnvAdjValidName(f->in_name))
        *previous |= gcRteMnvNoName;
}

void rte_roundabout_sides(const rte_roundabout_node_type* n, std::uint8_t vehicle,
                          std::uint8_t strict_access, std::uint8_t drive_left, std::uint8_t* right,
                          std::uint8_t* left)
{
    *right = *left = 0;
    int out = -1, in = -1;
    for (std::uint32_t j = 0; j < n->count; ++j)
    {
        const MDB_adj_node_info_type& a = n->adjs[j];
        const std::uint8_t dir = a.adj_flags >> 2 & 1;
        if ((a.link_ref & 0xFFFFFF) != (n->link & 0xFFFFFF))
            continue;
        // Only the first match in each direction counts; further entries of the same link are
        // skipped in the second loop.
        if (dir == n->dir && out < 0)
            out = static_cast<int>(j);
        else if (dir != n->dir && in < 0)
            in = static_cast<int>(j);
    }
    // The ring goes on on another link: a roundabout link takes the continuing role.
    for (std::uint32_t j = 0; out < 0 && j < n->count; ++j)
        if (static_cast<int>(j) != in && n->kinds[j] == gcRteLinkRoundabout)
            out = static_cast<int>(j);
    // Without the outgoing ring link there is no bearing to measure from, so both sides stay 0.
    if (out < 0)
        return;
    const std::uint8_t b_out = n->adjs[out].bearing;
    for (std::uint32_t j = 0; j < n->count; ++j)
    {
        const MDB_adj_node_info_type& a = n->adjs[j];
        if (static_cast<int>(j) == out || static_cast<int>(j) == in ||
            (a.link_ref & 0xFFFFFF) == (n->link & 0xFFFFFF))
            continue;
        if (vehicle != 4 && (a.adj_flags >> 1 & 1))
            continue;
        if (!n->last && n->kinds[j] == gcRteLinkRoundabout)
            continue;
        const std::uint16_t bits = n->access_bits[j];
        bool denied = false;
        // These three vehicles are shut out only when the flags of 0, 3, 6 and 8 are all set.
        // Others go by their own flag, which the standard pattern waives unless access is strict.
        if (vehicle == 0 || vehicle == 6 || vehicle == 8)
            denied = mdb_is_access_flag_set(0, bits, n->access_mask) &&
                     mdb_is_access_flag_set(3, bits, n->access_mask) &&
                     mdb_is_access_flag_set(6, bits, n->access_mask) &&
                     mdb_is_access_flag_set(8, bits, n->access_mask);
        else
            denied = mdb_is_access_flag_set(vehicle, bits, n->access_mask) &&
                     !(strict_access == 0 && n->standard[j]);
        if (denied)
            continue;
        // The byte wraps: bearing 40 against 200 gives 96, a branch on the right. Values 112-144
        // are nearly opposite and go to the right, or to the left where traffic drives on the
        // left.
        const auto r = static_cast<std::uint8_t>(a.bearing - b_out);
        if (r < 112 || (r <= 144 && !drive_left))
            *right = 1;
        else
            *left = 1;
    }
}

std::uint8_t rte_split_keep(std::uint8_t kind, const rte_topology_type* j)
{
    // Every side branch must be a ramp, the two sides must differ in number, and the road must be
    // fast and important enough. The keep returned points away from the ramps.
    if (j->left_ramps != j->left_cnt || j->right_ramps != j->right_cnt ||
        j->left_ramps == j->right_ramps || j->overlap_ramps != 0 || j->max_speed <= 2 ||
        j->max_class <= 2)
        return gcRteTurnNone;
    if (kind == gcRteTurnKeepLeft && j->left_ramps > 0 && j->right_ramps == 0)
        return gcRteTurnKeepRight;
    if (kind == gcRteTurnKeepRight && j->right_ramps > 0 && j->left_ramps == 0)
        return gcRteTurnKeepLeft;
    return gcRteTurnNone;
}
