/*
 * Records a drive by looking for a matching row first, then either raising its count or inserting
 * a new row. MDB_add_preferred_route has to run first, since the _id it returns is the route_id
 * that the two segment functions store and search by. Those two bind a look-up for their own form
 * of key and leave the rest to LearnedRecordSegment. New ids are one above the largest _id read
 * just before the insert, so nothing else may insert in between.
 */
#include "UNT/MDB/sql/mdb_LearnedRoutes.h"

#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/sidefiles/mdb_MapInfo.h"
#include "UNT/MDB/sql/mdb_Sql.h"

#include <initializer_list>

namespace
{
// A prepared statement finalized when it goes out of scope; null when it could not be prepared.
class LearnedStatement
{
public:
    LearnedStatement(SQL_dbhndl_struct* db, const char* sql)
    {
        if (SQL_prepare_utf8(db, sql, &mStatement) != SQL_STATUS_OK)
            (void)SQL_finalize(&mStatement);
    }
    ~LearnedStatement() { (void)SQL_finalize(&mStatement); }
    // A copy would hold the same handle, and both destructors would finalize it.
    LearnedStatement(const LearnedStatement&) = delete;
    LearnedStatement& operator=(const LearnedStatement&) = delete;

    explicit operator bool() const { return mStatement != nullptr; }
    SQL_stmt_struct* Get() const { return mStatement; }
    // Binds the values to parameters 0, 1, ... in order.
    bool Bind(std::initializer_list<std::uint32_t> values)
    {
        // Stops at the first bind that fails. Parameters past the end of the list stay unbound;
        // the route look-up binds its parameters 4 to 6 itself through Get().
        int parameter = 0;
        for (const std::uint32_t v : values)
            if (SQL_bind_uint32(mStatement, parameter++, v) != SQL_STATUS_OK)
                return false;
        return true;
    }
    // Runs a statement that returns no row: true when it ends done.
    bool RunToDone() { return SQL_step(mStatement) == SQL_STATUS_DONE; }

private:
    SQL_stmt_struct* mStatement = nullptr;
};

// The largest _id of the table (0 when empty); false when it cannot be read.
bool LearnedMaxId(SQL_dbhndl_struct* db, const char* sql, std::uint32_t* id)
{
    LearnedStatement max(db, sql);
    // MAX without GROUP BY gives one row even for an empty table, with NULL in it, so a missing
    // row means a failure.
    if (!max || SQL_step(max.Get()) != SQL_STATUS_ROW)
        return false;
    *id = SQL_is_null(max.Get(), 0) ? 0 : SQL_read_uint32(max.Get(), 0);
    return true;
}

// The segment recording once the look-up is prepared and bound.
int LearnedRecordSegment(SQL_dbhndl_struct* db, LearnedStatement& lookup,
                         std::initializer_list<std::uint32_t> insertValues, const char* insertSql)
{
    const SQL_status_type found = SQL_step(lookup.Get());
    if (found == SQL_STATUS_ROW)
    {
        // Both look-ups must select _id first and travel_count second, because the columns are
        // read by position.
        const std::uint32_t row = SQL_read_uint32(lookup.Get(), 0);
        const std::uint32_t count = SQL_read_uint32(lookup.Get(), 1);
        LearnedStatement update(db, "UPDATE route_segment SET travel_count=? WHERE _id = ?");
        return update && update.Bind({count + 1, row}) && update.RunToDone() ? 0 : 1;
    }
    // Any other status is an error. Inserting then could add a second row for a segment that
    // already has one.
    if (found != SQL_STATUS_DONE)
        return 1;
    std::uint32_t max = 0;
    if (!LearnedMaxId(db, "SELECT MAX(_id) FROM route_segment", &max))
        return 1;
    LearnedStatement insert(db, insertSql);
    if (!insert || !insert.Bind({max + 1}))
        return 1;
    // Parameter 0 took the new _id, so the values continue at 1, in the order of the question
    // marks in insertSql; the NULL and '1' literals there take no parameter.
    int parameter = 1;
    for (const std::uint32_t v : insertValues)
        if (SQL_bind_uint32(insert.Get(), parameter++, v) != SQL_STATUS_OK)
            return 1;
    return insert.RunToDone() ? 0 : 1;
}
} // namespace

