/*
 * Finds the fee of one toll for a travel date, time, vehicle and position. The first query on a
 * work area collects the toll fee databases of the calling thread's registry with their metadata;
 * later queries reuse that list, or its stored failure. Of the databases whose box and period
 * cover the travel, only the newest is asked for the fee. A work area is initialized, queried any
 * number of times and then closed; its connections are borrowed, so the files must stay open until
 * then.
 */
#include "UNT/MDB/sql/mdb_TollFees.h"

#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/sql/mdb_Sql.h"
#include "UNT/MDB/sql/mdb_SqlLookup.h"

#include <cstdio>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// Stored in *fee before the query runs, so that a toll without a matching row does not leave a
// number that could pass for a fee.
constexpr std::uint32_t gcTollFeeNone = 0xFFFFFFFF;

// A moment at minute resolution: the date, then hour x 60 + minute, plus 1 with seconds.
struct TollFeeMoment
{
    int year = 0, month = 0, day = 0, minutes = 0;
    friend bool operator<(const TollFeeMoment& a, const TollFeeMoment& b)
    {
        return std::tie(a.year, a.month, a.day, a.minutes) <
               std::tie(b.year, b.month, b.day, b.minutes);
    }
};

// Parses "year-month-day hour:minute:second"; false when the text does not have that form.
bool TollFeeParse(const char* text, TollFeeMoment* moment)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // All six numbers must convert; their ranges are not checked. A time of 08:30:15 becomes 8 x
    // 60 + 30 + 1 = 511. On failure the moment keeps its old value.
    if (!text || std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        return false;
    *moment = {y, mo, d, h * 60 + mi + (s != 0 ? 1 : 0)};
    return true;
}

// One database's metadata.
struct TollFeeDb
{
    std::uint16_t currency = 0;
    // A NULL or unreadable create_timestamp counts as the earliest moment.
    TollFeeMoment made;
    // The covered box and period.
    MDB_bbox_type box{};
    TollFeeMoment start, end;
};

// Reads the metadata of one database.
int TollFeeReadMeta(SQL_dbhndl_struct* db, TollFeeDb* meta)
{
    SQL_stmt_struct* st = nullptr;
    int status = MDB_STATUS_SUCCESS;
    // Columns are read only after the step has given a row. Only the low byte of schema_version
    // counts: 0x0201 passes, 0x0102 ends as MDB_STATUS_NOTHING.
    if (SQL_prepare_utf8(db, "SELECT schema_version,create_timestamp FROM orvelt_metadata", &st) !=
            SQL_STATUS_OK ||
        SQL_step(st) != SQL_STATUS_ROW || SQL_is_null(st, 0))
        status = MDB_STATUS_FAILURE;
    else if ((SQL_read_uint32(st, 0) & 0xFF) != 1)
        status = MDB_STATUS_NOTHING;
    else
        (void)TollFeeParse(SQL_read_text_utf8(st, 1), &meta->made);
    // A finalize error replaces success only, so an earlier, more exact status survives.
    if (SQL_finalize(&st) != SQL_STATUS_OK && status == MDB_STATUS_SUCCESS)
        status = MDB_STATUS_FAILURE;
    if (status != MDB_STATUS_SUCCESS)
        return status;

    // The setting belongs to the connection, so it also holds for later statements on it, whoever
    // prepares them.
    if (SQL_prepare_utf8(db, "PRAGMA read_uncommitted = TRUE; ", &st) != SQL_STATUS_OK ||
        SQL_step(st) != SQL_STATUS_DONE)
        status = MDB_STATUS_FAILURE;
    (void)SQL_finalize(&st);
    if (status != MDB_STATUS_SUCCESS)
        return status;

    if (SQL_prepare_utf8(db,
                         "SELECT Currency, MinLat, MinLon, MaxLat, MaxLon, ValidStart, ValidEnd "
                         "FROM DTFMetaData ",
                         &st) != SQL_STATUS_OK ||
        SQL_step(st) != SQL_STATUS_ROW)
        status = MDB_STATUS_FAILURE;
    else
    {
        bool complete = true;
        // SQLite reads a NULL integer as 0, which could pass for a coordinate, so all seven
        // columns are tested before one is used.
        for (int column = 0; column < 7; ++column)
            complete = complete && !SQL_is_null(st, column);
        // Validity moments that do not parse count as incomplete coverage data.
        complete = complete && TollFeeParse(SQL_read_text_utf8(st, 5), &meta->start) &&
                   TollFeeParse(SQL_read_text_utf8(st, 6), &meta->end);
        if (!complete)
            status = MDB_STATUS_NOTHING;
        else
        {
            // Column numbers follow the SELECT list above; reordering it would silently swap the
            // sides of the box.
            meta->currency = static_cast<std::uint16_t>(SQL_read_uint32(st, 0));
            meta->box.south = SQL_read_sint32(st, 1);
            meta->box.west = SQL_read_sint32(st, 2);
            meta->box.north = SQL_read_sint32(st, 3);
            meta->box.east = SQL_read_sint32(st, 4);
        }
    }
    if (SQL_finalize(&st) != SQL_STATUS_OK && status == MDB_STATUS_SUCCESS)
        status = MDB_STATUS_FAILURE;
    return status;
}

