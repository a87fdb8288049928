// The engine's file hooks over a folder database and an image: opening through the database,
// reads at and up to the end (one across it fails), seeks and positions, the combined-file
// flag, and the plain-file opener confined to its folder.
#include "MPL/host/mpl_HostFiles.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_ImgMapsDatabase.h"
#include "UNT/MDB/core/mdb_CallbackException.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_MemoryReadFile.h"
#include "FIL/fil_Path.h"

#include "TST/tst_ScratchFolder.h"

#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"
#include "mapwriter/mdbw_TileHost.h"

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
    glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::wstring& name) const override
    {
        ++opens;
        if (failingDisk)
            return glo::SmartPtr_t<fil::FileIntf_t>(new HostFilesDiskError_t(
                fil::PathInFolder(name, Path()), fil::CachedReadFile_t::gcDefaultPages));
        return mpl::FolderMapsDatabase_t::OpenFile(name);
    }
    mutable int opens = 0;
    bool failingDisk = false;
};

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
    HostFiles()
    {
        mpl::InstallHostFileHooks();
        folder.Write("A.BIN", HostFilesBytes(100));
        spy = new HostFilesSpy_t(folder.W());
        host.database = mpl::MapsDatabase_t(spy);
    }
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
    EXPECT_EQ(mdb_fopen(&host, &file, "NONE.BIN"), 1);
    EXPECT_EQ(spy->opens, 0);
    EXPECT_EQ(mdb_fopen(&host, &file, "../A.BIN"), 1);
    EXPECT_EQ(spy->opens, 0);

    ASSERT_EQ(mdb_fopen(&host, &file, "A.BIN"), 0);
    EXPECT_TRUE(MDB_fopen_chk(file));
    const MDB_file_hndl_type held = file;
    EXPECT_EQ(mdb_fopen(&host, &file, "A.BIN"), 1);
    EXPECT_EQ(file, held);
    EXPECT_EQ(mdb_fopen(&host, nullptr, "A.BIN"), 1);

    EXPECT_EQ(mdb_fclose(&file), 0);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(mdb_fclose(&file), 1);
    EXPECT_EQ(mdb_fclose(nullptr), 1);
}

// The hook that counts its calls for the byte-order test.
int gHostFilesSwaps = 0;
void HostFilesSwap(void* record, std::uint32_t user)
{
    gHostFilesSwaps += static_cast<int>(user);
    static_cast<std::uint8_t*>(record)[0] = 0xEE;
}

