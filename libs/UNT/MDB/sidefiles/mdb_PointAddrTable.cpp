/*
 * Finds where a road link's point-address block lies by walking three levels in a side file: the
 * header words, the map table and the map's link table. Opening a search work area tries the
 * point-address side files in turn, looks the map up by binary search, and keeps the first file
 * that lists it open. The link table's width, base and header length are then held in the work
 * area, so each link look-up needs one small read. Open must therefore succeed before links are
 * queried, and close returns the work area to its empty state.
 */
#include "UNT/MDB/sidefiles/mdb_PointAddrTable.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr std::uint32_t gcAptNone = 0xFFFFFFFF;
// Content type and format of a point-address side file.
constexpr std::uint16_t gcAptContentType = 1;
constexpr std::uint8_t gcAptFormat = 1;
// Stride of the map table; only the first 8 bytes of a record, map id and link-table offset, are
// read.
constexpr std::uint32_t gcAptMapRecordSize = 12;

// Reads n bytes at an offset from the payload's start.
int AptRead(mdb_apt_adr_srch_wa_type* wa, std::uint64_t offset, std::uint8_t* out, std::uint32_t n)
{
    const std::uint64_t at = std::uint64_t{wa->sid.content_header_offset} + offset;
    // The host read takes a signed 32-bit offset, so a range reaching past 0x7FFFFFFF is refused
    // before the cast could turn it negative.
    if (at + n > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    return mdb_fread(wa->sid.sid_file, static_cast<std::int32_t>(at), out, n, nullptr);
}

// Context of the binary search: the work area supplies the wanted map id, and offset receives the
// link-table offset of the matching record.
struct AptSearch_t
{
    mdb_apt_adr_srch_wa_type* wa;
    std::uint32_t offset;
};

// Reads the record at index and orders the wanted id against it, which requires map ids to ascend
// through the table.
mdb_bscf_rslt_type compare_link_offset_table_offsets_by_map_id(void* context, std::int32_t index)
{
    auto* search = static_cast<AptSearch_t*>(context);
    std::uint32_t id = 0;
    std::uint32_t offset = 0;
    if (mdb_apt_read_packed_map_link_table_offset(search->wa, static_cast<std::uint32_t>(index),
                                                  &id, &offset) != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    const std::uint32_t wanted = search->wa->map_id;
    if (wanted == id)
    {
        // Kept here because the record is already decoded, which saves a second read after the
        // search.
        search->offset = offset;
        return MDB_BSCF_MATCH;
    }
    return wanted < id ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}
} // namespace

// Resets only the container and the header words; the map id and link-table fields keep their
// values.
void mdb_apt_init_wa(mdb_apt_adr_srch_wa_type* wa)
{
    MDB_sid_init_wa(&wa->sid);
    std::fill(std::begin(wa->header), std::end(wa->header), 0u);
}

void mdb_apt_init_adr_srch_wa(mdb_apt_adr_srch_wa_type* wa)
{
    mdb_apt_init_wa(wa);
    wa->map_id = gcAptNone;
    wa->link_table_offset = 0;
    wa->link_table_header_length = 0;
    wa->entry_width = 0;
    wa->base = 0;
}

int mdb_apt_close_wa(mdb_apt_adr_srch_wa_type* wa)
{
    int status = MDB_STATUS_SUCCESS;
    if (wa->sid.sid_file)
        status = MDB_sid_close_wa(&wa->sid);
    // Done even when closing failed, so the work area never keeps the old handle.
    mdb_apt_init_wa(wa);
    return status;
}

int mdb_apt_close_adr_srch_wa(mdb_apt_adr_srch_wa_type* wa)
{
    const int status = mdb_apt_close_wa(wa);
    mdb_apt_init_adr_srch_wa(wa);
    return status;
}

int mdb_apt_iterate_first(MDB_sid_hndl_type* sid)
{
    return MDB_sid_iterate_first(gcAptContentType, sid);
}

int mdb_apt_iterate_next(MDB_sid_hndl_type* sid)
{
    return MDB_sid_iterate_next(gcAptContentType, sid);
}

int mdb_apt_open_wa(MDB_sid_hndl_type sid, mdb_apt_adr_srch_wa_type* wa)
{
    mdb_apt_init_wa(wa);
    int status = MDB_sid_open_wa(sid, &wa->sid);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The container stays open on this return, and the caller has to close the work area.
    if (wa->sid.content_type != gcAptContentType || wa->sid.content_version != gcAptFormat)
        return MDB_STATUS_NOTHING;
    return mdb_apt_read_packed_header(wa);
}

int mdb_apt_read_packed_header(mdb_apt_adr_srch_wa_type* wa)
{
    std::uint8_t b[4 + 32] = {};
    int status = AptRead(wa, 0, b, 4);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The leading word gives the header's length, capped at the 32 bytes kept. A length of 16
    // fills h0 to h3 and leaves h4 to h7 zero; a length of 40 has its last 8 bytes ignored.
    const auto length = static_cast<std::uint32_t>(std::min<std::uint64_t>(mdb_le64(b, 4), 32));
    if (length > 0 && (status = AptRead(wa, 4, b + 4, length)) != MDB_STATUS_SUCCESS)
        return status;
    for (std::uint32_t i = 0; i < 8; ++i)
        wa->header[i] = static_cast<std::uint32_t>(mdb_le64(b + 4 + 4 * i, 4));
    return MDB_STATUS_SUCCESS;
}

int mdb_apt_read_packed_map_link_table_offset(mdb_apt_adr_srch_wa_type* wa, std::uint32_t index,
                                              std::uint32_t* map_id, std::uint32_t* offset)
{
    std::uint8_t b[8];
    const int status =
        AptRead(wa, wa->header[3] + std::uint64_t{index} * gcAptMapRecordSize, b, sizeof b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *map_id = static_cast<std::uint32_t>(mdb_le64(b, 4));
    *offset = static_cast<std::uint32_t>(mdb_le64(b + 4, 4));
    return MDB_STATUS_SUCCESS;
}

int mdb_apt_get_link_offset_table_offset(mdb_apt_adr_srch_wa_type* wa)
{
    // Records 0 to h1; an index beyond the signed range is not searched.
    const std::uint32_t last = std::min<std::uint32_t>(wa->header[1], 0x7FFFFFFE);
    AptSearch_t search{wa, 0};
    std::int32_t at = 0;
    if (mdb_binary_search(compare_link_offset_table_offsets_by_map_id, &search, 0,
                          static_cast<std::int32_t>(last), &at) == 0)
        return MDB_STATUS_NOTHING;
    wa->link_table_offset = search.offset;
    return MDB_STATUS_SUCCESS;
}

int mdb_apt_read_packed_link_data_offset_table_header(mdb_apt_adr_srch_wa_type* wa,
                                                      std::uint32_t* flags, std::uint32_t* base,
                                                      std::uint32_t* header_length)
{
    const std::uint64_t at = std::uint64_t{wa->header[5]} + wa->link_table_offset;
    std::uint8_t b[16] = {};
    int status = AptRead(wa, at, b, 4);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const auto m = static_cast<std::uint32_t>(mdb_le64(b, 4));
    // At most 12 bytes after the length word M are needed: flags in the first four, base in the
    // last four. A shorter header leaves the absent fields zero.
    const std::uint32_t n = std::min<std::uint32_t>(m, 12);
    if (n > 0 && (status = AptRead(wa, at + 4, b + 4, n)) != MDB_STATUS_SUCCESS)
        return status;
    *flags = static_cast<std::uint32_t>(mdb_le64(b + 4, 4));
    *base = static_cast<std::uint32_t>(mdb_le64(b + 12, 4));
    if (header_length)
        *header_length = m > 0xFFFFFFFBu ? 0xFFFFFFFFu : m + 4;
    return MDB_STATUS_SUCCESS;
}

// The first side file listing the map decides the result: if its link table is switched off, later
// files are not tried.
int mdb_apt_open_adr_srch_wa(std::uint32_t map_id, mdb_apt_adr_srch_wa_type* wa)
{
    mdb_apt_init_adr_srch_wa(wa);
    MDB_sid_hndl_type sid = 0;
    int status = mdb_apt_iterate_first(&sid);
    for (; status == MDB_STATUS_SUCCESS; status = mdb_apt_iterate_next(&sid))
    {
        status = mdb_apt_open_wa(sid, wa);
        if (status == MDB_STATUS_NOTHING)
        {
            mdb_apt_close_wa(wa);
            // The loop step overwrites status, so a file of another type or format does not end
            // the search.
            continue;
        }
        if (status != MDB_STATUS_SUCCESS)
        {
            mdb_apt_close_wa(wa);
            return status;
        }
        // Has to be set before the look-up, since the comparison takes the wanted id from the work
        // area.
        wa->map_id = map_id;
        if (mdb_apt_get_link_offset_table_offset(wa) == MDB_STATUS_SUCCESS)
            break;
        mdb_apt_close_wa(wa);
    }
    // Reached with success only through the break; otherwise the iteration ended or failed, and no
    // side file is open.
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t flags = 0;
    std::uint32_t base = 0;
    std::uint32_t header_length = 0;
    status = mdb_apt_read_packed_link_data_offset_table_header(wa, &flags, &base, &header_length);
    // Bit 0 of flags switches the table on and bits 1 to 3 hold the entry width: flags 7 means on
    // with 3-byte entries.
    const auto width = static_cast<std::uint8_t>(flags >> 1 & 7);
    if (status == MDB_STATUS_SUCCESS && (flags & 1) != 0 && width != 0)
    {
        wa->entry_width = width;
        wa->base = base;
        wa->link_table_header_length = header_length;
        return MDB_STATUS_SUCCESS;
    }
    const int closed = mdb_apt_close_adr_srch_wa(wa);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return closed != MDB_STATUS_SUCCESS ? closed : MDB_STATUS_NOTHING;
}

int mdb_apt_get_link_address_data_offset(mdb_apt_adr_srch_wa_type* wa, std::uint32_t link,
                                         std::uint32_t* offset)
{
    // A width of zero marks a work area that was not opened successfully for a map.
    if (!wa->sid.sid_file || wa->entry_width == 0 || wa->entry_width > 7)
        return MDB_STATUS_FAILURE;
    // Entries are packed without padding after the header: with width 3, link 10 starts 30 bytes
    // into them.
    const std::uint64_t at = std::uint64_t{wa->header[5]} + wa->link_table_offset +
                             wa->link_table_header_length + std::uint64_t{link} * wa->entry_width;
    std::uint8_t b[8] = {};
    const int status = AptRead(wa, at, b, wa->entry_width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Added in 64 bits, so a sum beyond 32 bits is reported as a failure instead of wrapping to a
    // wrong offset.
    const std::uint64_t value = mdb_le64(b, wa->entry_width) + wa->base;
    if (value > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    *offset = static_cast<std::uint32_t>(value);
    return MDB_STATUS_SUCCESS;
}
