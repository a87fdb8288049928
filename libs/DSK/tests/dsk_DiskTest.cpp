// Disks and partitions: creating, opening, partitioning, allocating, the block cache and
// writing back.
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_Cache.h"
#include "DSK/dsk_DiskImpl.h"
#include "DSK/dsk_Exception.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_ReportError.h"
#include "dsk_ImageWriter.h"
#include "dsk_TestMedia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace dsk::test
{
namespace
{
using DiskBytes_t = std::vector<std::uint8_t>;

std::vector<std::string> gDiskReports;

void DiskTestReport(const std::string& line)
{
    gDiskReports.push_back(line);
}

// An image on a recording medium.
class DskDisk : public ::testing::Test
{
protected:
    glo::SmartPtr_t<Media_t> Medium(DiskBytes_t bytes, bool readOnly = false)
    {
        mMedia = new RecordingMedia_t(std::move(bytes), readOnly);
        return glo::SmartPtr_t<Media_t>(mMedia);
    }

    static PrivPartition_t& Partition(Disk_t& disk, std::size_t index)
    {
        return disk.Impl().GetPartition(index);
    }

    DiskBytes_t Block(std::size_t number, std::size_t size = 512) const
    {
        const DiskBytes_t& bytes = mMedia->Bytes();
        return DiskBytes_t(bytes.begin() + number * size, bytes.begin() + (number + 1) * size);
    }

    RecordingMedia_t* mMedia = nullptr;
};

DiskBytes_t DiskFilled(std::uint8_t byte, std::size_t size = 512)
{
    return DiskBytes_t(size, byte);
}
} // namespace

TEST_F(DskDisk, ANewDiskIsUnpartitionedUntilPartitionsTakeItsSectors)
{
    glo::SmartPtr_t<Media_t> medium = Medium({});
    Disk_t disk(medium, 8, Geometry_t(4, 16, 16), false);
    EXPECT_EQ(disk.Size(), 1024u);
    EXPECT_EQ(disk.UnpartitionedSectors(), 1024u);
    EXPECT_EQ(disk.PartitionCount(), 0u);
    EXPECT_EQ(disk.Version(), L"0.00");
    EXPECT_EQ(disk.PartNumber(), L"000-00000-00");
    EXPECT_FALSE(disk.IsPreprogrammed());
    EXPECT_EQ(mMedia->Size(), 0u);

    disk.CreatePartition(L"MAPS", PartitionParams_t(1024), true);
    EXPECT_EQ(disk.UnpartitionedSectors(), 0u);
    EXPECT_THROW(disk.CreatePartition(L"MORE", PartitionParams_t(1), true), DiskFull_t);
    EXPECT_EQ(disk.PartitionCount(), 1u);
}

TEST_F(DskDisk, AFifthPartitionOrOneOfNoSectorsIsRefused)
{
    glo::SmartPtr_t<Media_t> medium = Medium({});
    Disk_t disk(medium, 8, Geometry_t(4, 16, 16), false);
    EXPECT_THROW(disk.CreatePartition(L"", PartitionParams_t(0), true), glo::OutOfRange_t);
    EXPECT_THROW(disk.CreatePartition(L"", PartitionParams_t(1, 16), true), glo::OutOfRange_t);
    for (int i = 0; i < 4; ++i)
        disk.CreatePartition(L"P", PartitionParams_t(100), true);
    EXPECT_THROW(disk.CreatePartition(L"", PartitionParams_t(1), true), glo::OutOfRange_t);
    EXPECT_EQ(disk.PartitionCount(), 4u);
}

TEST_F(DskDisk, ACreatedDiskClosesAndReopensWithItsHeaderTableAndBootRecords)
{
    glo::SmartPtr_t<Media_t> medium = Medium({});
    {
        Disk_t disk(medium, 8, Geometry_t(4, 16, 16), true);
        disk.Version(105);
        disk.PartNumber(L"010-12345-00");
        disk.CreatePartition(L"FIRST", PartitionParams_t(512), true);
        disk.CreatePartition(L"SECOND", PartitionParams_t(128, 1), false);
        EXPECT_EQ(disk.UnpartitionedSectors(), 256u);
        disk.Close();
    }
    const DiskBytes_t stored = mMedia->Bytes();
    glo::SmartPtr_t<Media_t> again = Medium(stored);
    Disk_t disk(again, 8);
    EXPECT_EQ(disk.Size(), 1024u);
    EXPECT_EQ(disk.PartitionCount(), 2u);
    EXPECT_EQ(disk.UnpartitionedSectors(), 256u);
    EXPECT_EQ(disk.Version(), L"1.05");
    EXPECT_EQ(disk.PartNumber(), L"010-12345-00");
    EXPECT_TRUE(disk.IsDemo());
    // The last partition was created for a factory image.
    EXPECT_TRUE(disk.IsPreprogrammed());
    EXPECT_EQ(disk.Label(), L"FIRST");
    EXPECT_EQ(disk.GetPartition(1).Label(), L"SECOND");
    EXPECT_EQ(Partition(disk, 1).BlockCount(), 128);
    EXPECT_EQ(Partition(disk, 1).BlockSize(), 1024u);
    EXPECT_EQ(disk.Impl().FirstSector().mPartitions[1].mFirstSector, 512u);
    // Block 0 of partition 0 is the first sector and zero bytes after it.
    EXPECT_EQ(stored[0x10], 'D');
    EXPECT_EQ(stored[0x12], 'D');
}

TEST_F(DskDisk, HeaderTextsOfAnImage)
{
    glo::SmartPtr_t<Media_t> medium = Medium(Img32());
    const Disk_t disk(medium, 8);
    EXPECT_EQ(disk.Date(), L"6/15/8");
    EXPECT_EQ(disk.Time(), L"9:5:30");
    EXPECT_EQ(disk.Version(), L"1.05");
    EXPECT_EQ(disk.Label(), L"MAPS");
    EXPECT_FALSE(disk.IsDemo());
    EXPECT_FALSE(disk.Impl().FirstSector().IsEncrypted());

    glo::SmartPtr_t<Media_t> demo = Medium(Img32("DSDIMG"));
    EXPECT_TRUE(Disk_t(demo, 8).IsDemo());
}

TEST_F(DskDisk, AForeignGeometryIsCheckedOnItsTrueSectorCounts)
{
    // 63 × 2000 sectors per cylinder do not fit in 16 bits.
    const TestGeometry_t geometry{63, 2000, 2};
    tst::LeBytes_t sector = PutHeader(geometry);
    sector.Append(PutBootRecord("WIDE", geometry, 0, 1000));
    sector.Append(PutTable(geometry, {{0, 1000}, {1000, 126000}}));
    glo::SmartPtr_t<Media_t> medium = Medium(sector.Vector());
    Disk_t disk(medium, 8);
    EXPECT_EQ(disk.Size(), 252000u);
    EXPECT_EQ(disk.UnpartitionedSectors(), 125000u);
    EXPECT_EQ(disk.Impl().FirstSector().mPartitions[1].mFirstSector, 1000u);
}

TEST_F(DskDisk, AnEmptySlotBetweenPartitionsReads)
{
    glo::SmartPtr_t<Media_t> medium = Medium(TwoPartitionImage());
    Disk_t disk(medium, 8);
    EXPECT_EQ(disk.PartitionCount(), 2u);
    EXPECT_EQ(disk.UnpartitionedSectors(), 512u);
    EXPECT_EQ(disk.GetPartition(1).Label(), L"SECOND");
    EXPECT_EQ(Partition(disk, 1).BlockSize(), 1024u);
}

TEST_F(DskDisk, AScrambledImageIsReadDecodedAndWrittenBackScrambled)
{
    const DiskBytes_t plain = Img32();
    glo::SmartPtr_t<Media_t> medium = Medium(Scrambled(plain, 0x5A));
    {
        Disk_t disk(medium, 8);
        EXPECT_TRUE(disk.Impl().FirstSector().IsEncrypted());
        PrivPartition_t& partition = Partition(disk, 0);
        DiskBytes_t block(512);
        partition.ReadBlock(10, block.data());
        EXPECT_EQ(block, DiskFilled('a'));
        EXPECT_EQ(partition.AllocateBlock(), 12);
        partition.WriteBlock(12, DiskFilled(0x33).data());
        disk.Version(106);
        disk.Close();
    }
    EXPECT_EQ(Block(12), DiskFilled(0x33 ^ 0x5A));
    // The first sector too is stored scrambled, with the new version.
    DiskBytes_t expected = plain;
    expected[0x09] = 6;
    expected.resize(512);
    EXPECT_EQ(Block(0), Scrambled(expected, 0x5A));

    glo::SmartPtr_t<Media_t> again = Medium(mMedia->Bytes());
    Disk_t disk(again, 8);
    EXPECT_TRUE(disk.Impl().FirstSector().IsEncrypted());
    // No directory names block 12 yet: read it through the cache.
    DiskBytes_t block(512);
    Partition(disk, 0).Cache().ReadBlock(12, block.data());
    EXPECT_EQ(block, DiskFilled(0x33));
}

TEST_F(DskDisk, BlocksBeyondAShortMediumReadAsNoDataAndAFarWriteIsPaddedPlain)
{
    DiskBytes_t image = Scrambled(Img32(), 0x5A);
    image.resize(10 * 512);
    glo::SmartPtr_t<Media_t> medium = Medium(image);
    Disk_t disk(medium, 8);
    PrivPartition_t& partition = Partition(disk, 0);
    DiskBytes_t block(512);
    partition.ReadBlock(11, block.data());
    EXPECT_EQ(block, DiskFilled(0xFF));

    partition.AllocateBlock(20);
    partition.WriteBlock(20, DiskFilled(0x01).data());
    disk.Flush();
    ASSERT_EQ(mMedia->Size(), 21u * 512);
    for (std::size_t gap = 10; gap < 20; ++gap)
        EXPECT_EQ(Block(gap), DiskFilled(0xFF)) << gap;
    EXPECT_EQ(Block(20), DiskFilled(0x01 ^ 0x5A));
}

TEST_F(DskDisk, ARunOfBlocksTakesCachedOnesFromTheCacheAndReadsEachGapAtOnce)
{
    const DiskBytes_t plain = Img32();
    DiskBytes_t image = Scrambled(plain, 0x5A);
    image.resize(14 * 512);
    glo::SmartPtr_t<Media_t> medium = Medium(image);
    Disk_t disk(medium, 8);
    PrivPartition_t& partition = Partition(disk, 0);
    Cache_t& cache = partition.Cache();
    // Block 11 changed in the cache only; the run of 12 to 15 passes the medium's end.
    partition.WriteBlock(11, DiskFilled(0x33).data());
    mMedia->mReads.clear();
    DiskBytes_t run(6 * 512);
    cache.ReadBlocks(10, 6, run.data());
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> reads = {{10 * 512, 512},
                                                                        {12 * 512, 4 * 512}};
    EXPECT_EQ(mMedia->mReads, reads);
    DiskBytes_t expected(plain.begin() + 10 * 512, plain.begin() + 14 * 512);
    std::fill(expected.begin() + 512, expected.begin() + 1024, 0x33);
    expected.resize(6 * 512, 0xFF);
    EXPECT_EQ(run, expected);
    // Read past the cache, the run's blocks stay out of it; the changed block stays changed.
    EXPECT_EQ(cache.Cached(10), nullptr);
    EXPECT_EQ(cache.Cached(12), nullptr);
    ASSERT_NE(cache.Cached(11), nullptr);
    EXPECT_TRUE(cache.Cached(11)->IsModified());
    EXPECT_EQ(WritesAt(*mMedia, 11 * 512), 0u);
}

TEST_F(DskDisk, ARunOfBlocksIsWrittenAtOnceExceptTheCachedOnesWhichStayInTheCache)
{
    DiskBytes_t image = Scrambled(Img32(), 0x5A);
    image.resize(12 * 512);
    glo::SmartPtr_t<Media_t> medium = Medium(image);
    Disk_t disk(medium, 8);
    PrivPartition_t& partition = Partition(disk, 0);
    Cache_t& cache = partition.Cache();
    DiskBytes_t block(512);
    cache.ReadBlock(15, block.data());
    mMedia->mWrites.clear();
    DiskBytes_t run;
    for (std::uint8_t i = 0; i < 4; ++i)
    {
        const DiskBytes_t filled = DiskFilled(static_cast<std::uint8_t>(0x40 + i));
        run.insert(run.end(), filled.begin(), filled.end());
    }
    cache.WriteBlocks(13, 4, run.data());
    // Plain 0xFF up to each run on the shorter medium; block 15 waits in the cache.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> writes = {
        {12 * 512, 512}, {13 * 512, 1024}, {15 * 512, 512}, {16 * 512, 512}};
    EXPECT_EQ(mMedia->mWrites, writes);
    EXPECT_EQ(Block(12), DiskFilled(0xFF));
    EXPECT_EQ(Block(13), DiskFilled(0x40 ^ 0x5A));
    EXPECT_EQ(Block(14), DiskFilled(0x41 ^ 0x5A));
    EXPECT_EQ(Block(15), DiskFilled(0xFF));
    EXPECT_EQ(Block(16), DiskFilled(0x43 ^ 0x5A));
    EXPECT_EQ(cache.Cached(13), nullptr);
    ASSERT_NE(cache.Cached(15), nullptr);
    EXPECT_TRUE(cache.Cached(15)->IsModified());
    DiskBytes_t back(run.size());
    cache.ReadBlocks(13, 4, back.data());
    EXPECT_EQ(back, run);
    disk.Flush();
    EXPECT_EQ(Block(15), DiskFilled(0x42 ^ 0x5A));
}

