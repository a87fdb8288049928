#include "UNT/MDB/sql/mdb_Sql.h"

#include "TST/tst_ScratchFolder.h"
#include "mdb_SqlTestDb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace
{
class SqlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mdbt::SqlTestExec(mPath, "CREATE TABLE t (a INTEGER PRIMARY KEY, b, c);"
                                 "CREATE INDEX i ON t (b);");
        ASSERT_EQ(SQL_open_utf8_real(mPath.c_str(), &mDb, SQL_OPEN_READ | SQL_OPEN_WRITE), 0);
    }
    void TearDown() override { SQL_close_real(&mDb); }

    // Runs the statement to its end, binding b and c to the two values first.
    SQL_status_type Insert(std::int64_t a, const char* b)
    {
        SQL_stmt_struct* insert = nullptr;
        EXPECT_EQ(SQL_prepare_utf8(mDb, "INSERT INTO t (a, b) VALUES (?, ?)", &insert), 0);
        SQL_bind_row_id(insert, 0, a);
        SQL_bind_text_utf8(insert, 1, b);
        const SQL_status_type status = SQL_step(insert);
        SQL_finalize(&insert);
        return status;
    }

    tst::ScratchFolder_t mFolder;
    std::filesystem::path mPath = mFolder.Path("t.db");
    SQL_dbhndl_struct* mDb = nullptr;
};

TEST_F(SqlTest, ParametersAndColumnsCountFromZero)
{
    EXPECT_EQ(Insert(7, "seven"), SQL_STATUS_DONE);
    EXPECT_EQ(Insert(7, "again"), SQL_STATUS_CONSTRAINT);
    SQL_stmt_struct* select = nullptr;
    ASSERT_EQ(SQL_prepare_utf8(mDb, "SELECT b, a FROM t WHERE a = ?", &select), 0);
    ASSERT_EQ(SQL_bind_sint32(select, 0, 7), 0);
    ASSERT_EQ(SQL_step(select), SQL_STATUS_ROW);
    EXPECT_STREQ(SQL_read_text_utf8(select, 0), "seven");
    EXPECT_EQ(SQL_read_sint32(select, 1), 7);
    EXPECT_EQ(SQL_step(select), SQL_STATUS_DONE);
    EXPECT_EQ(SQL_finalize(&select), 0);
    EXPECT_EQ(select, nullptr);
}

