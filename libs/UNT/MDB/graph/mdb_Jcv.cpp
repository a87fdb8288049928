/*
 * Reads a JCV file from its header down to the path records of one link, and picks the right file
 * when a map may be in several. MDB_jcv_open_wa checks the header and fills the work area;
 * find_map_rec then looks up a map, mdb_jcv_find_info_for_link a link of that map, and the two
 * path functions step through the link's paths, each stage needing the result of the one before.
 * Link and path records are packed in bits and go through mdb_jcv_reader_type, which checks reads
 * against the file size. find_jcv_map_wa moves the work area from file to file through a callback
 * and can rank the files by their image sizes.
 */
#include "UNT/MDB/graph/mdb_Jcv.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"
#include "UNT/MDB/tile/mdb_Headers.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr char gcJcvSignature[10] = {'O', 'R', 'V', 'E', 'L', 'T', ' ', 'J', 'C', 'V'};
// mdb_fread takes a signed 32-bit offset, so a larger position would turn negative in the cast.
// Positions are therefore summed in 64 bits and compared with this limit before they are narrowed.
constexpr std::uint64_t gcJcvMaxOffset = 0x7FFFFFFFu;
// The longest map record read: id, link id base, link-id-bits field, link record size and
// the two sized numbers.
constexpr std::uint32_t gcJcvMapRecMax = 4 + 3 + 4 + 2 + 4 + 4;

// The width in bytes of a sized number for sizes up to n.
unsigned JcvSizedWidth(std::uint64_t n)
{
    // 255 gives 1, 256 gives 2 and 65536 gives 3. The width stops at 4 even for a size in bits
    // that needs more than 32 bits.
    return n < 256 ? 1 : n <= 0xFFFF ? 2 : n <= 0xFFFFFF ? 3 : 4;
}

// The context handed through mdb_binary_search. A failed read ends the search looking like "not
// found", so the caller must test status before the search result.
struct JcvMapSearch_t
{
    MDB_jcv_wa_type* wa;
    std::uint32_t wanted;
    int status;
};

// Ends the search as not found; the context keeps the read's status.
constexpr auto gcJcvSearchStop = static_cast<mdb_bscf_rslt_type>(-1);

mdb_bscf_rslt_type find_map_rec_bscf(void* context, std::int32_t index)
{
    auto* search = static_cast<JcvMapSearch_t*>(context);
    mdb_jcv_map_rec_type record{};
    // Reads just the id, so a probe costs four bytes; find_map_rec reads the full record once the
    // index is known. The search needs the table in ascending order of map id.
    search->status =
        mdb_jcv_read_map_rec(search->wa, static_cast<std::uint32_t>(index), true, &record, nullptr);
    if (search->status != MDB_STATUS_SUCCESS)
        return gcJcvSearchStop;
    return search->wanted < record.map_id   ? MDB_BSCF_BEFORE
           : search->wanted > record.map_id ? MDB_BSCF_AFTER
                                            : MDB_BSCF_MATCH;
}

struct JcvLinkSearch_t
{
    MDB_jcv_wa_type* wa;
    const MDB_jcv_map_wa_type* map;
    std::uint32_t wanted;
    int status;
};

mdb_bscf_rslt_type find_link_rec_bscf(void* context, std::int32_t index)
{
    auto* search = static_cast<JcvLinkSearch_t*>(context);
    mdb_jcv_lnk_loc_rec_type record{};
    search->status = mdb_jcv_read_lnk_loc_rec(search->wa, search->map,
                                              static_cast<std::uint32_t>(index), &record);
    if (search->status != MDB_STATUS_SUCCESS)
        return gcJcvSearchStop;
    // record.link_id already includes the map's link id base, so the wanted id is compared as a
    // full id. The records must ascend by it.
    return search->wanted < record.link_id   ? MDB_BSCF_BEFORE
           : search->wanted > record.link_id ? MDB_BSCF_AFTER
                                             : MDB_BSCF_MATCH;
}

// The last index of a table of count entries for the binary search (an empty range for 0).
std::int32_t JcvLastIndex(std::uint32_t count)
{
    // 5 entries give 4 and none give -1. Counts above 0x7FFFFFFF are cut first, because the cast
    // would otherwise make them negative.
    return static_cast<std::int32_t>(std::min<std::uint64_t>(count, 0x7FFFFFFF)) - 1;
}
} // namespace

