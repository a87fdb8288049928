// The track conversion's path store: shared path nodes, the address-ordered free-node tree,
// the compaction of the node area and the writing of the chosen path into the route.

#include "UNT/MDB/track/mdb_TrkPath.h"

#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/guidance/mdb_RteGuidanceRecords.h"
#include "UNT/MDB/route/mdb_RteCalc.h"

#include <cstdlib>
#include <cstring>

namespace
{

using FreeNode = _trk_path_free_node;

// Only the low five bits of a maneuver decide whether create_new_path may merge a node: 32 has
// them all clear and counts as straight, 33 does not.
constexpr std::uint8_t kPathTurnMask = 31;
constexpr std::uint8_t kPathUTurn = 4;

// The child on a side: -1 lower, +1 higher.
FreeNode*& PathChild(FreeNode* n, int side)
{
    // Returns the link itself, so callers can assign through it and treat both sides with one
    // piece of code.
    return side < 0 ? n->lower : n->higher;
}

// Where the subtree at path[i] hangs: its parent's link on the recorded side, or the root.
FreeNode*& PathSlot(trk_free_avl_avl* tree, FreeNode** path, const int* sides, int i)
{
    // With i equal to the path's length this is the slot of the node just below the recorded path,
    // which is how the removal unlinks a node it has not recorded.
    return i == 0 ? tree->root : PathChild(path[i - 1], sides[i - 1]);
}

void PathClear(_trk_path_node_id* node)
{
    std::memset(node, 0, sizeof *node);
}

std::uint32_t PathLink(const _trk_path_node_id& n)
{
    // The link is 24 bits wide, split 16 and 8: 0x123456 is stored as 0x3456 and 0x12. The setters
    // drop whatever lies above bit 23.
    return n.link_id_lo | std::uint32_t{n.link_id_hi} << 16;
}

void PathSetLink(_trk_path_node_id& n, std::uint32_t link)
{
    n.link_id_lo = static_cast<std::uint16_t>(link);
    n.link_id_hi = static_cast<std::uint8_t>(link >> 16);
}

void PathSetNode(_trk_path_node_id& n, std::uint32_t node)
{
    n.node_id_lo = static_cast<std::uint16_t>(node);
    n.node_id_hi = static_cast<std::uint8_t>(node >> 16);
}

// A route node's fields in the path node layout.
_trk_path_node_id PathFromRoute(const MDB_rte_node_id_type& r)
{
    // refs and older stay zero here; trk_path_append sets both when the node joins a path.
    _trk_path_node_id n{};
    n.map_id = r.map_id;
    n.link_id_lo = r.link_id_lo;
    n.link_id_hi = r.link_id_hi;
    n.maneuver = r.spare_a;
    n.node_id_lo = r.node_ofs_lo;
    n.node_id_hi = r.node_ofs_hi;
    n.flags = r.flags;
    n.length = r.length;
    n.time = r.time;
    n.fuel = r.fuel;
    n.posn = r.posn;
    n.elev = static_cast<std::int16_t>(r.elev);
    std::memcpy(n.spare, r.spare_c, sizeof n.spare);
    n.link_extra = r.hist_delta;
    return n;
}

// A node the store makes itself on the start record's link.
_trk_path_node_id PathMade(const MDB_rte_goal_type& start, const scposn_type& at, std::uint8_t kind)
{
    _trk_path_node_id n{};
    n.map_id = start.map_id;
    PathSetLink(n, start.link_id);
    PathSetNode(n, gcTrkNone24);
    n.maneuver = kind;
    n.posn = at;
    n.elev = gcTrkNoElevation;
    return n;
}

// The visit of a marked position: arrival where the path is, arrival at the mark, start again.
int PathVisit(trk_wa_t* wa, std::uint8_t** fp, std::uint32_t* fb, trk_path_head_t* head,
              _trk_path_node_id at, const scposn_type& mark)
{
    // The leg node already carries this length and time. The three nodes of the visit must not add
    // them to the route's totals again.
    at.length = at.time = 0;
    const scposn_type here = at.posn;
    at.maneuver = gcTrkTurnArrival;
    int st = trk_path_append(wa, fp, fb, head, at);
    at.posn = mark;
    if (st == 0)
        st = trk_path_append(wa, fp, fb, head, at);
    at.posn = here;
    at.maneuver = gcTrkTurnStart;
    if (st == 0)
        st = trk_path_append(wa, fp, fb, head, at);
    return st;
}

// The rank of the greatest free node below the address (0: none), or -1 for a tree deeper
// than the stacks.
std::int64_t PathRankBelow(const trk_free_avl_avl* tree, const void* address)
{
    // Needs the ranks defrag_paths has just assigned. They count from 1 in address order, so the
    // result is also the number of free nodes below the address: with free records 2, 5 and 9,
    // record 7 gives 2.
    std::int64_t best = 0;
    const FreeNode* n = tree->root;
    for (std::uint32_t depth = 0; n != nullptr; ++depth)
    {
        if (depth == gcTrkTreeDepth)
            return -1;
        if (static_cast<const void*>(n) < address)
        {
            // A candidate only: a greater free node may still lie below the address on the higher
            // side, and a later hit replaces this one.
            best = n->rank;
            n = n->higher;
        }
        else
            n = n->lower;
    }
    return best;
}

// The in-order walk's next node (null at the end), or sets *damaged when the stack would
// overflow.
FreeNode* PathWalkNext(trk_free_avl_stack* s, FreeNode* from, bool* damaged)
{
    // Stacks the node and its chain of lower children, then pops the smallest. A walk starts with
    // an empty stack and the root, then passes the higher child of the node last returned; a null
    // child just pops the next waiting ancestor.
    for (FreeNode* n = from; n != nullptr; n = n->lower)
    {
        if (s->top == gcTrkTreeDepth)
        {
            *damaged = true;
            return nullptr;
        }
        s->entries[s->top++] = n;
    }
    return s->top == 0 ? nullptr : s->entries[--s->top];
}

} // namespace

