// Directories and files inside partitions: formatting, names, openings, writes, truncation,
// flushing, host copies, and trees read from damaged images.
#include "DSK/dsk_File.h"
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_DiskImpl.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_FileBufStream.h"
#include "DSK/dsk_MemoryMedia.h"
#include "FIL/fil_Exception.h"
#include "TST/tst_ScratchFolder.h"
#include "dsk_ImageWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dsk::test
{
namespace
{
using FileBytes_t = std::vector<std::uint8_t>;

FileBytes_t FileText(const std::string& text)
{
    return FileBytes_t(text.begin(), text.end());
}

FileBytes_t FilePattern(std::size_t size, std::uint8_t seed = 0)
{
    FileBytes_t bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed + i / 251);
    return bytes;
}

// An image in memory that can be closed and opened again from its bytes.
class DskFiles : public ::testing::Test
{
protected:
    // A new image on (4, 16, 16) with one partition of the given blocks, formatted with a root
    // of rootBlocks (0: for user data).
    Partition_t& Create(PartitionParams_t params = PartitionParams_t(1024),
                        std::uint16_t rootBlocks = 40, bool readOnly = false)
    {
        glo::SmartPtr_t<Media_t>& medium = Keep(new MemoryMedia_t(FileBytes_t(), readOnly));
        mDisk.Set(new Disk_t(medium, 8, Geometry_t(4, 16, 16), false));
        Partition_t& partition = mDisk->CreatePartition(L"FILES", params, true);
        if (rootBlocks == 0)
            partition.FormatForUserData();
        else
            partition.Format(rootBlocks);
        return partition;
    }

    // Closes the disk and opens its bytes again.
    Partition_t& Reopen(bool readOnly = false)
    {
        mDisk->Close();
        mDisk.Set(nullptr);
        return Open(mMedia->Bytes(), readOnly);
    }

    Partition_t& Open(const FileBytes_t& bytes, bool readOnly = false)
    {
        glo::SmartPtr_t<Media_t>& medium = Keep(new MemoryMedia_t(bytes, readOnly));
        mDisk.Set(new Disk_t(medium, 8));
        return mDisk->GetPartition(0);
    }

    // The medium stays alive after its disk is closed, for its bytes.
    glo::SmartPtr_t<Media_t>& Keep(MemoryMedia_t* media)
    {
        mMedia = media;
        mMedium.Set(media);
        return mMedium;
    }

    Directory_t Root() { return mDisk->GetPartition(0).RootDirectory(); }

    void Put(Directory_t directory, const std::wstring& name, const FileBytes_t& bytes)
    {
        File_t file(name, directory, File_t::eWrite, mDisk);
        file.Write(bytes.data(), bytes.size());
        file.Close();
    }

    FileBytes_t Get(Directory_t directory, const std::wstring& name)
    {
        File_t file(name, directory, File_t::eRead, mDisk);
        FileBytes_t bytes(file.Size());
        file.Read(bytes.data(), bytes.size());
        return bytes;
    }

    std::vector<std::wstring> Names(Directory_t directory)
    {
        std::vector<std::wstring> names;
        for (auto at = directory.begin(); at != directory.end(); ++at)
            names.push_back((*at).Name());
        return names;
    }

    PrivPartition_t& Priv() { return mDisk->Impl().GetPartition(0); }

    MemoryMedia_t* mMedia = nullptr;
    glo::SmartPtr_t<Media_t> mMedium;
    glo::SmartPtr_t<Disk_t> mDisk;
};
} // namespace

TEST(DskFileNames, TheEightDotThreeRule)
{
    const struct
    {
        const wchar_t* name;
        const wchar_t* stored; // null: refused
    } cases[] = {
        {L"NOEXT", L"NOEXT"},
        {L"Abc.img", L"Abc.img"},
        {L"ABCDEFGH.XYZ", L"ABCDEFGH.XYZ"},
        {L"A.", L"A"},
        {L"LONGNAME1.IMG", nullptr},
        {L"A.TEXT", nullptr},
        {L"", nullptr},
        {L".", nullptr},
        {L"..", nullptr},
        {L".TXT", nullptr},
        {L"A/B", nullptr},
        {L"A\\B", nullptr},
        {L"A B.TXT", nullptr},
        {L"\u00C9T\u00C9.TXT", nullptr},
        {L"A\u0001", nullptr},
    };
    for (const auto& c : cases)
    {
        if (c.stored != nullptr)
            EXPECT_EQ(File_t::Make8Dot3(c.name), c.stored) << c.name;
        else
            EXPECT_THROW(File_t::Make8Dot3(c.name), fil::BadFileName_t) << c.name;
    }
}

