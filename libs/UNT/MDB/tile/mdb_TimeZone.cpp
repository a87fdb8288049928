#include "UNT/MDB/tile/mdb_TimeZone.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Status.h"

int MDB_get_tz_rec_offset(MDB_work_area_tag_type* wa, const mdb_ual_type_tag* area,
                          std::uint32_t* offset)
{
    if (!wa || !area || !offset || area->extra == 0xFFFFFFFF)
        return MDB_STATUS_FAILURE;
    const std::uint32_t width = ((wa->rgn.rgn_flags >> 8) & 3) + 1;
    if (width > 2)
        return MDB_STATUS_FAILURE;
    std::uint8_t bytes[2] = {};
    const int status = mdb_fread_at(wa->rgn.rgn_file, area->extra, bytes, width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t value = bytes[0] | (width == 2 ? bytes[1] << 8 : 0u);
    if (value >= wa->lbl.tz_tbl.size)
        return MDB_STATUS_FAILURE;
    *offset = value;
    return MDB_STATUS_SUCCESS;
}

int MDB_read_tz_section(MDB_work_area_tag_type* wa, std::uint8_t* buffer, std::uint32_t capacity)
{
    if (!wa || (!buffer && capacity != 0))
        return MDB_STATUS_FAILURE;
    const MDB_tbl_desc_type& section = wa->lbl.tz_tbl;
    if (section.size == 0)
        return MDB_STATUS_NOTHING;
    if (section.size > capacity)
        return MDB_STATUS_FAILURE;
    return mdb_fread_at(wa->lbl.lbl_file, section.offset, buffer, section.size);
}
