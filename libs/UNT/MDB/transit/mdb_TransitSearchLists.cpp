/*
 * Keeps the search's entries in order without allocating: links, balances and heap positions are
 * fields of the entries themselves. The closed list is an AVL tree by key. The open list joins
 * such a tree to a binary heap by priority, so an entry can be found by key and the cheapest taken
 * at once; its insert and remove change both together. Both lists use the same left and right
 * fields, so an entry may be in only one list at a time. rte_multimodal_insert_open_entry builds
 * on both to settle duplicates.
 */
#include "UNT/MDB/transit/mdb_TransitSearchLists.h"

#include <cstddef>

namespace
{
using Entry_t = _rte_multi_entry_type;

// Where each tree keeps an entry's balance: the closed list in the estimate field, the open
// list's key tree in a field of its own, the estimate being the priority there.
struct ClosedBalance_t
{
    // The balance is signed and the field is not, hence the casts both ways: -1 is stored as
    // 0xFFFF and read back as -1. Closing an entry overwrites its estimate, so
    // rte_multi_entry_cheaper has no meaning for closed entries.
    static int Get(const Entry_t* e) { return static_cast<std::int16_t>(e->estimate); }
    static void Set(Entry_t* e, int balance)
    {
        e->estimate = static_cast<std::uint16_t>(static_cast<std::int16_t>(balance));
    }
};
struct OpenBalance_t
{
    static int Get(const Entry_t* e) { return e->open_balance; }
    static void Set(Entry_t* e, int balance) { e->open_balance = balance; }
};

// The key order, inlined into the trees' descents.
inline int MmCompare(std::uint8_t compare_pred, const Entry_t* a, const Entry_t* b)
{
    // node_key leads the order so that the entries of one node are neighbours in the tree, which
    // rte_multimodal_clist_find_first_node and its successor rely on.
    if (a->node_key != b->node_key)
        return a->node_key < b->node_key ? -1 : 1;
    if (a->via_id != b->via_id)
        return a->via_id < b->via_id ? -1 : 1;
    const std::uint32_t ka = rte_multi_get_flag(a, gcRteMultiKind);
    const std::uint32_t kb = rte_multi_get_flag(b, gcRteMultiKind);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    // With compare_pred the predecessor's node belongs to the key, and no predecessor sorts first.
    // It is read through pred at comparison time, so a predecessor must stay allocated, its
    // node_key unchanged, while its children are in such a tree.
    if (!compare_pred || a->pred == b->pred)
        return 0;
    if (!a->pred || !b->pred)
        return a->pred ? 1 : -1;
    if (a->pred->node_key != b->pred->node_key)
        return a->pred->node_key < b->pred->node_key ? -1 : 1;
    return 0;
}

// Returns the link itself, so callers can hang a subtree there, and the flag lets one body serve
// both mirror cases.
Entry_t*& MmListChild(Entry_t* e, bool right)
{
    return right ? e->right : e->left;
}

// The search of both trees: they share the key order and the child links.
Entry_t* MmListSearch(Entry_t* node, std::uint8_t compare_pred, const Entry_t* probe,
                      std::uint8_t search_type)
{
    // These keep the last node passed on each side, which are the nearest neighbours when the
    // descent ends. With 20 at the root over 10 and 30, looking above 20 goes right at the root
    // and ends with 30. UTL_AVL_EXACT can be joined to a direction: an equal key is then returned
    // first, and the neighbour only when there is none.
    Entry_t* below = nullptr;
    Entry_t* above = nullptr;
    while (node)
    {
        const int c = MmCompare(compare_pred, probe, node);
        if (c == 0 && (search_type & UTL_AVL_EXACT))
            return node;
        // An equal key is below the probe when looking above, and above it when looking below.
        if (c < 0 || (c == 0 && (search_type & UTL_AVL_BELOW)))
        {
            above = node;
            node = node->left;
        }
        else
        {
            below = node;
            node = node->right;
        }
    }
    if (search_type & UTL_AVL_BELOW)
        return below;
    return search_type & UTL_AVL_ABOVE ? above : nullptr;
}

Entry_t* MmListLeftmost(Entry_t* node)
{
    while (node && node->left)
        node = node->left;
    return node;
}

// Restores a node whose heavier side is two levels deeper and returns the subtree's new root,
// which the caller must hang in place of a. The balance of a is not read, only written; the side
// comes from right_heavy, and that child must exist.
template <class Balance> Entry_t* MmAvlRotate(Entry_t* a, bool right_heavy)
{
    Entry_t* b = MmListChild(a, right_heavy);
    const int sign = right_heavy ? 1 : -1;
    // The child leans the same way or not at all, so one rotation is enough. An even child occurs
    // only after a removal; the subtree then keeps its height, and both nodes stay off balance by
    // one.
    if (Balance::Get(b) * sign >= 0)
    {
        MmListChild(a, right_heavy) = MmListChild(b, !right_heavy);
        MmListChild(b, !right_heavy) = a;
        if (Balance::Get(b) == 0)
        {
            Balance::Set(a, sign);
            Balance::Set(b, -sign);
        }
        else
        {
            Balance::Set(a, 0);
            Balance::Set(b, 0);
        }
        return b;
    }
    // The child leans the other way, so its inner child c becomes the root. Inserting 10, 30 and
    // 20 leads here: a is 10, b is 30, and c, 20, ends above both.
    Entry_t* c = MmListChild(b, !right_heavy);
    MmListChild(b, !right_heavy) = MmListChild(c, right_heavy);
    MmListChild(a, right_heavy) = MmListChild(c, !right_heavy);
    MmListChild(c, right_heavy) = b;
    MmListChild(c, !right_heavy) = a;
    const int cb = Balance::Get(c);
    // c's former subtrees are shared out between a and b, and the node that received the shorter
    // one leans away from it. With c even, both end at 0.
    Balance::Set(a, cb == sign ? -sign : 0);
    Balance::Set(b, cb == -sign ? sign : 0);
    Balance::Set(c, 0);
    return c;
}

// The path from the root to a node: the nodes and whether each step from them went right.
struct MmAvlPath_t
{
    // Entries have no parent link, so the way back up is recorded here. Push does not test the
    // depth: it relies on the tree being balanced, where the depth grows only with the logarithm
    // of the count.
    Entry_t* nodes[gcRteMultiClosedIterDepth];
    bool right[gcRteMultiClosedIterDepth];
    std::int32_t depth = 0;