TEST_F(DskFiles, NamesDifferingInCaseAreTwoEntriesAndBadNamesAreRefused)
{
    Create();
    Put(Root(), L"Abc.img", FileText("lower"));
    Put(Root(), L"ABC.IMG", FileText("upper"));
    EXPECT_THROW(File_t(L"LONGNAME1.IMG", Root(), File_t::eWrite, mDisk), fil::BadFileName_t);
    EXPECT_THROW(Root().CreateDirectory(L"A.TEXT"), fil::BadFileName_t);
    Reopen();
    EXPECT_EQ(Names(Root()), (std::vector<std::wstring>{L"", L"ABC.IMG", L"Abc.img"}));
    EXPECT_EQ(Get(Root(), L"Abc.img"), FileText("lower"));
    EXPECT_EQ(Get(Root(), L"ABC.IMG"), FileText("upper"));
}

TEST_F(DskFiles, AnEntryWithoutBlocksIsListedUntilTheImageIsReopened)
{
    Create();
    File_t(L"EMPTY.TXT", Root(), File_t::eWrite, mDisk).Close();
    EXPECT_TRUE(Root().FileExists(L"EMPTY.TXT"));
    Reopen();
    EXPECT_FALSE(Root().FileExists(L"EMPTY.TXT"));
    EXPECT_EQ(Root().NumFiles(), 1u);
}

TEST_F(DskFiles, OneWriterOrManyReaders)
{
    Create();
    Put(Root(), L"DATA.BIN", FilePattern(10));
    {
        File_t writer(L"DATA.BIN", Root(), File_t::eWrite, mDisk);
        EXPECT_THROW(File_t(L"DATA.BIN", Root(), File_t::eWrite, mDisk), fil::FileIsOpen_t);
        EXPECT_THROW(File_t(L"DATA.BIN", Root(), File_t::eRead, mDisk), fil::FileIsOpen_t);
        EXPECT_THROW(Root().RemoveFile(L"DATA.BIN"), fil::FileIsOpen_t);
        EXPECT_THROW(Root().SetReadOnly(L"DATA.BIN"), fil::FileIsOpen_t);
    }
    File_t first(L"DATA.BIN", Root(), File_t::eRead, mDisk);
    File_t second(L"DATA.BIN", Root(), File_t::eRead, mDisk);
    EXPECT_THROW(File_t(L"DATA.BIN", Root(), File_t::eAppend, mDisk), fil::FileIsOpen_t);
    glo::SmartPtr_t<fil::FileIntf_t> clone = first.CloneForRead();
    FileBytes_t bytes(10);
    EXPECT_EQ(clone->Read(bytes.data(), 10), 10u);
    EXPECT_EQ(bytes, FilePattern(10));
    EXPECT_THROW(File_t(L"MISSING", Root(), File_t::eRead, mDisk), fil::FileNotFound_t);
}

TEST_F(DskFiles, WritesOverwriteAppendAndGrowTheRecordedSize)
{
    Create();
    Put(Root(), L"DATA.BIN", FilePattern(100));
    {
        File_t file(L"DATA.BIN", Root(), File_t::eWrite, mDisk);
        file.Write(FileText("0123456789").data(), 10);
        EXPECT_EQ(file.Size(), 100u);
    }
    {
        File_t file(L"DATA.BIN", Root(), File_t::eAppend, mDisk);
        EXPECT_EQ(file.CurrentPosition(), 100u);
        file.Write(FilePattern(50, 9).data(), 50);
    }
    Reopen();
    FileBytes_t expected = FilePattern(100);
    std::copy_n(FileText("0123456789").begin(), 10, expected.begin());
    const FileBytes_t tail = FilePattern(50, 9);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(Get(Root(), L"DATA.BIN"), expected);
}

TEST_F(DskFiles, SeeksReachTheSizeButNotBeyond)
{
    Create();
    Put(Root(), L"DATA.BIN", FilePattern(100));
    File_t file(L"DATA.BIN", Root(), File_t::eRead, mDisk);
    EXPECT_EQ(file.AbsoluteSeek(100), 100u);
    EXPECT_TRUE(file.EndOfFile());
    EXPECT_THROW(file.AbsoluteSeek(101), fil::BadFilePosition_t);
    file.AbsoluteSeek(0);
    EXPECT_THROW(file.RelativeSeek(-1), fil::BadFilePosition_t);
    EXPECT_EQ(file.RelativeSeek(60), 60u);
    std::uint8_t bytes[50];
    try
    {
        file.Read(bytes, 41);
        ADD_FAILURE() << "read past the size";
    }
    catch (const fil::BadFilePosition_t& error)
    {
        EXPECT_EQ(error.Position(), 101u);
    }
    EXPECT_EQ(file.CurrentPosition(), 60u);
    EXPECT_THROW(file.ReadAt(101, bytes, 0), fil::BadFilePosition_t);
    EXPECT_EQ(file.ReadAt(90, bytes, 10), 10u);
    EXPECT_THROW(file.Write(bytes, 1), fil::BadFile_t);
    EXPECT_THROW(file.Truncate(), fil::BadFile_t);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_THROW(file.CurrentPosition(), fil::FileNotOpen_t);
    EXPECT_THROW(file.Name(), fil::FileNotOpen_t);
    EXPECT_THROW(file.Open(File_t::eRead), fil::BadFile_t);
}

