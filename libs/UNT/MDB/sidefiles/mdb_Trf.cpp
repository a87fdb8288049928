/*
 * Opens a TRF file, keeps its header fields and map table in the work area, and decodes country
 * records on request. TRF_open fills the table offsets, sizes and record counts that
 * trf_get_cntry_rec depends on, so it must succeed first. A country record is bit-packed and its
 * layout varies: the coordinate width comes from the header, the offset widths from the table
 * sizes. The counts of locations, roads and areas are not stored but follow from where the next
 * run starts.
 */
#include "UNT/MDB/sidefiles/mdb_Trf.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr char gcTrfSignature[10] = {'O', 'R', 'V', 'E', 'L', 'T', ' ', 'T', 'R', 'F'};
// 73 bytes end with the last field decoded in TRF_open, the word at 69 to 72.
constexpr std::uint32_t gcTrfHeaderMax = 73;
constexpr std::uint64_t gcTrfMaxOffset = 0x7FFFFFFFu;

// Bytes of a table offset whose table has the given size.
std::uint32_t TrfOffsetWidth(std::uint32_t size)
{
    // A table of 0xFF bytes has one-byte offsets, one of 0x100 bytes two-byte ones, so an offset
    // equal to the size still fits.
    if (size < 0x100)
        return 1;
    if (size <= 0xFFFF)
        return 2;
    if (size <= 0xFFFFFF)
        return 3;
    return 4;
}

std::uint16_t TrfCount(std::uint32_t size, std::uint16_t rec_size)
{
    return rec_size ? static_cast<std::uint16_t>(size / rec_size) : 0;
}

int read_table_offset(mdb_fbitbuf_tag_type* reader, std::uint32_t width, std::uint32_t* offset)
{
    return mdb_fbitbuf_fetch(reader, offset, 8 * width);
}

int read_table_offset_size(mdb_fbitbuf_tag_type* reader, std::uint32_t width, std::uint32_t* offset,
                           std::uint16_t* rec_size)
{
    int status = read_table_offset(reader, width, offset);
    std::uint32_t size = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_fetch(reader, &size, 16);
    *rec_size = static_cast<std::uint16_t>(size);
    return status;
}

// (to - from) / rec_size; offsets that run backwards are malformed.
int TrfRecordCount(std::uint32_t from, std::uint32_t to, std::uint16_t rec_size,
                   std::uint32_t* count)
{
    *count = 0;
    // No record size means no records, whatever the offsets say, so this comes before the order
    // check.
    if (rec_size == 0)
        return MDB_STATUS_SUCCESS;
    if (to < from)
        return MDB_STATUS_FAILURE;
    *count = (to - from) / rec_size;
    return MDB_STATUS_SUCCESS;
}

// The size is checked against the file before the allocation, the offset first so that the
// subtraction cannot wrap. A table whose read fails stays attached to the work area and is freed
// by TRF_close.
int TrfLoadMapTable(TRF_wa_type* w)
{
    if (w->map_rec_size == 0 || w->map_count == 0)
        return MDB_STATUS_SUCCESS;
    const std::uint64_t bytes = std::uint64_t{w->map_count} * w->map_rec_size;
    const std::uint32_t file_size = mdb_fseek(w->trf_file, 0, 2);
    if (file_size > gcTrfMaxOffset || w->map_tbl_offset > file_size ||
        bytes > file_size - w->map_tbl_offset)
        return MDB_STATUS_FAILURE;
    w->map_tbl = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (!w->map_tbl)
        return MDB_STATUS_FAILURE;
    return mdb_fread(w->trf_file, static_cast<std::int32_t>(w->map_tbl_offset), w->map_tbl,
                     static_cast<std::uint32_t>(bytes), nullptr);
}
} // namespace

