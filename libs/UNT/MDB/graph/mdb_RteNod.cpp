/*
 * Reads node blocks, nodes and their side tables from the two layouts of a NOD file section, where
 * a non-zero format-2 section size selects format 2. A node id is shifted into an offset, the
 * offset leads to a block id, and that block's header is decoded into a block structure whose
 * counts and flags locate the tables behind it. The table readers take such a decoded block and
 * work out positions from it, so the header read has to come first. Every read is checked against
 * the end of its section. The NOD work area also holds two four-entry caches, newest first, for
 * format-2 headers and block locations, each with a flag that is raised while its entries are
 * being moved.
 */
#include "UNT/MDB/graph/mdb_RteNod.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Headers.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
// Serves both as the answer for "no block or node" and as the mark of an empty header slot.
// Filling the header cache with 0xFF bytes yields exactly this value in blk_id.
constexpr std::uint32_t kRteNodNone = 0xFFFFFFFFu;
constexpr std::uint32_t kRteNodHdr1Size = 9;
constexpr std::uint32_t kRteNodHdr2Size = 19;
// Shared by the header cache and the location cache; the static_assert below ties it to the size
// of search_bytes.
constexpr std::uint32_t kRteNodCacheSlots = 4;

// The NOD header fields these readers use, under their routing names.
std::uint64_t RteNodFmt1Ofs(const MDB_nod_wa_type* n)
{
    return n->section1_offset;
}
std::uint64_t RteNodFmt1End(const MDB_nod_wa_type* n)
{
    return std::uint64_t{n->section1_offset} + n->section1_size;
}
std::uint64_t RteNodFmt2Ofs(const MDB_nod_wa_type* n)
{
    return n->value103;
}
std::uint64_t RteNodFmt2End(const MDB_nod_wa_type* n)
{
    return std::uint64_t{n->value103} + n->value107;
}
std::uint8_t RteNodBlkShift(const MDB_nod_wa_type* n)
{
    return n->byte33;
}
std::uint8_t RteNodNodeShift(const MDB_nod_wa_type* n)
{
    return n->byte34;
}
std::uint16_t RteNodFmt1LinkRecSize(const MDB_nod_wa_type* n)
{
    return n->value35;
}
std::uint16_t RteNodLinkTypeRecSize(const MDB_nod_wa_type* n)
{
    return n->value111;
}
// Significant bits of format-2 node positions.
unsigned RteNodPrecision(const MDB_nod_wa_type* n)
{
    // The three flag bits give 24 to 31, so the 32 - t shifts in the node reader stay between 1
    // and 8.
    return 24 + (n->flags >> 10 & 7);
}

// value << shift, or false when the shift or the result leaves 32 bits.
bool RteNodShift(std::uint32_t value, std::uint8_t shift, std::uint64_t* out)
{
    // With shift below 32 the widened product fits in 64 bits, so the range test after it is
    // exact. For example 0x1000 passes with shift 19 (0x80000000) and is refused with shift 20
    // (0x100000000).
    if (shift >= 32)
        return false;
    *out = std::uint64_t{value} << shift;
    return *out <= 0xFFFFFFFFu;
}

