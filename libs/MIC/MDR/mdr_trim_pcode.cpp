// The postcode finder tables of the trimmed index (version-2 layout): the finder blocks of the
// kept maps, renumbered, and the kept finders pointed at them again. Both tables are bit-packed
// and written 512 bytes at a time; both packers return their length in bits.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UTL/utl_bit_buffer.h"

#include <algorithm>
#include <string>

namespace mdr
{
namespace
{
// The buffer is written out 512 bytes at a time, once it holds a bit of the 513th byte.
constexpr std::uint32_t kPcodeFlushBytes = 512;
// 4104 is 513 times 8, so a flush always leaves at least one whole byte behind for Finish to
// write.
constexpr std::uint32_t kPcodeFlushBits = 4104;

// A table's bit buffer, written out at offset 512 bytes at a time.
struct PcodeOut_t
{
    // The bit buffer fills this object's own vector, which is why the copy operations are deleted:
    // a copy's buffer would still be tied to the vector of the source object.
    explicit PcodeOut_t(std::uint32_t at) : offset(at), out(bytes) {}
    PcodeOut_t(const PcodeOut_t&) = delete;
    PcodeOut_t& operator=(const PcodeOut_t&) = delete;

    // Writes at most one 512-byte block per call, so the packers call it after every record; a
    // record is far shorter than a block, which keeps the buffer small.
    void Flush(Trimmer_t& trimmer)
    {
        if (out.bit_count() < kPcodeFlushBits)
            return;
        trimmer.WriteFileBytes(static_cast<std::int32_t>(offset + flushed), bytes.data(),
                               kPcodeFlushBytes);
        // Cleared only after the write, because the bytes still pending move to the front; flushed
        // then grows by the same amount so the next write lands right behind this one.
        out.clear_lead_bytes(kPcodeFlushBytes);
        flushed += kPcodeFlushBytes;
    }
    // Writes the rest, its last byte padded with zero bits; the table's length in bits.
    std::uint32_t Finish(Trimmer_t& trimmer)
    {
        // The length is taken before padding, so it counts only real bits. With one block flushed
        // and 13 bits left it is 8 * 512 + 13 = 4109, while two more bytes go to the file.
        const std::uint32_t bits = 8 * flushed + out.bit_count();
        out.pad_to_byte();
        if (!bytes.empty())
            trimmer.WriteFileBytes(static_cast<std::int32_t>(offset + flushed), bytes.data(),
                                   static_cast<std::uint32_t>(bytes.size()));
        return bits;
    }

