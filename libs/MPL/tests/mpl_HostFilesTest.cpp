// The engine's file hooks over a folder database: opening through the database, reads at
// and across the end, seeks and positions, the combined-file flag, and the plain-file opener
// confined to its folder.
#include "MPL/mpl_HostFiles.h"

#include "MPL/mpl_Exception.h"
#include "MPL/mpl_FolderMapsDatabase.h"
#include "UNT/MDB/core/mdb_CallbackException.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_Path.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A file whose reads fail as a failing disk's do.
class HostFilesDiskError_t : public fil::CachedReadFile_t
{
public:
    using fil::CachedReadFile_t::CachedReadFile_t;
    // Only reading is overridden, so such a file still opens normally and the failure first shows
    // in mdb_fread.
    std::uint64_t Read(void*, std::uint64_t) override
    {
        throw fil::FileError_t(__FILE__, __LINE__, L"disk");
    }
};

// Counts what the engine asks of the database; with failingDisk its files fail their reads.
class HostFilesSpy_t : public mpl::FolderMapsDatabase_t
{
public:
    using mpl::FolderMapsDatabase_t::FolderMapsDatabase_t;
    // Counts before choosing the file, so failing files are counted too. The flag is looked at
    // here, on opening, and changing it does not affect a file already open.
    glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::wstring& name) const override
    {
        ++opens;
        if (failingDisk)
            return glo::SmartPtr_t<fil::FileIntf_t>(new HostFilesDiskError_t(
                fil::PathInFolder(name, Path()), fil::CachedReadFile_t::gcDefaultPages));
        return mpl::FolderMapsDatabase_t::OpenFile(name);
    }
    // Mutable because OpenFile is const.
    mutable int opens = 0;
    bool failingDisk = false;
};

// The byte at offset i is i + 1, so a value read tells where it came from. With 100 bytes the
// values run from 1 to 100 and none is zero, which keeps file content distinct from zero filling.
std::string HostFilesBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i + 1);
    return bytes;
}

class HostFiles : public ::testing::Test
{
protected:
    // The file is written before the database is made over the folder. The database handle is
    // given the spy, and the plain pointer is kept only to read the counter and switch on
    // failures.
    HostFiles()
    {
        mpl::InstallHostFileHooks();
        folder.Write("A.BIN", HostFilesBytes(100));
        spy = new HostFilesSpy_t(folder.W());
        host.database = mpl::MapsDatabase_t(spy);
    }
    // Closes what a test left open, also when an ASSERT ended it early. A successful mdb_fclose
    // nulls the handle, so nothing is closed twice.
    ~HostFiles() override
    {
        if (file)
            (void)mdb_fclose(&file);
    }

    tst::ScratchFolder_t folder;
    HostFilesSpy_t* spy;
    MDB_user_hndl_type_struct host;
    MDB_file_hndl_type file = nullptr;
};

TEST_F(HostFiles, OpenAsksTheDatabaseFirstAndKeepsAnOccupiedSlot)
{
    // The count stays at 0 for a missing name and for one leading out of the folder: both are
    // refused before OpenFile is called.
    EXPECT_EQ(mdb_fopen(&host, &file, "NONE.BIN"), 1);
    EXPECT_EQ(spy->opens, 0);
    EXPECT_EQ(mdb_fopen(&host, &file, "../A.BIN"), 1);
    EXPECT_EQ(spy->opens, 0);

    ASSERT_EQ(mdb_fopen(&host, &file, "A.BIN"), 0);
    EXPECT_TRUE(MDB_fopen_chk(file));
    // A second open into a slot in use must leave the handle as it was, or the first file could no
    // longer be closed.
    const MDB_file_hndl_type held = file;
    EXPECT_EQ(mdb_fopen(&host, &file, "A.BIN"), 1);
    EXPECT_EQ(file, held);
    EXPECT_EQ(mdb_fopen(&host, nullptr, "A.BIN"), 1);

    // Closing nulls the caller's handle, which is why the same call is refused the second time.
    EXPECT_EQ(mdb_fclose(&file), 0);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(mdb_fclose(&file), 1);
    EXPECT_EQ(mdb_fclose(nullptr), 1);
}

// The hook that counts its calls for the byte-order test.
int gHostFilesSwaps = 0;
// Adds the user value and overwrites the first byte, so the test sees both that the value was
// passed on and that the hook got the caller's buffer.
void HostFilesSwap(void* record, std::uint32_t user)
{
    gHostFilesSwaps += static_cast<int>(user);
    static_cast<std::uint8_t*>(record)[0] = 0xEE;
}