FreeNode* trk_free_avl_balance(FreeNode* node)
{
    // The balance is the height of the higher side minus that of the lower one. The heavy side's
    // child must exist, and the caller must hang the returned root into the slot the node had.
    const int side = node->bal < 0 ? -1 : 1;
    FreeNode* child = PathChild(node, side);
    if (child->bal != -side)
    {
        // Single rotation: the child rises.
        PathChild(node, side) = PathChild(child, -side);
        PathChild(child, -side) = node;
        // A level child occurs only after a removal. The subtree then keeps its height, and the
        // nonzero balance left in the new root tells trk_free_avl_remove to stop: node +2 and
        // child 0 become node +1 and child -1.
        if (child->bal == 0)
        {
            child->bal = static_cast<std::int8_t>(-side);
            node->bal = static_cast<std::int8_t>(side);
        }
        else
            child->bal = node->bal = 0;
        return child;
    }
    // Double rotation: the child's inner child rises.
    FreeNode* mid = PathChild(child, -side);
    PathChild(child, -side) = PathChild(mid, side);
    PathChild(mid, side) = child;
    PathChild(node, side) = PathChild(mid, -side);
    PathChild(mid, -side) = node;
    // The middle node's children are shared out between the other two, and the one given the
    // shorter child leans away from it. With side +1 and a middle balance of +1, node ends at -1
    // and child at 0.
    node->bal = static_cast<std::int8_t>(mid->bal == side ? -side : 0);
    child->bal = static_cast<std::int8_t>(mid->bal == -side ? side : 0);
    mid->bal = 0;
    return mid;
}

int trk_free_avl_insert(trk_free_avl_avl* tree, FreeNode* node)
{
    // The node must not be in the tree already, as the descent does not look for an equal address.
    node->lower = node->higher = nullptr;
    node->bal = 0;
    node->rank = 0;
    if (tree->root == nullptr)
    {
        tree->root = node;
        return 0;
    }
    // The deepest node with a balance on the way, the slot it hangs in, and the sides taken
    // below it as bits.
    FreeNode* top = tree->root;
    FreeNode** top_slot = &tree->root;
    std::uint64_t bits = 0;
    std::uint32_t depth = 0, top_depth = 0;
    FreeNode** slot = &tree->root;
    for (FreeNode* n = tree->root; n != nullptr; n = *slot)
    {
        // Checked before anything is linked, so a failure leaves the tree as it was. It also keeps
        // the shift below within the 64 bits.
        if (depth == gcTrkTreeDepth)
            return 1;
        if (n->bal != 0)
        {
            // Only this node can reach a balance of 2: those below it are level and merely tip to
            // one side, and those above it keep their heights, since it either becomes level or is
            // rotated back. One rotation is therefore enough.
            top = n;
            top_slot = slot;
            top_depth = depth;
        }
        const bool higher = node > n;
        if (higher)
            bits |= std::uint64_t{1} << depth;
        slot = higher ? &n->higher : &n->lower;
        ++depth;
    }
    *slot = node;
    FreeNode* n = top;
    // Replays the recorded sides from top down to the new node. top's balance moves by one, while
    // the level nodes below it take the side as their balance.
    for (std::uint32_t d = top_depth; n != node; ++d)
    {
        const int side = (bits >> d & 1) != 0 ? 1 : -1;
        if (n == top)
            n->bal = static_cast<std::int8_t>(n->bal + side);
        else
            n->bal = static_cast<std::int8_t>(side);
        n = PathChild(n, side);
    }
    if (top->bal == 2 || top->bal == -2)
        *top_slot = trk_free_avl_balance(top);
    return 0;
}