    void Push(Entry_t* node, bool r)
    {
        nodes[depth] = node;
        right[depth] = r;
        ++depth;
    }
};

// Hangs a subtree's new root where the node at path index i hung.
void MmAvlReplace(Entry_t** root, const MmAvlPath_t& path, std::int32_t i, Entry_t* node)
{
    if (i == 0)
        *root = node;
    else
        MmListChild(path.nodes[i - 1], path.right[i - 1]) = node;
}

// The entry (its links cleared, its balance 0), or the one in the tree with an equal key.
template <class Balance>
Entry_t* MmAvlInsert(Entry_t** root, std::uint8_t compare_pred, Entry_t* entry)
{
    // Done before the search, so the entry must not be in a tree already. When an equal key is
    // found these fields are cleared all the same, which for the closed list includes the
    // estimate.
    entry->left = entry->right = nullptr;
    Balance::Set(entry, 0);
    MmAvlPath_t path;
    for (Entry_t* node = *root; node;)
    {
        const int c = MmCompare(compare_pred, entry, node);
        if (c == 0)
            return node;
        path.Push(node, c > 0);
        node = MmListChild(node, c > 0);
    }
    if (path.depth == 0)
    {
        *root = entry;
        return entry;
    }
    MmListChild(path.nodes[path.depth - 1], path.right[path.depth - 1]) = entry;
    // The subtree on the path grew by one level: walk up until a balance absorbs it.
    for (std::int32_t i = path.depth - 1; i >= 0; --i)
    {
        Entry_t* p = path.nodes[i];
        // Growth on the right adds 1, on the left takes 1. A result of 0 means the shorter side
        // caught up and the height is unchanged; 1 or -1 means this subtree grew as well, so the
        // walk goes on. At 2 or -2 a rotation brings back the height from before the insertion, so
        // one is enough.
        const int balance = Balance::Get(p) + (path.right[i] ? 1 : -1);
        Balance::Set(p, balance);
        if (balance == 0)
            break;
        if (balance == 2 || balance == -2)
        {
            MmAvlReplace(root, path, i, MmAvlRotate<Balance>(p, balance > 0));
            break;
        }
    }
    return entry;
}

// Removes the entry with the probe's key: the removed entry, or null when there is none.
template <class Balance>
Entry_t* MmAvlRemove(Entry_t** root, std::uint8_t compare_pred, const Entry_t* probe)
{
    MmAvlPath_t path;
    Entry_t* target = *root;
    while (target)
    {
        const int c = MmCompare(compare_pred, probe, target);
        if (c == 0)
            break;
        path.Push(target, c > 0);
        target = MmListChild(target, c > 0);
    }
    if (!target)
        return nullptr;
    // The target's place in the path, needed below to hang its replacement and to correct the
    // path.
    const std::int32_t at = path.depth;
    if (target->left && target->right)
    {
        // The in-order neighbour on the heavier side takes the target's place.
        const bool side = Balance::Get(target) > 0;
        path.Push(target, side);
        Entry_t* n = MmListChild(target, side);
        while (MmListChild(n, !side))
        {
            path.Push(n, !side);
            n = MmListChild(n, !side);
        }
        Entry_t* above = path.nodes[path.depth - 1];
        // This also holds when the neighbour is the target's own child: above is then the target,
        // whose link is changed just before n takes over both of the target's links. In the other
        // order n would point at itself.
        MmListChild(above, path.right[path.depth - 1]) = MmListChild(n, side);
        n->left = target->left;
        n->right = target->right;
        // n now stands where the target stood, so it takes the balance of that place. The path
        // must name n too, or the walk below would correct the removed entry instead.
        Balance::Set(n, Balance::Get(target));
        MmAvlReplace(root, path, at, n);
        path.nodes[at] = n;
    }
    else
    {
        // With at most one child, that child moves up; for a leaf both links are null and the
        // place becomes empty.
        MmAvlReplace(root, path, at, target->left ? target->left : target->right);
    }
    // The subtree on the path lost a level: walk up until a balance keeps the height.
    for (std::int32_t i = path.depth - 1; i >= 0; --i)
    {
        Entry_t* p = path.nodes[i];
        // The signs are the reverse of the insertion's. A result of 1 or -1 means the node was
        // even and keeps its height, so the walk ends; 0 means it lost a level, and its parent
        // must be corrected too.
        const int balance = Balance::Get(p) + (path.right[i] ? -1 : 1);
        Balance::Set(p, balance);
        if (balance == 1 || balance == -1)
            break;
        if (balance == 2 || balance == -2)
        {
            Entry_t* top = MmAvlRotate<Balance>(p, balance > 0);
            MmAvlReplace(root, path, i, top);
            // A root that is not even after the rotation means the height was kept. An even one
            // means the subtree is a level shorter, so a removal may need several rotations.
            if (Balance::Get(top) != 0)
                break;
        }
    }
    target->left = target->right = nullptr;
    return target;
}

Entry_t*& MmSlot(const RTE_multi_open_list_trp* list, std::uint32_t slot)
{
    // step is signed, so the slots can run down from the array's start as well as up: with step
    // -1, slot 3 is slots[-3].
    return list->slots[std::ptrdiff_t{list->step} * slot];
}

void MmHeapPlace(RTE_multi_open_list_trp* list, std::uint32_t slot, Entry_t* e)
{
    // The slot and the entry's own record of it change together, since RTE_multi_open_list_remove
    // finds the heap position through open_slot.
    MmSlot(list, slot) = e;
    e->open_slot = slot;
}

// Moves e up from the slot while it is cheaper than its parent, then puts it there.
void MmHeapUp(RTE_multi_open_list_trp* list, std::uint32_t slot, Entry_t* e)
{
    while (slot > 0)
    {
        // Slot 6 has parent 2, and slot 2 has children 5 and 6. Parents slide down into the hole
        // and e is written once at the end.
        const std::uint32_t up = (slot - 1) / 2;
        Entry_t* p = MmSlot(list, up);
        if (!rte_multi_entry_cheaper(e, p))
            break;
        MmHeapPlace(list, slot, p);
        slot = up;
    }
    MmHeapPlace(list, slot, e);
}

// Moves e down from the slot while a child is cheaper, then puts it there.
void MmHeapDown(RTE_multi_open_list_trp* list, std::uint32_t slot, Entry_t* e)
{
    const std::uint32_t n = list->count;
    for (;;)
    {
        const std::uint32_t l = 2 * slot + 1;
        if (l >= n)
            break;
        std::uint32_t c = l;
        // The cheaper child must be the one to move up, or it would end below a dearer sibling.
        // The last parent may have no right child, hence the range test.
        if (l + 1 < n && rte_multi_entry_cheaper(MmSlot(list, l + 1), MmSlot(list, l)))
            c = l + 1;
        if (!rte_multi_entry_cheaper(MmSlot(list, c), e))
            break;
        MmHeapPlace(list, slot, MmSlot(list, c));
        slot = c;
    }
    MmHeapPlace(list, slot, e);
}
} // namespace

