#include "UNT/MDB/sql/mdb_SqlLookup.h"

#include "TST/tst_ScratchFolder.h"
#include "mdb_SqlTestDb.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
class SqlLookupTest : public ::testing::Test
{
protected:
    boost::shared_ptr<mdb::SqlFile_t> Add(const std::string& name, std::uint32_t databaseClass)
    {
        const std::string path = mFolder.Path(name);
        mdbt::SqlTestExec(path, mdbt::SqlTestMetadata(databaseClass, "PN-" + name));
        return mScope.Add(path);
    }

    std::vector<std::uint32_t> Walk(int databaseClass)
    {
        std::vector<std::uint32_t> found;
        std::uint32_t index = 0;
        while (databaseClass < 0 ? SQL_get_next_db_idx(&index)
                                 : SQL_get_next_db_by_class(databaseClass, &index))
            found.push_back(index);
        EXPECT_EQ(index, found.empty() ? 0 : found.back());
        return found;
    }

    tst::ScratchFolder_t mFolder;
    mdbt::SqlTestRegistryScope_t mScope;
};

TEST_F(SqlLookupTest, WalksByIndexAndByClass)
{
    mScope.Registry().RegisterFileCollection(boost::make_shared<mdb::SqlFileCollection_t>(13));
    Add("t1.db", 13);
    Add("r.db", 6);
    Add("t2.db", 13);
    EXPECT_EQ(Walk(13), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(Walk(-1), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(Walk(12), std::vector<std::uint32_t>{});

    std::uint32_t count = 99;
    EXPECT_EQ(SQL_get_num_db_by_class(13, &count), 1);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(SQL_get_num_db_by_class(6, &count), 1);
    EXPECT_EQ(count, 0u);

    std::uint32_t databaseClass = 0;
    EXPECT_EQ(SQL_get_db_class(2, &databaseClass), 1);
    EXPECT_EQ(databaseClass, 6u);
    databaseClass = 77;
    EXPECT_EQ(SQL_get_db_class(0, &databaseClass), 0);
    EXPECT_EQ(SQL_get_db_class(4, &databaseClass), 0);
    EXPECT_EQ(databaseClass, 77u);
}

TEST_F(SqlLookupTest, TextsCopyOnlyWhatFits)
{
    const auto file = Add("t.db", 13);
    const std::string path = file->FilePath();
    std::uint32_t length = 0;
    ASSERT_EQ(SQL_get_db_file_path_len_utf8(1, &length), 1);
    EXPECT_EQ(length, path.size() + 1);
    std::vector<char> destination(length + 2, '#');
    EXPECT_EQ(SQL_get_db_file_path_utf8(1, destination.data(), length - 1), 0);
    EXPECT_EQ(destination[0], '#');
    ASSERT_EQ(SQL_get_db_file_path_utf8(1, destination.data(), length), 1);
    EXPECT_STREQ(destination.data(), path.c_str());

    ASSERT_EQ(SQL_get_db_copyright_len_utf8(1, &length), 1);
    EXPECT_EQ(length, std::strlen("(c) Orvelt"));
    std::string copyright(length + 2, '#');
    ASSERT_EQ(SQL_get_db_copyright_utf8(1, copyright.data(), length), 1);
    EXPECT_EQ(copyright, "(c) Orvelt##");
    ASSERT_EQ(SQL_get_db_copyright_utf8(1, copyright.data(), length + 2), 1);
    EXPECT_EQ(copyright, std::string("(c) Orvelt\0\0", length + 2));

    ASSERT_EQ(SQL_get_db_description_len_utf8(1, &length), 1);
    std::string description(length + 1, '#');
    ASSERT_EQ(SQL_get_db_description_utf8(1, description.data(), length + 1), 1);
    EXPECT_STREQ(description.c_str(), "Trails of the test");
    char part[16];
    ASSERT_EQ(SQL_get_db_part_number_utf8(1, part, sizeof part), 1);
    EXPECT_STREQ(part, "PN-t.db");

    EXPECT_EQ(SQL_get_db_file_path_len_utf8(2, &length), 0);
    EXPECT_EQ(SQL_get_db_copyright_utf8(2, part, sizeof part), 0);
    EXPECT_EQ(SQL_get_db_version(1, &length), 0);
    EXPECT_EQ(SQL_get_db_schema_version(1, &length), 0);
    EXPECT_EQ(SQL_get_db_by_part_utf8("PN-t.db", &length), 0);
}

TEST_F(SqlLookupTest, BorrowsConnectionsByExactPathOrIndex)
{
    const auto file = Add("Trails.db", 13);
    SQL_dbhndl_struct* db = nullptr;
    ASSERT_EQ(SQL_open_utf8(file->FilePath().c_str(), &db), 0);
    EXPECT_EQ(db, file->DatabaseHandle());

    std::string otherCase = file->FilePath();
    otherCase.replace(otherCase.size() - 9, 1, "t");
    SQL_dbhndl_struct* unchanged = reinterpret_cast<SQL_dbhndl_struct*>(&unchanged);
    EXPECT_EQ(SQL_open_utf8(otherCase.c_str(), &unchanged), SQL_STATUS_ERROR);
    EXPECT_EQ(unchanged, reinterpret_cast<SQL_dbhndl_struct*>(&unchanged));

    for (int borrower = 0; borrower < 2; ++borrower)
    {
        SQL_dbhndl_struct* borrowed = nullptr;
        ASSERT_EQ(MDB_open_db_idx(1, &borrowed), 1);
        EXPECT_EQ(SQL_table_exists_utf8(borrowed, "orvelt_metadata"), 1);
        EXPECT_EQ(SQL_close(&borrowed), 0);
        EXPECT_TRUE(file->IsOpen());
    }
    EXPECT_EQ(MDB_open_db_idx(0, &db), 0);
    EXPECT_EQ(MDB_open_db_idx(2, &db), 0);
}

TEST_F(SqlLookupTest, AFileItsOwnerClosedWithoutRemovingItCountsAsMissing)
{
    const auto file = Add("t.db", 13);
    const std::string path = file->FilePath();
    file->Close();
    std::uint32_t value = 7;
    EXPECT_EQ(SQL_get_db_class(1, &value), 0);
    EXPECT_EQ(SQL_get_next_db_by_class(13, &value), 0);
    EXPECT_EQ(value, 7u);
    SQL_dbhndl_struct* db = nullptr;
    EXPECT_EQ(MDB_open_db_idx(1, &db), 0);
    EXPECT_EQ(SQL_open_utf8(path.c_str(), &db), SQL_STATUS_ERROR);
    EXPECT_EQ(db, nullptr);
}

TEST(SqlLookupRegistry, EachThreadHasItsOwnUntilAProviderIsInstalled)
{
    const tst::ScratchFolder_t folder;
    const std::string path = folder.Path("t.db");
    mdbt::SqlTestExec(path, mdbt::SqlTestMetadata(13, "P"));
    auto file = boost::make_shared<mdb::SqlFile_t>(path.c_str());
    ASSERT_TRUE(file->Open(SQL_OPEN_READ));
    mdb::SqlFileSystem_t& mine = mdb::ThreadSqlFileSystem();
    mine.AddFile(file);

    std::size_t seenElsewhere = 99;
    std::thread([&seenElsewhere] { seenElsewhere = mdb::ThreadSqlFileSystem().GetNumFiles(); })
        .join();
    EXPECT_EQ(seenElsewhere, 0u);
    EXPECT_EQ(&mdb::ThreadSqlFileSystem(), &mine);
    std::uint32_t index = 0;
    EXPECT_EQ(SQL_get_next_db_idx(&index), 1);
    mine.RemoveFile(file);
}
} // namespace
