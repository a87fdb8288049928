/*
 * Answers every historical-traffic and speed-correction call with a fixed result and keeps no
 * state, so the calls may come in any order. Arguments are not read, and output parameters stay as
 * the caller left them.
 */
#include "UNT/MDB/route/mdb_RteHooks.h"

#include "UNT/MDB/core/mdb_Status.h"

int MDB_htfv3_open_wa()
{
    return MDB_STATUS_FAILURE;
}

void MDB_htfv3_close_wa() {}

void MDB_htfv3_init_wa() {}

int MDB_sqlitehtf_open_wa()
{
    return MDB_STATUS_FAILURE;
}

int MDB_sqlitehtf_close_wa()
{
    return MDB_STATUS_FAILURE;
}

void MDB_sqlitehtf_init_wa() {}

int rte_SQLITEHTF_apply_htf_speeds_to_adjs()
{
    return MDB_STATUS_FAILURE;
}

int rte_htfv3_apply_htf_speeds_to_adjs()
{
    return MDB_STATUS_FAILURE;
}

// Succeeds because having no correction to apply is a normal outcome; a failure here would read as
// an error instead.
int rte_apply_ssid_speed_correction()
{
    return MDB_STATUS_SUCCESS;
}

int rte_apply_lnk_speed_correction()
{
    return MDB_STATUS_SUCCESS;
}

int rte_update_speed_correction_cache()
{
    return MDB_STATUS_FAILURE;
}

int rte_apply_speed_corrections()
{
    return MDB_STATUS_FAILURE;
}

// The count is not written, so a caller has to look at the status before using it.
int MDB_count_speed_limit_corrections(SQL_stmt_struct*, SQL_dbhndl_struct*, const MDB_bbox_type*,
                                      std::uint32_t*)
{
    return MDB_STATUS_FAILURE;
}

int MDB_read_ssid_speed_limit_corrections(SQL_stmt_struct*, SQL_stmt_struct*, SQL_dbhndl_struct*,
                                          const MDB_bbox_type*, const scposn_type*,
                                          MDB_speed_correction_cache_type*)
{
    return MDB_STATUS_FAILURE;
}

int MDB_read_lnk_speed_limit_corrections(SQL_stmt_struct*, SQL_stmt_struct*, SQL_dbhndl_struct*,
                                         const MDB_bbox_type*, const scposn_type*,
                                         MDB_speed_correction_cache_type*)
{
    return MDB_STATUS_FAILURE;
}

int MDB_init_speed_correction_wa(MDB_speed_correction_wa_type*, std::uint8_t)
{
    return MDB_STATUS_FAILURE;
}

int MDB_close_speed_correction_wa(MDB_speed_correction_wa_type*)
{
    return MDB_STATUS_FAILURE;
}

// A constant 0 is a consistent ordering for qsort, but leaves the order of the elements
// unspecified.
int mdb_compare_ssid_speed_corrections(const void*, const void*)
{
    return 0;
}

int mdb_compare_lnk_speed_corrections(const void*, const void*)
{
    return 0;
}