int rte_multi_entry_compare(std::uint8_t compare_pred, const _rte_multi_entry_type* a,
                            const _rte_multi_entry_type* b)
{
    return MmCompare(compare_pred, a, b);
}

// The order of the heap: the least cost plus estimate, then the lower cost, then the older
// insertion. The signed difference keeps the age right across a wrap: 0xFFFFFFFF against 1 gives
// -2, so the former still counts as older.
bool rte_multi_entry_cheaper(const _rte_multi_entry_type* a, const _rte_multi_entry_type* b)
{
    const std::uint32_t sa = std::uint32_t{a->cost} + a->estimate;
    const std::uint32_t sb = std::uint32_t{b->cost} + b->estimate;
    if (sa != sb)
        return sa < sb;
    if (a->cost != b->cost)
        return a->cost < b->cost;
    // Insertion numbers may wrap; those of entries open at once lie less than 2^31 apart.
    return static_cast<std::int32_t>(a->open_seq - b->open_seq) < 0;
}

RTE_multi_open_list_trp* RTE_multi_open_list_init(RTE_multi_open_list_trp* list)
{
    // Forgets the entries without freeing them. The slot array, step and comparison mode stay, so
    // an initialised list can be emptied this way.
    list->root = nullptr;
    list->count = 0;
    list->next_seq = 0;
    return list;
}

