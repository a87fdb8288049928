/*
 * Opens a transit data file into a work area and sets up bounded, buffered reads of its sections.
 * Opening runs in a fixed order: the header length, the header bytes, the file length, the field
 * copy, the bounds check and last the map records, whose cache has room only for what the check
 * lets through. The result is built in a local work area and copied out at the end. Record reads
 * then go through a bit reader whose refill function takes the file and a stop offset from a
 * handle, so one reader cannot run on into the next section.
 */
#include "UNT/MDB/sidefiles/mdb_Mmr.h"

#include "UNT/MDB/tile/mdb_Headers.h"

#include <algorithm>
#include <cstring>

namespace
{
// Whether offset + size stays inside the file (an empty section always does).
bool MmrSectionFits(std::uint32_t offset, std::uint32_t size, std::uint32_t file_len)
{
    // The sum is made in 64 bits because a 32-bit one could wrap: offset 0xFFFFFFF0 with size 0x20
    // would give 0x10 and seem to fit.
    return size == 0 || std::uint64_t{offset} + size <= file_len;
}

// The header fields the readers divide by, count with 8 bits or read from: a file whose
// header would make them loop, divide by zero or read outside the file is refused.
bool MmrHeaderIsSound(const _MDB_multi_nod_wa_type& wa, std::uint32_t map_tbl_size)
{
    // The zero test must come first, as it guards the division. With 20-byte records, a table of
    // 5119 bytes counts as 255 maps and passes; 5120 bytes make 256, one more than map_cache
    // holds.
    if (wa.map_rec_size == 0 || map_tbl_size / wa.map_rec_size > gcMdbMmrMaxMaps)
        return false;
    // A record size of 0 is accepted only for an empty section, so a header too short to reach
    // these fields can still pass.
    if ((wa.stop_rec_size == 0 && wa.stop_size != 0) ||
        (wa.access_rec_size == 0 && wa.access_size != 0))
        return false;
    const std::uint32_t sections[][2] = {
        {wa.access_off, wa.access_size},   {wa.fwd_seg_off, wa.fwd_seg_size},
        {wa.rev_seg_off, wa.rev_seg_size}, {wa.lbl_off, wa.lbl_size},
        {wa.line_off, wa.line_size},       {wa.sched_off, wa.sched_size},
        {wa.stop_off, wa.stop_size},       {wa.strand_off, wa.strand_size},
        {wa.fprs_off, wa.fprs_size},       {wa.map_tbl_off, map_tbl_size},
        {wa.company_off, wa.company_size}, {wa.system_off, wa.system_size}};
    return std::all_of(std::begin(sections), std::end(sections),
                       [&wa](const auto& s) { return MmrSectionFits(s[0], s[1], wa.file_len); });
}

// Expects all 182 bytes of h to be readable whatever hdr_len is. The caller zero-fills the buffer,
// so fields beyond a shorter header come out as 0, which makes their sections empty. The map table
// fields (bytes 128 to 137) are left to the caller.
void MmrCopyHeader(const std::uint8_t* h, std::uint16_t hdr_len, _MDB_multi_nod_wa_type* wa)
{
    wa->lbl_mask = h[35];
    wa->aux_value = mdb_hdr_u32(h, 36);
    for (unsigned i = 0; i < 4; ++i)
        wa->bounds[i] = mdb_hdr_u32(h, 40 + 4 * i);
    // The arithmetic is unsigned and wraps modulo 2^32, so a bound holding a negative value in
    // two's complement still shifts correctly: 0 minus 1070000 is stored as 0xFFEFAC50.
    if (hdr_len <= gcMdbMmrShortHeader)
    {
        wa->bounds[1] += gcMdbMmrBoundsShift;
        wa->bounds[3] -= gcMdbMmrBoundsShift;
    }
    wa->fprs_off = mdb_hdr_u32(h, 56);
    wa->fprs_size = mdb_hdr_u32(h, 60);
    wa->line_codes = mdb_hdr_u16(h, 64);
    wa->line_off = mdb_hdr_u32(h, 66);
    wa->line_size = mdb_hdr_u32(h, 70);
    wa->stop_codes = mdb_hdr_u16(h, 74);
    wa->stop_off = mdb_hdr_u32(h, 76);
    wa->stop_size = mdb_hdr_u32(h, 80);
    wa->stop_rec_size = mdb_hdr_u16(h, 84);
    wa->access_codes = mdb_hdr_u16(h, 86);
    wa->access_off = mdb_hdr_u32(h, 88);
    wa->access_size = mdb_hdr_u32(h, 92);
    wa->access_rec_size = mdb_hdr_u16(h, 96);
    wa->strand_codes = mdb_hdr_u16(h, 98);
    wa->strand_off = mdb_hdr_u32(h, 100);
    wa->strand_size = mdb_hdr_u32(h, 104);
    wa->sched_off = mdb_hdr_u32(h, 108);
    wa->sched_size = mdb_hdr_u32(h, 112);
    wa->seg_codes = mdb_hdr_u16(h, 116);
    wa->fwd_seg_off = mdb_hdr_u32(h, 118);
    wa->fwd_seg_size = mdb_hdr_u32(h, 122);
    wa->fwd_seg_stride = mdb_hdr_u16(h, 126);
    wa->lbl_codes = mdb_hdr_u16(h, 138);
    wa->lbl_aux = mdb_hdr_u16(h, 140);
    wa->lbl_off = mdb_hdr_u32(h, 142);
    wa->lbl_size = mdb_hdr_u32(h, 146);
    wa->rev_seg_codes = mdb_hdr_u16(h, 150);
    wa->rev_seg_off = mdb_hdr_u32(h, 152);
    wa->rev_seg_size = mdb_hdr_u32(h, 156);
    wa->rev_seg_stride = mdb_hdr_u16(h, 160);
    wa->company_codes = mdb_hdr_u16(h, 162);
    wa->company_off = mdb_hdr_u32(h, 164);
    wa->company_size = mdb_hdr_u32(h, 168);
    wa->system_codes = mdb_hdr_u16(h, 172);
    wa->system_off = mdb_hdr_u32(h, 174);
    wa->system_size = mdb_hdr_u32(h, 178);
}

// The file's length, the position kept; 0 when it cannot be learnt or is beyond 2 GiB.
std::uint32_t MmrFileLength(MDB_file_hndl_type file)
{
    const std::uint32_t here = mdb_ftell(file);
    const std::uint32_t length = mdb_fseek(file, 0, 2);
    // The seek to the end has moved the position, so it is put back here; the clamp keeps the
    // offset within the signed parameter.
    mdb_fseek(file, static_cast<std::int32_t>(std::min<std::uint32_t>(here, 0x7FFFFFFF)), 0);
    // With a length of 0, MmrHeaderIsSound refuses any header that has a non-empty section.
    return length > 0x7FFFFFFFu ? 0 : length;
}
} // namespace

