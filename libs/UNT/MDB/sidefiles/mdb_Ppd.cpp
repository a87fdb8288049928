#include "UNT/MDB/sidefiles/mdb_Ppd.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Headers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Header field offsets.
constexpr std::uint32_t kPpdHdrFamilyOfs = 56;
// Most tree nodes a header may ask room for (the index space of children 2i+1, 2i+2): a
// balanced tree of 2^23 partitions, 128 MiB of decoded nodes.
constexpr std::uint32_t kPpdMaxTreeNodes = 1u << 24;
// Most partitions and most partitions along a block's edge a header may give. Held to these,
// the sizes of the matrix are products of a few factors each below 2^32, which the header check
// multiplies with an overflow test.
constexpr std::uint32_t kPpdMaxPartitions = 1u << 24;
constexpr std::uint32_t kPpdMaxBlockSide = 0xFFFF;

std::uint32_t PpdValueWidth(const MDB_ppd_header_type& h)
{
    return (h.val_coding & 0xF) + 8;
}

std::uint32_t PpdBaseBytes(const MDB_ppd_header_type& h)
{
    return (h.val_coding >> 4 & 3) + 1;
}

// a x b x c into *product; false when it does not fit 64 bits.
bool PpdMultiply(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t* product)
{
    std::uint64_t ab = 0;
    return !__builtin_mul_overflow(a, b, &ab) && !__builtin_mul_overflow(ab, c, product);
}

// Bytes of a block that a look-up loads: the base and the packed values with the extra bits;
// 0 when the size does not fit 64 bits (the header check refuses such a header).
std::uint64_t PpdBlockLoad(const MDB_ppd_header_type& h)
{
    std::uint64_t bits = 0;
    if (!PpdMultiply(h.blk_side, h.blk_side, PpdValueWidth(h), &bits))
        return 0;
    bits += (h.val_coding >> 6 & 7) * 4;
    return PpdBaseBytes(h) + (bits + 7) / 8;
}

// Where the decoded run follows the loaded block in the block buffer (4-byte aligned).
std::uint64_t PpdRunOffset(const MDB_ppd_header_type& h)
{
    return (PpdBlockLoad(h) + 3) & ~std::uint64_t{3};
}

// Blocks along one edge of the matrix.
std::uint32_t PpdBlocksPerEdge(const MDB_ppd_header_type& h)
{
    return h.part_cnt / h.blk_side;
}

bool PpdBoxContains(const MDB_bbox_type& b, const scposn_type& p)
{
    return p.lat <= b.north && p.lat >= b.south &&
           static_cast<std::uint32_t>(p.lon) - static_cast<std::uint32_t>(b.west) <=
               static_cast<std::uint32_t>(b.east) - static_cast<std::uint32_t>(b.west);
}

// Width bits at a bit offset of a little-endian, least-significant-first stream (the order of
// the engine's bit reader); the caller keeps the field inside the buffer.
std::uint32_t PpdBitsAt(const std::uint8_t* bytes, std::uint64_t bit, std::uint32_t width)
{
    const std::uint8_t* p = bytes + bit / 8;
    const std::uint32_t shift = static_cast<std::uint32_t>(bit % 8);
    const std::uint32_t need = (shift + width + 7) / 8;
    std::uint64_t word = 0;
    for (std::uint32_t i = 0; i < need; ++i)
        word |= std::uint64_t{p[i]} << (8 * i);
    return static_cast<std::uint32_t>(word >> shift & ((std::uint64_t{1} << width) - 1));
}

// The base plus a value, or no bound for a value of all ones.
std::uint32_t PpdBound(std::uint32_t base, std::uint32_t value, std::uint32_t width)
{
    return value == (1u << width) - 1 ? MDB_PPD_NO_BOUND : base + value;
}