FreeNode* trk_free_avl_remove(trk_free_avl_avl* tree, FreeNode* node)
{
    FreeNode* path[gcTrkTreeDepth];
    int sides[gcTrkTreeDepth];
    int depth = 0;
    FreeNode* n = tree->root;
    while (n != nullptr && n != node)
    {
        if (depth == static_cast<int>(gcTrkTreeDepth))
            return nullptr;
        path[depth] = n;
        sides[depth] = node > n ? 1 : -1;
        n = PathChild(n, sides[depth]);
        ++depth;
    }
    if (n == nullptr)
        return nullptr;
    if (node->lower == nullptr && node->higher == nullptr)
        PathSlot(tree, path, sides, depth) = nullptr;
    else
    {
        // The in-order neighbour on the heavier side takes the node's place.
        const int side = node->bal < 0 ? -1 : 1;
        // The node's own index, needed again once the path has been extended down to its
        // replacement.
        const int at = depth;
        if (depth == static_cast<int>(gcTrkTreeDepth))
            return nullptr;
        path[depth] = node;
        sides[depth++] = side;
        // The side exists: the heavier one cannot be empty, and a level node that is not a leaf
        // has both children. The walk goes one step to that side, then as far as possible the
        // other way.
        FreeNode* r = PathChild(node, side);
        while (PathChild(r, -side) != nullptr)
        {
            if (depth == static_cast<int>(gcTrkTreeDepth))
                return nullptr;
            path[depth] = r;
            sides[depth++] = -side;
            r = PathChild(r, -side);
        }
        // Must come before the node's links are copied. When r is the node's direct child, this
        // writes into the node's own link, and the copy then gives r its former child instead of a
        // link to itself.
        PathChild(path[depth - 1], sides[depth - 1]) = PathChild(r, side);
        r->lower = node->lower;
        r->higher = node->higher;
        r->bal = node->bal;
        PathSlot(tree, path, sides, at) = r;
        // The rebalancing below reads this entry, so it must name the replacement and no longer
        // the removed node.
        path[at] = r;
    }
    // The recorded side of each node on the way lost one level; rebalance until a subtree
    // keeps its height.
    for (int i = depth - 1; i >= 0; --i)
    {
        FreeNode* p = path[i];
        p->bal = static_cast<std::int8_t>(p->bal - sides[i]);
        // The node was level before, so its height has not changed and nothing above is affected.
        // A balance of 0 means the subtree became shorter, and the loop goes on upwards.
        if (p->bal == 1 || p->bal == -1)
            break;
        if (p->bal != 0)
        {
            FreeNode* root = trk_free_avl_balance(p);
            PathSlot(tree, path, sides, i) = root;
            if (root->bal != 0)
                break;
        }
    }
    node->lower = node->higher = nullptr;
    node->bal = 0;
    return node;
}

int alloc_path_node(trk_wa_t* wa, std::uint8_t** free_ptr, std::uint32_t* free_bytes,
                    _trk_path_node_id** node)
{
    // Released nodes are used up before fresh space. The root is taken because it is found without
    // a search.
    if (wa->free_tree.root != nullptr)
    {
        FreeNode* root = wa->free_tree.root;
        if (trk_free_avl_remove(&wa->free_tree, root) != root)
            return 1;
        --wa->free_cnt;
        *node = reinterpret_cast<_trk_path_node_id*>(root);
    }
    else
    {
        ++wa->fresh_cnt;
        if (*free_bytes < gcMdbRteNodeSize)
            return 2;
        *node = reinterpret_cast<_trk_path_node_id*>(*free_ptr);
        *free_ptr += gcMdbRteNodeSize;
        *free_bytes -= gcMdbRteNodeSize;
    }
    // Fresh space can hold old bytes too, as a compaction lowers the free pointer without wiping
    // what lies behind it.
    PathClear(*node);
    return 0;
}