std::int32_t MDB_add_preferred_route(SQL_dbhndl_struct** database, const scposn_type* start,
                                     const scposn_type* end, const date_type* start_date,
                                     const time_type* start_time, std::uint32_t minutes)
{
    if (!database || !*database || !start || !end || !start_date || !start_time)
        return -1;
    SQL_dbhndl_struct* db = *database;
    // Seconds since midnight: 07:30:00 gives 7 * 3600 + 30 * 60 = 27000.
    const auto tod = [](const time_type& t)
    { return static_cast<std::uint32_t>(t.hours * 3600 + t.minutes * 60 + t.seconds); };
    const std::uint32_t s = tod(*start_time);
    date_type endDate = *start_date;
    time_type endTime = *start_time;
    mdb_offset_date_time(&endDate, &endTime, minutes);
    const std::uint32_t e = tod(endTime);
    const std::uint32_t day = mdb_get_day_of_week(start_date);
    std::uint32_t internal = 0;
    mdb_cnvt_date_to_internal(start_date, &internal);
    const std::uint32_t last = internal + s;

    LearnedStatement lookup(db, "SELECT _id, start_tod,driven_count FROM route WHERE start_lat = ? "
                                "AND start_lon = ? AND end_lat = ? AND end_lon = ? AND start_tod  "
                                ">= ? AND start_tod <= ? AND day_of_week = ?");
    if (!lookup)
        return -1;
    // The end points must match exactly. Look-up and insert cast them the same way, so a negative
    // coordinate still finds its row. The lower time limit is bound signed: a start at 00:10:00
    // (600) gives -1200, where unsigned arithmetic would wrap to 4294966096 and match no row.
    if (!lookup.Bind({static_cast<std::uint32_t>(start->lat),
                      static_cast<std::uint32_t>(start->lon), static_cast<std::uint32_t>(end->lat),
                      static_cast<std::uint32_t>(end->lon)}) ||
        SQL_bind_sint32(lookup.Get(), 4, static_cast<std::int32_t>(s) - 1800) != SQL_STATUS_OK ||
        SQL_bind_uint32(lookup.Get(), 5, s + 1800) != SQL_STATUS_OK ||
        SQL_bind_uint32(lookup.Get(), 6, day) != SQL_STATUS_OK)
        return -1;
    const SQL_status_type found = SQL_step(lookup.Get());
    if (found == SQL_STATUS_ROW)
    {
        const std::uint32_t id = SQL_read_uint32(lookup.Get(), 0);
        const std::uint32_t old = SQL_read_uint32(lookup.Get(), 1);
        const std::uint32_t n = SQL_read_uint32(lookup.Get(), 2);
        // Running mean of the start time in whole seconds: old = 28800, n = 3 and s = 29400 give
        // 115800 / 4 = 28950. The end is stored as this new start plus the length of the present
        // drive, so e = 30600 becomes 30150, 1200 seconds after it.
        const std::uint32_t moved = (old * n + s) / (n + 1);
        LearnedStatement update(db, "UPDATE route SET start_tod=?,end_tod=?,driven_count=?,"
                                    "last_time = ? WHERE _id = ?");
        // An update that cannot be prepared records nothing: it fails like one that runs badly.
        const bool done =
            update && update.Bind({moved, e + moved - s, n + 1, last, id}) && update.RunToDone();
        return done ? static_cast<std::int32_t>(id) : -1;
    }
    if (found != SQL_STATUS_DONE)
        return -1;
    std::uint32_t max = 0;
    if (!LearnedMaxId(db, "SELECT MAX(_id) FROM route", &max))
        return -1;
    // Values go in by position, so the bind order must follow the columns of the table: id, start
    // and end seconds, four coordinates, weekday, last time.
    LearnedStatement insert(db, "INSERT INTO route VALUES(?,?,?,?,?,?,?,?,?,'1')");
    const bool done =
        insert &&
        insert.Bind({max + 1, s, e, static_cast<std::uint32_t>(start->lat),
                     static_cast<std::uint32_t>(start->lon), static_cast<std::uint32_t>(end->lat),
                     static_cast<std::uint32_t>(end->lon), day, last}) &&
        insert.RunToDone();
    return done ? static_cast<std::int32_t>(max + 1) : -1;
}

// The high word carries the direction, so one road driven both ways gets two rows. The position is
// not part of the key: it is stored with the first use, and later uses only raise the count. The
// caller must rule out a route_id of -1, which is not tested here.
int MDB_add_preferred_ssid_segment(SQL_dbhndl_struct** database, MDB_ssid_direction_type key,
                                   const scposn_type* position, std::int32_t route_id)
{
    if (!database || !*database || !position)
        return 1;
    LearnedStatement lookup(*database, "SELECT _id,travel_count FROM route_segment WHERE route_id "
                                       "= ? AND low_ssid = ? AND high_ssid_dir = ? ");
    if (!lookup ||
        !lookup.Bind({static_cast<std::uint32_t>(route_id), key.low_ssid, key.high_ssid_dir}))
        return 1;
    return LearnedRecordSegment(
        *database, lookup,
        {static_cast<std::uint32_t>(route_id), static_cast<std::uint32_t>(position->lat),
         static_cast<std::uint32_t>(position->lon), key.low_ssid, key.high_ssid_dir},
        "INSERT INTO route_segment VALUES(?,?,NULL,NULL,'1',?,?,?,?)");
}

// from_node_id is part of the key, so the same link reached from another node is counted in a row
// of its own.
int MDB_add_preferred_node_link_segment(SQL_dbhndl_struct** database, std::uint32_t map_id,
                                        std::uint32_t node_id, std::uint32_t from_node_id,
                                        std::uint32_t link_id, const scposn_type* position,
                                        std::int32_t route_id)
{
    if (!database || !*database || !position)
        return 1;
    LearnedStatement lookup(*database,
                            "SELECT _id,travel_count FROM route_segment WHERE route_id = ? AND "
                            "map_id = ? AND node_id = ? AND from_node_id = ? AND link_id = ? ");
    if (!lookup || !lookup.Bind({static_cast<std::uint32_t>(route_id), map_id, node_id,
                                 from_node_id, link_id}))
        return 1;
    return LearnedRecordSegment(
        *database, lookup,
        {static_cast<std::uint32_t>(route_id), static_cast<std::uint32_t>(position->lat),
         static_cast<std::uint32_t>(position->lon), map_id, node_id, from_node_id, link_id},
        "INSERT INTO route_segment VALUES(?,?,NULL,NULL,'1',?,?,?,?,?,?)");
}