void rte_multimodal_olist_init(RTE_multi_open_list_trp* list, _rte_multi_entry_type** slots,
                               std::int32_t step, std::uint8_t compare_pred, std::uint8_t key_mode)
{
    list->slots = slots;
    list->step = step;
    RTE_multi_open_list_init(list);
    list->compare_pred = compare_pred;
    list->key_mode = key_mode;
}

bool RTE_multi_open_list_is_empty(const RTE_multi_open_list_trp* list)
{
    return list->count == 0;
}

_rte_multi_entry_type* RTE_multi_open_list_cheapest(const RTE_multi_open_list_trp* list)
{
    return list->count == 0 ? nullptr : MmSlot(list, 0);
}

_rte_multi_entry_type* RTE_multi_open_list_insert(RTE_multi_open_list_trp* list,
                                                  _rte_multi_entry_type* entry)
{
    Entry_t* present = MmAvlInsert<OpenBalance_t>(&list->root, list->compare_pred, entry);
    // An equal key leaves the heap untouched and returns the entry already there; the caller must
    // compare addresses to learn whether its own went in.
    if (present != entry)
        return present;
    entry->open_seq = list->next_seq++;
    // The new entry starts in the first unused slot, so the slot array must have room for one
    // more.
    MmHeapUp(list, list->count++, entry);
    return entry;
}

void RTE_multi_open_list_remove(RTE_multi_open_list_trp* list, _rte_multi_entry_type* entry)
{
    // The entry must be in this list: the tree is searched by its key and the heap entered at its
    // open_slot, and its key must not have changed since the insertion.
    MmAvlRemove<OpenBalance_t>(&list->root, list->compare_pred, entry);
    const std::uint32_t slot = entry->open_slot;
    Entry_t* last = MmSlot(list, --list->count);
    // The entry was in the last slot, so the smaller count has already removed it and there is no
    // hole to fill.
    if (last == entry)
        return;
    // The last entry fills the hole, moving up or down to where its priority belongs.
    if (slot > 0 && rte_multi_entry_cheaper(last, MmSlot(list, (slot - 1) / 2)))
        MmHeapUp(list, slot, last);
    else
        MmHeapDown(list, slot, last);
}

// The old entry goes first because the insertion would refuse an equal key. The new one gets a
// fresh insertion number, so it ranks as the youngest among entries of equal priority.
_rte_multi_entry_type* rte_multimodal_olist_swap(RTE_multi_open_list_trp* list,
                                                 _rte_multi_entry_type* entry,
                                                 _rte_multi_entry_type* old)
{
    RTE_multi_open_list_remove(list, old);
    return RTE_multi_open_list_insert(list, entry);
}

_rte_multi_entry_type* RTE_multi_open_list_search(const RTE_multi_open_list_trp* list,
                                                  const _rte_multi_entry_type* probe,
                                                  std::uint8_t search_type)
{
    return MmListSearch(list->root, list->compare_pred, probe, search_type);
}

