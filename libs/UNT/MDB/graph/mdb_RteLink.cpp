/*
 * Turns packed link records of a node block into link info and builds lookups on top of them.
 * Format-2 records go through RteLinkLoad, which buffers one record, and then RteLinkTake, which
 * moves a single bit cursor, so fields must be taken or skipped in stored order. Format-1 records
 * have fixed byte positions. By-index lookups consult the caller's link cache before decoding, and
 * link-type lookups use a small cache kept in the NOD state; both move the latest hit to the
 * front. The road functions first find the road's link in a block, then read block tables or step
 * backward through the NET file.
 */
#include "UNT/MDB/graph/mdb_RteLink.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Headers.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
// All ones serves three purposes here: a link without a reference, an empty slot of the link-type
// cache, and a split reference that stands for no splits.
constexpr std::uint32_t kRteLinkNone = 0xFFFFFFFFu;
constexpr std::uint32_t kRteLinkTypeSlots = 4;
// Bytes of a format-2 link record read at once: every field of the record fits in 20.
constexpr std::uint32_t kRteLinkRecBytes = 24;
constexpr std::uint32_t kRteLinkFmt1Bytes = 5;
// Bytes of a format-1 block that precede its first link record.
constexpr std::uint32_t kRteLinkFmt1HdrSize = 9;

// Bits of a link record held in memory, least significant first; reading past them fails.
struct RteLinkBits_t
{
    // The 8 spare bytes let RteLinkTake load a whole 64-bit word even when the cursor stands in
    // the last record byte: byte 23 plus 8 still ends inside the 32-byte array.
    std::uint8_t bytes[kRteLinkRecBytes + 8] = {};
    std::uint32_t n_bits = 0;
    std::uint32_t bit = 0;
};

// Positions the cursor on a record that may start inside a byte. Record 3 of 45-bit records starts
// at bit 135, so the read begins at byte 16 of the table and the cursor at bit 7.
int RteLinkLoad(MDB_file_hndl_type file, std::uint64_t base, std::uint64_t bit,
                std::uint64_t section_end, RteLinkBits_t* r)
{
    const std::uint64_t at = base + bit / 8;
    if (at >= section_end || at > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    // Near the end of the section fewer bytes are read, and n_bits shrinks with them, so a record
    // cut short fails in RteLinkTake instead of yielding zero bits.
    const auto n =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(kRteLinkRecBytes, section_end - at));
    r->n_bits = 8 * n;
    r->bit = static_cast<std::uint32_t>(bit % 8);
    return mdb_fread(file, static_cast<std::int32_t>(at), r->bytes, n, nullptr);
}

int RteLinkTake(RteLinkBits_t* r, std::uint32_t n, std::uint32_t* value)
{
    *value = 0;
    // Zero-width fields succeed with value 0 before the bounds check; flag fields with an empty
    // mask rely on this.
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    if (n > 32 || r->bit + n > r->n_bits)
        return MDB_STATUS_FAILURE;
    // At most 7 bits of offset plus 32 bits of value are needed, 39 in all, so one 64-bit word
    // always covers the field.
    const std::uint64_t word = mdb_le64(r->bytes + r->bit / 8, 8);
    *value = static_cast<std::uint32_t>(word >> (r->bit % 8) & ((std::uint64_t{1} << n) - 1));
    r->bit += n;
    return MDB_STATUS_SUCCESS;
}

// The number of bits needed to write n (1 for 0 and 1).
std::uint32_t RteLinkBitLength(std::uint32_t n)
{
    return n < 2 ? 1 : static_cast<std::uint32_t>(std::bit_width(n));
}

// Spreads the bits of a record's optional-flags field over a word: bit i of the field
// belongs to the i-th set bit of the mask, and mask bit m goes to bit targets[m].
std::uint32_t RteLinkSpread(std::uint32_t field, std::uint8_t mask, const std::uint8_t targets[8])
{
    // Here i counts the field bits used so far and m walks the mask. With kRteLinkMask1Bits, mask
    // 0x85 and field 6 (binary 110), mask bit 0 gets 0, mask bit 2 gets 1 and sets bit 14, and
    // mask bit 7 gets 1 and sets bit 25.
    std::uint32_t out = 0, i = 0;
    for (std::uint32_t m = 0; m < 8; ++m)
        if (mask >> m & 1)
            out |= (field >> i++ & 1u) << targets[m];
    return out;
}

constexpr std::uint8_t kRteLinkMask1Bits[8] = {12, 13, 14, 20, 21, 22, 23, 25};
// Entries 6 and 7 never reach link_flags: the full decode masks those two bits off and stores them
// in link_flags3, and the short form keeps bit 29 alone.
constexpr std::uint8_t kRteLinkMask2Bits[8] = {24, 26, 29, 27, 28, 30, 0, 1};
// The decoder passes mask bits 0 to 2 only, so just the first three targets are in use.
constexpr std::uint8_t kRteLinkMask3Bits[8] = {3, 2, 4, 5, 6, 7, 8, 9};

