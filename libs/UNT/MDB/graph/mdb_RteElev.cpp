/*
 * Finds a node's elevation by stepping through the variable-length data the graph file keeps for
 * that node: adjacency list, restriction references, extended information, then bit-packed
 * elevation fields. MDB_get_node_elev drives the walk, first testing the map, block and node flags
 * so that a missing kind costs as few reads as possible. Each step yields the file offset where
 * the next one starts, so the order cannot change. Byte reads are bounded by the end of the
 * block's section, and the last step hands over to a bit reader that decodes the fields and adds
 * the block's base.
 */
#include "UNT/MDB/graph/mdb_RteElev.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/graph/mdb_RteNod.h"

namespace
{
// Room of the adjacency read that finds the end of a node's list.
constexpr std::uint32_t kElevAdjRoom = 30;
constexpr std::uint32_t kElevNone = 0xFFFFFFFFu;

// count bytes (1-3) little-endian at offset, inside the section.
int ElevReadUint(MDB_nod_wa_type* nod, std::uint64_t offset, std::uint32_t count, std::uint64_t end,
                 std::uint32_t* value)
{
    // The sum is 64-bit, so an offset near the 32-bit limit cannot wrap. A read may finish exactly
    // at end; an end of 0 refuses every read.
    if (offset + count > end)
        return MDB_STATUS_FAILURE;
    // Zeroed so that bytes beyond count add nothing: with count 2, bytes 34 12 give 0x1234.
    std::uint8_t b[4] = {};
    const int status = mdb_fread_at(nod->nod_file, offset, b, count);
    if (status == MDB_STATUS_SUCCESS)
        *value = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16;
    return status;
}

std::uint64_t ElevSectionEnd(const MDB_nod_wa_type* nod, const MDB_rte_node_block_type* block)
{
    MDB_rte_blk_tables_type tables{};
    // Without tables the end is 0, which makes ElevReadUint fail rather than read unbounded.
    return mdb_rte_blk_tables_frmt2(nod, block, &tables) ? tables.section_end : 0;
}

// Bytes of one node reference: the smallest width that numbers the reference table's records.
std::uint32_t ElevRefWidth(const MDB_nod_wa_type* nod)
{
    // Guards the division; the caller takes width 0 to mean that neither a count byte nor
    // references are stored.
    if (nod->ext_value4 == 0 || nod->ext_value8 == 0)
        return 0;
    const std::uint32_t records = nod->ext_value4 / nod->ext_value8;
    // For example, 1200 / 4 = 300 records need 2-byte references, while 255 records still fit 1
    // byte.
    return records < 0x100u ? 1 : records < 0x10000u ? 2 : records < 0x1000000u ? 3 : 4;
}
} // namespace

std::uint8_t MDB_check_elev_in_map(const MDB_nod_wa_type* nod, std::uint8_t kind)
{
    return kind <= MDB_ELEV_KIND_LAST ? (nod->flags >> (25 + kind) & 1) : 0;
}

std::uint8_t MDB_check_elev_in_node_block(const MDB_rte_node_block_type* block, std::uint8_t kind)
{
    return kind <= MDB_ELEV_KIND_LAST ? (block->ext_b >> (2 + kind) & 1) : 0;
}

std::uint32_t mdb_node_ext_ref_count(std::uint8_t ext_byte1, std::uint8_t count_byte)
{
    const std::uint32_t count = ext_byte1 & 31u;
    // 31 in the low bits with a count byte of 10 gives 41; with 230 the sum 261 wraps to 5.
    return count == 31 ? (31u + count_byte) & 0xFFu : count;
}