// n bytes at a file offset, all of them before the end of their section.
int RteNodRead(MDB_file_hndl_type file, std::uint64_t at, void* out, std::uint32_t n,
               std::uint64_t end)
{
    // The second limit is there because mdb_fread is given a signed 32-bit offset. Sums are formed
    // in 64 bits, so they cannot wrap before they are compared.
    if (at + n > end || at + n > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    return mdb_fread(file, static_cast<std::int32_t>(at), out, n, nullptr);
}

// Reads a field of at most four bytes, the size of the buffer. After a failure the value must not
// be used; callers test the status first.
int RteNodReadUint(MDB_file_hndl_type file, std::uint64_t at, std::uint32_t n, std::uint64_t end,
                   std::uint32_t* value)
{
    // Zeroed because a field shorter than four bytes fills just the front of the buffer, while all
    // four bytes are converted.
    std::uint8_t b[4] = {};
    const int status = RteNodRead(file, at, b, n, end);
    *value = mdb_hdr_u32(b, 0);
    return status;
}

// n (0-32) bits at a bit position after a file offset, least significant first.
int RteNodBits(MDB_file_hndl_type file, std::uint64_t base, std::uint64_t bit, std::uint32_t n,
               std::uint64_t end, std::uint32_t* value)
{
    *value = 0;
    // A width of zero is an empty field with value 0 and causes no read.
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    // Five bytes are enough for the widest case, 32 bits that start at bit 7 of a byte, which
    // makes 39 bits.
    std::uint8_t b[5] = {};
    const std::uint32_t skip = bit % 8;
    // For bit 13 and n 6, skip is 5 and two bytes are read from base + 1; the word is then shifted
    // right by 5 and masked with 0x3F.
    const std::uint32_t bytes = (skip + n + 7) / 8;
    const int status = RteNodRead(file, base + bit / 8, b, bytes, end);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint64_t word = mdb_le64(b, bytes);
    *value = static_cast<std::uint32_t>(word >> skip & ((std::uint64_t{1} << n) - 1));
    return MDB_STATUS_SUCCESS;
}

// Treats the low bits of value as a two's complement number. The bits above the field must already
// be zero, and the width must be 1 to 32.
std::int32_t RteNodSignExtend(std::uint32_t value, unsigned bits)
{
    // Flipping the sign bit and subtracting it again carries it upwards: for 12 bits, 0xFFF
    // becomes 0x7FF, and minus 0x800 gives -1, while 0x001 stays 1.
    const std::uint32_t sign = 1u << (bits - 1);
    return static_cast<std::int32_t>((value ^ sign) - sign);
}

// Rounds a coordinate to r significant bits (r from 1 to 31), nearest.
std::int32_t RteNodRound(std::int32_t x, unsigned r)
{
    // With r = 24 the low 8 bits are dropped after adding 128, so 0x1280 becomes 0x1300 and 0x127F
    // becomes 0x1200. Exact halves go up, for negative coordinates too.
    const unsigned drop = 32 - r;
    const std::int64_t rounded = (std::int64_t{x} + (std::int64_t{1} << (31 - r))) >> drop;
    // Rounding up at the top of the range can reach 0x80000000; the cast through unsigned lets it
    // wrap to the most negative coordinate.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rounded << drop));
}

std::uint64_t RteNodBitsToBytes(std::uint64_t bits)
{
    return (bits + 7) / 8;
}

// Clears a block before its header is decoded; the key fields and the position stay.
void RteNodClearBlock(MDB_rte_node_block_type* b)
{
    // blk_id, map_id, blk_ndx, lat, lon and fmt1_extra are carried over unchanged. The format-1
    // decoder resets fmt1_extra on its own.
    MDB_rte_node_block_type c = *b;
    c.restr_len = 0;
    c.n_links = c.n_ext_nodes = c.n_link_words = c.n_link_types = 0;
    c.link_flag_mask = c.link_flag_mask2 = c.link_flag_mask3 = c.has_lane_cons = 0;
    c.link_rec_bits = c.blk_flags = 0;
    c.link_ref_base = 0;
    c.ext_a = c.prfrd_rows = c.prfrd_bits = 0;
    c.prfrd_mask = 0;
    c.ext_b = 0;
    c.blk_restr_len = 0;
    c.veh_mod_rows = c.veh_mod_bits = 0;
    c.veh_mod_mask = 0;
    c.veh_mod_ofs = 0;
    // 0x8000 means that the header holds no such base; the decoder replaces it just when the
    // matching ext_b bit is set.
    c.elev_base0 = c.elev_base2 = 0x8000;
    c.elev_base1 = static_cast<std::int16_t>(0x8000);
    c.act_rows = c.act_bits = 0;
    c.act_mask = 0;
    c.act_ofs = 0;
    *b = c;
}

// The first byte of a format-2 block, or false when it lies outside the section.
bool RteNodBlockStart2(const MDB_nod_wa_type* nod, std::uint32_t blk_id, std::uint64_t* at)
{
    std::uint64_t ofs = 0;
    // Block ids are counted in units of 1 << shift bytes from the start of the section, so id 0x15
    // with shift 8 begins 0x1500 bytes in.
    if (!RteNodShift(blk_id, RteNodBlkShift(nod), &ofs))
        return false;
    *at = RteNodFmt2Ofs(nod) + ofs;
    return *at < RteNodFmt2End(nod);
}

// Where the external node ids of a format-2 block begin.
std::uint64_t RteNodExtIds2(std::uint64_t start, const MDB_rte_node_block_type* b)
{
    // Link records are packed bit by bit and only their total is rounded up to bytes. Five links
    // of 37 bits take 185 bits, so 24 bytes; with the optional count byte of flag bit 11 the ids
    // begin at start + 19 + 1 + 24.
    return start + kRteNodHdr2Size + (b->blk_flags >> 11 & 1) +
           RteNodBitsToBytes(std::uint64_t{b->n_links} * b->link_rec_bits);
}

// Where the restriction data of a format-2 block begin.
std::uint64_t RteNodRestr2(const MDB_nod_wa_type* nod, std::uint64_t start,
                           const MDB_rte_node_block_type* b)
{
    // Adds up the tables in file order: 3-byte external ids, link type records, 2-byte link words,
    // then the length field of 0 to 3 bytes. The result is therefore behind the length field, at
    // the first data byte. It needs the block's counts, n_link_words included, to be decoded.
    return RteNodExtIds2(start, b) + 3ull * b->n_ext_nodes +
           std::uint64_t{b->n_link_types} * RteNodLinkTypeRecSize(nod) + 2ull * b->n_link_words +
           (b->blk_flags & 3);
}

// Where the preferred-mask rows of a format-2 block begin.
std::uint64_t RteNodPrfrdRows2(const MDB_nod_wa_type* nod, std::uint64_t start,
                               const MDB_rte_node_block_type* b)
{
    // Beyond the restriction data come the flag mask byte if bit 12 is set, the ext_a byte and the
    // six bytes that describe the rows. This holds just for a block whose ext_a has bit 0 set.
    return RteNodRestr2(nod, start, b) + b->restr_len + (b->blk_flags >> 12 & 1) + 1 + 6;
}

// A format-2 block header, field by field after its fixed record.
int RteNodDecode2(MDB_nod_wa_type* nod, MDB_rte_node_block_type* b)
{
    // Optional fields that the header lacks keep these cleared values, so a reused block structure
    // carries nothing over from an earlier block. The caller sets blk_id beforehand.
    RteNodClearBlock(b);
    std::uint64_t start = 0;
    if (!RteNodBlockStart2(nod, b->blk_id, &start))
        return MDB_STATUS_FAILURE;
    std::uint64_t pos = start;
    const std::uint64_t end = RteNodFmt2End(nod);
    const MDB_file_hndl_type f = nod->nod_file;
    std::uint8_t h[kRteNodHdr2Size];
    int status = RteNodRead(f, pos, h, sizeof h, end);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    b->blk_flags = mdb_hdr_u16(h, 0);
    b->lon = static_cast<std::int32_t>(mdb_hdr_u32(h, 2));
    b->lat = static_cast<std::int32_t>(mdb_hdr_u32(h, 6));
    b->link_ref_base = mdb_hdr_u32(h, 10);
    b->link_rec_bits = mdb_hdr_u16(h, 14);
    b->n_links = h[16];
    b->n_ext_nodes = h[17];
    b->n_link_types = h[18];
    pos += kRteNodHdr2Size;
    std::uint32_t v = 0;
    // Reads n bytes at pos into v and moves past them.
    const auto next = [&](std::uint32_t n) -> int
    {
        const int s = RteNodReadUint(f, pos, n, end, &v);
        // The position moves on even if the read failed, which does no harm because each caller
        // returns at once on a bad status.
        pos += n;
        return s;
    };
    // This count has to be read before RteNodRestr2 is called below, because the link words are
    // part of the distance it computes.
    if (b->blk_flags >> 11 & 1)
    {
        if ((status = next(1)) != MDB_STATUS_SUCCESS)
            return status;
        b->n_link_words = static_cast<std::uint8_t>(v);
    }
    // Over the link records, external ids, link types and link words.
    pos = RteNodRestr2(nod, start, b) - (b->blk_flags & 3);
    if ((b->blk_flags & 3) != 0)
    {
        if ((status = next(b->blk_flags & 3)) != MDB_STATUS_SUCCESS)
            return status;
        b->restr_len = v;
        // The restriction data are stepped over, not read; later fields can be found only by
        // passing their full length.
        pos += v;
    }
    if (b->blk_flags >> 12 & 1)
    {
        if ((status = next(1)) != MDB_STATUS_SUCCESS)
            return status;
        b->link_flag_mask = static_cast<std::uint8_t>(v);
    }
    // Bit 15 opens the first extension byte, whose bit 7 opens ext_b, whose bit 7 opens the last
    // group. A closed step ends the header successfully, with the remaining fields at their
    // cleared values.
    if (!(b->blk_flags >> 15 & 1))
        return MDB_STATUS_SUCCESS;
    if ((status = next(1)) != MDB_STATUS_SUCCESS)
        return status;
    b->ext_a = static_cast<std::uint8_t>(v);
    if (b->ext_a & 1)
    {
        std::uint8_t p[6];
        if ((status = RteNodRead(f, pos, p, sizeof p, end)) != MDB_STATUS_SUCCESS)
            return status;
        // Both counts are stored as one less than their value. Stored bytes 3 and 11 mean 4 rows
        // of 12 bits, 48 bits in all, so 6 bytes of rows are passed over after the 6 bytes read
        // here.
        b->prfrd_rows = static_cast<std::uint8_t>(p[0] + 1);
        b->prfrd_bits = static_cast<std::uint8_t>(p[1] + 1);
        b->prfrd_mask = mdb_hdr_u32(p, 2);
        pos += 6 + RteNodBitsToBytes((p[0] + 1u) * (p[1] + 1u));
    }
    if (b->ext_a >> 6 & 1)
    {
        if ((status = next(1)) != MDB_STATUS_SUCCESS)
            return status;
        b->link_flag_mask2 = static_cast<std::uint8_t>(v);
    }
    if (!(b->ext_a >> 7 & 1))
        return MDB_STATUS_SUCCESS;
    if ((status = next(1)) != MDB_STATUS_SUCCESS)
        return status;
    b->ext_b = static_cast<std::uint8_t>(v);
    if ((b->ext_b & 3) != 0)
    {
        if ((status = next(b->ext_b & 3)) != MDB_STATUS_SUCCESS)
            return status;
        // This is the length of a second restriction area, separate from restr_len; its data
        // directly follow the length and are skipped as well.
        b->blk_restr_len = v;
        pos += v;
    }
    if (b->ext_b >> 5 & 1)
    {
        if ((status = next(4)) != MDB_STATUS_SUCCESS)
            return status;
        // One 4-byte read carries three fields: rows in the lowest byte, bits per value in the
        // next and the class mask in the upper 16 bits.
        b->veh_mod_rows = static_cast<std::uint8_t>(v);
        b->veh_mod_bits = static_cast<std::uint8_t>(v >> 8);
        b->veh_mod_mask = static_cast<std::uint16_t>(v >> 16);
        if (pos > 0xFFFFFFFFu)
            return MDB_STATUS_FAILURE;
        // The table's absolute file offset is kept so that rows can be read later without walking
        // the header again. It is a 32-bit field, hence the check just before.
        b->veh_mod_ofs = static_cast<std::uint32_t>(pos);
        // Each row holds one value per bit set in the mask. Mask 0x0013 with 10 rows of 4-bit
        // values makes 3 * 10 * 4 = 120 bits, so 15 bytes are skipped.
        pos +=
            RteNodBitsToBytes(std::uint64_t{static_cast<unsigned>(std::popcount(b->veh_mod_mask))} *
                              b->veh_mod_rows * b->veh_mod_bits);
    }
    if (b->ext_b >> 2 & 1)
    {
        if ((status = next(2)) != MDB_STATUS_SUCCESS)
            return status;
        b->elev_base0 = static_cast<std::uint16_t>(v);
    }
    if (b->ext_b >> 3 & 1)
    {
        if ((status = next(1)) != MDB_STATUS_SUCCESS)
            return status;
        // The single byte is signed, so 0xFE becomes -2. Its range of -128 to 127 cannot collide
        // with the 0x8000 that stands for an absent base.
        b->elev_base1 = static_cast<std::int8_t>(v);
    }
    if (b->ext_b >> 4 & 1)
    {
        if ((status = next(2)) != MDB_STATUS_SUCCESS)
            return status;
        b->elev_base2 = static_cast<std::uint16_t>(v);
    }
    if (!(b->ext_b >> 7 & 1))
        return MDB_STATUS_SUCCESS;
    if ((status = next(1)) != MDB_STATUS_SUCCESS)
        return status;
    // The two halves of the byte are the lengths of two fields that follow. For 0x21 the first
    // field is 1 byte long and the second 2 bytes.
    const std::uint32_t n = v & 15, m = v >> 4 & 15;
    std::uint32_t ext_d = 0;
    if (n > 0)
    {
        if ((status = RteNodReadUint(f, pos, 1, end, &ext_d)) != MDB_STATUS_SUCCESS)
            return status;
        // Only the first byte of the field is interpreted, but the full stored length is skipped,
        // so longer fields still leave pos at the right place.
        pos += n;
    }
    if (m > 0)
    {
        if ((status = RteNodReadUint(f, pos, 1, end, &v)) != MDB_STATUS_SUCCESS)
            return status;
        b->link_flag_mask3 = static_cast<std::uint8_t>(v & 7);
        pos += m;
    }
    b->has_lane_cons = static_cast<std::uint8_t>(ext_d >> 1 & 1);
    // This description comes after both variable-length fields, so it can be read only once pos
    // has moved past them.
    if (ext_d & 1)
    {
        if ((status = next(4)) != MDB_STATUS_SUCCESS)
            return status;
        // Packed like the vehicle modifier description above. The table itself is not stepped over
        // because nothing behind it is decoded here.
        b->act_rows = static_cast<std::uint8_t>(v);
        b->act_bits = static_cast<std::uint8_t>(v >> 8);
        b->act_mask = static_cast<std::uint16_t>(v >> 16);
        if (pos > 0xFFFFFFFFu)
            return MDB_STATUS_FAILURE;
        b->act_ofs = static_cast<std::uint32_t>(pos);
    }
    return MDB_STATUS_SUCCESS;
}

// The first byte of a format-1 block.
bool RteNodBlockStart1(const MDB_nod_wa_type* nod, std::uint32_t blk_id, std::uint64_t* at)
{
    std::uint64_t ofs = 0;
    if (!RteNodShift(blk_id, RteNodBlkShift(nod), &ofs))
        return false;
    *at = RteNodFmt1Ofs(nod) + ofs;
    return *at < RteNodFmt1End(nod);
}

// A format-1 block header: the 9-byte record and its optional fields.
int RteNodDecode1(MDB_nod_wa_type* nod, MDB_rte_node_block_type* b)
{
    RteNodClearBlock(b);
    // Reset here because the shared clearing leaves this field alone, and the optional byte that
    // fills it may be absent.
    b->fmt1_extra = 0;
    std::uint64_t pos = 0;
    if (!RteNodBlockStart1(nod, b->blk_id, &pos))
        return MDB_STATUS_FAILURE;
    const std::uint64_t end = RteNodFmt1End(nod);
    const MDB_file_hndl_type f = nod->nod_file;
    std::uint8_t h[kRteNodHdr1Size];
    int status = RteNodRead(f, pos, h, sizeof h, end);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint8_t flags = h[0];
    // The 24 stored bits become the upper bits of the coordinate, leaving the low byte zero for an
    // optional refinement byte.
    b->lon = static_cast<std::int32_t>(mdb_hdr_u24(h, 1) << 8);
    // Bits 0-22 of the latitude, signed from bit 22; bit 23 is not part of it.
    const std::uint32_t lat = h[4] | std::uint32_t{h[5]} << 8 | (std::uint32_t{h[6]} & 0x7Fu) << 16;
    // A stored 0x7FFFFF extends to -1 and becomes -256 after the shift. The shift is made on an
    // unsigned value so that the bit pattern is simply moved.
    b->lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(RteNodSignExtend(lat, 23)) << 8);
    b->n_links = h[7];
    b->n_ext_nodes = h[8];
    // The link records and the 3-byte external node ids lie between the fixed record and the
    // optional fields, so they are stepped over as a whole. Format-1 link records have a size in
    // whole bytes.
    pos += kRteNodHdr1Size + std::uint64_t{b->n_links} * RteNodFmt1LinkRecSize(nod) +
           3ull * b->n_ext_nodes;
    std::uint32_t v = 0;
    if ((flags & 3) != 0)
    {
        if ((status = RteNodReadUint(f, pos, flags & 3, end, &v)) != MDB_STATUS_SUCCESS)
            return status;
        b->restr_len = v;
        pos += (flags & 3) + std::uint64_t{v};
    }
    // The optional bytes come in the order of their flag bits: low longitude byte, low latitude
    // byte, extra byte. An absent one takes no room, so pos advances just for those present.
    for (unsigned bit = 2; bit <= 4; ++bit)
    {
        if (!(flags >> bit & 1))
            continue;
        if ((status = RteNodReadUint(f, pos++, 1, end, &v)) != MDB_STATUS_SUCCESS)
            return status;
        // An OR is enough to add the low byte, since the shifts by 8 left those bits zero. A base
        // of 0x12345600 with byte 0x78 gives 0x12345678.
        if (bit == 2)
            b->lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(b->lon) | v);
        else if (bit == 3)
            b->lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(b->lat) | v);
        else
            b->fmt1_extra = static_cast<std::uint8_t>(v);
    }
    return MDB_STATUS_SUCCESS;
}

