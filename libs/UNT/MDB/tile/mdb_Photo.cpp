/*
 * Turns a photo's index into file ranges by reading its index record and, when there is one, the
 * record after it. MDB_get_photo_info counts from 0 and get_photo_ndx_rec from 1, so the former
 * asks for index + 1 and index + 2. Both take the record layout from photo_words[0];
 * photo_words[1] is the base added to stored offsets and photo_words[2] the end of the last range.
 */
#include "UNT/MDB/tile/mdb_Photo.h"

#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"

int get_photo_ndx_rec(MDB_work_area_tag_type* wa, std::uint32_t number,
                      MDB_photo_ndx_rec_type* record)
{
    if (!wa || !record)
        return MDB_STATUS_FAILURE;
    *record = {0, 0, -1};
    const MDB_tbl_desc_type& table = wa->lbl.photo_tbl;
    const std::uint32_t flags = wa->lbl.photo_words[0];
    // Bit 0 adds a second offset and bit 1 a link, 4 bytes each, so needed runs from 4 to 12 and
    // never exceeds the buffer below.
    const std::uint32_t needed = 4 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0);
    if (number == 0 || number > table.count || table.rec_size < needed)
        return MDB_STATUS_FAILURE;
    std::uint8_t bytes[12] = {};
    // In 64 bits: a record far into a table near 4 GiB lies beyond any map file, not at a
    // wrapped offset inside it.
    const int status = mdb_fread_at(
        wa->lbl.lbl_file, table.offset + std::uint64_t{number - 1} * table.rec_size, bytes, needed);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    record->data_offset = mdb_le(bytes, 4);
    std::uint32_t at = 4;
    if (flags & 1)
    {
        record->second_offset = mdb_le(bytes + at, 4);
        at += 4;
    }
    if (flags & 2)
        record->link = static_cast<std::int32_t>(mdb_le(bytes + at, 4));
    return MDB_STATUS_SUCCESS;
}

int MDB_get_photo_info(MDB_work_area_tag_type* wa, std::uint32_t index, MDB_photo_info_type* info)
{
    if (!wa || !info)
        return MDB_STATUS_FAILURE;
    *info = {0, 0, 0, 0, 0};
    // Keeps index + 2 from wrapping: 0xFFFFFFFE + 2 would be 0.
    if (index >= 0xFFFFFFFEu)
        return MDB_STATUS_FAILURE;
    const std::uint32_t flags = wa->lbl.photo_words[0];
    const std::int64_t base = wa->lbl.photo_words[1];
    const std::int64_t end = wa->lbl.photo_words[2];
    MDB_photo_ndx_rec_type record, next;
    int status = get_photo_ndx_rec(wa, index + 1, &record);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Every offset is taken from the file's start: the records' ones from the data base.
    std::int64_t next_start = end;
    if (index + 2 <= wa->lbl.photo_tbl.count)
    {
        status = get_photo_ndx_rec(wa, index + 2, &next);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        next_start = base + next.data_offset;
    }
    const std::int64_t data = base + record.data_offset;
    // Without bit 0 the second range is empty at base, and the data runs on to next_start: base
    // 1000 with offsets 200 and then 900 gives data at 1200, size 700.
    const std::int64_t second = (flags & 1) ? base + record.second_offset : base;
    const std::int64_t data_end = (flags & 1) ? second : next_start;
    const std::int64_t second_end = (flags & 1) ? next_start : second;
    // The cap on end makes the narrowing casts below exact.
    if (data_end < data || second_end < second || data_end > end || second_end > end ||
        end > 0x7FFFFFFF)
        return MDB_STATUS_FAILURE;
    const std::uint32_t count = wa->lbl.photo_tbl.count;
    // Negative links other than -1 become large unsigned numbers and fail here.
    if (record.link != -1 && static_cast<std::uint32_t>(record.link) > count)
        return MDB_STATUS_FAILURE;
    info->data_offset = static_cast<std::int32_t>(data);
    info->data_size = static_cast<std::int32_t>(data_end - data);
    info->second_offset = static_cast<std::int32_t>(second);
    info->second_size = (flags & 1) ? static_cast<std::int32_t>(second_end - second) : 0;
    info->link = static_cast<std::uint32_t>(record.link);
    return MDB_STATUS_SUCCESS;
}