bool TollFeeCovers(const TollFeeDb& meta, const TollFeeMoment& travel, const scposn_type* position)
{
    std::uint8_t inside = 0;
    (void)MDB_pnt_in_bbx(&meta.box, position, &inside);
    // Both ends of the period count. An end of 23:59:59 is minute 1440 and still covers travel at
    // 23:59:30, also 1440; an end of 23:59:00 is 1439 and does not.
    return !(travel < meta.start) && !(meta.end < travel) && inside != 0;
}

TollFeeMoment TollFeeTravel(const MDB_rte_cfg_type* cfg)
{
    // Seconds must round up as in TollFeeParse, or travel and period would be compared on
    // different scales.
    return {cfg->date->year, cfg->date->month, cfg->date->day,
            cfg->time->hours * 60 + cfg->time->minutes + (cfg->time->seconds != 0 ? 1 : 0)};
}

int TollFeeQuery(SQL_dbhndl_struct* db, const TollFeeDb& chosen, std::uint32_t toll_id,
                 const MDB_rte_cfg_type* cfg, std::uint32_t* fee, std::uint16_t* currency)
{
    *fee = gcTollFeeNone;
    *currency = 0;
    SQL_stmt_struct* st = nullptr;
    const std::uint32_t day = mdb_get_day_of_week(cfg->date);
    // Seconds are dropped here, unlike in the coverage test: 08:30:15 is minute 510.
    const auto minute = static_cast<std::uint32_t>(cfg->time->hours * 60 + cfg->time->minutes);
    int status = MDB_STATUS_NOTHING;
    // End_Time is exclusive: a row from 480 to 510 matches minutes 480 to 509, and one starting at
    // 510 takes over without overlap. Day number 3 tests mask bit 8. Parameters are numbered from
    // 0, and only the first row is read.
    if (SQL_prepare_utf8(db,
                         "SELECT FeeData  FROM FeeData WHERE TollId = ? AND ( DayMask & ?  ) AND "
                         "(  ? BETWEEN Start_Time AND (End_Time-1) )AND ( Vehicle_type = ? )",
                         &st) == SQL_STATUS_OK &&
        SQL_bind_uint32(st, 0, toll_id) == SQL_STATUS_OK &&
        SQL_bind_uint32(st, 1, 1u << day) == SQL_STATUS_OK &&
        SQL_bind_uint32(st, 2, minute) == SQL_STATUS_OK &&
        SQL_bind_uint32(st, 3, cfg->vehicle) == SQL_STATUS_OK && SQL_step(st) == SQL_STATUS_ROW)
    {
        *fee = SQL_read_uint32(st, 0);
        *currency = chosen.currency;
        status = MDB_STATUS_SUCCESS;
    }
    (void)SQL_finalize(&st);
    return status;
}
} // namespace

// The databases of a work area, each with its connection, in index order; status is that of
// the first whose metadata could not be read (the others then closed).
struct MDB_dtf_db_list_type
{
    std::vector<std::pair<TollFeeDb, SQL_dbhndl_struct*>> dbs;
    int status = MDB_STATUS_SUCCESS;
};

void MDB_dtf_init_wa(MDB_dtf_wa_type* wa)
{
    // Frees nothing, so a work area in use has to be closed before it is initialized again.
    wa->list = nullptr;
}

