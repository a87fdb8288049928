/*
 * Finds, files, moves and drops labels in one hash table that serves both search directions. The
 * hash of a node and direction gives a home slot and a mark; a lookup walks from the home to the
 * first empty slot and checks the mark before it reads the entry itself. The buckets of fwd and
 * rev stay the master copy: growth and rebuild clear the table and file their labels anew, so a
 * label has to be in its bucket before it is added here. Removal hashes the entry's node again, so
 * that node must not change while the label is filed.
 */
#include "UNT/MDB/route/mdb_RteClistIndex.h"

#include "UNT/MDB/route/mdb_RteSearchMem.h"
#include "UNT/MDB/route/mdb_RteTreap.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
// The table a search starts with: 4 KB.
constexpr std::uint32_t gcClistIndexFirstSlots = 1024;
constexpr std::uint32_t gcClistIndexRevBit = 1u << 31;
static_assert(RTE_BLOCK_SIZE % RTE_CLIST_ENTRY_SIZE == 0,
              "a closed entry's offset is a whole number of entries");

std::uint32_t IndexDir(const RTE_wa_type* wa, const RTE_srch_wa_type* s)
{
    return s == &wa->rev ? gcClistIndexRevBit : 0;
}

// Where a node's labels of a direction start their probe run, and the bits above the entry
// number that their slots carry (the direction and the tag).
struct IndexProbe_t
{
    std::uint32_t home;
    std::uint32_t mark;
};

// One multiplication serves both parts: its upper 32 bits, scaled by cap, give the home, and the
// top bits of its lower half give the tag. With the upper half at 0x80000000 and a cap of 1024,
// the home is slot 512.
IndexProbe_t IndexProbeOf(const RTE_clist_index_type& x, std::uint32_t nodeId, std::uint32_t dir)
{
    // The direction moves up to bit 32, clear of the 32-bit node number, so a node's forward and
    // reverse labels hash apart.
    const std::uint64_t h =
        ((std::uint64_t{dir} << 1) | nodeId) * std::uint64_t{0x9E3779B97F4A7C15ull};
    // With 40-byte entries a 32-bit heap size needs at most 27 number bits, so at least 4 are left
    // for the tag and the shift below stays under 32.
    const std::uint32_t tagBits = 31 - x.number_bits;
    const std::uint32_t tag = static_cast<std::uint32_t>(h) >> (32 - tagBits);
    return {static_cast<std::uint32_t>((h >> 32) * x.cap >> 32), dir | tag << x.number_bits};
}

std::uint32_t IndexNext(const RTE_clist_index_type& x, std::uint32_t i)
{
    return i + 1 == x.cap ? 0 : i + 1;
}

std::uint32_t IndexNumberMask(const RTE_clist_index_type& x)
{
    return (1u << x.number_bits) - 1;
}

RTE_clist_entry_tag* IndexEntry(const RTE_wa_type* wa, std::uint32_t slot)
{
    const RTE_clist_index_type& x = wa->clist_index;
    return reinterpret_cast<RTE_clist_entry_tag*>(
        wa->heap.buffer + std::uint64_t{slot & IndexNumberMask(x)} * RTE_CLIST_ENTRY_SIZE);
}

// Link offset 0 means no entry, so a label in a bucket has a number of 1 or more and its slot
// cannot read as empty.
std::uint32_t IndexNumber(const RTE_wa_type* wa, const RTE_clist_entry_tag* e)
{
    return rte_entry_offset(wa->heap.buffer, e) / RTE_CLIST_ENTRY_SIZE;
}

// Files a label without looking at the load.
void IndexPut(RTE_wa_type* wa, const RTE_clist_entry_tag* e, std::uint32_t dir)
{
    RTE_clist_index_type& x = wa->clist_index;
    const IndexProbe_t p = IndexProbeOf(x, e->base.node_id, dir);
    std::uint32_t i = p.home;
    // The loop ends on an empty slot, so the table must not be full.
    while (x.slots[i] != 0)
        i = IndexNext(x, i);
    x.slots[i] = p.mark | IndexNumber(wa, e);
    ++x.count;
}

// Every label of a direction's buckets, in key order bucket by bucket.
template <class Visit> void IndexWalk(RTE_wa_type* wa, const RTE_srch_wa_type* s, Visit visit)
{
    if (s->clist == nullptr)
        return;
    std::uint8_t* base = wa->heap.buffer;
    for (std::uint32_t b = 0; b <= s->clist_mask; ++b)
        for (auto* e = rte_treap::Leftmost(
                 base, rte_treap::At<RTE_clist_entry_tag>(base, s->clist[b].root));
             e != nullptr; e = rte_treap::Next(base, e))
            visit(e);
}