TEST_F(DskFiles, GetBufferServesTheWindowAroundThePosition)
{
    Create();
    Put(Root(), L"DATA.BIN", FilePattern(1000));
    File_t file(L"DATA.BIN", Root(), File_t::eRead, mDisk);
    file.AbsoluteSeek(700);
    const unsigned char* data = nullptr;
    std::uint32_t back = 0;
    EXPECT_EQ(file.GetBuffer(&data, &back), 300u);
    EXPECT_EQ(back, 189u);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], FilePattern(1000)[700]);
    EXPECT_EQ(data[-188], FilePattern(1000)[512]);
    EXPECT_EQ(data[299], FilePattern(1000)[999]);
    EXPECT_EQ(file.CurrentPosition(), 700u);
    file.AbsoluteSeek(1000);
    EXPECT_EQ(file.GetBuffer(&data, &back), 0u);
    EXPECT_EQ(data, nullptr);

    File_t writer(L"OTHER.BIN", Root(), File_t::eWrite, mDisk);
    writer.Write(FilePattern(10).data(), 10);
    writer.AbsoluteSeek(0);
    EXPECT_EQ(writer.GetBuffer(&data, &back), 0u);
    EXPECT_EQ(data, nullptr);
}

TEST_F(DskFiles, TruncatingKeepsOneBlockAndFreesTheOthers)
{
    PrivPartition_t* partition = nullptr;
    Create();
    partition = &Priv();
    Put(Root(), L"DATA.BIN", FilePattern(3 * 512));
    const std::uint64_t free = partition->AvailableSpace();
    std::uint16_t released = 0;
    {
        File_t file(L"DATA.BIN", Root(), File_t::eWrite, mDisk);
        released = static_cast<std::uint16_t>(partition->Hint() - 1);
        file.AbsoluteSeek(1);
        file.Truncate();
    }
    EXPECT_EQ(partition->AvailableSpace(), free + 2 * 512);
    FileBytes_t block(512);
    partition->ReadBlock(static_cast<std::uint16_t>(released - 2), block.data());
    FileBytes_t expected(512, 0xFF);
    expected[0] = FilePattern(1)[0];
    EXPECT_EQ(block, expected);
    for (std::uint16_t number : {std::uint16_t(released - 1), released})
    {
        partition->Cache().ReadBlock(number, block.data());
        EXPECT_EQ(block, FileBytes_t(512, 0xFF)) << number;
    }
    Reopen();
    EXPECT_EQ(Get(Root(), L"DATA.BIN"), FilePattern(1));
}

TEST_F(DskFiles, SubdirectoriesNestAndAreRemovedOnceEmpty)
{
    Create();
    Directory_t maps = Root().CreateDirectory(L"MAPS");
    Directory_t deep = maps.CreateDirectory(L"DEEP");
    Put(deep, L"A.IMG", FilePattern(700));
    Put(maps, L"B.IMG", FilePattern(300));
    EXPECT_THROW(Root().CreateDirectory(L"MAPS"), fil::BadFile_t);
    EXPECT_THROW(Root().RemoveFile(L"MAPS"), fil::BadFile_t);
    EXPECT_THROW(Root().SubDirectory(L"NONE"), fil::FileNotFound_t);
    Reopen();
    maps = Root().SubDirectory(L"MAPS");
    EXPECT_TRUE(Root().SubDirectoryExists(L"MAPS"));
    EXPECT_FALSE(Root().FileExists(L"MAPS"));
    EXPECT_EQ(maps.ParentDirectory(), Root());
    deep = maps.SubDirectory(L"DEEP");
    EXPECT_EQ(deep.Name(), L"DEEP");
    EXPECT_EQ(Get(deep, L"A.IMG"), FilePattern(700));
    EXPECT_EQ(Get(maps, L"B.IMG"), FilePattern(300));

    EXPECT_THROW(maps.RemoveDirectory(L"DEEP"), fil::BadFile_t);
    const std::uint64_t free = Priv().AvailableSpace();
    deep.RemoveFile(L"A.IMG");
    EXPECT_TRUE(deep.empty());
    maps.RemoveDirectory(L"DEEP");
    EXPECT_FALSE(maps.SubDirectoryExists(L"DEEP"));
    // The file's two blocks, the directory's own block, and the record MAPS no longer needs.
    EXPECT_EQ(Priv().AvailableSpace(), free + 4 * 512);
    Reopen();
    EXPECT_EQ(Names(Root().SubDirectory(L"MAPS")), (std::vector<std::wstring>{L"B.IMG"}));
}