TEST_F(DskDisk, AnEvictedBlockIsWrittenOnceAndAnUnchangedOneNever)
{
    glo::SmartPtr_t<Media_t> medium = Medium(Img32());
    {
        Disk_t disk(medium, 2);
        PrivPartition_t& partition = Partition(disk, 0);
        DiskBytes_t block(512);
        for (std::uint16_t number = 12; number < 15; ++number)
        {
            EXPECT_EQ(partition.AllocateBlock(), number);
            partition.WriteBlock(number, DiskFilled(static_cast<std::uint8_t>(number)).data());
        }
        // Block 12 left the cache when 14 came in; read again, it leaves unchanged.
        EXPECT_EQ(WritesAt(*mMedia, 12 * 512), 1u);
        partition.ReadBlock(12, block.data());
        EXPECT_EQ(block, DiskFilled(12));
        partition.ReadBlock(10, block.data());
        partition.ReadBlock(11, block.data());
        disk.Close();
    }
    for (std::uint64_t number : {12, 13, 14})
        EXPECT_EQ(WritesAt(*mMedia, number * 512), 1u) << number;
    EXPECT_EQ(WritesAt(*mMedia, 10 * 512), 0u);
    EXPECT_EQ(Block(13), DiskFilled(13));
}

TEST_F(DskDisk, ACachedBlockZeroDoesNotHideTheRewrittenFirstSector)
{
    glo::SmartPtr_t<Media_t> medium = Medium(Img32());
    {
        Disk_t disk(medium, 8);
        PrivPartition_t& partition = Partition(disk, 0);
        DiskBytes_t block(512);
        partition.ReadBlock(0, block.data());
        partition.WriteBlock(0, block.data());
        // Blocks 12-31 are free: the partition shrinks and the table changes in sector 0.
        disk.PartitionMagic();
        disk.Close();
    }
    glo::SmartPtr_t<Media_t> again = Medium(mMedia->Bytes());
    Disk_t disk(again, 8);
    EXPECT_EQ(disk.Impl().FirstSector().mPartitions[0].mSectorCount, 12u);
    EXPECT_EQ(disk.Impl().FirstSector().mBootRecord.mBlockCount, 12);
    EXPECT_EQ(Partition(disk, 0).BlockCount(), 12);
    EXPECT_EQ(disk.UnpartitionedSectors(), 20u);
}