    std::uint32_t offset;
    // Must stay declared before out, which is constructed on it.
    std::vector<std::uint8_t> bytes;
    utl::bit_buffer out;
    // Bytes already written, a multiple of 512; added to offset it gives the file position of
    // bytes[0].
    std::uint32_t flushed = 0;
};
} // namespace

void Trimmer_t::StartSourceBits(mdb_fbitbuf_tag_type& reader, std::uint32_t byte, std::uint32_t bit)
{
    if (const int status = mdb_fbitbuf_init(mSrcFile, byte, bit, &reader);
        status != MDB_STATUS_SUCCESS)
        throw StatusError_t(__FILE__, __LINE__, "mdb_fbitbuf_init", byte, status, "byte");
}

// Reads the next field and advances the reader, so fields must be fetched in record order,
// including those whose value is not wanted. A zero width returns 0 without touching the reader,
// which lets callers pass the width of an absent field.
std::uint32_t Trimmer_t::FetchSourceBits(mdb_fbitbuf_tag_type& reader, std::uint32_t nbits)
{
    if (nbits == 0)
        return 0;
    std::uint32_t value = 0;
    if (nbits > 32)
        throw Exception_t(__FILE__, __LINE__,
                          "source index: a field of " + std::to_string(nbits) +
                              " bits is wider than 32");
    if (const int status = mdb_fbitbuf_get_bits(&reader, &value, nbits);
        status != MDB_STATUS_SUCCESS)
        throw StatusError_t(__FILE__, __LINE__, "mdb_fbitbuf_get_bits", reader.position, status,
                            "byte");
    return value;
}

// Copies the blocks whose map is kept, with new map and spelling numbers. The map numbering and
// the spelling list must be complete before this runs, and it must run before pack_pcode_fndr_tbl,
// which relies on the block list filled here.
std::uint32_t Trimmer_t::pack_pcode_fndr_blk_tbl(std::uint32_t offset)
{
    mKeptPcodeFndrBlks.clear();
    const MDB_mdr_tbl_type& table = mSrcWa.pcode_fndr_blk_tbl;
    const std::uint32_t flags = mSrcHdr.Flags(hdr::kPcodeFndrBlk);
    const std::uint32_t rec_bits = table.rec_size;
    const std::uint32_t count = table.count;
    const bool by_country = (flags & 0x20) != 0;
    // The low five flag bits hold the width minus one, giving 1 to 32 bits: flags 0x29 mean
    // country spellings and a 10-bit value.
    const std::uint32_t value_width = (flags & 0x1F) + 1;
    const std::uint32_t map_width = TrimBitsFor(mSrcWa.map_tbl.count);
    const std::uint32_t spell_width =
        TrimBitsFor(by_country ? mSrcWa.cntry_spell_tbl.count : mSrcWa.state_spell_tbl.count);
    const std::uint32_t new_map_width = TrimBitsFor(static_cast<std::uint32_t>(mMapRnumMap.size()));
    const std::uint32_t new_spell_width =
        TrimBitsFor(static_cast<std::uint32_t>(mV2ScSpellList.size()));
    const std::uint32_t fields = map_width + value_width + spell_width;
    // Also protects the unsigned subtraction rec_bits - fields in the loop, which would otherwise
    // wrap to a huge skip.
    if (count != 0 && rec_bits < fields)
        throw Exception_t(__FILE__, __LINE__,
                          "postal code table: records of " + std::to_string(rec_bits) +
                              " bits cannot hold their fields");
    if (std::uint64_t{table.offset} + (std::uint64_t{count} * rec_bits + 7) / 8 > mSrcWa.file_size)
        throw Exception_t(__FILE__, __LINE__,
                          "postal code table: it runs past the end of the file");
    mNewHdr.Set32(hdr::kPcodeFndrBlk + 10, flags);
    // The new record holds just the three fields; spare bits at the end of a source record are not
    // carried over.
    mNewHdr.Set16(hdr::kPcodeFndrBlk + 8, new_map_width + value_width + new_spell_width);

    // The spell list is in ascending source order: a reference's new number is its place.
    const auto new_spell = [this](std::uint32_t spell)
    {
        const auto it = std::lower_bound(mV2ScSpellList.begin(), mV2ScSpellList.end(), spell,
                                         [](const v2_sc_spell_type& e, std::uint32_t s)
                                         { return e.spell_rnum < s; });
        if (it == mV2ScSpellList.end() || it->spell_rnum != spell)
            throw Exception_t(__FILE__, __LINE__,
                              "postal code table: spelling " + std::to_string(spell) +
                                  " is not a kept spelling");
        // Numbers start at 1: in a list of spellings 4, 9 and 12, 9 becomes 2, while 10 stops at
        // 12 and throws above.
        return static_cast<std::uint32_t>(it - mV2ScSpellList.begin() + 1);
    };
    PcodeOut_t o(offset);
    mdb_fbitbuf_tag_type reader{};
    if (count != 0)
        StartSourceBits(reader, table.offset, 0);
    for (std::uint32_t block = 0; block < count; ++block)
    {
        const std::uint32_t map = FetchSourceBits(reader, map_width);
        const std::uint32_t value = FetchSourceBits(reader, value_width);
        const std::uint32_t spell = FetchSourceBits(reader, spell_width);
        // Spare bits are skipped in steps of at most 32, the widest field FetchSourceBits accepts;
        // 40 bits go as 32 and 8.
        for (std::uint32_t rest = rec_bits - fields; rest > 0;)
        {
            const std::uint32_t n = std::min<std::uint32_t>(rest, 32);
            (void)FetchSourceBits(reader, n);
            rest -= n;
        }
        // Tested only after the whole record is read, so the reader already stands at the next
        // one. A dropped block's spelling is never looked up, so it need not be a kept spelling.
        const auto kept = mMapRnumMap.find(map);
        if (kept == mMapRnumMap.end())
            continue;
        o.out.append_value(kept->second, new_map_width);
        o.out.append_value(value, value_width);
        o.out.append_value(new_spell(spell), new_spell_width);
        // Source block numbers count from 0 and are added in ascending order, which the binary
        // search in pack_pcode_fndr_tbl needs; a block's place here is its new number.
        mKeptPcodeFndrBlks.push_back(block);
        o.Flush(*this);
    }
    return o.Finish(*this);
}

std::uint32_t Trimmer_t::pack_pcode_fndr_tbl(std::uint32_t offset)
{
    // With no kept block this returns before any header field is set. Past this point the source
    // block table has at least one record, so count - 1 below cannot wrap.
    if (mKeptPcodeFndrBlks.empty())
        return 0;
    fetch_rnums(mKeptPcodeFndrRnums, 8, 0);
    const MDB_mdr_tbl_type& table = mSrcWa.pcode_fndr_tbl;
    const std::uint32_t flags = table.flags;
    const std::uint32_t rec_bits = table.rec_size;
    const bool extra_bit = (flags & 2) != 0;
    const std::uint32_t index_width = TrimBitsFor(mSrcWa.pcode_fndr_blk_tbl.count - 1);
    // A finder that names its text (flags bit 0) holds its label reference before the extra
    // bit; the trimmed index has no label section, so the reference is dropped.
    const std::uint32_t label_width = (flags & 1) != 0 ? 8u * mSrcWa.str_offset_size : 0;
    const std::uint32_t new_index_width =
        TrimBitsFor(static_cast<std::uint32_t>(mKeptPcodeFndrBlks.size()) - 1);
    if (rec_bits < index_width + 8 + label_width + (extra_bit ? 1 : 0))
        throw Exception_t(__FILE__, __LINE__,
                          "postal code finder table: records of " + std::to_string(rec_bits) +
                              " bits cannot hold their fields");
    mNewHdr.Set16(hdr::kPcodeFndr + 8, new_index_width + 8 + (extra_bit ? 1 : 0));
    // Only the extra-bit flag survives; bit 0 is cleared along with the label reference.
    mNewHdr.Set32(hdr::kPcodeFndr + 10, extra_bit ? 2 : 0);

    PcodeOut_t o(offset);
    for (const std::uint32_t n : mKeptPcodeFndrRnums)
    {
        // Record numbers start at 1, so 0 must be refused before n - 1 is computed.
        if (n == 0 || n > table.count)
            throw Exception_t(__FILE__, __LINE__,
                              "postal code finder table: record " + std::to_string(n) +
                                  " outside its " + std::to_string(table.count) + " records");
        // Kept records need not be adjacent, so each is located by itself. With 21-bit records,
        // record 4 starts at bit 63, that is byte 7, bit 7 of the table.
        const std::uint64_t bit = std::uint64_t{n - 1} * rec_bits;
        if (table.offset + (bit + rec_bits + 7) / 8 > mSrcWa.file_size)
            throw Exception_t(__FILE__, __LINE__,
                              "postal code finder table, record " + std::to_string(n) +
                                  ": it runs past the end of the file");
        mdb_fbitbuf_tag_type reader{};
        StartSourceBits(reader, static_cast<std::uint32_t>(table.offset + bit / 8),
                        static_cast<std::uint32_t>(bit % 8));
        const std::uint32_t block = FetchSourceBits(reader, index_width);
        const std::uint32_t value = FetchSourceBits(reader, 8);
        (void)FetchSourceBits(reader, label_width);
        const std::uint32_t extra = extra_bit ? FetchSourceBits(reader, 1) : 0;
        // A finder of a dropped block has no block to point at.
        const auto renumbered =
            std::lower_bound(mKeptPcodeFndrBlks.begin(), mKeptPcodeFndrBlks.end(), block);
        if (renumbered == mKeptPcodeFndrBlks.end() || *renumbered != block)
            throw Exception_t(__FILE__, __LINE__,
                              "postal code finder table, record " + std::to_string(n) + ": block " +
                                  std::to_string(block) + " is not a kept block");
        // Block numbers count from 0, unlike spelling numbers: with blocks 0, 3 and 7 kept, block
        // 3 is written as 1.
        o.out.append_value(static_cast<std::uint32_t>(renumbered - mKeptPcodeFndrBlks.begin()),
                           new_index_width);
        o.out.append_value(value, 8);
        if (extra_bit)
            o.out.append_value(extra, 1);
        o.Flush(*this);
    }
    return o.Finish(*this);
}
} // namespace mdr