// Checks the header's sizes and offsets against the entry (the bytes up to end).
bool PpdHeaderFits(const MDB_ppd_header_type& h, std::uint32_t end)
{
    if (h.part_cnt == 0 || h.part_cnt > kPpdMaxPartitions || h.blk_side == 0 ||
        h.blk_side > kPpdMaxBlockSide || h.blk_side > h.part_cnt)
        return false;
    const std::uint64_t nb = PpdBlocksPerEdge(h);
    const std::uint64_t load = PpdBlockLoad(h);
    std::uint64_t before_last = 0;
    if (load == 0 || !PpdMultiply(nb, nb, h.blk_size, &before_last))
        return false;
    // The last block starts blk_size bytes before where the matrix would end.
    before_last -= h.blk_size;
    if (load > end || before_last > end || std::uint64_t{h.matrix_ofs} + before_last + load > end)
        return false;
    const std::uint32_t head = (h.tree_coding & 7) + 1;
    if (h.tree_node_cnt == 0 || h.tree_node_cnt > kPpdMaxTreeNodes ||
        std::uint64_t{h.tree_ofs} + h.tree_size > end ||
        std::uint64_t{h.tree_node_cnt} * head > std::uint64_t{h.tree_size} * 8)
        return false;
    return true;
}

struct PpdTreeReader_t
{
    mdb_fbitbuf_tag_type bits;
    std::uint32_t head_width, leaf_width, node_cnt;
    MDB_partition_tree_tag* nodes;
};

// Up to 32 bits (0 bits read nothing).
int PpdTreeBits(PpdTreeReader_t& r, std::uint32_t* value, std::uint32_t n)
{
    *value = 0;
    return n == 0 ? MDB_STATUS_SUCCESS : mdb_fbitbuf_get_bits(&r.bits, value, n);
}