TEST_F(DskFiles, ReadOnlyEntriesRefuseWriting)
{
    Create();
    Put(Root(), L"KEEP.TXT", FileText("keep"));
    Root().SetReadOnly(L"KEEP.TXT");
    EXPECT_THROW(Root().SetReadOnly(L"NONE.TXT"), fil::FileNotFound_t);
    Reopen();
    EXPECT_THROW(File_t(L"KEEP.TXT", Root(), File_t::eWrite, mDisk), fil::BadFile_t);
    Directory_t sub = Root().CreateDirectory(L"SUB");
    Root().SetReadOnly(L"SUB");
    EXPECT_THROW(File_t(L"NEW.TXT", sub, File_t::eWrite, mDisk), fil::BadFile_t);
    // A read-only root still takes new entries.
    Put(Root(), L"NEW.TXT", FileText("new"));
    Root().ClearReadOnly(L"KEEP.TXT");
    Root().RemoveFile(L"KEEP.TXT");
    Reopen();
    // SUB had no entries, so no block: it is gone.
    EXPECT_EQ(Names(Root()), (std::vector<std::wstring>{L"", L"NEW.TXT"}));
}

TEST_F(DskFiles, AFileOfTwoHundredFortyOneBlocksTakesTwoRecords)
{
    Create();
    const FileBytes_t bytes = FilePattern(241 * 512 - 3);
    Put(Root(), L"BIG.IMG", bytes);
    Reopen();
    EXPECT_EQ(Get(Root(), L"BIG.IMG"), bytes);
    // Root records at 4096: its own, then BIG.IMG part 0 and part 1.
    const FileBytes_t& image = mMedia->Bytes();
    EXPECT_EQ(image[4096 + 512 + 17], 0);
    EXPECT_EQ(image[4096 + 1024], 1);
    EXPECT_EQ(image[4096 + 1024 + 17], 1);
}

TEST_F(DskFiles, AFileStopsWhereItsRecordsWouldRunOut)
{
    // 255 records of 240 blocks: one more block could not be listed in the directory.
    mMedia = nullptr;
    glo::SmartPtr_t<Media_t>& medium = Keep(new MemoryMedia_t());
    mDisk.Set(new Disk_t(medium, 8, Geometry_t(32, 256, 8), false));
    mDisk->CreatePartition(L"BIG", PartitionParams_t(65535, 0), true).Format(270);
    File_t file(L"HUGE.IMG", Root(), File_t::eWrite, mDisk);
    const FileBytes_t bytes(61200 * 512, 1);
    file.Write(bytes.data(), bytes.size());
    EXPECT_THROW(file.Write(bytes.data(), 1), DiskFull_t);
    file.Close();
    Reopen();
    EXPECT_EQ(File_t(L"HUGE.IMG", Root(), File_t::eRead, mDisk).Size(), 61200u * 512);
}

TEST_F(DskFiles, FormattingForUserDataSizesTheRootByTheTenthRule)
{
    Partition_t& partition = Create(PartitionParams_t(20, 3), 0);
    EXPECT_EQ(partition.UsedSpace(), 2u * 4096);
    // The root's own record at 4096: in use, empty name, size 8192, a directory, writable.
    const FileBytes_t& image = mMedia->Bytes();
    mDisk->Flush();
    EXPECT_EQ(image[4096], 1);
    EXPECT_EQ(image[4096 + 1], ' ');
    EXPECT_EQ(image[4096 + 12] | image[4096 + 13] << 8, 8192);
    EXPECT_EQ(image[4096 + 16], 1);
    Put(Root(), L"USER.GPX", FilePattern(5000));
    Reopen();
    EXPECT_EQ(Get(Root(), L"USER.GPX"), FilePattern(5000));
}

TEST_F(DskFiles, ARootWithoutRoomForItsOwnRecordIsRefused)
{
    // Ten blocks of 8 sectors: the tenth rule leaves one block, only the boot sectors.
    Partition_t& partition = Create(PartitionParams_t(64, 3), 2);
    EXPECT_THROW(partition.Format(1), DiskFull_t);
    EXPECT_THROW(partition.Format(65), DiskFull_t);
    // The refused formats left the partition as it was.
    Put(Root(), L"STAYS.TXT", FileText("stays"));
    mDisk->Close();
    mDisk.Set(nullptr);
    for (std::uint16_t blocks : {std::uint16_t(10), std::uint16_t(9)})
    {
        glo::SmartPtr_t<Media_t>& medium = Keep(new MemoryMedia_t());
        Disk_t disk(medium, 8, Geometry_t(4, 16, 16), false);
        Partition_t& small = disk.CreatePartition(L"SMALL", PartitionParams_t(blocks, 3), true);
        EXPECT_THROW(small.FormatForUserData(), DiskFull_t) << blocks;
    }
}