TEST_F(HostFiles, ReadsAtOffsetsAndAtThePositionAndRefusesToCrossTheEnd)
{
    ASSERT_EQ(mdb_fopen(&host, &file, "A.BIN"), 0);
    std::uint8_t bytes[8] = {};
    ASSERT_EQ(mdb_fread(file, 10, bytes, 4, nullptr), 0);
    EXPECT_EQ(bytes[0], 11);
    ASSERT_EQ(mdb_fread(file, -1, bytes, 2, nullptr), 0);
    EXPECT_EQ(bytes[0], 15);
    EXPECT_EQ(mdb_ftell(file), 16u);

    // A read across the end fails, reads nothing and leaves the position; one up to the end
    // reads, and then nothing is left at the position.
    std::vector<std::uint8_t> tail(8, 0xAA);
    EXPECT_EQ(mdb_fread(file, 97, tail.data(), 8, nullptr), 1);
    EXPECT_EQ(tail, std::vector<std::uint8_t>(8, 0xAA));
    EXPECT_EQ(mdb_ftell(file), 16u);
    ASSERT_EQ(mdb_fread(file, 97, tail.data(), 3, nullptr), 0);
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{98, 99, 100, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(mdb_fread(file, -1, tail.data(), 1, nullptr), 1);
    EXPECT_EQ(mdb_fread(file, -1, tail.data(), 0, nullptr), 0);
    EXPECT_EQ(mdb_fread(file, 100, bytes, 0, nullptr), 0);
    EXPECT_EQ(mdb_fread(file, 101, bytes, 0, nullptr), 1);
    EXPECT_EQ(mdb_fread(file, 101, bytes, 1, nullptr), 1);
    EXPECT_EQ(mdb_fread(nullptr, 0, bytes, 1, nullptr), 1);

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

    spy->failingDisk = true;
    ASSERT_EQ(mdb_fopen(&host, &file, "A.BIN"), 0);
    EXPECT_EQ(mdb_fread(file, 0, &byte, 1, nullptr), 1);
    EXPECT_THROW(mpl::MdbAssert(MDB_STATUS_FAILURE, "here.cpp", 1, mpl::MdbStrict, 0),
                 fil::FileError_t);
    EXPECT_THROW(mpl::MdbAssert(MDB_STATUS_FAILURE, "here.cpp", 2, mpl::MdbStrict, 0),
                 mpl::MdbException_t);

    // A read the engine could do without: the status passes and the error is forgotten.
    EXPECT_EQ(mdb_fread(file, 0, &byte, 1, nullptr), 1);
    mpl::MdbAssert(MDB_STATUS_NOTHING, "here.cpp", 3, mpl::MdbNotFoundOk, 0);
    EXPECT_NO_THROW(mdb::RethrowCallbackException());
}

// The folder's files are served from memory, each part read from the disk once: a file
// shrunk while open fails the reads of parts not read yet and keeps the error for the thread
// (never a crash), a file replaced under its name reads on as the one opened, and a link
// swapped in since the listing is not opened.
TEST_F(HostFiles, ServeFromMemoryAFileShrunkOrReplacedWhileOpenAndRefuseALink)
{
    constexpr std::uint32_t chunk = fil::MemoryReadFile_t::gcChunkSize;
    constexpr auto at = static_cast<std::int32_t>(chunk);
    folder.Write("B.BIN", HostFilesBytes(2 * chunk));
    folder.Write("C.BIN", HostFilesBytes(10));
    folder.Write("D.BIN", HostFilesBytes(10));
    MDB_user_hndl_type_struct listed;
    listed.database = mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(folder.W()));
    MDB_file_hndl_type shrunk = nullptr, replaced = nullptr, link = nullptr;
    ASSERT_EQ(mdb_fopen(&listed, &shrunk, "B.BIN"), 0);
    ASSERT_EQ(mdb_fopen(&listed, &replaced, "C.BIN"), 0);

    std::uint8_t bytes[4] = {};
    ASSERT_EQ(mdb_fread(shrunk, 0, bytes, 4, nullptr), 0);
    std::filesystem::resize_file(folder.Path("B.BIN"), chunk + 1);
    EXPECT_EQ(mdb_fseek(shrunk, 2 * at, 0), 2 * chunk);
    EXPECT_EQ(mdb_fread(shrunk, at, bytes, 1, nullptr), 1);
    EXPECT_THROW(mdb::RethrowCallbackException(), fil::FileError_t);
    ASSERT_EQ(mdb_fread(shrunk, at - 4, bytes, 4, nullptr), 0);
    EXPECT_EQ(bytes[3], static_cast<std::uint8_t>(chunk));
    EXPECT_EQ(mdb_ftell(shrunk), chunk);

    std::filesystem::rename(folder.Path("C.BIN"), folder.Path("OLD"));
    folder.Write("C.BIN", std::string(20, 'x'));
    EXPECT_EQ(mdb_fseek(replaced, 0, 2), 10u);
    ASSERT_EQ(mdb_fread(replaced, 6, bytes, 4, nullptr), 0);
    EXPECT_EQ(bytes[3], 10);
    EXPECT_EQ(mdb_fread(replaced, 8, bytes, 4, nullptr), 1);

    std::filesystem::remove(folder.Path("D.BIN"));
    std::filesystem::create_symlink(folder.Path("A.BIN"), folder.Path("D.BIN"));
    EXPECT_EQ(mdb_fopen(&listed, &link, "D.BIN"), 1);
    EXPECT_EQ(link, nullptr);
    EXPECT_NO_THROW(mdb::RethrowCallbackException());
    (void)mdb_fclose(&shrunk);
    (void)mdb_fclose(&replaced);
}