int ppd_load_partition_tree_node(PpdTreeReader_t& r, std::uint32_t index, std::uint32_t depth,
                                 std::uint32_t lat_base, std::uint32_t lon_base)
{
    std::uint32_t head = 0;
    int status = PpdTreeBits(r, &head, r.head_width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_partition_tree_tag& node = r.nodes[index];
    node.kind = static_cast<std::uint8_t>(head & 3);
    if (node.kind == MDB_PPD_INVALID)
        return MDB_STATUS_FAILURE;
    if (node.kind == MDB_PPD_LEAF)
    {
        std::uint32_t number = 0;
        if ((status = PpdTreeBits(r, &number, r.leaf_width)) != MDB_STATUS_SUCCESS)
            return status;
        // Width 0: the leaf's position among the nodes of its depth.
        node.value = r.leaf_width != 0
                         ? number
                         : static_cast<std::uint32_t>(index + 1 - (std::uint64_t{1} << depth));
        return MDB_STATUS_SUCCESS;
    }
    const std::uint32_t width = 4 * ((head >> 2 & 7) + 1);
    std::uint32_t raw = 0;
    if ((status = PpdTreeBits(r, &raw, width)) != MDB_STATUS_SUCCESS)
        return status;
    if (width < 32 && (raw >> (width - 1) & 1))
        raw |= ~0u << width;
    if (head >> 5 & 1)
    {
        // An extra field the router does not use: a byte length, then the bytes.
        std::uint32_t length = 0, skipped = 0;
        if ((status = mdb_fbitbuf_get_var_sz(&r.bits, &length)) != MDB_STATUS_SUCCESS)
            return status;
        for (; length > 0 && status == MDB_STATUS_SUCCESS; --length)
            status = mdb_fbitbuf_get_bits(&r.bits, &skipped, 8);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    const bool on_lat = node.kind == MDB_PPD_SPLIT_LAT;
    node.value = raw + (on_lat ? lat_base : lon_base);
    const std::uint64_t left = 2ull * index + 1;
    if (left + 1 >= r.node_cnt)
        return MDB_STATUS_FAILURE;
    const std::uint32_t lat = on_lat ? node.value : lat_base;
    const std::uint32_t lon = on_lat ? lon_base : node.value;
    status = ppd_load_partition_tree_node(r, static_cast<std::uint32_t>(left), depth + 1, lat, lon);
    if (status == MDB_STATUS_SUCCESS)
        status = ppd_load_partition_tree_node(r, static_cast<std::uint32_t>(left + 1), depth + 1,
                                              lat, lon);
    return status;
}

const MDB_partition_tree_tag* PpdNodes(const MDB_ppd_wa_type* wa)
{
    return reinterpret_cast<const MDB_partition_tree_tag*>(
        static_cast<const std::uint8_t*>(wa->tree) + sizeof(MDB_bbox_type));
}

// The block buffer: one loaded block followed by the side's decoded run.
bool PpdEnsureBlockBuffer(MDB_ppd_wa_type* wa)
{
    const std::uint64_t size = PpdRunOffset(wa->hdr) + 4ull * wa->hdr.blk_side;
    if (wa->blk_buf && wa->blk_buf_size == size)
        return true;
    std::free(wa->blk_buf);
    wa->blk_buf = static_cast<std::uint8_t*>(std::malloc(size));
    wa->blk_buf_size = wa->blk_buf ? static_cast<std::uint32_t>(size) : 0;
    return wa->blk_buf != nullptr;
}

void PpdCount(MDB_ppd_stats_type* stats, bool hit)
{
    if (stats)
        ++(hit ? stats->hits : stats->misses);
}

// Decodes into run the side's bounds pairing fixed with the run starting at first; false on
// any failure.
bool PpdDecodeRun(MDB_ppd_wa_type* wa, bool reverse, std::uint32_t fixed, std::uint32_t first,
                  std::uint32_t* run)
{
    const MDB_ppd_header_type& h = wa->hdr;
    const std::uint32_t q = reverse ? first : fixed, p = reverse ? fixed : first;
    const std::uint32_t at = MDB_get_ppd_block_table_offset(q, p, wa);
    if (at == 0 || !PpdEnsureBlockBuffer(wa))
        return false;
    const std::uint32_t load = static_cast<std::uint32_t>(PpdBlockLoad(h));
    if (mdb_fread_at(wa->sid.sid_file, at, wa->blk_buf, load) != MDB_STATUS_SUCCESS)
        return false;
    const std::uint32_t base_bytes = PpdBaseBytes(h), width = PpdValueWidth(h);
    std::uint32_t base = 0;
    for (std::uint32_t i = 0; i < base_bytes; ++i)
        base |= std::uint32_t{wa->blk_buf[i]} << (8 * i);
    const std::uint8_t* values = wa->blk_buf + base_bytes;
    const std::uint64_t side = h.blk_side;
    // Forward: the fixed row, consecutive columns. Reverse: the fixed column, row by row.
    const std::uint64_t start = reverse ? p % side : (q % side) * side;
    const std::uint64_t step = reverse ? side : 1;
    for (std::uint64_t i = 0; i < side; ++i)
        run[i] = PpdBound(base, PpdBitsAt(values, (start + i * step) * width, width), width);
    return true;
}
// Descends the tree to the position's leaf and notes the leaf's cell (its bounds in units of
// 16 semicircles, lower inclusive, upper exclusive); no partition when the tree is not loaded.
std::uint32_t PpdFindCell(const MDB_ppd_wa_type* wa, const scposn_type* position,
                          MDB_ppd_cell_type* cell)
{
    if (!wa->tree_loaded)
        return MDB_PPD_NO_BOUND;
    const MDB_partition_tree_tag* nodes = PpdNodes(wa);
    const std::int32_t lat = position->lat >> 4, lon = position->lon >> 4;
    std::int64_t lo[2] = {INT32_MIN, INT32_MIN},
                 hi[2] = {std::int64_t{INT32_MAX} + 1, std::int64_t{INT32_MAX} + 1};
    std::uint64_t i = 0;
    // The load gave every split both children, so the walk ends in a leaf within the count.
    for (std::uint8_t kind = nodes[0].kind; kind == MDB_PPD_SPLIT_LAT || kind == MDB_PPD_SPLIT_LON;
         kind = nodes[i].kind)
    {
        const int axis = kind == MDB_PPD_SPLIT_LAT ? 0 : 1;
        const std::int32_t split = static_cast<std::int32_t>(nodes[i].value);
        if ((axis == 0 ? lat : lon) >= split)
        {
            lo[axis] = std::max<std::int64_t>(lo[axis], split);
            i = 2 * i + 2;
        }
        else
        {
            hi[axis] = std::min<std::int64_t>(hi[axis], split);
            i = 2 * i + 1;
        }
    }
    if (i >= wa->hdr.tree_node_cnt || nodes[i].kind != MDB_PPD_LEAF)
        return MDB_PPD_NO_BOUND;
    *cell = {lo[0], hi[0], lo[1], hi[1], nodes[i].value, 1, 0, 0, 0};
    return nodes[i].value;
}

// The bound through the side's row cache; *read is false when it could not be had (0).
std::uint32_t PpdCachedBound(MDB_ppd_wa_type* work_area, bool reverse, std::uint32_t n,
                             std::uint32_t fixed, MDB_ppd_stats_type* stats, bool* read);

// The partition of the position: the side's last leaf when the position lies in its cell,
// else a descent.
std::uint32_t PpdFindForSide(MDB_ppd_wa_type* wa, const scposn_type* position, int side)
{
    MDB_ppd_cell_type& cell = wa->last_cell[side];
    const std::int64_t lat = position->lat >> 4, lon = position->lon >> 4;
    if (cell.valid && lat >= cell.lat_lo && lat < cell.lat_hi && lon >= cell.lon_lo &&
        lon < cell.lon_hi)
        return cell.part;
    cell.valid = 0;
    return PpdFindCell(wa, position, &cell);
}
} // namespace

void MDB_init_ppd_wa(MDB_ppd_wa_type* work_area)
{
    *work_area = {};
    MDB_sid_init_wa(&work_area->sid);
}

int MDB_open_ppd_wa(MDB_ppd_wa_type* work_area, const scposn_type* position)
{
    return MDB_open_ppd_wa_with_family_id(work_area, position, 0);
}

int MDB_open_ppd_wa_with_family_id(MDB_ppd_wa_type* work_area, const scposn_type* position,
                                   std::uint16_t family_id)
{
    MDB_ppd_wa_type best{};
    MDB_init_ppd_wa(&best);
    std::uint32_t best_diag = 0;
    MDB_sid_hndl_type sid = 0;
    MDB_sid_init_hndl(&sid);
    int status = MDB_sid_iterate_first(MDB_PPD_SID_TYPE, &sid);
    for (; status == MDB_STATUS_SUCCESS; status = MDB_sid_iterate_next(MDB_PPD_SID_TYPE, &sid))
    {
        MDB_ppd_wa_type entry{};
        MDB_init_ppd_wa(&entry);
        if (MDB_read_ppd_header(&entry, sid) != MDB_STATUS_SUCCESS)
        {
            // A damaged entry is passed over: the others may still serve.
            MDB_close_ppd_wa(&entry);
            continue;
        }
        const MDB_bbox_type& b = entry.hdr.box;
        const bool family_ok =
            family_id == 0 || entry.hdr.family_id == 0 || entry.hdr.family_id == family_id;
        const scposn_type ne{b.north, b.east}, sw{b.south, b.west};
        const std::uint32_t diag = MDB_flat_dist(&ne, &sw);
        if (family_ok && PpdBoxContains(b, *position) && (!best.valid || diag < best_diag))
        {
            MDB_close_ppd_wa(&best);
            best = entry;
            best_diag = diag;
        }
        else
            MDB_close_ppd_wa(&entry);
    }
    if (status != MDB_STATUS_NOTHING)
    {
        MDB_close_ppd_wa(&best);
        return status;
    }
    if (!best.valid)
        return MDB_STATUS_NOTHING;
    // The caller's row caches stay with its work area.
    best.row_cap = work_area->row_cap;
    best.row_len = work_area->row_len;
    best.rows[0] = {work_area->rows[0].entries, 0};
    best.rows[1] = {work_area->rows[1].entries, 0};
    MDB_close_ppd_wa(work_area);
    *work_area = best;
    status = MDB_ppd_load_partition_tree(work_area);
    if (status != MDB_STATUS_SUCCESS)
        MDB_close_ppd_wa(work_area);
    return status;
}

int MDB_read_ppd_header(MDB_ppd_wa_type* work_area, MDB_sid_hndl_type sid)
{
    int status = MDB_sid_open_wa(sid, &work_area->sid);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_sid_wa_type& s = work_area->sid;
    if (s.content_type != MDB_PPD_SID_TYPE)
        return MDB_STATUS_FAILURE;
    const std::uint32_t end = mdb_fseek(s.sid_file, 0, 2);
    const std::uint64_t start = s.content_header_offset;
    if (end == 0xFFFFFFFFu || start + 4 > end)
        return MDB_STATUS_FAILURE;
    std::uint8_t raw[MDB_PPD_HEADER_MAX] = {};
    if ((status = mdb_fread_at(s.sid_file, start, raw, 4)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t length = mdb_hdr_u32(raw, 0);
    const std::uint32_t n = length < MDB_PPD_HEADER_MAX ? length : MDB_PPD_HEADER_MAX;
    if (start + 4 + n > end)
        return MDB_STATUS_FAILURE;
    raw[0] = raw[1] = raw[2] = raw[3] = 0;
    if ((status = mdb_fread_at(s.sid_file, start + 4, raw, n)) != MDB_STATUS_SUCCESS)
        return status;
    MDB_ppd_header_type& h = work_area->hdr;
    h.box = {static_cast<std::int32_t>(mdb_hdr_u32(raw, 0)),
             static_cast<std::int32_t>(mdb_hdr_u32(raw, 4)),
             static_cast<std::int32_t>(mdb_hdr_u32(raw, 8)),
             static_cast<std::int32_t>(mdb_hdr_u32(raw, 12))};
    std::uint32_t* words[] = {&h.part_cnt, &h.blk_side, &h.val_coding,  &h.matrix_ofs,
                              &h.reserved, &h.blk_size, &h.tree_coding, &h.tree_node_cnt,
                              &h.tree_ofs, &h.tree_size};
    for (std::uint32_t i = 0; i < 10; ++i)
        *words[i] = mdb_hdr_u32(raw, 16 + 4 * i);
    h.family_id = mdb_hdr_u16(raw, kPpdHdrFamilyOfs);
    const std::uint64_t matrix = start + h.matrix_ofs, tree = start + h.tree_ofs;
    if (matrix > end || tree > end)
        return MDB_STATUS_FAILURE;
    h.matrix_ofs = static_cast<std::uint32_t>(matrix);
    h.tree_ofs = static_cast<std::uint32_t>(tree);
    if (!PpdHeaderFits(h, end))
        return MDB_STATUS_FAILURE;
    work_area->entry_end = end;
    work_area->valid = 1;
    return MDB_STATUS_SUCCESS;
}

int MDB_close_ppd_wa(MDB_ppd_wa_type* work_area)
{
    const int status =
        work_area->sid.sid_file ? MDB_sid_close_wa(&work_area->sid) : MDB_STATUS_SUCCESS;
    std::free(work_area->tree);
    std::free(work_area->blk_buf);
    const std::uint8_t cap = work_area->row_cap;
    const std::uint32_t len = work_area->row_len;
    MDB_ppd_row_entry_type* const rows[2] = {work_area->rows[0].entries,
                                             work_area->rows[1].entries};
    MDB_init_ppd_wa(work_area);
    work_area->row_cap = cap;
    work_area->row_len = len;
    work_area->rows[0].entries = rows[0];
    work_area->rows[1].entries = rows[1];
    return status;
}

int MDB_ppd_load_partition_tree(MDB_ppd_wa_type* work_area)
{
    if (!work_area->valid)
        return MDB_STATUS_FAILURE;
    const MDB_ppd_header_type& h = work_area->hdr;
    if (work_area->tree_loaded && work_area->tree &&
        *static_cast<const MDB_bbox_type*>(work_area->tree) == h.box)
        return MDB_STATUS_SUCCESS;
    std::free(work_area->tree);
    work_area->tree = nullptr;
    work_area->tree_loaded = 0;
    work_area->last_cell[0].valid = work_area->last_cell[1].valid = 0;
    // Sizes were checked against the entry when the header was read.
    const std::size_t bytes =
        sizeof(MDB_bbox_type) + std::size_t{h.tree_node_cnt} * sizeof(MDB_partition_tree_tag);
    auto* tree = static_cast<std::uint8_t*>(std::malloc(bytes));
    auto* raw = static_cast<std::uint8_t*>(std::malloc(h.tree_size ? h.tree_size : 1));
    int status = tree && raw ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fread_at(work_area->sid.sid_file, h.tree_ofs, raw, h.tree_size);
    PpdTreeReader_t r{};
    mdb_fbitbuf_in_mem_user_type user{raw, h.tree_size};
    if (status == MDB_STATUS_SUCCESS)
    {
        r.head_width = (h.tree_coding & 7) + 1;
        r.leaf_width = (h.tree_coding >> 3 & 7) * 4;
        r.node_cnt = h.tree_node_cnt;
        r.nodes = reinterpret_cast<MDB_partition_tree_tag*>(tree + sizeof(MDB_bbox_type));
        for (std::uint32_t i = 0; i < r.node_cnt; ++i)
            r.nodes[i] = {MDB_PPD_INVALID, 0};
        status = mdb_fbitbuf_init_custom(nullptr, 0, 0, mdb_fbitbuf_in_mem_rebuf, &user, &r.bits);
    }
    if (status == MDB_STATUS_SUCCESS)
        status = ppd_load_partition_tree_node(r, 0, 0, 0, 0);
    std::free(raw);
    if (status != MDB_STATUS_SUCCESS)
    {
        std::free(tree);
        return status;
    }
    std::memcpy(tree, &h.box, sizeof h.box);
    work_area->tree = tree;
    work_area->tree_loaded = 1;
    return MDB_STATUS_SUCCESS;
}

std::uint32_t MDB_ppd_find_partition(const MDB_ppd_wa_type* work_area, const scposn_type* position)
{
    MDB_ppd_cell_type cell{};
    return PpdFindCell(work_area, position, &cell);
}

std::uint32_t MDB_get_ppd_block_table_offset(std::uint32_t q, std::uint32_t p,
                                             const MDB_ppd_wa_type* work_area)
{
    const MDB_ppd_header_type& h = work_area->hdr;
    if (!work_area->valid)
        return 0;
    const std::uint64_t side = h.blk_side, nb = PpdBlocksPerEdge(h);
    if (q / side >= nb || p / side >= nb)
        return 0;
    const std::uint64_t at = h.matrix_ofs + ((q / side) * nb + p / side) * h.blk_size;
    if (at + PpdBlockLoad(h) > work_area->entry_end)
        return 0;
    return static_cast<std::uint32_t>(at);
}

std::uint32_t MDB_ppd_heuristic(const scposn_type* position, std::uint8_t reverse,
                                MDB_ppd_wa_type* work_area, MDB_ppd_stats_type* stats)
{
    const int side_index = reverse ? 0 : 1;
    const std::uint32_t n = PpdFindForSide(work_area, position, side_index);
    const std::uint32_t fixed = reverse ? work_area->start_part : work_area->goal_part;
    if (n == fixed)
        return 0;
    // Bounds do not change during a search: the one answered last in this cell stands.
    MDB_ppd_cell_type& cell = work_area->last_cell[side_index];
    const bool in_cell = cell.valid && cell.part == n;
    if (in_cell && cell.bound_valid && cell.bound_fixed == fixed)
    {
        PpdCount(stats, true);
        return cell.bound;
    }
    bool read = false;
    const std::uint32_t bound = PpdCachedBound(work_area, reverse != 0, n, fixed, stats, &read);
    // A failed read is not remembered: the next call may succeed.
    if (in_cell && read)
    {
        cell.bound_valid = 1;
        cell.bound_fixed = fixed;
        cell.bound = bound;
    }
    return bound;
}

namespace
{
std::uint32_t PpdCachedBound(MDB_ppd_wa_type* work_area, bool reverse, std::uint32_t n,
                             std::uint32_t fixed, MDB_ppd_stats_type* stats, bool* read)
{
    *read = false;
    MDB_ppd_row_cache_type& cache = work_area->rows[reverse ? 0 : 1];
    const std::uint32_t side = work_area->hdr.blk_side;
    if (n == MDB_PPD_NO_BOUND || side == 0)
    {
        PpdCount(stats, false);
        return 0;
    }
    const std::uint32_t first = n - n % side;
    for (std::uint32_t i = 0; i < cache.count; ++i)
        if (cache.entries[i].first_part == first)
        {
            PpdCount(stats, true);
            *read = true;
            return cache.entries[i].bounds[n - first];
        }
    PpdCount(stats, false);
    if (!cache.entries || work_area->row_cap == 0 || side > work_area->row_len)
        return 0;
    std::uint32_t* run = nullptr;
    if (PpdEnsureBlockBuffer(work_area))
        run = reinterpret_cast<std::uint32_t*>(work_area->blk_buf + PpdRunOffset(work_area->hdr));
    if (!run || !PpdDecodeRun(work_area, reverse, fixed, first, run))
        return 0;
    // Most recently inserted first: the last entry falls out of a full cache and its array
    // takes the new run.
    const std::uint32_t kept = cache.count < work_area->row_cap ? cache.count : cache.count - 1u;
    std::uint32_t* bounds = cache.entries[kept].bounds;
    std::memmove(cache.entries + 1, cache.entries, kept * sizeof *cache.entries);
    std::memcpy(bounds, run, 4ull * side);
    cache.entries[0] = {first, bounds};
    cache.count = static_cast<std::uint8_t>(kept + 1);
    *read = true;
    return bounds[n - first];
}
} // namespace

std::uint32_t MDB_ppd_heuristic_wo_cache(std::uint32_t q, std::uint32_t p,
                                         MDB_ppd_wa_type* work_area)
{
    if (q == p)
        return 0;
    const std::uint32_t at = MDB_get_ppd_block_table_offset(q, p, work_area);
    if (at == 0)
        return 0;
    const MDB_ppd_header_type& h = work_area->hdr;
    const std::uint32_t base_bytes = PpdBaseBytes(h), width = PpdValueWidth(h);
    const std::uint64_t side = h.blk_side;
    const std::uint64_t bit = ((q % side) * side + p % side) * width;
    std::uint8_t bytes[8] = {};
    const std::uint32_t n = base_bytes;
    if (mdb_fread_at(work_area->sid.sid_file, at, bytes, n) != MDB_STATUS_SUCCESS)
        return 0;
    std::uint32_t base = 0;
    for (std::uint32_t i = 0; i < base_bytes; ++i)
        base |= std::uint32_t{bytes[i]} << (8 * i);
    std::uint8_t field[4] = {};
    const std::uint32_t field_bytes = (bit % 8 + width + 7) / 8;
    if (mdb_fread_at(work_area->sid.sid_file, at + base_bytes + bit / 8, field, field_bytes) !=
        MDB_STATUS_SUCCESS)
        return 0;
    return PpdBound(base, PpdBitsAt(field, bit % 8, width), width);
}