// A block header as kept in the NOD file state's cache: the decoded fields, packed in a
// fixed 76 bytes, and whether the by-index read stored it (its blk_ndx is then valid).
struct RteNodBlkSlot_t
{
    std::uint32_t blk_id, map_id;
    std::int32_t lat, lon;
    std::uint32_t restr_len, blk_ndx, link_ref_base, prfrd_mask, blk_restr_len, veh_mod_ofs,
        act_ofs;
    std::uint16_t link_rec_bits, blk_flags, veh_mod_mask, elev_base0, elev_base2;
    std::int16_t elev_base1;
    std::uint16_t act_mask;
    std::uint8_t n_links, n_ext_nodes, fmt1_extra, n_link_words, n_link_types, link_flag_mask,
        link_flag_mask2, link_flag_mask3, has_lane_cons, ext_a, prfrd_rows, prfrd_bits, ext_b,
        veh_mod_rows, veh_mod_bits, act_rows, act_bits;
    std::uint8_t by_index;
};
// Four slots must fill search_bytes exactly; adding a field to the slot without enlarging that
// array stops the build here.
static_assert(sizeof(RteNodBlkSlot_t) * kRteNodCacheSlots == sizeof(MDB_nod_wa_type::search_bytes));

RteNodBlkSlot_t RteNodLoadSlot(const MDB_nod_wa_type* nod, std::uint32_t i)
{
    RteNodBlkSlot_t s;
    // Copying bytes means that the array in the work area need not have the alignment of the slot
    // type.
    std::memcpy(&s, nod->search_bytes + i * sizeof s, sizeof s);
    return s;
}

void RteNodStoreSlot(MDB_nod_wa_type* nod, std::uint32_t i, const RteNodBlkSlot_t& s)
{
    std::memcpy(nod->search_bytes + i * sizeof s, &s, sizeof s);
}

RteNodBlkSlot_t RteNodToSlot(const MDB_rte_node_block_type& b, bool by_index)
{
    return {
        b.blk_id,          b.map_id,          b.lat,           b.lon,
        b.restr_len,       b.blk_ndx,         b.link_ref_base, b.prfrd_mask,
        b.blk_restr_len,   b.veh_mod_ofs,     b.act_ofs,       b.link_rec_bits,
        b.blk_flags,       b.veh_mod_mask,    b.elev_base0,    b.elev_base2,
        b.elev_base1,      b.act_mask,        b.n_links,       b.n_ext_nodes,
        b.fmt1_extra,      b.n_link_words,    b.n_link_types,  b.link_flag_mask,
        b.link_flag_mask2, b.link_flag_mask3, b.has_lane_cons, b.ext_a,
        b.prfrd_rows,      b.prfrd_bits,      b.ext_b,         b.veh_mod_rows,
        b.veh_mod_bits,    b.act_rows,        b.act_bits,      static_cast<std::uint8_t>(by_index)};
}

