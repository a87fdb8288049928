// Maps database handles and our own databases over a folder and an IMG image: sharing and
// deletion, the work area's owner, the file lists, name confinement and copies out.
#include "MPL/host/mpl_MapsDatabase.h"
#include "MPL/core/mpl_MapWorkArea.h"
#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_ImgMapsDatabase.h"

#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"

#include "FIL/fil_Exception.h"
#include "MPL/host/mpl_HostFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Tells when it is deleted.
class DatabaseTestCounted_t : public mpl::FolderMapsDatabase_t
{
public:
    // The flag is held by reference and written in the destructor, so the caller's bool must
    // outlive the database.
    DatabaseTestCounted_t(const std::wstring& folder, bool& deleted)
        : mpl::FolderMapsDatabase_t(folder), mDeleted(deleted)
    {
    }
    ~DatabaseTestCounted_t() override { mDeleted = true; }

private:
    bool& mDeleted;
};

TEST(MapsDatabaseHandle, SharesItsDatabaseAndDeletesItWithTheLastHandle)
{
    tst::ScratchFolder_t folder;
    EXPECT_FALSE(mpl::MapsDatabase_t().IsOpen());

    bool deleted = false;
    {
        mpl::MapsDatabase_t first(new DatabaseTestCounted_t(folder.W(), deleted));
        EXPECT_TRUE(first.IsOpen());
        // With a single handle, an assignment that released the old database before taking the new
        // one would delete it here.
        first = *&first;
        EXPECT_FALSE(deleted);
        mpl::MapsDatabase_t second(first);
        // Both handles already share this database; assigning one to the other must leave the
        // count of owners right.
        first = second;
        EXPECT_FALSE(deleted);
        // Assigning an empty handle gives up first's share, and second alone keeps the database
        // alive until the block ends.
        first = mpl::MapsDatabase_t();
        EXPECT_FALSE(deleted);
        EXPECT_EQ(second.Path(), folder.W());
    }
    EXPECT_TRUE(deleted);

    deleted = false;
    mpl::MapsDatabase_t kept(new DatabaseTestCounted_t(folder.W(), deleted));
    // Here the handle is the sole owner, so the old database goes at the assignment itself, not
    // when kept leaves scope.
    kept = mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(folder.W()));
    EXPECT_TRUE(deleted);
}

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(MapsDatabaseHandleDeathTest, AnEmptyHandleHaltsOnUse)
{
    // The threadsafe style starts the test program anew for the child process instead of carrying
    // on from a fork. The empty pattern below accepts whatever the dying process prints.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)mpl::MapsDatabase_t().FindAllFiles(), "");
}

int gDatabaseTestCloses = 0;
// Stands in for the close hook: it counts the calls and closes nothing.
int DatabaseTestClose(MDB_file_hndl_type*)
{
    ++gDatabaseTestCloses;
    return 1;
}

TEST(MapWorkArea, OneNeverUsedIsResetWithoutClosingAMap)
{
    mpl::InstallHostFileHooks();
    // The host's hooks are installed first, so the saved table is the working one; the copy
    // differs from it in fclose alone.
    const MDB_host_hooks_type saved = MDB_get_host_hooks();
    MDB_host_hooks_type counting = saved;
    counting.fclose = DatabaseTestClose;
    MDB_set_host_hooks(&counting);
    {
        // The inner block destroys the work area while the counting hook is still set. Were the
        // hooks restored first, a close made by the destructor would go uncounted.
        glo::SmartPtr_t<mpl::MapWorkArea_t> area(new mpl::MapWorkArea_t());
        EXPECT_FALSE(area->IsOpen());
    }
    // The hooks are shared by the whole process, so later tests need the saved ones back.
    MDB_set_host_hooks(&saved);
    EXPECT_EQ(gDatabaseTestCloses, 0);
}

// Chosen for the listings: map 00000002 has two subfiles and must be listed once, 00000003 has
// nothing but an OMP file and still counts as a map, and README.TXT belongs to none of the kinds.
const mplt::DatabaseFiles_t gcDatabaseTestFiles = {
    {"00000002.TRE", {1, 2, 3}}, {"00000002.RGN", {4}},    {"00000001.TRE", {5, 6}},
    {"00000003.OMP", {7}},       {"FAMILY.MDR", {8, 9}},   {"FAMILY.SRT", {10}},
    {"OTHER.SRT", {11}},         {"README.TXT", {12, 13}},
};

// The same files in a folder and in an image.
class MapsDatabaseKinds : public ::testing::TestWithParam<bool>
{
protected:
    // Writes both forms for every test and opens one: the image when the parameter is true, the
    // folder when false. The file secret.txt lies beside the maps folder, outside the database, as
    // a target for names that try to leave it.
    MapsDatabaseKinds()
    {
        for (const auto& [name, bytes] : gcDatabaseTestFiles)
            folder.Write("maps/" + name, std::string(bytes.begin(), bytes.end()));
        folder.Write("secret.txt", "secret");
        mplt::WriteImageFile(folder.Path("maps.img"), gcDatabaseTestFiles);
        database =
            GetParam()
                ? mpl::MapsDatabase_t(mpl::ImgMapsDatabase_t::OpenImage(folder.W("maps.img")))
                : mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(folder.W("maps")));
    }

    std::vector<std::uint8_t> Contents(const std::wstring& name) const
    {
        glo::SmartPtr_t<fil::FileIntf_t> file = database.OpenFile(name);
        std::vector<std::uint8_t> bytes(file->Size());
        file->Read(bytes.data(), bytes.size());
        return bytes;
    }

    // Members are destroyed in reverse order, so the database is gone before the folder its files
    // lie in. Keep this order.
    tst::ScratchFolder_t folder;
    mpl::MapsDatabase_t database;
};