std::uint8_t mdb_jcv_bits(std::uint32_t n)
{
    // The number of bits that hold n, at least 1: 0 and 1 give 1, 5 gives 3, 256 gives 9. The test
    // for 32 comes first because shifting a 32-bit value by 32 is undefined.
    std::uint8_t bits = 1;
    while (bits < 32 && (n >> bits) != 0)
        ++bits;
    return bits;
}

int mdb_jcv_reader_init(mdb_jcv_reader_type* reader, MDB_file_hndl_type file,
                        std::uint32_t file_size, std::uint64_t bit)
{
    reader->user = {};
    reader->user.file = file;
    reader->user.file_length = file_size;
    reader->bit = bit;
    reader->bits = {};
    // At the very end nothing is buffered: every read then fails on the size check.
    if (bit >= std::uint64_t{file_size} * 8)
        return bit == std::uint64_t{file_size} * 8 ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
    // Bit 77 becomes byte 9, bit 5. The bit buffer refills through the address of reader->user, so
    // a reader must stay where it was initialised and not be copied while in use.
    return mdb_fbitbuf_init_custom(
        file, static_cast<std::uint32_t>(bit / 8), static_cast<std::uint32_t>(bit % 8),
        mdb_fbitbuf_in_mem_mutli_read_rebuf, &reader->user, &reader->bits);
}

// A width of 0 succeeds with the value 0, so callers need no special case for an absent field. The
// position moves on success alone.
int mdb_jcv_reader_get(mdb_jcv_reader_type* reader, std::uint32_t* value, std::uint32_t n)
{
    *value = 0;
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    // The bit buffer can fill up a partial last word with zero bits and still report success, so
    // the end of the file is checked here against the reader's own bit position.
    if (n > 32 || reader->bit + n > std::uint64_t{reader->user.file_length} * 8)
        return MDB_STATUS_FAILURE;
    const int status = mdb_fbitbuf_get_bits(&reader->bits, value, n);
    if (status == MDB_STATUS_SUCCESS)
        reader->bit += n;
    return status;
}

int mdb_jcv_reader_skip(mdb_jcv_reader_type* reader, std::uint64_t n)
{
    if (n <= 32)
    {
        std::uint32_t ignored = 0;
        return mdb_jcv_reader_get(reader, &ignored, static_cast<std::uint32_t>(n));
    }
    // A longer skip starts the reader again at the target, which may be the very end of the file
    // but not beyond it. The file and length are passed by value, so they survive the clearing of
    // reader->user.
    return mdb_jcv_reader_init(reader, reader->user.file, reader->user.file_length,
                               reader->bit + n);
}

// The first byte tells how many bytes the number has; the others follow low byte first. 0x06 0x01
// has two bytes, is joined to 0x0106 and gives 65. On failure *value keeps what it had.
int mdb_jcv_reader_var_sz(mdb_jcv_reader_type* reader, std::uint32_t* value)
{
    std::uint32_t first = 0;
    int status = mdb_jcv_reader_get(reader, &first, 8);
    const unsigned n = mdb_var_sz_len(static_cast<std::uint8_t>(first));
    std::uint32_t rest = 0;
    if (status == MDB_STATUS_SUCCESS && n > 1)
        status = mdb_jcv_reader_get(reader, &rest, 8 * (n - 1));
    if (status == MDB_STATUS_SUCCESS)
        *value = mdb_var_sz_value(first | rest << 8);
    return status;
}

// Does nothing, because mdb_jcv_read_pckd_hdr takes the fields out of the raw bytes one at a time
// and needs no conversion in place.
void ltoh_pckd_jcv_hdr(void*, std::uint32_t) {}

