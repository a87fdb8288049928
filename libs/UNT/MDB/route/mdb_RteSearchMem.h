#pragma once
// The route search's labels and work areas. Every label lives in an 80-byte block of the block
// heap laid over the caller's memory block: one open entry (52 bytes) or two closed entries
// (40 bytes each). Links between entries are 32-bit offsets from the start of the heap's buffer
// (0: none, since block 0 always holds the heap's bitmap), so the layout is the same on every
// build. Nothing here allocates from the system.

#include "UNT/MDB/core/mdb_BlockHeap.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "UNT/MDB/route/mdb_RteAvl.h"
#include "UNT/MDB/route/mdb_RteClistIndex.h"
#include "UNT/MDB/route/mdb_RteLearned.h"
#include "UNT/MDB/route/mdb_RteLevel.h"
#include "UNT/MDB/sidefiles/mdb_Ppd.h"

#include <cstdint>

inline constexpr std::uint32_t RTE_NO_NODE = 0xFFFFFFFFu;
inline constexpr std::uint32_t RTE_NO_ADJ = 0xFFFFFFu;
inline constexpr std::uint32_t RTE_BLOCK_SIZE = 80;
inline constexpr std::uint32_t RTE_OLIST_ENTRY_SIZE = 52;
inline constexpr std::uint32_t RTE_CLIST_ENTRY_SIZE = 40;
inline constexpr std::uint32_t RTE_CLIST_PER_BLOCK = 2;

// The map index of a search-wide node id, and the node within its map.
inline std::uint32_t rte_node_map(std::uint32_t nodeId, std::uint32_t shift)
{
    return nodeId >> shift;
}
inline std::uint32_t rte_node_in_map(std::uint32_t nodeId, std::uint32_t shift)
{
    return nodeId & ((2u << (shift - 1)) - 1);
}
// Whether two node ids lie in the same map (map indices compared in 16 bits).
inline bool rte_same_map(std::uint32_t a, std::uint32_t b, std::uint32_t shift)
{
    return static_cast<std::uint16_t>((a >> shift) << 16 >> 16) ==
           static_cast<std::uint16_t>((b >> shift) << 16 >> 16);
}

// The key of a label, compared word by word.
struct RTE_seg_id_type
{
    std::uint32_t node_id;
    std::uint32_t prev_node_id; // RTE_NO_NODE without parent
    std::uint32_t adj_id;       // RTE_NO_ADJ for a seed
};

// -1, 0 or +1 as a is below, equal to or above b.
int rte_seg_id_compare(const RTE_seg_id_type& a, const RTE_seg_id_type& b);

// List states of a label.
enum : std::uint16_t
{
    RTE_LIST_OPEN = 0,
    RTE_LIST_CLOSED = 1,
    RTE_LIST_CHECKPOINT = 2,
    RTE_LIST_SOLUTION = 3,
    RTE_LIST_ANCHOR = 4,
};

struct RTE_list_entry_base_tag
{
    std::uint32_t node_id;
    std::uint32_t adj_word; // adj_id in the low 24 bits, detour_depth in the top byte
    std::uint32_t cost;
    std::uint32_t parent, first_child, next_sibling; // offsets, 0: none
    // Bits 0-2 child_cnt, 3-5 list_state, 6 reverse, 7 frontier, 8 seed, 9-11 adj_lvl,
    // 12-15 gen_cnt.
    std::uint16_t state;
    std::int16_t elev; // -0x8000: unknown

    std::uint32_t adj_id() const { return adj_word & RTE_NO_ADJ; }
    void set_adj_id(std::uint32_t adj) { adj_word = (adj_word & ~RTE_NO_ADJ) | (adj & RTE_NO_ADJ); }
    std::uint32_t child_cnt() const { return state & 7u; }
    std::uint32_t list_state() const { return state >> 3 & 7u; }
    void set_list_state(std::uint32_t s)
    {
        state = static_cast<std::uint16_t>((state & ~(7u << 3)) | (s & 7u) << 3);
    }
};
static_assert(sizeof(RTE_list_entry_base_tag) == 28);

// Open-entry flag bits used by the lists.
inline constexpr std::uint32_t RTE_OFLAG_FORWARD = 1u << 3;
inline constexpr std::uint32_t RTE_OFLAG_NO_ESTIMATE = 1u << 4;
inline constexpr std::uint32_t RTE_OFLAG_LINK_DIR = 1u << 8;

struct RTE_olist_entry_tag
{
    RTE_list_entry_base_tag base;
    std::uint32_t flags;
    std::uint32_t estimate;
    std::uint32_t trp_parent, trp_left, trp_right;
    std::uint8_t in_turn;
    std::uint8_t rte_lvl;
    std::uint8_t spare[2];
};
static_assert(sizeof(RTE_olist_entry_tag) == RTE_OLIST_ENTRY_SIZE);