int trk_path_append(trk_wa_t* wa, std::uint8_t** free_ptr, std::uint32_t* free_bytes,
                    trk_path_head_t* head, const _trk_path_node_id& fields)
{
    _trk_path_node_id* node = nullptr;
    if (const int st = alloc_path_node(wa, free_ptr, free_bytes, &node); st != 0)
        return st;
    *node = fields;
    // The fields may be copied from another node, so both chain fields are set here. refs counts
    // newer nodes only; a head pointing at this node is not counted.
    node->refs = 0;
    node->older = trk_node_offset(wa, head->newest);
    // The head must still point at the former newest node here. After a failed allocation the head
    // and its path are unchanged.
    if (head->newest != nullptr)
        ++head->newest->refs;
    head->newest = node;
    return 0;
}

int delete_path(trk_wa_t* wa, trk_path_head_t* head)
{
    _trk_path_node_id* n = head->newest;
    head->newest = nullptr;
    // Stops at the first node another path still builds on. With B and D both on A, and C on B,
    // deleting the path of C releases C and B, lowers A's refs from 2 to 1 and ends there.
    while (n != nullptr && n->refs == 0)
    {
        // Read first, because clearing the node and putting it into the tree overwrite the link.
        _trk_path_node_id* older = trk_node_at(wa, n->older);
        PathClear(n);
        if (trk_free_avl_insert(&wa->free_tree, reinterpret_cast<FreeNode*>(n)) != 0)
            return 1;
        ++wa->free_cnt;
        n = older;
        if (n != nullptr)
            --n->refs;
    }
    return 0;
}

int defrag_paths(trk_wa_t* wa, std::uint8_t** free_ptr, std::uint32_t* free_bytes,
                 trk_path_head_t* old_set, std::uint32_t old_mask, trk_path_head_t* new_set,
                 std::uint32_t new_mask)
{
    // Ranks in address order.
    bool damaged = false;
    trk_free_avl_stack* s = &wa->free_stack;
    s->top = 0;
    std::uint32_t rank = 0;
    for (FreeNode* n = PathWalkNext(s, wa->free_tree.root, &damaged); n != nullptr;
         n = PathWalkNext(s, n->higher, &damaged))
        n->rank = ++rank;
    // The count also catches a tree that has lost or gained nodes without becoming too deep.
    // Nothing but ranks has been written so far.
    if (damaged || rank != wa->free_cnt)
        return 1;
    if (rank == 0)
        return 0;
    // Every pointer to a live node lowered by the free nodes below it.
    const auto lowered = [wa](_trk_path_node_id* p, bool* bad) -> _trk_path_node_id*
    {
        if (p == nullptr)
            return nullptr;
        const std::int64_t below = PathRankBelow(&wa->free_tree, p);
        if (below < 0)
        {
            *bad = true;
            return p;
        }
        // The subtraction counts in whole nodes: with free records 2 and 5, a pointer to record 7
        // becomes record 5.
        return p - below;
    };
    std::uint8_t* const area = wa->route_end;
    bool bad = false;
    for (std::uint32_t i = 0; i < gcTrkHeads; ++i)
    {
        // A live head whose mask bit is clear keeps its old address, which no longer fits after
        // the move. A head must be passed only once, or it would be lowered twice.
        if ((old_mask >> i & 1) != 0)
            old_set[i].newest = lowered(old_set[i].newest, &bad);
        if ((new_mask >> i & 1) != 0)
            new_set[i].newest = lowered(new_set[i].newest, &bad);
    }
    // All links are changed while the nodes are still in place, since the ranks are looked up by
    // the old addresses.
    for (std::uint8_t* at = area; at < *free_ptr; at += gcMdbRteNodeSize)
    {
        auto* n = reinterpret_cast<_trk_path_node_id*>(at);
        n->older = trk_node_offset(wa, lowered(trk_node_at(wa, n->older), &bad));
    }
    if (bad)
        return 1;
    // The live stretches between the free nodes close up, each moved once; the next free
    // node is found before the stretch below it is moved.
    s->top = 0;
    std::uint8_t* to = nullptr;
    FreeNode* f = PathWalkNext(s, wa->free_tree.root, &damaged);
    while (f != nullptr)
    {
        FreeNode* next = PathWalkNext(s, f->higher, &damaged);
        if (damaged)
            return 1;
        std::uint8_t* from = reinterpret_cast<std::uint8_t*>(f) + gcMdbRteNodeSize;
        // For eight records with 2 and 5 free, records 3 and 4 move to 2 and 3, then 6 and 7 move
        // to 4 and 5. Neighbouring free nodes give an empty stretch.
        std::uint8_t* until = next != nullptr ? reinterpret_cast<std::uint8_t*>(next) : *free_ptr;
        if (to == nullptr)
            to = reinterpret_cast<std::uint8_t*>(f);
        // Source and target can overlap, hence memmove. The writing ends below the next free node,
        // so the tree nodes still waiting on the stack stay readable.
        std::memmove(to, from, static_cast<std::size_t>(until - from));
        to += until - from;
        f = next;
    }
    const std::uint32_t freed = rank * gcMdbRteNodeSize;
    *free_ptr -= freed;
    *free_bytes += freed;
    // The free records go back to fresh space and may already be overwritten, so the tree is
    // dropped as a whole and not emptied node by node.
    wa->fresh_cnt -= rank;
    wa->free_cnt = 0;
    wa->free_tree.root = nullptr;
    return 0;
}