TEST_F(DskFiles, AFullRootGivesBackTheBlockItCouldNotUse)
{
    // A root of two blocks: 8 boot sectors of 512 bytes in one-sector blocks leave no room,
    // so take 2-sector blocks: the root holds 8 boot sectors, its own record and 3 entries.
    Create(PartitionParams_t(512, 1), 6);
    Put(Root(), L"F0", FilePattern(10));
    Put(Root(), L"F1", FilePattern(10));
    Put(Root(), L"F2", FilePattern(10));
    const std::uint64_t free = Priv().AvailableSpace();
    EXPECT_THROW(Put(Root(), L"F3", FilePattern(10)), RootDirFull_t);
    EXPECT_EQ(Priv().AvailableSpace(), free);
}

TEST_F(DskFiles, ARootGrowsIntoTheFreeBlocksAfterIt)
{
    // Room for its own record and one entry; entries without blocks take none of the blocks
    // after it, so it grows into them.
    Create(PartitionParams_t(512, 1), 5);
    for (int i = 0; i < 6; ++i)
        File_t(L"F" + std::to_wstring(i), Root(), File_t::eWrite, mDisk).Close();
    for (int i = 0; i < 6; ++i)
        Put(Root(), L"F" + std::to_wstring(i), FilePattern(100, static_cast<std::uint8_t>(i)));
    Reopen();
    EXPECT_EQ(Root().NumFiles(), 7u);
    EXPECT_EQ(Get(Root(), L"F5"), FilePattern(100, 5));
}

TEST_F(DskFiles, ASuspendedDirectoryIsWrittenOnceAtTheEndOfTheScope)
{
    Create();
    FileBytes_t rootBlock(512);
    {
        Directory_t root = Root();
        SuspendedFlush_t suspended(root);
        for (int i = 0; i < 3; ++i)
            Put(root, L"F" + std::to_wstring(i), FilePattern(600));
        Priv().ReadBlock(9, rootBlock.data());
        EXPECT_EQ(rootBlock[0], 0) << "no entry written inside the scope";
    }
    Priv().ReadBlock(9, rootBlock.data());
    EXPECT_EQ(rootBlock[0], 1);
    Reopen();
    EXPECT_EQ(Root().NumFiles(), 4u);
    EXPECT_EQ(Get(Root(), L"F2"), FilePattern(600));
}

TEST_F(DskFiles, CopyFromLeavesTheLongerTailAndCopiesTrees)
{
    Create();
    Put(Root(), L"LONG.BIN", FilePattern(3000));
    Put(Root(), L"SHORT.BIN", FilePattern(1000, 5));
    {
        File_t target(L"LONG.BIN", Root(), File_t::eWrite, mDisk);
        File_t source(L"SHORT.BIN", Root(), File_t::eRead, mDisk);
        target.CopyFrom(source);
    }
    FileBytes_t expected = FilePattern(3000);
    const FileBytes_t head = FilePattern(1000, 5);
    std::copy(head.begin(), head.end(), expected.begin());
    EXPECT_EQ(Get(Root(), L"LONG.BIN"), expected);

    Directory_t from = Root().CreateDirectory(L"FROM");
    Put(from.CreateDirectory(L"SUB"), L"X.DAT", FilePattern(10));
    Put(from, L"Y.DAT", FilePattern(20));
    Directory_t to = Root().CreateDirectory(L"TO");
    to.CopyFrom(from);
    Reopen();
    to = Root().SubDirectory(L"TO");
    EXPECT_EQ(Get(to.SubDirectory(L"SUB"), L"X.DAT"), FilePattern(10));
    EXPECT_EQ(Get(to, L"Y.DAT"), FilePattern(20));
}