TEST_F(HostFiles, ReadsAtOffsetsAndAtThePositionAndZeroesWhatLiesPastTheEnd)
{
    ASSERT_EQ(mdb_fopen(&host, &file, "A.BIN"), 0);
    std::uint8_t bytes[8] = {};
    // Offset 10 holds 11, and four bytes move the position to 14. Offset -1 means read on from
    // there: the byte at 14 is 15, and two bytes bring the position to 16.
    ASSERT_EQ(mdb_fread(file, 10, bytes, 4, nullptr), 0);
    EXPECT_EQ(bytes[0], 11);
    ASSERT_EQ(mdb_fread(file, -1, bytes, 2, nullptr), 0);
    EXPECT_EQ(bytes[0], 15);
    EXPECT_EQ(mdb_ftell(file), 16u);

    // A read across the end: the bytes there, then zeros instead of the buffer's old bytes.
    std::vector<std::uint8_t> tail(8, 0xAA);
    ASSERT_EQ(mdb_fread(file, 97, tail.data(), 8, nullptr), 0);
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{98, 99, 100, 0, 0, 0, 0, 0}));
    std::fill(tail.begin(), tail.end(), 0xAA);
    // Reading on with no bytes left succeeds and gives zeros, whereas an explicit offset of 101,
    // beyond the size of 100, is refused.
    ASSERT_EQ(mdb_fread(file, -1, tail.data(), 8, nullptr), 0);
    EXPECT_EQ(tail, std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(mdb_fread(file, 101, bytes, 1, nullptr), 1);
    EXPECT_EQ(mdb_fread(nullptr, 0, bytes, 1, nullptr), 1);

    // Without a function there is nothing to convert, whatever the user value, and the byte stays
    // as read.
    const mdb_ltoh_type none{nullptr, 7};
    ASSERT_EQ(mdb_fread(file, 0, bytes, 1, &none), 0);
    EXPECT_EQ(bytes[0], 1);
    const mdb_ltoh_type swap{HostFilesSwap, 3};
    ASSERT_EQ(mdb_fread(file, 0, bytes, 1, &swap), 0);
    EXPECT_EQ(bytes[0], 0xEE);
    EXPECT_EQ(gHostFilesSwaps, 3);
}

