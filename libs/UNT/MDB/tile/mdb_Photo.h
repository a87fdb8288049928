#pragma once
// Photos of the LBL subfile (LBL 388): an index table whose records give where each photo's
// data starts (from the data base offset), optionally where its second part starts and a link
// to another photo record. Sizes come from the next record's start, or the data end offset
// for the last photo. Statuses: 0, 1 a missing argument, an index or link beyond the table or
// a range that is negative or passes the data end; host read statuses pass through.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

struct MDB_photo_info_type
{
    // File offsets and sizes of the photo's data and its second part.
    std::int32_t data_offset;
    std::int32_t data_size;
    std::int32_t second_offset;
    std::int32_t second_size;
    std::uint32_t link;
};

// One index record as stored: offsets from the data base; link -1 when absent.
struct MDB_photo_ndx_rec_type
{
    std::uint32_t data_offset;
    std::uint32_t second_offset;
    std::int32_t link;
};

// The record of number (from 1); 1 for 0 or a number above the record count.
[[nodiscard]] int get_photo_ndx_rec(MDB_work_area_tag_type* work_area, std::uint32_t number,
                                    MDB_photo_ndx_rec_type* record);
// The data ranges of photo index (from 0).
[[nodiscard]] int MDB_get_photo_info(MDB_work_area_tag_type* work_area, std::uint32_t index,
                                     MDB_photo_info_type* info);