TEST_F(DskDisk, AllocationFollowsTheHintAndAReleasedBlockComesFirst)
{
    glo::SmartPtr_t<Media_t> medium = Medium(Img32());
    Disk_t disk(medium, 8);
    PrivPartition_t& partition = Partition(disk, 0);
    EXPECT_EQ(partition.AvailableSpace(), 20u * 512);
    EXPECT_EQ(partition.UsedSpace(), 12u * 512);
    EXPECT_EQ(partition.AllocateBlock(), 12);
    EXPECT_EQ(partition.AllocateBlock(), 13);

    partition.ReleaseBlock(10);
    EXPECT_FALSE(partition.BlockIsAllocated(10));
    EXPECT_EQ(partition.AllocateBlock(), 10);
    DiskBytes_t block(512);
    partition.ReadBlock(10, block.data());
    EXPECT_EQ(block, DiskFilled(0xFF));
    EXPECT_EQ(partition.AllocateBlock(), 14);

    EXPECT_THROW(partition.AllocateBlock(32), BadImageHeader_t);
    while (partition.AvailableSpace() > 0)
        partition.AllocateBlock();
    EXPECT_THROW(partition.AllocateBlock(), DiskFull_t);
    disk.Close();
    EXPECT_EQ(Block(10), DiskFilled(0xFF));
}

