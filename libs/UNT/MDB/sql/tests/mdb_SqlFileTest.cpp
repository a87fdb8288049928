#include "UNT/MDB/sql/mdb_SqlFile.h"

#include "GLO/glo_Exception.h"
#include "TST/tst_ScratchFolder.h"
#include "mdb_SqlTestDb.h"

#include <gtest/gtest.h>

#include <string>

namespace mdb
{
// Reaches the file's private query builder.
struct SqlFileTestAccess_t
{
    static std::string Query(const std::string& table, const std::string& column)
    {
        std::string query = "previous";
        SqlFile_t::build_single_column_select_query(table, column, query);
        return query;
    }
};
} // namespace mdb

namespace
{
using mdb::SqlFile_t;

class SqlFileTest : public ::testing::Test
{
protected:
    std::string Make(const std::string& name, const std::string& script)
    {
        const std::string path = mFolder.Path(name);
        mdbt::SqlTestExec(path, script);
        return path;
    }

    tst::ScratchFolder_t mFolder;
};

TEST_F(SqlFileTest, OpenReadsTheFirstMetadataRow)
{
    SqlFile_t file(Make("trails.db", mdbt::SqlTestMetadata(13, "010-A") +
                                         "INSERT INTO orvelt_metadata VALUES"
                                         " (6, 1, 1, 'second', '', '', '');")
                       .c_str());
    ASSERT_TRUE(file.Open(SQL_OPEN_READ));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.DatabaseClass(), 13u);
    EXPECT_EQ(file.DataVersion(), 7u);
    EXPECT_EQ(file.SchemaVersion(), 2u);
    EXPECT_EQ(file.PartNumber(), "010-A");
    EXPECT_EQ(file.FileDescription(), "Trails of the test");
    EXPECT_EQ(file.Copyright(), "(c) Orvelt");
    EXPECT_EQ(file.TimestampStr(), "2026-12-18 06:00:00");
    EXPECT_NE(file.DatabaseHandle(), nullptr);
}

TEST_F(SqlFileTest, MissingMetadataLeavesZerosAndEmptyTexts)
{
    struct Case
    {
        const char* name;
        const char* script;
        std::uint32_t databaseClass;
    };
    const Case cases[] = {
        {"no table", "CREATE TABLE trails (id INTEGER);", 0},
        {"no row", "CREATE TABLE orvelt_metadata (database_class INTEGER, part_number TEXT);", 0},
        {"some columns, NULL text",
         "CREATE TABLE orvelt_metadata (database_class INTEGER, part_number TEXT);"
         "INSERT INTO orvelt_metadata VALUES (13, NULL);",
         13},
    };
    for (const Case& c : cases)
    {
        SqlFile_t file(Make(std::string(c.name) + ".db", c.script).c_str());
        ASSERT_TRUE(file.Open(SQL_OPEN_READ)) << c.name;
        EXPECT_EQ(file.DatabaseClass(), c.databaseClass) << c.name;
        EXPECT_EQ(file.DataVersion(), 0u) << c.name;
        EXPECT_EQ(file.PartNumber(), "") << c.name;
        EXPECT_EQ(file.TimestampStr(), "") << c.name;
        std::string untouched = "kept";
        EXPECT_FALSE(file.read_part_number(untouched)) << c.name;
        EXPECT_EQ(untouched, "kept") << c.name;
    }
}

TEST_F(SqlFileTest, OpenTwiceThrowsAndLeavesTheFileOpen)
{
    SqlFile_t file(Make("t.db", mdbt::SqlTestMetadata(13, "P")).c_str());
    ASSERT_TRUE(file.Open(SQL_OPEN_READ));
    EXPECT_THROW(file.Open(SQL_OPEN_READ), glo::Exception_t);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.PartNumber(), "P");
}

TEST_F(SqlFileTest, AClosedFileThrowsAndReopensAtItsPath)
{
    const std::string path = Make("t.db", mdbt::SqlTestMetadata(13, "P"));
    SqlFile_t file(path.c_str());
    EXPECT_THROW(file.FilePath(), glo::Exception_t);
    ASSERT_TRUE(file.Open(SQL_OPEN_READ));
    EXPECT_EQ(file.FilePath(), path);
    file.Close();
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    for (const auto& call :
         {+[](const SqlFile_t& f) { f.FilePath(); }, +[](const SqlFile_t& f) { f.DatabaseClass(); },
          +[](const SqlFile_t& f) { f.DatabaseHandle(); },
          +[](const SqlFile_t& f) { f.table_exists("trails"); }})
    {
        try
        {
            call(file);
            ADD_FAILURE() << "no exception";
        }
        catch (const glo::Exception_t& e)
        {
            EXPECT_STREQ(e.what(), "SQL file is not open!");
        }
    }
    ASSERT_TRUE(file.Open(SQL_OPEN_READ));
    EXPECT_EQ(file.DatabaseClass(), 13u);
}

TEST_F(SqlFileTest, AMissingFileDoesNotOpen)
{
    SqlFile_t file(mFolder.Path("missing.db").c_str());
    EXPECT_FALSE(file.Open(SQL_OPEN_READ));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(SqlFileTest, ATextFileOpensWithoutMetadataAndItsStatementsThrow)
{
    mFolder.Write("notes.db", std::string(600, 'x') + "\nnot a database\n");
    SqlFile_t file(mFolder.Path("notes.db").c_str());
    ASSERT_TRUE(file.Open(SQL_OPEN_READ));
    EXPECT_EQ(file.DatabaseClass(), 0u);
    EXPECT_EQ(file.PartNumber(), "");
    EXPECT_THROW(mdb::SqlStatement_t(file, "SELECT * FROM trails"), glo::Exception_t);
    std::uint32_t value = 5;
    EXPECT_THROW(file.read_uint32_field(SqlFile_t::orvelt_metadata_table_name,
                                        SqlFile_t::orvelt_metadata_version_column_name, value),
                 glo::Exception_t);
    EXPECT_FALSE(file.read_data_version(value));
    EXPECT_EQ(value, 5u);
}

TEST_F(SqlFileTest, QueriesNameOnlyMetadataColumnsQuoted)
{
    EXPECT_EQ(mdb::SqlFileTestAccess_t::Query("orvelt_metadata", "part_number"),
              "SELECT \"part_number\" FROM \"orvelt_metadata\"");
    for (const auto& [table, column] :
         {std::pair<std::string, std::string>{"orvelt_metadata", "x\" FROM sqlite_master --"},
          {"orvelt_metadata", "x"},
          {"trails", "part_number"}})
        EXPECT_THROW(mdb::SqlFileTestAccess_t::Query(table, column), glo::Exception_t) << column;

    SqlFile_t file(Make("t.db", mdbt::SqlTestMetadata(13, "P")).c_str());
    ASSERT_TRUE(file.Open(SQL_OPEN_READ));
    std::string text = "kept";
    EXPECT_THROW(file.read_text_field("orvelt_metadata", "part_number\"", text), glo::Exception_t);
    EXPECT_EQ(text, "kept");
    ASSERT_TRUE(file.read_text_field("orvelt_metadata", "part_number", text));
    EXPECT_EQ(text, "P");
}
} // namespace