int MDB_dtf_get_wa_fee(MDB_dtf_wa_type* wa, const MDB_rte_cfg_type* cfg, std::uint32_t toll_id,
                       const scposn_type* position, std::uint32_t* fee, std::uint16_t* currency)
{
    if (!cfg || !cfg->date || !cfg->time || !position)
        return MDB_STATUS_FAILURE;
    if (wa->list == nullptr)
    {
        auto* list = new (std::nothrow) MDB_dtf_db_list_type;
        if (list == nullptr)
            return MDB_STATUS_FAILURE;
        // Stored before loading, so a failed load is remembered: later calls return the same
        // status without reading the databases again, until the work area is closed.
        wa->list = list;
        std::uint32_t index = 0;
        // Index 0 lies below the registry's first index, 1. The walk ends at the first database
        // that fails, and that failure then holds for the whole work area.
        while (list->status == MDB_STATUS_SUCCESS &&
               SQL_get_next_db_by_class(SQL_DB_CLASS_TOLL_FEES, &index))
        {
            SQL_dbhndl_struct* db = nullptr;
            // The index has already moved on, so skipping cannot repeat the same database.
            if (!MDB_open_db_idx(index, &db))
                continue;
            TollFeeDb meta;
            list->status = TollFeeReadMeta(db, &meta);
            try
            {
                if (list->status == MDB_STATUS_SUCCESS)
                    list->dbs.emplace_back(meta, db);
            }
            catch (const std::bad_alloc&)
            {
                list->status = MDB_STATUS_FAILURE;
            }
            // This connection did not get into the list, so the clean-up after the loop would not
            // reach it.
            if (list->status != MDB_STATUS_SUCCESS)
                SQL_close(&db);
        }
        if (list->status != MDB_STATUS_SUCCESS)
        {
            for (auto& entry : list->dbs)
                SQL_close(&entry.second);
            // Emptied so that MDB_dtf_close_wa does not give the same connections back a second
            // time.
            list->dbs.clear();
        }
    }
    if (wa->list->status != MDB_STATUS_SUCCESS)
        return wa->list->status;
    const TollFeeMoment travel = TollFeeTravel(cfg);
    // The newest covering database over all of them, so that the answer does not depend on
    // the order in which the files were registered.
    const std::pair<TollFeeDb, SQL_dbhndl_struct*>* chosen = nullptr;
    // The strict comparison keeps the earlier entry, the one with the lower index, when two
    // databases were made in the same minute.
    for (const auto& entry : wa->list->dbs)
        if (TollFeeCovers(entry.first, travel, position) &&
            (chosen == nullptr || chosen->first.made < entry.first.made))
            chosen = &entry;
    // Without a covering database, *fee and *currency keep what the caller put there; a covered
    // toll without a matching row gives MDB_STATUS_NOTHING and the no-fee value instead.
    if (chosen == nullptr)
        return MDB_STATUS_SUCCESS;
    // Has to come before TollFeeQuery, which writes both outputs first thing.
    if (!fee || !currency)
        return MDB_STATUS_NOTHING;
    return TollFeeQuery(chosen->second, chosen->first, toll_id, cfg, fee, currency);
}

void MDB_dtf_close_wa(MDB_dtf_wa_type* wa)
{
    // Closing an unused work area, or closing one twice, does nothing, because the pointer is
    // reset below.
    if (wa->list == nullptr)
        return;
    for (auto& entry : wa->list->dbs)
        SQL_close(&entry.second);
    delete wa->list;
    wa->list = nullptr;
}

// Reads the metadata of the databases anew on each call; for many tolls, one work area kept across
// MDB_dtf_get_wa_fee calls avoids that.
int MDB_dtf_get_fee(const MDB_rte_cfg_type* cfg, std::uint32_t toll_id, const scposn_type* position,
                    std::uint32_t* fee, std::uint16_t* currency)
{
    MDB_dtf_wa_type wa;
    MDB_dtf_init_wa(&wa);
    const int status = MDB_dtf_get_wa_fee(&wa, cfg, toll_id, position, fee, currency);
    // Runs whatever the status, since a failed query can leave a list behind that has to be freed.
    MDB_dtf_close_wa(&wa);
    return status;
}