// Overwrites the block's key fields as well, so on a cache hit map_id and blk_ndx come from the
// time the slot was stored. Whether blk_ndx means anything depends on by_index, which is not
// handed over.
void RteNodFromSlot(const RteNodBlkSlot_t& s, MDB_rte_node_block_type* b)
{
    b->blk_id = s.blk_id;
    b->map_id = s.map_id;
    b->lat = s.lat;
    b->lon = s.lon;
    b->restr_len = s.restr_len;
    b->blk_ndx = s.blk_ndx;
    b->link_ref_base = s.link_ref_base;
    b->prfrd_mask = s.prfrd_mask;
    b->blk_restr_len = s.blk_restr_len;
    b->veh_mod_ofs = s.veh_mod_ofs;
    b->act_ofs = s.act_ofs;
    b->link_rec_bits = s.link_rec_bits;
    b->blk_flags = s.blk_flags;
    b->veh_mod_mask = s.veh_mod_mask;
    b->elev_base0 = s.elev_base0;
    b->elev_base2 = s.elev_base2;
    b->elev_base1 = s.elev_base1;
    b->act_mask = s.act_mask;
    b->n_links = s.n_links;
    b->n_ext_nodes = s.n_ext_nodes;
    b->fmt1_extra = s.fmt1_extra;
    b->n_link_words = s.n_link_words;
    b->n_link_types = s.n_link_types;
    b->link_flag_mask = s.link_flag_mask;
    b->link_flag_mask2 = s.link_flag_mask2;
    b->link_flag_mask3 = s.link_flag_mask3;
    b->has_lane_cons = s.has_lane_cons;
    b->ext_a = s.ext_a;
    b->prfrd_rows = s.prfrd_rows;
    b->prfrd_bits = s.prfrd_bits;
    b->ext_b = s.ext_b;
    b->veh_mod_rows = s.veh_mod_rows;
    b->veh_mod_bits = s.veh_mod_bits;
    b->act_rows = s.act_rows;
    b->act_bits = s.act_bits;
}

// Empties the header cache when a reordering never finished.
void RteNodCheckHdrGuard(MDB_nod_wa_type* nod)
{
    // A flag still raised means that slots may be duplicated or half written. All are discarded,
    // since a lost entry just costs another decode.
    if (nod->search_flag)
    {
        std::memset(nod->search_bytes, 0xFF, sizeof nod->search_bytes);
        nod->search_flag = 0;
    }
}

// Moves slot i to the front (or, for i = kRteNodCacheSlots, drops the last) and puts s first.
void RteNodHdrToFront(MDB_nod_wa_type* nod, std::uint32_t i, const RteNodBlkSlot_t& s)
{
    // Raised before the first slot moves and lowered after the last store, so an interrupted move
    // is noticed by the next lookup.
    nod->search_flag = 1;
    // For a hit in slot 2, slots 1 and 0 move to 2 and 1 and slot 3 stays. For a new entry i is 4,
    // last becomes 3 and the old slot 3 is overwritten.
    const std::uint32_t last = std::min(i, kRteNodCacheSlots - 1);
    // The loop runs from the back so that each slot is copied before it is overwritten. The entry
    // s has to be a copy outside the cache, because slot i is lost on the way.
    for (std::uint32_t k = last; k > 0; --k)
        RteNodStoreSlot(nod, k, RteNodLoadSlot(nod, k - 1));
    RteNodStoreSlot(nod, 0, s);
    nod->search_flag = 0;
}

// The block location cache: four entries of (start, end, blk_ndx, blk_id).
MDB_rte_blk_lctn_type RteNodLoadLctn(const MDB_nod_wa_type* nod, std::uint32_t i)
{
    const std::uint32_t* w = nod->search_words + 4 * i;
    return {w[0], w[1], w[2], w[3]};
}

void RteNodStoreLctn(MDB_nod_wa_type* nod, std::uint32_t i, const MDB_rte_blk_lctn_type& l)
{
    std::uint32_t* w = nod->search_words + 4 * i;
    w[0] = l.start;
    w[1] = l.end;
    w[2] = l.blk_ndx;
    w[3] = l.blk_id;
}

void RteNodLctnToFront(MDB_nod_wa_type* nod, std::uint32_t i, const MDB_rte_blk_lctn_type& l)
{
    // Same protection as in the header cache, with search_byte as the flag;
    // mdb_find_blk_lctn_type_frmt2 tests it before it trusts an entry.
    nod->search_byte = 1;
    const std::uint32_t last = std::min(i, kRteNodCacheSlots - 1);
    for (std::uint32_t k = last; k > 0; --k)
        RteNodStoreLctn(nod, k, RteNodLoadLctn(nod, k - 1));
    RteNodStoreLctn(nod, 0, l);
    nod->search_byte = 0;
}

// The block id of location record i.
int RteNodLctnRecord(MDB_nod_wa_type* nod, std::uint32_t i, std::uint32_t* value)
{
    // value121 is the distance from one record to the next, and the id takes the first 1 to 4
    // bytes of it: the low two bits of value123 hold the width less one, so 2 means 3 bytes. The
    // table ends value117 bytes after its start.
    const std::uint64_t at = std::uint64_t{nod->value113} + std::uint64_t{i} * nod->value121;
    return RteNodReadUint(nod->nod_file, at, (nod->value123 & 3) + 1,
                          std::uint64_t{nod->value113} + nod->value117, value);
}

// Carries the question into the binary search callback and its answer out. nod and node_ofs are
// inputs; status, found and lctn are set by the callback and must start as success, false and
// empty.
struct RteNodLctnSearch_t
{
    MDB_nod_wa_type* nod;
    std::uint32_t node_ofs;
    int status;
    bool found;
    MDB_rte_blk_lctn_type lctn;
};

// Pins a node's rounded position: r bits when r is in 1..limit, else the full position.
void RteNodRoundNode(MDB_rte_node_info_type* node, unsigned r, unsigned limit)
{
    // Callers pass a limit of 23 or the file's precision, at most 31, which keeps r within the
    // range RteNodRound accepts. A resolution of 0 keeps the full position.
    const bool round = r >= 1 && r <= limit;
    node->rounded_lat = round ? RteNodRound(node->lat, r) : node->lat;
    node->rounded_lon = round ? RteNodRound(node->lon, r) : node->lon;
}

// A per-row value of a block table laid out as vehicle modifiers and activity markers.
int RteNodRowValue(MDB_nod_wa_type* nod, std::uint8_t rows, std::uint8_t bits, std::uint16_t mask,
                   std::uint32_t ofs, std::uint32_t row, std::uint8_t class_bit,
                   std::uint8_t* value)
{
    // Rows are numbered from 1. Row 0, an empty table or a class missing from the mask count as
    // success and leave *value as it was, so the caller has to set a default before the call.
    if (rows == 0 || row == 0)
        return MDB_STATUS_SUCCESS;
    if (row > rows || bits > 32)
        return MDB_STATUS_FAILURE;
    if (class_bit >= 16 || !(mask >> class_bit & 1))
        return MDB_STATUS_SUCCESS;
    // Each row has values only for the mask bits that are set, in rising order. With mask 0x0016,
    // class bit 4, row 3 and 4-bit values, per_row is 3 and below is 2, so the value starts at bit
    // (2 * 3 + 2) * 4 = 32.
    const std::uint64_t per_row = static_cast<unsigned>(std::popcount(mask));
    const std::uint64_t below = static_cast<unsigned>(
        std::popcount(static_cast<std::uint16_t>(mask & ((1u << class_bit) - 1))));
    const std::uint64_t bit = ((row - 1) * per_row + below) * bits;
    std::uint32_t v = 0;
    const int status = RteNodBits(nod->nod_file, ofs, bit, bits, RteNodFmt2End(nod), &v);
    if (status == MDB_STATUS_SUCCESS)
        *value = static_cast<std::uint8_t>(v);
    return status;
}
} // namespace