TEST_F(DskDisk, PartitionMagicKeepsBlocksInUseAboveAReleasedOne)
{
    glo::SmartPtr_t<Media_t> medium = Medium(Img32());
    {
        Disk_t disk(medium, 8);
        PrivPartition_t& partition = Partition(disk, 0);
        partition.AllocateBlock();
        partition.AllocateBlock();
        partition.ReleaseBlock(12);
        // 19 blocks are free, but block 13 is in use: the partition keeps 14.
        disk.PartitionMagic();
        EXPECT_EQ(partition.BlockCount(), 14);
        EXPECT_TRUE(partition.BlockIsAllocated(13));
        EXPECT_EQ(disk.UnpartitionedSectors(), 18u);
        EXPECT_EQ(partition.AllocateBlock(), 12);
        EXPECT_THROW(partition.AllocateBlock(), DiskFull_t);
        EXPECT_THROW(disk.PartitionMagic(), DiskFull_t);
        disk.Close();
    }
    glo::SmartPtr_t<Media_t> again = Medium(mMedia->Bytes());
    Disk_t disk(again, 8);
    EXPECT_EQ(Partition(disk, 0).BlockCount(), 14);
    EXPECT_EQ(disk.Impl().FirstSector().mPartitions[0].mSectorCount, 14u);
}