TEST_F(HostFiles, CombinedMapsFollowTheDatabaseWhateverTheNames)
{
    EXPECT_FALSE(mdb_is_omp_file("A", ".TRE", &host));
    folder.Write("00000001.OMP", "x");
    MDB_user_hndl_type_struct omp;
    omp.database = mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(folder.W()));
    EXPECT_TRUE(mdb_is_omp_file("A", ".TRE", &omp));
    EXPECT_TRUE(mdb_is_omp_file("", "", &omp));
    EXPECT_FALSE(mdb_is_omp_file("A", ".TRE", nullptr));
}

TEST_F(HostFiles, PlainOpenerJoinsWithoutSeparatorAndStaysInItsFolder)
{
    folder.Write("sub/TRAFFIC.TRF", "traffic");
    folder.Write("outside.txt", "secret");
    std::filesystem::create_symlink(folder.Path("outside.txt"), folder.Path("sub/LINK.TRF"));

    host.prefix = folder.W("sub") + L"/TRAF";
    ASSERT_EQ(standard_fopen(&host, &file, "FIC.TRF"), 0);
    char text[7] = {};
    ASSERT_EQ(mdb_fread(file, 0, text, 7, nullptr), 0);
    EXPECT_EQ(std::string(text, 7), "traffic");
    EXPECT_EQ(standard_fopen(&host, &file, "FIC.TRF"), 1);
    (void)mdb_fclose(&file);

    host.prefix = folder.W("sub") + L"/";
    for (const char* name :
         {"../outside.txt", "/etc/passwd", "..", ".", "", "a/b", "a\\b", "LINK.TRF", "MISSING.TRF"})
    {
        EXPECT_EQ(standard_fopen(&host, &file, name), 1) << name;
        EXPECT_EQ(file, nullptr);
    }
    EXPECT_EQ(standard_fopen(&host, nullptr, "TRAFFIC.TRF"), 1);
    EXPECT_EQ(standard_fopen(&host, &file, nullptr), 1);
}

// What a sequence of reads, seeks and positions answers on a file of 100 bytes, one line per
// call, through whatever host the hooks are installed for.
std::vector<std::string> HostFilesAnswers(MDB_user_hndl_type_struct* host)
{
    std::vector<std::string> answers;
    MDB_file_hndl_type file = nullptr;
    answers.push_back("open " + std::to_string(mdb_fopen(host, &file, "A.BIN")));
    struct Read_t
    {
        std::int32_t offset;
        std::uint32_t count;
    };
    for (const Read_t r :
         {Read_t{0, 4}, Read_t{-1, 4}, Read_t{96, 4}, Read_t{97, 4}, Read_t{100, 0}, Read_t{101, 0},
          Read_t{-1, 1}, Read_t{50, 50}, Read_t{50, 51}, Read_t{0x7FFFFFFF, 1}})
    {
        std::vector<std::uint8_t> bytes(64, 0xAA);
        const int status = mdb_fread(file, r.offset, bytes.data(), r.count, nullptr);
        answers.push_back("read " + std::to_string(r.offset) + "," + std::to_string(r.count) + " " +
                          std::to_string(status) + " " + std::to_string(bytes[0]) + " at " +
                          std::to_string(mdb_ftell(file)));
    }
    struct Seek_t
    {
        std::int32_t offset;
        int mode;
    };
    for (const Seek_t s :
         {Seek_t{10, 0}, Seek_t{5, 1}, Seek_t{-20, 1}, Seek_t{100, 0}, Seek_t{101, 0}, Seek_t{1, 1},
          Seek_t{0, 2}, Seek_t{100, 2}, Seek_t{101, 2}, Seek_t{-1, 2}, Seek_t{0, 3}})
    {
        const std::uint32_t position = mdb_fseek(file, s.offset, s.mode);
        answers.push_back("seek " + std::to_string(s.offset) + "," + std::to_string(s.mode) + " " +
                          std::to_string(position) + " at " + std::to_string(mdb_ftell(file)));
    }
    (void)mdb_fseek(file, 99, 0);
    const std::uint8_t* data = nullptr;
    const std::uint32_t ahead = mdb_get_fbuf(file, &data, nullptr);
    answers.push_back("page " + std::to_string(ahead) + " " + std::to_string(data ? *data : 0));
    answers.push_back("close " + std::to_string(mdb_fclose(&file)));
    return answers;
}