struct RTE_clist_entry_tag
{
    RTE_list_entry_base_tag base;
    std::uint32_t trp_left, trp_right, trp_parent;
};
static_assert(sizeof(RTE_clist_entry_tag) == RTE_CLIST_ENTRY_SIZE);
static_assert(RTE_CLIST_PER_BLOCK * RTE_CLIST_ENTRY_SIZE <= RTE_BLOCK_SIZE);
static_assert(RTE_OLIST_ENTRY_SIZE <= RTE_BLOCK_SIZE);

// Raises a child count by one (7 stands for seven or more and stays).
void rte_child_cnt_incr(RTE_list_entry_base_tag* e);
// Lowers a child count by one while it is 1 to 6 (7 and 0 stay).
void rte_child_cnt_decr(RTE_list_entry_base_tag* e);

// Search modes of both lists (bits); below wins over above.
enum UTL_trp_search_type : std::uint8_t
{
    UTL_TRP_EQ = 1,
    UTL_TRP_LT = 2,
    UTL_TRP_GT = 4,
};

struct RTE_open_list_trp
{
    std::uint8_t* base; // the heap's buffer that the offsets count from
    std::uint32_t root;
};

struct RTE_wa_type;
struct RTE_map_cache_type;
struct MDB_rte_cfg_type;
struct RTE_node_access_type;
struct RTE_expand_search_type;

struct RTE_closed_list_trp
{
    RTE_wa_type* owner;
    std::uint32_t root;
};

struct RTE_srch_wa_type
{
    RTE_open_list_trp olist;
    RTE_closed_list_trp* clist;
    RTE_closed_list_trp* clist_prev;
    std::uint32_t clist_mask;
    std::uint32_t olist_cnt;
    const MDB_rte_goal_type* goal;
    std::int16_t goal_map;
    std::uint32_t best_est;
    std::uint8_t max_rte_lvl;
    // Where this side's nodes switch to higher routing levels.
    rte_routing_level_controller_tag lvl_ctrl;
    std::uint8_t usable_seen, unusable_pending;
    std::uint8_t bmap_links_barred;
    std::uint32_t* jump_list; // offsets of waiting open entries
    std::uint16_t jump_wait_cnt;
    std::uint8_t stall_cnt;
    std::uint8_t jumps_released;
    std::uint8_t starts_in_bmap;
    std::uint8_t jump_cnt;
    std::uint8_t pruned;
};

// The route-calculation log of a search: which records it takes and their writer, called as
// (kind, data, length); a nonzero answer skips the record that would follow.
inline constexpr std::uint32_t RTE_LOG_ENTRIES = 0x1;
inline constexpr std::uint32_t RTE_LOG_REJECTIONS = 0x2;
struct MDB_route_log_wa_type
{
    std::uint32_t enabled;
    int (*log)(std::uint8_t kind, const void* data, std::uint32_t length);
};

// Log kinds of the lists: an open entry (52 bytes), an open label kept over a new one, a
// closed entry (40 bytes), a settled label kept over a new one, a settled label replaced (the
// markers are four zero bytes).
enum : std::uint8_t
{
    RTE_LOG_OLIST_ENTRY = 6,
    RTE_LOG_OLIST_KEPT = 7,
    RTE_LOG_CLIST_ENTRY = 9,
    RTE_LOG_CLIST_KEPT = 10,
    RTE_LOG_CLIST_REPLACED = 11,
};

// The host's progress callback: kind, two route nodes, percent done, context; 0 cancels.
using RTE_progress_cb_type = int (*)(std::uint8_t kind, const MDB_rte_node_id_type* node1,
                                     const MDB_rte_node_id_type* node2, std::uint8_t percent,
                                     void* context);

struct RTE_olist_entry_tag;
struct RTE_maneuver_host_type;

// The meeting evaluation of the two searches for an open (or reopened) label: 0, or the
// status that stops the evaluation.
using RTE_eval_solution_type = int (*)(RTE_wa_type* wa, RTE_olist_entry_tag* label, bool forward);