TEST_F(HostFiles, SeeksByOriginAndRefusesWhatCannotBeReached)
{
    ASSERT_EQ(mdb_fopen(&host, &file, "A.BIN"), 0);
    struct SeekCase_t
    {
        std::int32_t offset;
        int origin;
        std::uint32_t expected;
    };
    // The cases share one file and build on each other. Origin 2 counts back from the end, 100 -
    // 10 = 90; origin 1 goes on from there, 90 - 5 = 85 and 85 + 3 = 88. The refused ones would
    // land before the start or past the end, or name an unknown origin.
    const SeekCase_t cases[] = {
        {0, 2, 100},         {10, 2, 90},          {-5, 1, 85},          {3, 1, 88},
        {0, 0, 0},           {-1, 0, 0xFFFFFFFFu}, {-1, 2, 0xFFFFFFFFu}, {101, 2, 0xFFFFFFFFu},
        {0, 3, 0xFFFFFFFFu}, {-1, 1, 0xFFFFFFFFu},
    };
    for (const SeekCase_t& c : cases)
        EXPECT_EQ(mdb_fseek(file, c.offset, c.origin), c.expected)
            << c.offset << " from " << c.origin;
    EXPECT_EQ(mdb_fseek(nullptr, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(mdb_ftell(nullptr), 0u);

    const std::uint8_t* data = nullptr;
    EXPECT_EQ(mdb_get_fbuf(nullptr, &data, nullptr), 0u);
    EXPECT_EQ(data, nullptr);
    ASSERT_EQ(mdb_fseek(file, 40, 0), 40u);
    std::uint32_t before = 0;
    // How much lies ahead depends on the buffering, so it only has to be more than nothing. The
    // data starts at the position itself, where offset 40 holds 41.
    const std::uint32_t ahead = mdb_get_fbuf(file, &data, &before);
    ASSERT_GT(ahead, 0u);
    EXPECT_EQ(data[0], 41);
    EXPECT_EQ(before, 41u);
}

// A refusal is the engine's answer; an exception of the file is kept for the caller, who gets
// it once from the status check, instead of a status that reads as "not found".
TEST_F(HostFiles, KeepWhatTheFileThrowsAndAnswerRefusalsWithoutIt)
{
    ASSERT_EQ(mdb_fopen(&host, &file, "A.BIN"), 0);
    std::uint8_t byte = 0;
    EXPECT_EQ(mdb_fread(file, 101, &byte, 1, nullptr), 1);
    EXPECT_EQ(mdb_fseek(file, 101, 0), 0xFFFFFFFFu);
    EXPECT_EQ(mdb_fseek(file, -1, 1), 0xFFFFFFFFu);
    EXPECT_NO_THROW(mdb::RethrowCallbackException());
    (void)mdb_fclose(&file);

    // Set while the file is closed, because the kind of file is chosen on opening.
    spy->failingDisk = true;
    ASSERT_EQ(mdb_fopen(&host, &file, "A.BIN"), 0);
    EXPECT_EQ(mdb_fread(file, 0, &byte, 1, nullptr), 1);
    // The first check throws the file's own error and uses it up, so the same status then gives
    // the ordinary engine exception.
    EXPECT_THROW(mpl::MdbAssert(MDB_STATUS_FAILURE, "here.cpp", 1, mpl::MdbStrict, 0),
                 fil::FileError_t);
    EXPECT_THROW(mpl::MdbAssert(MDB_STATUS_FAILURE, "here.cpp", 2, mpl::MdbStrict, 0),
                 mpl::MdbException_t);

    // A read the engine could do without: the status passes and the error is forgotten.
    EXPECT_EQ(mdb_fread(file, 0, &byte, 1, nullptr), 1);
    mpl::MdbAssert(MDB_STATUS_NOTHING, "here.cpp", 3, mpl::MdbNotFoundOk, 0);
    EXPECT_NO_THROW(mdb::RethrowCallbackException());
}

TEST_F(HostFiles, CombinedMapsFollowTheDatabaseWhateverTheNames)
{
    EXPECT_FALSE(mdb_is_omp_file("A", ".TRE", &host));
    folder.Write("00000001.OMP", "x");
    MDB_user_hndl_type_struct omp;
    // A new database is made after the OMP file was written; the one in host was made before.
    omp.database = mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(folder.W()));
    EXPECT_TRUE(mdb_is_omp_file("A", ".TRE", &omp));
    EXPECT_TRUE(mdb_is_omp_file("", "", &omp));
    EXPECT_FALSE(mdb_is_omp_file("A", ".TRE", nullptr));
}

TEST_F(HostFiles, PlainOpenerJoinsWithoutSeparatorAndStaysInItsFolder)
{
    folder.Write("sub/TRAFFIC.TRF", "traffic");
    folder.Write("outside.txt", "secret");
    // The link has a plain name inside the folder but leads to a file outside it, so checking the
    // name alone would let it through.
    std::filesystem::create_symlink(folder.Path("outside.txt"), folder.Path("sub/LINK.TRF"));

    // The prefix ends in part of a file name: "sub/TRAF" and "FIC.TRF" join to "sub/TRAFFIC.TRF".
    // A separator put between them would break this.
    host.prefix = folder.W("sub") + L"/TRAF";
    ASSERT_EQ(standard_fopen(&host, &file, "FIC.TRF"), 0);
    char text[7] = {};
    ASSERT_EQ(mdb_fread(file, 0, text, 7, nullptr), 0);
    EXPECT_EQ(std::string(text, 7), "traffic");
    EXPECT_EQ(standard_fopen(&host, &file, "FIC.TRF"), 1);
    (void)mdb_fclose(&file);

    host.prefix = folder.W("sub") + L"/";
    // With the prefix ending at the folder itself, each of these names has to be refused and the
    // slot left null, so that the next turn starts with a free one.
    for (const char* name :
         {"../outside.txt", "/etc/passwd", "..", ".", "", "a/b", "a\\b", "LINK.TRF", "MISSING.TRF"})
    {
        EXPECT_EQ(standard_fopen(&host, &file, name), 1) << name;
        EXPECT_EQ(file, nullptr);
    }
    EXPECT_EQ(standard_fopen(&host, nullptr, "TRAFFIC.TRF"), 1);
    EXPECT_EQ(standard_fopen(&host, &file, nullptr), 1);
}
} // namespace
