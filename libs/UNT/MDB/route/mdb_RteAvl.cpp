#include "UNT/MDB/route/mdb_RteAvl.h"

namespace
{
_RTE_free_entry_t* RteAvlAt(const RTE_free_entry_avl* tree, std::uint32_t offset)
{
    if (offset == 0)
        return nullptr;
    return reinterpret_cast<_RTE_free_entry_t*>(tree->heap->buffer + offset);
}

std::uint32_t RteAvlOffset(const RTE_free_entry_avl* tree, const void* entry)
{
    return static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(entry) - tree->heap->buffer);
}

std::uint32_t RteAvlKey(const RTE_free_entry_avl* tree, std::uint32_t offset)
{
    return offset / tree->heap->block_size;
}

// A key's block as a range of offsets, so that a node's offset is placed against the key by two
// comparisons rather than by dividing it: -1 when the node lies below the key's block, 0 within
// it, +1 above it.
struct RteAvlBlock_t
{
    std::uint32_t lo, hi;

    RteAvlBlock_t(const RTE_free_entry_avl* tree, std::uint32_t key)
        : lo(key * tree->heap->block_size), hi(lo + tree->heap->block_size)
    {
    }
    int Place(std::uint32_t offset) const { return offset < lo ? -1 : offset >= hi ? 1 : 0; }
};

// Inserts below the subtree at *link; sets grew when the subtree became taller. Returns the
// entry of the key's block.
std::uint32_t RteAvlInsert(RTE_free_entry_avl* tree, std::uint32_t* link, std::uint32_t entry,
                           const RteAvlBlock_t& block, bool* grew)
{
    if (*link == 0)
    {
        *link = entry;
        *grew = true;
        return entry;
    }
    _RTE_free_entry_t* node = RteAvlAt(tree, *link);
    const int place = block.Place(*link);
    if (place == 0)
    {
        *grew = false;
        return *link;
    }
    // The key goes to the side of the node opposite to where the node lies from the key.
    const int side = -place;
    const std::uint32_t found =
        RteAvlInsert(tree, side < 0 ? &node->left : &node->right, entry, block, grew);
    if (*grew)
    {
        node->balance += side;
        if (node->balance == 0)
            *grew = false;
        else if (node->balance == 2 * side)
        {
            *link = RTE_free_entry_balance(tree, *link);
            *grew = false;
        }
    }
    return found;
}

// After a subtree under the node at *link on `side` became shorter; sets shrank when the node's
// own subtree became shorter.
void RteAvlShrunk(RTE_free_entry_avl* tree, std::uint32_t* link, int side, bool* shrank)
{
    _RTE_free_entry_t* node = RteAvlAt(tree, *link);
    node->balance -= side;
    if (node->balance == -side)
        *shrank = false; // was even: the height stays
    else if (node->balance == 0)
        *shrank = true;
    else
    {
        const std::uint32_t other = side < 0 ? node->right : node->left;
        const bool evenChild = RteAvlAt(tree, other)->balance == 0;
        *link = RTE_free_entry_balance(tree, *link);
        *shrank = !evenChild;
    }
}

// Unlinks the rightmost (or leftmost) node of the subtree at *link and returns it.
std::uint32_t RteAvlTakeEnd(RTE_free_entry_avl* tree, std::uint32_t* link, int side, bool* shrank)
{
    _RTE_free_entry_t* node = RteAvlAt(tree, *link);
    std::uint32_t* next = side > 0 ? &node->right : &node->left;
    if (*next == 0)
    {
        const std::uint32_t taken = *link;
        *link = side > 0 ? node->left : node->right;
        *shrank = true;
        return taken;
    }
    const std::uint32_t taken = RteAvlTakeEnd(tree, next, side, shrank);
    if (*shrank)
        RteAvlShrunk(tree, link, side, shrank);
    return taken;
}

std::uint32_t RteAvlRemove(RTE_free_entry_avl* tree, std::uint32_t* link,
                           const RteAvlBlock_t& block, bool* shrank)
{
    if (*link == 0)
    {
        *shrank = false;
        return 0;
    }
    _RTE_free_entry_t* node = RteAvlAt(tree, *link);
    const int place = block.Place(*link);
    if (place != 0)
    {
        const int side = -place;
        const std::uint32_t removed =
            RteAvlRemove(tree, side < 0 ? &node->left : &node->right, block, shrank);
        if (*shrank)
            RteAvlShrunk(tree, link, side, shrank);
        return removed;
    }
    const std::uint32_t removed = *link;
    if (node->left == 0 || node->right == 0)
    {
        *link = node->left != 0 ? node->left : node->right;
        *shrank = true;
        return removed;
    }
    // The in-order neighbour from the taller side takes the node's place, children and balance.
    const int side = node->balance < 0 ? -1 : 1;
    std::uint32_t* from = side < 0 ? &node->left : &node->right;
    const std::uint32_t heir = RteAvlTakeEnd(tree, from, -side, shrank);
    _RTE_free_entry_t* h = RteAvlAt(tree, heir);
    h->left = node->left;
    h->right = node->right;
    h->balance = node->balance;
    *link = heir;
    if (*shrank)
        RteAvlShrunk(tree, link, side, shrank);
    return removed;
}
} // namespace

void RTE_free_entry_init(RTE_free_entry_avl* tree, mdb_blk_heap_wa_type* heap)
{
    tree->heap = heap;
    tree->root = 0;
}