struct RTE_wa_type
{
    mdb_blk_heap_wa_type heap;
    RTE_free_entry_avl free_slots;
    // Free blocks at the start times slots per block, divided by slots per block + 16.
    std::uint32_t clist_reserve;
    std::uint8_t olist_entry_size, clist_entry_size, clist_per_block;
    RTE_closed_list_trp* clist_scratch;
    // Finds the labels of both directions' closed lists (not of the scratch or earlier
    // buckets) by node and arrival.
    RTE_clist_index_type clist_index;
    RTE_srch_wa_type fwd, rev;
    // Partition lower bounds raise the estimate when use_ppd_heuristic is set.
    MDB_ppd_wa_type ppd;
    std::uint8_t use_ppd_heuristic;
    // Learned-route discounts of the step cost.
    RTE_pref_state_type pref;
    // The best solution: the meeting node, the parents on either side, the arriving
    // adjacencies (RTE_NO_ADJ: none).
    std::uint32_t sol_prev_node, sol_node, sol_next_node;
    std::uint32_t best_cost;
    std::uint32_t sol_fwd_adj, sol_rev_adj;
    // The direction bits of the two arriving adjacencies.
    std::uint8_t sol_fwd_dir, sol_rev_dir;
    std::uint8_t sol_cnt;
    // Solutions that met on the base map; set once labels on the base map are no longer
    // expanded.
    std::uint8_t sol_in_bmap, stop_in_bmap;
    std::uint8_t prune_dir;
    std::uint8_t node_id_shift; // from the configuration
    // The configuration (null: progress is reported).
    const MDB_rte_cfg_type* cfg;
    MDB_rte_stats_type* stats;
    // The host's progress callback (or null), its context and the percent reported so far.
    RTE_progress_cb_type progress_cb;
    void* cb_data;
    std::uint8_t progress;
    // The percent the search's first phase may reach, and the share of a refinement pass.
    std::uint8_t progress_limit, progress_span;
    // The estimate of the whole route at the start; iterations after the first solution; a
    // long route doubles the limit of those.
    std::uint32_t initial_est;
    std::uint16_t extra_cnt;
    std::uint8_t long_tail;
    // Added to the seeds' costs when shortest mode's length factors are in use.
    std::uint16_t seed_cost_offset;
    // The meeting evaluation that re-costing a solution label asks again (null: a solution
    // label is not re-evaluated and keeps its state).
    RTE_eval_solution_type eval_solution;
    // The route-calculation log, or null.
    const MDB_route_log_wa_type* log;
    // What the maneuver generation takes from the search (mdb_RteManeuverHost.h), or null.
    const RTE_maneuver_host_type* maneuvers;
    // The maps of the search (a node id's map index is its cache index) and the node readers'
    // caches; either may be null.
    RTE_map_cache_type* map_cache;
    const RTE_node_access_type* node_access;
    // The records the expansion and the meeting evaluation read (mdb_RteExpandSearch.h).
    RTE_expand_search_type* search;
};

// Entry at an offset of the heap's buffer (null for 0), and the offset of an entry.
inline void* rte_entry_at(std::uint8_t* base, std::uint32_t offset)
{
    return offset == 0 ? nullptr : base + offset;
}
inline std::uint32_t rte_entry_offset(const std::uint8_t* base, const void* entry)
{
    return entry == nullptr
               ? 0
               : static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(entry) - base);
}

// Lays the closed lists' index over the first ninth of the buffer (rte_clist_index_bytes) and
// the block heap of 80-byte blocks over the rest (heap.buffer on), and clears the lists' pools.
// The block heap's status (0 done).
[[nodiscard]] int rte_init_search_mem(RTE_wa_type* wa, void* buffer, std::uint32_t size);

// A zeroed closed entry, or null when the heap is exhausted.
RTE_clist_entry_tag* rte_alloc_closed_entry(RTE_wa_type* wa);
// Returns a closed entry's slot; a block whose slots are all free goes back to the heap.
void rte_free_closed_entry(RTE_wa_type* wa, RTE_clist_entry_tag* entry);

// Gives every closed entry back at once, without a tree operation per entry: the free-slot tree
// is emptied, its slots marked given back (rte_start_closed_release); then each entry is given
// back in turn (rte_release_closed_entry), and a block of the pool goes back to the heap once
// all its slots are. A slot still used outside the release keeps its block.
void rte_start_closed_release(RTE_wa_type* wa);
void rte_release_closed_entry(RTE_wa_type* wa, RTE_clist_entry_tag* entry);

// Pushes an entry on its parent's child list, and unlinks it again.
void rte_link_child(std::uint8_t* base, RTE_list_entry_base_tag* entry);
void rte_unlink_child(std::uint8_t* base, RTE_list_entry_base_tag* entry);

// Moves the closed entry to a free place and repairs every link to it: its parent's child list
// (it goes to the head), its children's parent, its treap parent or its bucket root, and its
// treap children.
void rte_move_closed_entry(RTE_wa_type* wa, RTE_clist_entry_tag* from, RTE_clist_entry_tag* to);
// Empties the partly used closed-entry block with the highest index into free slots of lower
// blocks and frees it: 0, or 2 with the pool unchanged when no slot is free elsewhere.
int rte_clist_defrag_block(RTE_wa_type* wa);
// Moves a whole closed-entry block (its used slots) onto another block already taken from the
// heap; the destination's unused slots are released.
void swap_blocks(RTE_wa_type* wa, std::uint8_t* from, std::uint8_t* to);

// Writes a list record to the log when entry logging is on: the writer's answer, 1 when the
// record was not written.
int rte_log_olist_record(const RTE_wa_type* wa, const RTE_olist_entry_tag* e);
int rte_log_clist_record(const RTE_wa_type* wa, const RTE_clist_entry_tag* e);
int rte_log_list_marker(const RTE_wa_type* wa, std::uint8_t kind);

// The log forms of the entries (52 and 40 bytes), little-endian field by field; links are
// written as their offsets.
void rte_log_olist_entry(const RTE_olist_entry_tag* e, std::uint8_t out[RTE_OLIST_ENTRY_SIZE]);
void rte_log_clist_entry(const RTE_clist_entry_tag* e, std::uint8_t out[RTE_CLIST_ENTRY_SIZE]);