bool mdb_rte_is_frmt2(const MDB_nod_wa_type* nod)
{
    return nod->value107 != 0;
}

// Turns a decoded header into absolute table offsets without reading the file. The offsets are not
// compared with section_end here, so a reader has to check each access against it. If the block
// start is outside the section, tables is left untouched.
bool mdb_rte_blk_tables_frmt2(const MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                              MDB_rte_blk_tables_type* tables)
{
    std::uint64_t start = 0;
    if (!RteNodBlockStart2(nod, blk->blk_id, &start))
        return false;
    tables->start = start;
    tables->link_recs = start + kRteNodHdr2Size + (blk->blk_flags >> 11 & 1);
    tables->ext_ids = RteNodExtIds2(start, blk);
    tables->link_types = tables->ext_ids + 3ull * blk->n_ext_nodes;
    tables->link_words =
        tables->link_types + std::uint64_t{blk->n_link_types} * RteNodLinkTypeRecSize(nod);
    tables->section_end = RteNodFmt2End(nod);
    return true;
}

bool mdb_rte_blk_start_frmt1(const MDB_nod_wa_type* nod, std::uint32_t blk_id, std::uint64_t* at,
                             std::uint64_t* section_end)
{
    *section_end = RteNodFmt1End(nod);
    return RteNodBlockStart1(nod, blk_id, at);
}

// Decodes without touching the header cache, reading blk_id from the block passed in.
int mdb_get_node_block_header_frmt2(MDB_nod_wa_type* nod, MDB_rte_node_block_type* blk)
{
    return RteNodDecode2(nod, blk);
}

int mdb_get_node_block_header_cached_frmt2(MDB_nod_wa_type* nod, MDB_rte_node_block_type* blk)
{
    // Has to run before the first slot is looked at, since it may empty the cache.
    RteNodCheckHdrGuard(nod);
    for (std::uint32_t i = 0; i < kRteNodCacheSlots; ++i)
    {
        const RteNodBlkSlot_t s = RteNodLoadSlot(nod, i);
        // Filled slots are packed at the front because new ones are inserted there, so the first
        // empty slot ends the search.
        if (s.blk_id == kRteNodNone)
            break;
        if (s.blk_id == blk->blk_id)
        {
            RteNodFromSlot(s, blk);
            RteNodHdrToFront(nod, i, s);
            return MDB_STATUS_SUCCESS;
        }
    }
    const int status = RteNodDecode2(nod, blk);
    // A failed decode is not stored. The block passed in may then be partly filled, but the cache
    // stays as it was.
    if (status == MDB_STATUS_SUCCESS)
        RteNodHdrToFront(nod, kRteNodCacheSlots, RteNodToSlot(*blk, false));
    return status;
}

int mdb_get_blk_from_ndx_frmt2(MDB_nod_wa_type* nod, std::uint32_t blk_ndx,
                               MDB_rte_node_block_type* blk)
{
    RteNodCheckHdrGuard(nod);
    for (std::uint32_t i = 0; i < kRteNodCacheSlots; ++i)
    {
        const RteNodBlkSlot_t s = RteNodLoadSlot(nod, i);
        if (s.blk_id == kRteNodNone)
            break;
        // Slots stored by block id are passed over, as their blk_ndx was not set by an index
        // lookup. The same block can therefore occupy two slots, one for each kind of read.
        if (s.by_index == 1 && s.blk_ndx == blk_ndx)
        {
            RteNodFromSlot(s, blk);
            RteNodHdrToFront(nod, i, s);
            return MDB_STATUS_SUCCESS;
        }
    }
    MDB_rte_blk_lctn_type lctn{};
    int status = mdb_get_blk_lctn_type_frmt2(nod, &lctn, blk_ndx);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    blk->blk_id = lctn.blk_id;
    status = RteNodDecode2(nod, blk);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Set after decoding and before the slot is built, so that the stored copy carries the index
    // later lookups compare.
    blk->blk_ndx = blk_ndx;
    RteNodHdrToFront(nod, kRteNodCacheSlots, RteNodToSlot(*blk, true));
    return MDB_STATUS_SUCCESS;
}

int MDB_rte_get_node_block_header(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* blk,
                                  _MDB_rte_adj_link_cache_type* cache)
{
    // The cache is optional: without it, or without entries, n is 0 and each call decodes the
    // header. It belongs to the caller and is separate from the slots in the NOD work area.
    MDB_rte_node_block_type* entries = cache ? cache->blk_entries : nullptr;
    const std::uint32_t n = entries ? cache->n_blk_entries : 0;
    // A map_id of 0 marks the first unused entry. Both ids must match because entries of several
    // maps can share this cache and block ids are specific to one map.
    for (std::uint32_t i = 0; i < n && entries[i].map_id != 0; ++i)
        if (entries[i].blk_id == blk->blk_id && entries[i].map_id == wa->map_id)
        {
            *blk = entries[i];
            ++cache->blk_hits;
            // Brings entry i to the front and moves those before it back by one, keeping their
            // order, so the least recently used entry ends up last.
            std::rotate(entries, entries + i, entries + i + 1);
            return MDB_STATUS_SUCCESS;
        }
    const int status =
        mdb_rte_is_frmt2(&wa->nod) ? RteNodDecode2(&wa->nod, blk) : RteNodDecode1(&wa->nod, blk);
    // Set before the block is copied into the cache, because lookups compare it. It is set even if
    // decoding failed.
    blk->map_id = wa->map_id;
    if (status == MDB_STATUS_SUCCESS && n > 0)
    {
        ++cache->blk_misses;
        // Shifts the entries back by one, which drops the last. It copies from the end because the
        // ranges overlap, and n is at least 1 here, so n - 1 cannot wrap.
        std::copy_backward(entries, entries + n - 1, entries + n);
        entries[0] = *blk;
    }
    return status;
}

// Gives the range of node offsets served by one block. A record stores just a block id, so the
// range runs from the previous record's block to its own: ids 0x10 and 0x25 with shift 4 give
// record 1 the range 0x100 to 0x250. Record 0 begins at offset 0.
int mdb_get_blk_lctn_type_frmt2(MDB_nod_wa_type* nod, MDB_rte_blk_lctn_type* lctn,
                                std::uint32_t index)
{
    if (!mdb_rte_is_frmt2(nod) || index >= mdb_nod_lctn_count(nod))
        return MDB_STATUS_FAILURE;
    std::uint32_t value = 0, before = 0;
    int status = RteNodLctnRecord(nod, index, &value);
    if (status == MDB_STATUS_SUCCESS && index > 0)
        status = RteNodLctnRecord(nod, index - 1, &before);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint64_t end = 0, start = 0;
    if (!RteNodShift(value, RteNodBlkShift(nod), &end) ||
        !RteNodShift(before, RteNodBlkShift(nod), &start))
        return MDB_STATUS_FAILURE;
    lctn->blk_id = value;
    lctn->end = static_cast<std::uint32_t>(end);
    lctn->start = index == 0 ? 0 : static_cast<std::uint32_t>(start);
    lctn->blk_ndx = index;
    return MDB_STATUS_SUCCESS;
}

// Compares the searched node offset with location record index for the binary search, and stores
// the matching range in the context. Both ends of the range count as inside.
mdb_bscf_rslt_type blk_lctn_bscf_frmt2(void* context, std::int32_t index)
{
    auto* s = static_cast<RteNodLctnSearch_t*>(context);
    MDB_nod_wa_type* nod = s->nod;
    const auto i = static_cast<std::uint32_t>(index);
    // The location's end alone decides most steps; its start is read only when needed.
    std::uint32_t value = 0;
    std::uint64_t end = 0;
    int status = RteNodLctnRecord(nod, i, &value);
    if (status == MDB_STATUS_SUCCESS && !RteNodShift(value, RteNodBlkShift(nod), &end))
        status = MDB_STATUS_FAILURE;
    if (status == MDB_STATUS_SUCCESS && s->node_ofs > end)
        return MDB_BSCF_AFTER;
    std::uint32_t before = 0;
    std::uint64_t start = 0;
    // Record 0 has no predecessor; before stays 0, so its range starts at 0.
    if (status == MDB_STATUS_SUCCESS && i > 0)
        status = RteNodLctnRecord(nod, i - 1, &before);
    if (status == MDB_STATUS_SUCCESS && !RteNodShift(before, RteNodBlkShift(nod), &start))
        status = MDB_STATUS_FAILURE;
    if (status != MDB_STATUS_SUCCESS)
    {
        // The caller discards the result of the search, so this status is how a failed read or an
        // overflowing id reaches it.
        s->status = status;
        return static_cast<mdb_bscf_rslt_type>(3);
    }
    if (s->node_ofs < start)
        return MDB_BSCF_BEFORE;
    s->found = true;
    s->lctn = {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end), i, value};
    return MDB_BSCF_MATCH;
}

