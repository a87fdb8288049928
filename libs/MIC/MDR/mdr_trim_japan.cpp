// The Japanese address levels of the trimmed index: each level's bit-packed records of the kept
// maps, packed from the last level to the first so that a record can point at its kept
// children, then the level directory.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UTL/utl_bit_buffer.h"

#include <algorithm>
#include <string>

namespace mdr
{
namespace
{
// The engine's state holds twelve levels; a directory that lists more is refused.
constexpr std::uint32_t kJapanMaxLevels = 12;
// Five words of four bytes: offset, size, record bits and the two width words. Longer directory
// records keep their further bytes as they are.
constexpr std::uint32_t kJapanDirPacked = 20;
// The level buffer is written out 4096 bytes at a time.
constexpr std::uint32_t kJapanFlushBytes = 4096;
// Flags bit 4: the record continues the group of the record before it.
constexpr std::uint32_t kJapanGroupMember = 0x10;

std::uint32_t JapanField(std::uint32_t word, std::uint32_t shift)
{
    return (word >> shift) & 0x3F;
}

// The child level a record's flags name (0: none).
std::uint32_t JapanChildLevel(std::uint32_t flags)
{
    // Bits 6-8 name levels 7 to 13 and win over bits 0-2 when they are not 0: flags of 0x80 give 2
    // + 6 = level 8.
    const std::uint32_t high = (flags >> 6) & 7;
    return high != 0 ? high + 6 : flags & 7;
}

// Writes the low nbits bits of value into bytes from bit `bit` on (least significant first).
void JapanPatchBytes(std::vector<std::uint8_t>& bytes, std::uint64_t bit, std::uint32_t value,
                     std::uint32_t nbits)
{
    // Bits are cleared as well as set, so the result doesn't depend on what the field held before.
    // A position behind the buffer makes at() throw.
    for (std::uint32_t i = 0; i < nbits; ++i, ++bit)
    {
        std::uint8_t& byte = bytes.at(bit / 8);
        const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
        byte = static_cast<std::uint8_t>((value >> i & 1) != 0 ? byte | mask : byte & ~mask);
    }
}
} // namespace

// Numbers must come in ascending order within a level, because the lookups search the list by
// halves. The new number is the position in the list, counted from 1.
std::uint32_t japan_rnum_map_t::add(std::uint32_t level, std::uint32_t rnum)
{
    std::vector<std::uint32_t>& kept = mLevels.at(level);
    kept.push_back(rnum);
    return static_cast<std::uint32_t>(kept.size());
}

// With 3, 5 and 9 kept, 5 yields 2. For a record that was dropped or is not decided yet the result
// is false and new_number is left untouched.
bool japan_rnum_map_t::find(std::uint32_t level, std::uint32_t rnum,
                            std::uint32_t& new_number) const
{
    if (level >= kLevels)
        return false;
    const std::vector<std::uint32_t>& kept = mLevels[level];
    const auto it = std::lower_bound(kept.begin(), kept.end(), rnum);
    if (it == kept.end() || *it != rnum)
        return false;
    new_number = static_cast<std::uint32_t>(it - kept.begin() + 1);
    return true;
}

// Counts the kept records from first to last, both included, and gives the new number of the first
// one. With 3, 5 and 9 kept, the range 4 to 9 returns 2 and sets first_new to 2. Kept records of a
// range have consecutive new numbers, so these two values describe them fully.
std::uint32_t japan_rnum_map_t::kept_in(std::uint32_t level, std::uint64_t first,
                                        std::uint64_t last, std::uint32_t& first_new) const
{
    first_new = 0;
    if (level >= kLevels || last < first)
        return 0;
    const std::vector<std::uint32_t>& kept = mLevels[level];
    // The bounds are compared in 64 bits, since the end of a range can lie past the largest 32-bit
    // record number.
    const auto from = std::lower_bound(kept.begin(), kept.end(), first,
                                       [](std::uint32_t a, std::uint64_t b) { return a < b; });
    const auto to = std::upper_bound(kept.begin(), kept.end(), last,
                                     [](std::uint64_t a, std::uint32_t b) { return a < b; });
    if (from >= to)
        return 0;
    first_new = static_cast<std::uint32_t>(from - kept.begin() + 1);
    return static_cast<std::uint32_t>(to - from);
}

void Trimmer_t::UpdateFileField(BitQueue_t::BitAddr_t addr, std::uint32_t value,
                                std::uint32_t nbits)
{
    // UpdateFileBits reaches two bytes: the field goes in pieces that end within them.
    std::uint32_t done = 0;
    while (done < nbits)
    {
        // A 32-bit field at bit 5 goes out as 11, 16 and 5 bits; after the first piece the address
        // is at a byte boundary.
        const std::uint32_t n = std::min<std::uint32_t>(nbits - done, 16u - addr.bit_ofs);
        const std::uint32_t piece = done >= 32 ? 0 : value >> done;
        UpdateFileBits(addr, &piece, n);
        const std::uint32_t bit = addr.bit_ofs + n;
        addr.byte_ofs += bit / 8;
        addr.bit_ofs = static_cast<std::uint8_t>(bit % 8);
        done += n;
    }
}

// Fills in references that were written as 0 because their record came later in the level. Every
// entry up to decided is settled and removed. The start of buffer must correspond to file position
// flushed_end, so the call has to come before the buffer's leading bytes are written and cleared.
void Trimmer_t::update_ha_first_rnums(const japan_rnum_map_t& rnums, std::uint32_t level,
                                      japan_pending_t& pending, std::uint32_t width,
                                      std::uint32_t flushed_end, std::vector<std::uint8_t>& buffer,
                                      std::uint32_t decided)
{
    // The walk ends at the first record past decided, which relies on pending being ordered by
    // record number.
    for (auto it = pending.begin(); it != pending.end() && it->first <= decided;)
    {
        std::uint32_t new_number = 0;
        if (!rnums.find(level, it->first, new_number))
        {
            // A dropped record: its references stay 0.
            it = pending.erase(it);
            continue;
        }
        // Bits already in the file are patched there, the others in the buffer that the
        // next write takes them from (a field may straddle the two).
        for (const BitQueue_t::BitAddr_t& addr : it->second)
        {
            const std::uint64_t first = std::uint64_t{addr.byte_ofs} * 8 + addr.bit_ofs;
            const std::uint64_t boundary = std::uint64_t{flushed_end} * 8;
            // A 12-bit field that begins 5 bits before the boundary has its low 5 bits patched in
            // the file and the other 7 at the start of the buffer.
            const auto in_file = static_cast<std::uint32_t>(
                first >= boundary ? 0 : std::min<std::uint64_t>(width, boundary - first));
            if (in_file != 0)
                UpdateFileField(addr, new_number, in_file);
            if (in_file < width)
                JapanPatchBytes(buffer, first + in_file - boundary,
                                in_file >= 32 ? 0 : new_number >> in_file, width - in_file);
        }
        it = pending.erase(it);
    }
}

// Packs one level at offset and returns its size in bytes. On entry dir describes the level in the
// source, on return the level in the output. The levels that hold the children must have been
// packed into rnums before, as their new numbers are looked up here; this level's kept records are
// added for the levels that follow.
std::uint32_t Trimmer_t::pack_japan_addr_lvl(std::uint32_t offset, std::uint32_t level,
                                             japan_addr_dir_type& dir, japan_rnum_map_t& rnums)
{
    const std::uint32_t a = dir.widths_a;
    const std::uint32_t b = dir.widths_b;
    // Widths are six bits each; the top two bits of the first word tell whether the two parent
    // fields are present.
    const std::uint32_t wm = JapanField(a, 0), wp = JapanField(a, 6), wq = JapanField(a, 12),
                        wr = JapanField(a, 18), wf = JapanField(a, 24);
    const bool has_a = (a >> 31) != 0;
    const bool has_b = ((a >> 30) & 1) != 0;
    const std::uint32_t wc = JapanField(b, 0), wx = JapanField(b, 11), wy = JapanField(b, 17),
                        wz = JapanField(b, 23);
    // Each field is fetched into a single 32-bit word, so a wider one could not be carried over.
    for (const std::uint32_t w : {wm, wp, wq, wr, wf, wc, wz})
        if (w > 32)
            throw Exception_t(__FILE__, __LINE__,
                              "Japanese address table: a field of " + std::to_string(w) +
                                  " bits is wider than 32");
    // X and Y are written back in their low 8 bits: wider fields would lose bits.
    if (wx > 8 || wy > 8)
        throw Assert_t(__FILE__, __LINE__,
                       "Japanese address table: X or Y fields of " + std::to_string(wx) + " and " +
                           std::to_string(wy) + " bits are wider than 8");
    // The two parent fields share the width wp, and the Q width counts twice for its two fields.
    const std::uint64_t fields = std::uint64_t{wm} + (has_a ? wp : 0) + (has_b ? wp : 0) + wr + wc +
                                 wf + 2 * wq + wx + wy + wz;
    // A level with a record length of 0 is treated as empty, which also avoids dividing by zero.
    const std::uint32_t count =
        dir.rec_bits == 0 ? 0
                          : static_cast<std::uint32_t>(std::uint64_t{dir.size} * 8 / dir.rec_bits);
    if (count != 0 && fields > dir.rec_bits)
        throw Exception_t(__FILE__, __LINE__,
                          "Japanese address table: records of " + std::to_string(dir.rec_bits) +
                              " bits cannot hold their fields");
    // The sum is taken in 64 bits, so a large offset cannot wrap around and pass the test.
    if (std::uint64_t{dir.offset} + dir.size > mSrcWa.file_size)
        throw Exception_t(__FILE__, __LINE__,
                          "Japanese address table: it runs past the end of the file");
    const std::uint32_t nm = TrimBitsFor(static_cast<std::uint32_t>(mMapRnumMap.size()));
    const std::uint32_t rest_bits =
        count == 0 ? 0 : dir.rec_bits - static_cast<std::uint32_t>(fields);

    mdb_fbitbuf_tag_type reader{};
    if (count != 0)
        StartSourceBits(reader, dir.offset, 0);
    std::vector<std::uint8_t> bytes;
    utl::bit_buffer out(bytes);
    japan_pending_t pending;
    // The unnamed bits at the end of a record are held in 32-bit words: 40 bits take two, read as
    // 32 and then 8.
    std::vector<std::uint32_t> rest((rest_bits + 31) / 32);
    std::uint32_t written = 0;
    // Whether the head of the current group was dropped.
    bool head_dropped = false;
    for (std::uint32_t i = 1; i <= count; ++i)
    {
        // The fetches follow the order of the fields in the record. The whole record is read
        // before its map is looked up, so a dropped one leaves the reader at the start of the
        // next.
        const std::uint32_t map = FetchSourceBits(reader, wm);
        const std::uint32_t parent_a = has_a ? FetchSourceBits(reader, wp) : 0;
        const std::uint32_t parent_b = has_b ? FetchSourceBits(reader, wp) : 0;
        const std::uint32_t ref = FetchSourceBits(reader, wr);
        const std::uint32_t children = FetchSourceBits(reader, wc);
        std::uint32_t flags = FetchSourceBits(reader, wf);
        const std::uint32_t q1 = FetchSourceBits(reader, wq);
        const std::uint32_t q2 = FetchSourceBits(reader, wq);
        const std::uint32_t x = FetchSourceBits(reader, wx) & 0xFF;
        const std::uint32_t y = FetchSourceBits(reader, wy) & 0xFF;
        const std::uint32_t z = FetchSourceBits(reader, wz);
        for (std::uint32_t k = 0; k < rest.size(); ++k)
            rest[k] = FetchSourceBits(reader, std::min<std::uint32_t>(32, rest_bits - 32 * k));

        const auto kept_map = mMapRnumMap.find(map);
        if (kept_map == mMapRnumMap.end())
        {
            // Only the loss of a head is noted. A dropped member changes nothing, so the group
            // keeps waiting for a new head if it already lost its own.
            if ((flags & kJapanGroupMember) == 0)
                head_dropped = true;
            continue;
        }
        out.append_value(kept_map->second, nm);
        if (has_a)
            out.append_value(parent_a, wp);
        if (has_b)
            out.append_value(parent_b, wp);
        // The kept children: only [ref, ref + children - 1], so that the reference never
        // points past them.
        const std::uint32_t child_level = JapanChildLevel(flags);
        // With children 100 to 104 of which 101 and 104 are kept, the record gets the new number
        // of 101 and a count of 2. The test for no children comes first because the end of the
        // range would otherwise lie before its start.
        std::uint32_t first_child = 0;
        const std::uint32_t kept_children =
            child_level == 0 || children == 0
                ? 0
                : rnums.kept_in(child_level, ref, std::uint64_t{ref} + children - 1, first_child);
        std::uint32_t child_ref = 0;
        // When X or Y is set, the reference names a record of this same level instead of the first
        // child.
        if (ref != 0 && (x != 0 || y != 0))
        {
            // An earlier record that isn't found was dropped, and its reference stays 0. From i
            // on, the record itself included, nothing is decided yet, so the place of the field is
            // remembered.
            if (!rnums.find(level, ref, child_ref) && ref >= i)
            {
                // This is the position of the very next bits appended: with 37 bits in the buffer,
                // byte 4 and bit 5 behind the bytes already written. Nothing may be appended
                // between here and the reference.
                pending[ref].push_back({offset + written + out.bit_count() / 8,
                                        static_cast<std::uint8_t>(out.bit_count() % 8)});
                mHaPendingPeak = std::max(mHaPendingPeak, pending.size());
            }
        }
        else if (kept_children != 0)
            child_ref = first_child;
        out.append_value(child_ref, wr);
        out.append_value(kept_children, wc);
        // The first kept member of a group without its head becomes the head. If the head and the
        // first member are dropped, the second member loses the flag, and the test below then lets
        // the third keep it.
        if ((flags & kJapanGroupMember) != 0 && head_dropped)
            flags &= ~kJapanGroupMember;
        if ((flags & kJapanGroupMember) == 0)
            head_dropped = false;
        out.append_value(flags, wf);
        out.append_value(q1, wq);
        out.append_value(q2, wq);
        out.append_value(x, wx);
        out.append_value(y, wy);
        out.append_value(z, wz);
        for (std::uint32_t k = 0; k < rest.size(); ++k)
            out.append_value(rest[k], std::min<std::uint32_t>(32, rest_bits - 32 * k));
        // Adding in reading order keeps the level's list sorted for the lookups.
        rnums.add(level, i);

        // At least one byte stays behind after the write, so a last byte that is only partly
        // filled isn't written out too early.
        if (bytes.size() > kJapanFlushBytes)
        {
            // References whose record is known by now go out with the bytes; the rest are
            // patched in the file once their record is known.
            update_ha_first_rnums(rnums, level, pending, wr, offset + written, bytes, i);
            // The order matters: patching needs the buffer as it stands, and written may only grow
            // once the leading bytes are gone, so that later addresses stay right.
            WriteFileBytes(static_cast<std::int32_t>(offset + written), bytes.data(),
                           kJapanFlushBytes);
            out.clear_lead_bytes(kJapanFlushBytes);
            written += kJapanFlushBytes;
            ReportAddrProgress(offset + written);
        }
    }
    // Patched first, so that references whose record is known go out with the last bytes;
    // every record is decided now, so nothing stays pending.
    update_ha_first_rnums(rnums, level, pending, wr, offset + written, bytes, count);
    if (!bytes.empty())
        WriteFileBytes(static_cast<std::int32_t>(offset + written), bytes.data(),
                       static_cast<std::uint32_t>(bytes.size()));
    written += static_cast<std::uint32_t>(bytes.size());
    ReportAddrProgress(offset + written);

    dir.offset = offset;
    dir.size = written;
    // Records of 90 bits with map numbers narrowed from 16 to 9 bits become 83. The length is left
    // alone where it is smaller than the map field, which only an empty level gets past the checks
    // with, so the subtraction cannot wrap.
    dir.rec_bits = dir.rec_bits < wm ? dir.rec_bits : dir.rec_bits - wm + nm;
    dir.widths_a = (a & ~0x3Fu) | nm;
    return written;
}

// Writes the packed levels from offset on, then the directory, and returns the bytes both take.
// The header describes one run of directory records in two parts, each with its own size.
std::uint32_t Trimmer_t::pack_japan_addr_tbls(std::uint32_t offset)
{
    const std::uint32_t dir_at = mSrcHdr.U32(hdr::kJapanAddr);
    const std::uint32_t size = mSrcHdr.U32(hdr::kJapanAddr + 4);
    const std::uint32_t rec = mSrcHdr.U32(hdr::kJapanAddr + 8);
    const std::uint32_t flags = mSrcHdr.U32(hdr::kJapanAddr + 12);
    const std::uint32_t extra = mSrcHdr.U32(hdr::kJapanAddrExtra);
    // A size of 120 and an extra size of 40 with records of 20 bytes make 6 + 2 = 8 levels. Bytes
    // that don't fill a record are not counted.
    const std::uint32_t first_part = rec == 0 ? 0 : size / rec;
    const std::uint32_t levels = rec == 0 ? 0 : first_part + extra / rec;
    // The header first describes an empty table, which is what remains when there are no levels.
    mNewHdr.SetPlace(hdr::kJapanAddr, offset, 0);
    mNewHdr.Set32(hdr::kJapanAddr + 8, 0);
    mNewHdr.Set32(hdr::kJapanAddr + 12, 0);
    mNewHdr.Set32(hdr::kJapanAddrExtra, 0);
    if (levels == 0)
        return 0;
    // The directory's records, as the header gives them, lie inside the source.
    if (rec < kJapanDirPacked || levels > kJapanMaxLevels ||
        std::uint64_t{dir_at} + std::uint64_t{levels} * rec > mSrcWa.file_size)
        throw Exception_t(
            __FILE__, __LINE__,
            "Japanese address table: its directory runs past the end of the file or has " +
                std::to_string(levels) + " levels");

    // Shared by the calls for all levels: each adds its own kept records and looks up those of
    // levels packed before it.
    japan_rnum_map_t rnums;
    std::vector<japan_addr_dir_type> dirs(levels);
    std::uint32_t pos = offset;
    std::uint8_t packed[kJapanDirPacked];
    // Levels count from 1, so level 1 is at dirs[0] and the unsigned counter can stop at 0.
    for (std::uint32_t level = levels; level >= 1; --level)
    {
        japan_addr_dir_type& dir = dirs[level - 1];
        const std::uint64_t at = dir_at + std::uint64_t{level - 1} * rec;
        ReadSource(at, packed, kJapanDirPacked);
        dir.offset = mdb_le(packed, 4);
        dir.size = mdb_le(packed + 4, 4);
        dir.rec_bits = mdb_le(packed + 8, 4);
        dir.widths_a = mdb_le(packed + 12, 4);
        dir.widths_b = mdb_le(packed + 16, 4);
        // The check above made sure that a record has at least the packed part, so this difference
        // cannot wrap.
        dir.extra.resize(rec - kJapanDirPacked);
        if (!dir.extra.empty())
            ReadSource(at + kJapanDirPacked, dir.extra.data(),
                       static_cast<std::uint32_t>(dir.extra.size()));
        pos += pack_japan_addr_lvl(pos, level, dir, rnums);
    }

    // The directory in level order, whole records only.
    std::vector<std::uint8_t> directory;
    // This has to wait until all levels are packed, as each call replaced the offset, size and
    // widths in its entry.
    for (const japan_addr_dir_type& dir : dirs)
    {
        for (const std::uint32_t word :
             {dir.offset, dir.size, dir.rec_bits, dir.widths_a, dir.widths_b})
            TrimPutLe(directory, word, 4);
        directory.insert(directory.end(), dir.extra.begin(), dir.extra.end());
    }
    WriteFileBytes(static_cast<std::int32_t>(pos), directory.data(),
                   static_cast<std::uint32_t>(directory.size()));
    // The place points at the directory, which lies behind the level data, and not at offset. Its
    // size is that of whole records: 125 source bytes with records of 20 give 120.
    mNewHdr.SetPlace(hdr::kJapanAddr, pos, first_part * rec);
    mNewHdr.Set32(hdr::kJapanAddr + 8, rec);
    mNewHdr.Set32(hdr::kJapanAddr + 12, flags);
    // The levels past the first part go back into the extra size, so a reader finds the same split
    // as in the source.
    mNewHdr.Set32(hdr::kJapanAddrExtra, (levels - first_part) * rec);
    return pos - offset + static_cast<std::uint32_t>(directory.size());
}
} // namespace mdr
