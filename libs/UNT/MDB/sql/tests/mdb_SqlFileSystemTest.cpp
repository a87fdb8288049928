#include "UNT/MDB/sql/mdb_SqlFileSystem.h"

#include "GLO/glo_Exception.h"
#include "TST/tst_ScratchFolder.h"
#include "mdb_SqlTestDb.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using mdb::SqlFile_t;
using mdb::SqlFileCollection_t;
using mdb::SqlFileSystem_t;
using FilePtr_t = boost::shared_ptr<SqlFile_t>;

class SqlFileSystemTest : public ::testing::Test
{
protected:
    // An open file of the class.
    FilePtr_t File(const std::string& name, std::uint32_t databaseClass)
    {
        const std::string path = mFolder.Path(name);
        mdbt::SqlTestExec(path, mdbt::SqlTestMetadata(databaseClass, name));
        auto file = boost::make_shared<SqlFile_t>(path.c_str());
        EXPECT_TRUE(file->Open(SQL_OPEN_READ));
        return file;
    }

    static std::vector<FilePtr_t> Files(const SqlFileCollection_t& collection)
    {
        return std::vector<FilePtr_t>(collection.begin(), collection.end());
    }

    tst::ScratchFolder_t mFolder;
    SqlFileSystem_t mRegistry;
};

TEST_F(SqlFileSystemTest, IndexesStartAtOneAndAreNeverReused)
{
    const FilePtr_t a = File("a.db", 13), b = File("b.db", 13), c = File("c.db", 13);
    mRegistry.AddFile(a);
    mRegistry.AddFile(b);
    mRegistry.RemoveFile(a);
    mRegistry.AddFile(c);
    EXPECT_FALSE(mRegistry.GetFileAtDbIndex(0));
    EXPECT_FALSE(mRegistry.GetFileAtDbIndex(1));
    EXPECT_EQ(mRegistry.GetFileAtDbIndex(2), b);
    EXPECT_EQ(mRegistry.GetFileAtDbIndex(3), c);
    EXPECT_EQ(mRegistry.GetNumFiles(), 2u);
    mRegistry.RemoveAllFiles();
    EXPECT_EQ(mRegistry.GetNumFiles(), 0u);
    mRegistry.AddFile(a);
    EXPECT_EQ(mRegistry.GetFileAtDbIndex(4), a);
}

TEST_F(SqlFileSystemTest, APathDifferingOnlyInCaseIsIgnored)
{
    const FilePtr_t lower = File("trails.db", 13), upper = File("TRAILS.db", 13);
    const auto collection = boost::make_shared<SqlFileCollection_t>(13);
    mRegistry.RegisterFileCollection(collection);
    mRegistry.AddFile(lower);
    mRegistry.AddFile(upper);
    mRegistry.AddFile(lower);
    EXPECT_EQ(mRegistry.GetNumFiles(), 1u);
    EXPECT_EQ(Files(*collection), std::vector<FilePtr_t>{lower});
    EXPECT_EQ(mRegistry.begin()->second, lower);
    // Removing the ignored one, which was never added, changes nothing.
    mRegistry.RemoveFile(upper);
    EXPECT_EQ(mRegistry.GetNumFiles(), 1u);
    EXPECT_EQ(collection->size(), 1u);
}

TEST_F(SqlFileSystemTest, CollectionsHoldTheirClassWhetherRegisteredEarlyOrLate)
{
    const auto early = boost::make_shared<SqlFileCollection_t>(13);
    mRegistry.RegisterFileCollection(early);
    const FilePtr_t t1 = File("t1.db", 13), r = File("r.db", 6), t2 = File("t2.db", 13),
                    t3 = File("t3.db", 13);
    for (const FilePtr_t& file : {t1, r, t2, t3})
        mRegistry.AddFile(file);
    EXPECT_EQ(Files(*early), (std::vector<FilePtr_t>{t1, t2, t3}));

    const auto late = boost::make_shared<SqlFileCollection_t>(13);
    SqlFileSystem_t other;
    for (const FilePtr_t& file : {t3, r, t1, t2})
        other.AddFile(file);
    late->add_file(t1);
    other.RegisterFileCollection(late);
    EXPECT_EQ(Files(*late), (std::vector<FilePtr_t>{t3, t1, t2}));

    mRegistry.RemoveFile(t2);
    EXPECT_EQ(Files(*early), (std::vector<FilePtr_t>{t1, t3}));
}

TEST_F(SqlFileSystemTest, AFileOfAnotherClassOrAClosedFileIsRefused)
{
    SqlFileCollection_t trails(13);
    const FilePtr_t routes = File("r.db", 6);
    try
    {
        trails.add_file(routes);
        ADD_FAILURE() << "no exception";
    }
    catch (const glo::Exception_t& e)
    {
        EXPECT_STREQ(e.what(), "Tried to add database file to collection that was not the "
                               "correct class type for the collection");
    }
    EXPECT_EQ(trails.size(), 0u);
    routes->Close();
    EXPECT_THROW(mRegistry.AddFile(routes), glo::Exception_t);
    EXPECT_EQ(mRegistry.GetNumFiles(), 0u);
}

TEST(SqlFileNames, EqualIgnoringAsciiCaseOnly)
{
    EXPECT_TRUE(OMAP_Utils::fileNamesEqual("/Maps/Trails.DB", "/maps/trails.db"));
    EXPECT_FALSE(OMAP_Utils::fileNamesEqual("/maps/trails.db", "/maps/trails.db "));
    EXPECT_FALSE(
        OMAP_Utils::fileNamesEqual("/maps/\xC3\x89t\xC3\xA9.db", "/maps/\xC3\xA9t\xC3\xA9.db"));
}
} // namespace