// Lays a table of cap slots and files both directions' labels in it.
void IndexBuild(RTE_wa_type* wa, std::uint32_t cap)
{
    RTE_clist_index_type& x = wa->clist_index;
    x.cap = cap;
    x.count = 0;
    // Slots past the old cap may hold leftovers of an earlier, larger table, so the whole new
    // range is zeroed before filing.
    std::memset(x.slots, 0, std::size_t{cap} * sizeof *x.slots);
    for (const RTE_srch_wa_type* s : {&wa->fwd, &wa->rev})
    {
        const std::uint32_t dir = IndexDir(wa, s);
        IndexWalk(wa, s, [&](RTE_clist_entry_tag* e) { IndexPut(wa, e, dir); });
    }
}

// The slot that holds the value, or the region's size when none does.
std::uint32_t IndexFind(const RTE_wa_type* wa, std::uint32_t home, std::uint32_t slot)
{
    const RTE_clist_index_type& x = wa->clist_index;
    for (std::uint32_t i = home; x.slots[i] != 0; i = IndexNext(x, i))
        if (x.slots[i] == slot)
            return i;
    // No slot has this number, since cap is at most max_slots.
    return x.max_slots;
}

// Empties slot i and moves the slots after it in its run back where their probes reach them.
void IndexErase(RTE_wa_type* wa, std::uint32_t i)
{
    RTE_clist_index_type& x = wa->clist_index;
    --x.count;
    for (std::uint32_t j = IndexNext(x, i); x.slots[j] != 0; j = IndexNext(x, j))
    {
        const std::uint32_t slot = x.slots[j];
        const std::uint32_t home =
            IndexProbeOf(x, IndexEntry(wa, slot)->base.node_id, slot & gcClistIndexRevBit).home;
        // Tells whether home lies after i and up to j, going round the end. With i 5 and j 7, home
        // 6 stays put, while home 4 would have to cross the hole and moves into it. With i 1023
        // and j 1 in 1024 slots, home 0 stays and home 1020 moves.
        const bool reached = i <= j ? i < home && home <= j : i < home || home <= j;
        if (!reached)
        {
            x.slots[i] = slot;
            i = j;
        }
    }
    x.slots[i] = 0;
}

// Calls visit for each label of the direction at the node.
template <class Visit>
void IndexNodeLabels(RTE_wa_type* wa, const RTE_srch_wa_type* s, std::uint32_t nodeId, Visit visit)
{
    const RTE_clist_index_type& x = wa->clist_index;
    if (x.cap == 0)
        return;
    const IndexProbe_t p = IndexProbeOf(x, nodeId, IndexDir(wa, s));
    const std::uint32_t high = ~IndexNumberMask(x);
    for (std::uint32_t i = p.home; x.slots[i] != 0; i = IndexNext(x, i))
    {
        if ((x.slots[i] & high) != p.mark)
            continue;
        RTE_clist_entry_tag* e = IndexEntry(wa, x.slots[i]);
        // Another node can share the tag, so the entry's own node decides; visit ends the walk by
        // returning true.
        if (e->base.node_id == nodeId && visit(e))
            return;
    }
}
} // namespace

std::uint32_t rte_clist_index_bytes(std::uint32_t size)
{
    // Rounds the ninth up to a multiple of 8: 1,000,000 bytes give 111,111, which becomes 111,112.
    return (size / 9 + 7) / 8 * 8;
}

void rte_clist_index_init(RTE_clist_index_type* index, void* region, std::uint32_t bytes,
                          std::uint32_t heap_bytes)
{
    index->slots = static_cast<std::uint32_t*>(region);
    // Without a region the table has no slots, and lookups return before touching it.
    index->max_slots = region == nullptr ? 0 : bytes / sizeof *index->slots;
    // Wide enough for the highest entry number: 4,000,000 heap bytes hold 100,000 entries of 40
    // bytes, which takes 17 bits and leaves 14 for the tag.
    index->number_bits =
        std::max<std::uint32_t>(1, std::bit_width(heap_bytes / RTE_CLIST_ENTRY_SIZE));
    rte_clist_index_clear(index);
}

void rte_clist_index_clear(RTE_clist_index_type* index)
{
    // Returns to the first size, so clearing after a long search costs no more than 4 KB; a later
    // build zeroes the slots beyond.
    index->cap = std::min(index->max_slots, gcClistIndexFirstSlots);
    index->count = 0;
    if (index->cap != 0)
        std::memset(index->slots, 0, std::size_t{index->cap} * sizeof *index->slots);
}