int mdb_find_blk_lctn_type_frmt2(MDB_nod_wa_type* nod, std::uint32_t node_ofs,
                                 MDB_rte_blk_lctn_type* lctn)
{
    if (nod->search_byte)
    {
        // Zeroed entries have equal start and end, which the lookup below takes as empty.
        std::fill(std::begin(nod->search_words), std::end(nod->search_words), 0u);
        nod->search_byte = 0;
    }
    for (std::uint32_t i = 0; i < kRteNodCacheSlots; ++i)
    {
        const MDB_rte_blk_lctn_type l = RteNodLoadLctn(nod, i);
        if (l.start != l.end && l.start <= node_ofs && node_ofs <= l.end)
        {
            *lctn = l;
            RteNodLctnToFront(nod, i, l);
            return MDB_STATUS_SUCCESS;
        }
    }
    // Set before the search, so an offset that no block covers returns success with this id.
    // Callers have to test blk_id as well as the status.
    lctn->blk_id = kRteNodNone;
    const std::uint32_t count = mdb_nod_lctn_count(nod);
    if (!mdb_rte_is_frmt2(nod) || count == 0)
        return MDB_STATUS_SUCCESS;
    // The binary search works with signed 32-bit indexes, so a larger count could not be
    // addressed.
    if (count > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    RteNodLctnSearch_t search{nod, node_ofs, MDB_STATUS_SUCCESS, false, {}};
    std::int32_t position = 0;
    (void)mdb_binary_search(blk_lctn_bscf_frmt2, &search, 0, static_cast<std::int32_t>(count - 1),
                            &position);
    if (search.status != MDB_STATUS_SUCCESS)
        return search.status;
    if (search.found)
    {
        *lctn = search.lctn;
        RteNodLctnToFront(nod, kRteNodCacheSlots, search.lctn);
    }
    return MDB_STATUS_SUCCESS;
}

// A read failure and an offset without a block both give kRteNodNone; a caller that must tell them
// apart has to use mdb_find_blk_lctn_type_frmt2.
std::uint32_t mdb_get_offset_blk_id_frmt2(MDB_nod_wa_type* nod, std::uint32_t node_ofs)
{
    MDB_rte_blk_lctn_type l{};
    if (mdb_find_blk_lctn_type_frmt2(nod, node_ofs, &l) != MDB_STATUS_SUCCESS)
        return kRteNodNone;
    return l.blk_id;
}

// Finds a node's block in either format. fmt1_blk_dist matters for format 1 alone, where it is the
// first byte of the node record; format 2 searches the location table instead.
std::uint32_t MDB_rte_get_node_blk_id(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                                      std::uint8_t fmt1_blk_dist)
{
    std::uint64_t ofs = 0;
    if (!RteNodShift(node_id, RteNodNodeShift(&wa->nod), &ofs))
        return kRteNodNone;
    if (mdb_rte_is_frmt2(&wa->nod))
        return mdb_get_offset_blk_id_frmt2(&wa->nod, static_cast<std::uint32_t>(ofs));
    const std::uint8_t shift = RteNodBlkShift(&wa->nod);
    if (shift >= 32)
        return kRteNodNone;
    // A format-1 block lies behind its nodes, at least one block unit further on. Offset 0x1234
    // with shift 8 is in unit 0x12, and a distance of 2 gives block 0x12 + 2 + 1 = 0x15.
    return static_cast<std::uint32_t>(fmt1_blk_dist + (ofs >> shift) + 1);
}

int mdb_rte_get_node_info_frmt1(MDB_rte_nod_wa_type* wa, _MDB_rte_adj_link_cache_type* cache,
                                MDB_rte_node_block_type* blk, MDB_rte_node_info_type* node)
{
    MDB_nod_wa_type* nod = &wa->nod;
    std::uint64_t ofs = 0;
    if (!RteNodShift(node->node_id, RteNodNodeShift(nod), &ofs) || RteNodBlkShift(nod) >= 32)
        return MDB_STATUS_FAILURE;
    const std::uint64_t at =
        (mdb_rte_is_frmt2(nod) ? RteNodFmt2Ofs(nod) : RteNodFmt1Ofs(nod)) + ofs;
    const std::uint64_t end = RteNodFmt1End(nod);
    if (at >= end)
        return MDB_STATUS_FAILURE;
    // A look-ahead of six bytes, shorter at the end of the section.
    std::uint8_t r[6] = {};
    // A short record may end right at the section end, so fewer than six bytes are accepted here,
    // and the length test below decides once the coding is known.
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(6, end - at));
    int status = RteNodRead(nod->nod_file, at, r, n, end);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Bit 5 of the second byte selects two 16-bit deltas and a 6-byte record; otherwise two 12-bit
    // deltas share three bytes and the record has 5.
    const bool wide = r[1] >> 5 & 1;
    const std::uint8_t length = wide ? 6 : 5;
    if (n < length)
        return MDB_STATUS_FAILURE;
    node->fmt1_blk_dist = r[0];
    node->node_flags = r[1] & 0x1F;
    node->rec_len = (r[1] >> 6 & 1) ? length : 0;
    // Same rule as in MDB_rte_get_node_blk_id. The block must be known before the position can be
    // computed, since the record holds just differences from it.
    blk->blk_id = static_cast<std::uint32_t>(r[0] + (ofs >> RteNodBlkShift(nod)) + 1);
    status = MDB_rte_get_node_block_header(wa, blk, cache);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::int32_t dlon = 0, dlat = 0;
    if (wide)
    {
        dlon = static_cast<std::int16_t>(r[2] | r[3] << 8);
        dlat = static_cast<std::int16_t>(r[4] | r[5] << 8);
    }
    else
    {
        // Longitude is in the low 12 bits, latitude in the high 12. Bytes 34 FF 01 give 0x01FF34,
        // so dlon is 0xF34, or -204, and dlat is 0x01F, or 31.
        const std::uint32_t v = r[2] | std::uint32_t{r[3]} << 8 | std::uint32_t{r[4]} << 16;
        dlon = RteNodSignExtend(v & 0xFFF, 12);
        dlat = RteNodSignExtend(v >> 12, 12);
    }
    // The deltas count in steps of 256, so the block's refinement byte is cleared and the node has
    // a zero low byte. Unsigned arithmetic makes sums wrap where signed ones would overflow.
    node->lon = static_cast<std::int32_t>((static_cast<std::uint32_t>(blk->lon) & ~0xFFu) +
                                          (static_cast<std::uint32_t>(dlon) << 8));
    node->lat = static_cast<std::int32_t>((static_cast<std::uint32_t>(blk->lat) & ~0xFFu) +
                                          (static_cast<std::uint32_t>(dlat) << 8));
    node->blk_id = blk->blk_id;
    RteNodRoundNode(node, wa->rsltn, 23);
    return MDB_STATUS_SUCCESS;
}