void ltoh_pckd_mmr_hdr(void*, std::uint32_t) {}

void ltoh_pckd_mmr_map(void*, std::uint32_t) {}

int mdb_mmr_read_pckd_hdr(MDB_file_hndl_type file, std::uint8_t* header, std::uint32_t length)
{
    const mdb_ltoh_type ltoh{ltoh_pckd_mmr_hdr, 0};
    // The length comes from the file and may be as large as 65535, so the clamp is what keeps the
    // read inside the caller's 182-byte buffer.
    const std::uint32_t n = std::min(length, gcMdbMmrHeaderSize);
    return n == 0 ? MDB_STATUS_SUCCESS : mdb_fread(file, 0, header, n, &ltoh);
}

int mdb_mmr_read_pckd_map_table(MDB_file_hndl_type file, std::uint32_t offset,
                                std::uint32_t record_size, _MDB_multi_map_table_type* record)
{
    *record = {};
    // Zeroed because a record may be shorter than 20 bytes: with 12-byte records, access_start and
    // access_bytes decode as 0.
    std::uint8_t bytes[gcMdbMmrMapRecordSize] = {};
    const mdb_ltoh_type ltoh{ltoh_pckd_mmr_map, 0};
    const std::uint32_t n = std::min(record_size, gcMdbMmrMapRecordSize);
    // The read takes a signed 32-bit offset, so a larger value would turn negative in the cast
    // below.
    if (offset > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    const int status = mdb_fread(file, static_cast<std::int32_t>(offset), bytes, n, &ltoh);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    record->map_id = mdb_hdr_u32(bytes, 0);
    record->stop_start = mdb_hdr_u32(bytes, 4);
    record->stop_bytes = mdb_hdr_u32(bytes, 8);
    record->access_start = mdb_hdr_u32(bytes, 12);
    record->access_bytes = mdb_hdr_u32(bytes, 16);
    return MDB_STATUS_SUCCESS;
}

int mdb_mmr_read_map_tables(MDB_file_hndl_type file, const std::uint8_t* header,
                            _MDB_multi_nod_wa_type* wa)
{
    wa->map_tbl_off = mdb_hdr_u32(header, 128);
    wa->map_rec_size = mdb_hdr_u16(header, 136);
    wa->map_count = wa->map_rec_size == 0 ? 0 : mdb_hdr_u32(header, 132) / wa->map_rec_size;
    for (std::uint32_t i = 0; i < std::min(wa->map_count, gcMdbMmrMaxMaps); ++i)
    {
        // Steps by the file's own record size, though at most 20 bytes of each record are decoded:
        // with 24-byte records, record 2 is read at table offset + 48.
        const int status = mdb_mmr_read_pckd_map_table(file, wa->map_tbl_off + i * wa->map_rec_size,
                                                       wa->map_rec_size, &wa->map_cache[i]);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_open_multimodal_wa(_MDB_multi_nod_wa_type* wa)
{
    if (!MDB_fopen_chk(wa->file))
        return MDB_STATUS_FAILURE;
    std::uint8_t len_bytes[2] = {};
    int status = mdb_fread(wa->file, 0, len_bytes, 2, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Little-endian: bytes B6 00 give 182. A length of 0 reads no header at all, and the all-zero
    // buffer is then refused for its map record size of 0.
    const auto hdr_len = static_cast<std::uint16_t>(len_bytes[0] | len_bytes[1] << 8);
    std::uint8_t header[gcMdbMmrHeaderSize] = {};
    if ((status = mdb_mmr_read_pckd_hdr(wa->file, header, hdr_len)) != MDB_STATUS_SUCCESS)
        return status;
    if (mdb_hdr_u16(header, 12) > 1)
        return MDB_STATUS_FAILURE;
    // Filled aside so that a refused file leaves the caller's work area as it was.
    _MDB_multi_nod_wa_type opened{};
    opened.file = wa->file;
    // Must be set before MmrHeaderIsSound, which measures each section against it.
    opened.file_len = MmrFileLength(wa->file);
    MmrCopyHeader(header, hdr_len, &opened);
    // mdb_mmr_read_map_tables sets these two again, but the check below needs them before any map
    // record is read.
    opened.map_tbl_off = mdb_hdr_u32(header, 128);
    opened.map_rec_size = mdb_hdr_u16(header, 136);
    if (!MmrHeaderIsSound(opened, mdb_hdr_u32(header, 132)))
        return MDB_STATUS_FAILURE;
    if ((status = mdb_mmr_read_map_tables(wa->file, header, &opened)) != MDB_STATUS_SUCCESS)
        return status;
    *wa = opened;
    return MDB_STATUS_SUCCESS;
}

int MDB_close_multimodal_wa(_MDB_multi_nod_wa_type* wa)
{
    if (!wa->file)
        return MDB_STATUS_SUCCESS;
    // The close has to precede the memset, which wipes the handle; the zeroed handle is what makes
    // a second close return early.
    mdb_fclose(&wa->file);
    std::memset(wa, 0, sizeof *wa);
    return MDB_STATUS_SUCCESS;
}

int mdb_mmr_init_bitbuf_user_hndl(const _MDB_multi_nod_wa_type* wa,
                                  _mdb_mmr_bitbuf_user_hndl_type* handle)
{
    handle->file = wa->file;
    // Starts as the length of the whole file; mdb_mmr_open_reader then lowers it to the end of the
    // section.
    handle->file_len = wa->file_len;
    return MDB_STATUS_SUCCESS;
}

int mdb_mmr_rebuffer(mdb_fbitbuf_tag_type* reader)
{
    auto* handle = static_cast<_mdb_mmr_bitbuf_user_hndl_type*>(reader->user);
    // Leaves an empty window at the current position, so a failed refill cannot hand out bytes of
    // the previous one.
    reader->cursor = nullptr;
    reader->end = reader->position;
    // Also keeps the subtraction below from wrapping. With the stop at 1000 and the position at
    // 900, the refill reads 100 bytes instead of 256.
    if (reader->position >= handle->file_len)
        return MDB_STATUS_FAILURE;
    const std::uint32_t n = std::min(gcMdbMmrBufferSize, handle->file_len - reader->position);
    const int status = mdb_fread(handle->file, static_cast<std::int32_t>(reader->position),
                                 handle->buffer, n, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    reader->cursor = handle->buffer;
    reader->end = reader->position + n;
    return MDB_STATUS_SUCCESS;
}

int mdb_mmr_open_reader(const _MDB_multi_nod_wa_type* wa, std::uint32_t section_off,
                        std::uint32_t section_size, std::uint32_t ref,
                        _mdb_mmr_bitbuf_user_hndl_type* handle, mdb_fbitbuf_tag_type* reader)
{
    // An empty section is refused here too, since any ref is at or beyond a size of 0.
    if (!wa->file || ref >= section_size)
        return MDB_STATUS_FAILURE;
    mdb_mmr_init_bitbuf_user_hndl(wa, handle);
    const std::uint64_t end = std::uint64_t{section_off} + section_size;
    // A section at 1000 of 200 bytes stops reads at 1200, so ref 50 leaves 150 bytes to read.
    handle->file_len = static_cast<std::uint32_t>(std::min<std::uint64_t>(handle->file_len, end));
    // The refill function finds the handle through the reader, and its window lies inside the
    // handle, so the handle must stay in place for as long as the reader is used.
    return mdb_fbitbuf_init_custom(wa->file, section_off + ref, 0, mdb_mmr_rebuffer, handle,
                                   reader);
}
