#pragma once
// Partition data (PPD): lower bounds on the travel cost between the partitions of a map
// family's area, kept in an entry of a SID container of type 4. A binary partition tree maps a
// position to its partition; a matrix of bit-packed values, cut into square blocks, gives the
// bound for each pair of partitions (row: the partition travelled to, column: the one
// travelled from). The route search keeps one work area and adds the bound to a label's
// estimate.
//
// Every header field, tree size, block offset and width comes from the map and is checked
// against the SID entry's size before the tree or a block buffer is allocated. The work area
// owns two allocations, the decoded tree and one block buffer, both freed by MDB_close_ppd_wa;
// the row caches' arrays are the caller's. Statuses: 0 done, 1 failure (bad data, no memory),
// 3 no entry for the position, or a host status passed on. The bound look-ups never fail: any
// failure answers 0 (no bound). Nothing here throws.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/sidefiles/mdb_Sid.h"

#include <cstdint>

// The SID content type of partition data.
inline constexpr std::uint8_t MDB_PPD_SID_TYPE = 4;
// Bytes of the header read at most; a shorter stored header leaves the rest 0.
inline constexpr std::uint32_t MDB_PPD_HEADER_MAX = 60;
// A bound of all ones: no bound known.
inline constexpr std::uint32_t MDB_PPD_NO_BOUND = 0xFFFFFFFFu;

struct MDB_ppd_header_type
{
    // North, east, south, west of the partitioned area, semicircles.
    MDB_bbox_type box;
    std::uint32_t part_cnt;
    // Partitions per block edge.
    std::uint32_t blk_side;
    // Bits 0-3 value width - 8; bits 4-5 base bytes - 1; bits 6-8 x 4 extra bits per block.
    std::uint32_t val_coding;
    // File offset of the bound matrix (made absolute when read).
    std::uint32_t matrix_ofs;
    std::uint32_t reserved;
    std::uint32_t blk_size;
    // Bits 0-2 node head width - 1; bits 3-5 leaf value width / 4.
    std::uint32_t tree_coding;
    std::uint32_t tree_node_cnt;
    // File offset of the partition tree (made absolute when read).
    std::uint32_t tree_ofs;
    std::uint32_t tree_size;
    std::uint16_t family_id;
};

// Tree node kinds.
enum : std::uint8_t
{
    MDB_PPD_LEAF = 0,
    MDB_PPD_SPLIT_LAT = 1,
    MDB_PPD_SPLIT_LON = 2,
    MDB_PPD_INVALID = 3,
};

// One decoded tree node: a leaf's partition number, or a split's comparison value in units of
// 16 semicircles (the stored value plus the nearest same-axis ancestor's).
struct MDB_partition_tree_tag
{
    std::uint8_t kind;
    std::uint32_t value;
};

// A cached run: block side bounds for the partitions first_part, first_part + 1, ...
struct MDB_ppd_row_entry_type
{
    std::uint32_t first_part;
    std::uint32_t* bounds;
};

struct MDB_ppd_row_cache_type
{
    // Most recently inserted first; the caller's array of row_cap entries.
    MDB_ppd_row_entry_type* entries;
    std::uint8_t count;
};

// Look-ups answered from a row cache and those that read a block.
struct MDB_ppd_stats_type
{
    std::uint32_t hits, misses;
};

// The cell of the leaf a side found last (units of 16 semicircles; upper bounds exclusive) and
// the bound answered there, so that a search moving within one partition skips the tree and
// the row cache.
struct MDB_ppd_cell_type
{
    std::int64_t lat_lo, lat_hi, lon_lo, lon_hi;
    std::uint32_t part;
    std::uint8_t valid;
    // The bound last answered for this partition and the side's fixed partition.
    std::uint8_t bound_valid;
    std::uint32_t bound_fixed, bound;
};

struct MDB_ppd_wa_type
{
    // Entries of each row cache (the configuration's partition_slots).
    std::uint8_t row_cap;
    std::uint8_t valid;
    MDB_sid_wa_type sid;
    MDB_ppd_header_type hdr;
    // [0] the reverse side's, [1] the forward side's.
    MDB_ppd_row_cache_type rows[2];
    // The destination's partition (forward target) and the start's (reverse target).
    std::uint32_t goal_part;
    std::uint32_t start_part;
    std::uint8_t tree_loaded;
    // The box the tree was loaded for, then tree_node_cnt nodes; owned.
    void* tree;
    // u32 capacity of each cached run's bounds array (the caller's); a block side above it
    // gives no bound.
    std::uint32_t row_len;
    // File offset just past the entry: every read stays below it.
    std::uint32_t entry_end;
    // One block as loaded; owned.
    std::uint8_t* blk_buf;
    std::uint32_t blk_buf_size;
    // [0] the reverse side's, [1] the forward side's.
    MDB_ppd_cell_type last_cell[2];
};

void MDB_init_ppd_wa(MDB_ppd_wa_type* work_area);
[[nodiscard]] int MDB_open_ppd_wa(MDB_ppd_wa_type* work_area, const scposn_type* position);
// Of every type-4 entry of the family (0: any) whose box contains the position, opens the one
// with the smallest diagonal and loads its tree; 3 when none does.
[[nodiscard]] int MDB_open_ppd_wa_with_family_id(MDB_ppd_wa_type* work_area,
                                                 const scposn_type* position,
                                                 std::uint16_t family_id);
// Opens the entry and reads and checks its header (1 when its fields do not fit the entry).
[[nodiscard]] int MDB_read_ppd_header(MDB_ppd_wa_type* work_area, MDB_sid_hndl_type sid);
// Closes the entry, frees the tree and the block buffer and clears the work area (keeping the
// caller's row caches and their capacities); the status of the SID close.
int MDB_close_ppd_wa(MDB_ppd_wa_type* work_area);
[[nodiscard]] int MDB_ppd_load_partition_tree(MDB_ppd_wa_type* work_area);
// The partition holding the position (the tree must be loaded).
std::uint32_t MDB_ppd_find_partition(const MDB_ppd_wa_type* work_area, const scposn_type* position);
// File offset of the block holding row q, column p (0 when it lies outside the entry).
std::uint32_t MDB_get_ppd_block_table_offset(std::uint32_t q, std::uint32_t p,
                                             const MDB_ppd_wa_type* work_area);
// The bound for a search node at the position: the forward side's to the destination, the
// reverse side's from the start, through that side's row cache. Statistics may be null.
std::uint32_t MDB_ppd_heuristic(const scposn_type* position, std::uint8_t reverse,
                                MDB_ppd_wa_type* work_area, MDB_ppd_stats_type* stats);
// The bound from partition p to partition q, read directly.
std::uint32_t MDB_ppd_heuristic_wo_cache(std::uint32_t q, std::uint32_t p,
                                         MDB_ppd_wa_type* work_area);