int mdb_jcv_read_pckd_hdr(MDB_file_hndl_type file, mdb_pckd_jcv_hdr_tag_type* header)
{
    // Zeroed so that fields beyond a short header read as 0: with a stored length of 60,
    // everything from lnk_loc_pos on is 0.
    std::uint8_t b[gcMdbJcvHeaderSize] = {};
    int status = mdb_fread(file, 0, b, 2, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A longer header than the known one is cut to the buffer's size, while h.length below keeps
    // the stored number.
    const std::uint32_t length = std::min<std::uint32_t>(mdb_hdr_u16(b, 0), gcMdbJcvHeaderSize);
    if (length > 2)
    {
        const mdb_ltoh_type ltoh{ltoh_pckd_jcv_hdr, 0};
        status = mdb_fread(file, 0, b, length, &ltoh);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    mdb_pckd_jcv_hdr_tag_type& h = *header;
    h.length = mdb_hdr_u16(b, 0);
    std::memcpy(h.signature, b + 2, sizeof h.signature);
    h.version = mdb_hdr_u16(b, 12);
    std::memcpy(h.identity, b + 21, sizeof h.identity);
    h.map_tbl_pos = mdb_hdr_u32(b, 33);
    h.map_rec_size = mdb_hdr_u16(b, 37);
    h.map_tbl_size = mdb_hdr_u32(b, 39);
    h.flags = mdb_hdr_u32(b, 43);
    h.rsrc_base = mdb_hdr_u32(b, 47);
    h.rsrc_shift = b[51] & 3;
    h.rsrc_count = mdb_hdr_u32(b, 55);
    h.mask = b[59];
    h.lnk_loc_pos = mdb_hdr_u32(b, 60);
    h.lnk_loc_size = mdb_hdr_u32(b, 64);
    h.path_pos = mdb_hdr_u32(b, 68);
    h.path_size = mdb_hdr_u32(b, 72);
    h.flags2 = mdb_hdr_u32(b, 76);
    h.kept80 = b[80];
    h.kept81 = b[81];
    h.pnt_tbl_pos = mdb_hdr_u32(b, 82);
    h.pnt_tbl_size = mdb_hdr_u32(b, 86);
    h.pnt_layout = mdb_hdr_u32(b, 90);
    h.dim_tbl_pos = mdb_hdr_u32(b, 94);
    h.dim_rec_size = mdb_hdr_u16(b, 98);
    h.dim_tbl_size = mdb_hdr_u32(b, 100);
    return MDB_STATUS_SUCCESS;
}

int MDB_jcv_open_wa(MDB_jcv_wa_type* work_area)
{
    mdb_pckd_jcv_hdr_tag_type h{};
    const int status = mdb_jcv_read_pckd_hdr(work_area->file, &h);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (std::memcmp(h.signature, gcJcvSignature, sizeof gcJcvSignature) != 0 || h.version != 1)
        return MDB_STATUS_FAILURE;
    // Seeking to the end returns the file size, with 0xFFFFFFFF for a failure. The bit readers
    // check against this size.
    const std::uint32_t size = mdb_fseek(work_area->file, 0, 2);
    if (size == 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    // admit_second and the kept scores are left as they are. The scores are matched by file
    // identity, so they stay usable when the work area moves to another file.
    MDB_jcv_wa_type& w = *work_area;
    w.file_size = size;
    std::memcpy(w.identity, h.identity, sizeof w.identity);
    w.map_tbl_pos = h.map_tbl_pos;
    w.map_tbl_size = h.map_tbl_size;
    w.map_rec_size = h.map_rec_size;
    // A record size of 0 gives no maps instead of a division by zero, and a partial record at the
    // end is dropped: 100 bytes in records of 24 make 4.
    w.map_count = h.map_rec_size ? h.map_tbl_size / h.map_rec_size : 0;
    // Two flag bits give 1 to 4, used as a width in bytes when the map record is read.
    w.link_id_bits_width = static_cast<std::uint8_t>((h.flags & 3) + 1);
    w.rsrc_base = h.rsrc_base;
    w.rsrc_shift = h.rsrc_shift;
    w.rsrc_count = h.rsrc_count;
    w.rsrc_bits = mdb_jcv_bits(h.rsrc_count);
    w.mask = h.mask;
    w.lnk_loc_pos = h.lnk_loc_pos;
    w.lnk_loc_size = h.lnk_loc_size;
    w.path_pos = h.path_pos;
    w.path_size = h.path_size;
    w.flags2 = h.flags2;
    w.kept80 = h.kept80;
    w.kept81 = h.kept81;
    w.pnt_tbl_pos = h.pnt_tbl_pos;
    w.pnt_tbl_size = h.pnt_tbl_size;
    w.pnt_layout = h.pnt_layout;
    w.dim_tbl_pos = h.dim_tbl_pos;
    w.dim_rec_size = h.dim_rec_size;
    w.dim_count = h.dim_rec_size ? h.dim_tbl_size / h.dim_rec_size : 0;
    // Wide enough for the highest index, so 8 records need 3 bits. rsrc_bits above is taken from
    // the count itself, so 8 resources give 4.
    w.dim_bits = w.dim_count ? mdb_jcv_bits(w.dim_count - 1) : 0;
    w.stretch_x = 0;
    w.stretch_y = 0;
    // Summed in 64 bits, since a 32-bit count shifted by up to 3 may not fit in 32. The work area
    // is already filled when this check fails, so callers must go by the status.
    const std::uint64_t resources_end =
        std::uint64_t{h.rsrc_base} + (std::uint64_t{h.rsrc_count} << h.rsrc_shift);
    return resources_end > gcJcvMaxOffset ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

int MDB_jcv_close_wa(MDB_jcv_wa_type* work_area)
{
    if (work_area->file)
        mdb_fclose(&work_area->file);
    return MDB_STATUS_SUCCESS;
}

// Reads one record and, when map is given, derives from it and the following record what a link
// search needs. With id_only the function returns after the id, leaving the other fields 0 and map
// untouched.
int mdb_jcv_read_map_rec(MDB_jcv_wa_type* work_area, std::uint32_t index, bool id_only,
                         mdb_jcv_map_rec_type* record, MDB_jcv_map_wa_type* map)
{
    const MDB_jcv_wa_type& w = *work_area;
    if (index >= w.map_count)
        return MDB_STATUS_FAILURE;
    const std::uint64_t at = std::uint64_t{w.map_tbl_pos} + std::uint64_t{index} * w.map_rec_size;
    if (at >= std::uint64_t{w.map_tbl_pos} + w.map_tbl_size || at > gcJcvMaxOffset)
        return MDB_STATUS_FAILURE;
    // Link offsets count bits, so their width follows from the size times 8: a link area of 40
    // bytes has 320 bits and needs 2 bytes, while a path area of 200 bytes needs 1.
    const unsigned linkWidth = JcvSizedWidth(std::uint64_t{w.lnk_loc_size} * 8);
    const unsigned pathWidth = JcvSizedWidth(w.path_size);
    const std::uint32_t length =
        id_only ? 4 : 4 + 3 + w.link_id_bits_width + 2 + linkWidth + pathWidth;
    std::uint8_t b[gcJcvMapRecMax];
    int status = mdb_fread(w.file, static_cast<std::int32_t>(at), b, length, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *record = {};
    record->map_id = mdb_hdr_u32(b, 0);
    if (id_only)
        return MDB_STATUS_SUCCESS;
    // The fields follow each other without gaps, so each step of p must match the widths summed in
    // length above.
    const std::uint8_t* p = b + 4;
    record->link_id_base = mdb_le(p, 3);
    p += 3;
    // The low four bits plus 9 give ids of 9 to 24 bits; a stored 7 means 16.
    record->link_id_bits = static_cast<std::uint8_t>((mdb_le(p, w.link_id_bits_width) & 0xF) + 9);
    p += w.link_id_bits_width;
    record->link_rec_bits = mdb_hdr_u16(p, 0);
    p += 2;
    record->link_bit_offset = mdb_le(p, linkWidth);
    p += linkWidth;
    record->path_offset = mdb_le(p, pathWidth);
    if (!map)
        return MDB_STATUS_SUCCESS;

    // The counts come from the next record, or from the ends of the data for the last map.
    std::uint64_t linkEnd = std::uint64_t{w.lnk_loc_size} * 8;
    std::uint64_t pathEnd = w.path_size;
    if (index + 1 < w.map_count)
    {
        // The next record is read without a map, so this call does not go on to the record after
        // it.
        mdb_jcv_map_rec_type next{};
        status = mdb_jcv_read_map_rec(work_area, index + 1, false, &next, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        linkEnd = next.link_bit_offset;
        pathEnd = next.path_offset;
    }
    // A span that runs backwards would wrap to a huge count or width.
    if (linkEnd < record->link_bit_offset || pathEnd < record->path_offset)
        return MDB_STATUS_FAILURE;
    const std::uint64_t linkPos = std::uint64_t{w.lnk_loc_pos} + record->link_bit_offset / 8;
    const std::uint64_t pathBase = std::uint64_t{w.path_pos} + record->path_offset;
    if (linkPos > gcJcvMaxOffset || pathBase > gcJcvMaxOffset)
        return MDB_STATUS_FAILURE;
    *map = {};
    map->map_id = record->map_id;
    map->link_id_base = record->link_id_base;
    map->link_rec_bits = record->link_rec_bits;
    // The count is the span in whole records: from bit 100 to bit 1000 in records of 36 bits makes
    // 25. A record width of 0 gives no links instead of a division by zero.
    map->link_count = record->link_rec_bits
                          ? static_cast<std::uint32_t>((linkEnd - record->link_bit_offset) /
                                                       record->link_rec_bits)
                          : 0;
    map->link_id_bits = record->link_id_bits;
    // Path offsets are relative to this map's own path data, so their width follows from its span:
    // 300 bytes need 9 bits.
    map->path_offset_bits = mdb_jcv_bits(static_cast<std::uint32_t>(pathEnd - record->path_offset));
    map->link_pos = static_cast<std::uint32_t>(linkPos);
    map->link_bit = static_cast<std::uint8_t>(record->link_bit_offset % 8);
    map->path_base = static_cast<std::uint32_t>(pathBase);
    return MDB_STATUS_SUCCESS;
}

// Returns MDB_STATUS_NOTHING when the table lacks the map, which find_jcv_map_wa takes as leave to
// try another file; a read error comes back as its own status.
int find_map_rec(MDB_jcv_wa_type* work_area, std::uint32_t map_id, MDB_jcv_map_wa_type* map)
{
    JcvMapSearch_t search{work_area, map_id, MDB_STATUS_SUCCESS};
    std::int32_t index = 0;
    const std::uint32_t found = mdb_binary_search(find_map_rec_bscf, &search, 0,
                                                  JcvLastIndex(work_area->map_count), &index);
    if (search.status != MDB_STATUS_SUCCESS)
        return search.status;
    if (found == 0)
        return MDB_STATUS_NOTHING;
    mdb_jcv_map_rec_type record{};
    const int status =
        mdb_jcv_read_map_rec(work_area, static_cast<std::uint32_t>(index), false, &record, map);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The record was read a second time for its full contents, so its id is checked again. *map is
    // already overwritten if this fails.
    return record.map_id == map_id ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
}

int mdb_jcv_read_lnk_loc_rec(MDB_jcv_wa_type* work_area, const MDB_jcv_map_wa_type* map,
                             std::uint32_t index, mdb_jcv_lnk_loc_rec_type* record)
{
    if (index >= map->link_count)
        return MDB_STATUS_FAILURE;
    mdb_jcv_reader_type reader;
    // Records start at any bit. With link_pos 100, link_bit 5 and 36-bit records, index 3 starts
    // at 800 + 5 + 108 = 913. The sum is 64-bit because a byte position times 8 can pass 32 bits.
    const std::uint64_t bit = std::uint64_t{map->link_pos} * 8 + map->link_bit +
                              std::uint64_t{index} * map->link_rec_bits;
    int status = mdb_jcv_reader_init(&reader, work_area->file, work_area->file_size, bit);
    std::uint32_t id = 0, offset = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_jcv_reader_get(&reader, &id, map->link_id_bits);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_jcv_reader_get(&reader, &offset, map->path_offset_bits);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint64_t pathListPos = std::uint64_t{map->path_base} + offset;
    if (pathListPos > gcJcvMaxOffset)
        return MDB_STATUS_FAILURE;
    record->link_id = map->link_id_base + id;
    record->path_list_pos = static_cast<std::uint32_t>(pathListPos);
    return MDB_STATUS_SUCCESS;
}

int mdb_jcv_find_info_for_link(MDB_jcv_wa_type* work_area, const MDB_jcv_map_wa_type* map,
                               std::uint32_t link_id, mdb_jcv_lnk_info_type* link)
{
    JcvLinkSearch_t search{work_area, map, link_id, MDB_STATUS_SUCCESS};
    std::int32_t index = 0;
    const std::uint32_t found =
        mdb_binary_search(find_link_rec_bscf, &search, 0, JcvLastIndex(map->link_count), &index);
    if (search.status != MDB_STATUS_SUCCESS)
        return search.status;
    if (found == 0)
        return MDB_STATUS_NOTHING;
    mdb_jcv_lnk_loc_rec_type record{};
    int status =
        mdb_jcv_read_lnk_loc_rec(work_area, map, static_cast<std::uint32_t>(index), &record);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The link's flags take 1 to 4 bytes, the same width for the whole file.
    const unsigned width = (work_area->flags2 & 3) + 1;
    std::uint8_t b[4];
    status = mdb_fread(work_area->file, static_cast<std::int32_t>(record.path_list_pos), b, width,
                       nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *link = {};
    link->file = work_area->file;
    link->file_size = work_area->file_size;
    link->link_id = record.link_id;
    link->path_list_pos = record.path_list_pos;
    // 0x0B, for example, means that the first list is present, path headers take 2 bytes (bits 1
    // and 2 hold 1) and the second list is present.
    link->flags = mdb_le(b, width);
    link->path_hdr_width = static_cast<std::uint8_t>(((link->flags >> 1) & 3) + 1);
    link->first_present = link->flags & 1;
    // A second list counts only if the work area admits it. A link left with neither list gives
    // MDB_STATUS_NOTHING although its record exists, and *link is then not ready for the path
    // functions.
    link->second_present = (link->flags >> 3 & 1) && work_area->admit_second;
    if (!link->first_present && !link->second_present)
        return MDB_STATUS_NOTHING;
    link->paths_pos = record.path_list_pos + width;
    link->path_data_end = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        std::uint64_t{work_area->path_pos} + work_area->path_size, gcJcvMaxOffset));
    // list is 0 or 1 for the list being read and 2 when there is nothing left. Since the position
    // is set here too, mdb_jcv_get_next_path_for_link may be called without the "first" call.
    link->list = link->first_present ? 0 : 1;
    link->next_path_pos = link->paths_pos;
    return MDB_STATUS_SUCCESS;
}

int mdb_jcv_get_first_path_for_link(mdb_jcv_lnk_info_type* link, mdb_jcv_path_info_type* path)
{
    // Goes back to the start, so the paths can be walked again without another link search.
    link->list = link->first_present ? 0 : link->second_present ? 1 : 2;
    link->next_path_pos = link->paths_pos;
    link->path_counter = 0;
    return mdb_jcv_get_next_path_for_link(link, path);
}

// Decodes the record at next_path_pos and moves the link on to the next. *path and *link change on
// success alone, so a failed call does not advance and a repeat meets the same record.
int mdb_jcv_get_next_path_for_link(mdb_jcv_lnk_info_type* link, mdb_jcv_path_info_type* path)
{
    if (link->list > 1)
        return MDB_STATUS_NOTHING;
    mdb_jcv_reader_type r;
    const std::uint32_t start = link->next_path_pos;
    int status = mdb_jcv_reader_init(&r, link->file, link->file_size, std::uint64_t{start} * 8);
    std::uint32_t length = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_jcv_reader_var_sz(&r, &length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The length counts from the byte after the number itself: a record at 1000 with a one-byte
    // length of 40 ends at 1041. The division is exact, as whole bytes have been read so far.
    const std::uint64_t end = r.bit / 8 + length;
    if (end > link->path_data_end)
        return MDB_STATUS_FAILURE;
    const std::uint64_t endBit = end * 8;

    mdb_jcv_path_info_type p{};
    p.file = link->file;
    p.file_size = link->file_size;
    p.list = link->list;
    p.record_end = static_cast<std::uint32_t>(end);
    std::uint32_t v = 0;
    status = mdb_jcv_reader_get(&r, &p.header, 8u * link->path_hdr_width);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_jcv_reader_get(&r, &p.entry_node, 24);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_jcv_reader_get(&r, &v, 1);
    p.direction = static_cast<std::uint8_t>(v);
    p.has_position = p.header & 1;
    if (status == MDB_STATUS_SUCCESS && p.has_position)
    {
        std::uint32_t lat = 0, lon = 0;
        status = mdb_jcv_reader_get(&r, &lat, 28);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_jcv_reader_get(&r, &lon, 28);
        // The 28 stored bits move to the top of the word so that their highest bit becomes the
        // sign: 0xFFFFFFF turns into 0xFFFFFFF0, which is -16.
        p.position.lat = static_cast<std::int32_t>(lat << 4);
        p.position.lon = static_cast<std::int32_t>(lon << 4);
    }
    // Bits 2 to 6 hold the step count and bits 8 to 12 the extra width: a header of 0x314 gives 5
    // steps and a width of 3.
    p.step_count = static_cast<std::uint8_t>((p.header >> 2) & 0x1F);
    p.extra_width = static_cast<std::uint8_t>((p.header >> 8) & 0x1F);
    if (status == MDB_STATUS_SUCCESS && p.step_count)
    {
        status = mdb_jcv_reader_var_sz(&r, &v);
        // The steps are not decoded here; their bit range is kept and skipped. The single
        // direction bit leaves the blocks off byte boundaries, so positions are in bits although
        // the lengths count bytes.
        p.steps_bit = r.bit;
        p.steps_end_bit = r.bit + std::uint64_t{v} * 8;
        if (status == MDB_STATUS_SUCCESS && p.steps_end_bit > endBit)
            return MDB_STATUS_FAILURE;
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_jcv_reader_skip(&r, std::uint64_t{v} * 8);
    }
    // The length of the levels block is present even when the path has no steps.
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_jcv_reader_var_sz(&r, &v);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    p.levels_bit = r.bit;
    p.levels_end_bit = r.bit + std::uint64_t{v} * 8;
    if (p.levels_end_bit > endBit)
        return MDB_STATUS_FAILURE;
    p.has_secondary = p.header >> 13 & 1;
    if (p.has_secondary)
    {
        // v still holds the length of the levels block, which has to be passed to reach the
        // secondary one.
        status = mdb_jcv_reader_skip(&r, std::uint64_t{v} * 8);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_jcv_reader_var_sz(&r, &v);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Measured before the 16-bit descriptor is read, so the block's length includes it. A
        // length below 2 bytes puts secondary_bit past the end and fails below.
        p.secondary_end_bit = r.bit + std::uint64_t{v} * 8;
        if (p.secondary_end_bit > endBit)
            return MDB_STATUS_FAILURE;
        status = mdb_jcv_reader_get(&r, &v, 16);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        p.secondary_desc = static_cast<std::uint16_t>(v);
        p.secondary_bit = r.bit;
        if (p.secondary_bit > p.secondary_end_bit)
            return MDB_STATUS_FAILURE;
    }
    *path = p;
    // The last path of a list ends it; the second list follows the first when admitted.
    if (p.header >> 7 & 1)
        link->list = link->list == 0 && link->second_present ? 1 : 2;
    // Continues at the end given by the record's length, so bytes that were not decoded are passed
    // over. A second list starts right where the first one ends.
    link->next_path_pos = static_cast<std::uint32_t>(end);
    ++link->path_counter;
    return MDB_STATUS_SUCCESS;
}

namespace
{
// No score yet: above every 32-bit score.
constexpr std::uint64_t gcJcvNoScore = std::uint64_t{1} << 32;

// The key is the file's identity and the configuration fields a score depends on. A null compare
// is kept as null and so matches later requests that also leave the choice to the default.
bool JcvScoreFor(const mdb_jcv_file_score_type& kept, const MDB_jcv_wa_type& work_area,
                 const MDB_jcv_img_cfg_tag_struct& cfg)
{
    return std::memcmp(kept.identity, work_area.identity, sizeof kept.identity) == 0 &&
           kept.day_night == cfg.day_night && kept.language == cfg.language &&
           kept.stretch_x == cfg.stretch_x && kept.stretch_y == cfg.stretch_y &&
           kept.compare == cfg.compare && kept.user == cfg.user;
}

// The lowest score of the file's image dimension records for the configuration (gcJcvNoScore
// when it has none), kept in the work area per file and configuration.
int JcvFileScore(MDB_jcv_wa_type* work_area, const MDB_jcv_img_cfg_tag_struct* cfg,
                 std::uint64_t* score)
{
    for (std::uint32_t i = 0; i < work_area->score_count; ++i)
        if (JcvScoreFor(work_area->scores[i], *work_area, *cfg))
        {
            *score = work_area->scores[i].score;
            return MDB_STATUS_SUCCESS;
        }
    const MDB_jcv_img_cmp_type compare = cfg->compare ? cfg->compare : compare_day_night_lang;
    *score = gcJcvNoScore;
    // A read failure returns before anything is kept, so a partial minimum does not enter the
    // cache.
    for (std::uint32_t i = 0; i < work_area->dim_count; ++i)
    {
        mdb_jcv_img_cand_type candidate{};
        const int status = mdb_jcv_read_img_dim(work_area, i, &candidate.width, &candidate.height);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        *score = std::min<std::uint64_t>(*score, compare(cfg, &candidate));
    }
    mdb_jcv_file_score_type& kept = work_area->scores[work_area->score_next];
    std::memcpy(kept.identity, work_area->identity, sizeof kept.identity);
    kept.day_night = cfg->day_night;
    kept.language = cfg->language;
    kept.stretch_x = cfg->stretch_x;
    kept.stretch_y = cfg->stretch_y;
    kept.compare = cfg->compare;
    kept.user = cfg->user;
    kept.score = *score;
    // The slots are used in a ring, so a full cache overwrites its oldest score. score_count stops
    // at the cache size and keeps the search above to filled slots.
    work_area->score_next =
        static_cast<std::uint8_t>((work_area->score_next + 1) % gcMdbJcvScoreCache);
    work_area->score_count = static_cast<std::uint8_t>(
        std::min<std::uint32_t>(work_area->score_count + 1u, gcMdbJcvScoreCache));
    return MDB_STATUS_SUCCESS;
}
} // namespace

int find_jcv_map_wa(std::uint32_t map_id, MDB_jcv_wa_type* work_area, MDB_jcv_map_wa_type* map,
                    mdb_jcv_file_cb_type file_cb, void* user, const MDB_jcv_img_cfg_tag_struct* cfg)
{
    // Both stretch values must be non-zero for files to be ranked; otherwise the first file that
    // holds the map is taken.
    const bool stretch = cfg && cfg->stretch_x && cfg->stretch_y;
    bool skip = false;
    std::uint8_t skipped[sizeof work_area->identity];
    // The open file is tried before any walk, but for a stretch request only if it was chosen for
    // the same stretch, since another file might score lower.
    if (work_area->file && (!stretch || (work_area->stretch_x == cfg->stretch_x &&
                                         work_area->stretch_y == cfg->stretch_y)))
    {
        const int status = find_map_rec(work_area, map_id, map);
        if (status != MDB_STATUS_NOTHING)
            return status;
        // The map is not in this file, so its identity is noted to save a second search when the
        // walk comes to it.
        skip = true;
        std::memcpy(skipped, work_area->identity, sizeof skipped);
    }
    if (!file_cb)
        return MDB_STATUS_NOTHING;

    bool found = false;
    std::uint32_t best = 0;
    std::uint64_t bestScore = gcJcvNoScore;
    std::uint32_t index = 0;
    // A 1 asks the callback for the first file and a 0 for the next, until it answers
    // MDB_STATUS_NOTHING. index also counts the files passed over by continue, because the second
    // walk has to count the same way.
    for (int status = file_cb(work_area, 1, user);; status = file_cb(work_area, 0, user), ++index)
    {
        if (status == MDB_STATUS_NOTHING)
            break;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (skip && std::memcmp(work_area->identity, skipped, sizeof skipped) == 0)
            continue;
        status = find_map_rec(work_area, map_id, map);
        if (status == MDB_STATUS_NOTHING)
            continue;
        if (status != MDB_STATUS_SUCCESS || !stretch)
            return status;
        std::uint64_t score = gcJcvNoScore;
        status = JcvFileScore(work_area, cfg, &score);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The first of equal scores stays; a file without dimension records only fills an
        // empty place.
        if (!found || score < bestScore)
        {
            found = true;
            best = index;
            bestScore = score;
        }
    }
    if (!found)
        return MDB_STATUS_NOTHING;
    // The work area has moved past the chosen file, so the set is walked again: with best at 2,
    // one call for the first file and two for the next.
    int status = file_cb(work_area, 1, user);
    for (std::uint32_t i = 0; status == MDB_STATUS_SUCCESS && i < best; ++i)
        status = file_cb(work_area, 0, user);
    // A set that shrank between the two walks is a failure, not an absent map.
    if (status != MDB_STATUS_SUCCESS)
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_FAILURE : status;
    // *map may hold the data of a later file from the first walk, so it is filled again from the
    // chosen one.
    status = find_map_rec(work_area, map_id, map);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Marks the file as chosen for this stretch, so that the next request with the same values can
    // use it without a walk.
    work_area->stretch_x = cfg->stretch_x;
    work_area->stretch_y = cfg->stretch_y;
    return MDB_STATUS_SUCCESS;
}

int MDB_jcv_find_jcv_map_wa(std::uint32_t map_id, MDB_jcv_wa_type* work_area,
                            MDB_jcv_map_wa_type* map, mdb_jcv_file_cb_type file_cb, void* user)
{
    // Without a configuration no scores are computed and the first file holding the map wins.
    return find_jcv_map_wa(map_id, work_area, map, file_cb, user, nullptr);
}