_rte_multi_entry_type* RTE_multi_open_list_search_least(const RTE_multi_open_list_trp* list)
{
    return MmListLeftmost(list->root);
}

void RTE_multi_open_list_init_iter(RTE_multi_open_list_iter* it,
                                   const RTE_multi_open_list_trp* list)
{
    it->list = list;
    it->cur = nullptr;
}

void RTE_multi_open_list_start_iter_least(RTE_multi_open_list_iter* it)
{
    it->cur = MmListLeftmost(it->list->root);
}

_rte_multi_entry_type* RTE_multi_open_list_get_iter(const RTE_multi_open_list_iter* it)
{
    return it->cur;
}

void RTE_multi_open_list_incr_iter(RTE_multi_open_list_iter* it)
{
    // Each step searches again from the root by the current entry's key, so the list may change
    // between steps as long as that entry stays readable with its key intact.
    if (it->cur)
        it->cur = MmListSearch(it->list->root, it->list->compare_pred, it->cur, UTL_AVL_ABOVE);
}

RTE_multi_closed_list_avl* RTE_multi_closed_list_init(RTE_multi_closed_list_avl* list)
{
    list->root = nullptr;
    return list;
}

void rte_multimodal_clist_init(RTE_multi_closed_list_avl* list, std::uint8_t compare_pred,
                               std::uint8_t key_mode)
{
    RTE_multi_closed_list_init(list);
    list->compare_pred = compare_pred;
    list->key_mode = key_mode;
}

bool RTE_multi_closed_list_is_empty(const RTE_multi_closed_list_avl* list)
{
    return list->root == nullptr;
}

// The node must be two levels out of balance, and the caller has to hang the returned root in its
// place.
_rte_multi_entry_type* RTE_multi_closed_list_balance(_rte_multi_entry_type* node)
{
    return MmAvlRotate<ClosedBalance_t>(node, ClosedBalance_t::Get(node) > 0);
}

_rte_multi_entry_type* RTE_multi_closed_list_insert(RTE_multi_closed_list_avl* list,
                                                    _rte_multi_entry_type* entry)
{
    return MmAvlInsert<ClosedBalance_t>(&list->root, list->compare_pred, entry);
}

// The removal goes by key, so the entry taken out and returned may be another than the probe.
_rte_multi_entry_type* RTE_multi_closed_list_remove(RTE_multi_closed_list_avl* list,
                                                    const _rte_multi_entry_type* probe)
{
    return MmAvlRemove<ClosedBalance_t>(&list->root, list->compare_pred, probe);
}

_rte_multi_entry_type* RTE_multi_closed_list_search(const RTE_multi_closed_list_avl* list,
                                                    const _rte_multi_entry_type* probe,
                                                    std::uint8_t search_type)
{
    return MmListSearch(list->root, list->compare_pred, probe, search_type);
}

_rte_multi_entry_type* RTE_multi_closed_list_search_least(const RTE_multi_closed_list_avl* list)
{
    return MmListLeftmost(list->root);
}

_rte_multi_entry_type* RTE_multi_closed_list_search_greatest(const RTE_multi_closed_list_avl* list)
{
    Entry_t* node = list->root;
    while (node && node->right)
        node = node->right;
    return node;
}

void RTE_multi_closed_list_start_iter(RTE_multi_closed_list_iter* it,
                                      const RTE_multi_closed_list_avl* list,
                                      const _rte_multi_entry_type* probe, std::uint8_t search_type)
{
    // The stack holds the nodes from the root to the current entry, and bit i of path tells
    // whether the step from stack[i] went right. A depth of -1 is the end. An insertion or removal
    // may rotate nodes and make the stack wrong, so the iterator must then be started again.
    it->list = list;
    it->path = 0;
    it->depth = -1;
    const Entry_t* want = probe ? MmListSearch(list->root, list->compare_pred, probe, search_type)
                                : MmListLeftmost(list->root);
    if (!want)
        return;
    // The path from the root to the entry found.
    for (Entry_t* node = list->root; node && it->depth + 1 < gcRteMultiClosedIterDepth;)
    {
        it->stack[++it->depth] = node;
        const int c = MmCompare(list->compare_pred, want, node);
        if (c == 0)
            return;
        if (c > 0)
            it->path |= std::uint64_t{1} << it->depth;
        else
            it->path &= ~(std::uint64_t{1} << it->depth);
        node = MmListChild(node, c > 0);
    }
    it->depth = -1;
}