// Puts a four-bit value into link_flags bits 8-11. The block picks the coding: mode 0 stores
// nothing and gives 7, mode 1 stores 0-7, mode 2 stores 8-15 less 8, and mode 3 stores all four
// bits. A stored 3 in mode 2 therefore becomes 11.
int RteLinkReadSpeedCat(RteLinkBits_t* r, const MDB_rte_node_block_type* blk,
                        MDB_rte_link_info_frmt2_type* info)
{
    std::uint32_t v = 7;
    int status = MDB_STATUS_SUCCESS;
    switch (blk->blk_flags >> 13 & 3)
    {
    case 1:
        status = RteLinkTake(r, 3, &v);
        break;
    case 2:
        status = RteLinkTake(r, 3, &v);
        v += 8;
        break;
    case 3:
        status = RteLinkTake(r, 4, &v);
        break;
    default:
        break;
    }
    if (status == MDB_STATUS_SUCCESS)
        info->link_flags = (info->link_flags & ~0xF00u) | (v & 15) << 8;
    return status;
}

// The decode proper; the caller has cleared the record.
int RteLinkDecode2(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                   MDB_rte_link_info_frmt2_type* info, bool full, bool want_node)
{
    // The reference field is w bits wide, 8 to 39. In a relative link its last dw bits hold a
    // distance to the start node, so dw must leave at least one bit for the reference itself.
    const std::uint32_t w = (blk->blk_flags >> 2 & 31) + 8;
    const std::uint32_t dw = blk->blk_flags >> 7 & 15;
    if (info->link_ndx >= blk->n_links || dw >= w)
        return MDB_STATUS_FAILURE;
    MDB_rte_blk_tables_type t{};
    if (!mdb_rte_blk_tables_frmt2(nod, blk, &t))
        return MDB_STATUS_FAILURE;
    RteLinkBits_t r;
    int status = RteLinkLoad(nod->nod_file, t.link_recs,
                             std::uint64_t{info->link_ndx} * blk->link_rec_bits, t.section_end, &r);
    std::uint32_t v = 0;
    if (status != MDB_STATUS_SUCCESS || (status = RteLinkTake(&r, 12, &v)) != MDB_STATUS_SUCCESS)
        return status;
    // The first 12 bits split in two: the low 8 stay in place and the upper 4 move to flags 16-19.
    // For example, 0x3A5 becomes 0x300A5, and its bit 8 marks the link as relative.
    info->link_flags = (v & 0xFF) | (v >> 8 & 15) << 16;
    const bool relative = v >> 8 & 1;
    // Absolute and relative links take the same total room. With w = 20 and dw = 6, an absolute
    // reference uses all 20 bits, while a relative one uses 14 bits, counted from link_ref_base,
    // followed by 6 bits of distance.
    if ((status = RteLinkTake(&r, relative ? w - dw : w, &v)) != MDB_STATUS_SUCCESS)
        return status;
    info->link_ref = relative ? v + blk->link_ref_base : v;
    if (relative && (full || want_node))
    {
        if ((status = RteLinkTake(&r, dw, &v)) != MDB_STATUS_SUCCESS)
            return status;
        if (want_node)
        {
            const std::uint8_t blk_shift = nod->byte33, node_shift = nod->byte34;
            if (blk_shift >= 32 || node_shift >= 32)
                return MDB_STATUS_FAILURE;
            // The distance counts back from the block's own offset, so one larger than that offset
            // is bad data; the subtraction would wrap. With block 5, blk_shift 6, node_shift 3 and
            // distance 64, the node is (320 - 64) >> 3 = 32.
            const std::uint64_t blk_ofs = std::uint64_t{blk->blk_id} << blk_shift;
            if (v > blk_ofs)
                return MDB_STATUS_FAILURE;
            info->first_node = static_cast<std::uint32_t>((blk_ofs - v) >> node_shift);
        }
    }
    else if (relative)
        r.bit += dw;
    // The width follows from the table size, and the value is a one-based index with 0 for no
    // word. Five words need 3 bits, which can also encode 6 and 7; the later check against
    // n_link_words rejects those.
    const std::uint32_t k_bits = RteLinkBitLength(blk->n_link_words);
    std::uint32_t k = 0;
    if (blk->blk_flags >> 11 & 1)
    {
        // The short form drops the index but must still move the cursor over it, or the fields
        // after it would be read from the wrong bits. A skip that runs past the buffer makes the
        // next nonempty take fail.
        if (!full)
            r.bit += k_bits;
        else if ((status = RteLinkTake(&r, k_bits, &k)) != MDB_STATUS_SUCCESS)
            return status;
    }
    // These 6 bits are present only when the NOD flag is set; their value is not used, but they
    // have to be stepped over.
    if (nod->flags >> 14 & 1)
        r.bit += 6;
    if ((status = RteLinkReadSpeedCat(&r, blk, info)) != MDB_STATUS_SUCCESS)
        return status;
    // The block's mask says which optional flags its records carry, so the field is as wide as the
    // mask has set bits.
    if ((status = RteLinkTake(&r, static_cast<std::uint32_t>(std::popcount(blk->link_flag_mask)),
                              &v)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t flags1 = RteLinkSpread(v, blk->link_flag_mask, kRteLinkMask1Bits);
    // The short form keeps mask bits 0 and 7 (link flags 12 and 25).
    info->link_flags |= full ? flags1 : flags1 & (1u << 12 | 1u << 25);
    // Flag 4 absent and flag 5 present set bit 21 all the same.
    if (full && !(blk->link_flag_mask >> 4 & 1) && (blk->link_flag_mask >> 5 & 1))
        info->link_flags |= 1u << 21;
    std::uint32_t row = 0;
    // The short form reads the row number too, although it has no use for it, because the second
    // flag field comes right after it.
    if ((blk->blk_flags >> 15 & 1) && (blk->ext_a & 1))
    {
        if ((status = RteLinkTake(&r, (blk->ext_a >> 1 & 7) + 1u, &row)) != MDB_STATUS_SUCCESS)
            return status;
    }
    if ((status = RteLinkTake(&r, static_cast<std::uint32_t>(std::popcount(blk->link_flag_mask2)),
                              &v)) != MDB_STATUS_SUCCESS)
        return status;
    if (!full)
    {
        // Only mask bit 2 (link flag 29) serves the short form.
        const std::uint32_t all = RteLinkSpread(v, blk->link_flag_mask2, kRteLinkMask2Bits);
        info->link_flags |= (blk->link_flag_mask2 >> 2 & 1) ? all & (1u << 29) : 0;
        return MDB_STATUS_SUCCESS;
    }
    const std::uint32_t flags2 = RteLinkSpread(v, blk->link_flag_mask2 & 0x3F, kRteLinkMask2Bits);
    info->link_flags |= flags2;
    // Mask bits 6 and 7 go to link_flags3 bits 0 and 1.
    std::uint32_t i = static_cast<std::uint32_t>(std::popcount(blk->link_flag_mask2 & 0x3Fu));
    // Counting starts after the field bits that belong to mask bits 0-5. With mask 0xC5 two bits
    // are already used, so field bit 2 goes to link_flags3 bit 0 and field bit 3 to bit 1.
    for (std::uint32_t m = 6; m < 8; ++m)
        if (blk->link_flag_mask2 >> m & 1)
            info->link_flags3 |= static_cast<std::uint8_t>((v >> i++ & 1u) << (m - 6));
    if (k > 0)
    {
        if (k > blk->n_link_words)
            return MDB_STATUS_FAILURE;
        std::uint8_t b[2] = {};
        // The index k is one-based and each word takes two bytes, so k = 1 reads the first two
        // bytes of the table.
        const std::uint64_t at = t.link_words + 2ull * (k - 1);
        if (at + 2 > t.section_end || at > 0x7FFFFFFFu)
            return MDB_STATUS_FAILURE;
        if ((status = mdb_fread(nod->nod_file, static_cast<std::int32_t>(at), b, 2, nullptr)) !=
            MDB_STATUS_SUCCESS)
            return status;
        info->link_word = mdb_hdr_u16(b, 0);
    }
    // Row 0 means the record names no row, and prfrd_mask stays at the 0 the caller cleared it to.
    if (row > 0)
        info->prfrd_mask = mdb_get_node_block_prfrd_mask_from_ndx_frmt2(nod, blk, row);
    if (blk->veh_mod_rows != 0)
    {
        if ((status = RteLinkTake(&r, RteLinkBitLength(blk->veh_mod_rows), &v)) !=
            MDB_STATUS_SUCCESS)
            return status;
        info->veh_mod_ndx = static_cast<std::uint8_t>(v);
    }
    if (blk->ext_b >> 6 & 1)
    {
        if ((status = RteLinkTake(&r, 2, &v)) != MDB_STATUS_SUCCESS)
            return status;
        info->link_flags2 |= v;
    }
    if (blk->ext_a >> 5 & 1)
    {
        if ((status = RteLinkTake(&r, 8, &v)) != MDB_STATUS_SUCCESS)
            return status;
        info->link_byte = static_cast<std::uint8_t>(v);
    }
    // The whole field is consumed to keep the cursor right for the activity index, yet only its
    // first three mask bits are kept. Because field bits are packed from the lowest mask bit up,
    // dropping the higher ones does not shift the lower.
    if ((status = RteLinkTake(&r, static_cast<std::uint32_t>(std::popcount(blk->link_flag_mask3)),
                              &v)) != MDB_STATUS_SUCCESS)
        return status;
    info->link_flags2 |= RteLinkSpread(v, blk->link_flag_mask3 & 7, kRteLinkMask3Bits);
    if (blk->act_rows != 0)
    {
        if ((status = RteLinkTake(&r, RteLinkBitLength(blk->act_rows), &v)) != MDB_STATUS_SUCCESS)
            return status;
        info->act_ndx = static_cast<std::uint8_t>(v);
    }
    return MDB_STATUS_SUCCESS;
}

int RteLinkDecode1(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                   MDB_rte_link_info_frmt2_type* info)
{
    if (info->link_ndx >= blk->n_links)
        return MDB_STATUS_FAILURE;
    std::uint64_t start = 0, end = 0;
    if (!mdb_rte_blk_start_frmt1(nod, blk->blk_id, &start, &end))
        return MDB_STATUS_FAILURE;
    // The stride comes from the file and may exceed 5; bytes beyond the fifth are ignored. A
    // 4-byte record is accepted too and leaves b[4] at 0, while anything shorter lacks the flags
    // byte.
    const std::uint32_t size = std::min<std::uint32_t>(nod->value35, kRteLinkFmt1Bytes);
    const std::uint64_t at =
        start + kRteLinkFmt1HdrSize + std::uint64_t{info->link_ndx} * nod->value35;
    if (size < 4 || at + size > end || at > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    std::uint8_t b[kRteLinkFmt1Bytes] = {};
    const int status = mdb_fread(nod->nod_file, static_cast<std::int32_t>(at), b, size, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // One 24-bit value holds two fields: 0xC01234 gives reference 0x1234, and its top two bits, 3,
    // become bits 8-9 of link_word.
    const std::uint32_t ref = mdb_hdr_u24(b, 0);
    info->link_ref = ref & 0x3FFFFF;
    // Format 1 stores no value for flag bits 8-11, so 0x700 puts 7 there, the same default a
    // format-2 block gives in mode 0.
    info->link_flags = b[3] | 0x700u;
    info->link_word = static_cast<std::uint16_t>(b[4] | (ref >> 22 & 3) << 8);
    info->link_flags2 = 0;
    info->veh_mod_ndx = 0;
    info->link_byte = 0;
    return MDB_STATUS_SUCCESS;
}

// The link-type cache in the NOD file state: four entries of (blk_id, type, first, end).
struct RteLinkTypeSlot_t
{
    std::uint32_t blk_id;
    MDB_rte_link_type_rslt_type rslt;
};
// The slots live in raw storage of the NOD state and are moved in and out with memcpy, so their
// total size must match that array exactly. Changing the result type breaks this build check
// first.
static_assert(sizeof(RteLinkTypeSlot_t) * kRteLinkTypeSlots ==
              sizeof(MDB_nod_wa_type::search_unset));

RteLinkTypeSlot_t RteLinkTypeLoad(const MDB_nod_wa_type* nod, std::uint32_t i)
{
    RteLinkTypeSlot_t s;
    std::memcpy(&s, reinterpret_cast<const std::uint8_t*>(nod->search_unset) + i * sizeof s,
                sizeof s);
    return s;
}

void RteLinkTypeStore(MDB_nod_wa_type* nod, std::uint32_t i, const RteLinkTypeSlot_t& s)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(nod->search_unset) + i * sizeof s, &s, sizeof s);
}

// Puts s in slot 0 and moves the slots before i down by one. A hit passes its own index, so
// nothing is lost; a miss passes the slot count, which is capped to the last slot and drops the
// oldest entry.
void RteLinkTypeToFront(MDB_nod_wa_type* nod, std::uint32_t i, const RteLinkTypeSlot_t& s)
{
    // The mark is set while the slots are being moved and cleared once they are consistent. A
    // lookup that finds it set empties the cache instead of reading half-moved slots.
    nod->search_byte2 = 1;
    for (std::uint32_t k = std::min(i, kRteLinkTypeSlots - 1); k > 0; --k)
        RteLinkTypeStore(nod, k, RteLinkTypeLoad(nod, k - 1));
    RteLinkTypeStore(nod, 0, s);
    nod->search_byte2 = 0;
}

// Type and first link of entry e of the block's link-type table.
int RteLinkTypeEntry(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk, std::uint32_t e,
                     std::uint16_t* type, std::uint8_t* first)
{
    MDB_rte_blk_tables_type t{};
    // The stride must cover at least the two bytes decoded here, the type and the first link; a
    // longer entry is allowed and its remaining bytes are ignored.
    if (e >= blk->n_link_types || nod->value111 < 2 || !mdb_rte_blk_tables_frmt2(nod, blk, &t))
        return MDB_STATUS_FAILURE;
    const std::uint64_t at = t.link_types + std::uint64_t{e} * nod->value111;
    if (at + 2 > t.section_end || at > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    std::uint8_t b[2] = {};
    const int status = mdb_fread(nod->nod_file, static_cast<std::int32_t>(at), b, 2, nullptr);
    *type = b[0] & 0x3F;
    *first = b[1];
    return status;
}

// The road record's file offset of a link reference.
bool RteLinkRoadOffset(const MDB_work_area_tag_type* wa, std::uint32_t link_ref, std::uint64_t* at)
{
    if (wa->net.road_shift > 31)
        return false;
    // The shift is done in 64 bits so that a large reference cannot wrap and pass the size check.
    // Reference 0x1000 with shift 1 is 0x2000 bytes into the road data.
    const std::uint64_t rel = std::uint64_t{link_ref} << wa->net.road_shift;
    *at = wa->net.road_offset + rel;
    return rel < wa->net.road_size && *at <= 0x7FFFFFFFu;
}
} // namespace

int mdb_get_link_info_frmt2(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                            MDB_rte_link_info_frmt2_type* info, bool full, bool want_node)
{
    // Resets the outputs because the decoder ORs flags into them and skips absent fields. link_ndx
    // is an input and is left alone; first_node is written only for a relative link with
    // want_node, so otherwise it keeps its former value.
    info->map_id = blk->map_id;
    info->blk_id = blk->blk_id;
    info->link_ref = kRteLinkNone;
    info->link_flags = 0;
    info->link_flags2 = 0;
    info->link_word = 0;
    info->link_flags3 = 0;
    info->prfrd_mask = 0;
    info->veh_mod_ndx = 0;
    info->act_ndx = 0;
    info->link_byte = 0;
    return RteLinkDecode2(nod, blk, info, full, want_node);
}

// On a cache hit neither the block nor the file is touched, so a null blk costs a header read only
// on a miss. The cache is a list ordered by last use, whose first entry with map_id 0 ends the
// used part.
int MDB_rte_get_link_info_by_index(MDB_rte_nod_wa_type* wa, MDB_rte_link_info_frmt2_type* info,
                                   const MDB_rte_node_block_type* blk,
                                   _MDB_rte_adj_link_cache_type* cache, bool short_form)
{
    if (info->link_ndx == 255)
        return MDB_STATUS_FAILURE;
    MDB_rte_link_info_frmt2_type* entries = cache ? cache->link_entries : nullptr;
    const std::uint32_t n = entries ? cache->n_link_entries : 0;
    for (std::uint32_t i = 0; i < n && entries[i].map_id != 0; ++i)
    {
        const MDB_rte_link_info_frmt2_type& at = entries[i];
        if (at.link_ndx == info->link_ndx && at.blk_id == info->blk_id && at.map_id == wa->map_id)
        {
            // The entry is copied out first because the shift below overwrites its place. A hit on
            // C in A, B, C, D leaves C, A, B, D.
            const MDB_rte_link_info_frmt2_type e = at;
            *info = e;
            ++cache->link_hits;
            std::copy_backward(entries, entries + i, entries + i + 1);
            entries[0] = e;
            return MDB_STATUS_SUCCESS;
        }
    }
    MDB_rte_node_block_type own{};
    if (!blk)
    {
        own.blk_id = info->blk_id;
        const int status = MDB_rte_get_node_block_header(wa, &own, cache);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        blk = &own;
    }
    if (mdb_rte_is_frmt2(&wa->nod))
    {
        // With a cache the decode is always full, whatever the caller asked for, since the stored
        // entry may later answer a caller that needs every field.
        const bool full = entries != nullptr || !short_form;
        // Decoding goes into a separate record, so a failure leaves the caller's info as it was.
        MDB_rte_link_info_frmt2_type d{};
        d.blk_id = info->blk_id;
        d.link_ndx = info->link_ndx;
        const int status = mdb_get_link_info_frmt2(&wa->nod, blk, &d, full, false);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        info->link_ref = d.link_ref;
        if (full)
        {
            info->link_flags = d.link_flags;
            info->map_id = d.map_id;
            info->prfrd_mask = d.prfrd_mask;
            info->link_word = d.link_word;
            info->veh_mod_ndx = d.veh_mod_ndx;
            info->link_byte = d.link_byte;
            info->link_flags2 = d.link_flags2;
        }
    }
    else
    {
        const int status = RteLinkDecode1(&wa->nod, blk, info);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (n > 0)
    {
        ++cache->link_misses;
        // Makes room at the front and drops the last entry, the one unused for longest.
        std::copy_backward(entries, entries + n - 1, entries + n);
        entries[0] = *info;
        // The lookup compares against the work area's map id, and the format-1 decode does not set
        // this field, so it is filled in here.
        entries[0].map_id = wa->map_id;
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_rte_get_link_type_frmt2(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                                std::uint32_t entry, MDB_rte_link_type_rslt_type* result)
{
    if (!mdb_rte_is_frmt2(nod))
        return MDB_STATUS_FAILURE;
    int status = RteLinkTypeEntry(nod, blk, entry, &result->link_type, &result->first);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (result->first >= blk->n_links)
        return MDB_STATUS_FAILURE;
    result->end = blk->n_links;
    // An entry stores only its first link; its end is the first link of the next entry, or the
    // block's link count for the last. With firsts 0, 4, 9 and 15 links, entry 1 covers 4 to 8 and
    // entry 2 covers 9 to 14.
    if (entry + 1 < blk->n_link_types)
    {
        std::uint16_t type = 0;
        status = RteLinkTypeEntry(nod, blk, entry + 1, &type, &result->end);
    }
    return status;
}

// Looks for a cached range of the same block that holds the link, and otherwise searches the
// block's table by halves and caches the range found. The search relies on the first links of the
// table being in ascending order.
int mdb_find_link_type_frmt2(MDB_nod_wa_type* nod, const MDB_rte_node_block_type* blk,
                             std::uint32_t link_ndx, MDB_rte_link_type_rslt_type* result)
{
    if (nod->search_byte2)
    {
        std::fill(std::begin(nod->search_unset), std::end(nod->search_unset), kRteLinkNone);
        nod->search_byte2 = 0;
    }
    for (std::uint32_t i = 0; i < kRteLinkTypeSlots; ++i)
    {
        const RteLinkTypeSlot_t s = RteLinkTypeLoad(nod, i);
        // Slots fill from the front, so the first empty one ends the search.
        if (s.blk_id == kRteLinkNone)
            break;
        if (s.blk_id == blk->blk_id && s.rslt.first <= link_ndx && link_ndx < s.rslt.end)
        {
            *result = s.rslt;
            RteLinkTypeToFront(nod, i, s);
            return MDB_STATUS_SUCCESS;
        }
    }
    if (blk->n_link_types == 0)
        return MDB_STATUS_FAILURE;
    std::uint32_t lo = 0, hi = blk->n_link_types - 1u;
    std::uint16_t lo_type = 0, hi_type = 0;
    std::uint8_t lo_first = 0, hi_first = 0;
    int status = MDB_STATUS_SUCCESS;
    // Narrows to two neighboring entries. With firsts 0, 4, 9, 12, 20, 30 and link 10, entry 2 (9)
    // becomes lo, then entry 3 (12) becomes hi, and the range is 9 to 11.
    while (hi > lo + 1)
    {
        const std::uint32_t m = (lo + hi) / 2;
        std::uint16_t type = 0;
        std::uint8_t first = 0;
        if ((status = RteLinkTypeEntry(nod, blk, m, &type, &first)) != MDB_STATUS_SUCCESS)
            return status;
        (first <= link_ndx ? lo : hi) = m;
    }
    // Both ends are read again here because the loop never probes the first or the last entry, and
    // a table of one or two entries skips the loop altogether.
    if ((status = RteLinkTypeEntry(nod, blk, lo, &lo_type, &lo_first)) != MDB_STATUS_SUCCESS ||
        (status = RteLinkTypeEntry(nod, blk, hi, &hi_type, &hi_first)) != MDB_STATUS_SUCCESS)
        return status;
    if (lo == hi)
        *result = {lo_type, lo_first, link_ndx < lo_first ? lo_first : blk->n_links};
    else if (hi_first <= link_ndx)
        *result = {hi_type, hi_first, blk->n_links};
    else
        *result = {lo_type, lo_first, hi_first};
    RteLinkTypeToFront(nod, kRteLinkTypeSlots, {blk->blk_id, *result});
    return MDB_STATUS_SUCCESS;
}

int MDB_rte_get_link_activities(MDB_work_area_tag_type* work_area, std::uint32_t road_ref,
                                _MDB_rte_link_activity_info_type* info)
{
    MDB_nod_wa_type* nod = &work_area->nod_wa;
    if (!mdb_rte_is_frmt2(nod))
        return MDB_STATUS_NOTHING;
    *info = {};
    std::uint32_t blk_ndx = 0;
    int status = mdb_find_link_node_block_ndx(work_area, road_ref, &blk_ndx);
    MDB_rte_node_block_type blk{};
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_get_blk_from_ndx_frmt2(nod, blk_ndx, &blk)) != MDB_STATUS_SUCCESS)
        return status;
    if (blk.veh_mod_rows == 0 && blk.act_rows == 0)
        return MDB_STATUS_SUCCESS;
    std::uint16_t link_ndx = 0;
    if ((status = mdb_get_lnk_node_info_frmt2(work_area, road_ref, blk_ndx, &link_ndx, nullptr)) !=
        MDB_STATUS_SUCCESS)
        return status;
    // The full decode is required: the short form returns before it reaches veh_mod_ndx and
    // act_ndx.
    MDB_rte_link_info_frmt2_type link{};
    link.link_ndx = static_cast<std::uint8_t>(link_ndx);
    if ((status = mdb_get_link_info_frmt2(nod, &blk, &link, true, false)) != MDB_STATUS_SUCCESS)
        return status;
    if (link.veh_mod_ndx == 0 && link.act_ndx == 0)
        return MDB_STATUS_SUCCESS;
    std::uint32_t slot = 0;
    for (std::uint8_t c = 0; c < gcMdbRteVehicleClasses; ++c)
    {
        const std::uint32_t n = MDB_rte_vehicle_subtype_count[c];
        if (n == 0)
            continue;
        // The slots are claimed before the link_word test, so a class that is shut out keeps its
        // slots at 0 and later classes do not move. Class 4 owns slots 0-2, class 5 slots 3-5,
        // class 10 slots 6-8 and class 11 slots 9-10.
        const std::uint32_t first = slot;
        slot += n;
        if (link.link_word >> c & 1)
            continue;
        std::uint8_t v = 0, m = 0;
        if (link.veh_mod_ndx != 0 && (blk.veh_mod_mask >> c & 1) &&
            (status = mdb_get_node_block_veh_mod_frmt2(nod, &blk, link.veh_mod_ndx, c, &v)) !=
                MDB_STATUS_SUCCESS)
            return status;
        if (link.act_ndx != 0 && (blk.act_mask >> c & 1) &&
            (status = mdb_get_node_block_act_marker_frmt2(nod, &blk, link.act_ndx, c, &m)) !=
                MDB_STATUS_SUCCESS)
            return status;
        // A set bit forbids and a clear bit allows, so a class without a table entry, where v and
        // m stay 0, is allowed throughout. For class 11, v = 2 gives veh_allowed[9] = 1 and
        // veh_allowed[10] = 0.
        for (std::uint32_t j = 0; j < n; ++j)
        {
            info->veh_allowed[first + j] = !(v >> j & 1);
            info->act_allowed[first + j] = !(m >> j & 1);
        }
    }
    return MDB_STATUS_SUCCESS;
}

// Scans the block for the link with the largest reference not above road_ref; the links need not
// be sorted. With references 100, 140, 180 and road_ref 150, link 1 is chosen. Until a link
// qualifies, *link_ndx holds n_links, which doubles as the not-found mark.
int mdb_get_lnk_node_info_frmt2(MDB_work_area_tag_type* work_area, std::uint32_t road_ref,
                                std::uint32_t blk_ndx, std::uint16_t* link_ndx,
                                std::uint16_t* seg_count)
{
    MDB_nod_wa_type* nod = &work_area->nod_wa;
    MDB_rte_node_block_type blk{};
    int status = mdb_get_blk_from_ndx_frmt2(nod, blk_ndx, &blk);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *link_ndx = blk.n_links;
    MDB_rte_link_info_frmt2_type best{};
    for (std::uint32_t i = 0; i < blk.n_links; ++i)
    {
        MDB_rte_link_info_frmt2_type link{};
        link.link_ndx = static_cast<std::uint8_t>(i);
        if ((status = mdb_get_link_info_frmt2(nod, &blk, &link, false, false)) !=
            MDB_STATUS_SUCCESS)
            return status;
        // Among links with equal references the first one wins, since a later one must be strictly
        // greater to replace it.
        if (link.link_ref > road_ref ||
            (*link_ndx != blk.n_links && link.link_ref <= best.link_ref))
            continue;
        best = link;
        *link_ndx = static_cast<std::uint16_t>(i);
        if (link.link_ref == road_ref)
            break;
    }
    if (*link_ndx == blk.n_links)
        return MDB_STATUS_FAILURE;
    if (!seg_count)
        return MDB_STATUS_SUCCESS;
    // Flag 17 says the road has a single segment, so the NET file need not be read.
    if (best.link_flags >> 17 & 1)
    {
        *seg_count = 1;
        return MDB_STATUS_SUCCESS;
    }
    std::uint64_t at = 0;
    if (!RteLinkRoadOffset(work_area, best.link_ref, &at) || at <= work_area->net.road_offset)
        return MDB_STATUS_FAILURE;
    mdb_fbitbuf_tag_type reader{};
    std::uint32_t length = 0;
    std::uint8_t width_less_one = 0, count = 0;
    // The reader starts on the byte just before the road record and moves backward. The
    // variable-size length is read only to step over it, because the counts lie beyond it.
    if ((status = mdb_fbitbuf_rev_init(work_area->net.net_file, static_cast<std::uint32_t>(at - 1),
                                       0, &reader)) != MDB_STATUS_SUCCESS ||
        (status = mdb_fbitbuf_rev_get_var_sz(&reader, &length)) != MDB_STATUS_SUCCESS ||
        (status = mdb_rte_get_adj_cnts(&reader, nullptr, &width_less_one, &count, nullptr)) !=
            MDB_STATUS_SUCCESS)
        return status;
    *seg_count = count;
    return MDB_STATUS_SUCCESS;
}

int mdb_rte_get_adj_cnts(mdb_fbitbuf_tag_type* reader, std::uint16_t* values,
                         std::uint8_t* width_less_one, std::uint8_t* count, std::uint8_t* width)
{
    std::uint32_t h = 0, n = 0;
    int status = mdb_fbitbuf_rev_get_bits(reader, &h, 4);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The upper two header bits give counts 2 to 4 directly, and the fourth pattern announces an
    // 8-bit count. The lower two give value widths of 4, 6, 8 or 10 bits. Header 6 (binary 0110)
    // means 3 segments and two 8-bit values.
    n = (h >> 2 & 3) + 2;
    if (n == 5 && (status = mdb_fbitbuf_rev_get_bits(reader, &n, 8)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t c = ((h & 3) << 1) + 4;
    *count = static_cast<std::uint8_t>(n);
    *width_less_one = static_cast<std::uint8_t>(c - 1);
    if (width)
        *width = static_cast<std::uint8_t>(c);
    // The test is written i + 1 < n because n is unsigned and an 8-bit count can be 0; n - 1 would
    // then wrap.
    for (std::uint32_t i = 0; values && i + 1 < n; ++i)
    {
        std::uint32_t v = 0;
        if ((status = mdb_fbitbuf_rev_get_bits(reader, &v, c)) != MDB_STATUS_SUCCESS)
            return status;
        values[i] = static_cast<std::uint16_t>(v);
    }
    return MDB_STATUS_SUCCESS;
}

// Reads a one-byte count and then that many entries, all backward. The caller's array therefore
// needs room for 255. The count is set only after the last entry was read, so a failure partway
// reports 0 even though some splits may have been written.
int MDB_get_2d_line_splits(MDB_work_area_tag_type* work_area, std::uint32_t split_ref,
                           MDB_2d_split_type* splits, std::uint8_t* count)
{
    if (!count || !work_area || !splits)
        return MDB_STATUS_FAILURE;
    *count = 0;
    if (split_ref == kRteLinkNone)
        return MDB_STATUS_SUCCESS;
    const std::uint64_t at = std::uint64_t{work_area->net.road_offset} + (split_ref & 0x7FFFFFF);
    // The split area lies in front of the road data, inside the NET file.
    if (at == 0 || at > 0x7FFFFFFFu ||
        at > std::uint64_t{work_area->net.road_offset} + work_area->net.road_size)
        return MDB_STATUS_FAILURE;
    const bool wide = split_ref >> 27 & 1;
    mdb_fbitbuf_tag_type reader{};
    std::uint8_t n = 0;
    int status = mdb_fbitbuf_rev_init(work_area->net.net_file, static_cast<std::uint32_t>(at - 1),
                                      0, &reader);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_rev_get_bytes(&reader, &n, 1);
    for (std::uint32_t i = 0; status == MDB_STATUS_SUCCESS && i < n; ++i)
    {
        std::uint8_t b[4] = {};
        status = mdb_fbitbuf_rev_get_bytes(&reader, b, wide ? 4 : 3);
        // The two single-byte fields follow the point index, so they start at b[2] in the wide
        // form and b[1] in the narrow one. Wide bytes 0x34, 0x12, 7, 9 give {0x1234, 7, 9}.
        const std::uint32_t k = wide ? 2 : 1;
        splits[i] = {static_cast<std::uint16_t>(b[0] | (wide ? b[1] << 8 : 0)), b[k], b[k + 1]};
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *count = n;
    return MDB_STATUS_SUCCESS;
}