TEST_F(DskDisk, PartitionMagicMakesRoomForAFurtherPartition)
{
    glo::SmartPtr_t<Media_t> medium = Medium({});
    {
        Disk_t disk(medium, 8, Geometry_t(4, 16, 16), false);
        disk.CreatePartition(L"MAPS", PartitionParams_t(1024), true);
        // Never formatted: nothing is known of its use.
        EXPECT_THROW(disk.PartitionMagic(), DiskFull_t);
        PrivPartition_t& partition = Partition(disk, 0);
        partition.MarkAllFree();
        for (int i = 0; i < 100; ++i)
            partition.AllocateBlock();
        disk.PartitionMagic();
        EXPECT_EQ(disk.UnpartitionedSectors(), 924u);
        disk.CreatePartition(L"USER", PartitionParams_t(924), true);
        partition.AllocateBlock(5);
        Partition(disk, 1).MarkAllFree();
        Partition(disk, 1).AllocateBlock();
        Partition(disk, 1).AllocateBlock();
        // A later partition's own first sector is rewritten too.
        disk.PartitionMagic();
        disk.Close();
    }
    glo::SmartPtr_t<Media_t> again = Medium(mMedia->Bytes());
    Disk_t disk(again, 8);
    ASSERT_EQ(disk.PartitionCount(), 2u);
    EXPECT_EQ(Partition(disk, 0).BlockCount(), 100);
    EXPECT_EQ(Partition(disk, 1).BlockCount(), 2);
    EXPECT_EQ(disk.GetPartition(1).Label(), L"USER");
    EXPECT_EQ(disk.UnpartitionedSectors(), 922u);
}

TEST_F(DskDisk, AReadOnlyMediumReadsButRefusesEveryWrite)
{
    glo::SmartPtr_t<Media_t> medium = Medium(Img32(), true);
    Disk_t disk(medium, 8);
    PrivPartition_t& partition = Partition(disk, 0);
    DiskBytes_t block(512);
    partition.ReadBlock(10, block.data());
    EXPECT_EQ(block, DiskFilled('a'));
    EXPECT_THROW(partition.WriteBlock(10, block.data()), fil::BadFile_t);
    EXPECT_THROW(partition.ReleaseBlock(10), fil::BadFile_t);
    EXPECT_TRUE(partition.BlockIsAllocated(10));
    EXPECT_THROW(disk.PartitionMagic(), fil::BadFile_t);
    EXPECT_EQ(partition.BlockCount(), 32);
    EXPECT_THROW(mMedia->Write(block.data(), 1), fil::BadFile_t);
    disk.Close();
    EXPECT_TRUE(mMedia->mWrites.empty());

    glo::SmartPtr_t<Media_t> blank = Medium({}, true);
    Disk_t created(blank, 8, Geometry_t(4, 16, 16), false);
    EXPECT_THROW(created.CreatePartition(L"", PartitionParams_t(16), true), fil::BadFile_t);
    EXPECT_EQ(created.PartitionCount(), 0u);
    EXPECT_EQ(created.UnpartitionedSectors(), 1024u);
}

