// The phone-number finder tables of the trimmed index: the finder records of the kept maps
// with their map numbers narrowed, the finder index pointed at them again, and the area-code
// table copied.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UTL/utl_bit_buffer.h"

#include <string>

namespace mdr
{
namespace
{
// The finder records are written 4096 bytes at a time.
constexpr std::uint32_t kPhoneFlushBytes = 4096;
// Header words shared by both sets: record length in bits, layout, index record size.
constexpr std::uint32_t kPhoneRecBits = hdr::kPhone + 8;
// Bits 5-10 give the width of field 1, bits 11-15 that of field 2, bits 17-21 the shared width of
// fields 3 and 4 less one, bits 22 and 23 whether those two are present, and bits 24-29 the width
// of the map number.
constexpr std::uint32_t kPhoneLayout = hdr::kPhone + 12;
constexpr std::uint32_t kPhoneNdxRec = hdr::kPhoneNdx + 8;
// Its low six bits give the one width that fields 5 and 6 share.
constexpr std::uint32_t kPhoneFieldWord = 616;

} // namespace

// Writes one set's finder records at pos and its index right behind them, and returns the bytes
// both take. Widths come from the source header and changes go to the new one, so a call for the
// other set still reads the original layout.
std::uint32_t Trimmer_t::pack_phone_num_tbls(std::uint32_t pos, bool second_set)
{
    const std::uint32_t table = second_set ? hdr::kPhone2 : hdr::kPhone;
    const std::uint32_t index = second_set ? hdr::kPhoneNdx2 : hdr::kPhoneNdx;
    // Both places start out empty, so the early return for an absent table leaves a valid header.
    mNewHdr.SetPlace(table, pos, 0);
    mNewHdr.SetPlace(index, pos, 0);
    const std::uint32_t size = mSrcHdr.Size(table);
    if (size == 0)
        return 0;
    CheckInside(table, size);
    const std::uint32_t rec_bits = mSrcHdr.U32(kPhoneRecBits);
    const std::uint32_t g = mSrcHdr.U32(kPhoneLayout);
    const std::uint32_t w1 = g >> 5 & 0x3F;
    const std::uint32_t w2 = g >> 11 & 0x1F;
    const std::uint32_t w_map = g >> 24 & 0x3F;
    // Stored less one, so five bits cover widths 1 to 32; a missing field is told by its flag bit,
    // not by a width of 0.
    const std::uint32_t w34 = (g >> 17 & 0x1F) + 1;
    const std::uint32_t w3 = (g & 0x400000) != 0 ? w34 : 0;
    const std::uint32_t w4 = (g & 0x800000) != 0 ? w34 : 0;
    const std::uint32_t w56 = mSrcHdr.U32(kPhoneFieldWord) & 0x3F;
    const std::uint64_t fixed = std::uint64_t{w1} + w2 + w_map + w3 + w4 + 2 * w56;
    // The map number is fetched in one piece and so may not pass 32 bits; the wider fields are
    // read in parts.
    if (rec_bits == 0 || fixed > rec_bits || w_map > 32)
        throw Exception_t(__FILE__, __LINE__,
                          "phone table: record of " + std::to_string(rec_bits) +
                              " bits cannot hold its fields");
    // Whatever follows the known fields is carried over bit for bit: a record of 100 bits with 90
    // in known fields leaves 10.
    const auto w7 = static_cast<std::uint32_t>(rec_bits - fixed);
    // The product is taken in 64 bits because size * 8 overflows 32 bits from 512 MB on.
    const std::uint32_t count = static_cast<std::uint32_t>(std::uint64_t{size} * 8 / rec_bits);
    const std::uint32_t b = TrimBitsFor(static_cast<std::uint32_t>(mMapRnumMap.size()));

    mdb_fbitbuf_tag_type reader{};
    StartSourceBits(reader, mSrcHdr.Offset(table), 0);
    std::vector<std::uint8_t> bytes;
    utl::bit_buffer out(bytes);
    std::uint32_t flushed = 0;
    // Output numbers of the source records, and one more entry behind the last.
    std::vector<std::uint32_t> numbers(std::size_t{count} + 2, 0);
    std::uint32_t kept = 0;
    const auto copy = [&](std::uint32_t nbits)
    {
        for (std::uint32_t left = nbits; left > 0;)
        {
            const std::uint32_t piece = std::min<std::uint32_t>(left, 32);
            out.append_value(FetchSourceBits(reader, piece), piece);
            left -= piece;
        }
    };
    std::uint32_t last_percent_pos = 0;
    for (std::uint32_t i = 1; i <= count; ++i)
    {
        // Fields 1 (in two parts when wider than 32 bits) and 2, held until the map decides.
        const std::uint32_t lead[3] = {std::min<std::uint32_t>(w1, 32), w1 > 32 ? w1 - 32 : 0, w2};
        std::uint32_t values[3];
        for (int f = 0; f < 3; ++f)
            values[f] = FetchSourceBits(reader, lead[f]);
        const std::uint32_t map = FetchSourceBits(reader, w_map);
        const auto it = mMapRnumMap.find(map);
        if (it == mMapRnumMap.end())
        {
            // A dropped record is still read to its end, or the reader would start the next one in
            // the middle of this one.
            for (std::uint32_t left = rec_bits - (w1 + w2 + w_map); left > 0;)
            {
                const std::uint32_t piece = std::min<std::uint32_t>(left, 32);
                FetchSourceBits(reader, piece);
                left -= piece;
            }
            continue;
        }
        for (int f = 0; f < 3; ++f)
            out.append_value(values[f], lead[f]);
        out.append_value(it->second, b);
        copy(w3);
        copy(w4);
        copy(w56);
        copy(w56);
        copy(w7);
        // Output numbers start at 1, which leaves 0 to mark a dropped record.
        numbers[i] = ++kept;
        // Waiting for one byte more than the block means the flush takes only full bytes; the
        // partly filled last byte stays in the buffer for the next record.
        if (out.bit_count() >= 8 * kPhoneFlushBytes + 8)
        {
            WriteFileBytes(static_cast<std::int32_t>(pos + flushed), bytes.data(),
                           kPhoneFlushBytes);
            out.clear_lead_bytes(kPhoneFlushBytes);
            flushed += kPhoneFlushBytes;
        }
        if (pos + flushed != last_percent_pos)
        {
            last_percent_pos = pos + flushed;
            ReportAddrProgress(last_percent_pos);
        }
    }
    out.pad_to_byte();
    if (!bytes.empty())
        WriteFileBytes(static_cast<std::int32_t>(pos + flushed), bytes.data(),
                       static_cast<std::uint32_t>(bytes.size()));
    const std::uint32_t table_size = flushed + static_cast<std::uint32_t>(bytes.size());
    // A dropped record points at the next kept record, or behind the last one; records before
    // the first kept one (every record when none was kept) stay 0.
    numbers[count + 1] = kept + 1;
    // Going down lets a number pass through a run of dropped records. With 5 records of which 2
    // and 4 are kept, entries 1 to 6 become 0, 1, 2, 2, 3, 3.
    for (std::uint32_t i = count; i >= 1; --i)
        if (numbers[i] == 0 && numbers[i + 1] >= 2)
            numbers[i] = numbers[i + 1];
    mNewHdr.SetPlace(table, pos, table_size);
    // Only the map number changes width: 100 bits with a map number of 20 bits narrowed to 8
    // become 88.
    mNewHdr.Set32(kPhoneRecBits, rec_bits - w_map + b);
    mNewHdr.Set32(kPhoneLayout, (g & ~(0x3Fu << 24)) | b << 24);

    // The index, read whole and renumbered.
    const std::uint32_t ndx_size = mSrcHdr.Size(index);
    const std::uint32_t ndx_rec = mSrcHdr.U32(kPhoneNdxRec);
    mNewHdr.SetPlace(index, pos + table_size, ndx_size);
    if (ndx_size == 0)
        return table_size;
    if (ndx_rec == 0 || ndx_rec > 4)
        throw Exception_t(__FILE__, __LINE__,
                          "phone index table: record size " + std::to_string(ndx_rec) +
                              " out of range");
    CheckInside(index, ndx_size);
    std::vector<std::uint8_t> ndx(ndx_size);
    ReadFileBytes(static_cast<std::int32_t>(mSrcHdr.Offset(index)), ndx.data(), ndx_size);
    // Bytes behind the last whole index record are written back unchanged.
    for (std::uint32_t at = 0; at + ndx_rec <= ndx_size; at += ndx_rec)
    {
        const std::uint32_t v = mdb_le(ndx.data() + at, ndx_rec);
        if (v == 0)
            continue;
        // One past the last record is accepted as an end position; a larger number would read
        // outside numbers.
        if (v > count + 1)
            throw Exception_t(__FILE__, __LINE__,
                              "phone index table: record number " + std::to_string(v) +
                                  " past the " + std::to_string(count) + " phone records");
        // An output number is at most as large as the source number it replaces, so it fits in the
        // same bytes and the index keeps its size.
        for (std::uint32_t i = 0; i < ndx_rec; ++i)
            ndx[at + i] = static_cast<std::uint8_t>(numbers[v] >> (8 * i));
    }
    WriteFileBytes(static_cast<std::int32_t>(pos + table_size), ndx.data(), ndx_size);
    ReportAddrProgress(pos + table_size + ndx_size);
    return table_size + ndx_size;
}

// The header words at +8 and +12 are carried over even when the table is empty; the bytes hold no
// map numbers to change here and are copied as they are.
std::uint32_t Trimmer_t::pack_phone_acode_tbl(std::uint32_t pos)
{
    const std::uint32_t size = mSrcHdr.Size(hdr::kPhoneAcode);
    mNewHdr.SetPlace(hdr::kPhoneAcode, pos, size);
    mNewHdr.Set32(hdr::kPhoneAcode + 8, mSrcHdr.U32(hdr::kPhoneAcode + 8));
    mNewHdr.Set32(hdr::kPhoneAcode + 12, mSrcHdr.U32(hdr::kPhoneAcode + 12));
    if (size == 0)
        return 0;
    CheckInside(hdr::kPhoneAcode, size);
    return copy_tbl(static_cast<std::int32_t>(mSrcHdr.Offset(hdr::kPhoneAcode)),
                    static_cast<std::int32_t>(size), static_cast<std::int32_t>(pos));
}
} // namespace mdr