_rte_multi_entry_type* RTE_multi_closed_list_get_iter(const RTE_multi_closed_list_iter* it)
{
    return it->depth < 0 ? nullptr : it->stack[it->depth];
}

void RTE_multi_closed_list_incr_iter(RTE_multi_closed_list_iter* it)
{
    if (it->depth < 0)
        return;
    // With 20 over 10 and 30, starting at 10: it has no right child, so the walk goes up to 20,
    // whose bit is clear, and stops. From 20 it steps right to 30 and sets the bit. From 30 it
    // climbs past 20, already visited, to depth -1.
    Entry_t* node = it->stack[it->depth];
    if (node->right)
    {
        // Down the right subtree to its least entry.
        for (node = node->right; node; node = node->left)
        {
            if (it->depth + 1 >= gcRteMultiClosedIterDepth)
            {
                it->depth = -1;
                return;
            }
            // Only the first step goes right; the ones after it go left and must clear the bit an
            // earlier path may have left at that depth.
            if (node == it->stack[it->depth]->right)
                it->path |= std::uint64_t{1} << it->depth;
            else
                it->path &= ~(std::uint64_t{1} << it->depth);
            it->stack[++it->depth] = node;
        }
        return;
    }
    // Up while the path came from the right.
    do
        --it->depth;
    while (it->depth >= 0 && (it->path >> it->depth & 1));
}

_rte_multi_entry_type* rte_multimodal_clist_find_first_node(const RTE_multi_closed_list_avl* list,
                                                            std::uint32_t node_key)
{
    // A zeroed probe has via_id 0, kind 0 and no predecessor, so it sorts before the node's other
    // entries. Looking for an equal or greater key finds the node's first entry, or one of a later
    // node, which the key test turns into null.
    Entry_t probe{};
    probe.node_key = node_key;
    Entry_t* found =
        MmListSearch(list->root, list->compare_pred, &probe, UTL_AVL_EXACT | UTL_AVL_ABOVE);
    return found && found->node_key == node_key ? found : nullptr;
}

_rte_multi_entry_type* rte_multimodal_clist_find_next_node(const RTE_multi_closed_list_avl* list,
                                                           std::uint32_t node_key,
                                                           const _rte_multi_entry_type* entry)
{
    if (!entry)
        return rte_multimodal_clist_find_first_node(list, node_key);
    // The entry serves only as a key from which to look above, and an entry of another node ends
    // the walk.
    if (entry->node_key != node_key)
        return nullptr;
    Entry_t* next = MmListSearch(list->root, list->compare_pred, entry, UTL_AVL_ABOVE);
    return next && next->node_key == node_key ? next : nullptr;
}

int rte_multimodal_insert_open_entry(rte_multimodal_lists_type* lists, _rte_multi_entry_type* entry)
{
    // A state already closed in this direction is never reopened, even by a cheaper entry. Where
    // the answer is 0 the new entry has been freed, so the caller must not use it again.
    if (RTE_multi_closed_list_search(&lists->closed, entry, UTL_AVL_EXACT))
    {
        mdb_blk_heap_free(lists->heap, entry);
        return 0;
    }
    Entry_t* present = RTE_multi_open_list_insert(&lists->open, entry);
    if (present == entry)
        return 1;
    // The newcomer replaces the open entry only when it costs less, or the same with less time
    // elapsed. On a full tie the one already there stays.
    if (entry->cost < present->cost ||
        (entry->cost == present->cost && entry->elapsed < present->elapsed))
    {
        rte_multimodal_olist_swap(&lists->open, entry, present);
        if (Entry_t* pred = present->pred)
        {
            // The replaced entry no longer counts as a child of its predecessor, which lets
            // rte_multi_prune_dead_end free that one once none are left. A saturated count has
            // lost the true number, so it is left as it is, and a 0 is not taken below zero. The
            // new entry is not counted here.
            const std::uint32_t children = rte_multi_get_flag(pred, gcRteMultiOpenChildren);
            if (children >= 1 && children < gcRteMultiChildrenSaturated)
                rte_multi_set_flag(pred, gcRteMultiOpenChildren, children - 1);
        }
        // Freed only after it has left the list and its pred has been read.
        mdb_blk_heap_free(lists->heap, present);
        return 1;
    }
    mdb_blk_heap_free(lists->heap, entry);
    return 0;
}
