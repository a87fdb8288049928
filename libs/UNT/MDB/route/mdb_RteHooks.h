#pragma once
// The historical-traffic sources (HTF version 3 and the SQLite form) and the speed-limit
// corrections are not part of this system: their entry points answer "not available" (1) or
// "nothing applied" and touch nothing, so that the route driver switches them off and the
// search never applies them. The Chinese text match of the name search is the engine seam's
// match_chinese entry (mdb_Seams.h), which answers no match.

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

struct SQL_dbhndl_struct;
struct SQL_stmt_struct;
struct MDB_speed_correction_wa_type;
struct MDB_speed_correction_cache_type;

[[nodiscard]] int MDB_htfv3_open_wa();
void MDB_htfv3_close_wa();
void MDB_htfv3_init_wa();
[[nodiscard]] int MDB_sqlitehtf_open_wa();
int MDB_sqlitehtf_close_wa();
void MDB_sqlitehtf_init_wa();
[[nodiscard]] int rte_SQLITEHTF_apply_htf_speeds_to_adjs();
[[nodiscard]] int rte_htfv3_apply_htf_speeds_to_adjs();

// 0: nothing to correct.
[[nodiscard]] int rte_apply_ssid_speed_correction();
[[nodiscard]] int rte_apply_lnk_speed_correction();
[[nodiscard]] int rte_update_speed_correction_cache();
[[nodiscard]] int rte_apply_speed_corrections();
[[nodiscard]] int MDB_count_speed_limit_corrections(SQL_stmt_struct* statement,
                                                    SQL_dbhndl_struct* database,
                                                    const MDB_bbox_type* box, std::uint32_t* count);
[[nodiscard]] int MDB_read_ssid_speed_limit_corrections(
    SQL_stmt_struct* count_statement, SQL_stmt_struct* read_statement, SQL_dbhndl_struct* database,
    const MDB_bbox_type* box, const scposn_type* position, MDB_speed_correction_cache_type* cache);
[[nodiscard]] int MDB_read_lnk_speed_limit_corrections(
    SQL_stmt_struct* count_statement, SQL_stmt_struct* read_statement, SQL_dbhndl_struct* database,
    const MDB_bbox_type* box, const scposn_type* position, MDB_speed_correction_cache_type* cache);
[[nodiscard]] int MDB_init_speed_correction_wa(MDB_speed_correction_wa_type* work_area,
                                               std::uint8_t flag);
int MDB_close_speed_correction_wa(MDB_speed_correction_wa_type* work_area);
// qsort comparators: every pair compares equal.
int mdb_compare_ssid_speed_corrections(const void* a, const void* b);
int mdb_compare_lnk_speed_corrections(const void* a, const void* b);