int create_new_path(trk_wa_t* wa, std::uint8_t** free_ptr, std::uint32_t* free_bytes,
                    trk_path_head_t* head, MDB_rte_type* leg, std::int32_t cos_lat,
                    const scposn_type* marked)
{
    const MDB_rte_goal_type& start = wa->search_wa->start_goal;
    MDB_rte_node_id_type* nodes = leg->nodes;
    const std::uint32_t count = leg->node_count;
    // Positions of the map jumps.
    for (std::uint32_t i = 0, jump = 0; i < count && jump < leg->map_change_count; ++i)
        if (mdb_rte_node_ofs(&nodes[i]) == gcTrkNone24)
        {
            // The leg's own nodes are changed: the first node without an offset gets the first
            // jump's position, the second the second. This comes before the search for the mark,
            // which measures these positions.
            MDB_rte_jump_type j;
            std::memcpy(&j, &leg->map_changes[jump++], sizeof j);
            nodes[i].posn = j.position;
        }
    // count means no visit, as the loop over the leg's nodes never reaches it.
    std::uint32_t mark_node = count;
    if (marked != nullptr && count != 0)
    {
        // Of equally near nodes the first one wins. The distance is taken from the entry before
        // the mark, so marked must not point at the first element of its array.
        std::uint32_t best = 0xFFFFFFFF;
        for (std::uint32_t i = 0; i < count; ++i)
            if (const std::uint32_t d = MDB_flat_dist(&nodes[i].posn, marked - 1); d < best)
            {
                best = d;
                mark_node = i;
            }
    }
    _trk_path_node_id joint = PathMade(start, start.posn, gcTrkTurnStart);
    joint.length = leg->first_length;
    joint.time = leg->first_time;
    joint.fuel = leg->first_fuel;
    if (head->newest != nullptr)
    {
        const _trk_path_node_id* last = head->newest;
        // Goes back over nodes without length, such as those of a visit, to find where the path
        // came from. The oldest node is taken even without length, and the guard ends a chain that
        // runs in a circle.
        for (std::uint32_t guard = 0; last->length == 0 && last->older != 0 && guard < 0xFFFFFF;
             ++guard)
            last = trk_node_at(wa, last->older);
        const scposn_type next =
            leg->first_length != 0 && count != 0 ? nodes[0].posn : head->end_goal.posn;
        joint.maneuver = 0;
        // Two equal positions have no direction, so the joint then stays without a maneuver.
        if (!(last->posn == start.posn) && !(next == start.posn))
        {
            const std::uint8_t in = mdb_cmpt_angle(start.posn.lon - last->posn.lon,
                                                   start.posn.lat - last->posn.lat, cos_lat);
            const std::uint8_t out =
                mdb_cmpt_angle(next.lon - start.posn.lon, next.lat - start.posn.lat, cos_lat);
            // The difference wraps at 256, so one comparison covers the range 112 to 144. With in
            // 10 and out 138, -128 - 112 = -240 becomes 16, a U-turn; with 100 and 90 the result
            // is 154, none.
            if (static_cast<std::uint8_t>(in - out - 112) <= 32)
                joint.maneuver = kPathUTurn;
        }
    }
    if (int st = trk_path_append(wa, free_ptr, free_bytes, head, joint); st != 0)
        return st;
    if (marked != nullptr && count == 0)
    {
        _trk_path_node_id at = PathMade(start, head->end_goal.posn, 0);
        if (int st = PathVisit(wa, free_ptr, free_bytes, head, at, *marked); st != 0)
            return st;
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const _trk_path_node_id n = PathFromRoute(nodes[i]);
        // Read anew for each node, as appends and the visit move it. The joint was appended by
        // this call, so a merge never changes a node shared with an older path.
        _trk_path_node_id* made = head->newest;
        if ((n.maneuver & kPathTurnMask) == 0 && PathLink(n) == PathLink(*made))
        {
            // The earlier node keeps its position and node id and takes on the sums: lengths 120
            // and 80 become one node of 200.
            made->length += n.length;
            made->time += n.time;
            made->fuel += n.fuel;
            made->elev = gcTrkNoElevation;
            made->link_extra = 0;
        }
        else if (int st = trk_path_append(wa, free_ptr, free_bytes, head, n); st != 0)
            return st;
        // Uses the leg node itself, so the visit is placed at its position even when the node was
        // merged into the one before.
        if (i == mark_node)
            if (int st = PathVisit(wa, free_ptr, free_bytes, head, n, *marked); st != 0)
                return st;
    }
    return 0;
}