// Decodes a node record relative to a block header that the caller has already read. The method
// does not verify that blk is the block of this node, so the caller has to pair them correctly.
int mdb_rte_get_node_info_frmt2(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                                MDB_rte_node_info_type* node, std::uint8_t rsltn)
{
    // Widths of the longitude and latitude deltas by coding.
    static constexpr std::uint8_t kWidths[7][2] = {{12, 12}, {8, 16},  {16, 8}, {16, 16},
                                                   {12, 20}, {20, 12}, {20, 20}};
    std::uint64_t ofs = 0;
    if (!RteNodShift(node->node_id, RteNodNodeShift(nod), &ofs))
        return MDB_STATUS_FAILURE;
    const std::uint64_t at = RteNodFmt2Ofs(nod) + ofs;
    const std::uint64_t end = RteNodFmt2End(nod);
    if (at >= end)
        return MDB_STATUS_FAILURE;
    std::uint8_t r[8] = {};
    // Eight bytes cover the longest record: one leading byte, 40 delta bits and one byte of extra
    // bits make 7. Near the section end fewer are read, and the size test below decides whether
    // they suffice.
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(sizeof r, end - at));
    const int status = RteNodRead(nod->nod_file, at, r, n, end);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const unsigned coding = r[0] & 7;
    // Value 7 has no row in the width table, so it must be refused before the table is indexed.
    if (coding == 7)
        return MDB_STATUS_FAILURE;
    const unsigned t = RteNodPrecision(nod);
    const unsigned wlon = kWidths[coding][0], wlat = kWidths[coding][1];
    const bool extra = (r[0] >> 3 & 1) && t <= 27;
    // The extra bits fill the positions below the deltas down to bit 4, which means 28 significant
    // bits. Precision 24 leaves 4 bits per coordinate and 27 leaves 1; from 28 upwards there is no
    // room and the flag is ignored.
    const unsigned wextra = extra ? 28 - t : 0;
    if (8 + wlon + wlat + 2 * wextra > 8 * n)
        return MDB_STATUS_FAILURE;
    std::uint64_t bits = mdb_le64(r + 1, n - 1);
    const auto take = [&bits](unsigned w)
    {
        const auto v = static_cast<std::uint32_t>(bits & ((std::uint64_t{1} << w) - 1));
        bits >>= w;
        return v;
    };
    // The order of the takes is the order in the file: longitude delta, latitude delta, longitude
    // extra, latitude extra. Each take consumes its bits, so these statements cannot be swapped.
    const std::uint32_t dlon = static_cast<std::uint32_t>(RteNodSignExtend(take(wlon), wlon));
    const std::uint32_t dlat = static_cast<std::uint32_t>(RteNodSignExtend(take(wlat), wlat));
    // A delta counts in units of the file's precision: at 24 bits one step is 256, at 31 bits it
    // is 2. The unsigned sum wraps instead of overflowing.
    std::uint32_t lon = static_cast<std::uint32_t>(blk->lon) + (dlon << (32 - t));
    std::uint32_t lat = static_cast<std::uint32_t>(blk->lat) + (dlat << (32 - t));
    if (extra)
    {
        // With t = 24 the four extra bits land in bits 4 to 7, directly below the lowest delta bit
        // at 8.
        lon |= take(wextra) << 4;
        lat |= take(wextra) << 4;
    }
    node->lon = static_cast<std::int32_t>(lon);
    node->lat = static_cast<std::int32_t>(lat);
    node->node_flags = r[0] & 0xF8;
    // One leading byte, the delta bytes and one shared byte for both extras, whatever their width.
    // Coding 4 has 12 + 20 bits, so the record takes 5 bytes, or 6 with extras.
    node->rec_len = static_cast<std::uint8_t>((wlon + wlat) / 8 + (extra ? 2 : 1));
    node->blk_id = blk->blk_id;
    RteNodRoundNode(node, rsltn, t);
    return MDB_STATUS_SUCCESS;
}

int mdb_get_extern_node_id_frmt2(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                                 std::uint32_t index, std::uint32_t* node_id)
{
    *node_id = kRteNodNone;
    std::uint64_t start = 0;
    // The index counts from 0. blk must hold a decoded header, since both the limit and the table
    // position come from it.
    if (index >= blk->n_ext_nodes || !RteNodBlockStart2(nod, blk->blk_id, &start))
        return MDB_STATUS_FAILURE;
    std::uint32_t v = 0;
    const int status = RteNodReadUint(nod->nod_file, RteNodExtIds2(start, blk) + 3ull * index, 3,
                                      RteNodFmt2End(nod), &v);
    if (status == MDB_STATUS_SUCCESS)
        *node_id = v;
    return status;
}

int MDB_rte_get_external_node_id(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* blk,
                                 std::uint32_t index, std::uint32_t* node_id,
                                 _MDB_rte_adj_link_cache_type* cache)
{
    *node_id = kRteNodNone;
    // Just blk_id has to be set in blk by the caller; this call fills in the counts that the index
    // check and the position below depend on.
    int status = MDB_rte_get_node_block_header(wa, blk, cache);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_nod_wa_type* nod = &wa->nod;
    if (mdb_rte_is_frmt2(nod))
        return mdb_get_extern_node_id_frmt2(nod, blk, index, node_id);
    std::uint64_t start = 0;
    if (index >= blk->n_ext_nodes || !RteNodBlockStart1(nod, blk->blk_id, &start))
        return MDB_STATUS_FAILURE;
    std::uint32_t v = 0;
    status =
        RteNodReadUint(nod->nod_file,
                       start + kRteNodHdr1Size +
                           std::uint64_t{blk->n_links} * RteNodFmt1LinkRecSize(nod) + 3ull * index,
                       3, RteNodFmt1End(nod), &v);
    if (status == MDB_STATUS_SUCCESS)
        *node_id = v;
    return status;
}

int MDB_rte_get_node_ext_info_frmt2(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                                    MDB_rte_node_block_type* blk, MDB_rte_node_info_type* node,
                                    MDB_rte_node_ext_info_type* ext, const std::uint32_t* adj_end)
{
    if (!ext)
        return MDB_STATUS_FAILURE;
    // Defaults come before any test that can end the call, so a format-1 file or a node without an
    // extension returns success with these values.
    ext->ext_flags = ext->ext_byte1 = ext->ext_byte2 = 0;
    ext->elev = static_cast<std::int16_t>(0x8000);
    MDB_nod_wa_type* nod = &wa->nod;
    if (!mdb_rte_is_frmt2(nod))
        return MDB_STATUS_SUCCESS;
    MDB_rte_node_block_type own_blk{};
    int status = MDB_STATUS_SUCCESS;
    // Block and node may each be left out; what is missing is read into a local copy, so the
    // caller sees nothing of it.
    if (!blk)
    {
        std::uint64_t ofs = 0;
        if (!RteNodShift(node_id, RteNodNodeShift(nod), &ofs))
            return MDB_STATUS_FAILURE;
        MDB_rte_blk_lctn_type l{};
        status = mdb_find_blk_lctn_type_frmt2(nod, static_cast<std::uint32_t>(ofs), &l);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The lookup reports an uncovered offset as success, so the missing id has to be tested
        // apart from the status.
        if (l.blk_id == kRteNodNone)
            return MDB_STATUS_FAILURE;
        own_blk.blk_id = l.blk_id;
        status = mdb_get_node_block_header_cached_frmt2(nod, &own_blk);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        blk = &own_blk;
    }
    MDB_rte_node_info_type own_node{};
    if (!node)
    {
        own_node.node_id = node_id;
        status = mdb_rte_get_node_info_frmt2(nod, blk, &own_node, wa->rsltn);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        node = &own_node;
    }
    // Bit 7 says that extra data follow the adjacencies. Without it adj_end is not needed and may
    // be null.
    if (!(node->node_flags >> 7 & 1))
        return MDB_STATUS_SUCCESS;
    ext->ext_flags = node->node_flags;
    // The walk past the adjacencies belongs to their reader; the caller gives where the
    // adjacency list ends.
    if (!adj_end)
        return MDB_STATUS_FAILURE;
    const std::uint64_t end = RteNodFmt2End(nod);
    std::uint64_t pos = *adj_end;
    std::uint32_t v = 0;
    // The node's restriction offsets, the last with its top bit; at most one per area byte.
    if (node->node_flags >> 4 & 1)
    {
        // The offset width follows from the size of the restriction area, and the top bit of each
        // offset is reserved as the end mark. A length of 300 gives 2-byte offsets and the mark
        // 0x8000.
        const std::uint32_t width = blk->restr_len <= 127 ? 1 : blk->restr_len <= 32766 ? 2 : 3;
        const std::uint32_t top = 1u << (8 * width - 1);
        for (std::uint32_t n = 0;; ++n, pos += width)
        {
            // Stops a list whose end mark is missing from running on; the position check in the
            // reads alone would let it go on to the section end.
            if (n >= blk->restr_len)
                return MDB_STATUS_FAILURE;
            if ((status = RteNodReadUint(nod->nod_file, pos, width, end, &v)) != MDB_STATUS_SUCCESS)
                return status;
            if (v & top)
                break;
        }
        // The break skips the step in the loop header, so the last offset is passed over here.
        pos += width;
    }
    if ((status = RteNodReadUint(nod->nod_file, pos++, 1, end, &v)) != MDB_STATUS_SUCCESS)
        return status;
    ext->ext_byte1 = static_cast<std::uint8_t>(v);
    std::uint32_t count = v & 0x1F;
    const std::uint32_t table_len = nod->ext_value4, rec_size = nod->ext_value8;
    if (table_len != 0 && rec_size != 0)
    {
        // The entries are as wide as the number of records in the NOD table requires: 300 records
        // need 2 bytes, 70000 need 3.
        const std::uint32_t records = table_len / rec_size;
        const std::uint32_t width = records < 0x100u       ? 1
                                    : records < 0x10000u   ? 2
                                    : records < 0x1000000u ? 3
                                                           : 4;
        // 31 is the largest count five bits can hold and means that another byte follows: a byte
        // of 10 makes 41 entries. The sum is kept to eight bits.
        if (count == 31)
        {
            if ((status = RteNodReadUint(nod->nod_file, pos++, 1, end, &v)) != MDB_STATUS_SUCCESS)
                return status;
            count = (v + 31) & 0xFF;
        }
        pos += std::uint64_t{count} * width;
    }
    if (ext->ext_byte1 >> 7 & 1)
    {
        if ((status = RteNodReadUint(nod->nod_file, pos, 1, end, &v)) != MDB_STATUS_SUCCESS)
            return status;
        ext->ext_byte2 = static_cast<std::uint8_t>(v);
    }
    return MDB_STATUS_SUCCESS;
}