void rte_clist_index_rebuild(RTE_wa_type* wa)
{
    RTE_clist_index_type& x = wa->clist_index;
    std::uint32_t labels = 0;
    for (const RTE_srch_wa_type* s : {&wa->fwd, &wa->rev})
        IndexWalk(wa, s, [&](RTE_clist_entry_tag*) { ++labels; });
    // Doubles until the labels fill at most half or the region ends: 3000 labels go from 1024 by
    // 2048 and 4096 to 8192.
    std::uint32_t cap = std::min(x.max_slots, gcClistIndexFirstSlots);
    while (cap < x.max_slots && 2 * std::uint64_t{labels} > cap)
        cap = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(x.max_slots, 2 * std::uint64_t{cap}));
    if (cap != 0)
        IndexBuild(wa, cap);
}

void rte_clist_index_add(RTE_wa_type* wa, const RTE_srch_wa_type* s, const RTE_clist_entry_tag* e)
{
    RTE_clist_index_type& x = wa->clist_index;
    // A table of 1024 takes 512 labels and doubles with the next one, as 2 * 513 exceeds 1024.
    // Once the whole region is in use it fills past half.
    if (x.cap < x.max_slots && 2 * (std::uint64_t{x.count} + 1) > x.cap)
    {
        // The label is in its bucket already: the larger table files it with the others.
        IndexBuild(wa, static_cast<std::uint32_t>(
                           std::min<std::uint64_t>(x.max_slots, 2 * std::uint64_t{x.cap})));
        return;
    }
    IndexPut(wa, e, IndexDir(wa, s));
}

// The entry must still have the node it was filed under; a label that is not filed changes
// nothing.
void rte_clist_index_remove(RTE_wa_type* wa, const RTE_srch_wa_type* s,
                            const RTE_clist_entry_tag* e)
{
    const RTE_clist_index_type& x = wa->clist_index;
    if (x.cap == 0)
        return;
    const IndexProbe_t p = IndexProbeOf(x, e->base.node_id, IndexDir(wa, s));
    const std::uint32_t i = IndexFind(wa, p.home, p.mark | IndexNumber(wa, e));
    if (i != x.max_slots)
        IndexErase(wa, i);
}

void rte_clist_index_move(RTE_wa_type* wa, const RTE_clist_entry_tag* from,
                          const RTE_clist_entry_tag* to)
{
    RTE_clist_index_type& x = wa->clist_index;
    if (x.cap == 0)
        return;
    // The entry's contents are at to already; its slot names from.
    for (const std::uint32_t dir : {0u, gcClistIndexRevBit})
    {
        const IndexProbe_t p = IndexProbeOf(x, to->base.node_id, dir);
        const std::uint32_t i = IndexFind(wa, p.home, p.mark | IndexNumber(wa, from));
        if (i != x.max_slots)
        {
            // Home and mark depend on node and direction alone, so the slot keeps its place and
            // only the entry number changes.
            x.slots[i] = p.mark | IndexNumber(wa, to);
            return;
        }
    }
}

RTE_clist_entry_tag* rte_clist_index_find(RTE_wa_type* wa, const RTE_srch_wa_type* s,
                                          const RTE_seg_id_type& key)
{
    RTE_clist_entry_tag* found = nullptr;
    std::uint8_t* base = wa->heap.buffer;
    IndexNodeLabels(wa, s, key.node_id,
                    [&](RTE_clist_entry_tag* e)
                    {
                        // The adjacency first: the parent's node is another read.
                        if (e->base.adj_id() != key.adj_id ||
                            rte_treap::KeyOf(base, &e->base).prev_node_id != key.prev_node_id)
                            return false;
                        found = e;
                        return true;
                    });
    return found;
}

// The probe run is not in key order, so each call scans it to the end and keeps the least key
// above the given one: keys 3, 9 and 5 after 3 give 5. The given label's key is read through its
// parent, so both must still be in place.
RTE_clist_entry_tag* rte_clist_index_next(RTE_wa_type* wa, const RTE_srch_wa_type* s,
                                          std::uint32_t nodeId, const RTE_clist_entry_tag* after)
{
    std::uint8_t* base = wa->heap.buffer;
    const RTE_seg_id_type from =
        after != nullptr ? rte_treap::KeyOf(base, &after->base) : RTE_seg_id_type{};
    RTE_clist_entry_tag* best = nullptr;
    RTE_seg_id_type bestKey{};
    IndexNodeLabels(wa, s, nodeId,
                    [&](RTE_clist_entry_tag* e)
                    {
                        const RTE_seg_id_type k = rte_treap::KeyOf(base, &e->base);
                        if ((after == nullptr || rte_seg_id_compare(k, from) > 0) &&
                            (best == nullptr || rte_seg_id_compare(k, bestKey) < 0))
                        {
                            best = e;
                            bestKey = k;
                        }
                        return false;
                    });
    return best;
}