bool RTE_free_entry_is_empty(const RTE_free_entry_avl* tree)
{
    return tree->root == 0;
}

_RTE_free_entry_t* RTE_free_entry_insert(RTE_free_entry_avl* tree, _RTE_free_entry_t* entry)
{
    entry->left = entry->right = 0;
    entry->balance = 0;
    bool grew = false;
    const std::uint32_t offset = RteAvlOffset(tree, entry);
    return RteAvlAt(tree, RteAvlInsert(tree, &tree->root, offset,
                                       RteAvlBlock_t(tree, RteAvlKey(tree, offset)), &grew));
}

_RTE_free_entry_t* RTE_free_entry_remove(RTE_free_entry_avl* tree, _RTE_free_entry_t* entry)
{
    bool shrank = false;
    const RteAvlBlock_t block(tree, RteAvlKey(tree, RteAvlOffset(tree, entry)));
    return RteAvlAt(tree, RteAvlRemove(tree, &tree->root, block, &shrank));
}

_RTE_free_entry_t* RTE_free_entry_search(const RTE_free_entry_avl* tree,
                                         const _RTE_free_entry_t* key, std::uint8_t mode)
{
    const RteAvlBlock_t block(tree, RteAvlKey(tree, RteAvlOffset(tree, key)));
    std::uint32_t below = 0, above = 0;
    for (std::uint32_t at = tree->root; at != 0;)
    {
        const int place = block.Place(at);
        const _RTE_free_entry_t* node = RteAvlAt(tree, at);
        if (place == 0)
        {
            if (mode & UTL_AVL_EXACT)
                return RteAvlAt(tree, at);
            // Neighbours lie in the subtrees: keep walking both ways.
            for (std::uint32_t l = node->left; l != 0; l = RteAvlAt(tree, l)->right)
                below = l;
            for (std::uint32_t r = node->right; r != 0; r = RteAvlAt(tree, r)->left)
                above = r;
            break;
        }
        if (place < 0)
        {
            below = at;
            at = node->right;
        }
        else
        {
            above = at;
            at = node->left;
        }
    }
    if (mode & UTL_AVL_BELOW)
        return RteAvlAt(tree, below);
    if (mode & UTL_AVL_ABOVE)
        return RteAvlAt(tree, above);
    return nullptr;
}

_RTE_free_entry_t* RTE_free_entry_search_least(const RTE_free_entry_avl* tree)
{
    std::uint32_t at = tree->root;
    while (at != 0 && RteAvlAt(tree, at)->left != 0)
        at = RteAvlAt(tree, at)->left;
    return RteAvlAt(tree, at);
}

_RTE_free_entry_t* RTE_free_entry_search_greatest(const RTE_free_entry_avl* tree)
{
    std::uint32_t at = tree->root;
    while (at != 0 && RteAvlAt(tree, at)->right != 0)
        at = RteAvlAt(tree, at)->right;
    return RteAvlAt(tree, at);
}

std::uint32_t RTE_free_entry_balance(RTE_free_entry_avl* tree, std::uint32_t root)
{
    _RTE_free_entry_t* a = RteAvlAt(tree, root);
    const int side = a->balance > 0 ? 1 : -1;
    const std::uint32_t bOfs = side > 0 ? a->right : a->left;
    _RTE_free_entry_t* b = RteAvlAt(tree, bOfs);
    if (b->balance != -side)
    {
        // Single rotation.
        if (side > 0)
        {
            a->right = b->left;
            b->left = root;
        }
        else
        {
            a->left = b->right;
            b->right = root;
        }
        if (b->balance == 0)
        {
            a->balance = side;
            b->balance = -side;
        }
        else
            a->balance = b->balance = 0;
        return bOfs;
    }
    // Double rotation through the grandchild.
    const std::uint32_t cOfs = side > 0 ? b->left : b->right;
    _RTE_free_entry_t* c = RteAvlAt(tree, cOfs);
    if (side > 0)
    {
        a->right = c->left;
        b->left = c->right;
        c->left = root;
        c->right = bOfs;
    }
    else
    {
        a->left = c->right;
        b->right = c->left;
        c->right = root;
        c->left = bOfs;
    }
    a->balance = c->balance == side ? -side : 0;
    b->balance = c->balance == -side ? side : 0;
    c->balance = 0;
    return cOfs;
}

void* rte_get_first_free_entry(RTE_free_entry_avl* tree, mdb_blk_heap_wa_type* heap,
                               std::uint32_t slot_size, std::uint32_t slots_per_block)
{
    _RTE_free_entry_t* first = RTE_free_entry_search_least(tree);
    if (first == nullptr || slot_size == 0)
        return nullptr;
    const std::uint32_t offset = RteAvlOffset(tree, first);
    const std::uint32_t blockStart = offset / heap->block_size * heap->block_size;
    const std::uint32_t own = (offset - blockStart) / slot_size;
    const std::uint32_t n = slots_per_block > 8 ? 8 : slots_per_block;
    for (std::uint32_t s = n; s-- > 0;)
    {
        if (s == own || (first->used >> s & 1) != 0)
            continue;
        first->used |= 1u << s;
        return heap->buffer + blockStart + s * slot_size;
    }
    RTE_free_entry_remove(tree, first);
    return first;
}