TEST_F(DskDisk, FlushRaisesTheMediumsErrorsAndTheDestructorReportsThem)
{
    gDiskReports.clear();
    const glo::ErrorReportHook_t previous = glo::SetErrorReportHook(&DiskTestReport);
    {
        glo::SmartPtr_t<Media_t> medium = Medium(Img32());
        Disk_t disk(medium, 8);
        PrivPartition_t& partition = Partition(disk, 0);
        partition.WriteBlock(partition.AllocateBlock(), DiskFilled(1).data());
        mMedia->mFailWrites = true;
        EXPECT_THROW(disk.Flush(), fil::BadFile_t);
        EXPECT_THROW(disk.Close(), fil::BadFile_t);
    }
    glo::SetErrorReportHook(previous);
    EXPECT_FALSE(gDiskReports.empty());
}

TEST_F(DskDisk, AFailedEvictionIsRaisedByTheNextFlush)
{
    glo::SmartPtr_t<Media_t> medium = Medium(Img32());
    Disk_t disk(medium, 1);
    PrivPartition_t& partition = Partition(disk, 0);
    partition.WriteBlock(partition.AllocateBlock(), DiskFilled(1).data());
    mMedia->mFailWrites = true;
    // Block 12 leaves the cache and cannot be written.
    partition.WriteBlock(partition.AllocateBlock(), DiskFilled(2).data());
    mMedia->mFailWrites = false;
    EXPECT_THROW(disk.Flush(), fil::BadFile_t);
    EXPECT_EQ(Block(13), DiskFilled(2));
    EXPECT_NO_THROW(disk.Flush());
    EXPECT_EQ(Block(12), DiskFilled(0xFF));
}

TEST_F(DskDisk, ACopyOnAnotherMediumKeepsTheAllocationOfPartitionZero)
{
    glo::SmartPtr_t<Media_t> medium = Medium(Img32());
    Disk_t disk(medium, 8);
    EXPECT_EQ(Partition(disk, 0).AllocateBlock(), 12);
    glo::SmartPtr_t<Media_t> other(new MemoryMedia_t(Img32()));
    Disk_t copy(disk, other);
    EXPECT_EQ(copy.Media().Get(), other.Get());
    EXPECT_EQ(copy.Label(), L"MAPS");
    PrivPartition_t& partition = Partition(copy, 0);
    EXPECT_EQ(partition.AllocateBlock(), 13);
    partition.WriteBlock(13, DiskFilled(7).data());
    copy.Close();
    EXPECT_EQ(other->Size(), 32u * 512);
    EXPECT_TRUE(mMedia->mWrites.empty());
}

TEST_F(DskDisk, ABootRecordWhoseBlocksAreNotItsPartitionsSectorsIsRefused)
{
    const std::size_t second = 256 * 512;
    const struct
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        std::size_t partition;
    } cases[] = {
        {"one block more", gcAtBlockCount, 33, 0},
        {"one block fewer", gcAtBlockCount, 31, 0},
        {"blocks twice as large", gcAtBlockExponent, 1, 0},
        {"second partition, one block more", second + gcAtBlockCount, 129, 1},
    };
    for (const auto& c : cases)
    {
        DiskBytes_t image = c.partition == 0 ? Img32() : TwoPartitionImage();
        image[c.at] = c.value;
        glo::SmartPtr_t<Media_t> medium = Medium(image);
        Disk_t disk(medium, 8);
        EXPECT_THROW(disk.GetPartition(c.partition), BadImageHeader_t) << c.what;
    }
}

TEST_F(DskDisk, ABrokenImageIsRefusedOnOpen)
{
    DiskBytes_t image = Img32();
    image[0x41] = 'X';
    glo::SmartPtr_t<Media_t> medium = Medium(image);
    EXPECT_THROW(Disk_t(medium, 8), BadStream_t);
    glo::SmartPtr_t<Media_t> tiny = Medium(DiskBytes_t(100, 0));
    EXPECT_THROW(Disk_t(tiny, 8), BadStream_t);
    // A later partition whose first sector is not there.
    DiskBytes_t cut = TwoPartitionImage();
    cut.resize(256 * 512);
    glo::SmartPtr_t<Media_t> short2 = Medium(cut);
    Disk_t disk(short2, 8);
    EXPECT_THROW(disk.GetPartition(1), BadStream_t);
}
} // namespace dsk::test
