// Geometries, partition parameters and the blocks a set of files needs.
#include "DSK/dsk_SizePlan.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_Geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dsk
{
// Found by GoogleTest through the argument's namespace.
void PrintTo(const Geometry_t& geometry, std::ostream* out);
void PrintTo(const Geometry_t& geometry, std::ostream* out)
{
    *out << '(' << int{geometry.SectorsPerTrack()} << ", " << geometry.Heads() << ", "
         << geometry.Cylinders() << ')';
}

TEST(DskGeometry, LargestGeometryFittingInByteSizes)
{
    struct Case_t
    {
        std::uint32_t bytes;
        Geometry_t geometry;
    };
    const Case_t cases[] = {
        {512, Geometry_t(1, 1, 1)},
        {1023, Geometry_t(1, 1, 1)},
        {1024, Geometry_t(1, 1, 2)},
        {1u << 20, Geometry_t(2, 1, 1024)},
        {1000000000, Geometry_t(32, 64, 953)},
        {1u << 31, Geometry_t(32, 128, 1024)},
        // One sector short of 4 GiB: the walk overshoots to (32, 256, 1024) and steps back.
        {0xFFFFFFFF, Geometry_t(32, 256, 1023)},
    };
    for (const Case_t& c : cases)
    {
        const Geometry_t geometry = LargestGeometryFittingIn(c.bytes);
        EXPECT_EQ(geometry, c.geometry) << c.bytes;
        EXPECT_LE(geometry.Sectors(), c.bytes / 512) << c.bytes;
    }
    EXPECT_EQ(LargestGeometryFittingIn(1000000000).Sectors(), 1951744u);
    EXPECT_THROW(LargestGeometryFittingIn(511), glo::OutOfRange_t);
    EXPECT_THROW(LargestGeometryFittingIn(0), glo::OutOfRange_t);
}

TEST(DskGeometry, TheWalkStepsAndStopsAtItsEnds)
{
    Geometry_t geometry(1, 1, 1024);
    EXPECT_EQ(++geometry, Geometry_t(2, 1, 513));
    EXPECT_EQ(--geometry, Geometry_t(2, 1, 512));
    Geometry_t top(32, 16, 1024);
    EXPECT_EQ(++top, Geometry_t(32, 32, 513));
    Geometry_t bottomOfDoubled(2, 1, 1);
    EXPECT_EQ(--bottomOfDoubled, Geometry_t(1, 1, 1024));
    Geometry_t heads(1, 2, 1);
    EXPECT_EQ(--heads, Geometry_t(1, 1, 1024));

    Geometry_t last(32, 256, 1024);
    EXPECT_THROW(++last, glo::OutOfRange_t);
    Geometry_t first;
    EXPECT_THROW(--first, glo::OutOfRange_t);
}

TEST(DskGeometry, BestGeometryIsTheFirstTableEntryLargeEnough)
{
    EXPECT_EQ(BestGeometry(1), Geometry_t(4, 16, 16));
    EXPECT_EQ(BestGeometry(1024), Geometry_t(4, 16, 16));
    EXPECT_EQ(BestGeometry(1025), Geometry_t(4, 16, 32));
    EXPECT_EQ(BestGeometry(5000), Geometry_t(16, 16, 20));
    EXPECT_EQ(BestGeometry(8388608), Geometry_t(32, 256, 1024));
}

TEST(DskGeometry, SectorCountsAreTrueForForeignGeometries)
{
    // 255 × 300 does not fit in 16 bits.
    EXPECT_EQ(Geometry_t(255, 300, 2).Sectors(), 153000u);
    EXPECT_EQ(Geometry_t(255, 65535, 65535).Sectors(), 255ull * 65535 * 65535);
}

TEST(DskPartitionParams, BlocksOfAPartitionSize)
{
    struct Case_t
    {
        std::uint32_t sectors;
        std::uint16_t blocks;
        std::uint8_t exponent;
    };
    const Case_t cases[] = {
        {1, 1, 0},          {65535, 65535, 0},  {65536, 32768, 1},
        {100001, 50000, 1}, {131072, 32768, 2}, {8388608, 32768, 8},
    };
    for (const Case_t& c : cases)
    {
        const PartitionParams_t params(c.sectors);
        EXPECT_EQ(params.mBlockCount, c.blocks) << c.sectors;
        EXPECT_EQ(params.mBlockExponent, c.exponent) << c.sectors;
    }
}

TEST(DskUsedBlocks, TotalsForAGivenExponent)
{
    struct Case_t
    {
        const char* what;
        UsedBlocks_t::Sizes_t sizes;
        std::uint8_t exponent;
        std::uint16_t root;
        std::uint16_t total;
    };
    const Case_t cases[] = {
        {"no files: boot sectors and the root's own record", {}, 0, 9, 9},
        {"one byte: one block, one more record", {1}, 0, 10, 11},
        {"an empty file takes a record but no block", {0}, 0, 10, 10},
        {"240 blocks: one record", {240 * 512}, 0, 10, 250},
        {"241 blocks: two records", {241 * 512}, 0, 11, 252},
        {"four sectors per block", {4096, 1}, 2, 3, 6},
    };
    for (const Case_t& c : cases)
    {
        const UsedBlocks_t used(c.sizes, c.exponent);
        EXPECT_EQ(used.mRootDirBlocks, c.root) << c.what;
        EXPECT_EQ(used.mTotalBlocks, c.total) << c.what;
        EXPECT_EQ(used.mBlockExponent, c.exponent) << c.what;
    }
    EXPECT_THROW(UsedBlocks_t({65536ul * 512}, std::uint8_t{0}), DiskFull_t);
    EXPECT_THROW(UsedBlocks_t(UsedBlocks_t::Sizes_t(65536, 1), std::uint8_t{0}), DiskFull_t);
}

TEST(DskUsedBlocks, BlockBytesGiveTheExponent)
{
    const UsedBlocks_t::Sizes_t sizes{1};
    EXPECT_EQ(UsedBlocks_t(sizes, 512ul).mBlockExponent, 0);
    EXPECT_EQ(UsedBlocks_t(sizes, 1023ul).mBlockExponent, 0);
    EXPECT_EQ(UsedBlocks_t(sizes, 1024ul).mBlockExponent, 1);
    EXPECT_EQ(UsedBlocks_t(sizes, 6000ul).mBlockExponent, 3);
}

TEST(DskUsedBlocks, TheBestExponentTakesTheFewestSectors)
{
    const UsedBlocks_t empty(UsedBlocks_t::Sizes_t{});
    EXPECT_EQ(empty.mBlockExponent, 0);
    EXPECT_EQ(empty.mRootDirBlocks, 9);
    EXPECT_EQ(empty.mTotalBlocks, 9);

    const UsedBlocks_t one(UsedBlocks_t::Sizes_t{1});
    EXPECT_EQ(one.mBlockExponent, 0);
    EXPECT_EQ(one.mTotalBlocks, 11);

    // 70,000 sectors: exponent 0 is full; 16-sector blocks waste least (4377 × 16 = 70,032).
    const UsedBlocks_t large(UsedBlocks_t::Sizes_t{70000ul * 512});
    EXPECT_EQ(large.mBlockExponent, 4);
    EXPECT_EQ(large.mTotalBlocks, 4377);
    EXPECT_EQ(large.mRootDirBlocks, 2);
}

TEST(DskUsedBlocks, APlanAbove4GiBIsRefused)
{
    EXPECT_THROW(UsedBlocks_t(UsedBlocks_t::Sizes_t{5ul << 30}), ExceededMaxDiskSize_t);
    EXPECT_THROW(UsedBlocks_t(UsedBlocks_t::Sizes_t{2ul << 30, 2ul << 30}), ExceededMaxDiskSize_t);
    // Files too large for any block size fail already at the largest exponent; their sum,
    // which overflows 64 bits, does not wrap into a small plan.
    EXPECT_THROW(UsedBlocks_t(UsedBlocks_t::Sizes_t(3, ~0ul)), DiskFull_t);
    const UsedBlocks_t justBelow(UsedBlocks_t::Sizes_t{(4ul << 30) - (1ul << 20)});
    EXPECT_LE(justBelow.Sectors(), 8388608u);
}
} // namespace dsk