TEST_F(SqlTest, ValuesRoundTripAtTheirWidths)
{
    SQL_stmt_struct* insert = nullptr;
    ASSERT_EQ(SQL_prepare_utf8(mDb, "INSERT INTO t (a, b, c) VALUES (?, ?, ?)", &insert), 0);
    SQL_bind_row_id(insert, 0, 1);
    SQL_bind_uint32(insert, 1, 0xFFFFFFFFu);
    SQL_bind_uint64(insert, 2, 0x100000005ull);
    ASSERT_EQ(SQL_step(insert), SQL_STATUS_DONE);
    SQL_finalize(&insert);

    SQL_stmt_struct* select = nullptr;
    ASSERT_EQ(SQL_prepare_utf8(mDb, "SELECT b, c, 2.5, NULL FROM t", &select), 0);
    ASSERT_EQ(SQL_step(select), SQL_STATUS_ROW);
    EXPECT_EQ(SQL_read_sint64(select, 0), -1);
    EXPECT_EQ(SQL_read_uint32(select, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SQL_read_uint64(select, 1), 0x100000005ull);
    EXPECT_EQ(SQL_read_uint32(select, 1), 5u);
    EXPECT_EQ(SQL_read_float(select, 2), 2.5f);
    EXPECT_EQ(SQL_is_null(select, 3), 1);
    EXPECT_EQ(SQL_is_null(select, 0), 0);
    EXPECT_EQ(SQL_read_text_utf8(select, 3), nullptr);
    SQL_finalize(&select);
}

TEST_F(SqlTest, BlobsKeepTheirBytesAndAnEmptyOneReadsAsNull)
{
    SQL_stmt_struct* blobs = nullptr;
    ASSERT_EQ(SQL_prepare_utf8(mDb, "SELECT ?, ?", &blobs), 0);
    const char bytes[] = {'a', '\0', 'b'};
    ASSERT_EQ(SQL_bind_blob(blobs, 0, bytes, 3), 0);
    ASSERT_EQ(SQL_bind_blob(blobs, 1, bytes, 0), 0);
    ASSERT_EQ(SQL_step(blobs), SQL_STATUS_ROW);
    ASSERT_EQ(SQL_read_blob_len(blobs, 0), 3u);
    EXPECT_EQ(std::memcmp(SQL_read_blob(blobs, 0), bytes, 3), 0);
    EXPECT_EQ(SQL_read_blob(blobs, 1), nullptr);
    EXPECT_EQ(SQL_read_blob_len(blobs, 1), 0u);
    SQL_finalize(&blobs);
}

TEST_F(SqlTest, ResetClearsTheBindings)
{
    SQL_stmt_struct* echo = nullptr;
    ASSERT_EQ(SQL_prepare_utf8(mDb, "SELECT ?", &echo), 0);
    SQL_bind_float(echo, 0, 1.5f);
    ASSERT_EQ(SQL_step(echo), SQL_STATUS_ROW);
    EXPECT_EQ(SQL_read_float(echo, 0), 1.5f);
    EXPECT_EQ(SQL_reset(echo), 0);
    ASSERT_EQ(SQL_step(echo), SQL_STATUS_ROW);
    EXPECT_EQ(SQL_is_null(echo, 0), 1);
    SQL_finalize(&echo);
}

TEST_F(SqlTest, AFailedPrepareLeavesANullStatement)
{
    SQL_stmt_struct* statement = nullptr;
    EXPECT_EQ(SQL_prepare_utf8(mDb, "SELEC nothing", &statement), SQL_STATUS_ERROR);
    EXPECT_EQ(statement, nullptr);
    EXPECT_EQ(SQL_step(statement), SQL_STATUS_ERROR);
    EXPECT_EQ(SQL_reset(statement), SQL_STATUS_ERROR);
    EXPECT_EQ(SQL_bind_null(statement, 0), SQL_STATUS_ERROR);
    EXPECT_EQ(SQL_finalize(&statement), 0);
    EXPECT_EQ(SQL_prepare_utf8(nullptr, "SELECT 1", &statement), SQL_STATUS_ERROR);
}

TEST_F(SqlTest, CloseForgetsABorrowedHandleAndCloseRealClosesIt)
{
    SQL_dbhndl_struct* borrowed = mDb;
    EXPECT_EQ(SQL_close(&borrowed), 0);
    EXPECT_EQ(borrowed, nullptr);
    EXPECT_EQ(SQL_table_exists_utf8(mDb, "t"), 1);
    EXPECT_EQ(SQL_close_real(&mDb), 0);
    EXPECT_EQ(mDb, nullptr);
    EXPECT_EQ(SQL_close_real(&mDb), 0);
}

TEST_F(SqlTest, ExistenceTestsTellTablesIndexesAndColumnsApart)
{
    EXPECT_EQ(SQL_table_exists_utf8(mDb, "t"), 1);
    EXPECT_EQ(SQL_table_exists_utf8(mDb, "i"), 0);
    EXPECT_EQ(SQL_index_exists(mDb, "i"), 1);
    EXPECT_EQ(SQL_index_exists(mDb, "t"), 0);
    EXPECT_EQ(SQL_column_exists_utf8(mDb, "t", "b"), 1);
    EXPECT_EQ(SQL_column_exists_utf8(mDb, "t", "z"), 0);
    EXPECT_EQ(SQL_column_exists_utf8(mDb, "u", "b"), 0);
    EXPECT_EQ(SQL_table_exists_utf8(nullptr, "t"), 0);
}

TEST(SqlOpen, ModesAndWhatLiesAtThePath)
{
    const tst::ScratchFolder_t folder;
    const std::string missing = folder.Path("missing.db");
    SQL_dbhndl_struct* db = reinterpret_cast<SQL_dbhndl_struct*>(&db);
    EXPECT_EQ(SQL_open_utf8_real(missing.c_str(), &db, SQL_OPEN_READ), SQL_STATUS_ERROR);
    EXPECT_EQ(db, nullptr);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(SQL_db_exists_utf8(missing.c_str()), 0);

    ASSERT_EQ(SQL_open_utf8_real(missing.c_str(), &db, SQL_OPEN_WRITE | SQL_OPEN_CREATE), 0);
    EXPECT_NE(db, nullptr);
    SQL_close_real(&db);
    EXPECT_TRUE(std::filesystem::exists(missing));
    EXPECT_EQ(SQL_db_exists_utf8(missing.c_str()), 1);

    // Neither a folder nor a pipe is opened (a pipe would block until a writer came).
    const std::string pipe = folder.Path("pipe.db");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {folder.Path().string(), pipe})
    {
        EXPECT_EQ(SQL_open_utf8_real(path.c_str(), &db, SQL_OPEN_READ), SQL_STATUS_ERROR) << path;
        EXPECT_EQ(db, nullptr);
        EXPECT_EQ(SQL_db_exists_utf8(path.c_str()), 0);
    }
    // Nor a link: to a database, or to nothing, where a create would make the file it names.
    const std::string link = folder.Path("link.db");
    std::filesystem::create_symlink(missing, link);
    EXPECT_EQ(SQL_open_utf8_real(link.c_str(), &db, SQL_OPEN_READ), SQL_STATUS_ERROR);
    EXPECT_EQ(SQL_db_exists_utf8(link.c_str()), 0);
    const std::string dangling = folder.Path("dangling.db");
    std::filesystem::create_symlink(folder.Path("made.db"), dangling);
    EXPECT_EQ(SQL_open_utf8_real(dangling.c_str(), &db, SQL_OPEN_WRITE | SQL_OPEN_CREATE),
              SQL_STATUS_ERROR);
    EXPECT_EQ(db, nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("made.db")));
}
} // namespace
