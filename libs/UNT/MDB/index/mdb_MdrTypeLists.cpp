/*
 * Builds the type list of a search index by reading its basic list and then its extended list into
 * one set of caller arrays. The point and area entry points differ only in the list kinds and
 * work-area descriptors they hand to the shared helper.
 */
#include "UNT/MDB/index/mdb_MdrTypeLists.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_FeatureTypes.h"

namespace
{
int MdrTypeLists(MDB_mdr_work_area_type* wa, std::uint8_t basic_kind, std::uint8_t extended_kind,
                 const MDB_flist_info_type& basic, const MDB_flist_info_type& extended,
                 std::uint16_t* types, std::uint16_t capacity, std::uint16_t* count,
                 std::uint32_t* masks, const mpl::Filter_t* filter, std::uint8_t level)
{
    if (!wa || !types || !count)
        return MDB_STATUS_FAILURE;
    *count = 0;
    // One table serves both reads: its running count makes the extended entries follow the basic
    // ones, within a single capacity.
    MDB_type_tbl_type table = {types, masks, capacity, 0, nullptr, 0, 0};
    int status = mdb_read_flist_file(wa->mdr_file, basic_kind, &basic, 0, 0, level, filter, &table);
    if (status == MDB_STATUS_SUCCESS)
    {
        status = mdb_read_flist_file(wa->mdr_file, extended_kind, &extended, 0, 0, level, filter,
                                     &table);
        // Only the extended list may be absent; the same status from the basic read skips this
        // block and reaches the caller.
        if (status == MDB_STATUS_NOTHING)
            status = MDB_STATUS_SUCCESS;
    }
    *count = table.count;
    // The count is stored after a failed read too, so it means a complete list only with a success
    // status.
    return status;
}
} // namespace

int MDB_mdr_get_pnt_flist(MDB_mdr_work_area_type* wa, std::uint16_t* types, std::uint16_t capacity,
                          std::uint16_t* count, std::uint32_t* masks, const mpl::Filter_t* filter,
                          std::uint8_t level)
{
    // Needed although the helper tests for null as well, since the call below already reaches into
    // wa for the descriptors.
    if (!wa)
        return MDB_STATUS_FAILURE;
    return MdrTypeLists(wa, MDB_FLIST_MDR_POINTS, MDB_FLIST_MDR_EXT_POINTS, wa->point_types,
                        wa->ext_point_types, types, capacity, count, masks, filter, level);
}

int MDB_mdr_get_area_flist(MDB_mdr_work_area_type* wa, std::uint16_t* types, std::uint16_t capacity,
                           std::uint16_t* count, std::uint32_t* masks, const mpl::Filter_t* filter,
                           std::uint8_t level)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    return MdrTypeLists(wa, MDB_FLIST_MDR_AREAS, MDB_FLIST_MDR_EXT_AREAS, wa->area_types,
                        wa->ext_area_types, types, capacity, count, masks, filter, level);
}
