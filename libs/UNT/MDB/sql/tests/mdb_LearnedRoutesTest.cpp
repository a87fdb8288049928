/*
 * Records drives and road segments into scratch learned-routes databases and compares the stored
 * rows with values worked out by hand. A test first calls Make, which creates the file and sets
 * the handle that the recording calls use, then records through Drive or the segment functions and
 * reads the tables back with Rows. Repeated recordings must update a row, different ones must add
 * a row, and a failed one must be reported as such.
 */
#include "UNT/MDB/sql/mdb_LearnedRoutes.h"

#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/sidefiles/mdb_MapInfo.h"
#include "UNT/MDB/sql/mdb_SqlFile.h"

#include "TST/tst_ScratchFolder.h"
#include "mdb_LearnedRoutesTestDb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A learned-routes database of the given form in a scratch folder, open for writing.
class LearnedRoutes : public ::testing::Test
{
protected:
    // Each call makes a new numbered file, so one test can switch between the two schema forms. A
    // given script replaces the schema, and nodeLinkForm then has no effect.
    void Make(bool nodeLinkForm, std::uint8_t mode = SQL_OPEN_READ | SQL_OPEN_WRITE,
              const std::string& script = "")
    {
        const std::string path = mFolder.Path("learned" + std::to_string(++mMade) + ".db");
        mdbt::SqlTestExec(path, script.empty() ? mdbt::LearnedTestSchema(nodeLinkForm) : script);
        mFile = std::make_unique<mdb::SqlFile_t>(path.c_str());
        ASSERT_TRUE(mFile->Open(mode));
        mDb = mFile->DatabaseHandle();
    }
    // Both end points are fixed, so whether two drives match depends only on their time and date.
    // The result is the route's row id, or -1.
    std::int32_t Drive(const time_type& start, std::uint32_t minutes,
                       date_type date = {12, 18, 2026})
    {
        return MDB_add_preferred_route(&mDb, &mFrom, &mTo, &date, &start, minutes);
    }
    // The rows of a query, each column read as a signed 64-bit text.
    std::vector<std::vector<std::int64_t>> Rows(const char* sql)
    {
        std::vector<std::vector<std::int64_t>> rows;
        SQL_stmt_struct* st = nullptr;
        EXPECT_EQ(SQL_prepare_utf8(mDb, sql, &st), SQL_STATUS_OK) << sql;
        while (SQL_step(st) == SQL_STATUS_ROW)
        {
            std::vector<std::int64_t> row;
            // A row ends at its first null column, so a query must not select a nullable column
            // before one the test compares.
            for (int c = 0; c < 10 && !SQL_is_null(st, c); ++c)
                row.push_back(SQL_read_sint64(st, c));
            rows.push_back(row);
        }
        (void)SQL_finalize(&st);
        return rows;
    }

    // Members are destroyed in reverse order, so the database file object goes before the folder
    // that contains its file.
    tst::ScratchFolder_t mFolder;
    int mMade = 0;
    std::unique_ptr<mdb::SqlFile_t> mFile;
    SQL_dbhndl_struct* mDb = nullptr;
    scposn_type mFrom{100, -200};
    scposn_type mTo{-300, 400};
};
} // namespace

TEST_F(LearnedRoutes, DrivesWithinHalfAnHourOfEachOtherShareARoute)
{
    Make(false);
    // Friday 2026-12-18: day of the week 6.
    EXPECT_EQ(Drive({8, 0, 0}, 30), 1);
    // 08:00 is 8 * 3600 = 28800 s, and 30 minutes later is 30600.
    EXPECT_EQ(Rows("SELECT _id, start_tod, end_tod, day_of_week, driven_count FROM route"),
              (std::vector<std::vector<std::int64_t>>{{1, 28800, 30600, 6, 1}}));
    std::uint32_t internal = 0;
    const date_type date{12, 18, 2026};
    mdb_cnvt_date_to_internal(&date, &internal);
    EXPECT_EQ(Rows("SELECT last_time FROM route")[0][0], std::int64_t{internal} + 28800);

    // 29 minutes later matches; 31 minutes later does not; another weekday does not.
    EXPECT_EQ(Drive({8, 29, 0}, 30), 1);
    // The match is against the stored start, which the second drive has averaged to (28800 +
    // 30540) / 2 = 29670. 09:01 is 32460, 2790 s away and so beyond the 1800 s of half an hour.
    EXPECT_EQ(Drive({9, 1, 0}, 30), 2);
    // 08:00 is only 870 s from the stored start, so the weekday alone makes this a new route.
    EXPECT_EQ(Drive({8, 0, 0}, 30, {12, 19, 2026}), 3);
    EXPECT_EQ(Rows("SELECT _id, driven_count FROM route ORDER BY _id"),
              (std::vector<std::vector<std::int64_t>>{{1, 2}, {2, 1}, {3, 1}}));
}

