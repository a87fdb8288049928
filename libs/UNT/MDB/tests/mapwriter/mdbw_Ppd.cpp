/*
 * Serializes a partition tree and a matrix of values into one block of content: header, tree,
 * matrix. PpdContent writes the tree and the matrix first, because the header needs their offsets,
 * sizes and node count. PpdSidFile wraps the result in a SID file.
 */
#include "mapwriter/mdbw_Ppd.h"

#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_Sid.h"

namespace mdbw
{
namespace
{
// Writes the subtree whose root is the next node in pre-order; returns the largest index.
std::uint32_t PpdWriteNode(const PpdSpec_t& spec, std::size_t& next, std::uint32_t index,
                           LsbBits_t& w)
{
    // The shared position moves on by one node a call, which is how the recursion follows the
    // pre-order list. A list that ends before its splits are complete makes at() throw.
    const PpdNode_t& n = spec.tree.at(next++);
    const bool split = n.kind == 1 || n.kind == 2;
    // Kind in bits 0-1, width code from bit 2, and bit 5 if extra bytes follow. The last two apply
    // to splits alone, kinds 1 and 2.
    const std::uint32_t head =
        n.kind | (split ? n.width_code << 2 : 0) | (split && !n.extra.empty() ? 1u << 5 : 0);
    w.Put(head, spec.head_width);
    if (!split)
    {
        // A node of kind 0 has a value; the remaining kind is just its head.
        if (n.kind == 0)
            w.Put(static_cast<std::uint32_t>(n.value), spec.leaf_width);
        return index;
    }
    // The width code counts nibbles less one: code 0 gives 4 bits, code 3 gives 16.
    w.Put(static_cast<std::uint32_t>(n.value), 4 * (n.width_code + 1u));
    if (!n.extra.empty())
    {
        // The length shares its byte with a set low bit, so 3 extra bytes are written as 7 and 127
        // is the most that fits.
        w.Put(n.extra.size() << 1 | 1, 8);
        for (std::uint8_t b : n.extra)
            w.Put(b, 8);
    }
    // Left must be written before right to keep the order of the list. Children of node i are
    // numbered 2i + 1 and 2i + 2, so if the root and its left child split, the indexes reach 4 and
    // the node count is 5, although node 2 may be a leaf.
    const std::uint32_t left = PpdWriteNode(spec, next, 2 * index + 1, w);
    const std::uint32_t right = PpdWriteNode(spec, next, 2 * index + 2, w);
    return left > right ? left : right;
}

void PpdPut32(Bytes_t& b, std::uint32_t at, std::uint32_t value)
{
    for (unsigned i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
} // namespace

Bytes_t PpdContent(const PpdSpec_t& spec)
{
    LsbBits_t tree;
    std::size_t next = 0;
    const std::uint32_t last = spec.tree.empty() ? 0 : PpdWriteNode(spec, next, 0, tree);
    // A split's children are counted even when they are the deepest nodes.
    const std::uint32_t node_cnt = last + 1;

    // The side must not be 0 and should divide the partition count, as a remainder would be left
    // out of the matrix.
    const std::uint32_t side = spec.blk_side, nb = spec.part_cnt / side;
    Bytes_t matrix;
    std::uint32_t blk_size = 0;
    for (std::uint32_t bq = 0; bq < nb; ++bq)
        for (std::uint32_t bp = 0; bp < nb; ++bp)
        {
            LsbBits_t block;
            block.Put(spec.base, 8 * spec.base_bytes);
            for (std::uint32_t r = 0; r < side; ++r)
                for (std::uint32_t c = 0; c < side; ++c)
                {
                    // Turns a place inside a block into one in the row-by-row value list. With 4
                    // partitions and side 2, block row 1, block column 0, r = 1, c = 1 gives 3 * 4
                    // + 1 = 13. Values past the list's end are written as 0.
                    const std::size_t at =
                        std::size_t{bq * side + r} * spec.part_cnt + bp * side + c;
                    block.Put(at < spec.values.size() ? spec.values[at] : 0, spec.value_width);
                }
            const Bytes_t bytes = block.Bytes();
            // Blocks hold the same number of bits, so the size of the last one stands for them
            // all.
            blk_size = static_cast<std::uint32_t>(bytes.size());
            matrix.insert(matrix.end(), bytes.begin(), bytes.end());
        }

    const std::uint32_t header = 4 + spec.header_length;
    const std::uint32_t tree_ofs = header;
    const Bytes_t tree_bytes = tree.Bytes();
    const std::uint32_t matrix_ofs = tree_ofs + static_cast<std::uint32_t>(tree_bytes.size());
    // The buffer starts with at least 64 bytes so that the fixed fields have room even when the
    // declared header is shorter; the resize below then cuts it to the declared length.
    Bytes_t b(header > 4 + 60 ? header : 4 + 60, 0);
    PpdPut32(b, 0, spec.header_length);
    const std::uint32_t h = gcPpdHeaderAt;
    PpdPut32(b, h + 0, static_cast<std::uint32_t>(spec.north));
    PpdPut32(b, h + 4, static_cast<std::uint32_t>(spec.east));
    PpdPut32(b, h + 8, static_cast<std::uint32_t>(spec.south));
    PpdPut32(b, h + 12, static_cast<std::uint32_t>(spec.west));
    PpdPut32(b, h + 16, spec.part_cnt);
    PpdPut32(b, h + 20, side);
    // Width less 8 in the low nibble, base bytes less 1 above it: 12 bits and 2 bytes give 4 + 16
    // = 20.
    PpdPut32(b, h + 24, (spec.value_width - 8) | (spec.base_bytes - 1) << 4);
    PpdPut32(b, h + 28, matrix_ofs);
    PpdPut32(b, h + 36, blk_size);
    // The leaf width is stored in nibbles, so it must be a multiple of 4: a head of 6 bits and
    // leaves of 8 give 5 + 16 = 21.
    PpdPut32(b, h + 40, (spec.head_width - 1) | (spec.leaf_width / 4) << 3);
    PpdPut32(b, h + 44, node_cnt);
    PpdPut32(b, h + 48, tree_ofs);
    PpdPut32(b, h + 52, static_cast<std::uint32_t>(tree_bytes.size()));
    b[h + 56] = static_cast<std::uint8_t>(spec.family_id);
    b[h + 57] = static_cast<std::uint8_t>(spec.family_id >> 8);
    b.resize(header);
    b.insert(b.end(), tree_bytes.begin(), tree_bytes.end());
    b.insert(b.end(), matrix.begin(), matrix.end());
    return b;
}

Bytes_t PpdSidFile(const PpdSpec_t& spec)
{
    SidSpec_t sid;
    sid.content_type = 4;
    sid.description = "Partitions";
    sid.content = PpdContent(spec);
    return SidFile(sid);
}
} // namespace mdbw