// Gives the file offset of a block's restriction data, directly after their length field. A return
// of 0 means the offset could not be given, because the block start is outside its section or a
// length or offset is too large.
std::uint32_t get_blk_dr_offset(const MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* blk)
{
    const MDB_nod_wa_type* nod = &wa->nod;
    std::uint64_t start = 0, at = 0;
    if (mdb_rte_is_frmt2(nod))
    {
        if (!RteNodBlockStart2(nod, blk->blk_id, &start))
            return 0;
        at = RteNodRestr2(nod, start, blk);
    }
    else
    {
        if (!RteNodBlockStart1(nod, blk->blk_id, &start))
            return 0;
        // The width of the length is taken from its value, not from the block flags.
        if (blk->restr_len >= 0x10000u)
            return 0;
        at = start + kRteNodHdr1Size + std::uint64_t{blk->n_links} * RteNodFmt1LinkRecSize(nod) +
             3ull * blk->n_ext_nodes + (blk->restr_len < 0x100u ? 1 : 2);
    }
    return at > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(at);
}

// Repeats the walk of RteNodDecode2 by arithmetic on the decoded fields, without reading the file.
// A change to the order or size of the optional fields has to be made in both.
int mdb_rte_get_blk_block_restr_offset_frmt2(const MDB_nod_wa_type* nod,
                                             const MDB_rte_node_block_type* blk,
                                             std::uint32_t* offset)
{
    std::uint64_t start = 0;
    if (!RteNodBlockStart2(nod, blk->blk_id, &start))
        return MDB_STATUS_FAILURE;
    std::uint64_t at = RteNodRestr2(nod, start, blk) + blk->restr_len + (blk->blk_flags >> 12 & 1);
    // Failure stands until the flags show that the ext_b group exists. Even then *offset is
    // written, with the position the walk reached, so the status has to be checked first.
    int status = MDB_STATUS_FAILURE;
    if (blk->blk_flags >> 15 & 1)
    {
        at += 1;
        if (blk->ext_a & 1)
            at += 6 + RteNodBitsToBytes(std::uint64_t{blk->prfrd_rows} * blk->prfrd_bits);
        at += blk->ext_a >> 6 & 1;
        if (blk->ext_a >> 7 & 1)
        {
            // Steps over the ext_b byte and the length field of 0 to 3 bytes behind it, to the
            // first byte of the data.
            at += 1 + (blk->ext_b & 3);
            status = MDB_STATUS_SUCCESS;
        }
    }
    if (at > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    *offset = static_cast<std::uint32_t>(at);
    return status;
}

// Expands one packed row into a full 32-bit mask. Rows count from 1, and 0 is returned for a
// missing row or a failed read as well as for a row with no bits set.
std::uint32_t mdb_get_node_block_prfrd_mask_from_ndx_frmt2(MDB_nod_wa_type* nod,
                                                           const MDB_rte_node_block_type* blk,
                                                           std::uint32_t row)
{
    std::uint64_t start = 0;
    if (row == 0 || blk->prfrd_rows == 0 || row > blk->prfrd_rows ||
        !RteNodBlockStart2(nod, blk->blk_id, &start))
        return 0;
    // Only as many row bits as the mask has set are ever placed.
    const auto used = std::min<std::uint32_t>(
        blk->prfrd_bits, static_cast<std::uint32_t>(std::popcount(blk->prfrd_mask)));
    std::uint32_t bits = 0;
    if (RteNodBits(nod->nod_file, RteNodPrfrdRows2(nod, start, blk),
                   std::uint64_t{row - 1} * blk->prfrd_bits, used, RteNodFmt2End(nod),
                   &bits) != MDB_STATUS_SUCCESS)
        return 0;
    std::uint32_t result = 0;
    // Row bits are handed out, lowest first, to the set positions of the mask. With mask 0x10A
    // (bits 1, 3 and 8) the row 101 binary sets bits 1 and 8 and gives 0x102.
    for (unsigned i = 0; i < 32; ++i)
        if (blk->prfrd_mask >> i & 1)
        {
            result |= (bits & 1) << i;
            bits >>= 1;
        }
    return result;
}

// Relies on the table fields that RteNodDecode2 left in blk; a block without the table has
// veh_mod_rows 0, which leaves *value unchanged and returns success.
int mdb_get_node_block_veh_mod_frmt2(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                                     std::uint32_t row, std::uint8_t class_bit, std::uint8_t* value)
{
    return RteNodRowValue(nod, blk->veh_mod_rows, blk->veh_mod_bits, blk->veh_mod_mask,
                          blk->veh_mod_ofs, row, class_bit, value);
}

// The activity table has the same layout as the vehicle modifiers, so the same row and default
// rules apply, with activity_bit choosing the column.
int mdb_get_node_block_act_marker_frmt2(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                                        std::uint32_t row, std::uint8_t activity_bit,
                                        std::uint8_t* value)
{
    return RteNodRowValue(nod, blk->act_rows, blk->act_bits, blk->act_mask, blk->act_ofs, row,
                          activity_bit, value);
}

// Resets all fields without closing anything, so an area with open files has to go through
// MDB_close_rte_nod_work_area first.
void MDB_create_rte_nod_wa(MDB_rte_nod_wa_type* wa)
{
    *wa = MDB_rte_nod_wa_type{};
}

// Releases nothing; the files are closed by MDB_close_rte_nod_work_area.
void MDB_destroy_rte_nod_wa(MDB_rte_nod_wa_type*) {}

int MDB_close_rte_nod_work_area(MDB_rte_nod_wa_type* wa)
{
    int status = MDB_STATUS_SUCCESS;
    // Flag bit 1 decides whether this area closes its files; without it the handles are left open
    // and just the flags are cleared.
    if (wa->flags >> 1 & 1)
        for (MDB_file_hndl_type* file : {&wa->nod.nod_file, &wa->nod.nod_file2})
            if (MDB_fopen_chk(*file))
            {
                const int closed = mdb_fclose(file);
                // Keeps the first error but still goes on to the second file, so one failed close
                // does not leave the other open.
                if (status == MDB_STATUS_SUCCESS)
                    status = closed;
            }
    // Cleared even after a failed close, so a second call closes nothing and returns success.
    wa->flags = 0;
    return status;
}
