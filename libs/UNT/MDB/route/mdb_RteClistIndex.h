#pragma once
// The index of both directions' closed lists: finds a settled label by its node and arrival in
// constant time, beside the buckets' treaps, whose order (dead ends first) stays what pruning
// and the bucket walks read. One open-addressing table with linear probing, laid in front of
// the block heap in the caller's memory (rte_init_search_mem), so that nothing comes from the
// system. A slot holds a label's entry number (its offset over the closed-entry size) in its
// low bits, a few bits of its node's hash above them and its direction in the top bit; 0 is
// empty. Labels are hashed by node alone, so a node's labels share one probe run. The table in
// use grows from a few kilobytes by doubling while at most half of it is filled, and is built
// again from the buckets each time, so that a short search touches little of the region; the
// region holds every closed entry the heap can hold at most four fifths full. Nothing here
// allocates or throws.

#include <cstdint>

struct RTE_wa_type;
struct RTE_srch_wa_type;
struct RTE_clist_entry_tag;
struct RTE_seg_id_type;

struct RTE_clist_index_type
{
    std::uint32_t* slots;
    std::uint32_t max_slots; // the region
    std::uint32_t cap;       // the table in use: the region's first cap slots
    std::uint32_t count;     // labels filed
    std::uint32_t number_bits;
};

// The bytes in front of the heap that the index of a search memory of size bytes takes: a
// ninth, 8-byte aligned (two closed entries of 40 bytes per 80-byte block, 2.5 slots of 4 bytes
// for each block).
std::uint32_t rte_clist_index_bytes(std::uint32_t size);
// Lays the index over its region for a heap of heap_bytes and empties it.
void rte_clist_index_init(RTE_clist_index_type* index, void* region, std::uint32_t bytes,
                          std::uint32_t heap_bytes);
// Empties the index (the buckets are emptied by the caller).
void rte_clist_index_clear(RTE_clist_index_type* index);
// Files again every label of both directions' buckets, after a list was rebuilt there.
void rte_clist_index_rebuild(RTE_wa_type* wa);

// Files a label just inserted into a bucket of the direction, and takes it out again.
void rte_clist_index_add(RTE_wa_type* wa, const RTE_srch_wa_type* s, const RTE_clist_entry_tag* e);
void rte_clist_index_remove(RTE_wa_type* wa, const RTE_srch_wa_type* s,
                            const RTE_clist_entry_tag* e);
// A filed label moved from one slot of the pool to another (nothing when it was not filed).
void rte_clist_index_move(RTE_wa_type* wa, const RTE_clist_entry_tag* from,
                          const RTE_clist_entry_tag* to);

// The direction's label of the key, or null.
RTE_clist_entry_tag* rte_clist_index_find(RTE_wa_type* wa, const RTE_srch_wa_type* s,
                                          const RTE_seg_id_type& key);
// The direction's label of the node with the least key above the given label's (the least of
// all with null), or null.
RTE_clist_entry_tag* rte_clist_index_next(RTE_wa_type* wa, const RTE_srch_wa_type* s,
                                          std::uint32_t nodeId, const RTE_clist_entry_tag* after);
