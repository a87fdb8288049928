/*
 * Reads single records of the LBL exit-services table and counts how many consecutive records
 * belong to one exit. Both functions take the record size from the table flags and the record
 * total from the table size, check the 1-based number against that total, and only then turn it
 * into a file offset. A caller can count from an exit's first record and then read each number of
 * that range. Nothing is kept between calls.
 */
#include "UNT/MDB/tile/mdb_ExitService.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>

namespace
{
std::uint32_t ExitServiceRecSize(const MDB_tbl_desc_type& table)
{
    return (table.flags & 2) ? 4 : 5;
}

// The division drops a trailing partial record: 23 bytes of 5-byte records count as 4.
std::uint32_t ExitServiceCount(const MDB_tbl_desc_type& table)
{
    return table.size / ExitServiceRecSize(table);
}
} // namespace

int MDB_get_exit_srvc(MDB_work_area_tag_type* wa, MDB_ex_srvc_type* service)
{
    if (!wa || !service)
        return MDB_STATUS_FAILURE;
    // Set before the range check, so a number outside the table leaves these defaults and not the
    // values of an earlier read.
    service->reference = 0xFFFFFFFF;
    service->service_class = service->service_type = service->extra = 0;
    const MDB_tbl_desc_type& table = wa->lbl.tbl142;
    if (service->number == 0 || service->number > ExitServiceCount(table))
        return MDB_STATUS_NOTHING;
    const std::uint32_t size = ExitServiceRecSize(table);
    std::uint8_t bytes[5] = {};
    const int status = mdb_fread(
        wa->lbl.lbl_file, static_cast<std::int32_t>(table.offset + (service->number - 1) * size),
        bytes, size, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Bytes 34 12 C5 (hex) give 0x051234; bit 7 of the third byte is the last mark that
    // MDB_get_n_exit_srvcs tests, so it must stay out of the reference.
    service->reference = bytes[0] | bytes[1] << 8 | std::uint32_t{bytes[2] & 0x3Fu} << 16;
    // One byte holds both: 0x47 is type 7 and class 2.
    service->service_type = bytes[3] & 0x1F;
    service->service_class = bytes[3] >> 5;
    service->extra = size == 5 ? bytes[4] : 0;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_n_exit_srvcs(MDB_work_area_tag_type* wa, std::uint32_t first, std::uint16_t* count)
{
    if (!wa || !count)
        return MDB_STATUS_FAILURE;
    *count = 0;
    const MDB_tbl_desc_type& table = wa->lbl.tbl142;
    const std::uint32_t records = ExitServiceCount(table);
    if (first == 0 || first > records)
        return MDB_STATUS_NOTHING;
    const std::uint32_t size = ExitServiceRecSize(table);
    // The services end at the record marked last, which must lie inside the table (and
    // within the count's range).
    const auto last =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(records, std::uint64_t{first} + 0xFFFE));
    for (std::uint32_t number = first; number <= last; ++number)
    {
        // The mark is in the third byte of both record sizes, so the rest need not be read.
        std::uint8_t bytes[3] = {};
        const int status = mdb_fread(wa->lbl.lbl_file,
                                     static_cast<std::int32_t>(table.offset + (number - 1) * size),
                                     bytes, 3, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (bytes[2] & 0x80)
        {
            *count = static_cast<std::uint16_t>(number - first + 1);
            return MDB_STATUS_SUCCESS;
        }
    }
    // No mark up to the limit: *count is still 0.
    return MDB_STATUS_FAILURE;
}