int read_node_elevation_offset(mdb_fbitbuf_tag_type* reader, std::int16_t* offset)
{
    std::uint32_t size = 0, sign = 0, magnitude = 0;
    int status = mdb_fbitbuf_get_bits(reader, &size, 2);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *offset = 0;
    // Size 0 takes just these two bits and means the elevation equals the block's base.
    if (size == 0)
        return MDB_STATUS_SUCCESS;
    if ((status = mdb_fbitbuf_get_bits(reader, &sign, 1)) != MDB_STATUS_SUCCESS ||
        (status = mdb_fbitbuf_get_bits(reader, &magnitude, 4 * size - 1)) != MDB_STATUS_SUCCESS)
        return status;
    // The largest size, 3, gives 11 magnitude bits, so the value is at most 2047 and its negation
    // fits 16 bits.
    const auto m = static_cast<std::int16_t>(magnitude);
    *offset = sign ? static_cast<std::int16_t>(-m) : m;
    return MDB_STATUS_SUCCESS;
}

int mdb_get_node_elev_from_buffer(mdb_fbitbuf_tag_type* reader, std::uint8_t kind,
                                  std::uint8_t ext_byte1, std::uint8_t ext_byte2,
                                  const MDB_rte_node_block_type* block, std::int16_t* elev)
{
    // Kinds 0 and 1 are flagged in ext_byte1, kind 2 in ext_byte2, which the caller leaves 0 when
    // it is not stored.
    const bool present[3] = {(ext_byte1 >> 5 & 1) != 0, (ext_byte1 >> 6 & 1) != 0,
                             (ext_byte2 & 1) != 0};
    const std::int32_t bases[3] = {block->elev_base0, block->elev_base1, block->elev_base2};
    // Fields vary in length and carry no index, so earlier present kinds must be decoded to reach
    // the wanted one. With kinds 0 and 2 present, asking for 2 decodes two fields and drops the
    // first.
    for (std::uint8_t k = 0; k <= MDB_ELEV_KIND_LAST && k <= kind; ++k)
    {
        if (!present[k])
            continue;
        std::int16_t offset = 0;
        const int status = read_node_elevation_offset(reader, &offset);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (k == kind)
        {
            *elev = static_cast<std::int16_t>(offset + bases[k]);
            return MDB_STATUS_SUCCESS;
        }
    }
    return MDB_STATUS_NOTHING;
}

int mdb_move_past_adjacencies(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                              const MDB_rte_node_info_type* node, std::uint32_t* offset)
{
    MDB_adj_node_info_type adjs[kElevAdjRoom];
    std::uint32_t count = 0, end = 0;
    // Only the end offset matters here; the entries read into adjs are discarded.
    const int status = MDB_rte_get_node_adj_list(wa, nullptr, nullptr, node, block, adjs,
                                                 kElevAdjRoom, &count, &end, nullptr);
    // MDB_STATUS_NOTHING counts as a successful read too, and its end offset is used.
    const bool read = status == MDB_STATUS_SUCCESS || status == MDB_STATUS_NOTHING;
    *offset = read ? end : 0;
    return read ? MDB_STATUS_SUCCESS : status;
}

int mdb_move_past_restrictions(MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* block,
                               std::uint32_t* offset)
{
    // The top bit of an entry is the end marker, leaving 7, 15 or 23 bits for the value: length
    // 127 gives 1 byte, 128 gives 2, 32767 gives 3.
    const std::uint32_t width = block->restr_len < 128 ? 1 : block->restr_len > 32766 ? 3 : 2;
    const std::uint32_t top = 1u << (8 * width - 1);
    const std::uint64_t end = ElevSectionEnd(&wa->nod, block);
    std::uint64_t pos = *offset;
    // At most one entry per byte of the block's restriction area.
    for (std::uint32_t n = 0; n < block->restr_len; ++n, pos += width)
    {
        std::uint32_t v = 0;
        const int status = ElevReadUint(&wa->nod, pos, width, end, &v);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The marked entry belongs to the list, so the offset goes past it: 1-byte entries 05 12
        // 83 at 100 give 103. On failure the offset stays unchanged.
        if (v & top)
        {
            *offset = static_cast<std::uint32_t>(pos + width);
            return MDB_STATUS_SUCCESS;
        }
    }
    return MDB_STATUS_FAILURE;
}