TEST_F(LearnedRoutes, RepeatedDriveAveragesTheStartAndShiftsTheEnd)
{
    Make(false);
    // Row 5 has the fixture's end points and weekday and a count of 3, which gives the old start
    // three times the weight of the new one.
    mdbt::SqlTestExec(mFile->FilePath(),
                      "INSERT INTO route VALUES (5, 28800, 30000, 100, -200, -300, 400, 6, 0, 3);");
    // Starting at 30000 s (08:20:00) for 25 minutes: ends at 31500 s.
    EXPECT_EQ(Drive({8, 20, 0}, 25), 5);
    // Start: (3 * 28800 + 30000) / 4 = 29100. The new end 31500 moves back by the same 900 s as
    // the new start, to 30600, so the row takes over the latest drive's length of 1500 s.
    EXPECT_EQ(Rows("SELECT start_tod, end_tod, driven_count FROM route"),
              (std::vector<std::vector<std::int64_t>>{{29100, 31500 - 900, 4}}));
}

TEST_F(LearnedRoutes, DriveAcrossMidnightKeepsTheStartDay)
{
    Make(false);
    EXPECT_EQ(Drive({23, 50, 0}, 20), 1);
    // 85800 + 1200 = 87000, less the day's 86400, is 600. The day remains Friday's 6.
    EXPECT_EQ(Rows("SELECT start_tod, end_tod, day_of_week FROM route"),
              (std::vector<std::vector<std::int64_t>>{{85800, 600, 6}}));
}

TEST_F(LearnedRoutes, SegmentRecordedTwiceCountsTwiceInBothForms)
{
    const scposn_type at{10, 20};
    Make(false);
    // A direction bit stores the high word as a negative number.
    const MDB_ssid_direction_type key{7, 0x80000003};
    EXPECT_EQ(MDB_add_preferred_ssid_segment(&mDb, key, &at, 1), 0);
    EXPECT_EQ(MDB_add_preferred_ssid_segment(&mDb, key, &at, 1), 0);
    // The same segment without the direction bit is a different key and gets its own row.
    EXPECT_EQ(MDB_add_preferred_ssid_segment(&mDb, {7, 3}, &at, 1), 0);
    EXPECT_EQ(Rows("SELECT _id, route_id, travel_count, posn_lat, posn_lon, low_ssid,"
                   " high_ssid_dir FROM route_segment ORDER BY _id"),
              (std::vector<std::vector<std::int64_t>>{{1, 1, 2, 10, 20, 7, -0x7FFFFFFD},
                                                      {2, 1, 1, 10, 20, 7, 3}}));

    Make(true);
    EXPECT_EQ(MDB_add_preferred_node_link_segment(&mDb, 0xFFFFFFF0, 4, 5, 6, &at, 2), 0);
    EXPECT_EQ(MDB_add_preferred_node_link_segment(&mDb, 0xFFFFFFF0, 4, 5, 6, &at, 2), 0);
    // The same link under another route is counted separately.
    EXPECT_EQ(MDB_add_preferred_node_link_segment(&mDb, 0xFFFFFFF0, 4, 5, 6, &at, 3), 0);
    // The map id 0xFFFFFFF0 is stored as a signed 32-bit value and reads back as -16.
    EXPECT_EQ(
        Rows("SELECT _id, route_id, travel_count, map_id, node_id, from_node_id, link_id"
             " FROM route_segment ORDER BY _id"),
        (std::vector<std::vector<std::int64_t>>{{1, 2, 2, -16, 4, 5, 6}, {2, 3, 1, -16, 4, 5, 6}}));
}

TEST_F(LearnedRoutes, NothingRecordedIsNeverReportedAsRecorded)
{
    const scposn_type at{10, 20};
    const time_type start{8, 0, 0};
    const date_type date{12, 18, 2026};
    SQL_dbhndl_struct* none = nullptr;
    // A null pointer to the handle and a pointer to a null handle must both fail.
    EXPECT_EQ(MDB_add_preferred_route(nullptr, &mFrom, &mTo, &date, &start, 5), -1);
    EXPECT_EQ(MDB_add_preferred_route(&none, &mFrom, &mTo, &date, &start, 5), -1);
    EXPECT_EQ(MDB_add_preferred_ssid_segment(&none, {1, 2}, &at, 1), 1);
    EXPECT_EQ(MDB_add_preferred_node_link_segment(&none, 1, 2, 3, 4, &at, 1), 1);

    // Read-only: neither inserts nor updates end done.
    Make(false, SQL_OPEN_READ,
         mdbt::LearnedTestSchema(false) +
             "INSERT INTO route VALUES (1, 28800, 30000, 100, -200, -300, 400, 6, 0, 1);"
             "INSERT INTO route_segment VALUES (1, 1, NULL, NULL, 1, 0, 0, 1, 2);");
    EXPECT_EQ(Drive({8, 0, 0}, 5), -1);
    EXPECT_EQ(Drive({12, 0, 0}, 5), -1);
    EXPECT_EQ(MDB_add_preferred_ssid_segment(&mDb, {1, 2}, &at, 1), 1);
    EXPECT_EQ(MDB_add_preferred_ssid_segment(&mDb, {1, 3}, &at, 1), 1);

    // Statements that cannot be prepared (no such tables) record nothing and say so.
    Make(false, SQL_OPEN_READ | SQL_OPEN_WRITE, mdbt::SqlTestMetadata(6, "PN"));
    EXPECT_EQ(Drive({8, 0, 0}, 5), -1);
    EXPECT_EQ(MDB_add_preferred_ssid_segment(&mDb, {1, 2}, &at, 1), 1);
    EXPECT_EQ(MDB_add_preferred_node_link_segment(&mDb, 1, 2, 3, 4, &at, 1), 1);
}