// The tests' host answers every read, seek and position as the program's host does, and once
// it is gone the program's hooks serve again.
TEST_F(HostFiles, TheTestsHostAnswersAsTheProgramsAndPutsItsHooksBack)
{
    const std::vector<std::string> program = HostFilesAnswers(&host);
    ASSERT_EQ(program.front(), "open 0");
    {
        const std::string bytes = HostFilesBytes(100);
        mdbw::TileHost_t memory({{"A.BIN", mdbw::Bytes_t(bytes.begin(), bytes.end())}}, false, 16);
        EXPECT_EQ(HostFilesAnswers(memory.Handle()), program);
        mdbw::TileHost_t inFolder(folder.W(), false);
        EXPECT_EQ(HostFilesAnswers(inFolder.Handle()), program);
    }
    EXPECT_EQ(HostFilesAnswers(&host), program);
    EXPECT_EQ(spy->opens, 2);
}

// An image's files answer as a folder's do, served from memory as well, each chunk read from
// the image once: the hook's page is the whole chunk around the position, and an image shrunk
// while open fails the reads of chunks not read yet and keeps the error for the thread
// (never bytes of free space in place of the lost ones), while the chunks read serve on.
TEST_F(HostFiles, ServeAnImagesFilesFromMemoryAndFailOnAnImageShrunkWhileOpen)
{
    constexpr std::uint32_t chunk = fil::MemoryReadFile_t::gcChunkSize;
    constexpr auto at = static_cast<std::int32_t>(chunk);
    const std::string small = HostFilesBytes(100);
    std::string large = HostFilesBytes(3 * chunk);
    large[0] = 'L';
    mplt::WriteImageFile(
        folder.Path("maps.img"),
        {{"A.BIN", mplt::DatabaseFiles_t::mapped_type(small.begin(), small.end())},
         {"B.BIN", mplt::DatabaseFiles_t::mapped_type(large.begin(), large.end())}});
    MDB_user_hndl_type_struct image;
    image.database = mpl::MapsDatabase_t(mpl::ImgMapsDatabase_t::OpenImage(folder.W("maps.img")));
    EXPECT_EQ(HostFilesAnswers(&image), HostFilesAnswers(&host));

    ASSERT_EQ(mdb_fopen(&image, &file, "B.BIN"), 0);
    EXPECT_NE(dynamic_cast<fil::MemoryReadFile_t*>(mpl::HostFile(file)), nullptr);
    std::uint8_t bytes[4] = {};
    ASSERT_EQ(mdb_fread(file, 0, bytes, 4, nullptr), 0);
    EXPECT_EQ(bytes[0], 'L');
    ASSERT_EQ(mdb_fseek(file, 5, 0), 5u);
    const std::uint8_t* data = nullptr;
    std::uint32_t before = 0;
    EXPECT_EQ(mdb_get_fbuf(file, &data, &before), chunk - 5);
    EXPECT_EQ(before, 6u);

    // Cut the image a few bytes into the file's second chunk.
    const std::string bytesOfImage = folder.Read("maps.img");
    const std::size_t start = bytesOfImage.find(large);
    ASSERT_NE(start, std::string::npos);
    std::filesystem::resize_file(folder.Path("maps.img"), start + chunk + 10);
    EXPECT_EQ(mdb_fread(file, at, bytes, 1, nullptr), 1);
    EXPECT_THROW(mdb::RethrowCallbackException(), fil::FileError_t);
    ASSERT_EQ(mdb_fread(file, at - 4, bytes, 4, nullptr), 0);
    EXPECT_EQ(bytes[3], static_cast<std::uint8_t>(chunk));
    EXPECT_EQ(mdb_fread(file, 3 * at - 2, bytes, 4, nullptr), 1);
    EXPECT_NO_THROW(mdb::RethrowCallbackException());
}
} // namespace