TEST_F(DskFiles, HostCopiesBothWays)
{
    tst::ScratchFolder_t folder;
    const std::string bytes(reinterpret_cast<const char*>(FilePattern(5000).data()), 5000);
    const std::wstring host = folder.Write("in.bin", bytes);
    const std::wstring empty = folder.Write("empty.bin", "");
    Create();
    {
        File_t target(L"README.TXT", Root(), File_t::eWrite, mDisk);
        CopyDskFile(host, target);
        EXPECT_EQ(target.Size(), 5000u);
        File_t nothing(L"EMPTY.TXT", Root(), File_t::eWrite, mDisk);
        CopyDskFile(empty, nothing);
        EXPECT_EQ(nothing.Size(), 0u);
        EXPECT_THROW(CopyDskFile(folder.W("missing.bin"), target), glo::FileError_t);
        // A folder is no host file, nor a link, even to one.
        EXPECT_THROW(CopyDskFile(folder.W(), target), glo::FileError_t);
        std::filesystem::create_symlink(folder.Path("in.bin"), folder.Path("link.bin"));
        EXPECT_THROW(CopyDskFile(folder.W("link.bin"), target), glo::FileError_t);
    }
    {
        File_t source(L"README.TXT", Root(), File_t::eRead, mDisk);
        EXPECT_THROW(CopyDskFile(host, source), fil::BadFile_t);
        CopyDskFile(source, folder.W("out.bin"));
        EXPECT_THROW(CopyDskFile(source, folder.W("no/such/folder.bin")), glo::FileError_t);
        File_t nothing(L"EMPTY.TXT", Root(), File_t::eRead, mDisk);
        CopyDskFile(nothing, folder.W("empty.out"));
    }
    EXPECT_EQ(folder.Read("out.bin"), bytes);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("empty.out")));
    EXPECT_EQ(folder.Read("empty.out"), "");
    Reopen();
    EXPECT_FALSE(Root().FileExists(L"EMPTY.TXT"));
}

TEST_F(DskFiles, AHostFileThatFailsMidwayIsAnErrorNotAShortCopy)
{
    // A regular file by its type whose every read fails.
    Create();
    File_t target(L"MEM.BIN", Root(), File_t::eWrite, mDisk);
    try
    {
        CopyDskFile(L"/proc/self/mem", target);
        ADD_FAILURE() << "a failed read copied as an empty file";
    }
    catch (const glo::FileError_t& error)
    {
        EXPECT_NE(std::string(error.what()).find("Read failed"), std::string::npos) << error.what();
    }
}

TEST_F(DskFiles, TheReferenceImageIsReadAndReproduced)
{
    Open(Img32());
    EXPECT_EQ(Names(Root()), (std::vector<std::wstring>{L"", L"A.TXT"}));
    EXPECT_EQ(Get(Root(), L"A.TXT"), FileBytes_t(600, 'a'));
    File_t listed = *++Root().begin();
    EXPECT_EQ(listed.Size(), 600u);
    EXPECT_FALSE(listed.IsOpen());
    EXPECT_FALSE(listed.IsDirectory());

    glo::SmartPtr_t<Media_t>& medium = Keep(new MemoryMedia_t());
    mDisk.Set(new Disk_t(medium, 8, Geometry_t(1, 1, 32), false));
    mDisk->Version(105);
    mDisk->CreatePartition(L"MAPS", PartitionParams_t(32), true).Format(10);
    Put(Root(), L"A.TXT", FileBytes_t(600, 'a'));
    mDisk->Close();
    const FileBytes_t made = mMedia->Bytes();
    const FileBytes_t reference = Img32();
    ASSERT_GE(made.size(), 10u * 512 + 600);
    for (std::size_t at = 0; at < 10 * 512 + 600; ++at)
    {
        const bool time = at == 0x0A || at == 0x0B || (at >= 0x39 && at < 0x40);
        if (!time)
        {
            ASSERT_EQ(made[at], reference[at]) << at;
        }
    }
}

TEST_F(DskFiles, AScrambledImageIsModifiedAndReopenedIntact)
{
    Open(Scrambled(Img32(), 0x5A));
    {
        File_t file(L"A.TXT", Root(), File_t::eAppend, mDisk);
        file.Write(FilePattern(700).data(), 700);
    }
    Reopen();
    FileBytes_t expected(600, 'a');
    const FileBytes_t appended = FilePattern(700);
    expected.insert(expected.end(), appended.begin(), appended.end());
    EXPECT_EQ(Get(Root(), L"A.TXT"), expected);
    EXPECT_TRUE(mDisk->Impl().FirstSector().IsEncrypted());
}

TEST_F(DskFiles, AReadOnlyMediumListsAndReadsButRefusesWrites)
{
    Open(Img32(), true);
    EXPECT_EQ(Get(Root(), L"A.TXT"), FileBytes_t(600, 'a'));
    File_t file(L"A.TXT", Root(), File_t::eWrite, mDisk);
    EXPECT_THROW(file.Write("x", 1), fil::BadFile_t);
    file.Close();
    EXPECT_THROW(Root().SetReadOnly(L"A.TXT"), fil::BadFile_t);
}