int MDB_get_node_elev(MDB_rte_nod_wa_type* wa, std::uint32_t node_id, std::uint8_t kind,
                      std::int16_t* elev, MDB_rte_node_block_type* block,
                      MDB_rte_node_info_type* node, const std::uint32_t* adj_end)
{
    if (kind > MDB_ELEV_KIND_LAST || !MDB_check_elev_in_map(&wa->nod, kind))
        return MDB_STATUS_NOTHING;
    MDB_rte_node_block_type own_block{};
    MDB_rte_node_info_type own_node{};
    int status = MDB_STATUS_SUCCESS;
    // A block passed in must already have its header read, since its flags, bases and restriction
    // length are used as they are.
    if (!block)
    {
        block = &own_block;
        block->blk_id = MDB_rte_get_node_blk_id(wa, node_id, 0);
        block->map_id = wa->map_id;
        if (block->blk_id == kElevNone)
            return MDB_STATUS_FAILURE;
        if ((status = MDB_rte_get_node_block_header(wa, block, nullptr)) != MDB_STATUS_SUCCESS)
            return status;
    }
    if (!node)
    {
        node = &own_node;
        node->node_id = node_id;
        status = mdb_rte_get_node_info_frmt2(&wa->nod, block, node, wa->rsltn);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (!MDB_check_elev_in_node_block(block, kind) || !(node->node_flags >> 7 & 1))
        return MDB_STATUS_NOTHING;
    std::uint32_t pos = 0;
    if (adj_end)
        pos = *adj_end;
    else if ((status = mdb_move_past_adjacencies(wa, block, node, &pos)) != MDB_STATUS_SUCCESS)
        return status;
    // The restriction step expects at least one entry, so it runs only when the node's flag bit 4
    // announces a list.
    if (node->node_flags >> 4 & 1)
        if ((status = mdb_move_past_restrictions(wa, block, &pos)) != MDB_STATUS_SUCCESS)
            return status;
    MDB_nod_wa_type* nod = &wa->nod;
    const std::uint64_t end = ElevSectionEnd(nod, block);
    std::uint64_t at = pos;
    std::uint32_t ext_byte1 = 0, ext_byte2 = 0, count_byte = 0;
    // Example: at 1000, ext_byte1 0xA3 means 3 references, kind 0 present and an ext_byte2. With
    // 2-byte references, ext_byte2 is at 1007 and the fields start at 1008.
    if ((status = ElevReadUint(nod, at++, 1, end, &ext_byte1)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t width = ElevRefWidth(nod);
    if (width != 0)
    {
        // The count byte is stored only when all five low bits are set; otherwise the short
        // circuit leaves the offset where it is.
        if ((ext_byte1 & 31) == 31 &&
            (status = ElevReadUint(nod, at++, 1, end, &count_byte)) != MDB_STATUS_SUCCESS)
            return status;
        at += std::uint64_t{mdb_node_ext_ref_count(static_cast<std::uint8_t>(ext_byte1),
                                                   static_cast<std::uint8_t>(count_byte))} *
              width;
    }
    if ((ext_byte1 >> 7 & 1) &&
        (status = ElevReadUint(nod, at++, 1, end, &ext_byte2)) != MDB_STATUS_SUCCESS)
        return status;
    // The bit reader receives a start offset but no section end, so the start is checked here.
    if (at >= end)
        return MDB_STATUS_FAILURE;
    mdb_fbitbuf_tag_type reader{};
    if ((status = mdb_fbitbuf_init(nod->nod_file, static_cast<std::uint32_t>(at), 0, &reader)) !=
        MDB_STATUS_SUCCESS)
        return status;
    return mdb_get_node_elev_from_buffer(&reader, kind, static_cast<std::uint8_t>(ext_byte1),
                                         static_cast<std::uint8_t>(ext_byte2), block, elev);
}