int TRF_open(TRF_wa_type* work_area, const char* name, MDB_user_hndl_type_struct* host)
{
    if (work_area->trf_file)
        TRF_close(work_area);
    TRF_init_work_area(work_area);
    TRF_wa_type& w = *work_area;
    int status = standard_fopen(host, &w.trf_file, name);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t h[gcTrfHeaderMax] = {};
    // The first two bytes give the header's own length. At 2 or less nothing more is read, which
    // keeps length - 2 from wrapping, and the zeroed signature bytes then fail the check below.
    status = mdb_fread(w.trf_file, 0, h, 2, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t stored = mdb_le(h, 2);
    const std::uint32_t length = stored < gcTrfHeaderMax ? stored : gcTrfHeaderMax;
    if (length > 2)
    {
        status = mdb_fread(w.trf_file, 2, h + 2, length - 2, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    w.version = static_cast<std::uint16_t>(mdb_le(h + 12, 2));
    if (std::memcmp(h + 2, gcTrfSignature, sizeof gcTrfSignature) != 0 || w.version == 0 ||
        w.version > 2)
        return MDB_STATUS_FAILURE;
    // The length as stored, not the one cut to 73.
    w.header_length = static_cast<std::uint16_t>(stored);
    w.coord_bits = h[21];
    w.held_byte22 = h[22];
    w.loc_tbl_offset = mdb_le(h + 23, 4);
    w.loc_tbl_size = mdb_le(h + 27, 4);
    w.lbl_tbl_offset = mdb_le(h + 31, 4);
    w.lbl_tbl_size = mdb_le(h + 35, 4);
    w.held_word39 = static_cast<std::uint16_t>(mdb_le(h + 39, 2));
    w.info_tbl_offset = mdb_le(h + 41, 4);
    w.info_tbl_size = mdb_le(h + 45, 4);
    w.cntry_tbl_offset = mdb_le(h + 49, 4);
    w.cntry_rec_size = static_cast<std::uint16_t>(mdb_le(h + 53, 2));
    w.cntry_tbl_size = mdb_le(h + 55, 4);
    w.map_tbl_offset = mdb_le(h + 59, 4);
    w.map_rec_size = static_cast<std::uint16_t>(mdb_le(h + 63, 2));
    w.map_tbl_size = mdb_le(h + 65, 4);
    w.held_word69 = mdb_le(h + 69, 4);
    w.cntry_count = TrfCount(w.cntry_tbl_size, w.cntry_rec_size);
    w.map_count = TrfCount(w.map_tbl_size, w.map_rec_size);
    return TrfLoadMapTable(&w);
}

int TRF_close(TRF_wa_type* work_area)
{
    // The table is freed before the file is tested, so it goes even when no file is open; nulling
    // the pointer keeps a second close from freeing it again.
    std::free(work_area->map_tbl);
    work_area->map_tbl = nullptr;
    if (!work_area->trf_file)
        return MDB_STATUS_FAILURE;
    return mdb_fclose(&work_area->trf_file);
}

int trf_get_cntry_rec(TRF_wa_type* work_area, trf_cntry_tbl_rec_type* record)
{
    const TRF_wa_type& w = *work_area;
    trf_cntry_tbl_rec_type& r = *record;
    if (r.index >= w.cntry_count)
        return MDB_STATUS_NOTHING;
    if (w.coord_bits > 32)
        return MDB_STATUS_FAILURE;
    const std::uint64_t start = w.cntry_tbl_offset + std::uint64_t{r.index} * w.cntry_rec_size;
    if (start > gcTrfMaxOffset)
        return MDB_STATUS_FAILURE;
    mdb_fbitbuf_tag_type reader;
    int status = mdb_fbitbuf_init(w.trf_file, static_cast<std::uint32_t>(start), 0, &reader);
    std::uint32_t word = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_fetch(&reader, &word, 24);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The 24 bits split into 8, 6, 4 and 5 bits, with the top one unused. The 5-bit count is
    // stored less 1, so 0 to 31 stand for 1 to 32.
    r.code1 = static_cast<std::uint8_t>(word);
    r.code2 = static_cast<std::uint8_t>(word >> 8 & 0x3F);
    r.code3 = static_cast<std::uint8_t>(word >> 14 & 0xF);
    r.count = static_cast<std::uint8_t>((word >> 18 & 0x1F) + 1);
    const std::uint32_t n = w.coord_bits;
    for (std::uint32_t& value : r.values)
    {
        value = 0;
        if (n == 0)
            continue;
        status = mdb_fbitbuf_fetch(&reader, &value, n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Moves an n-bit value to the top of the 32 bits: with n = 24 a stored 0x000001 becomes
        // 0x00000100.
        value = static_cast<std::uint32_t>(std::uint64_t{value} << (32 - n));
    }
    // The four values together are padded to a whole byte: n = 25 makes 100 bits, so 13 bytes with
    // 4 bits to skip; n = 24 makes 12 bytes and none.
    const std::uint32_t value_bytes = (4 * n + 7) / 8;
    if (const std::uint32_t pad = 8 * value_bytes - 4 * n; pad > 0)
    {
        std::uint32_t skipped = 0;
        status = mdb_fbitbuf_fetch(&reader, &skipped, pad);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // The location, road and area offsets all point into the location table, so its size sets the
    // width of the three.
    const std::uint32_t width = TrfOffsetWidth(w.loc_tbl_size);
    status = read_table_offset_size(&reader, width, &r.loc_offset, &r.loc_rec_size);
    if (status == MDB_STATUS_SUCCESS)
        status = read_table_offset_size(&reader, width, &r.road_offset, &r.road_rec_size);
    if (status == MDB_STATUS_SUCCESS)
        status = read_table_offset_size(&reader, width, &r.area_offset, &r.area_rec_size);
    std::uint32_t byte7 = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_fetch(&reader, &byte7, 8);
    r.byte7 = static_cast<std::uint8_t>(byte7);
    const std::uint32_t info_width = TrfOffsetWidth(w.info_tbl_size);
    for (std::uint32_t& offset : r.info_offsets)
        if (status == MDB_STATUS_SUCCESS)
            status = read_table_offset(&reader, info_width, &offset);
    if (status != MDB_STATUS_SUCCESS)
        return status;

    // The three runs lie one after another: locations end where roads begin, roads where areas
    // begin.
    status = TrfRecordCount(r.loc_offset, r.road_offset, r.loc_rec_size, &r.loc_count);
    if (status == MDB_STATUS_SUCCESS)
        status = TrfRecordCount(r.road_offset, r.area_offset, r.road_rec_size, &r.road_count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The last country's areas run to the end of the location table; with an area record size of 0
    // the end does not matter.
    std::uint32_t area_end = w.loc_tbl_size;
    if (r.area_rec_size != 0 && r.index + 1u < w.cntry_count)
    {
        // The next country's location offset ends this one's areas.
        const std::uint64_t next = start + w.cntry_rec_size + 3 + value_bytes;
        // Zeroed, since fewer than the four bytes decoded below may be read. The offset wanted
        // sits behind the next record's 3-byte word and its padded values.
        std::uint8_t bytes[4] = {};
        if (next > gcTrfMaxOffset)
            return MDB_STATUS_FAILURE;
        status = mdb_fread(w.trf_file, static_cast<std::int32_t>(next), bytes, width, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        area_end = mdb_le(bytes, 4);
    }
    status = TrfRecordCount(r.area_offset, area_end, r.area_rec_size, &r.area_count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The table's file offset is added last, because the counts above compare offsets relative to
    // the table.
    r.loc_offset += w.loc_tbl_offset;
    r.road_offset += w.loc_tbl_offset;
    r.area_offset += w.loc_tbl_offset;
    return MDB_STATUS_SUCCESS;
}