TEST_F(DskFiles, PartitionMagicKeepsEveryFile)
{
    // 20 root blocks and 80 file blocks in use; the first file then goes, below the others.
    Create(PartitionParams_t(1024), 20);
    Put(Root(), L"GONE.BIN", FilePattern(5 * 512));
    for (int i = 0; i < 9; ++i)
        Put(Root(), L"F" + std::to_wstring(i), FilePattern(8 * 512, static_cast<std::uint8_t>(i)));
    Put(Root(), L"LAST.BIN", FilePattern(3 * 512));
    Root().RemoveFile(L"GONE.BIN");
    mDisk->PartitionMagic();
    EXPECT_EQ(mDisk->UnpartitionedSectors(), 924u);
    Reopen();
    EXPECT_EQ(Priv().BlockCount(), 100);
    EXPECT_EQ(mDisk->Impl().FirstSector().mPartitions[0].mSectorCount, 100u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Get(Root(), L"F" + std::to_wstring(i)),
                  FilePattern(8 * 512, static_cast<std::uint8_t>(i)));
    EXPECT_EQ(Get(Root(), L"LAST.BIN"), FilePattern(3 * 512));
    EXPECT_EQ(Priv().AvailableSpace(), 5u * 512);
}

TEST_F(DskFiles, TwoPartitionsKeepTheirOwnFiles)
{
    glo::SmartPtr_t<Media_t>& medium = Keep(new MemoryMedia_t());
    mDisk.Set(new Disk_t(medium, 8, Geometry_t(4, 16, 16), false));
    mDisk->CreatePartition(L"MAPS", PartitionParams_t(512), true).Format(12);
    mDisk->CreatePartition(L"USER", PartitionParams_t(256, 1), true).FormatForUserData();
    Put(mDisk->GetPartition(0).RootDirectory(), L"MAP.IMG", FilePattern(48 * 512));
    Put(mDisk->GetPartition(1).RootDirectory(), L"USER.GPX", FilePattern(48 * 1024, 3));
    Reopen();
    EXPECT_EQ(Get(mDisk->GetPartition(0).RootDirectory(), L"MAP.IMG"), FilePattern(48 * 512));
    EXPECT_EQ(Get(mDisk->GetPartition(1).RootDirectory(), L"USER.GPX"), FilePattern(48 * 1024, 3));
    EXPECT_EQ(mDisk->GetPartition(1).RootDirectory().NumFiles(), 2u);
}