int cmp_node_pars(const void* a, const void* b)
{
    const std::uint32_t x = static_cast<const _trk_path_node_id*>(a)->older;
    const std::uint32_t y = static_cast<const _trk_path_node_id*>(b)->older;
    // Compared and not subtracted, because an unsigned difference turned into an int could have
    // the wrong sign.
    return x > y ? -1 : x < y ? 1 : 0;
}

void update_converted_rte(trk_wa_t* wa, std::uint8_t* area_end, trk_path_head_t* head)
{
    std::uint8_t* const area = wa->route_end;
    const auto records = static_cast<std::uint32_t>((area_end - area) / gcMdbRteNodeSize);
    // From here on refs only marks the nodes of the chosen path; the counts of sharing are gone.
    for (std::uint8_t* at = area; at < area_end; at += gcMdbRteNodeSize)
        reinterpret_cast<_trk_path_node_id*>(at)->refs = 0;
    // Sequence numbers from the newest; a chain longer than the area (a damaged one) stops.
    std::uint32_t seq = 0;
    for (_trk_path_node_id* n = head->newest; n != nullptr && seq < records;)
    {
        // The older link must be read before the sequence number replaces it. For a path A, B, C
        // with C newest, C gets 1, B 2 and A 3, so highest first is the order of travel.
        _trk_path_node_id* older = trk_node_at(wa, n->older);
        n->older = ++seq;
        n->refs = 1;
        n = older;
    }
    for (std::uint8_t* at = area; at < area_end; at += gcMdbRteNodeSize)
    {
        auto* n = reinterpret_cast<_trk_path_node_id*>(at);
        // Nodes off the path still hold a link in this field, which would sort them among the
        // path's nodes. Zero puts them behind, since sequence numbers start at 1.
        if (n->refs == 0)
            n->older = 0;
    }
    head->newest = nullptr;
    // The records change places, so pointers held by other heads and the links of the free tree no
    // longer fit the area afterwards.
    std::qsort(area, records, gcMdbRteNodeSize, cmp_node_pars);
    MDB_rte_type* route = wa->route;
    for (std::uint32_t i = 0; i < seq; ++i)
    {
        // A copy, because the route node is written over the same record.
        const auto p = *reinterpret_cast<const _trk_path_node_id*>(area + i * gcMdbRteNodeSize);
        MDB_rte_node_id_type r{};
        r.map_id = p.map_id;
        r.link_id_lo = p.link_id_lo;
        r.link_id_hi = p.link_id_hi;
        r.spare_a = p.maneuver;
        r.node_ofs_lo = p.node_id_lo;
        r.node_ofs_hi = p.node_id_hi;
        r.flags = p.flags;
        r.length = p.length;
        r.time = p.time;
        r.fuel = p.fuel;
        r.elev = static_cast<std::uint16_t>(p.elev);
        std::memcpy(r.spare_c, p.spare, sizeof r.spare_c);
        r.hist_delta = p.link_extra;
        r.posn = p.posn;
        std::memcpy(area + i * gcMdbRteNodeSize, &r, sizeof r);
        // Added to what the route already holds, so a route with earlier nodes keeps their share
        // of the totals.
        route->length += r.length;
        route->time += r.time;
        ++route->node_count;
        // The route's end moves past each node written, while area keeps the start for the
        // indexing. Records behind the path's nodes fall outside the route.
        wa->route_end += gcMdbRteNodeSize;
        wa->free_bytes -= gcMdbRteNodeSize;
    }
}