TEST_P(MapsDatabaseKinds, ListsItsFilesSortedByKind)
{
    using Names_t = std::vector<std::wstring>;
    EXPECT_EQ(database.FindAllFiles(),
              (Names_t{L"00000001.TRE", L"00000002.RGN", L"00000002.TRE", L"00000003.OMP",
                       L"FAMILY.MDR", L"FAMILY.SRT", L"OTHER.SRT", L"README.TXT"}));
    // Eight files give three maps: the extension is dropped and the two 00000002 entries become
    // one.
    EXPECT_EQ(database.FindAllMaps(), (Names_t{L"00000001", L"00000002", L"00000003"}));
    EXPECT_EQ(database.FindAllDirectories(), Names_t{L"FAMILY.MDR"});
    EXPECT_EQ(database.FindAllSort(), (Names_t{L"FAMILY.SRT", L"OTHER.SRT"}));
    EXPECT_TRUE(database.CompressedMaps());
    EXPECT_TRUE(database.IsOpen());
}

TEST_P(MapsDatabaseKinds, OpensOnlyItsOwnFiles)
{
    EXPECT_EQ(Contents(L"00000002.TRE"), (std::vector<std::uint8_t>{1, 2, 3}));
    // Names count from the database itself, so even FAMILY.MDR is refused when written with its
    // folder. The last name has a null character inside; its length of 3 is given because the text
    // would otherwise end after the A.
    const std::vector<std::wstring> refused = {
        L"../secret.txt",   L"secret.txt",           L"/etc/passwd", L"", L"..",
        L"maps/FAMILY.MDR", std::wstring(L"A\0B", 3)};
    for (const std::wstring& name : refused)
    {
        EXPECT_FALSE(database.FileExists(name));
        EXPECT_THROW(database.OpenFile(name), fil::FileNotFound_t);
    }
}

TEST_P(MapsDatabaseKinds, ExtractsAndCopiesFiles)
{
    database.ExtractFile(L"FAMILY.MDR", folder.W("out.mdr"));
    EXPECT_EQ(folder.Read("out.mdr"), std::string("\x08\x09"));
    EXPECT_THROW(database.ExtractFile(L"NONE", folder.W("none")), fil::FileNotFound_t);

    glo::SmartPtr_t<dsk::Media_t> medium(new dsk::MemoryMedia_t());
    // The geometry's three figures multiply to 1024, the size given to the partition below, which
    // thus fills the disk.
    glo::SmartPtr_t<dsk::Disk_t> disk(
        new dsk::Disk_t(medium, 8, dsk::Geometry_t(4, 16, 16), false));
    dsk::Partition_t& partition =
        disk->CreatePartition(L"COPY", dsk::PartitionParams_t(1024), true);
    partition.FormatForUserData();
    database.CopyFile(L"00000002.TRE", partition.RootDirectory());
    // The copy is read back through the disk's own file class, so the test covers what CopyFile
    // stored and not just that it returned.
    dsk::File_t copy(L"00000002.TRE", partition.RootDirectory(), dsk::File_t::eRead, disk);
    std::vector<std::uint8_t> bytes(copy.Size());
    copy.Read(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

// In a folder and in a disk image alike, a read across the end of a file fails and reads nothing.
TEST_P(MapsDatabaseKinds, TheEngineReadsACutFileUpToItsEndOnly)
{
    mpl::InstallHostFileHooks();
    MDB_user_hndl_type_struct host;
    host.database = database;
    MDB_file_hndl_type file = nullptr;
    ASSERT_EQ(mdb_fopen(&host, &file, "00000002.TRE"), 0);
    // The 0xAA filling shows which bytes a read has touched.
    std::vector<std::uint8_t> bytes(6, 0xAA);
    // The file has 3 bytes; 6 bytes from offset 1 would end at 7. The call fails as a whole and
    // does not hand over the 2 bytes that exist.
    EXPECT_EQ(mdb_fread(file, 1, bytes.data(), 6, nullptr), 1);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(6, 0xAA));
    // Two bytes from offset 1 end exactly at 3, the file's length, which is still allowed.
    EXPECT_EQ(mdb_fread(file, 1, bytes.data(), 2, nullptr), 0);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{2, 3, 0xAA, 0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(mdb_fseek(file, 0, 2), 3u);
    // Offset 4 is already past the end, so even one byte fails.
    EXPECT_EQ(mdb_fread(file, 4, bytes.data(), 1, nullptr), 1);
    EXPECT_EQ(mdb_fclose(&file), 0);
}

// Bool() yields false and true; the lambda turns them into Folder and Image in the test names.
INSTANTIATE_TEST_SUITE_P(FolderAndImage, MapsDatabaseKinds, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Image" : "Folder"; });

TEST(FolderMapsDatabase, LeavesLinksOutAndRefusesAMissingFolder)
{
    tst::ScratchFolder_t folder;
    folder.Write("maps/A.TRE", "a");
    folder.Write("secret.txt", "s");
    // B.TRE looks like a map file of the folder but leads to one outside it. It must be missing
    // from the list and also refused when asked for by name.
    std::filesystem::create_symlink(folder.Path("secret.txt"), folder.Path("maps/B.TRE"));
    const mpl::FolderMapsDatabase_t database(folder.W("maps"));
    EXPECT_EQ(database.FindAllFiles(), std::vector<std::wstring>{L"A.TRE"});
    EXPECT_THROW(database.OpenFile(L"B.TRE"), fil::FileNotFound_t);
    // A missing folder is reported by the constructor, so no database object comes to exist for
    // it.
    EXPECT_THROW(mpl::FolderMapsDatabase_t(folder.W("none")), fil::FileNotFound_t);
}
} // namespace