namespace
{
// img32 with a root of 14 blocks (room for its own record and 5 more) holding these records.
FileBytes_t DamagedImage(const std::vector<tst::LeBytes_t>& records)
{
    FileBytes_t image = Img32();
    std::fill(image.begin() + 4096, image.end(), 0xFF);
    tst::LeBytes_t area =
        PutRecord("", "", 14 * 512, 3, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    for (const tst::LeBytes_t& record : records)
        area.Append(record);
    const FileBytes_t bytes = area.Vector();
    std::copy(bytes.begin(), bytes.end(), image.begin() + 4096);
    return image;
}

// 1,024 bytes: one partition of 240 blocks of 2^15 sectors on (63, 255, 490), one boot sector,
// and the root's own record in sector 1 claiming 0xEFFFFE00 bytes over all 240 blocks. Only
// block 0 begins on the medium.
FileBytes_t TinyImageWithAHugeRoot()
{
    const TestGeometry_t geometry{63, 255, 490};
    tst::LeBytes_t image = PutHeader(geometry);
    image.Append(PutBootRecord("HUGE", geometry, 15, 240))
        .Append(PutTable(geometry, {{0, 240u << 15}}));
    std::vector<std::uint16_t> blocks(240);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<std::uint16_t>(i);
    image.Append(PutRecord("", "", 0xEFFFFE00, 3, 0, blocks));
    FileBytes_t bytes = image.Vector();
    bytes[0x40] = 1;
    return bytes;
}
} // namespace

TEST_F(DskFiles, ADirectoryLargerThanItsBlocksOnTheMediumIsRefusedBeforeItIsRead)
{
    const FileBytes_t tiny = TinyImageWithAHugeRoot();
    ASSERT_EQ(tiny.size(), 1024u);
    EXPECT_THROW(Open(tiny), fil::BadFile_t);
    // A subdirectory in the last block: refused once that block is cut off the medium.
    FileBytes_t image = DamagedImage({PutRecord("FAR", "", 512, 1, 0, {31})});
    Open(image);
    EXPECT_EQ(Names(Root().SubDirectory(L"FAR")), std::vector<std::wstring>());
    image.resize(31 * 512);
    EXPECT_THROW(Open(image), fil::BadFile_t);
}

TEST_F(DskFiles, RecordsWithBadNamesOrWithoutTheirFirstPartAreSetAside)
{
    Open(DamagedImage(
        {PutRecord("\x80X", "TXT", 512, 0, 0, {20}), PutRecord("A/B", "", 512, 0, 0, {21}),
         PutRecord("ORPHAN", "", 0, 0, 1, {22}), PutRecord("GOOD", "TXT", 512, 0, 0, {23})}));
    EXPECT_EQ(Names(Root()), (std::vector<std::wstring>{L"", L"GOOD.TXT"}));
    for (std::uint16_t number : {20, 21, 22, 23})
        EXPECT_TRUE(Priv().BlockIsAllocated(number)) << number;
    Put(Root(), L"NEW.TXT", FilePattern(10));
    Reopen();
    // The rewrite kept the set-aside records: their blocks are still in use.
    EXPECT_EQ(Names(Root()), (std::vector<std::wstring>{L"", L"GOOD.TXT", L"NEW.TXT"}));
    for (std::uint16_t number : {20, 21, 22})
        EXPECT_TRUE(Priv().BlockIsAllocated(number)) << number;
}

TEST_F(DskFiles, ADirectoryLoopOrTooDeepATreeIsRefused)
{
    // LOOP names block 9 of the root itself.
    EXPECT_THROW(Open(DamagedImage({PutRecord("LOOP", "", 512, 1, 0, {9})})), BadImageHeader_t);
    // SELF's one block holds its own record.
    FileBytes_t self = DamagedImage({PutRecord("SELF", "", 512, 1, 0, {20})});
    const FileBytes_t record = PutRecord("SELF", "", 512, 1, 0, {20}).Vector();
    std::copy(record.begin(), record.end(), self.begin() + 20 * 512);
    EXPECT_THROW(Open(self), BadImageHeader_t);
    // A chain of nested directories one deeper than allowed, each in the block after its
    // parent's.
    const TestGeometry_t geometry{1, 1, 64};
    tst::LeBytes_t image = PutHeader(geometry);
    image.Append(PutBootRecord("DEEP", geometry, 0, 64)).Append(PutTable(geometry, {{0, 64}}));
    image.Fill(7 * 512);
    image.Append(PutRecord("", "", 10 * 512, 3, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    FileBytes_t laidOut = image.Vector();
    laidOut.resize(64 * 512, 0xFF);
    // Directory k (from 0) is named in block 9 + k (the root's last block for k = 0) and lies
    // in block 10 + k.
    for (std::size_t k = 0; k < gcMaxDirectoryDepth + 2; ++k)
    {
        FileBytes_t record =
            PutRecord("D", "", 512, 1, 0, {static_cast<std::uint16_t>(10 + k)}).Vector();
        std::copy(record.begin(), record.end(),
                  laidOut.begin() + (k == 0 ? 4608 : std::ptrdiff_t(9 + k) * 512));
    }
    EXPECT_THROW(Open(laidOut), BadImageHeader_t);
    // The same chain, cut short, opens.
    laidOut[(9 + 10) * 512] = 0;
    Open(laidOut);
    Directory_t directory = Root();
    for (int depth = 0; depth < 10; ++depth)
        directory = directory.SubDirectory(L"D");
    EXPECT_EQ(directory.NumFiles(), 0u);
    // An entry read as a directory whose size is not whole records.
    EXPECT_THROW(Open(DamagedImage({PutRecord("NOTDIR", "", 1000, 1, 0, {20})})), fil::BadFile_t);
}
} // namespace dsk::test

namespace dsk::test
{
TEST_F(DskFiles, RecordStreamsReadAndWriteThroughTheBuffer)
{
    Create();
    File_t(L"REC.BIN", Root(), File_t::eWrite, mDisk).Close();
    FileBuffer_t& buffer = *Root().Impl().Find(L"REC.BIN");
    buffer.Open(FileBuffer_t::eWrite);
    OFileBufStream_t out(buffer, 0);
    out << std::uint32_t{0x01020304};
    out.write("name", 5);
    out << std::uint8_t{7};
    EXPECT_EQ(out.tellp(), 10u);
    out.seekp(11);
    EXPECT_TRUE(out.fail());
    buffer.Close();
    EXPECT_EQ(out.tellp(), bin::ios::gcNoPosition);

    buffer.Open(FileBuffer_t::eRead);
    IFileBufStream_t in(buffer, 0);
    std::uint32_t value = 0;
    std::string text;
    in >> value;
    EXPECT_EQ(value, 0x01020304u);
    EXPECT_EQ(in.peek(), 'n');
    in.StringInput(text);
    EXPECT_EQ(text, "name");
    EXPECT_EQ(in.RemainingSize(), 1u);
    in.ignore(5);
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(in.peek(), -1);
    in >> value;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(in.tellg(), bin::ios::gcNoPosition);
    IFileBufStream_t unended(buffer, 4);
    unended.ignore_string();
    EXPECT_FALSE(unended.fail());
    unended.ignore_string();
    EXPECT_TRUE(unended.fail());
    buffer.Close();
}
} // namespace dsk::test
